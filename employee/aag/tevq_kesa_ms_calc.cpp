/*
 * Does the date and pay arithmetic of the wizard without touching files or widgets. Dates are
 * parsed into day, month and year, turned into running day numbers for adding and comparing, and
 * turned back for the result. Pay is computed in integers with explicit rounding, so no
 * floating-point error creeps in.
 */
#include "tevq_kesa_ms_calc.h"

#include <cctype>
#include <cstdio>

namespace {

bool msCalcLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, since it indexes the table unchecked; the parser tests it before
// calling this.
int msCalcMonthDays(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && msCalcLeap(y) ? 29 : kDays[m - 1];
}

// Reads 1 to max digits; false without any.
bool msCalcDigits(const char *&p, int min, int max, int *v) {
  int n = 0;
  *v = 0;
  while (n < max && std::isdigit(static_cast<unsigned char>(*p))) {
    *v = *v * 10 + (*p++ - '0');
    ++n;
  }
  // Fewer than min digits is a failure, though p has already moved past those read.
  return n >= min;
}

// a / b rounded half away from zero (b > 0).
int64_t msCalcDivRound(int64_t a, int64_t b) {
  // Doubling both sides adds the half without fractions: 5 / 2 gives 12 / 4 = 3, and -5 / 2 gives
  // -3.
  return a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b));
}

}  // namespace

bool tevq_kesa_ms_parse_date(const char *text, tevq_kesa_ms_date *out) {
  if (!text) return false;
  const char *p = text;
  tevq_kesa_ms_date d;
  if (!msCalcDigits(p, 1, 2, &d.day) || *p++ != '.') return false;
  if (!msCalcDigits(p, 1, 2, &d.mo) || *p++ != '.') return false;
  if (!msCalcDigits(p, 4, 4, &d.year) || *p) return false;
  // The month is tested before the day because the day limit depends on it.
  if (d.year < 1900 || d.mo < 1 || d.mo > 12 || d.day < 1 ||
      d.day > msCalcMonthDays(d.year, d.mo))
    return false;
  *out = d;
  return true;
}

std::string tevq_kesa_ms_fmt_date(const tevq_kesa_ms_date &d) {
  char b[24];
  snprintf(b, sizeof b, "%02d.%02d.%04d", d.day, d.mo, d.year);
  return b;
}

int64_t tevq_kesa_ms_day_number(const tevq_kesa_ms_date &d) {
  // Days from civil (H. Hinnant's algorithm).
  const int64_t y = d.year - (d.mo <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Counts months from March, which puts the leap day at the end of the counted year.
  const int64_t mp = (d.mo + 9) % 12;
  const int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

tevq_kesa_ms_date tevq_kesa_ms_from_day_number(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  tevq_kesa_ms_date d;
  d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  d.mo = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  d.year = static_cast<int>(yoe + era * 400 + (d.mo <= 2 ? 1 : 0));
  return d;
}

tevq_kesa_ms_date tevq_kesa_ms_add_days(const tevq_kesa_ms_date &d, int64_t days) {
  return tevq_kesa_ms_from_day_number(tevq_kesa_ms_day_number(d) + days);
}

// For a term of 15.06.2024 the period runs from 04.05. to 10.08.2024. A premature birth on 05.06.
// keeps that start, and the 10 lost days are added to the 84, giving 07.09.2024. The multiple flag
// matters only without a premature birth, and birth only with one.
tevq_kesa_ms_frist tevq_kesa_ms_schutzfrist(const tevq_kesa_ms_date &term, bool premature,
                                            const tevq_kesa_ms_date &birth, bool multiple) {
  const int64_t t = tevq_kesa_ms_day_number(term);
  tevq_kesa_ms_frist f;
  if (!premature) {
    f.beg = tevq_kesa_ms_from_day_number(t - 42);
    f.end = tevq_kesa_ms_from_day_number(t + (multiple ? 84 : 56));
    return f;
  }
  const int64_t b = tevq_kesa_ms_day_number(birth);
  f.beg = tevq_kesa_ms_from_day_number(b < t - 42 ? b : t - 42);
  int64_t shortened = t - b;  // days the period before the birth lost
  if (shortened < 0) shortened = 0;
  if (shortened > 42) shortened = 42;
  f.end = tevq_kesa_ms_from_day_number(b + 84 + shortened);
  return f;
}

// Net sums of 600000 with 6 days off leave 84 paid days: netto is 214286, netto_tag 7143 and
// t_satz 5843.
tevq_kesa_ms_pay tevq_kesa_ms_compute_pay(const int64_t gross[3], const int64_t net[3],
                                          const int days_off[3]) {
  tevq_kesa_ms_pay r;
  const int64_t paid = 90 - days_off[0] - days_off[1] - days_off[2];
  r.brutto = msCalcDivRound(gross[0] + gross[1] + gross[2], 3);
  // Leaves before dividing by zero or a negative count; brutto is already set, ok is not set to
  // true.
  if (paid <= 0) return r;
  const int64_t sum = net[0] + net[1] + net[2];
  r.netto = msCalcDivRound(sum * 30, paid);
  r.netto_tag = msCalcDivRound(sum, paid);
  r.t_satz = r.netto_tag > 1300 ? r.netto_tag - 1300 : 0;
  r.ok = true;
  return r;
}

// A term of 15.06.2024 is 200 days before 01.01.2025, giving 2, and 231 before 01.02.2025, giving
// 1.
int tevq_kesa_ms_mode(const char *fl_msgz, const char *plan_term, int year, int mo) {
  if (!fl_msgz || std::string(fl_msgz) != "on") return 1;
  tevq_kesa_ms_date planned;
  if (!tevq_kesa_ms_parse_date(plan_term, &planned)) return 1;
  tevq_kesa_ms_date first;
  first.day = 1;
  first.mo = mo;
  first.year = year;
  const int64_t days = tevq_kesa_ms_day_number(first) - tevq_kesa_ms_day_number(planned);
  return days > 224 ? 1 : 2;
}

// For June 2024 a term of 14.07. is 43 days away and too early; 15.07. is not.
bool tevq_kesa_ms_term_too_early(const tevq_kesa_ms_date &term, int year, int mo) {
  tevq_kesa_ms_date first;
  first.day = 1;
  first.mo = mo;
  first.year = year;
  return tevq_kesa_ms_day_number(term) - tevq_kesa_ms_day_number(first) <= 43;
}
