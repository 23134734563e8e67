#pragma once
// The DTAUS1 tagged text: a signature line, a company and period header and
// one block per employee with day counts and turnovers. With the feature
// module "kunde_quellmark" the personnel numbers of the file are the
// customer's and are converted to ours.

#include <unordered_map>

#include "tevqKesaDataImpFilter.h"

class tevqKesaDataImpFilterDtaus1 : public tevqKesaDataImpFilter {
 public:
  tevqKesaDataImpFilterDtaus1(tevqKesaIf *kesa, tev_el_estack *estack, const char *fname)
      : tevqKesaDataImpFilter(kesa, estack, fname) {}
  int match(FILE *fp, bool &found) override;
  QString description() const override;
  QString formatName() const override;
  using tevqKesaDataImpFilter::match;

  // The program's personnel number of a customer number: the smallest
  // personnel number whose employee carries it, else the number itself;
  // -1 when an employee file cannot be read.
  int kundeQuellmarkDorvinConvPnr(int customer);

  static constexpr int TEVQ_KESA_DATA_IMP_FILTER_DTAUS1_KUNDE_DORVIN_MAX_TEVPNR = 999999;

 private:
  int buildPnrMap();

  bool mapBuilt_ = false;
  std::unordered_map<long, int> pnrMap_;  // customer number -> smallest personnel number
};
