// The employee check's own checks of the wage-tax data: tax identification
// of a deleted record, municipality and tax office, tax class, marital
// status, child allowances and the children of the care insurance, factor,
// allowances, religion, exemption certificates, the levy hints of person
// groups 102 and 119, and the ELStAM indicator with the short-time work data.

#include <cstdlib>
#include <cstring>

#include "ke_xml_firma.h"
#include "ke_xml_k_personal_own.h"
#include "ke_xml_k_personal_own_util.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "mx_const.h"
#include "mx_const_access.h"
#include "mx_deuv_val.h"
#include "tev_num.h"

using namespace ke_k_own;

namespace {


// The range is inclusive. num() turns a missing tax class into 0, so class_1_to(0, 6) is false and
// a record without a class fails the test just like class 0.
bool class_1_to(int tax_class, int last) { return tax_class >= 1 && tax_class <= last; }

// 446 and 221 of the tax identification number.
void stidnr_446(ke_xml_k_personal_args *a, Loc &l) {
  ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "446", l.at("STIDNR"), "%s",
                   "Ohne eine gültige @Lohnsteueridentifikationsnummer@ kann keine "
                   "Lohnsteuerbescheinigung übermittelt werden.");
}
void stidnr_221(ke_xml_k_personal_args *a, Loc &l) {
  // Both callers test stidnr for null before they come here. A non-zero result from the validation
  // raises the error, and res.text supplies the reason shown in brackets.
  mx_deuv_val_res res = {};
  if (mx_deuv_val_stidnr(a->pp->stidnr, &res))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "221", l.at("STIDNR"),
                     "ungültige @Steueridentifikationsnummer@ (%s)", ke_xml_k_esc(res.text));
}

// 76: the religion is one of the church-tax relations of the company's state.
bool religion_in_state(const ke_xml_k_personal_args *a) {
  // Without constants, a state name or a known state there is nothing to compare with, so the
  // religion passes. False is therefore returned only when a->pf->bula is set, and message 76 can
  // print it.
  if (!a->pc || !a->pf->bula) return true;
  const mx_const_bula *state = mx_const_bula_lookup_name(a->pc->bula_list, a->pf->bula);
  if (!state) return true;
  for (xml2_list *lp = state->rel_list; lp; lp = lp->next) {
    const mx_const_rel *rel = mx_const_rel_lookup(a->pc, static_cast<const mx_const_rel *>(lp->v));
    if (is(rel->ke_name, a->pp->rel)) return true;
  }
  // Reached when the state is known but no entry of its list has a ke_name equal to the religion.
  // An empty list ends here too.
  return false;
}

// 488: the care-insurance children are fewer than the children of the tax
// data (from 07/2023; in 2023 a recalculation before July is left out).
void care_children(ke_xml_k_personal_args *a, Loc &l) {
  const l_xml2_el_personal *pp = a->pp;
  // For 2023 a recalculation of month 6 returns here and one of month 7 goes on, while the period
  // kind goes on for the whole year. From 2024 neither kind nor month matters.
  if (!(a->year >= 2024 || (a->year == 2023 && (a->kind == KE_K_KIND_PERIOD || a->mo >= 7))))
    return;
  // A missing number of care-insurance children counts as 0. With kindfb "0.5" and no
  // pv_anz_kinder the comparison is 0.5 > 0, so the hint appears and shows '0'.
  const double k = amount(pp->kindfb);
  const double n = amount(pp->pv_anz_kinder);
  // The tolerant equality test comes before the comparison so that two values that differ only by
  // floating-point noise do not raise the hint.
  if (pp->pv && !is(pp->pv, "kein Beitrag") && !tev_dbl_equal(k, n) && k > n)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "488", l.at("PV_ANZ_KINDER"),
                     "Die @Anzahl der Kinder@ ('%.0f') für die Berücksichtigung des "
                     "Beitragsabschlags in der Pflegeversicherung (ab 07/2023) ist geringer als "
                     "die Anzahl der Kinder lt. steuerlichem %s ('%s'). Bitte prüfen.",
                     n, l.link("Kinderfreibetrag", "KINDFB"), ke_xml_k_esc(pp->kindfb));
}

