// Pay subject to social insurance of the month against the transition zone
// and against the earnings limit of a minijob.

#include "ke_xml_k_personal_gz.h"

#include <cstdlib>

#include "ke_xml_firma.h"
#include "ke_xml_k.h"
#include "ke_xml_k_la_attr.h"
#include "ke_xml_k_link.h"
#include "ke_xml_k_pay_walk.h"
#include "ke_xml_k_personal.h"
#include "ke_xml_k_personal_entry.h"
#include "ke_xml_personal.h"
#include "mx_common_misc.h"
#include "mx_const.h"
#include "mx_const_access.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_num.h"
#include "tev_str.h"

namespace {

bool given_k_personal_gz(const char *text) { return text && *text; }
bool on_k_personal_gz(const char *flag) { return tev_str_coll(flag, "on") == 0; }
bool eq(double a, double b) { return tev_dbl_equal(a, b); }
// Strict and tolerant: values that eq takes as equal are neither below nor above each other. That
// is why !lt(a, b) serves as "at least" in the limit tests, without rounding noise deciding at the
// limit itself.
bool lt(double a, double b) { return a < b && !eq(a, b); }
bool gt(double a, double b) { return a > b && !eq(a, b); }

// A one-off amount extrapolated to 30 social-insurance days.
double per_30_days(double amount, int sv_days) {
  // With 15 days, 300.00 becomes 300 / 15 * 30 = 600.00. For 30 days the amount is returned
  // unrounded. sv_days must not be 0; both callers test that before the call.
  return sv_days == 30 ? amount : tev_dbl_round(2, amount / sv_days * 30);
}

// The lower or upper limit of the month; 1 with a pushed line when the
// constants hold none.
int gz_limit(double (*get)(const mx_const *, int, int *), const char *name, const mx_const *pc,
             int mo, double *out, tev_el_estack *estack) {
  // The getter signals a missing value through this flag, so the number in *out may be used only
  // after a return of 0.
  int missing = 0;
  *out = get(pc, mo, &missing);
  if (missing) {
    tev_err_push(estack, -1, "%s: %s() finds no value for month %d", TEV_LOC, name, mo);
    return 1;
  }
  return 0;
}

}  // namespace

