// The employee check's own checks of the special cases: the payout bank of
// a recalculation, pension payments, self-payers and subsidies, nationality
// keys no longer allowed, levies, insurance-free and previously uninsured
// employees, leave and garnishment, the separate report, the voluntary year,
// partial retirement, minimum provision, continued pay, unpaid leave, the
// immediate report, aid entitlement and the pension allowance.

#include <cstdlib>
#include <cstring>

#include "ke_xml_firma.h"
#include "ke_xml_k_personal_own.h"
#include "ke_xml_k_personal_own_util.h"
#include "ke_xml_k_personal_vw.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "mx_common_misc.h"
#include "mx_ufz.h"
#include "tev_estack.h"
#include "tev_num.h"

using namespace ke_k_own;

namespace {

// The text has to match the stored key exactly as it is compared, and it is also printed in
// messages as the value to choose. ke_xml_k_personal_own_sv_keys() compares with the same wording.
constexpr const char *NONEKPersonalOwnSpecial = "kein Beitrag";
// Both a comparison value and part of the messages 155, 165 and 187, so a change here alters what
// is accepted and what the user is told to select.
constexpr const char *FREIWILLIG = "freiwillig gesetzl. Versichert.";

// Looks at the four insurance keys only. Person group and levies are left to the caller, which
// combines them for hint 180.
bool keys_none_k_personal_own_special(const l_xml2_el_personal *pp) {
  return is(pp->kv, NONEKPersonalOwnSpecial) && is(pp->rv, NONEKPersonalOwnSpecial) && is(pp->av, NONEKPersonalOwnSpecial) && is(pp->pv, NONEKPersonalOwnSpecial);
}

// The separate report covers whole months: its day is the last of its month.
bool whole_month(const char *date) {
  // The start values make an unparsed date fail the month test and so count as not whole.
  int day = -1, mo = -1, year = -1;
  l_xml2_el_parse_date(date, &day, &mo, &year, nullptr);
  // The month range is tested first so that the day count is never requested for an invalid month.
  // 30 June passes and 30 July does not; in February 2012 the 29th passes and the 28th does not.
  return mo >= 1 && mo <= 12 && day == mx_ufz_days_in_month(year, mo);
}

}  // namespace

int ke_xml_k_personal_own_payout_bank(ke_xml_k_personal_args *a) {
  Loc l(a);
  const l_xml2_el_personal *pp = a->pp;
  // Concerns a recalculation paid by transfer. Without the main record there is no bank account to
  // look at, so the check ends without a finding.
  if (a->kind == KE_K_KIND_PERIOD || !is(pp->za, "Überweisung") || !a->pmain) return KE_K_GO;
  // The account comes from the main record a->pmain, while the payment method tested above comes
  // from the recalculation itself.
  const tev_xml2_cel_bank *bank = a->pmain->ausz_bank;
  // The flag decides which pair counts, and both halves are needed. With KE_K_FL_SEPA set, an
  // account that has konto and blz but no iban is incomplete and gives 283.
  const bool complete = bank && ((a->flags & KE_K_FL_SEPA) ? (bank->iban && bank->bic)
                                                           : (bank->konto && bank->blz));
  if (!complete)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "283", l.at("ZA"), "%s",
                     "Sie haben in einer 'Neu-/Nachberechnung' die @Zahlungsart 'Überweisung'@ "
                     "ausgewählt, im Personalstamm>Allgemein ist aber keine vollständige "
                     "Bankverbindung für die Auszahlung hinterlegt. ");
  return KE_K_GO;
}

