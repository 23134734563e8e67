#pragma once
// Version 2.0 of the CSV layout: ";" only, the records of the first layout
// plus a header record (company and period), absence records with date
// ranges and absence codes, comment lines and an optional heading line.

#include <functional>

#include "tevqKesaDataImpFilter.h"

class tevqKesaDataImpFilterUmsCSV2 : public tevqKesaDataImpFilter {
 public:
  tevqKesaDataImpFilterUmsCSV2(tevqKesaIf *kesa, tev_el_estack *estack, const char *fname)
      : tevqKesaDataImpFilter(kesa, estack, fname) {}
  // 0 when the run ended with found set or with a parse error; 1 when a date
  // cannot be split or an absence type is missing from the constants.
  int match(FILE *fp, bool &found) override;
  QString description() const override;
  QString formatName() const override;
  using tevqKesaDataImpFilter::match;

  // Shows the error box of a broken absence record at once (the dialog
  // installs the standard error box; without one nothing is shown).
  void setBox(std::function<void(const char *text)> box) { box_ = std::move(box); }

 private:
  // 1: record taken or skipped, 0: parse error (reported), -1: failed run.
  int absence(char **fields, int n, int lineNo);

  std::function<void(const char *)> box_;
};

// The absence-type id of an absence code of the file ("U", "LFZ", ...);
// -1 for an unlisted code.
int keImpUfzCodeId(const char *code);
