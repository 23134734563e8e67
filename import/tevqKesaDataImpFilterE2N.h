#pragma once
// Absence days of one month from the E2N time-recording export: a period
// line, then one line per employee and day with an absence kind. Serves one
// company only.

#include "tevqKesaDataImpFilter.h"

class tevqKesaDataImpFilterE2N : public tevqKesaDataImpFilter {
 public:
  tevqKesaDataImpFilterE2N(tevqKesaIf *kesa, tev_el_estack *estack, const char *fname)
      : tevqKesaDataImpFilter(kesa, estack, fname) {}
  int match(FILE *fp, bool &found) override;
  QString description() const override;
  QString formatName() const override;
  using tevqKesaDataImpFilter::match;
};
