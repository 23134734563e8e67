#pragma once
// The plausibility check of one employee record for one payroll period: its
// own field checks and the sub-checks on the record's lists, in a fixed order.

#include "ke_xml_k.h"

struct ke_xml_def_la;
struct ke_xml_kk;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct mx_const;
struct mx_misc_bg_main;
struct mx_misc_bv_main;
struct mx_misc_kk2_main;
struct tev_xml2_cel_banken;

// Calculation kinds of the employee check.
enum : int {
  KE_K_KIND_PERIOD = 0,  // ordinary check of the period
  KE_K_KIND_NEU = 1,     // new calculation (locator step NE)
  KE_K_KIND_NACH = 2,    // subsequent calculation (locator step NA)
};

// Checks employee record pp of the period (year, mo) into msgs. pbase (the
// record a new calculation starts from) is not read; pmain is the employee's
// record of the period when pp is a recalculation entry. path is the locator
// path of the record. kk_glob is the legacy insurer table (null from the
// control check); kk2_main, bv_main, bg_main the health-insurer, pension-
// institution and accident-insurer tables; bg_main2 the second accident-
// insurer table. pc is required with flag KE_K_FL_MX. 0 when the check ran
// (also after a message "A"), 1 when a callee failed (line pushed).
int ke_xml_k_personal(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                      const l_xml2_el_personal *pp, const l_xml2_el_personal *pbase,
                      const l_xml2_el_personal *pmain, const tev_xml2_cel_banken *banken,
                      const char *path, int kind, int year, int mo, const ke_xml_kk *kk_glob,
                      const mx_misc_kk2_main *kk2_main, const mx_misc_bv_main *bv_main,
                      const mx_misc_bg_main *bg_main, const mx_misc_bg_main *bg_main2,
                      const ke_xml_def_la *def_la, const mx_const *pc, tev_el_estack *estack);

// Tax days and social-insurance days of (year, mo): from ST_TAGE and SV_TAGE
// without flag KE_K_FL_MX, else counted from the entry and exit dates and
// the absences (from ST_TAGE and SV_TAGE too while the absences cannot be
// counted, see below). Out-pointers may be null. 0, or 1 with a line pushed.
int ke_xml_k_personal_st_tage(unsigned flags, const l_xml2_el_personal *pp, int year, int mo,
                              const mx_const *pc, int *st_tage, int *sv_tage,
                              tev_el_estack *estack);

// Whether the day codes the counting of (year, mo) reads, the absences of
// that month and of the month before, are shorter than their month (data
// from outside can hold such a record): true with that month's year, month,
// the number of codes and of days. Outputs may be null.
bool ke_xml_k_personal_days_short(const l_xml2_el_personal *pp, int year, int mo, int *shortYear,
                                  int *shortMo, int *codes, int *days);

// 1 when an age of (years, months) has reached the statutory retirement age
// of birth_year, else 0; with a buffer (size > 0) also writes that age as
// text ("65 Jahre + 4 Monate", "67 Jahre").
int ke_xml_k_alter_text_fmt(int birth_year, int years, int months, char *buf, int size);
