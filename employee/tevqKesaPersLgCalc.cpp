/*
 * Stateless money arithmetic: each multiplication or share ends in an amount rounded to cents, and
 * *out is written only when a reduction applies.
 */
#include "tevqKesaPersLgCalc.h"

#include <cstdlib>

#include "tev_num.h"

namespace tevqKesaPersLgCalc {

bool reduce(double amount, bool autoFix, bool byCalendar, const Days &days, double *out) {
  if (!autoFix) return false;
  if (byCalendar) {
    if (days.calendar == 0 || days.absence < 0) return false;
    const int d = days.calendar;
    const int e = days.employed - days.absence;
    if (d == e) return false;
    *out = tev_dbl_round(2, amount / d) * e;
    return true;
  }
  // With 1000.00 and 20 SV days the daily amount is 33.33, so the result is 666.60, not 666.67.
  if (days.sv == -1 || days.sv == 30) return false;
  *out = tev_dbl_round(2, amount / 30.0) * days.sv;
  return true;
}

double total(const char *amount, const char *hours, const char *percent) {
  auto given = [](const char *s) { return s && *s; };
  double v = given(amount) ? std::atof(amount) : 0.0;
  if (given(hours)) v *= std::atof(hours);
  if (given(percent)) v *= std::atof(percent) / 100.0;
  return tev_dbl_round(2, v);
}

}  // namespace tevqKesaPersLgCalc
