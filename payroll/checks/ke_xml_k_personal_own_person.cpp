// The employee check's own checks of the personal data: immediate-report
// person group 990, completeness, birth data and social-insurance number,
// sex, address, person group, activity key, dates, cost centre and the
// characters of the names.

#include <cstdlib>
#include <cstring>

#include "ke_xml_firma.h"
#include "ke_xml_k_bank.h"
#include "ke_xml_k_firma_lists.h"
#include "ke_xml_k_link.h"
#include "ke_xml_k_personal_entry.h"
#include "ke_xml_k_personal_epp.h"
#include "ke_xml_k_personal_own.h"
#include "ke_xml_k_personal_own_util.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "mx_common_misc.h"
#include "mx_const.h"
#include "mx_deuv_val_adr.h"
#include "mx_val_xgen.h"
#include "tev_str.h"

using namespace ke_k_own;

namespace {

// These letters count for the first and last position of a name. The two sets below repeat them
// for the positions in between, so a further accented letter has to go into all three, or it
// passes one test and fails the other.
constexpr const char *UMLAUTS = "äöüÄÖÜßé";
// Allowed besides ASCII letters and digits. A family name may also hold an apostrophe, comma and
// parentheses, which a first name may not: "O'Neil" passes as NAME but is reported as VNAME.
constexpr const char *NAME_EXTRA = " -'.,äöüÄÖÜß%()é";
constexpr const char *VNAME_EXTRA = " -.äöüÄÖÜß%é";

// Fixed ranges instead of isalnum() keep the result independent of the locale. Digits are accepted
// inside a name; letter() is what keeps them out of the first position.
bool ascii_alnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool ascii_alpha(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// strchr() also finds the terminating zero of the set, so without the test of c a zero byte would
// count as a member. That matters for an empty name, whose first character is zero.
bool in_set(unsigned char c, const char *set) { return c && strchr(set, c); }
bool letter(unsigned char c) { return ascii_alpha(c) || in_set(c, UMLAUTS); }
// The range from tab to carriage return covers tab, line feed, vertical tab, form feed and
// carriage return.
bool space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }


// Characters of NAME (code 103) or VNAME (code 104), the first (and last)
// letter and the validator.
void name_chars(ke_xml_k_personal_args *a, Loc &l, const char *value, bool first_name) {
  // One flag selects code, element, wording and character set together. Both callers test value
  // for null first; an empty string is allowed and falls through to the first-letter test.
  const char *id = first_name ? "104" : "103";
  const char *element = first_name ? "VNAME" : "NAME";
  const char *what = first_name ? "Vorname" : "Name";
  const char *extra = first_name ? VNAME_EXTRA : NAME_EXTRA;
  // Reports every wrong character separately and does not stop at the first: "M#ll?r" gives two
  // messages, one for '#' and one for '?'.
  for (const char *p = value; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (ascii_alnum(c) || in_set(c, extra)) continue;
    // The message takes a string, so the single character is wrapped with its own terminator
    // before it is escaped.
    const char one[2] = {*p, 0};
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, id, l.at(element),
                     "@Formatfehler %s@ unzulaessiges Zeichen '%s'", what, ke_xml_k_esc(one));
  }
  // For an empty value this is the terminating zero, which is no letter. The loop above has then
  // found nothing, and the first-letter message is what reports the empty name.
  const unsigned char first = static_cast<unsigned char>(value[0]);
  // The two names differ in severity: a family name with a wrong start is an error, a first name
  // with a wrong start or end is a hint. The end of a family name is not tested here.
  if (!first_name) {
    if (!letter(first))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, id, l.at(element), "%s",
                       "@Formatfehler Name@ Feld muss mit einem Buchstaben beginnen");
  } else {
    const size_t n = strlen(value);
    // The length test prevents reading value[-1] for an empty string.
    const unsigned char last = n ? static_cast<unsigned char>(value[n - 1]) : 0;
    // White space at the end is tolerated, so "Anna " gives no hint while "Anna-" does.
    if (!letter(first) || !(letter(last) || space(last)))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, id, l.at(element), "%s",
                       "@Formatfehler Vorname@ Feld muss mit einem Buchstaben beginnen und enden");
  }
  // The validator runs whatever the tests above found, so one name can collect several messages
  // under the same code. A nonzero result means rejected, and res.text carries the reason into the
  // message.
  mx_deuv_val_res res = {};
  const int bad = first_name ? mx_deuv_val_vname(value, &res) : mx_deuv_val_name(value, &res);
  if (bad)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, id, l.at(element), "ungültiger @%s@ (%s)",
                     first_name ? "Vornamen" : "Name", ke_xml_k_esc(res.text));
}

