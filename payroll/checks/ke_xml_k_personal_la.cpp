/*
 * Checks an employee's fixed wage types, the gross deductions against their base wage types, and
 * the cost-centre split. Findings go to the message list, while a return of 1 means that counting
 * days failed and a line was pushed on the error stack. The three entry points share no state and
 * can run in any order. The first two turn wage-type text into a bounded number, look up its
 * attributes and give up at the first undefined wage type; both treat the wage types the company
 * marks as cut by days specially.
 */
#include "ke_xml_k_personal_la.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "ke_xml_firma.h"
#include "ke_xml_k.h"
#include "ke_xml_k_la_attr.h"
#include "ke_xml_k_link.h"
#include "ke_xml_k_personal.h"
#include "ke_xml_k_personal_entry.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "ke_xml_text_value.h"
#include "mx_const_ufz_ids.h"
#include "mx_ufz.h"
#include "tev_num.h"

namespace {

bool is_k_personal_la(const char *value, const char *text) { return value && strcmp(value, text) == 0; }

// A wage-type number as the records hold it, -1 when it cannot be one (a
// number of 1000 or more, a negative one, or no text): the checks report
// such a wage type as undefined.
int la_number(const char *la) {
  // The upper bound also protects the callers, which use the result as an index into arrays of
  // KE_K_MAX_LA elements.
  if (!la) return -1;
  int n = ke_xml_dec_value(la);
  return n >= 0 && n < KE_K_MAX_LA ? n : -1;
}

// Missing text counts as zero, and so does text that does not start with a number, because atof
// yields 0 for it.
bool amount_is_zero(const char *betrag) { return !betrag || tev_dbl_equal(atof(betrag), 0.0); }

// True when the company's own entry for the wage type has fl_auto_fix set to "on"; without such an
// entry the amount is taken uncut.
bool fixed_cut(const l_xml2_el_firma *pf, int la) {
  const l_xml2_el_firma_la *e = ke_xml_k_firma_la_find(pf, la);
  return e && is_k_personal_la(e->fl_auto_fix, "on");
}

}  // namespace

