// The employee's one-off payments of the month, and with the fixed wage types
// the short-time-work pay, its top-up, the IfSG compensation and the
// pension-payment wage types.

#include "ke_xml_k_personal_ums.h"

#include <cstdio>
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
#include "mx_common_misc.h"
#include "mx_const.h"
#include "mx_ufz.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_num.h"

namespace {

bool given_k_personal_ums(const char *text) { return text && *text; }
bool is_k_personal_ums(const char *text, const char *value) { return tev_str_coll(text, value) == 0; }
bool on_k_personal_ums(const char *flag) { return is_k_personal_ums(flag, "on"); }
// Amounts are sums of doubles, so the test for zero is made with the tolerant comparison and not
// with ==.
bool zero(double v) { return tev_dbl_equal(v, 0.0); }
bool nonzero_k_personal_ums(const char *text) { return given_k_personal_ums(text) && !zero(atof(text)); }
// Leading zeros do not matter: "080" and "80" both give 80. A missing text gives 0.
int la_of(const char *text) { return atoi(text ? text : ""); }

// 03/2020 to 06/2022.
bool covid_period(int year, int mo) {
  return (year == 2020 && mo >= 3) || year == 2021 || (year == 2022 && mo <= 6);
}

const uint64_t kVbez = KE_K_LA_VBEZ;

// A month of a "mm.yyyy" (or "dd.mm.yyyy") text as year * 12 + month; 0 when
// the text is missing.
int approval_month(const char *text) {
  if (!given_k_personal_ums(text)) return 0;
  int mo = 0, year = 0;
  // Seven characters mean "mm.yyyy"; text of another length goes to the full date splitter, whose
  // day is not wanted.
  if (strlen(text) == 7)
    sscanf(text, "%2d.%4d", &mo, &year);
  else
    mx_common_date_split(text, nullptr, &mo, &year);
  // Counting in months makes periods comparable across the turn of the year: 12.2019 gives 24240
  // and 01.2020 gives 24241. A seven-character text without readable numbers ends as 0, just like
  // a missing one.
  return year * 12 + mo;
}

// The month of (year, mo) has a public holiday in the company's state; 1 on
// failure (line pushed on the process-wide stack).
int holiday_month(const mx_const *pc, const l_xml2_el_firma *pf, int mo, bool *out) {
  *out = false;
  // The common holidays need no state, so they are searched first and a hit ends the search before
  // the state is looked up.
  for (xml2_list *lp = pc->common_holiday_list; lp; lp = lp->next) {
    auto *pt = static_cast<const mx_const_tage *>(lp->v);
    if (pt && pt->month == mo) {
      *out = true;
      return 0;
    }
  }
  // Without a state the common holidays alone decide, and this is not a failure. A state that is
  // given but unknown to the constants is one.
  if (!given_k_personal_ums(pf->bula)) return 0;
  const mx_const_bula *pb = mx_const_bula_lookup_name(pc->bula_list, pf->bula);
  if (!pb) {
    wd_err_push(-1, "%s: mx_const_bula_lookup_name() '%s' NULL", TEV_LOC, pf->bula);
    return 1;
  }
  for (xml2_list *lp = pb->special_holiday_list; lp; lp = lp->next) {
    auto *pt = static_cast<const mx_const_tage *>(lp->v);
    if (!pt) continue;
    // An entry with a name but day 0 is only a reference; its date comes from the list of special
    // holidays. The lookup may find nothing, which is why pt is tested again before its month is
    // read.
    if (pt->name && pt->day == 0)
      pt = mx_const_tage_lookup_name(pc->special_holiday_ref_list, pt->name);
    if (pt && pt->month == mo) {
      *out = true;
      return 0;
    }
  }
  return 0;
}

// Running values of one call.
struct ums_state {
  // kug_teil collects components of the actual pay and replaces kug_ist only when no actual pay
  // was entered directly. The two ifsg sums are later compared with zero and not printed.
  double kug_soll = 0, kug_ist = 0, kug_teil = 0, ifsg_kbt = 0, ifsg_q = 0;
  // These flags are raised while the wage types are walked and read by the closing tests, so they
  // must not be cleared between the loops.
  bool la80 = false, la75 = false, mutter = false, kug_zuschuss = false, vbez = false;
  int kbt_day = 0;  // first child-care day of the month, 0 for none
  bool q_day = false;
};

}  // namespace