// 110: the birth year lies between 130 and 10 years before the period.
void birth_year_range(ke_xml_k_personal_args *a, Loc &l) {
  // Starts at -1 so that a year the parser leaves unset falls below the lower limit and is
  // reported instead of passing. Callers make sure that gdat is not null.
  int birth_year = -1;
  l_xml2_el_parse_date(a->pp->gdat, nullptr, nullptr, &birth_year, nullptr);
  // For a period in 2012 the years 1882 to 2002 pass. 2003 is reported as having to lie before
  // 2003 (year - 9), and 1881 as having to lie after 1881 (year - 131); the printed years are the
  // first ones outside the range.
  if (birth_year > a->year - 10)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "110", l.at("GDAT"),
                     "das @Geburtsdatum@ ('%s') muss vor dem Jahr %d liegen",
                     ke_xml_k_esc(a->pp->gdat), a->year - 9);
  if (birth_year < a->year - 130)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "110", l.at("GDAT"),
                     "das @Geburtsdatum@ ('%s') muss nach dem Jahr %d liegen",
                     ke_xml_k_esc(a->pp->gdat), a->year - 131);
}

// 264: at least 10 years old in the month of entry.
void minimum_age(ke_xml_k_personal_args *a, Loc &l) {
  const l_xml2_el_personal *pp = a->pp;
  // With one of the dates missing there is nothing to compare. The callers report a missing birth
  // date as 64 and a missing entry date as 65 themselves.
  if (!pp->gdat || !pp->edat) return;
  int entry_mo = 0, entry_year = 0;
  mx_common_date_split(pp->edat, nullptr, &entry_mo, &entry_year);
  // The age is taken for the month of entry, not for the period being checked, so the result for
  // an employee stays the same from month to month. An age of exactly 10 passes.
  if (mx_common_age_years(pp->gdat, entry_year, entry_mo) < 10)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "264", l.at("GDAT"),
                     "das @Geburtsdatum@ ('%s') muss mindestens 10 Jahre vor dem %s ('%s') liegen",
                     ke_xml_k_esc(pp->gdat), l.link("Eintrittsdatum", "EDAT"),
                     ke_xml_k_esc(pp->edat));
}

// Tests for null alone; what the name and place contain is checked by birth_name_place(). All
// three fields are needed together, and the callers use the result to choose between asking for
// the data and accepting it in place of a number.
bool birth_data_complete(const l_xml2_el_personal *pp) {
  return pp->geb_name && pp->geb_ort && pp->geb_land;
}

// Postcode and place of the address (166), for person group 990 and the full check.
void address_plz_ort(ke_xml_k_personal_args *a, Loc &l, const tev_xml2_cel_adr *adr) {
  // The caller guarantees adr. A missing field is located at the address as a whole, because there
  // is no element to point to, and a wrong one at the field itself.
  mx_deuv_val_res res = {};
  if (!adr->plz)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "166", l.at("ADR"), "%s", completeness("Plz"));
  else if (mx_deuv_val_plz_lkz(a->pc, adr->lkz, adr->plz, &res))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "166", l.at("ADR", "PLZ"),
                     "ungültige @Postleitzahl@ (%s)", ke_xml_k_esc(res.text));
  // Cleared so that the reason for a rejected postcode cannot show up in the message about the
  // place.
  res = {};
  if (!adr->ort)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "166", l.at("ADR"), "%s", completeness("Ort"));
  else if (mx_deuv_val_ort(adr->ort, adr->lkz, &res))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "166", l.at("ADR", "ORT"),
                     "ungültiger @Ort@ (%s)", ke_xml_k_esc(res.text));
}

// Checks what is given and stays silent about what is missing; completeness is judged by the
// callers. The codes 103 and 166 are shared with the family name and the address, so only the
// location tells the messages apart.
void birth_name_place(ke_xml_k_personal_args *a, Loc &l) {
  const l_xml2_el_personal *pp = a->pp;
  mx_deuv_val_res res = {};
  if (pp->geb_name && mx_deuv_val_name(pp->geb_name, &res))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "103", l.at("GEB_NAME"),
                     "ungültiger @Geburts-Name@ (%s)", ke_xml_k_esc(res.text));
  res = {};
  // The place of birth has no country key to go with it here, hence the null where the address
  // check passes adr->lkz.
  if (pp->geb_ort && mx_deuv_val_ort(pp->geb_ort, nullptr, &res))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "166", l.at("GEB_ORT"),
                     "ungültiger @Geburts-Ort@ (%s)", ke_xml_k_esc(res.text));
}

}  // namespace

