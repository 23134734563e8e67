/*
 * Runs the checks of one employee record in a fixed sequence and also provides the day counting
 * and retirement-age helpers. The main entry packs its arguments into one structure, which the
 * stages for fields, lists and the remainder pass on by reference. The first two stages return -1
 * to go on; a result of 0 or 1 is final and is handed straight to the caller. Findings go into the
 * message list, while the return value only tells whether the check ran or a callee failed.
 */
#include "ke_xml_k_personal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ke_xml_k_bank.h"
#include "ke_xml_k_personal_a1.h"
#include "ke_xml_k_personal_bg.h"
#include "ke_xml_k_personal_eau.h"
#include "ke_xml_k_personal_epp.h"
#include "ke_xml_k_personal_erst.h"
#include "ke_xml_k_personal_gz.h"
#include "ke_xml_k_personal_kk.h"
#include "ke_xml_k_personal_la.h"
#include "ke_xml_k_personal_ofz.h"
#include "ke_xml_k_personal_own.h"
#include "ke_xml_k_personal_ums.h"
#include "ke_xml_k_personal_vw.h"
#include "ke_xml_personal.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal_index.h"
#include "mx_ufz.h"

namespace {

// A missing value equals no text, so absent fields need no test of their own before the
// comparison.
bool is_k_personal(const char *value, const char *text) { return value && strcmp(value, text) == 0; }

// Pushes "<location>: <callee>() fails" and gives the frame's failure result.
int failed(tev_el_estack *estack, const char *location, const char *callee) {
  tev_err_push(estack, -1, "%s: %s() fails", location, callee);
  return 1;
}
// Counterpart for callees that are not given the estack, such as ke_xml_k_personal_a1; the line
// goes through wd_err_push instead.
int failed_global(const char *location, const char *callee) {
  wd_err_push(-1, "%s: %s() fails", location, callee);
  return 1;
}

// Runs one group of the own checks: -1 go on, else the frame's result.
int run(int (*group)(ke_xml_k_personal_args *), ke_xml_k_personal_args *a) {
  // KE_K_STOP ends the check but counts as a completed run, hence 0. Any value other than the two
  // named ones is treated as a failure.
  switch (group(a)) {
    case KE_K_GO: return -1;
    case KE_K_STOP: return 0;
    default: return 1;
  }
}

// Returns from the function that uses it, and expects the argument structure there under the name
// a. The do/while wrapper makes it a single statement, so it can follow an if without braces.
#define KE_K_GROUP(fn)         \
  do {                         \
    int r_ = run(fn, &a);      \
    if (r_ >= 0) return r_;    \
  } while (0)

// Deleted record: only the tax-identification hints, and only while the exit
// is not older than the previous year.
int check_deleted(ke_xml_k_personal_args &a) {
  // Starts at -1, so a date that leaves it unset counts as too old. For year 2024 an exit in 2023
  // is still checked, one in 2022 is not.
  int exit_year = -1;
  l_xml2_el_parse_date(a.pp->adat, nullptr, nullptr, &exit_year, nullptr);
  if (exit_year < a.year - 1) return 0;
  KE_K_GROUP(ke_xml_k_personal_own_deleted);
  return 0;
}

// Records with PGRP 990 get this one group and none of the field or list checks.
int check_990(ke_xml_k_personal_args &a) {
  KE_K_GROUP(ke_xml_k_personal_own_990);
  return 0;
}

// Steps 1 to 13 of the full check.
int check_fields(ke_xml_k_personal_args &a) {
  const char *loc = TEV_LOC;
  const l_xml2_el_personal *pp = a.pp;
  KE_K_GROUP(ke_xml_k_personal_own_basic);
  KE_K_GROUP(ke_xml_k_personal_own_municipality);
  KE_K_GROUP(ke_xml_k_personal_own_sv_keys);
  // Runs for the ordinary period check only, and needs a PGRP that is present and not 999.
  if (pp->svnr && a.kind == KE_K_KIND_PERIOD && pp->pgrp && !is_k_personal(pp->pgrp, "999"))
    ke_xml_k_personal_svnr(a.msgs, a.path, a.flags, pp);
  KE_K_GROUP(ke_xml_k_personal_own_address);
  KE_K_GROUP(ke_xml_k_personal_own_dates);

  // Exactly one bank check runs: the flag chooses between the two period variants, of which only
  // the first receives year and month, and recalculations use the payout group instead.
  if (a.kind == KE_K_KIND_PERIOD) {
    if (a.flags & KE_K_FL_KE8_BANK) {
      if (ke_xml_k_personal_ke8_bank(a.msgs, a.flags, a.pf, pp, a.banken, a.path, a.kind,
                                     a.def_la, a.pc, a.year, a.mo, a.estack))
        return failed(a.estack, loc, "ke_xml_k_personal_ke8_bank");
    } else if (ke_xml_k_personal_bank(a.msgs, a.flags, a.pf, pp, a.banken, a.path, a.kind,
                                      a.def_la, a.pc, a.estack)) {
      return failed(a.estack, loc, "ke_xml_k_personal_bank");
    }
  } else {
    KE_K_GROUP(ke_xml_k_personal_own_payout_bank);
  }

  KE_K_GROUP(ke_xml_k_personal_own_names);
  KE_K_GROUP(ke_xml_k_personal_own_tax);

  if (pp->kk) {
    // The newer insurer table takes precedence; kk_glob is used only when kk2_main is null. Both
    // calls receive the address of kk_found in the shared structure, so what they store there is
    // available to the groups that run later.
    if (a.kk2_main) {
      if (ke_xml_k_personal_mx_kk(a.msgs, a.flags, a.pf, pp, a.path, a.kind, a.year, a.mo,
                                  a.def_la, a.kk2_main, &a.kk_found, 0, nullptr, 0, a.estack))
        return failed(a.estack, loc, "ke_xml_k_personal_mx_kk");
    } else if (ke_xml_k_personal_kk(a.msgs, a.flags, a.pf, pp, a.path, a.kind, a.year, a.mo,
                                    a.def_la, a.kk_glob, &a.kk_found, a.estack)) {
      return failed(a.estack, loc, "ke_xml_k_personal_kk");
    }
  }
  KE_K_GROUP(ke_xml_k_personal_own_insurers);
  // Applies from April 2003: 2003/3 is skipped, 2003/4 is checked.
  if (a.year > 2003 || (a.year == 2003 && a.mo > 3)) KE_K_GROUP(ke_xml_k_personal_own_minijob_zone);

  KE_K_GROUP(ke_xml_k_personal_own_pension);
  // Needs the constants as well as AV and GDAT; if one is missing the age check is left out
  // without a message.
  if (a.pc && pp->av && pp->gdat &&
      ke_xml_k_personal_alter(a.msgs, pp, a.path, a.year, a.mo, a.flags))
    return failed_global(loc, "ke_xml_k_personal_alter");
  KE_K_GROUP(ke_xml_k_personal_own_pgrp_keys);

  ke_xml_k_text(a.msgs, pp->text_st, a.path, "Personal @Text (monatlich)@", "text_st");
  ke_xml_k_text(a.msgs, pp->text_u, a.path, "Personal @Text (einmalig)@", "text_u");

  KE_K_GROUP(ke_xml_k_personal_own_nation_levies);
  return -1;
}

// Step 14: the sub-checks on the record's lists.
int check_lists(ke_xml_k_personal_args &a) {
  // A non-zero result from a sub-check ends the whole employee check with 1 and a pushed line, so
  // the later sub-checks do not run. Unlike the groups of own checks, a sub-check here has no way
  // to stop the sequence with result 0.
  const char *loc = TEV_LOC;
  const l_xml2_el_personal *pp = a.pp;
  if (ke_xml_k_personal_la2(a.msgs, a.flags, a.pf, pp, a.path, a.kind, a.year, a.mo, a.def_la,
                            a.pc, a.estack))
    return failed(a.estack, loc, "ke_xml_k_personal_la2");
  if (ke_xml_k_personal_ums(a.msgs, a.flags, a.pf, pp, a.path, a.kind, a.year, a.mo, a.def_la,
                            a.pc, a.estack))
    return failed(a.estack, loc, "ke_xml_k_personal_ums");
  if (ke_xml_k_personal_la_babz(a.msgs, a.pf, pp, a.path, a.kind, a.year, a.mo, a.def_la,
                                a.estack, a.pc, a.flags))
    return failed(a.estack, loc, "ke_xml_k_personal_la_babz");
  if (ke_xml_k_personal_gz(a.pc, a.msgs, a.flags, a.pf, pp, a.path, a.kind, a.year, a.mo,
                           a.def_la, a.estack))
    return failed(a.estack, loc, "ke_xml_k_personal_gz");
  if (ke_xml_k_personal_minijob(a.pc, a.msgs, a.flags, a.pf, pp, a.path, a.kind, a.year, a.mo,
                                a.def_la, a.estack))
    return failed(a.estack, loc, "ke_xml_k_personal_minijob");
  // Both checks apply from 2008 on.
  if (a.year > 2007) {
    if (ke_xml_k_personal_ofz_lfd_entgelt(a.msgs, a.flags, a.pf, pp, a.path, a.kind, a.year,
                                          a.mo, a.def_la, a.pc, a.estack))
      return failed(a.estack, loc, "ke_xml_k_personal_ofz_lfd_entgelt");
    if (ke_xml_k_personal_ofz_23c(a.msgs, a.flags, a.pf, pp, a.path, a.kind, a.year, a.mo,
                                  a.def_la, a.pc, a.estack))
      return failed(a.estack, loc, "ke_xml_k_personal_23c");
  }
  // The two accident-insurer checks exclude each other by year: up to 2008 the first runs, and
  // only if the company has BG; from 2009 the second runs regardless of BG and gets both
  // accident-insurer tables.
  if (a.pf->bg && a.year < 2009 &&
      ke_xml_k_personal_bg(a.msgs, a.flags, a.pf, pp, a.path, a.kind, a.year, a.mo, a.estack))
    return failed(a.estack, loc, "ke_xml_k_personal_bg");
  if (a.year > 2008 && ke_xml_k_personal_bg2(a.msgs, a.flags, a.pf, pp, a.path, a.kind, a.year,
                                             a.mo, a.bg_main, a.bg_main2, a.estack))
    return failed(a.estack, loc, "ke_xml_k_personal_bg2");
  if (pp->vw && a.kind == KE_K_KIND_PERIOD &&
      ke_xml_k_personal_vw(a.msgs, a.flags, a.pf, pp, a.path, a.year, a.mo, a.pc, a.estack))
    return failed(a.estack, loc, "ke_xml_k_personal_vw");
  if (pp->erst_list) {
    // Only a hint: the check of ERST_LIST below runs with or without a company bank account.
    if (!a.pf->bank) {
      char locator[KE_K_LOCATOR_SIZE];
      ke_xml_k_msg_add(a.msgs, KE_K_TYPE_HINT, "19",
                       ke_xml_k_locator(locator, a.path, "%s", "ERST_LIST:ERST"),
                       "Bitte hinterlegen Sie eine Bankverbindung im Firmenstamm, um diese für "
                       "erstellte @Erstattungsanträge@ an die Krankenkassen zu übermitteln.");
    }
    if (ke_xml_k_personal_erst(a.msgs, a.flags, a.pf, pp, a.path, a.kind, a.year, a.mo, a.pc,
                               a.estack))
      return failed(a.estack, loc, "ke_xml_k_personal_erst");
  }
  if (ke_xml_k_personal_msgz(a.msgs, a.flags, a.pf, pp, a.path, a.kind, a.year, a.mo, a.pc,
                             a.estack))
    return failed(a.estack, loc, "ke_xml_k_personal_msgz");
  if (ke_xml_k_personal_aag_ufz(a.msgs, a.flags, a.pf, pp, a.path, a.kind, a.year, a.mo, a.pc,
                                a.estack))
    return failed(a.estack, loc, "ke_xml_k_personal_aag_ufz");
  if (ke_xml_k_personal_bv_mg_la(a.msgs, a.flags, a.pf, pp, a.path, a.kind, a.year, a.mo,
                                 a.def_la, a.pc, a.estack))
    return failed(a.estack, loc, "ke_xml_k_personal_bv_mg_la");
  return -1;
}

// Steps 15 to 20.
int check_rest(ke_xml_k_personal_args &a) {
  // Last stage, so reaching its end means the whole sequence ran, and it returns 0 rather than -1.
  const char *loc = TEV_LOC;
  const l_xml2_el_personal *pp = a.pp;
  KE_K_GROUP(ke_xml_k_personal_own_uninsured);
  if (a.year > 2007 &&
      ke_xml_k_personal_pgrp_svs_anlage16(a.msgs, a.flags, pp, a.path, a.pc, a.estack))
    return failed(a.estack, loc, "ke_xml_k_personal_pgrp_svs_anlage16");
  if (ke_xml_k_personal_la_kost(a.msgs, a.flags, pp, a.path, a.estack))
    return failed(a.estack, loc, "ke_xml_k_personal_la_kost");
  KE_K_GROUP(ke_xml_k_personal_own_special);
  if (ke_xml_k_personal_ufz(a.msgs, a.flags, pp, a.path, a.year, a.mo, a.pc, a.estack))
    return failed(a.estack, loc, "ke_xml_k_personal_ufz");
  KE_K_GROUP(ke_xml_k_personal_own_absence);
  KE_K_GROUP(ke_xml_k_personal_own_elstam_kug);
  if (ke_xml_k_personal_a1(a.msgs, pp, a.pf, a.path, a.year, a.mo, a.flags))
    return failed_global(loc, "ke_xml_k_personal_a1");
  if (ke_xml_k_personal_eau_list(a.msgs, pp, a.pf, a.path, a.year, a.mo, a.flags))
    return failed_global(loc, "ke_xml_k_personal_eau_list");
  // The only sub-check of this stage that a flag can switch off.
  if (!(a.flags & KE_K_FL_NO_EPP) &&
      ke_xml_k_personal_epp(a.msgs, pp, a.pf, a.kind, a.path, a.year, a.mo, a.flags))
    return failed_global(loc, "ke_xml_k_personal_epp");
  return 0;
}

#undef KE_K_GROUP

}  // namespace