// A STOP message ends the check at once with 0, so the caller learns of it only from msgs; the
// remaining entries and the hints after the loop are then skipped. ERROR and HINT messages let the
// walk go on.
int ke_xml_k_personal_la2(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                          const l_xml2_el_personal *pp, const char *path, int kind, int year,
                          int mo, const ke_xml_def_la *def_la, const mx_const *pc,
                          tev_el_estack *estack) {
  TEV_ASSERT(msgs);
  TEV_ASSERT(pf);
  TEV_ASSERT(pp);
  TEV_ASSERT(estack);
  bool seen[KE_K_MAX_LA] = {};
  int st_tage = 0, sv_tage = 0;
  if (ke_xml_k_personal_st_tage(flags, pp, year, mo, pc, &st_tage, &sv_tage, estack)) {
    tev_err_push(estack, -1, "%s: ke_xml_k_personal_st_tage() fails", TEV_LOC);
    return 1;
  }
  // The -1 stands for "no date": the entry and exit checks below skip negative values.
  int edat = -1, adat = -1, first = 0, next = 0;
  ke_xml_k_personal_period_days(pp, mo, year, &edat, &adat, &first, &next);
  // Stays 0 without constants or without an absence entry for the month, so hint 202 then treats
  // the month as having no maternity days.
  double mutter_tage = 0.0;
  const l_xml2_el_personal_ufz *ufz = l_xml2_el_personal_ufz_find(pp->ufz_list, year, mo);
  if (ufz && pc &&
      mx_ufz_misc_tage(pc, ufz->days, &mutter_tage, MX_CONST_UFZ_ID_MUTTER, 0, estack)) {
    tev_err_push(estack, -1, "%s: mx_ufz_misc_tage() fails", TEV_LOC);
    return 1;
  }
  const bool deleted = is_k_personal_la(pp->is_del, "1");
  bool la75 = false, mutter = false;
  char locator[KE_K_LOCATOR_SIZE];
  char link[KE_K_LOCATOR_SIZE];
  char href[KE_K_LOCATOR_SIZE];

  for (xml2_list *n = pp->la2_list; n; n = n->next) {
    const auto *la2 = static_cast<const l_xml2_el_personal_la2 *>(n->v);
    // Entries not valid in this month are dropped before the duplicate test, so the same wage type
    // may recur in entries for other periods.
    if (!la2 || !l_xml2_el_personal_la2_is_valid(pp->la2_list, la2, year, mo)) continue;
    ke_xml_k_locator(locator, path, "%s#%s", "LA2_LIST:LA", la2->la ? la2->la : "");
    const int la = la_number(la2->la);
    if (la >= 0) {
      if (seen[la])
        ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "108", locator,
                         "mehrmaliges Auftreten der @Fix-Lohnart@ '%s' im Abrechnungszeitraum "
                         "nicht erlaubt",
                         ke_xml_k_esc(la2->la));
      seen[la] = true;
    }
    uint64_t attr = 0;
    // The test for a negative number must come first, since it keeps -1 away from the attribute
    // lookup. The attributes fetched here are used again at the end of the loop body.
    if (la < 0 || !ke_xml_k_la_attr(la, pf, def_la, &attr, nullptr, nullptr, nullptr, nullptr)) {
      ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "127", locator, "die @Fix-Lohnart@ %s ist undefiniert",
                       ke_xml_k_esc(la2->la));
      return 0;
    }
    // This looks at the amount as entered, before any cut by days, and applies to deleted
    // employees too.
    if (kind != KE_K_KIND_PERIOD && !amount_is_zero(la2->betrag)) {
      ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "114", locator,
                       "bei Neu/Nachberechnung dürfen keine @Fixbezüge@ eingetragen sein - bitte "
                       "setzen Sie sich mit t.e.v. in Verbindung (%s/%s)",
                       ke_xml_k_esc(la2->la), ke_xml_k_esc(la2->betrag));
      return 0;
    }
    // An amount that the cut by social-insurance days brings to zero does not count as pay. With
    // 3000 and 0 days, the daily rate of 100 times 0 gives 0, so messages 107, 112 and 113 stay
    // away; with 10 days it gives 1000 and they apply.
    bool amount = !amount_is_zero(la2->betrag);
    if (amount && fixed_cut(pf, la) &&
        tev_dbl_equal(tev_dbl_round(2, atof(la2->betrag) / 30.0) * sv_tage, 0.0))
      amount = false;
    if (!deleted && amount) {
      // Tax days decide here, not the social-insurance days used for the cut above.
      if (st_tage == 0) {
        ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "107", locator,
                         "bei 0 %s sind keine @Fixbezüge@ erlaubt",
                         ke_xml_k_link(link, sizeof link, "Steuertagen",
                                       ke_xml_k_locator(href, path, "%s", "ST_TAGE")));
        return 0;
      }
      // The bound next is the first day after the period, so an entry on the last day of the
      // period still passes.
      if (kind == KE_K_KIND_PERIOD && edat >= 0 && edat >= next) {
        ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "112", locator,
                         "bei %s ('%s') nach dem Abrechnungszeitraum sind keine @Fixbezüge@ "
                         "erlaubt",
                         ke_xml_k_link(link, sizeof link, "Eintrittsdatum",
                                       ke_xml_k_locator(href, path, "%s", "EDAT")),
                         ke_xml_k_esc(pp->edat));
        return 0;
      }
      // Leaving on the first day of the period is still allowed. Unlike the two checks above, this
      // one does not return, so further entries are still examined.
      if (kind == KE_K_KIND_PERIOD && adat >= 0 && adat < first)
        ke_xml_k_msg_add(msgs, (flags & KE_K_FL_EXIT_HINT) ? KE_K_TYPE_HINT : KE_K_TYPE_ERROR,
                         "113", locator,
                         "es sind noch @Fixbezüge@ eingetragen, das %s ('%s') liegt aber vor "
                         "dem Abrechnungszeitraum",
                         ke_xml_k_link(link, sizeof link, "Austrittsdatum",
                                       ke_xml_k_locator(href, path, "%s", "ADAT")),
                         ke_xml_k_esc(pp->adat));
    }
    // Both marks are set even for entries with a zero amount, and are judged only after the whole
    // list has been walked.
    if (la == 75) la75 = true;
    if (attr & KE_K_LA_MUTTERSCHAFT) mutter = true;
    // Wage type 634 is the one internal wage type accepted here.
    if ((attr & KE_K_LA_INTERN) && la != 634)
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "391", locator,
                       "die interne @Lohnart '%s'@ darf nicht in den KesaOnline-Stammlohnarten "
                       "erfasst werden",
                       ke_xml_k_esc(la2->la));
  }

  if (year < 2011 && mutter && mutter_tage < 1.0)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "202",
                     ke_xml_k_locator(locator, path, "%s", "UFZ_LIST:UFZ"),
                     "Sie haben den Schlüssel Mutterschaftsgeld eingegeben. Wenn sich die "
                     "Mitarbeiterin in Mutterschutz befindet, so geben Sie das bitte für den "
                     "betreffenden Zeitraum in der @UFZ-Verwaltung@ an.");
  if (is_k_personal_la(pp->pgrp, "109") && la75)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "134",
                     ke_xml_k_locator(locator, path, "%s#%s", "LA_LIST:LA", "75"),
                     "bei geringfügig Beschäftigten wird aus der @Lohnart 75@ keine "
                     "Pauschalsteuer gerechnet - ggf. auf Fixlohnart + Steuerklasse 0 für "
                     "Pauschalsteuer umstellen.");
  return 0;
}