// Exit before the month of the period.
bool exit_before_period(const ke_xml_k_personal_args *a) {
  int mo = -1, year = -1;
  if (!a->pp->adat) return false;
  l_xml2_el_parse_date(a->pp->adat, nullptr, &mo, &year, nullptr);
  // Whole months are compared, so an exit within the month itself does not count. An exit in
  // 05/2024 is before 06/2024 but not before 05/2024; one in 12/2023 is before 01/2024 through the
  // year alone.
  return year < a->year || (year == a->year && mo < a->mo);
}

// No staff-change data is needed for the exit of a fixed-term contract or
// with the special report reasons 36 and 49.
bool exit_needs_no_change_data(const l_xml2_el_personal *pp) {
  // The fourth character decides, and the length test must come first so that tt2[3] is a real
  // character of a complete four-character key.
  const char *tt2 = pp->ang_tt2_2010;
  if (tt2 && strlen(tt2) == 4 && (tt2[3] == '3' || tt2[3] == '4')) return true;
  // Only the first two characters count, so "3601" gives 36. The zeroed third byte terminates the
  // copy, because strncpy adds no terminator when it fills its limit. A missing reason gives 0 and
  // thus false.
  char reason[3] = {0, 0, 0};
  if (pp->deuv_reason) strncpy(reason, pp->deuv_reason, 2);
  const int r = atoi(reason);
  return r == 36 || r == 49;
}

}  // namespace

// For a deleted record only the tax identification number is looked at. It is either missing,
// which gives a hint for classes 1 to 6 only, or present and then validated. KE_K_GO is returned
// whatever was found; findings travel only through a->msgs.
int ke_xml_k_personal_own_deleted(ke_xml_k_personal_args *a) {
  Loc l(a);
  const l_xml2_el_personal *pp = a->pp;
  if (!pp->stidnr && class_1_to(num(pp->stkl), 6)) stidnr_446(a, l);
  if (pp->stidnr) stidnr_221(a, l);
  return KE_K_GO;
}

int ke_xml_k_personal_own_municipality(ke_xml_k_personal_args *a) {
  Loc l(a);
  const l_xml2_el_personal *pp = a->pp;
  const bool period = a->kind == KE_K_KIND_PERIOD;
  // The strstr call is a membership test: class "0", "7", "8" or "9" is found in the string and
  // skips the block, while "1" to "6" enter it. A record without a class skips it as well.
  if (pp->stkl && !strstr("0789", pp->stkl) && a->year < 2013) {
    // Missing municipality data is reported for the period kind only. The validity test of an
    // existing AGS further down has no such condition and also runs for a recalculation.
    if (period && !pp->gemeinde)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "55", l.at("GEMEINDE"), "%s",
                       completeness("Gemeinde"));
    // The flag lowers the missing key from an error to a hint; the text stays the same.
    if (period && !pp->ags)
      ke_xml_k_msg_add(a->msgs,
                       (a->flags & KE_K_FL_DIS_ELSTER) ? KE_K_TYPE_HINT : KE_K_TYPE_ERROR, "140",
                       l.at("AGS"), "%s", completeness("AGS (Amtlicher Gemeinde Schlüssel)"));
    // The key is compared as a number, so a leading zero is lost: "01001000" becomes 1001000 and
    // passes, while "100100" is too small. Text that does not start with a number becomes 0 and
    // fails. The finding is an error once there is an exit date or the month is December,
    // otherwise a hint.
    if (pp->ags && (num(pp->ags) == 0 || num(pp->ags) <= 999999))
      ke_xml_k_msg_add(a->msgs, (pp->adat || a->mo == 12) ? KE_K_TYPE_ERROR : KE_K_TYPE_HINT,
                       "216", l.at("AGS"), "%s",
                       "ungültiger @AGS (Amtlicher Gemeinde Schlüssel)@");
    if (period && !pp->famt)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "56", l.at("FAMT"), "%s",
                       completeness("Finanzamt"));
  }
  // This applies in every year. begins() is false for a missing person group, so class 0 without a
  // group gets the hint too; only groups starting with 109 are exempt.
  if (is(pp->stkl, "0") && !begins(pp->pgrp, "109"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "168", l.at("STKL"), "%s",
                     "Bei @Steuerklasse@ 0 erfolgt keine Berechnung der Lohnsteuer, dies ist im "
                     "Normalfall nur bei nicht in Deutschland steuerpflichtigen Arbeitnehmern oder "
                     "bei Minijobs mit Pauschalbesteuerung möglich. Bitte überprüfen Sie zur "
                     "Sicherheit Ihre Eingabe.");
  return KE_K_GO;
}