// Findings go into a->msgs, and the return value only says whether the checks go on. KE_K_GO
// therefore does not mean free of errors: a period with group 990 always carries at least error
// 490.
int ke_xml_k_personal_own_990(ke_xml_k_personal_args *a) {
  const l_xml2_el_personal *pp = a->pp;
  Loc l(a);
  // In a recalculation the group itself is not allowed, so further messages about missing data
  // would not help and the method ends at once.
  if (a->kind != KE_K_KIND_PERIOD) {
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "491", l.at("PGRP"),
                     "Die @Personengruppe@ '%s Sofortmeldung' ist für Neu-/Nachberechnungen nicht "
                     "erlaubt",
                     "990");
    return KE_K_STOP;
  }
  ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "490", l.at("PGRP"),
                   "Die @Personengruppe@ '%s Sofortmeldung' darf nur für die vorläufige "
                   "Abrechnung zur Erstellung von Sofortmeldungen verwendet werden.\nVor der "
                   "endgültigen Abrechnung muss die korrekte Personengruppe angegeben und alle "
                   "notwendigen Daten ergänzt werden.",
                   "990");
  // The same flag is reported as 493 by ke_xml_k_personal_own_basic(), there for any group and
  // located at the flag instead of the person group.
  if (on(pp->fl_dm_disable))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "492", l.at("PGRP"),
                     "Die @Erstellung einer Sofortmeldung@ aus der vorläufigen Abrechnung darf bei "
                     "Verwendung der Personengruppe '%s Sofortmeldung' nicht aktiviert werden.",
                     "990");
  if (!pp->name)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "51", l.at("NAME"), "%s", completeness("Name"));
  if (!pp->vname)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "52", l.at("VNAME"), "%s",
                     completeness("Vorname"));
  // Without an entry date the method stops here. Missing names have been reported by then, but the
  // character, birth and address checks below do not run until the date is entered.
  if (!pp->edat) {
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_STOP, "65", l.at("EDAT"), "%s",
                     completeness("Eintrittsdatum"));
    return KE_K_STOP;
  }
  if (!pp->gdat)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "64", l.at("GDAT"), "%s",
                     completeness("Geburtsdatum"));
  if (pp->name) name_chars(a, l, pp->name, false);
  if (pp->vname) name_chars(a, l, pp->vname, true);
  if (pp->gdat) birth_year_range(a, l);
  // The insurance number decides what else is needed. With a number it is checked itself, and
  // address and birth data are not asked for; without one both have to be there.
  if (!pp->svnr) {
    // One missing field is enough for 376. With name and place of birth given but no country, the
    // message asks for all three, and the name and place are not validated until the set is
    // complete.
    if (!birth_data_complete(pp)) {
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "376", l.at("SVNR"),
                       "@Sozialversicherungsnummer@ nicht angegeben;\nist die SV-Nummer nicht "
                       "bekannt, müssen für eine Sofortmeldung der %s, der %s und die %s angegeben "
                       "werden",
                       l.link("Geburtsname", "GEB_NAME"), l.link("Geburtsort", "GEB_ORT"),
                       l.link("Nationalität (Geburtsland)", "GEB_LAND"));
    } else {
      birth_name_place(a, l);
    }
    if (!pp->adr)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "53", l.at("ADR"), "%s", completeness("Adresse"));
    else
      address_plz_ort(a, l, pp->adr);
  } else {
    ke_xml_k_personal_svnr(a->msgs, a->path, a->flags, pp);
  }
  minimum_age(a, l);
  obsolete_nation(a, l);
  return KE_K_GO;
}