// Works in two passes: the first adds up the month's fixed and one-off entries per wage type, the
// second takes each deduction off its base. The deductions can only be judged once all entries are
// summed, because a base may be spread over several of them.
int ke_xml_k_personal_la_babz(xml2_list **msgs, const l_xml2_el_firma *pf,
                              const l_xml2_el_personal *pp, const char *path, int kind,
                              int year, int mo, const ke_xml_def_la *def_la,
                              tev_el_estack *estack, const mx_const *pc, unsigned flags) {
  TEV_ASSERT(msgs);
  TEV_ASSERT(pf);
  TEV_ASSERT(pp);
  TEV_ASSERT(estack);
  double sums[KE_K_MAX_LA] = {};
  // Without constants the days stay at 30, and fixed amounts then count in full.
  int sv_tage = 30;
  if (pc && ke_xml_k_personal_st_tage(flags, pp, year, mo, pc, nullptr, &sv_tage, estack)) {
    tev_err_push(estack, -1, "%s: ke_xml_k_personal_st_tage() fails", TEV_LOC);
    return 1;
  }
  char locator[KE_K_LOCATOR_SIZE];

  for (xml2_list *n = pp->la2_list; n; n = n->next) {
    const auto *la2 = static_cast<const l_xml2_el_personal_la2 *>(n->v);
    // Entries without an amount are skipped before the number is looked at, so an undefined wage
    // type without an amount is not reported here.
    if (!la2 || !la2->betrag || !l_xml2_el_personal_la2_is_valid(pp->la2_list, la2, year, mo))
      continue;
    const int la = la_number(la2->la);
    if (la < 0 || !ke_xml_k_la_attr(la, pf, def_la, nullptr, nullptr, nullptr, nullptr, nullptr)) {
      ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "127",
                       ke_xml_k_locator(locator, path, "%s#%s", "LA2_LIST:LA",
                                        la2->la ? la2->la : ""),
                       "Lohnart %03d undefiniert", la2->la ? ke_xml_dec_value(la2->la) : 0);
      return 0;
    }
    double betrag = atof(la2->betrag);
    // A cut wage type of 3000 with 15 days adds 1500. The daily rate is not rounded here, unlike
    // in the check of the fixed wage types.
    sums[la] += fixed_cut(pf, la) && sv_tage < 30 ? betrag / 30.0 * sv_tage : betrag;
  }
  for (xml2_list *n = pp->ums_list; n; n = n->next) {
    const auto *ums = static_cast<const l_xml2_el_personal_ums *>(n->v);
    if (!ums) continue;
    // Only the number range is tested here; whether the wage type is defined is settled in the
    // loop over the sums.
    const int la = la_number(ums->la);
    if (la < 0) {
      ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "127",
                       ke_xml_k_locator(locator, path, "%s", "UMS_LIST:UMS"),
                       "Lohnart %03d undefiniert", ums->la ? ke_xml_dec_value(ums->la) : 0);
      return 0;
    }
    sums[la] += ke_xml_k_ums_amount(ums, flags);
  }

  ke_xml_k_locator(locator, path, "%s", "UMS_LIST:UMS");
  for (int la = 0; la < KE_K_MAX_LA; ++la) {
    // Skips unused numbers, which need no definition, and wage types whose entries cancel out.
    if (tev_dbl_equal(sums[la], 0.0)) continue;
    uint64_t attr = 0;
    int base_la = 0;
    if (!ke_xml_k_la_attr(la, pf, def_la, &attr, &base_la, nullptr, nullptr, nullptr)) {
      ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "127", locator, "Lohnart %03d undefiniert", la);
      return 0;
    }
    if (!(attr & KE_K_LA_BRUTTO_ABZUG)) continue;
    if (base_la < 0 || base_la >= KE_K_MAX_LA) {
      // The base of a deduction comes from the wage-type tables: a base that
      // cannot be a wage type is reported as undefined.
      ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "127", locator, "Lohnart %03d undefiniert",
                       base_la);
      return 0;
    }
    // The base is reduced in place, so several deductions on one base add up: a base of 1000 with
    // deductions of 600 and 500 goes to 400, then to -100, and message 123 names the second
    // deduction. A base with a higher number is reached later in this loop with its reduced sum.
    sums[base_la] -= sums[la];
    // The second comparison keeps a tiny negative rest of floating-point arithmetic from being
    // reported.
    if (sums[base_la] < 0.0 && !tev_dbl_equal(sums[base_la], 0.0))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "123", locator,
                       "der @Brutto-Bezug@ unter Lohnart %03d muß höher sein, als die Summe der "
                       "Brutto-Abzüge auf diese Lohnart (%03d)",
                       base_la, la);
  }
  return 0;
}

