/*
 * Turns the vacation figures of master data, calendar, run results and manual entry into display
 * texts, without touching widgets or files.
 */
#include "tevqKesaPersMoUrlaub.h"

#include <cstdio>
#include <cstdlib>

#include "tev_num.h"

namespace {

std::string moUrlaubFmt(double v) {
  char buf[64];
  snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

bool moUrlaubIsSet(const char *t) { return t && *t; }

}  // namespace

double tevqKesaPersMoUrlaub::number(const char *text) {
  if (!moUrlaubIsSet(text)) return 0;
  std::string t = text;
  for (char &c : t)
    if (c == ',') c = '.';
  return strtod(t.c_str(), nullptr);
}

// A deviating entitlement replaces the regular one and is not added to it: "3", "30" and "28" give
// 31.
double tevqKesaPersMoUrlaub::entitlementOf(const char *uVj, const char *uLj, const char *uLjAbw) {
  double e = number(uVj);
  if (moUrlaubIsSet(uLjAbw))
    e += number(uLjAbw);
  else if (moUrlaubIsSet(uLj))
    e += number(uLj);
  return e;
}

// Here a deviating figure of 0 means not set: {30, 0, 3} gives 33.
double tevqKesaPersMoUrlaub::entitlementOf(const double announced[3]) {
  return announced[2] + (announced[1] != 0 ? announced[1] : announced[0]);
}

double tevqKesaPersMoUrlaub::returnedOf(bool runResultsLoaded, int month, double daysOfRunResults) {
  if (!runResultsLoaded || month <= 1) return 0;
  return daysOfRunResults;
}

tevqKesaPersMoUrlaub::Texts tevqKesaPersMoUrlaub::texts(bool monthly) const {
  Texts t;
  t.manual = tev_dbl_equal(manual, 0) ? std::string() : moUrlaubFmt(manual);
  t.calendar = calendar == 0 ? std::string() : moUrlaubFmt(calendar);
  if (!monthly) return t;
  t.entitlement = moUrlaubFmt(entitlement);
  t.returned = moUrlaubFmt(returned);
  t.running = moUrlaubFmt(calendar + manual);
  // Entitlement 30, calendar 2, manual 1.5 and returned 5 give "21.50".
  t.rest = moUrlaubFmt(entitlement - calendar - manual - returned);
  return t;
}
