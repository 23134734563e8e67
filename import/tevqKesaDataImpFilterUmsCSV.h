#pragma once
// The simple CSV layout of turnovers and day counts per employee: no header,
// the first line fixes the separator ("," or ";").

#include "tevqKesaDataImpFilter.h"

class tevqKesaDataImpFilterUmsCSV : public tevqKesaDataImpFilter {
 public:
  tevqKesaDataImpFilterUmsCSV(tevqKesaIf *kesa, tev_el_estack *estack, const char *fname)
      : tevqKesaDataImpFilter(kesa, estack, fname) {}
  int match(FILE *fp, bool &found) override;
  QString description() const override;
  QString formatName() const override;
  using tevqKesaDataImpFilter::match;
};