int ke_xml_k_personal_own_pension(ke_xml_k_personal_args *a) {
  Loc l(a);
  const l_xml2_el_personal *pp = a->pp;
  if (a->year > 2005) {
    // This test and the next are mirror images: the mark needs a start year, and the start year
    // needs the mark. Either both are set or neither.
    if (on(pp->kz_vbez) && !pp->vbez_start_jahr)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "152", l.at("VBEZ_START_JAHR"), "%s",
                       "Bei Versorgungsbezügen muss das erste @Jahr@ in dem der Versorgungsbezug "
                       "gewährt wird, bzw. wurde, eingetragen werden.");
    if (pp->vbez_start_jahr && !on(pp->kz_vbez))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "153", l.at("KZ_VBEZ"), "%s",
                       "Wenn ein Beginn des Versorgungsbezuges eingetragen wurde, muss das "
                       "@Kennzeichen Versorgungsbezug@ ebenfalls gesetzt sein.");
    // For 2012 the years 1960 to 2012 pass, while 1959 and 2013 are reported. The tests are
    // independent, so a start year of 1950 without the mark gives both 153 and 154.
    if (pp->vbez_start_jahr &&
        (num(pp->vbez_start_jahr) < 1960 || num(pp->vbez_start_jahr) > a->year))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "154", l.at("VBEZ_START_JAHR"),
                       "Der Beginn des Versorgungsbezuges muss zwischen 1960 und %d liegen.",
                       a->year);
  }
  // Applies to all years, outside the block above. A missing key is skipped because
  // ke_xml_k_personal_own_sv_keys() already reports it as 59.
  if (pp->kv && on(pp->fl_kv_sz) && !is(pp->kv, FREIWILLIG))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "155", l.at("FL_KV_SZ"),
                     "Das Kennzeichen @Selbstzahler@ ist nur für freiwillige Mitglieder einer "
                     "gesetzlichen Krankenversicherung (\"KV %s\") erlaubt.",
                     FREIWILLIG);
  // Same rule as for the self-payer mark. ke_xml_k_personal_own_uninsured() demands both marks
  // together with this insurance key, so the two methods have to agree on the key.
  if (pp->kv && on(pp->fl_kvpv_zusch_entgelt) && !is(pp->kv, FREIWILLIG))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "165", l.at("FL_KVPV_ZUSCH_ENTGELT"),
                     "Das Kennzeichen @KV/PV Zuschuss nach Entgelt@ ist nur für freiwillige "
                     "Mitglieder einer gesetzlichen Krankenversicherung (\"KV %s\") erlaubt.",
                     FREIWILLIG);
  return KE_K_GO;
}