int ke_xml_k_personal(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                      const l_xml2_el_personal *pp, const l_xml2_el_personal *pbase,
                      const l_xml2_el_personal *pmain, const tev_xml2_cel_banken *banken,
                      const char *path, int kind, int year, int mo, const ke_xml_kk *kk_glob,
                      const mx_misc_kk2_main *kk2_main, const mx_misc_bv_main *bv_main,
                      const mx_misc_bg_main *bg_main, const mx_misc_bg_main *bg_main2,
                      const ke_xml_def_la *def_la, const mx_const *pc, tev_el_estack *estack) {
  TEV_ASSERT(msgs);
  TEV_ASSERT(pf);
  TEV_ASSERT(pp);
  TEV_ASSERT(estack);
  // Tested before any check runs, so a call lacking the constants fails without having added
  // messages.
  if ((flags & KE_K_FL_MX) && !pc) {
    tev_err_push(estack, -1, "%s: _MX requires mx_const", TEV_LOC);
    return 1;
  }
  // Initialised by position: the values must stay in the declaration order of the members, or
  // arguments of compatible type would be swapped unnoticed.
  ke_xml_k_personal_args a = {msgs,    flags,    pf,      pp,      pbase,     pmain,  banken,
                              path,    kind,     year,    mo,      kk_glob,   kk2_main, bv_main,
                              bg_main, bg_main2, def_la,  pc,      estack,    0};
  // Deletion is tested before PGRP, so a deleted record with PGRP 990 gets only the checks for
  // deleted records.
  if (is_k_personal(pp->is_del, "1")) return check_deleted(a);
  if (is_k_personal(pp->pgrp, "990")) return check_990(a);
  int r = check_fields(a);
  // Zero is final too: a stop in the field checks also skips the lists and the remaining steps.
  if (r >= 0) return r;
  r = check_lists(a);
  if (r >= 0) return r;
  return check_rest(a);
}