// Names, address and family status are asked for in a period only. For the other kinds the
// suppressed immediate report and the tax class remain to be checked.
int ke_xml_k_personal_own_basic(ke_xml_k_personal_args *a) {
  const l_xml2_el_personal *pp = a->pp;
  Loc l(a);
  const bool period = a->kind == KE_K_KIND_PERIOD;
  if (on(pp->fl_dm_disable))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "493", l.at("FL_DM_DISABLE"), "%s",
                     "Sie haben die Erstellung einer Sofortmeldung unterdrückt. Dies ist nur für "
                     "eine vorläufige Abrechnung zulässig. @Deaktivieren Sie die Option@ vor der "
                     "endgültigen Abrechnung.");
  if (period && !pp->name)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "51", l.at("NAME"), "%s", completeness("Name"));
  if (period && !pp->vname)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "52", l.at("VNAME"), "%s",
                     completeness("Vorname"));
  if (period && !pp->adr)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "53", l.at("ADR"), "%s", completeness("Adresse"));
  // The general address check runs with the caller's flags plus two of its own.
  // ke_xml_k_personal_own_address() adds stricter field checks under code 166, so one address can
  // be reported by both.
  if (period && pp->adr)
    ke_xml_k_adr(a->msgs, pp->adr, l.at("ADR"), "Personal-",
                 a->flags | KE_K_FL_ADR_NO_NAME | KE_K_FL_ADR_HINTS);
  // Tested for every kind, since it has no period condition. ke_xml_k_personal_own_special() later
  // reads the class as a number.
  if (!pp->stkl)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "57", l.at("STKL"), "%s",
                     completeness("Steuerklasse"));
  if (period && !pp->famstd)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "69", l.at("STKL"), "%s",
                     completeness("Familienstand"));
  return KE_K_GO;
}

// The five keys are checked for every kind, while the number, birth data and sex further down are
// checked for a period only.
int ke_xml_k_personal_own_sv_keys(ke_xml_k_personal_args *a) {
  const l_xml2_el_personal *pp = a->pp;
  Loc l(a);
  const bool period = a->kind == KE_K_KIND_PERIOD;
  const char *none = "kein Beitrag";
  // A health insurance fund can be left out only if all conditions hold at once. Group 999 with
  // four times "kein Beitrag" and levies "off" needs none in 2008, but in 2007 the same entries
  // give error 58, as they do in 2008 once a single key differs.
  const bool needs_kk = !(a->year > 2007 && is(pp->pgrp, "999") && is(pp->kv, none) &&
                          is(pp->rv, none) && is(pp->av, none) && is(pp->pv, none) &&
                          is(pp->uml, "off"));
  if (!pp->kk && needs_kk)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "58", l.at("KK"), "%s",
                     completeness("Krankenkasse"));
  if (!pp->kv)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "59", l.at("KV"), "%s",
                     completeness("Krankenversicherung"));
  if (!pp->pv)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "60", l.at("PV"), "%s",
                     completeness("Pflegeversicherung"));
  if (!pp->rv)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "61", l.at("RV"), "%s",
                     completeness("Rentenversicherung"));
  if (!pp->av)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "62", l.at("AV"), "%s",
                     completeness("Arbeitslosenversicherung"));

  // The prefix leaves out 990, 998 and 999. Group 998 has its own identification check below, and
  // 990 is handled by ke_xml_k_personal_own_990().
  if (period && !begins(pp->pgrp, "99") && !pp->svnr) {
    if (!birth_data_complete(pp)) {
      // If the company has fl_sm set, missing birth data is an error, otherwise a hint. The same
      // flag adds "/Sofort" to the text, so severity and wording change together.
      const bool sm = on(a->pf->fl_sm);
      ke_xml_k_msg_add(a->msgs, sm ? KE_K_TYPE_ERROR : KE_K_TYPE_HINT, "376", l.at("SVNR"),
                       "@Sozialversicherungsnummer@ und Daten zur Vergabe einer SV-Nummer nicht "
                       "angegeben;\nist die SV-Nummer nicht bekannt, müssen für eine SV-Anmeldung "
                       "der %s, der %s und die %s angegeben werden; sind diese Angaben nicht "
                       "vorhanden, können für diesen Mitarbeiter *keine* DEÜV/SV%s Meldungen durch "
                       "t.e.v. erstellt werden",
                       l.link("Geburtsname", "GEB_NAME"), l.link("Geburtsort", "GEB_ORT"),
                       l.link("Nationalität (Geburtsland)", "GEB_LAND"), sm ? "/Sofort" : "");
    } else {
      // Birth data is complete, so the number can still be requested with it. The missing number
      // stays a hint here whatever fl_sm says.
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "375", l.at("SVNR"), "%s",
                       "@Sozialversicherungsnummer@ nicht angegegeben; es können nicht alle "
                       "DEÜV/SV-Meldungen durchgeführt werden. Bei einer SV-Anmeldung werden die "
                       "notwendigen Daten zur Vergabe einer SV-Nummer an die Krankenkasse "
                       "übermittelt (Geburtsname, usw.). \nBitte tragen Sie die SV-Nummer nach, "
                       "sobald diese Ihnen vorliegt");
    }
  }
  // Either the membership number or the complete birth data is enough. The error needs both to be
  // missing.
  if (period && is(pp->rv, "Erstattung Rentenversicherung") && !birth_data_complete(pp) &&
      !pp->vk_mnr)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "455", l.at("VK_MNR"),
                     "Bei Mitgliedern einer berufsständischen Versorgungseinrichtung ohne  bekannte "
                     "@Mitgliedsnummer@ müssen die Geburtsangaben (%s, %s, %s) angegeben werden.",
                     l.link("Geburtsname", "GEB_NAME"), l.link("Geburtsort", "GEB_ORT"),
                     l.link("Nationalität (Geburtsland)", "GEB_LAND"));
  // Either number identifies the person, so one of the two silences the hint.
  if (period && begins(pp->pgrp, "998") && !pp->svnr && !pp->zvm_kvnr)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "344", l.at("PGRP"),
                     "Bei einem Mitarbeiter mit @Persongengruppe 998@ (Versorgungsbezug) sollte "
                     "die %s oder die %s zur Identifikation im Zahlstellenmeldeverfahren angegeben "
                     "werden.",
                     l.link("Sozialversicherungs-", "SVNR"),
                     l.link("Krankenversicherungsnummer", "ZVM_KVNR"));
  // An empty string is treated like a missing element here, unlike the null tests used for the
  // other fields of this method.
  if (period && (!pp->sex || !*pp->sex))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "366", l.at("SEX"), "%s",
                     "Angaben zum @Geschlecht@ nicht vorhanden");
  return KE_K_GO;
}

