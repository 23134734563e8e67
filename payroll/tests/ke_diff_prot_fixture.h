#pragma once
// Change protocols for the renderer tests, built line by line with the XML
// engine's own protocol builder.

#include <memory>
#include <string>

#include "ke_diff_prot_walk.h"

struct mx_const;
struct tev_xml2_diff_prot;

struct keProtDeleter {
  void operator()(struct tev_xml2_diff_prot *p) const;
};
using keProtPtr = std::unique_ptr<struct tev_xml2_diff_prot, keProtDeleter>;

class keProtBuilder {
 public:
  keProtBuilder();
  // A section headline (level 0) with its change kind.
  keProtBuilder &section(const char *name, const char *kind);
  keProtBuilder &key(int level, const char *name, const char *value, const char *old = nullptr);
  keProtBuilder &field(int level, const char *name, const char *value, const char *old = nullptr);
  // A list headline (level 1) or an element headline (level 2, with kind).
  keProtBuilder &list(const char *name);
  keProtBuilder &element(const char *name, const char *kind);
  // An employee section with key and name lines (headline "Personal" or a recalculation title).
  keProtBuilder &employee(const char *headline, const char *kind, const char *pnr,
                          const char *surname, const char *firstName,
                          const char *oldSurname = nullptr);
  // An absence month (element with year, month and day string).
  keProtBuilder &absence(const char *kind, const char *year, const char *mo, const char *days);
  keProtPtr take();

 private:
  keProtPtr prot_;
};

// The constants of 2025 (loaded once) and a period 05/2025 with the wage
// type 100 "Gehalt".
const mx_const *ke_test_const2025();
keDiffProtEnv ke_test_env(int mo = 5);
// The protocol most tests render: company, employee 1 (absences, wage
// types, a changed surname and flag), an unchanged employee 5, employee 7 with
// a text holding ";" and quotes, and a recalculation of employee 1 at the end.
keProtPtr ke_test_protocol();
// Compares text with the file of that name in the test data folder; with
// KE_UPDATE_GOLDEN set, writes the file instead.
void ke_expect_golden(const std::string &text, const char *name);
