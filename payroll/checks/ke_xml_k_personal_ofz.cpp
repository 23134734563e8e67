// Employed days, absence days and pay of the month: a month without regular
// pay, and pay subject to social insurance in a month free of it (section 23c
// SGB IV).

#include "ke_xml_k_personal_ofz.h"

#include <cstdlib>

#include "ke_xml_k.h"
#include "ke_xml_k_la_attr.h"
#include "ke_xml_k_link.h"
#include "ke_xml_k_pay_walk.h"
#include "ke_xml_k_personal_entry.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "mx_const.h"
#include "mx_ufz.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_num.h"
#include "tev_str.h"

namespace {

// Null and empty text both count as not given.
bool given_k_personal_ofz(const char *text) { return text && *text; }

// Employed and absence days of the month; 1 on failure (line pushed).
int month_days(const l_xml2_el_personal *pp, int year, int mo, const mx_const *pc, int *employed,
               int *absent, const l_xml2_el_personal_ufz **ufz, tev_el_estack *estack) {
  *ufz = l_xml2_el_personal_ufz_find(pp->ufz_list, year, mo);
  // Without an absence entry, or with an empty day string, null is passed on to the day count. The
  // entry found is handed back through ufz either way.
  const char *days = *ufz && given_k_personal_ofz((*ufz)->days) ? (*ufz)->days : nullptr;
  if (mx_ufz_fz_tage0(pc, year, mo, pp->edat, pp->adat, days, employed, absent, estack)) {
    tev_err_push(estack, -1, "%s: mx_ufz_fz_tage() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

}  // namespace

// Reports message 175 when the employee has days that are not absences but no regular pay. A
// return of 1 means only that the day count failed; the finding itself is in msgs.
int ke_xml_k_personal_ofz_lfd_entgelt(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                                      const l_xml2_el_personal *pp, const char *path, int kind,
                                      int year, int mo, const ke_xml_def_la *def_la,
                                      const mx_const *pc, tev_el_estack *estack) {
  TEV_ASSERT(msgs && pf && pp && estack);
  // Day counting needs the year's constants.
  if (!pc || tev_str_ncmp_nocase(pp->pgrp, "99", 2) == 0 || mo > 12) return 0;
  int employed = 0, absent = 0;
  const l_xml2_el_personal_ufz *ufz = nullptr;
  if (month_days(pp, year, mo, pc, &employed, &absent, &ufz, estack)) return 1;
  // One employed day without absence is enough to need pay: 30 employed and 29 absent days go on,
  // 30 and 30 end here.
  if (employed == 0 || absent >= employed) return 0;

  double regular = 0;
  bool exempt = false;
  // Called by the walk for each pay entry, which carries either a fixed wage type (la2) or a
  // one-off entry (ums). Pay subject to social insurance counts as regular unless it is marked
  // KE_K_LA_SONST_BEZUG. The listed exceptions lift the need for regular pay whatever their
  // amount.
  auto classify = [&](const ke_xml_k_pay_entry &e) {
    if ((e.attr & KE_K_LA_SV_PFLICHTIG) && !(e.attr & KE_K_LA_SONST_BEZUG))
      regular += e.la2 ? atof(e.la2->betrag) : ke_xml_k_ums_amount(e.ums, flags);
    else if (e.la == 16 || (e.attr & KE_K_LA_KUG_SOLL) ||
             (e.attr & (KE_K_LA_IFSG_KIND | KE_K_LA_IFSG_QUARANT)))
      exempt = true;
  };
  // When the walk does not succeed, the check ends without a verdict, as the sum may be
  // incomplete.
  if (!ke_xml_k_pay_walk(msgs, pf, pp, def_la, path, year, mo, !(flags & KE_K_FL_UMS_PLAIN),
                         classify))
    return 0;
  // The total is what matters: entries of 500 and -500 cancel out and count as no regular pay.
  if (tev_dbl_equal(regular, 0.0) && !exempt) {
    char loc[1024], href[1024], link[1024];
    ke_xml_k_locator(loc, path, "%s", "UMS_LIST:UMS");
    ke_xml_k_locator(href, path, "%s", "UFZ_LIST:UFZ");
    ke_xml_k_link(link, sizeof link, "Fehlzeit", href);
    ke_xml_k_msg_add(msgs, "F", "175", loc,
                     "Eine %sAbrechnung ohne @laufendes Entgelt@ ist nicht möglich. Bitte tragen "
                     "Sie entweder ein Entgelt oder eine %s ein.",
                     year >= 2009 ? "endgültige " : "", link);
  }
  return 0;
}

// Covers the opposite case to the check above: months in which absences fill all employed days,
// yet pay subject to social insurance was entered.
int ke_xml_k_personal_ofz_23c(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                              const l_xml2_el_personal *pp, const char *path, int kind, int year,
                              int mo, const ke_xml_def_la *def_la, const mx_const *pc,
                              tev_el_estack *estack) {
  TEV_ASSERT(msgs && pf && pp && estack);
  if (!pc || tev_str_ncmp_nocase(pp->pgrp, "999", 3) == 0) return 0;
  int employed = 0, absent = 0;
  const l_xml2_el_personal_ufz *ufz = nullptr;
  if (month_days(pp, year, mo, pc, &employed, &absent, &ufz, estack)) return 1;
  // Takes the days whose mark belongs to set 3 back out of the absences. With 30 employed and 30
  // absent days, five such marks leave 25, and the check ends at the comparison below.
  if (ufz && given_k_personal_ofz(ufz->days))
    for (const char *c = ufz->days; *c; ++c)
      if (mx_ufz_aid_in_set3(pc, *c)) --absent;
  if (employed == 0 || absent != employed) return 0;

  double sv = 0, c23 = 0;
  // The two sums are independent: an entry may count in both, and the exclusions for sv do not
  // apply to c23.
  auto add = [&](const ke_xml_k_pay_entry &e) {
    double amount = e.la2 ? atof(e.la2->betrag) : ke_xml_k_ums_amount(e.ums, flags);
    // A fixed wage type cut by the social-insurance days is no pay of a
    // month without them.
    if ((e.attr & KE_K_LA_SV_PFLICHTIG) && !(e.attr & KE_K_LA_SONST_BEZUG) &&
        !(e.la2 && e.fl_auto_fix))
      sv += amount;
    if (e.attr & KE_K_LA_23C) c23 += amount;
  };
  if (!ke_xml_k_pay_walk(msgs, pf, pp, def_la, path, year, mo, !(flags & KE_K_FL_UMS_PLAIN), add))
    return 0;
  char loc[1024];
  ke_xml_k_locator(loc, path, "%s", "UMS_LIST:UMS");
  // In this case the whole amount must be entered under section 23c wage types: 800 against 500
  // gives message 192, 800 against 800 passes. Warning 176 is not considered in this branch.
  if (tev_str_coll(pp->kv, "Erstattung private Krankenvers.") == 0 &&
      tev_str_coll(pp->fl_pkv_okt, "on") == 0) {
    if (!tev_dbl_equal(sv, c23))
      ke_xml_k_msg_add(msgs, "F", "192", loc,
                       "Bei privat Krankenversicherten ohne Krankentagegeld mit @SV-pflichtigen "
                       "Bezügen in der SV-freien Zeit@ ist der gesamte SV-pflichtige Bezug "
                       "beitragspflichtig. Bitte tragen Sie diesen vollständig mit dem "
                       "entsprechenden Lohnartenschlüssel ein oder verwenden Sie den "
                       "Par.23C-Assistenten.");
  } else if (!tev_dbl_equal(sv, 0.0) && tev_dbl_equal(c23, 0.0)) {
    // Warns only while nothing is marked for section 23c; with 800 subject to insurance and 100
    // marked, no message appears.
    ke_xml_k_msg_add(msgs, "W", "176", loc,
                     "Es liegt ein @SV-pflichtiger Bezug@ in der SV-freien Zeit vor. Bitte "
                     "verwenden Sie den Par.23C-Assistenten im Extras Menü um zu überprüfen, ob "
                     "es sich um einen (teilweise) beitragspflichtigen Bezug handelt.");
  }
  // Needs a section 23c amount, so it cannot follow warning 176.
  if (!tev_dbl_equal(c23, 0.0) && tev_str_coll(pp->kv, "freiwillig gesetzl. Versichert.") == 0 &&
      tev_str_coll(pp->fl_kvpv_zusch_entgelt, "on") != 0) {
    // The locator is rebuilt so that the message points to the option to change instead of the pay
    // entries.
    ke_xml_k_locator(loc, path, "%s", "FL_KVPV_ZUSCH_ENTGELT");
    ke_xml_k_msg_add(msgs, "F", "191", loc,
                     "Bei Beitragspflichtigen Einnahmen nach Par.23C und Krankenversicherungsart "
                     "'%s' muss der @KV/PV Zuschuss nach Entgelt@ berechnet werden.",
                     "freiwillig gesetzl. Versichert.");
  }
  return 0;
}