int ke_xml_k_personal_own_address(ke_xml_k_personal_args *a) {
  const l_xml2_el_personal *pp = a->pp;
  Loc l(a);
  const bool period = a->kind == KE_K_KIND_PERIOD;
  const tev_xml2_cel_adr *adr = pp->adr;
  // Without a person group the fields are not validated, because it is unknown whether 999
  // applies. The missing group itself is reported as 77 at the end.
  if (period && adr && pp->pgrp && !is(pp->pgrp, "999")) {
    mx_deuv_val_res res = {};
    // A missing country key is no finding; only a given one is validated. Missing postcode, place
    // and street are reported.
    if (adr->lkz && mx_deuv_val_lkz(adr->lkz, &res))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "166", l.at("ADR", "LKZ"),
                       "ungültiges @Länderkennzeichen@ (%s)", ke_xml_k_esc(res.text));
    address_plz_ort(a, l, adr);
    // address_plz_ort() works with its own result, so this clears what the country check may have
    // left before the street is validated.
    res = {};
    if (!adr->str)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "166", l.at("ADR"), "%s",
                       completeness("Strasse"));
    else if (mx_deuv_val_str(adr->str, adr->lkz, &res))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "166", l.at("ADR", "STR"),
                       "ungültige @Strasse@ (%s)", ke_xml_k_esc(res.text));
    res = {};
    // The supplement belongs to the person and not to the address element, but it is checked only
    // when an address exists.
    if (pp->adr_zus && mx_deuv_val_adr_zus(pp->adr_zus, &res))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "166", l.at("ADR_ZUS"),
                       "ungültiger @Adresszusatz@ (%s)", ke_xml_k_esc(res.text));
  }
  // Separate from the block above because it does not need a person group, and a wrong e-mail
  // address is no more than a hint.
  if (period && adr && adr->email && !is(pp->pgrp, "999") && !ke_xml_k_email_valid(adr->email))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "435", l.at("ADR", "EMAIL"), "%s",
                     "ungültige @E-Mail Adresse@");
  if (!pp->pgrp)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "77", l.at("PGRP"), "%s",
                     completeness("Personengruppenschlüssel"));
  return KE_K_GO;
}