bool ke_xml_k_personal_days_short(const l_xml2_el_personal *pp, int year, int mo, int *shortYear,
                                  int *shortMo, int *codes, int *days) {
  TEV_ASSERT(pp);
  // The requested month comes first and is the one reported if both are short. January steps back
  // into the previous year: 2024/1 is paired with 2023/12.
  const int months[2][2] = {{year, mo}, {mo == 1 ? year - 1 : year, mo == 1 ? 12 : mo - 1}};
  for (const auto &ym : months) {
    const l_xml2_el_personal_ufz *u = l_xml2_el_personal_ufz_find(pp->ufz_list, ym[0], ym[1]);
    // A month without an absence record or without day codes does not count as short.
    if (!u || !u->days) continue;
    // The clamp keeps the month passed on within 1 to 12 even when the caller's month is not.
    const int dim = mx_ufz_days_in_month(ym[0], std::clamp(ym[1], 1, 12));
    // Reads at most one code per day of the month, so surplus codes are ignored and a longer text
    // passes as complete. With 28 codes in April, n is 28 and dim 30, and the month is reported as
    // short.
    const int n = static_cast<int>(strnlen(u->days, static_cast<size_t>(dim)));
    if (n >= dim) continue;
    if (shortYear) *shortYear = ym[0];
    if (shortMo) *shortMo = ym[1];
    if (codes) *codes = n;
    if (days) *days = dim;
    return true;
  }
  return false;
}

