#pragma once
// The answers of the maternity-benefit-supplement wizard checked and turned
// into the result: the list of problems in the order of the checks, the
// protection period of a new case or of a correction after the birth, the
// effect of a parental leave, the pay figures of a new case and the result
// text of the wizard's last page.

#include <cstdint>
#include <string>
#include <vector>

struct pers_ms_data;

struct tevq_kesa_ms_result {
  std::vector<std::string> problems;  // messages, each ending "<br>"
  int s_frist_state = 0;  // 1 protection period computed, 2 covered by the parental leave
  std::string s_frist_beg, s_frist_end;  // "dd.mm.yyyy", " " or ""
  bool has_pay = false;   // new case: the pay figures below were computed
  int64_t t_satz = 0, brutto = 0, netto = 0;  // cents
};

// planned: the stored planned date MSGZ_PLAN_TERM (used by a correction);
// year and mo: the current payroll period.
void tevq_kesa_ms_evaluate(const pers_ms_data *d, const char *planned, int year, int mo,
                           tevq_kesa_ms_result *r);

// An amount as typed ("1950", "1950.00", "1950,5") in cents; false for
// anything else.
bool tevq_kesa_ms_parse_amount(const char *text, int64_t *cents);
// Days without pay as typed: empty counts 0; false for anything but digits.
bool tevq_kesa_ms_parse_days(const char *text, int *days);
// "%.2f" of an amount in cents.
std::string tevq_kesa_ms_fmt_cents(int64_t cents);

// The text of the result page (Latin-1 rich text): the problems with the
// hint to go back, or the table of the figures for the employee (names are
// escaped).
std::string tevq_kesa_ms_result_text(const pers_ms_data *d, const tevq_kesa_ms_result &r,
                                     int pnr, const char *name, const char *vname);