int ke_xml_k_personal_own_dates(ke_xml_k_personal_args *a) {
  const l_xml2_el_personal *pp = a->pp;
  Loc l(a);
  const bool period = a->kind == KE_K_KIND_PERIOD;
  if (period && !begins(pp->pgrp, "99")) {
    // The period decides how serious a missing key is, with November 2011 as the limit. A key that
    // is present but has the wrong length or a wrong digit is an error in any period.
    const char *type = from(a->year, a->mo, 2011, 11) ? KE_K_TYPE_ERROR : KE_K_TYPE_HINT;
    if (!pp->ang_tt1_2010)
      ke_xml_k_msg_add(a->msgs, type, "332", l.at("ANG_TT1_2010"), "%s",
                       "@Angaben zur ausgeübten Tätigkeit@ nicht vorhanden");
    if (!pp->ang_tt2_2010)
      ke_xml_k_msg_add(a->msgs, type, "333", l.at("ANG_TT2_2010"), "%s",
                       "@Angaben zur Tätigkeit@ (Schulabschluß, Ausbildung, "
                       "Arbeitnehmerüberlassung, Vertragsart) nicht vorhanden");
    else if (strlen(pp->ang_tt2_2010) == 4) {
      // One set of digits for each position. "9621" passes; "5131" gives two messages, for the 5
      // in the first position and the 3 in the third, where only 1 and 2 are allowed. The length
      // test before makes the four index accesses valid.
      static const char *const allowed[4] = {"12349", "1234569", "12", "1234"};
      for (int i = 0; i < 4; ++i) {
        const char c = pp->ang_tt2_2010[i];
        if (in_set(static_cast<unsigned char>(c), allowed[i])) continue;
        const char one[2] = {c, 0};
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "335", l.at("ANG_TT2_2010"),
                         "@Angaben zur Tätigkeit@ (Schulabschluß, Ausbildung, "
                         "Arbeitnehmerüberlassung, Vertragsart) ungültiger Schlüssel '%s'",
                         ke_xml_k_esc(one));
      }
    } else {
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "334", l.at("ANG_TT2_2010"), "%s",
                       "@Angaben zur Tätigkeit@ (Schulabschluß, Ausbildung, "
                       "Arbeitnehmerüberlassung, Vertragsart) unvollständig");
    }
  }
  // Constants without the list of activity codes cannot tell a wrong code.
  if (period && a->pc && a->pc->deuv_svm_desc && a->pc->deuv_svm_desc->angtt_list &&
      pp->ang_tt1_2010 && pp->pgrp && !begins(pp->pgrp, "99") && a->year > 2010 &&
      !mx_val_lookup(a->pc->deuv_svm_desc->angtt_list, num(pp->ang_tt1_2010)))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "160", l.at("ANG_TT1_2010"),
                     "ungültiger Wert für @Angaben-zur-Tätigkeit@ ('%s'); bitte entsprechend dem "
                     "Schlüsselverzeichnis der Arbeitsagentur abändern",
                     ke_xml_k_esc(pp->ang_tt1_2010));
  // The length is tested before the fourth digit is read. For group 109 the key "1112" passes and
  // "1113" is reported, although 3 is a valid digit for that position in the table above.
  if (period && a->pc && pp->ang_tt2_2010 && strlen(pp->ang_tt2_2010) == 4 &&
      begins(pp->pgrp, "109") && a->year > 2010 && pp->ang_tt2_2010[3] != '2' &&
      pp->ang_tt2_2010[3] != '4') {
    const char one[2] = {pp->ang_tt2_2010[3], 0};
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "162", l.at("ANG_TT2_2010"),
                     "ungültiger Wert für @Angaben-zur-Tätigkeit@ Vertragsform ('%s') bei "
                     "geringfügig Beschäftigten muss ein Teilzeitschlüssel (2 oder 4) eingetragen "
                     "sein",
                     ke_xml_k_esc(one));
  }
  // The checks above are tied to a period too, so a recalculation passes this method without a
  // message and without needing any date.
  if (!period) return KE_K_GO;

  // One flag of the caller lowers the missing birth date to a hint. The range check sits in the
  // else branch because it reads gdat without testing it.
  if (!pp->gdat)
    ke_xml_k_msg_add(a->msgs, (a->flags & KE_K_FL_DIS_ELSTER) ? KE_K_TYPE_HINT : KE_K_TYPE_ERROR,
                     "64", l.at("GDAT"), "%s", completeness("Geburtsdatum"));
  else
    birth_year_range(a, l);
  // The comparisons below need the entry date, so this ends the method with KE_K_STOP and not just
  // with a message.
  if (!pp->edat) {
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_STOP, "65", l.at("EDAT"), "%s",
                     completeness("Eintrittsdatum"));
    return KE_K_STOP;
  }
  const int entry = day_key(pp->edat);
  // Computed even if there is no exit date, so each use below first tests pp->adat. Keep that test
  // when adding a comparison.
  const int exit = day_key(pp->adat);
  // Leaving on the day of entry is allowed, since equal keys are not reported.
  if (pp->adat && exit < entry)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "111", l.at("ADAT"),
                     "das @Austrittsdatum@ ('%s') muss nach oder gleich dem %s ('%s') liegen",
                     ke_xml_k_esc(pp->adat), l.link("Eintrittsdatum", "EDAT"),
                     ke_xml_k_esc(pp->edat));
  minimum_age(a, l);
  if (a->year < 2012 && pp->gdat && pp->adat && is(pp->pgrp, "101") &&
      exit - day_key(pp->gdat) > 24179)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "265", l.at("GDAT"),
                     "Die Person ist zu ihrem @Austritt@ ('%s') über 60 Jahre, überprüfen Sie "
                     "bitte, ob eventuell eine DEÜV Sondermeldung mit Meldegrund 48 eingetragen "
                     "werden muss.",
                     ke_xml_k_esc(pp->adat));
  int next = 0;
  ke_xml_k_personal_period_days(pp, a->mo, a->year, nullptr, nullptr, nullptr, &next);
  // An exit equal to next already lies after the period. The entry is allowed and gives a hint,
  // whose advice differs for years before 2007.
  if (pp->adat && exit >= next)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "117", l.at("ADAT"),
                     "das @Austrittsdatum@ ('%s') liegt nach dem aktuellem Abrechnungszeitraum; %s",
                     ke_xml_k_esc(pp->adat),
                     a->year < 2007
                         ? "vom Lohnprogramm werden mit dieser Abrechnung ggf. "
                           "Steuerkarten-Aufkleber und SV-Abmeldung erstellt; dies wird nur "
                           "empfohlen, wenn bis zum Austritt keinerlei Bezüge mehr abgerechnet "
                           "werden"
                         : "SV-Abmeldung und Lohnsteuerbescheinigungen werden, bei Bedarf, erst "
                           "mit der Abrechnung des Austrittsmonates erstellt");
  return KE_K_GO;
}