int ke_xml_k_personal_own_tax(ke_xml_k_personal_args *a) {
  Loc l(a);
  const l_xml2_el_personal *pp = a->pp;
  const bool period = a->kind == KE_K_KIND_PERIOD;
  // A missing class and class 0 both give 0 here. Checks that must tell them apart therefore also
  // test pp->stkl.
  const int tax_class = num(pp->stkl);

  // Both fields must be filled. Married excludes class 2 and single excludes classes 3 to 5, so
  // single with class 1 or 6 passes.
  if (pp->stkl && pp->famstd &&
      ((is(pp->famstd, "Verheiratet") && tax_class == 2) ||
       (is(pp->famstd, "Ledig") && tax_class >= 3 && tax_class <= 5)))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "70", l.at("FAMSTD"),
                     "ungültige Kombination %s %d @Familienstand@ '%s'",
                     l.link("Steuerklasse", "STKL"), tax_class, ke_xml_k_esc(pp->famstd));
  const bool children = given(pp->kindfb);
  // The field must be present, but its value may be zero. Class 2 with "0" is an error, while
  // class 2 with no entry raises nothing here.
  if (pp->stkl && pp->kindfb) {
    if ((tax_class == 2 && !children) || ((tax_class == 0 || tax_class > 5) && children))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "122", l.at("KINDFB"),
                       "ungültige Kombination %s %d @Kinderfreibetrag@ '%s'",
                       l.link("Steuerklasse", "STKL"), tax_class, ke_xml_k_esc(pp->kindfb));
    // Class 5 has its own wording. The condition above starts at classes over 5, so class 5 with
    // "1.0" gets only this message and class 6 with "1.0" only the one above.
    if (tax_class == 5 && children)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "122", l.at("KINDFB"),
                       "ein @Kinderfreibetrag@ zusammen mit %s V ist nicht erlaubt.",
                       l.link("Steuerklasse", "STKL"));
  }
  // The care-insurance comparison runs only for a child allowance other than zero, because without
  // one the number of children there cannot be too low.
  if (children) {
    if (!on(pp->pv_kz_k))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "373", l.at("PV_KZ_K"),
                       "Kennzeichen Kinder ist in der Pflegeversicherung nicht gesetzt, obwohl ein "
                       "Kinderfreibetrag (%s) eingetragen ist. Bitte prüfen.",
                       ke_xml_k_esc(pp->kindfb));
    care_children(a, l);
  }
  // This looks at the care-insurance count alone, whatever the child allowance is. With kindfb
  // "1.0", one child in pv_anz_kinder and the flag off, hint 373 and error 489 both appear.
  if (amount(pp->pv_anz_kinder) > 0 && !on(pp->pv_kz_k))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "489", l.at("PV_KZ_K"), "%s",
                     "@Kennzeichen Kinder@ ist in der Pflegeversicherung nicht gesetzt, obwohl "
                     "Anzahl der Kinder für die Berücksichtigung des Beitragsabschlages in der PV "
                     "angeben sind.");

  // From 2014 on a missing number is handled in ke_xml_k_personal_own_elstam_kug, whose block
  // starts after 2013. The two year limits have to stay complementary, or a year gets both
  // treatments or neither.
  if (!pp->stidnr && a->year < 2014 && class_1_to(tax_class, 6))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "256", l.at("STIDNR"), "%s",
                     "keine @Lohnsteueridentifikationsnummer@ angegeben");
  // Before 2014 the value "023" gets this hint instead of the validation. From 2014 on it goes
  // through stidnr_221 like every other number.
  if (is(pp->stidnr, "023") && a->year < 2014)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "336", l.at("STIDNR"), "%s",
                     "keine gültige @Lohnsteueridentifikationsnummer@ angegeben");
  else if (pp->stidnr)
    stidnr_221(a, l);

  if (pp->faktor && pp->stkl) {
    // Rounding to three places comes first so that the checks see the factor at the precision
    // named in message 258. 0.0004 becomes 0 and counts as no factor, while 0.9996 becomes 1.0 and
    // is out of range.
    const double factor = tev_dbl_round(3, atof(pp->faktor));
    if (!tev_dbl_equal(factor, 0.0)) {
      // The three checks inside are independent. A factor of 1.2 in class 3 with a yearly
      // allowance raises 257, 258 and 353 together.
      if (tax_class != 4)
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "257", l.at("FAKTOR"), "%s",
                         "der Wert @Faktor@ kann nur bei Steuerklasse IV eingetragen werden");
      if (factor >= 1.0 || factor < 0)
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "258", l.at("FAKTOR"), "%s",
                         "der Wert @Faktor@ muss zwischen 0.001 und 0.999 liegen");
      if (pp->jbtr || pp->mbtr)
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "353", l.at("FAKTOR"),
                         "bei Verwendung des @Faktorverfahrens@ darf kein %s angegeben werden",
                         l.link("Steuerfrei-/hinzurechnungsbetrag", "KZ_JMBTR"));
    }
  }
  mx_deuv_val_res res = {};
  if (pp->btrnr && mx_deuv_val_btrnr(pp->btrnr, &res))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "40", l.at("BTRNR"),
                     "Ungültige abweichende @Betriebsnummer@ (%s)", ke_xml_k_esc(res.text));

  // The nationality is required for the period kind only. An existing key is then looked up among
  // the obsolete ones.
  if (a->pc && period) {
    if (!pp->nation)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "151", l.at("NATION"), "%s",
                       "Die @Staatsangehörigkeit@ muss angegeben werden.");
    else
      obsolete_nation(a, l);
  }

  // The yearly amount, the monthly amount and the indicator kz_jmbtr must be given together. A
  // yearly amount with no monthly one raises 71 here; with a monthly "0" it raises 71 further
  // down, so the two cases exclude each other.
  if (pp->jbtr && !pp->mbtr)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "71", l.at("MBTR"), "%s",
                     "Angabe @Monatsfreibetrag@ bei Jahresfreibetrag notwendig");
  // A yearly amount of "0" counts as missing once a monthly amount is present.
  if ((!pp->jbtr || is(pp->jbtr, "0")) && pp->mbtr)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "72", l.at("JBTR"), "%s",
                     "Angabe @Jahresfreibetrag@ bei Monatsfreibetrag notwendig");
  if (pp->jbtr && is(pp->mbtr, "0"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "71", l.at("MBTR"), "%s",
                     "Angabe @Monatsfreibetrag@ bei Jahresfreibetrag notwendig");
  // Indicator and amounts are checked in both directions: an amount without the indicator is 73,
  // the indicator without either amount is 72.
  if (!pp->kz_jmbtr && (pp->jbtr || pp->mbtr))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "73", l.at("KZ_JMBTR"), "%s",
                     "Angabe @Frei-/Hinzurechnungs Beitrag@ bei Betragseingabe notwendig");
  if (pp->kz_jmbtr && !pp->jbtr && !pp->mbtr)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "72", l.at("JBTR"), "%s",
                     "Angabe @Freibeträge@ notwendig");

  // The mixed religion needs a married couple. A missing marital status is not reported here.
  if (is(pp->rel, "Gemischt (Kath./Evang.)") && pp->famstd && !is(pp->famstd, "Verheiratet"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "75", l.at("REL"),
                     "ungültige Kombination @Religion@ '%s' %s '%s'", ke_xml_k_esc(pp->rel),
                     l.link("Familienstand", "FAMSTD"), ke_xml_k_esc(pp->famstd));
  if (pp->rel && !religion_in_state(a))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "76", l.at("REL"),
                     "@Religion@ '%s' ungültig im Bundesland der <a href=\"%s>%s\">Firma</a> "
                     "('%s')",
                     ke_xml_k_esc(pp->rel), "FIRMA", "BULA", ke_xml_k_esc(a->pf->bula));
  if (a->year < 2006 && pp->pgrp && on(pp->kz_gering) && !begins(pp->pgrp, "102") &&
      !begins(pp->pgrp, "106"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "79", l.at("KZ_GERING"),
                     "@Geringverdiener-Kennzeichen@ nur bei %s 102 (Auszubildende) oder 106 "
                     "(Werksstudenten) möglich",
                     l.link("Personengruppenschlüssel", "PGRP"));
  // The explicit test of pgrp matters: begins() is false for null, so without it a record with no
  // person group would be reported as a wrong group.
  if (pp->pgrp && pp->gvb_frei_vom && !begins(pp->pgrp, "109"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "98", l.at("GVB_FREI_VOM"),
                     "Freistellungs-Bescheinigung @Vom-Datum@ nur bei %s 109 (geringfügig "
                     "Beschäftigte) möglich",
                     l.link("Personengruppenschlüssel", "PGRP"));
  if (pp->pgrp && pp->gvb_frei_stnr && !begins(pp->pgrp, "109"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "99", l.at("GVB_FREI_STNR"),
                     "Freistellungs-Bescheinigung @Steuernummer@ nur bei %s 109 (geringfügig "
                     "Beschäftigte) möglich",
                     l.link("Personengruppenschlüssel", "PGRP"));
  // An exemption certificate fits only class 0. Either of its fields is enough to raise the error,
  // but a missing class is left alone.
  if ((pp->gvb_frei_stnr || pp->gvb_frei_vom) && pp->stkl && !is(pp->stkl, "0"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "100", l.at("STKL"),
                     "ungültige Kombination @Steuerklasse@ '%s' und %s", ke_xml_k_esc(pp->stkl),
                     l.link("Freistellungsbescheinigung", "GVB_FREI_VOM"));

  if (a->year < 2006 && begins(pp->pgrp, "102") && is(pp->uml, "nur U2"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "125", l.at("PGRP"),
                     "bei Auszubildenden (@Personengruppenschlüssel '%s'@) ist im Normalfall als "
                     "Umlage '%s' einzutragen -  bitte überprüfen",
                     ke_xml_k_esc(pp->pgrp), l.link("U1+U2", "UML"));
  if (begins(pp->pgrp, "119") && on(pp->kz_vbez) && on(pp->uml))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "245", l.at("PGRP"),
                     "Bei @Personalgruppenschlüssel '%s'@ und Versorgungsbezugsempfängern  ist im "
                     "Normalfall keine Umlage '%s' abzuführen.- Bitte überprüfen.",
                     ke_xml_k_esc(pp->pgrp), l.link("U1+U2", "UML"));
  return KE_K_GO;
}

int ke_xml_k_personal_own_elstam_kug(ke_xml_k_personal_args *a) {
  Loc l(a);
  const l_xml2_el_personal *pp = a->pp;
  const bool period = a->kind == KE_K_KIND_PERIOD;
  const int tax_class = num(pp->stkl);
  const char *elstam = pp->kz_elstam;

  if (a->year > 2013) {
    // A missing indicator is reported on its own. The combinations below need both the indicator
    // and a tax class, so they are skipped in that case.
    if (!elstam)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "360", l.at("KZ_ELSTAM"), "%s",
                       "Das @ELSTAM-Kennzeichen@ muss angeben werden.");
    if (elstam && pp->stkl) {
      // The value "0" means no, as the message text shows. It is accepted for class 6 and class 0
      // but not for 1 to 5. In class 3 with kz_jmbtr set, this check and the next both fire, so
      // 361 appears twice with different texts.
      if (is(elstam, "0") && class_1_to(tax_class, 5))
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "361", l.at("KZ_ELSTAM"),
                         "Das @ELSTAM-Kennzeichen@ '%s' darf nur bei Pauschalversteuerung (z.B. "
                         "Minijobs) oder Steuerklasse VI verwendet werden.",
                         "nein");
      if (is(elstam, "0") && pp->kz_jmbtr)
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "361", l.at("KZ_ELSTAM"),
                         "Das @ELSTAM-Kennzeichen@ '%s' darf nicht zusammen mit "
                         "Steuerfrei-/Hinzurechnungsbeträgen verwendet werden.",
                         "nein");
      // Any value other than "0" counts as yes here and in the checks on secondary employment, so
      // a new indicator value would fall under these rules automatically.
      if (!is(elstam, "0") && (tax_class < 1 || tax_class > 6))
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "361", l.at("KZ_ELSTAM"),
                         "Das @ELSTAM-Kennzeichen@ '%s' darf nicht bei Pauschalversteuerung (z.B. "
                         "Minijobs) verwendet werden.",
                         "ja");
      // The hints on a missing number add up. In the period kind, class 1 with indicator "2" gets
      // 256 and then 446 from the end of the block; with "3" it gets 362 and 446.
      if (!pp->stidnr && period && is(elstam, "2"))
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "256", l.at("STIDNR"), "%s",
                         "Ohne eine gültige @Lohnsteueridentifikationsnummer@ kann keine "
                         "Anmeldung/Abfrage über ELStAM erfolgen. Zudem ist es ohne diese ID "
                         "nicht möglich, eine Lohnsteuerbescheinigung zu übermitteln.");
      if (!pp->stidnr && period && is(elstam, "3"))
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "362", l.at("STIDNR"), "%s",
                         "Ohne @Lohnsteueridentifikationsnummer@ kann keine ELSTAM "
                         "Anmeldung/Abfrage durchgeführt werden (es wird mit den angegebenen "
                         "Steuermerkmalen abgerechnet).");
      // Class 6 without the secondary-employment flag is only a hint, and it is dropped when the
      // employee left before the month being checked. The opposite case, the flag with another
      // class, is an error with no such exception.
      if (!is(elstam, "0") && tax_class == 6 && !on(pp->fl_st_neben) && !exit_before_period(a))
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "363", l.at("FL_ST_NEBEN"), "%s",
                         "Bitte prüfen Sie, ob es sich bei dem Arbeitsverhältnis um eine "
                         "Nebenbeschäftigung handelt und setzen Sie ggf. das @Kennzeichen@ "
                         "hierfür. Anderenfalls erfolgt eine Anmeldung für ELSTAM als "
                         "Hauptbeschäftigung.");
      if (!is(elstam, "0") && tax_class != 6 && on(pp->fl_st_neben))
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "364", l.at("FL_ST_NEBEN"),
                         "Das Kennzeichen @Nebenbeschäftigung@ ist nur für %s VI zulässig.",
                         l.link("Steuerklasse", "STKL"));
      if (!pp->stidnr && class_1_to(tax_class, 6) && period) stidnr_446(a, l);
    }
    // This stands outside the tax class condition, so the reminder about the substitute
    // certificate also appears when no class is entered.
    if (is(elstam, "3"))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "368", l.at("KZ_ELSTAM"),
                       "Für die Verwendung der Steuermerkmale haben Sie das @Kennzeichen@ '%s' "
                       "angegeben. Bitte stellen Sie sicher, dass Ihnen eine für das aktuelle "
                       "Kalenderjahr gültige Ersatzbescheinigung vorliegt.",
                       "ja (Ersatzbescheinigung liegt vor)");
  }

  // The individual choice needs a percentage other than zero. An entry of "0" raises 380 here; the
  // range check near the end adds 381 for the period kind but lets the zero pass in a
  // recalculation.
  if (is(pp->fl_kug_aufstockung_netto, "1") && !given(pp->kug_aufstockung_netto))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "380", l.at("KUG_AUFSTOCKUNG_NETTO"),
                     "Bei der Auswahl '%s' für die KUG Aufstockung, muss ein @Prozentsatz@ "
                     "angegeben werden.",
                     "individuell");
  if (period && given(pp->kug_std)) {
    // The exit demands staff-change data only when short-time work hours are entered and neither
    // the contract form nor the report reason exempts it. The type must then be "1", "2" or "3"
    // and the date must be filled.
    const bool exit_needs_data = pp->adat && !exit_needs_no_change_data(pp);
    if (exit_needs_data && !(is(pp->pva_typ, "1") || is(pp->pva_typ, "2") || is(pp->pva_typ, "3")))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "431", l.at("PVA_TYP"), "%s",
                       "Es wurde ein Austrittsdatum für den Mitarbeiter erfasst und der "
                       "Arbeitnehmer erhält Kurzarbeitergeld. Bitte geben Sie für die @Art@ der "
                       "Personalveränderung Kündigung, Aufhebungsvertrag oder Altersrente an.");
    if (exit_needs_data && !pp->pva_datum)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "430", l.at("PVA_DATUM"), "%s",
                       "Es wurde ein Austrittsdatum für den Mitarbeiter erfasst und der "
                       "Arbeitnehmer erhält Kurzarbeitergeld. Bitte erfassen Sie den @Tag@ der "
                       "Kündigung, des Aufhebungsvertrags oder des Beginns der Altersrente.");
    // This and the next check keep type and date together even when there is no exit. A type of
    // "0" counts as none, so a date with type "0" raises 432.
    if (pp->pva_typ && !is(pp->pva_typ, "0") && !pp->pva_datum)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "430", l.at("PVA_DATUM"), "%s",
                       "Es wurde eine Personalveränderung für den Mitarbeiter erfasst und der "
                       "Arbeitnehmer erhält Kurzarbeitergeld. Bitte erfassen Sie den @Tag@ der "
                       "Personalveränderung.");
    if (pp->pva_datum && (!pp->pva_typ || is(pp->pva_typ, "0")))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "432", l.at("PVA_TYP"), "%s",
                       "Es wurde ein Tag der Personalveränderung für den Mitarbeiter erfasst, "
                       "aber nicht um welche @Art der Veränderung@ es sich handelt.");
  }
  if (pp->kug_aufstockung_netto) {
    const double p = atof(pp->kug_aufstockung_netto);
    const bool recalculation = !period;
    // Both limits are allowed: 61 and 100 pass, 60.5 fails. Zero is accepted only in a
    // recalculation, and the message names it as a choice only there.
    if ((p < 61 || p > 100) && !(recalculation && tev_dbl_equal(p, 0.0)))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "381", l.at("KUG_AUFSTOCKUNG_NETTO"),
                       "Bei @KUG Netto-Aufstockung@ muss der Wert %szwischen 61%% und 100%% "
                       "liegen.",
                       recalculation ? "0 sein oder " : "");
  }
  if (on(pp->fl_kug_kind))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "385", l.at("FL_KUG_KIND"), "%s",
                     "Die feste Auswahl der @Leistungsgruppe 1@ bei KUG sollte nur bei "
                     "Steuerklasse V/VI mit einem Kind bzw. bei einem Auslandskind erfolgen. Sie "
                     "benötigen dazu eine Bescheinigung der Agentur für Arbeit.");
  return KE_K_GO;
}