int ke_xml_k_personal_la_kost(xml2_list **msgs, unsigned flags, const l_xml2_el_personal *pp,
                              const char *path, tev_el_estack *estack) {
  TEV_ASSERT(msgs);
  TEV_ASSERT(pp);
  TEV_ASSERT(estack);
  char locator[KE_K_LOCATOR_SIZE];
  ke_xml_k_locator(locator, path, "%s", "LA_KOST_LIST:LA_KOST");
  for (xml2_list *n = pp->la_kost_list; n; n = n->next) {
    const auto *e = static_cast<const l_xml2_el_personal_la_kost *>(n->v);
    if (!e) continue;
    // This is a local copy of the pointers, so clearing elements below leaves the record
    // unchanged.
    const char *kost[5] = {e->kost1, e->kost2, e->kost3, e->kost4, e->kost5};
    for (int i = 0; i < 5; ++i) {
      if (!kost[i] || !*kost[i]) continue;
      bool twice = false;
      for (int j = 0; j < 5; ++j) {
        if (j != i && kost[j] && strcmp(kost[i], kost[j]) == 0) {
          twice = true;
          // Clearing the matches makes each repeated cost centre reported once per record: for A,
          // B, A, A the first A clears the other two, which the outer loop then skips. Element i
          // itself stays, as the message still needs it.
          kost[j] = nullptr;
        }
      }
      if (twice)
        ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "203", locator,
                         "Bei der @Kostenstellenaufteilung@ der Lohnart '%s' wurde die "
                         "Kostenstelle '%s' mehrfach eingesetzt, das ist unzulässig.",
                         ke_xml_k_esc(e->la), ke_xml_k_esc(kost[i]));
    }
  }
  return 0;
}