int ke_xml_k_personal_own_names(ke_xml_k_personal_args *a) {
  const l_xml2_el_personal *pp = a->pp;
  Loc l(a);
  if (a->kind != KE_K_KIND_PERIOD) return KE_K_GO;
  // Without a cost centre there is a hint only if the company keeps a list of them; a company
  // without a list is left alone. A cost centre that is given has to be found in the company data.
  if (!pp->kost) {
    if (a->pf->kost_list)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "68", l.at("KOST"),
                       "keine @Kostenstelle@ (<a href=\"%s>%s\">Firmenstamm</a> enthält "
                       "Kostenstellen)",
                       "FIRMA", "KOST_LIST:KOST");
  } else if (!ke_xml_k_firma_kost_find(a->pf, pp->kost)) {
    char href[KE_K_LOCATOR_SIZE];
    // Larger than the locator because the finished link holds the address plus its markup and
    // text.
    char anchor[KE_K_LOCATOR_SIZE + 64];
    ke_xml_k_locator(href, "FIRMA", "%s#%s", "KOST_LIST:KOST", pp->kost);
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "68", l.at("KOST"),
                     "@Kostenstelle@ %s nicht im %s beschriftet", ke_xml_k_esc(pp->kost),
                     ke_xml_k_link(anchor, sizeof anchor, "Firmenstamm", href));
  }
  // Group 999 is let off the name checks from here on, but not the cost centre check above, so the
  // order of the two matters.
  if (is(pp->pgrp, "999")) return KE_K_GO;
  if (pp->name) name_chars(a, l, pp->name, false);
  // Birth name and place are validated even when the insurance number is known, unlike in the
  // check for group 990.
  birth_name_place(a, l);
  mx_deuv_val_res res = {};
  if (pp->name_titel && mx_deuv_val_titel(pp->name_titel, &res))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "285", l.at("NAME_TITEL"),
                     "ungültiger @Titel@ (%s)", ke_xml_k_esc(res.text));
  if (pp->vname) name_chars(a, l, pp->vname, true);
  return KE_K_GO;
}