int ke_xml_k_personal_own_nation_levies(ke_xml_k_personal_args *a) {
  Loc l(a);
  const l_xml2_el_personal *pp = a->pp;
  // Applies to every kind of run, since the method does not look at a->kind.
  if (a->year > 2006 && is(pp->nation, "138"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "170", l.at("NATION"), "%s",
                     "die @Nationalität@ 138 (jugoslawisch) ist nicht mehr zulässig. Bitte ändern "
                     "Sie auf die entsprechende korrekte Nationalität (z.B. serbisch, kroatisch, "
                     "bosnisch, usw.).");
  if (a->year > 2006 && a->mo > 5 && is(pp->nation, "132"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "177", l.at("NATION"), "%s",
                     "die @Nationalität@ 132 (serbisch-montenegrinisch) ist nicht mehr zulässig. "
                     "Bitte ändern Sie auf die entsprechende korrekte Nationalität serbisch, "
                     "montenegrinisch oder kosovarisch.");
  // Starts a year later than the check of 138: in 2007 the key 133 is still accepted, from 2008 on
  // it is an error.
  if (a->year > 2007 && is(pp->nation, "133"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "224", l.at("NATION"), "%s",
                     "Die @Nationalität@ 133 (serbisch) ist nicht mehr zulässig. Bitte ändern Sie "
                     "auf die entsprechende korrekte Nationalität 170 (serbisch) oder 150 "
                     "(kosovarisch).");
  // All four keys have to be the full ones that the message sums up as 1111. As soon as one of
  // them differs, group 106 is accepted.
  if (a->year > 2006 && begins(pp->pgrp, "106") && is(pp->kv, "allgemeiner Beitrag") &&
      is(pp->rv, "voller Beitrag") && is(pp->av, "Arbeitslosenversicherung") &&
      is(pp->pv, "Pflegeversicherung"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "171", l.at("PGRP"), "%s",
                     "Die Kombination Sozialversicherungsschlüssel 1111 und "
                     "@Personengruppenschlüssel@ 106 ist nicht erlaubt.");

  // One of the three marks is enough to count as individual. From then on the general levy mark
  // has to be off, and the hint about missing levies below is suppressed, because the two settings
  // exclude each other.
  const bool individual =
      on(pp->fl_uml_bes_u1) || on(pp->fl_uml_bes_u2) || on(pp->fl_uml_bes_insolvenz);
  if (individual && on(pp->uml))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "442", l.at("UML"),
                     "Bei Verwendung der Einstellungen für die %s muss die allgemeine "
                     "@Umlagepflicht@ bei dem jeweiligen Mitarbeiter deaktiviert werden.",
                     l.link("individuelle Umlagepflicht", "FL_UML_BES_U1"));
  // Hints at a probably forgotten levy mark, if the company takes part at all. Group 101 with full
  // pension contribution and no mark gives the hint; group 109 with "kein Beitrag" for pension
  // does not, but group 110 does with the same key.
  if (!individual && a->pf->kz_uml && !is(a->pf->kz_uml, "ohne") && !is(pp->pgrp, "999") &&
      !is(pp->pgrp, "998") && !on(pp->uml) && (!is(pp->rv, NONEKPersonalOwnSpecial) || is(pp->pgrp, "110")) &&
      !on(pp->kz_vbez))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "172", l.at("UML"), "%s",
                     "Keine @Umlagepflicht@ angegeben - es wird keine Umlage für diesen "
                     "Mitarbeiter abgeführt. Im Normalfall sind alle sozialversicherungspflichtig "
                     "Beschäftigte (auch Minijobs) und kurzfristige Beschäftigte umlagepflichtig.");
  // Group 998 was left out of the hint above because here the opposite holds: a levy mark is the
  // error.
  if (on(pp->uml) && is(pp->pgrp, "998"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "349", l.at("UML"),
                     "Mitarbeiter mit der Personengruppe %s (Versorgungsbezug) dürfen nicht als "
                     "@umlagepflichtig@ eingetragen werden.",
                     "998");
  // Together with check 152 this leads to a start year as well: group 998 needs the mark, and from
  // 2006 on the mark needs the year.
  if (is(pp->pgrp, "998") && !on(pp->kz_vbez))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "350", l.at("KZ_VBEZ"),
                     "Bei einem Mitarbeiter mit der Personengruppe %s (Versorgungsbezug), muss das "
                     "@Kennzeichen für Versorgungsbezug@ in der Registerkarte 'Steuer' gesetzt "
                     "sein.",
                     "998");
  return KE_K_GO;
}

int ke_xml_k_personal_own_uninsured(ke_xml_k_personal_args *a) {
  Loc l(a);
  const l_xml2_el_personal *pp = a->pp;
  // Only a hint, as the combination is unusual but permitted. ke_xml_k_personal_own_sv_keys()
  // treats the same group and keys with levies "off" as the case that needs no fund.
  if (a->year > 2006 && is(pp->pgrp, "999") && keys_none_k_personal_own_special(pp) && on(pp->uml))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "180", l.at("UML"), "%s",
                     "Bei Sozialversicherungsschlüssel 0000 und Personengruppe 999 liegt im "
                     "Normalfall keine @Umlage-Pflicht@ vor, bitte überprüfen Sie Ihre Eingabe.");
  if (a->year > 2006 && a->kind == KE_K_KIND_PERIOD && pp->pgrp && on(pp->fl_bnv)) {
    // Group 109 has one rule, the flat-rate key. The four rules of the other branch would
    // contradict it, so they are kept apart.
    if (is(pp->pgrp, "109")) {
      if (!is(pp->kv, "pauschal"))
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "186", l.at("KV"),
                         "Bei %s geringfügig Beschäftigten ist der @Krankenversicherungsschlüssel@ "
                         "'%s' zu verwenden.",
                         l.link("'bisher nichtversicheten'", "FL_BNV"), "pauschal");
    } else {
      // The four tests are independent, so a person with none of the settings gets 187, 190, 188
      // and 189 in one run.
      if (!is(pp->kv, FREIWILLIG))
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "187", l.at("KV"),
                         "Bei %s ist der @Krankenversicherungsschlüssel@ '%s' zu verwenden.",
                         l.link("'bisher Nichtversicheten'", "FL_BNV"), FREIWILLIG);
      if (!on(pp->fl_kvpv_zusch_entgelt))
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "190", l.at("FL_KVPV_ZUSCH_ENTGELT"),
                         "Bei %s ist der Krankenversichersbeitrag vom @Entgelt@ zu ermitteln.",
                         l.link("'bisher Nichtversicheten'", "FL_BNV"));
      // Required here, but allowed by ke_xml_k_personal_own_pension() only with voluntary
      // insurance. Setting this mark while keeping another health insurance key replaces 188 with
      // 155, so the key has to be corrected too.
      if (!on(pp->fl_kv_sz))
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "188", l.at("FL_KV_SZ"),
                         "Bei %s ist der Krankenversichersbeitrag als @Selbstzahler@ durch den "
                         "Mitarbeiter abzuführen.",
                         l.link("'bisher Nichtversicheten'", "FL_BNV"));
      // Two keys are accepted for nursing care, in contrast to the single one for health
      // insurance.
      if (!is(pp->pv, NONEKPersonalOwnSpecial) && !is(pp->pv, "Pflegeversicherung"))
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "189", l.at("PV"),
                         "Bei %s ist der @Pflegeversicherungsschlüssel@ '%s' oder '%s' zu "
                         "verwenden.",
                         l.link("'bisher Nichtversicheten'", "FL_BNV"), NONEKPersonalOwnSpecial,
                         "Pflegeversicherung");
    }
  }
  // The limit itself is allowed: 999 days pass and 1000 are reported. The three leave checks share
  // code 235 and differ in location and text.
  if (pp->u_vj && amount(pp->u_vj) > 999)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "235", l.at("U_VJ"), "%s",
                     "Der Urlaubsanspruch @Vorjahr@ ist zu hoch (max. 999 Tage).");
  if (pp->u_lj && amount(pp->u_lj) > 99)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "235", l.at("U_LJ"), "%s",
                     "Der Urlaubsanspruch @Jahr@ ist zu hoch (max. 99 Tage).");
  if (pp->u_lj_abw && amount(pp->u_lj_abw) > 99)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "235", l.at("U_LJ_ABW"), "%s",
                     "Der Urlaubsanspruch @abweichend im laufenden Jahr@ ist zu hoch (max. 99 "
                     "Tage).");
  // Asked for in a period only; the leave limits above apply to a recalculation as well.
  if (a->kind == KE_K_KIND_PERIOD && on(pp->pf_fl_unterhalt) && !given(pp->pf_unterhalt_vnetto))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "182", l.at("PF_UNTERHALT_VNETTO"), "%s",
                     "Bei einer Unterhaltspfändung muss das @zu verbleibende Netto@ eingetragen "
                     "werden.");
  return KE_K_GO;
}