// Adds up the month's pay subject to social insurance and compares it with the two zone limits.
// Exempt employees leave early, then the days are determined, then the pay walk fills the sums,
// and only then are the two warnings weighed. Returns 1 with a line on estack if a limit or the
// day count cannot be had.
int ke_xml_k_personal_gz(const mx_const *pc, xml2_list **msgs, unsigned flags,
                         const l_xml2_el_firma *pf, const l_xml2_el_personal *pp, const char *path,
                         int kind, int year, int mo, const ke_xml_def_la *def_la,
                         tev_el_estack *estack) {
  TEV_ASSERT(msgs && pf && pp && estack);
  if (!pc) return 0;
  double gz_min = 0, gz_max = 0;
  // If the lower limit is missing, the upper one is not asked for, so only one line is pushed.
  if (gz_limit(mx_const_gz_min, "mx_const_gz_min", pc, mo, &gz_min, estack) ||
      gz_limit(mx_const_gz_max, "mx_const_gz_max", pc, mo, &gz_max, estack))
    return 1;
  bool fl_gz = given_k_personal_gz(pp->kz_gz) && atoi(pp->kz_gz) != 0;
  const char *zone =
      (year > 2019 || (year == 2019 && mo >= 7)) ? "im Übergangsbereich" : "in der Gleitzone";
  static const char *const kNoZone[] = {"102", "103", "105", "107", "121",
                                        "122", "123", "109", "110"};
  if (!given_k_personal_gz(pp->pgrp)) return 0;
  // Only the first three characters are compared, so a group text with a caption behind its number
  // matches as well.
  for (const char *g : kNoZone)
    if (tev_str_ncmp_nocase(pp->pgrp, g, 3) == 0) return 0;
  const char *none = "kein Beitrag";
  // All four branches must be without contribution to end the check; a single one with a
  // contribution keeps the employee in it.
  if ((tev_str_coll(pp->kv, none) == 0 && tev_str_coll(pp->rv, none) == 0 &&
       tev_str_coll(pp->av, none) == 0 && tev_str_coll(pp->pv, none) == 0) ||
      on_k_personal_gz(pp->fl_foesj))
    return 0;

  // Pay from other employments starts the sum, since the limits apply to the total; own_pay below
  // later separates it from pay earned here.
  double sum = given_k_personal_gz(pp->gz_fremd) ? atof(pp->gz_fremd) : 0.0;
  double kug = 0;
  int sv_days = 0;
  // Must run before the pay walk: the lambda reads sv_days to scale the amounts it collects.
  if (ke_xml_k_personal_st_tage(flags, pp, year, mo, pc, nullptr, &sv_days, estack)) {
    tev_err_push(estack, -1, "%s: ke_xml_k_personal_st_tage() fails", TEV_LOC);
    return 1;
  }
  auto add = [&](const ke_xml_k_pay_entry &e) {
    if (e.la2) {
      double betrag = atof(e.la2->betrag);
      // Amounts of la2 entries enter the sum as they are, whereas those of ums entries are
      // extrapolated to 30 days further down.
      if (e.attr & KE_K_LA_SV_PFLICHTIG) sum += betrag;
      if ((e.attr & KE_K_LA_KUG_SOLL) && !eq(betrag, 0.0)) {
        if (sv_days == 30) {
          kug += betrag;
        } else if (const l_xml2_el_firma_la *fl = ke_xml_k_firma_la_find(pf, e.la)) {
          // With fl_auto_fix on, a monthly amount is cut to the days: 3000.00 over 15 days counts
          // as 3000 / 30 * 15 = 1500.00. Otherwise the full amount counts, and a wage type not
          // found in the company adds nothing.
          kug += on_k_personal_gz(fl->fl_auto_fix) ? tev_dbl_round(2, betrag / 30) * sv_days : betrag;
        }
      }
      return;
    }
    double amount = ke_xml_k_ums_amount(e.ums, flags);
    // The test for 0 days guards the division in per_30_days.
    if ((e.attr & KE_K_LA_SV_PFLICHTIG) && sv_days != 0) sum += per_30_days(amount, sv_days);
    if (e.attr & KE_K_LA_KUG_SOLL) kug += amount;
    // These infection-protection amounts are added without extrapolation, in a test of its own
    // beside the one for pay subject to insurance.
    if (e.attr & (KE_K_LA_IFSG_KIND | KE_K_LA_IFSG_QUARANT)) sum += amount;
  };
  if (!ke_xml_k_pay_walk(msgs, pf, pp, def_la, path, year, mo, !(flags & KE_K_FL_UMS_PLAIN), add))
    return 0;
  // A month without social-insurance days cannot be extrapolated to 30 days:
  // it is not compared with the zone.
  if (sv_days == 0) return 0;

  // A sum still equal to the outside amount means that no pay was added here: with 600.00 from
  // elsewhere and a sum of 600.00 both warnings are withheld.
  bool own_pay = !given_k_personal_gz(pp->gz_fremd) || !eq(sum, atof(pp->gz_fremd));
  char kug_text[64] = "";
  if (!eq(kug, 0.0)) snprintf(kug_text, sizeof kug_text, " (KUG Soll-Entgelt %s)", ke_xml_k_amount(kug));
  const char *x30 = sv_days != 30 ? " (hochgerechnet auf 30 Tage)" : "";
  char loc[1024];
  ke_xml_k_locator(loc, path, "%s", "KZ_GZ");
  // The lower limit belongs to the zone, the upper one does not: with limits of 500.01 and
  // 1600.00, a sum of 500.01 warns and 1600.00 does not. The short-time target pay must also lie
  // below the upper limit.
  if (!fl_gz && !lt(sum, gz_min) && lt(sum, gz_max) && own_pay && gt(gz_max, kug) &&
      !on_k_personal_gz(pp->kz_vbez))
    ke_xml_k_msg_add(msgs, "W", "142", loc,
                     "Der Mitarbeiter erhält SV pflichtige Bezüge in Höhe von EUR %s%s%s.<br />"
                     "Bitte überprüfen Sie, ob eine Beschäftigung @%s@ zwischen EUR %s und EUR "
                     "%s vorliegt.<br />Detaillierte Auskünfte erhalten Sie bei der "
                     "entsprechenden Krankenkasse.",
                     ke_xml_k_amount(sum), kug_text, x30, zone, ke_xml_k_amount(gz_min),
                     ke_xml_k_amount(gz_max));
  // The opposite case: the employee is marked for the zone but earns less than its lower limit.
  // Sums up to 400.00 are left out, as are years before 2015.
  if (fl_gz && year >= 2015 && gt(sum, 400.0) && lt(sum, gz_min) && own_pay && gt(gz_min, kug) &&
      !on_k_personal_gz(pp->kz_vbez))
    ke_xml_k_msg_add(msgs, "W", "367", loc,
                     "Der @%s@ beschäftigte Mitarbeiter erhält sv-pflichtige Bezüge in Höhe von "
                     "EUR %s%s.<br />Ab %s ist eine sv-pflichtige Beschäftigung nur bei einem "
                     "Entgelt ab EUR %s möglich. Detaillierte Auskünfte erhalten Sie bei der "
                     "entsprechenden Krankenkasse.",
                     zone, ke_xml_k_amount(sum), x30,
                     (year > 2022 || (year == 2022 && mo >= 10)) ? "01.10.2022" : "01.01.2015",
                     ke_xml_k_amount(gz_min));
  return 0;
}

