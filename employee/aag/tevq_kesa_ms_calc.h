#pragma once
// The figures of the maternity-benefit supplement as pure functions over one
// date type: strict reading of "dd.mm.yyyy", day arithmetic, the protection
// period and the average pay with the employer's daily supplement.

#include <cstdint>
#include <string>

struct tevq_kesa_ms_date {
  int day = 0, mo = 0, year = 0;
};

// A complete, real date "d.m.yyyy" with one or two digits for day and month
// and four for the year; false otherwise ("15.08.2", "31.02.2025").
bool tevq_kesa_ms_parse_date(const char *text, tevq_kesa_ms_date *out);
// "dd.mm.yyyy".
std::string tevq_kesa_ms_fmt_date(const tevq_kesa_ms_date &d);
// Days since 1 January 1970 (proleptic Gregorian), and back.
int64_t tevq_kesa_ms_day_number(const tevq_kesa_ms_date &d);
tevq_kesa_ms_date tevq_kesa_ms_from_day_number(int64_t n);
tevq_kesa_ms_date tevq_kesa_ms_add_days(const tevq_kesa_ms_date &d, int64_t days);

// Protection period of a new case: six weeks before the expected date and
// eight weeks after the birth (twelve after a premature or multiple birth).
// After a premature birth the period before it is shortened; those days
// (at most 42) are added after the birth, once.
struct tevq_kesa_ms_frist {
  tevq_kesa_ms_date beg, end;
};
tevq_kesa_ms_frist tevq_kesa_ms_schutzfrist(const tevq_kesa_ms_date &term, bool premature,
                                            const tevq_kesa_ms_date &birth, bool multiple);

// Average pay of the last three months and the daily supplement, in cents:
// net per day = net sum / paid days (90 less the days without pay), rounded
// half away from zero; the supplement is that less 13.00, never below 0.
struct tevq_kesa_ms_pay {
  int64_t brutto = 0;   // average gross per month
  int64_t netto = 0;    // average net per month (net per day x 30)
  int64_t netto_tag = 0;  // net per day
  int64_t t_satz = 0;   // daily supplement
  bool ok = false;      // false: no paid day left
};
tevq_kesa_ms_pay tevq_kesa_ms_compute_pay(const int64_t gross[3], const int64_t net[3],
                                          const int days_off[3]);

// The wizard's mode for an employee record: 2 (correction after the birth)
// when FL_MSGZ is "on" and the planned date MSGZ_PLAN_TERM is a real date no
// more than 224 days before the first day of the period (or after it);
// otherwise 1 (new case), also for an empty or invalid planned date.
int tevq_kesa_ms_mode(const char *fl_msgz, const char *plan_term, int year, int mo);
// A new case needs an expected date more than 43 days after the first day of
// the period: true when the protection period has already begun.
bool tevq_kesa_ms_term_too_early(const tevq_kesa_ms_date &term, int year, int mo);
