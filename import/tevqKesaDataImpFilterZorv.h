#pragma once
// The time-recording export of Zorvat Automotive: one booking per line,
// hours on a wage type or an absence day, into the open period.

#include "tevqKesaDataImpFilter.h"

class tevqKesaDataImpFilterZorv : public tevqKesaDataImpFilter {
 public:
  tevqKesaDataImpFilterZorv(tevqKesaIf *kesa, tev_el_estack *estack, const char *fname)
      : tevqKesaDataImpFilter(kesa, estack, fname) {}
  int match(FILE *fp, bool &found) override;
  QString description() const override;
  QString formatName() const override;
  using tevqKesaDataImpFilter::match;
};