int ke_xml_k_personal_minijob(const mx_const *pc, xml2_list **msgs, unsigned flags,
                              const l_xml2_el_firma *pf, const l_xml2_el_personal *pp,
                              const char *path, int kind, int year, int mo,
                              const ke_xml_def_la *def_la, tev_el_estack *estack) {
  TEV_ASSERT(msgs && pf && pp && estack);
  // Applies to person group 109 from 2013 on and needs an entry date, which is split further down.
  if (!pc || year < 2013 || !given_k_personal_gz(pp->edat) || tev_str_ncmp_nocase(pp->pgrp, "109", 3) != 0)
    return 0;
  double gz_min = 0;
  if (gz_limit(mx_const_gz_min, "mx_const_gz_min", pc, mo, &gz_min, estack)) return 1;
  // The zone begins one cent above the minijob limit, so a lower zone limit of 500.01 gives 500.00
  // here.
  double limit = gz_min - 0.01;
  double sum = given_k_personal_gz(pp->gz_fremd) ? atof(pp->gz_fremd) : 0.0;
  char loc[1024];
  ke_xml_k_locator(loc, path, "%s", "PGRP");
  // Reported before the pay is walked, so it appears even if the walk fails and ends the check.
  if (!given_k_personal_gz(pp->stidnr)) {
    char href[1024], link[1024];
    ke_xml_k_locator(href, path, "%s", "STIDNR");
    ke_xml_k_link(link, sizeof link, "Steuer-Id", href);
    ke_xml_k_msg_add(msgs, "W", "436", loc,
                     "Lohnsteueridentifikationsnummer (%s) nicht angegeben. Ist diese nicht "
                     "bekannt, können ab 01.01.2022 ggf. die DEÜV/SV-Meldungen für @Minijobs@ "
                     "nicht korrekt erstellt werden.",
                     link);
  }
  int sv_days = 0;
  if (ke_xml_k_personal_st_tage(flags, pp, year, mo, pc, nullptr, &sv_days, estack)) {
    tev_err_push(estack, -1, "%s: ke_xml_k_personal_st_tage() fails", TEV_LOC);
    return 1;
  }
  // A month without social-insurance days cannot be extrapolated to 30 days:
  // its sum is not compared with the limits.
  bool comparable = sv_days != 0;
  // la2 amounts are added in any case, ums amounts only if there are days to scale them by.
  // Without days the sum is thus partial, and every test of it below asks for comparable first.
  auto add = [&](const ke_xml_k_pay_entry &e) {
    if (!(e.attr & KE_K_LA_SV_PFLICHTIG)) return;
    if (e.la2)
      sum += atof(e.la2->betrag);
    else if (comparable)
      sum += per_30_days(ke_xml_k_ums_amount(e.ums, flags), sv_days);
  };
  if (!ke_xml_k_pay_walk(msgs, pf, pp, def_la, path, year, mo, !(flags & KE_K_FL_UMS_PLAIN), add))
    return 0;
  int e_year = 0;
  mx_common_date_split(pp->edat, nullptr, nullptr, &e_year);
  // An entry from 2013 on is enough by itself; an older employment must also earn more than
  // 400.00. Pensioners and other pension keys get no reminder.
  if ((e_year >= 2013 || (comparable && gt(sum, 400.0))) &&
      tev_str_coll(pp->rv, "Pauschalbeitrag geringf. Besch.") == 0 && !on_k_personal_gz(pp->kz_rentner)) {
    char rv_loc[1024];
    ke_xml_k_locator(rv_loc, path, "%s", "RV");
    ke_xml_k_msg_add(msgs, "W", "347", rv_loc,
                     "Es wurde der @Rentenversicherungs-Beitragsgruppenschlüssel@ \"5 %s\" "
                     "eingegeben.Bitte den schriftlichen Befreiungsantrag des Arbeitnehmers mit "
                     "dem Eingangsdatum versehen und als Nachweis über die Versicherungsfreiheit "
                     "zu den Entgeltunterlagen nehmen.",
                     "Pauschalbeitrag geringf. Besch.");
  }
  // Pay of exactly the limit is accepted; the warning starts above it.
  if (comparable && gt(sum, limit))
    ke_xml_k_msg_add(msgs, "W", "348", loc,
                     "Bei einem @Minijob@ ist das Entgelt auf maximal %s EUR begrenzt und darf "
                     "nur in Ausnahmefällen kurzzeitig überschritten werden. Bitte überprüfen Sie "
                     "Ihre Eingabe und wenden Sie sich ggf. an die Minijobzentrale.",
                     ke_xml_k_amount(limit));
  return 0;
}