int ke_xml_k_personal_own_special(ke_xml_k_personal_args *a) {
  Loc l(a);
  const l_xml2_el_personal *pp = a->pp;
  const bool period = a->kind == KE_K_KIND_PERIOD;
  if (pp->vadat) {
    // If the year stays at -1 it is smaller than any payroll year, so an unreadable date is
    // reported in a period and not passed over.
    int report_year = -1;
    l_xml2_el_parse_date(pp->vadat, nullptr, nullptr, &report_year, nullptr);
    if (period && report_year < a->year)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "196", l.at("VADAT"), "%s",
                       "Der @Meldezeitraum@ für die gesonderte Meldung "
                       "(Rentenantrag/Versorgungsausgleich) muss im laufenden Jahr oder in der "
                       "Zukunft liegen.");
    // A report date on the day of entry is accepted. All three date checks use code 196 and none
    // ends the block: a report date of 30 June 2011 with entry on 1 August 2011, checked in 2012,
    // gives the year message and this one.
    if (period && pp->edat && day_key(pp->vadat) < day_key(pp->edat))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "196", l.at("VADAT"), "%s",
                       "Der @Meldezeitraum@ für die gesonderte Meldung "
                       "(Rentenantrag/Versorgungsausgleich) muss nach dem Eintrittsdatum liegen.");
    // Not tied to a period, unlike the two tests before it, because it depends on the date alone.
    if (!whole_month(pp->vadat))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "196", l.at("VADAT"), "%s",
                       "Der @Meldezeitraum@ für die gesonderte Meldung "
                       "(Rentenantrag/Versorgungsausgleich) muss den ganzen Monat umfassen.");
  }
  // A stored "0" means the mark is not set, so the value is read as a number and not just tested
  // for presence.
  if (on(pp->fl_foesj) && pp->kz_gz && num(pp->kz_gz) != 0)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "197", l.at("FL_FOESJ"),
                     "Ein Mitarbeiter im @freiwillig ökologisch/sozialen Jahr / "
                     "Bundesfreiwilligendienst@ darf nicht mit dem %s abgerechnet werden.",
                     l.link("Kennzeichen 'Gleitzone'", "KZ_GZ"));
  // From 2012 on the voluntary year needs group 123 or 119. In earlier years the group is left
  // open.
  if (on(pp->fl_foesj) && a->year > 2011 && !begins(pp->pgrp, "123") && !begins(pp->pgrp, "119"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "337", l.at("FL_FOESJ"),
                     "Ein Mitarbeiter im @freiwillig ökologisch/sozialen Jahr / "
                     "Bundesfreiwilligendienst@ muss mit dem %s '123' bzw. '119' abgerechnet "
                     "werden.",
                     l.link("Personengruppenschlüssel", "PGRP"));
  // The reverse applies to 123 alone and in every year. Group 119 without the mark is not
  // reported, so it is usable outside the voluntary year.
  if (!on(pp->fl_foesj) && begins(pp->pgrp, "123"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "338", l.at("PGRP"),
                     "Der @Personengruppenschlüssel@ '123' ist nur bei Mitarbeitern im %s "
                     "erlaubt.",
                     l.link("freiwillig ökologisch/sozialen Jahr / Bundesfreiwilligendienst",
                            "FL_FOESJ"));
  // With the next check this ties group 103 and the partial retirement mark together in both
  // directions. At most one of the two can fire for an employee.
  if (begins(pp->pgrp, "103") && !on(pp->kz_atz))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "251", l.at("KZ_ATZ"),
                     "Ein Mitarbeiter mit der %s 103 (Altersteilzeit) muss auch das entsprechende "
                     "@Kennzeichen für die Altersteilzeit@ (Personal/Stammdaten/Extras) aktiviert "
                     "haben. Das Modul für die Alterszeilzeit muss ebenfalls aktiviert sein.",
                     l.link("Personengruppe", "PGRP"));
  if (on(pp->kz_atz) && !begins(pp->pgrp, "103"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "252", l.at("KZ_ATZ"),
                     "Ein Mitarbeiter mit aktiviertem @Kennzeichen für die Altersteilzeit@ "
                     "(Personal/Stammdaten/Extras) muss in der %s 103 (Alterszeit) sein.",
                     l.link("Personengruppe", "PGRP"));
  if (on(pp->kz_atz) && pp->gdat) {
    // The age is taken for the month being checked, not for the start of partial retirement. 54 is
    // reported and 55 passes; without a birth date the test is skipped.
    const int age = mx_common_age_years(pp->gdat, a->year, a->mo);
    if (age < 55)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "253", l.at("KZ_ATZ"),
                       "Ein Mitarbeiter in @Altersteilzei@t muss mindestens 55 Jahre alt sein. "
                       "Laut %s ist der Mitarbeiter erst %d.",
                       l.link("Geburtsdatum", "GDAT"), age);
  }
  const int tax_class = num(pp->stkl);
  // Tax class 6 is left out by the upper limit. The hint appears only while neither the minimum
  // provision nor an amount has been entered, so either entry makes it disappear.
  if (a->year > 2009 && !on(pp->fl_pkv_minvors) && !given(pp->pkv_basis) && tax_class >= 1 &&
      tax_class <= 5 && begins(pp->pgrp, "999") && is(pp->kv, NONEKPersonalOwnSpecial))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "259", l.at("FL_PKV_MINVORS"),
                     "Wenn der Mitarbeiter privat krankenversichert ist bzw. freiwillig Beiträge zu "
                     "einer gesetzlichen Krankenversicherung abführt (ohne Arbeitgeberzuschuss), "
                     "kann für die Lohnsteuerberechnung die @Mindestvorsorgepauschale@ oder auf "
                     "Nachweis der Beitrag der %s (KV+PV) herangezogen werden. Bitte prüfen Sie "
                     "die Eingabe.",
                     l.link("Basissicherung", "PKV_BASIS"));
  // The explicit test of pkv_basis is needed because the minimum provision mark alone satisfies
  // the first condition, and the amount is read below.
  if ((on(pp->fl_pkv_minvors) || given(pp->pkv_basis)) &&
      is(pp->kv, "Erstattung private Krankenvers.") && pp->pkv_basis) {
    // With 300 for health and 40 for nursing care the sum is 340: a basic amount of 350 gives
    // error 260, while 340 passes.
    const double sum = amount(pp->kv_freiw) + amount(pp->pv_erst);
    // A sum of zero means there is nothing to compare with, so no error is raised. The additional
    // comparison for equality keeps amounts that differ by mere floating-point rounding from being
    // reported as too high.
    if (!tev_dbl_equal(sum, 0.0) && amount(pp->pkv_basis) > sum &&
        !tev_dbl_equal(amount(pp->pkv_basis), sum))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "260", l.at("PKV_BASIS"), "%s",
                       "Der Betrag der @Basissicherung@ darf die Summe aus privater Kranken- und "
                       "Pflegeversicherung nicht überschreiten.");
  }
  return KE_K_GO;
}