// Takes the stored days or counts them, and each output is written only once its own count has
// succeeded. The tax days come first, so they may already be set when the social-insurance count
// fails and the result is 1.
int ke_xml_k_personal_st_tage(unsigned flags, const l_xml2_el_personal *pp, int year, int mo,
                              const mx_const *pc, int *st_tage, int *sv_tage,
                              tev_el_estack *estack) {
  TEV_ASSERT(pp);
  TEV_ASSERT(estack);
  // Day codes shorter than their month cannot be counted: the absence check
  // names the month (message 557), the other checks go on with the stored
  // days.
  if (!(flags & KE_K_FL_MX) ||
      ke_xml_k_personal_days_short(pp, year, mo, nullptr, nullptr, nullptr, nullptr)) {
    if (st_tage) *st_tage = pp->st_tage ? atoi(pp->st_tage) : 0;
    if (sv_tage) *sv_tage = pp->sv_tage ? atoi(pp->sv_tage) : 0;
    return 0;
  }
  // Comes after the fallback to the stored days, which needs no constants.
  if (!pc) {
    tev_err_push(estack, -1, "%s: _MX requires mx_const", TEV_LOC);
    return 1;
  }
  const l_xml2_el_personal_ufz *ufz = l_xml2_el_personal_ufz_find(pp->ufz_list, year, mo);
  if (st_tage) {
    // Without an absence record the count gets null day codes. A negative result signals failure
    // and must not reach the output.
    int n = mx_ufz_st_tage(pc, year, mo, pp->edat, pp->adat, ufz ? ufz->days : nullptr, estack);
    if (n < 0) {
      tev_err_push(estack, -1, "%s: mx_ufz_st_tage() fails", TEV_LOC);
      return 1;
    }
    *st_tage = n;
  }
  if (sv_tage) {
    // The handle collects the day codes of this month and the previous one for the count. It is
    // owned here and has to be freed on each way out.
    mx_ufz_hdl *hdl = mx_ufz_hdl_new();
    int prev_year = mo == 1 ? year - 1 : year;
    int prev_mo = mo == 1 ? 12 : mo - 1;
    const l_xml2_el_personal_ufz *prev = l_xml2_el_personal_ufz_find(pp->ufz_list, prev_year,
                                                                     prev_mo);
    // A month without an absence record is simply not added; only a failing add for an existing
    // record is an error.
    if ((ufz && mx_ufz_hdl_add0(hdl, year, mo, ufz->days)) ||
        (prev && mx_ufz_hdl_add0(hdl, prev_year, prev_mo, prev->days))) {
      wd_err_push(-1, "%s: mx_ufz_hdl_add() fails", TEV_LOC);
      mx_ufz_hdl_free(hdl);
      return 1;
    }
    int n = mx_ufz_sv_tage3(pc, year, mo, pp->edat, pp->adat, hdl, 0, year > 2010, estack);
    // Freed before the result is tested, so the error return below needs no release of its own.
    mx_ufz_hdl_free(hdl);
    if (n < 0) {
      tev_err_push(estack, -1, "%s: mx_ufz_sv_tage3() fails", TEV_LOC);
      return 1;
    }
    *sv_tage = n;
  }
  return 0;
}