// Gathers sums and flags from the one-off payments, then from the fixed wage types, and finally
// tests them against each other and against the absences. A return of 1 means a failure of the
// program. Findings in the data are messages and return 0. A finding of class "A" also ends the
// call at once, so the closing tests do not run on incomplete sums.
int ke_xml_k_personal_ums(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                          const l_xml2_el_personal *pp, const char *path, int kind, int year,
                          int mo, const ke_xml_def_la *def_la, const mx_const *pc,
                          tev_el_estack *estack) {
  TEV_ASSERT(msgs && pf && pp && estack);
  char loc[1024], href[1024], link[1024];

  int st_days = 0, sv_days = 0;
  // The tax days decide below whether a payment is possible at all; the insurance days serve to
  // reduce monthly amounts to a partial month.
  if (ke_xml_k_personal_st_tage(flags, pp, year, mo, pc, &st_days, &sv_days, estack)) {
    tev_err_push(estack, -1, "%s: ke_xml_k_personal_st_tage() fails", TEV_LOC);
    return 1;
  }
  // -1 stands for no entry or exit day. The values are compared with first and next, the bounds of
  // the period.
  int entry = -1, exit = -1, first = 0, next = 0;
  ke_xml_k_personal_period_days(pp, mo, year, &entry, &exit, &first, &next);

  ums_state s;
  double mutter_days = 0;
  l_xml2_el_personal_ufz *pu_month = l_xml2_el_personal_ufz_find(pp->ufz_list, year, mo);
  // Without constants or an absence record the maternity days stay 0 and no child-care or
  // quarantine day is noted; the tests further down then see a month without absences.
  if (pu_month && pc) {
    const char *days = pu_month->days ? pu_month->days : "";
    if (mx_ufz_misc_tage(pc, days, &mutter_days, MX_CONST_UFZ_ID_MUTTER, 0, estack)) {
      tev_err_push(estack, -1, "%s: mx_ufz_misc_tage() fails", TEV_LOC);
      return 1;
    }
    // Every day is looked at, so that a quarantine day after the first
    // child-care day still counts.
    for (int day = 1; days[day - 1]; ++day) {
      int id = mx_ufz_aid2id(pc, days[day - 1]);
      // The day is kept for the first hit only; the closing tests merely ask whether it is 0.
      if (id == MX_CONST_UFZ_ID_IFSG_KBT && !s.kbt_day) s.kbt_day = day;
      if (id == MX_CONST_UFZ_ID_IFSG_Q) s.q_day = true;
    }
  }

  for (xml2_list *lp = pp->ums_list; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *pu = static_cast<l_xml2_el_personal_ums *>(lp->v);
    int la = la_of(pu->la);
    std::string la_text = ke_xml_k_esc(pu->la);
    // The locator names the single payment by its wage type. It stays in force for the messages of
    // this pass and is rebuilt for the next payment.
    ke_xml_k_locator(loc, path, "UMS_LIST:UMS#%s", pu->la ? pu->la : "");
    uint64_t attr = 0;
    int base = 0, avg = 0;
    // Without attributes it is unknown which sum the payment belongs to, so the check stops here
    // and does not go on with wrong totals.
    if (!ke_xml_k_la_attr(la, pf, def_la, &attr, &base, nullptr, nullptr, &avg)) {
      ke_xml_k_msg_add(msgs, "A", "127", loc, "die @Umsatz-Lohnart@ '%s' ist undefiniert",
                       la_text.c_str());
      return 0;
    }
    double betrag = given_k_personal_ums(pu->betrag) ? atof(pu->betrag) : 0.0;
    // A payment is also zero when its surcharge rounds away: 0.04 at 10 percent is 0.004 and
    // becomes 0.00.
    bool is_zero =
        (given_k_personal_ums(pu->betrag) && zero(betrag)) ||
        (given_k_personal_ums(pu->zuschlag) && zero(tev_dbl_round(2, betrag * atoi(pu->zuschlag) / 100.0)));
    // With avg set the payment is kept even when its amount is zero or missing. Otherwise it is
    // skipped with a warning and touches neither sums nor flags.
    if (!((!is_zero && given_k_personal_ums(pu->betrag)) || avg)) {
      ke_xml_k_msg_add(msgs, "W", "374", loc, "Ignoriere @Lohnart %s@ - Betrag ist 0,00",
                       la_text.c_str());
      continue;
    }
    // The limit on the hourly rate is tested from 07/2006 on, and only for wage types not subject
    // to social insurance that carry a surcharge.
    if ((year > 2006 || (year == 2006 && mo >= 7)) && !(attr & KE_K_LA_SV_PFLICHTIG) &&
        given_k_personal_ums(pu->zuschlag)) {
      double rate = betrag;
      // Under this flag the amount is the total paid, so the basic hourly rate has to be worked
      // back: 150 for 10 hours at 50 percent is 150 / 10 / 50 * 100 = 30, which is above 25.
      // Without the flag the amount itself is taken as the rate.
      if (flags & KE_K_FL_UMS_PLAIN) {
        double std = given_k_personal_ums(pu->std) ? atof(pu->std) : 0.0;
        // Missing or zero hours count as one hour, which avoids a division by zero.
        if (zero(std)) std = 1;
        rate = betrag / std / atoi(pu->zuschlag) * 100;
      }
      // The tolerant comparison lets a rate of exactly 25 pass even if the division left a tiny
      // excess.
      if (rate > 25 && !tev_dbl_equal(rate, 25))
        ke_xml_k_msg_add(msgs, "W", "167", loc,
                         "Sie haben für einen @steuer- und beitragsfreien Bezug@ (LA %s) einen "
                         "Stundensatz > EUR 25,00 eingetragen (%s); falls es sich um einen "
                         "Sonntags-, Feiertags- oder Nachtzuschlag handelt, prüfen Sie bitte, ob "
                         "die Voraussetzungen der Steuer- und Beitragsfreiheit entsprechend "
                         "beachtet wurden.<br />Der über EUR 25,- hinausgehende Teil sollte dann "
                         "unter LA 175 abgerechnet werden.",
                         la_text.c_str(), ke_xml_k_amount(rate));
    }
    // With no tax day in the month, pay is accepted only for net deductions, other payments and
    // the pension types marked as needing no days. The rest ends the check.
    if (st_days == 0 &&
        !(attr & (KE_K_LA_NETTOABZUG | KE_K_LA_SONST_BEZUG | KE_K_LA_VBEZ_NO_DAYS))) {
      ke_xml_k_locator(href, path, "%s", "EDAT");
      ke_xml_k_link(link, sizeof link, "Eintritts- / nach dem Austrittsdatum", href);
      ke_xml_k_msg_add(msgs, "A", "109", loc,
                       "für den aktuellen Abrechnungszeitraum wurde ein @Entgelt@ vor dem %s "
                       "erfasst. Bitte überprüfen Sie Ihre Eingaben.",
                       link);
      return 0;
    }
    // The tests against the entry and exit dates apply to kind 0 alone; kind 1, the recalculation
    // handled in the closing tests, passes them by.
    if (kind == 0) {
      // next is the first day that no longer belongs to the period, so an entry on that very day
      // is already too late.
      if (entry != -1 && entry >= next) {
        ke_xml_k_locator(href, path, "%s", "EDAT");
        ke_xml_k_link(link, sizeof link, "Eintrittsdatum", href);
        ke_xml_k_msg_add(msgs, "A", "115", loc,
                         "bei %s ('%s') nach dem Abrechnungszeitraum sind keine @Umsätze@ "
                         "erlaubt",
                         link, ke_xml_k_esc(pp->edat));
        return 0;
      }
      // A payment after the exit is a mere warning, and the loop goes on to add it to the sums.
      // Other payments are exempt, as they may follow the employment.
      if (exit != -1 && exit < first && !(attr & KE_K_LA_SONST_BEZUG)) {
        ke_xml_k_locator(href, path, "%s", "ADAT");
        ke_xml_k_link(link, sizeof link, "Austrittsdatum", href);
        ke_xml_k_msg_add(msgs, "W", "116", loc,
                         "es sind noch @Umsätze@ eingetragen, das %s ('%s') liegt aber vor dem "
                         "Abrechnungszeitraum",
                         link, ke_xml_k_esc(pp->adat));
      }
    }
    if (la == 80) s.la80 = true;
    if (la == 75) s.la75 = true;
    if (attr & KE_K_LA_MUTTERSCHAFT) s.mutter = true;
    double amount = ke_xml_k_ums_amount(pu, flags);
    if (attr & KE_K_LA_KUG_SOLL) s.kug_soll += amount;
    if (attr & KE_K_LA_KUG_IST) s.kug_ist += amount;
    if (attr & KE_K_LA_KUG_IST_TEIL) s.kug_teil += amount;
    // A payment kept because of avg may have the amount zero. It adds 1 as a marker, so that the
    // sum is not zero and the closing tests see that compensation was entered.
    if (attr & KE_K_LA_IFSG_KIND) s.ifsg_kbt += !zero(amount) ? amount : avg ? 1 : 0;
    if (attr & KE_K_LA_IFSG_QUARANT) s.ifsg_q += !zero(amount) ? amount : avg ? 1 : 0;
    // A deduction has no place of its own in the sums; the wage type it reduces decides. If that
    // one is a component of the actual pay, 2000 with a deduction of 300 leaves 1700 in kug_teil.
    if (attr & KE_K_LA_BRUTTO_ABZUG) {
      uint64_t base_attr = 0;
      if (!ke_xml_k_la_attr(base, pf, def_la, &base_attr, nullptr, nullptr, nullptr, nullptr)) {
        ke_xml_k_msg_add(msgs, "A", "127", loc,
                         "die @Umsatz-Lohnart@ Kürzungslohnart '%03d' aus LA '%s' ist "
                         "undefiniert",
                         base, la_text.c_str());
        return 0;
      }
      if (base_attr & KE_K_LA_KUG_IST_TEIL) s.kug_teil -= amount;
    }
    // This attribute and the one tested next both set kug_zuschuss, so the closing tests treat the
    // two kinds of top-up alike. They differ in the period: this one is discouraged from 03/2020
    // to 06/2022, the other is limited to it.
    if (attr & KE_K_LA_KUG_ZUSCHUSS) {
      if (covid_period(year, mo))
        ke_xml_k_msg_add(msgs, "W", "390", loc,
                         "Die @Lohnart '%s'@ sollte im Zeitraum 03/2020-06/2022 nicht verwendet "
                         "werden, der KUG Zuschuss ist in diesem Zeitraum steuerfrei - bitte die "
                         "Lohnart '147' verwenden.",
                         la_text.c_str());
      s.kug_zuschuss = true;
    }
    if (attr & KE_K_LA_COVID) {
      if (!covid_period(year, mo) && !(flags & 0x8000))
        ke_xml_k_msg_add(msgs, "F", "389", loc,
                         "Die @Lohnart '%s'@ ist nur im Zeitraum 03/2020-06/2022 verwendbar.",
                         la_text.c_str());
      s.kug_zuschuss = true;
    }
    // strstr accepts a tax class that is a part of "0789", so "0", "7", "8" and "9" match. The
    // test for a given text must come first, because an empty text would be found in any string.
    if ((attr & (KE_K_LA_ABFINDUNG | KE_K_LA_JUBILAEUM)) && given_k_personal_ums(pp->stkl) &&
        strstr("0789", pp->stkl))
      ke_xml_k_msg_add(msgs, "F", "330", loc,
                       "die @Lohnart@ '%s' ist für Personen mit Pauschalversteuerung nicht "
                       "zulässig.",
                       la_text.c_str());
    if (attr & kVbez) s.vbez = true;
    // 634 is the one internal wage type that may be entered here.
    if ((attr & KE_K_LA_INTERN) && la != 634)
      ke_xml_k_msg_add(msgs, "F", "391", loc,
                       "die interne @Lohnart '%s'@ darf nicht in den KesaOnline "
                       "Monats-/Umsatzdaten erfasst werden",
                       la_text.c_str());
  }

  // Under the flag the sums rest on the one-off payments alone; the fixed wage types are then
  // neither added nor checked for being defined.
  if (!(flags & KE_K_FL_UMS_PLAIN)) {
    // Target pay of short-time work among the fixed wage types.
    for (xml2_list *lp = pp->la2_list; lp; lp = lp->next) {
      TEV_ASSERT(lp->v);
      auto *pl = static_cast<l_xml2_el_personal_la2 *>(lp->v);
      // The list may hold entries for other months, and these must not enter the sums.
      if (!l_xml2_el_personal_la2_is_valid(pp->la2_list, pl, year, mo)) continue;
      int la = la_of(pl->la);
      uint64_t attr = 0;
      if (!ke_xml_k_la_attr(la, pf, def_la, &attr, nullptr, nullptr, nullptr, nullptr)) {
        ke_xml_k_locator(loc, path, "LA2_LIST:LA#%s", pl->la ? pl->la : "");
        ke_xml_k_msg_add(msgs, "A", "127", loc, "die @Fix-Lohnart@ %s ist undefiniert",
                         ke_xml_k_esc(pl->la));
        return 0;
      }
      if (!(attr & KE_K_LA_KUG_SOLL) || !nonzero_k_personal_ums(pl->betrag)) continue;
      double betrag = atof(pl->betrag);
      // 30 insurance days are a full month and take the whole amount. In a partial month an
      // automatically reduced wage type is rounded per day first: 1000 with 12 days is 33.33 * 12
      // = 399.96, not 400. Wage types without the company's flag keep the full amount.
      if (sv_days == 30)
        s.kug_soll += betrag;
      else if (const l_xml2_el_firma_la *fl = ke_xml_k_firma_la_find(pf, la))
        s.kug_soll += on_k_personal_ums(fl->fl_auto_fix) ? tev_dbl_round(2, betrag / 30) * sv_days : betrag;
    }
    // Components of the actual pay, pension and IfSG wage types.
    for (xml2_list *lp = pp->la2_list; lp; lp = lp->next) {
      TEV_ASSERT(lp->v);
      auto *pl = static_cast<l_xml2_el_personal_la2 *>(lp->v);
      if (!given_k_personal_ums(pl->betrag) || !l_xml2_el_personal_la2_is_valid(pp->la2_list, pl, year, mo))
        continue;
      int la = la_of(pl->la);
      std::string la_text = ke_xml_k_esc(pl->la);
      ke_xml_k_locator(loc, path, "LA2_LIST:LA#%s", pl->la ? pl->la : "");
      uint64_t attr = 0;
      int base = 0, fix = 0;
      if (!ke_xml_k_la_attr(la, pf, def_la, &attr, &base, nullptr, &fix, nullptr)) {
        ke_xml_k_msg_add(msgs, "A", "127", loc, "die @Stamm-Lohnart@ '%s' ist undefiniert",
                         la_text.c_str());
        return 0;
      }
      double betrag = atof(pl->betrag);
      // Here the fix value from the wage type's attributes decides on the reduction, not the
      // company record as for the target pay above. The rounding per day is the same.
      if (attr & KE_K_LA_KUG_IST_TEIL)
        s.kug_teil += (sv_days != 30 && fix) ? tev_dbl_round(2, betrag / 30) * sv_days : betrag;
      if (attr & KE_K_LA_BRUTTO_ABZUG) {
        uint64_t base_attr = 0;
        if (!ke_xml_k_la_attr(base, pf, def_la, &base_attr, nullptr, nullptr, nullptr, nullptr)) {
          ke_xml_k_msg_add(msgs, "A", "127", loc,
                           "die @Stamm-Lohnart@ Kürzungslohnart '%03d' aus LA '%s' ist "
                           "undefiniert",
                           base, la_text.c_str());
          return 0;
        }
        if (base_attr & KE_K_LA_KUG_IST_TEIL) s.kug_teil -= betrag;
      }
      if (attr & kVbez) s.vbez = true;
      // Fixed wage types add their plain amount; there is no marker of 1 as for the one-off
      // payments.
      if (attr & KE_K_LA_IFSG_KIND) s.ifsg_kbt += betrag;
      if (attr & KE_K_LA_IFSG_QUARANT) s.ifsg_q += betrag;
    }
  }

  // Closing tests.
  if (year < 2011 && s.mutter && mutter_days < 1) {
    ke_xml_k_locator(loc, path, "%s", "UFZ_LIST:UFZ");
    ke_xml_k_msg_add(msgs, "W", "202", loc,
                     "Sie haben den Schlüssel Mutterschaftsgeld eingegeben. Wenn sich die "
                     "Mitarbeiterin in Mutterschutz befindet, so geben Sie das bitte für den "
                     "betreffenden Zeitraum in der @UFZ-Verwaltung@ an.");
  }
  // A recalculation needs the net pay already paid out as an advance under wage type 80. As the
  // payment is missing, the locator points to the place where it should be entered.
  if (kind == 1 && !s.la80) {
    ke_xml_k_locator(loc, path, "%s", "UMS_LIST:UMS#80");
    ke_xml_k_msg_add(msgs, "W", "126", loc,
                     "in der Neurechnung %02d wurde kein Umsatz für den mit der ursprünglichen "
                     "Abrechnung ausgezahlten Nettobetrag unter @Schlüssel 80 (Vorschuss)@ "
                     "eingetragen",
                     mo);
  }
  if (is_k_personal_ums(pp->pgrp, "109") && s.la75) {
    ke_xml_k_locator(loc, path, "%s", "UMS_LIST:UMS#75");
    ke_xml_k_msg_add(msgs, "W", "134", loc,
                     "bei geringfügig Beschäftigten wird aus der @Lohnart 75@ keine "
                     "Pauschalsteuer gerechnet - ggf. auf Fixlohnart + Steuerklasse 0 für "
                     "Pauschalsteuer umstellen.");
  }
  // From here on loc means the payments as a whole; the tests above left it pointing at single
  // entries.
  ke_xml_k_locator(loc, path, "%s", "UMS_LIST:UMS");
  // This must precede the comparison of the two pays. With target pay 2000, no direct actual pay
  // and components of 1200, the actual pay becomes 1200. An actual pay entered directly wins, and
  // without target pay the components are ignored.
  if (!zero(s.kug_soll) && zero(s.kug_ist)) s.kug_ist = s.kug_teil;
  if (!zero(s.kug_ist)) {
    // Actual pay without target pay is an error, and so is actual pay above the target. Equal
    // amounts are a warning under the flag KE_K_FL_UMS_PLAIN and an error otherwise.
    if (zero(s.kug_soll))
      ke_xml_k_msg_add(msgs, "F", "241", loc,
                       "Bei Angabe eines KUG Ist-Entgeltes muss auch ein @KUG Soll-Entgelt@ "
                       "angegeben werden.");
    else if (!(s.kug_ist < s.kug_soll && !tev_dbl_equal(s.kug_ist, s.kug_soll)))
      ke_xml_k_msg_add(
          msgs, tev_dbl_equal(s.kug_ist, s.kug_soll) && (flags & KE_K_FL_UMS_PLAIN) ? "W" : "F",
          "242", loc,
          "Das @KUG Soll-Entgelt@ (%s) muss höher als das KUG Ist-Entgelt (%s) "
          "sein.",
          ke_xml_k_amount(s.kug_soll), ke_xml_k_amount(s.kug_ist));
  }
  // A period number outside 1 to 12 is no calendar month. It has no lost hours, approval period or
  // holidays to compare with, so those tests are left out.
  bool calendar_month = mo >= 1 && mo <= 12;
  if (!(flags & 0x8000) && calendar_month) {
    // Either kind of hours is enough, lost hours or sick hours. From 2010 on their absence is an
    // error, before that a warning.
    if (!zero(s.kug_soll) && !nonzero_k_personal_ums(pp->kug_std) && !nonzero_k_personal_ums(pp->kug_std_krank)) {
      char std_loc[1024];
      ke_xml_k_locator(std_loc, path, "%s", "KUG_STD");
      ke_xml_k_msg_add(msgs, year >= 2010 ? "F" : "W", "243", std_loc,
                       "Bei KUG Soll-Entgelt %s auch die @KUG Ausfallstunden@ erfasst werden.",
                       year >= 2010 ? "müssen" : "sollten");
    }
    if (nonzero_k_personal_ums(pp->kug_std) && zero(s.kug_soll))
      ke_xml_k_msg_add(msgs, "F", "244", loc,
                       "Bei Angabe von KUG Ausfallstunden muss auch ein @KUG Soll-Entgelt@ "
                       "angegeben werden.");
    if (!zero(s.kug_soll)) {
      int von = approval_month(pf->kug_bewilligung_von);
      int bis = approval_month(pf->kug_bewilligung_bis);
      int period = year * 12 + mo;
      // Both end months belong to the approval: from 03.2021 (24255) to 06.2021 (24258), June
      // passes and July (24259) is reported. If either end is missing, target pay counts as
      // outside.
      if (!von || !bis || period < von || period > bis) {
        ke_xml_k_link(link, sizeof link, "Bewilligungszeitraums", "FIRMA>KUG_BEWILLIGUNG_VON");
        ke_xml_k_msg_add(msgs, (flags & KE_K_FL_UMS_PLAIN) ? "W" : "F", "487", loc,
                         "@KUG Soll-Entgelt@ außerhalb des %s.", link);
      }
    }
  }
  // This test stands outside the block above, so it also runs with flag 0x8000 and for periods
  // that are no calendar month.
  if (nonzero_k_personal_ums(pp->kug_std_krank) && zero(s.kug_soll))
    ke_xml_k_msg_add(msgs, "F", "244", loc,
                     "Bei Angabe von Krankengeld in Höhe von KUG muss auch ein @KUG "
                     "Soll-Entgelt@ angegeben werden.");
  if (s.kug_zuschuss) {
    char la_loc[1024];
    ke_xml_k_locator(la_loc, path, "%s", "LA_LIST:LA");
    // Exactly one of three messages follows. Without target pay the top-up is wrong in itself;
    // with a net top-up it would be paid twice over, so it is refused; otherwise there is only the
    // warning about the 80 percent limit.
    if (zero(s.kug_soll)) {
      ke_xml_k_msg_add(msgs, "F", "249", la_loc,
                       "Die Lohnart 'Zuschuss zum KUG' darf nur verwendet werden, wenn auch ein "
                       "@KUG Soll-Engelt@ angegeben ist.");
    } else if (nonzero_k_personal_ums(pp->kug_aufstockung_netto) ||
               ((!given_k_personal_ums(pp->fl_kug_aufstockung_netto) || is_k_personal_ums(pp->fl_kug_aufstockung_netto, "0")) &&
                nonzero_k_personal_ums(pf->kug_aufstockung_netto) && kind == 0)) {
      // The employee's own net top-up leads here directly. The company's value does so only for
      // kind 0 and when the employee's flag is missing or "0".
      ke_xml_k_locator(href, path, "%s", "KUG_AUFSTOCKUNG_NETTO");
      ke_xml_k_link(link, sizeof link, "'KUG Netto Aufstockung'", href);
      ke_xml_k_msg_add(msgs, "F", "382", la_loc,
                       "Die Lohnart @'Zuschuss zum KUG'@ darf nicht zusammen mit %s verwendet "
                       "werden.",
                       link);
    } else {
      ke_xml_k_msg_add(msgs, "W", "250", la_loc,
                       "Die Lohnart @'Zuschuss zum KUG'@ ist zusammen mit dem KUG nur bis 80%% "
                       "des Unterschiedsbetrages KUG/Soll zu KUG/Ist sozialversicherungsfrei. "
                       "Das Lohnprogramm nimmt u.U. eine automatische Kürzung vor. Bitte prüfen "
                       "Sie das Abrechnungsergebnis mit einer vorläufigen Abrechnung und tragen "
                       "Sie u.U. den sozialversicherungspflichtigen Teil des Zuschusses unter "
                       "einer SV-pflichtigen Lohnart ein.");
    }
  }
  if (!zero(s.kug_soll) && given_k_personal_ums(pp->pgrp)) {
    char pgrp_loc[1024];
    ke_xml_k_locator(pgrp_loc, path, "%s", "PGRP");
    // The chain gives at most one message per employee. Trainees (102) and certain pensioners
    // (119) get a warning, the latter only with the matching health and pension keys; 109, 110,
    // 998 and 999 are an error.
    if (is_k_personal_ums(pp->pgrp, "102"))
      ke_xml_k_msg_add(msgs, "W", "378", pgrp_loc,
                       "Bei @Auszubildenden@ darf im Normalfall keine Kurzarbeit angewendet "
                       "werden.");
    else if (is_k_personal_ums(pp->pgrp, "119") &&
             (is_k_personal_ums(pp->kv, "ermäßigter Beitrag") || is_k_personal_ums(pp->kv, "Erstattung private Krankenvers.")) &&
             is_k_personal_ums(pp->rv, "halber Beitrag"))
      ke_xml_k_msg_add(msgs, "W", "434", pgrp_loc,
                       "Bei @Vollrentnern@, die die Regelaltersgrenze erreicht haben, darf im "
                       "Normalfall keine Kurzarbeit angewendet werden.Bitte halten Sie zur "
                       "Sicherheit nochmals Rücksprache mit Ihrer zuständigen Agentur für "
                       "Arbeit.");
    else if (is_k_personal_ums(pp->pgrp, "109") || is_k_personal_ums(pp->pgrp, "110") || is_k_personal_ums(pp->pgrp, "998") ||
             is_k_personal_ums(pp->pgrp, "999")) {
      char who[128];
      if (is_k_personal_ums(pp->pgrp, "109"))
        snprintf(who, sizeof who, "%s", "geringfügig Beschäftigten (Minijob)");
      else
        snprintf(who, sizeof who, "der Personengruppe '%s'", ke_xml_k_esc(pp->pgrp));
      ke_xml_k_msg_add(msgs, "F", "379", pgrp_loc,
                       "Bei @%s@ kann keine Kurzarbeit angewendet werden.", who);
    }
  }
  // This relies on the replacement of the actual pay further up: components of the pay count as
  // actual pay and keep the warning away.
  if (year >= 2020 && calendar_month && pc && !zero(s.kug_soll) && zero(s.kug_ist)) {
    bool holiday = false;
    // On failure the messages added so far remain in the list. The error line is on the
    // process-wide stack, not on estack.
    if (holiday_month(pc, pf, mo, &holiday)) return 1;
    if (holiday && !nonzero_k_personal_ums(pp->kug_std_ft)) {
      ke_xml_k_locator(href, path, "%s", "KUG_STD_FT");
      ke_xml_k_link(link, sizeof link, "Feiertagsstunden in Höhe von KUG", href);
      ke_xml_k_msg_add(msgs, "W", "383", loc,
                       "Bei Abrechnungsmonaten mit Feiertagen ist für Tage, an denen "
                       "üblicherweise gearbeitet wird, ein Feiertagsentgelt (z.B. über @Lohnart "
                       "163@ oder die Angabe von '%s') vom Arbeitgeber zu zahlen. Für diese Tage "
                       "darf kein Kurzarbeitergeld gezahlt werden.<br />Eine KUG Abrechnung mit "
                       "IST-Entgelt 0,00 bei Monaten mit Feiertagen kann zu "
                       "Rückfragen/Ablehnungen beim Kurzarbeiterantrag führen.",
                       link);
    }
  }
  if (!(flags & 0x8000)) {
    ke_xml_k_locator(href, path, "%s", "UFZ_LIST:UFZ");
    // The lambda writes into the shared link buffer and reads href, so it has to be called right
    // before its message, while href still points to the absences. Without constants or a name for
    // the code the caption stays the plain "Fehlzeit".
    auto absence_link = [&](int id) {
      char caption[256] = "Fehlzeit";
      const mx_const_ufz *pt = pc ? mx_const_ufz_lookup_id(pc->ufz_list, id) : nullptr;
      if (pt && pt->name) snprintf(caption, sizeof caption, "Fehlzeit '%s'", pt->name);
      ke_xml_k_link(link, sizeof link, caption, href);
    };
    // Absence and compensation have to appear together. This test finds the day without an amount,
    // the next one the amount without a day; quarantine is handled by the same pair below.
    if (s.kbt_day && zero(s.ifsg_kbt)) {
      ke_xml_k_link(link, sizeof link, "Fehlzeit", href);
      ke_xml_k_msg_add(msgs, "F", "394", loc,
                       "Bei Angabe der %s IFSG Kinderbetreuung (§ 56 (1a)) muss eine Angabe des "
                       "@Brutto-Wertes@ für die Entschädigung erfolgen.",
                       link);
    }
    if (!zero(s.ifsg_kbt) && !s.kbt_day) {
      absence_link(MX_CONST_UFZ_ID_IFSG_KBT);
      ke_xml_k_msg_add(msgs, "F", "393", loc,
                       "Bei der Erfassung des @Bruttowertes@ für die Entschädigung aus "
                       "Kinderbetreuung nach IFSG (§ 56 (1a)) muss die entsprechende %s "
                       "angegeben werden.",
                       link);
    }
    if (s.q_day && zero(s.ifsg_q)) {
      ke_xml_k_link(link, sizeof link, "Fehlzeit", href);
      ke_xml_k_msg_add(msgs, "F", "397", loc,
                       "Bei Angabe der %s Quarantäne nach IFSG (§ 56 (1) Satz 2) muss eine "
                       "Angabe des @Brutto-Wertes@ für die Entschädigung erfolgen.",
                       link);
    }
    // This depends on the amount alone, so it can appear in addition to the message about the
    // missing absence.
    if (!zero(s.ifsg_kbt) && is_k_personal_ums(pp->kv, "freiwillig gesetzl. Versichert.") && !on_k_personal_ums(pp->fl_kv_sz))
      ke_xml_k_msg_add(msgs, "F", "398", loc,
                       "Eine Entschädigung für @Kinderbetreuung@ nach IfSG (§56 (1a)) kann bei "
                       "freiwillig-gesetzlich Versicherten nur für Selbstzahler berechnet "
                       "werden.");
    if (!zero(s.ifsg_q) && !s.q_day) {
      absence_link(MX_CONST_UFZ_ID_IFSG_Q);
      ke_xml_k_msg_add(msgs, "F", "396", loc,
                       "Bei der Erfassung des @Bruttowertes@ für die Entschädigung Quarantäne "
                       "nach IFSG (§ 56 (1) Satz 2) muss die entsprechende %s angegeben werden.",
                       link);
    }
  }
  // vbez may have been set by a one-off payment or by a fixed wage type valid in the month; either
  // one satisfies the rule.
  if (is_k_personal_ums(pp->pgrp, "998") && !s.vbez) {
    bool exited_before = false;
    if (given_k_personal_ums(pp->adat)) {
      int a_mo = 0, a_year = 0;
      mx_common_date_split(pp->adat, nullptr, &a_mo, &a_year);
      // Only an exit in an earlier month waives the pension wage type: an exit on 31.03.2024
      // (24291) does so for April (24292) but not for March. Without an exit date the rule
      // applies.
      exited_before = a_year * 12 + a_mo < year * 12 + mo;
    }
    if (!exited_before) {
      ke_xml_k_locator(loc, path, "%s", "LA_LIST:LA");
      ke_xml_k_msg_add(msgs, "F", "351", loc,
                       "Bei einem Mitarbeiter mit der Personengruppe %s (Versorgungsbezug) muss "
                       "auch eine @Versorgungsbezugslohnart@ verwendet werden.",
                       "998");
    }
  }
  return 0;
}