int ke_xml_k_personal_own_absence(ke_xml_k_personal_args *a) {
  Loc l(a);
  const l_xml2_el_personal *pp = a->pp;
  // The calculation needs the constants, so without a->pc the hint is left out and the remaining
  // checks go on.
  if (a->pc && ke_xml_k_personal_lfz_first_weeks(pp, a->year, a->mo, a->pc))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "254", l.at("FL_UML_ERST"), "%s",
                     "Der Anspruch auf @Entgeltfortzahlung im Krankheitsfall@ entsteht im "
                     "Normalfall erst nach vierwöchiger Dauer des Arbeitsverhältnisses. Der "
                     "Mitarbeiter erhält in den ersten 4 Wochen Krankengeld von der Krankenkasse. "
                     "Bitte überprüfen Sie Ihre Eingaben und sprechen Sie wenn nötig den "
                     "Sachverhalt mit der Krankenkasse ab.");
  // Unpaid leave is looked at up to 2010 only. From 2011 on neither the hint nor the possible
  // failure below can occur.
  if (a->year < 2011 && a->pc) {
    const l_xml2_el_personal_ufz *ufz = l_xml2_el_personal_ufz_find(pp->ufz_list, a->year, a->mo);
    // Stays 0 when the month has no entry, since the calculation is then skipped by the
    // short-circuit and no hint follows.
    double days = 0;
    // A failed calculation is a technical fault and not a finding about the employee. It goes to
    // the error stack and ends the method with KE_K_FAIL; messages already added stay in the list,
    // but the checks further down do not run.
    if (ufz && mx_ufz_misc_tage(a->pc, ufz->days, &days, 16, 0, a->estack)) {
      tev_err_push(a->estack, -1, "%s: mx_ufz_misc_tage() fails", TEV_LOC);
      return KE_K_FAIL;
    }
    if (days > 0)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "284", l.at("UFZ_LIST:UFZ"), "%s",
                       "Bei Eingabe von @unbezahltem Urlaub@ werden die Bezüge des Mitarbeiters "
                       "nicht automatisch gekürzt. Nehmen Sie die Kürzung bitte manuell vor.");
  }
  // Needs number, place and name of birth to be missing together, so any one of them silences the
  // hint. Incomplete birth data is covered by 376 in ke_xml_k_personal_own_sv_keys(), where the
  // country counts as well.
  if (on(a->pf->fl_svan20) && !pp->svnr && !pp->geb_ort && !pp->geb_name &&
      !begins(pp->pgrp, "99"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "341", l.at("SVNR"),
                     "Für die Erstellung einer Sofortmeldung ist die Angabe einer "
                     "@Sozialversicherungsnummer@ erforderlich. Ist diese nicht vorhanden, müssen "
                     "die Angaben zum %s werden.",
                     l.link("Geburtsname/-ort", "GEB_NAME"));
  // Two nursing care keys are accepted, the half contribution and none. With the full key
  // "Pflegeversicherung" the error appears.
  if (on(pp->zmv_fl_beihilfe) && !is(pp->pv, "1/2 Pflegeversicherung") && !is(pp->pv, NONEKPersonalOwnSpecial))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "352", l.at("ZMV_FL_BEIHILFE"),
                     "Bei @beihilfeberechtigte Personen@ muss der %s mit '%s' oder '%s' angegeben "
                     "werden.",
                     l.link("Pflegeversicherungsschlüssel", "PV"), NONEKPersonalOwnSpecial,
                     "1/2 Pflegeversicherung");
  // The automatic calculation and a fixed amount exclude each other. Neither is required, so an
  // employee without both gets no message.
  if (on(pp->zvm_fl_kv_frei_auto) && given(pp->zvm_kv_frei))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "399", l.at("ZVM_KV_FREI"),
                     "Bei einem Versorgungsbezug kann nur ein fester @KV-Freibetrag@ oder %s "
                     "angegeben werden.",
                     l.link("automatische Berechnung KV-Freibetrag aus 1/20 der Bezugsgröße",
                            "ZVM_FL_KV_FREI_AUTO"));
  return KE_K_GO;
}
