/*
 * Gives callers of the employee check one entry for each set of lookup tables they hold, and
 * offers small date, amount and table helpers. The four entries pass their arguments on to
 * ke_xml_k_personal, put null in the place of each table they do not have, and return its result
 * unchanged. The helpers keep no state and work only on their arguments, so they can be called in
 * any order.
 */
#include "ke_xml_k_personal_entry.h"

#include <cstdlib>
#include <cstring>

#include "ke_xml_k_personal.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "mx_common_misc.h"
#include "tev_num.h"

int ke_xml_k_mx_personal3(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                          const l_xml2_el_personal *pp, const l_xml2_el_personal *pbase,
                          const l_xml2_el_personal *pmain, const tev_xml2_cel_banken *banken,
                          const char *path, int kind, int year, int mo,
                          const mx_misc_kk2_main *kk2_main, const mx_misc_bv_main *bv_main,
                          const mx_misc_bg_main *bg_main, const mx_misc_bg_main *bg_main2,
                          const ke_xml_def_la *def_la, const mx_const *pc,
                          tev_el_estack *estack) {
  // The null stands in the place of the legacy insurer table. bg_main and bg_main2 have the same
  // type, so the compiler would not notice if they were swapped.
  return ke_xml_k_personal(msgs, flags, pf, pp, pbase, pmain, banken, path, kind, year, mo,
                           nullptr, kk2_main, bv_main, bg_main, bg_main2, def_la, pc, estack);
}

int ke_xml_k_personal_wrap_kk(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                              const l_xml2_el_personal *pp, const l_xml2_el_personal *pbase,
                              const l_xml2_el_personal *pmain,
                              const tev_xml2_cel_banken *banken, const char *path, int kind,
                              int year, int mo, const ke_xml_kk *kk_glob,
                              const ke_xml_def_la *def_la, const mx_const *pc,
                              tev_el_estack *estack) {
  // The four nulls are, in order, the health-insurer table, the pension-institution table and the
  // two accident-insurer tables.
  return ke_xml_k_personal(msgs, flags, pf, pp, pbase, pmain, banken, path, kind, year, mo,
                           kk_glob, nullptr, nullptr, nullptr, nullptr, def_la, pc, estack);
}

int ke_xml_k_personal_wrap_mx_kk(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                                 const l_xml2_el_personal *pp,
                                 const l_xml2_el_personal *pbase,
                                 const l_xml2_el_personal *pmain,
                                 const tev_xml2_cel_banken *banken, const char *path, int kind,
                                 int year, int mo, const mx_misc_kk2_main *kk2_main,
                                 const ke_xml_def_la *def_la, const mx_const *pc,
                                 tev_el_estack *estack) {
  return ke_xml_k_personal(msgs, flags, pf, pp, pbase, pmain, banken, path, kind, year, mo,
                           nullptr, kk2_main, nullptr, nullptr, nullptr, def_la, pc, estack);
}

int ke_xml_k_personal_wrap_mx_kk_bv(xml2_list **msgs, unsigned flags,
                                    const l_xml2_el_firma *pf, const l_xml2_el_personal *pp,
                                    const l_xml2_el_personal *pbase,
                                    const l_xml2_el_personal *pmain,
                                    const tev_xml2_cel_banken *banken, const char *path,
                                    int kind, int year, int mo,
                                    const mx_misc_kk2_main *kk2_main,
                                    const mx_misc_bv_main *bv_main,
                                    const ke_xml_def_la *def_la, const mx_const *pc,
                                    tev_el_estack *estack) {
  return ke_xml_k_personal(msgs, flags, pf, pp, pbase, pmain, banken, path, kind, year, mo,
                           nullptr, kk2_main, bv_main, nullptr, nullptr, def_la, pc, estack);
}

// Takes the same steps as ke_xml_k_personal_alter: birth year and age first, then the formatter,
// which decides. Only its result is wanted here, so it gets no text buffer.
int ke_xml_k_retirement_age_reached(const char *birth_date, int year, int mo) {
  if (!birth_date) return 0;
  int birth_year = 0, years = 0, months = 0;
  mx_common_date_split(birth_date, nullptr, nullptr, &birth_year);
  mx_common_age(birth_date, year, mo, &years, &months);
  return ke_xml_k_alter_text_fmt(birth_year, years, months, nullptr, 0);
}

void ke_xml_k_personal_period_days(const l_xml2_el_personal *pp, int mo, int year, int *edat,
                                   int *adat, int *first, int *next) {
  TEV_ASSERT(pp);
  if (edat) l_xml2_el_parse_date(pp->edat, nullptr, nullptr, nullptr, edat);
  if (adat) l_xml2_el_parse_date(pp->adat, nullptr, nullptr, nullptr, adat);
  if (first) *first = l_xml2_el_day_index(1, mo, year);
  // The first day after the month, so the month is the range from first up to but not including
  // next. December rolls over: 12.2024 gives 1.1.2025.
  if (next) *next = mo >= 12 ? l_xml2_el_day_index(1, 1, year + 1)
                             : l_xml2_el_day_index(1, mo + 1, year);
}

// A betrag of 10.50 with std 8 and zuschlag 25 gives 10.50 * 8 * 0.25 = 21.00. A null factor
// leaves the amount as it is, but an empty text is read by atof as 0 and makes it 0.
double ke_xml_k_ums_amount(const l_xml2_el_personal_ums *ums, unsigned flags) {
  TEV_ASSERT(ums);
  double amount = ums->betrag ? atof(ums->betrag) : 0.0;
  // The plain amount is returned as read, without rounding.
  if (flags & KE_K_FL_UMS_PLAIN) return amount;
  if (ums->std) amount *= atof(ums->std);
  if (ums->zuschlag) amount *= atof(ums->zuschlag) / 100.0;
  return tev_dbl_round(2, amount);
}

const char *ke_xml_k_pair_lookup(const char *key, const ke_xml_k_pair *table) {
  TEV_ASSERT(key && table);
  // Stops at the null key, so a table without that last entry would be read past its end. Keys
  // must match exactly, including case; of duplicate keys the first wins.
  for (const ke_xml_k_pair *p = table; p->key; ++p)
    if (strcmp(p->key, key) == 0) return p->value;
  // The negated literal is always false, so this assertion fails whenever it is reached. The null
  // below is returned only if TEV_ASSERT lets execution continue.
  TEV_ASSERT(!"key not in the pair table");
  return nullptr;
}
