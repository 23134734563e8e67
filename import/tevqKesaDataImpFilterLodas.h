#pragma once
// Hours per wage type from a movement-data file of the LODAS import layout
// (sections "[allgemein]", "[satzbeschreibung]", "[bewegungsdaten]"), for
// the three companies whose profiles are built in.

#include "tevqKesaDataImpFilter.h"

class tevqKesaDataImpFilterLodas : public tevqKesaDataImpFilter {
 public:
  tevqKesaDataImpFilterLodas(tevqKesaIf *kesa, tev_el_estack *estack, const char *fname)
      : tevqKesaDataImpFilter(kesa, estack, fname) {}
  int match(FILE *fp, bool &found) override;
  QString description() const override;
  QString formatName() const override;
  using tevqKesaDataImpFilter::match;
};