namespace {

// One step of the table; a row holds until the birth year of the next row.
struct RetirementAge {
  int birth_year;  // from this birth year on
  int years;
  int months;
};

// Statutory retirement age by year of birth; the last row is a sentinel.
const RetirementAge kRetirementAges[] = {
    {0, 65, 0},     {1947, 65, 1},  {1948, 65, 2},  {1949, 65, 3},  {1950, 65, 4},
    {1951, 65, 5},  {1952, 65, 6},  {1953, 65, 7},  {1954, 65, 8},  {1955, 65, 9},
    {1956, 65, 10}, {1957, 65, 11}, {1958, 66, 0},  {1959, 66, 2},  {1960, 66, 4},
    {1961, 66, 6},  {1962, 66, 8},  {1963, 66, 10}, {1964, 67, 0},  {9999, 0, 0},
};

}  // namespace

// Takes the last row whose birth year is not above the given one, which relies on the table being
// in ascending order. 1950 gives 65 years and 4 months; 1970 still gets the 1964 row, 67 years.
// The text is optional and does not affect the result.
int ke_xml_k_alter_text_fmt(int birth_year, int years, int months, char *buf, int size) {
  const RetirementAge *row = &kRetirementAges[0];
  for (const RetirementAge &r : kRetirementAges)
    if (r.birth_year <= birth_year) row = &r;
  if (buf && size > 0) {
    int n = snprintf(buf, size, "%02d Jahre", row->years);
    // snprintf returns the length it needed, so n below size proves that the first part fitted and
    // that room for the rest is positive. The months are left out when zero: 1958 gives "66
    // Jahre", 1947 "65 Jahre + 1 Monat".
    if (row->months != 0 && n >= 0 && n < size)
      snprintf(buf + n, size - n, " + %d Monat%s", row->months, row->months > 1 ? "e" : "");
  }
  // Months matter only when the years are equal. For birth year 1959 the limit is 66 years and 2
  // months: 66 and 1 gives 0, 66 and 2 gives 1, and 67 and 0 gives 1.
  return years > row->years || (years == row->years && months >= row->months) ? 1 : 0;
}
