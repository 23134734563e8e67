/*
 * Checks the master data of a company for one payroll month and adds each finding to the message
 * list. I_ke_xml_k_firma leads through the steps in a fixed order, and ke_xml_k_mx_firma is the
 * same check without the global insurer data. Findings do not affect the return value: a non-zero
 * result means that a check itself could not be carried out, with details on the error stack where
 * a step pushed them. The U1 headcount check and the comparison with the numbers of other
 * institutions are separate entry points that the main sequence does not call.
 */
#include "ke_xml_k_firma.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ke_xml_firma.h"
#include "ke_xml_k.h"
#include "ke_xml_k_bank.h"
#include "ke_xml_k_firma_lists.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "mx_deuv_val.h"
#include "mx_deuv_val_adr.h"
#include "mx_misc_bg.h"
#include "mx_misc_bv.h"
#include "mx_misc_kk2.h"
#include "mx_misc_kk2_ids.h"
#include "mx_stnr.h"
#include "tev_num.h"
#include "tev_split.h"
#include "tev_str.h"

namespace {

// A null value equals no text, so a missing switch is treated like one that is not "on" or "1".
bool is_k_firma(const char *value, const char *text) { return value && strcmp(value, text) == 0; }
const char *or_empty(const char *s) { return s ? s : ""; }
double amount_k_firma(const char *s) { return s ? atof(s) : 0.0; }

// This is compared with strcmp, so it must match the stored payment method byte for byte, the
// umlaut included.
const char kTransferKFirma[] = "Überweisung";
const char kKkNumber[] =
    "die @Betriebsnummer@ darf nicht die Betriebsnummer einer Krankenkasse sein";

// A company number whose first three digits are 106 to 108 (a paying agent).
bool bn_106_108(const char *bn) {
  // strncmp stops at the terminator, so a number shorter than three characters simply does not
  // match.
  return bn && (strncmp(bn, "106", 3) == 0 || strncmp(bn, "107", 3) == 0 ||
                strncmp(bn, "108", 3) == 0);
}

// "mm.yyyy" into month and year; false when the text is not of that form.
bool month_year(const char *text, int *mo, int *year) {
  if (!text) return false;
  int m = 0, y = 0;
  char rest = 0;
  // The extra %c catches trailing text: "03.2024" gives two conversions and passes, "03.2024x"
  // gives three and "03" only one, and both are refused. The outputs are written only on success,
  // so callers must set their own start values.
  if (sscanf(text, "%d.%d%c", &m, &y, &rest) != 2) return false;
  *mo = m;
  *year = y;
  return true;
}

void identity(xml2_list **msgs, const l_xml2_el_firma *pf, const char *path, int year, int mo,
              const mx_misc_kk2_main *kk2_main) {
  char locator[KE_K_LOCATOR_SIZE];
  if (!pf->firma)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "20", ke_xml_k_locator(locator, path, "%s", "FIRMA"),
                     "%s", "Firmen-Daten unvollständig (@Firma@)");
  if (!pf->bula)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "31", ke_xml_k_locator(locator, path, "%s", "BULA"),
                     "%s", "Firmen-Daten unvollständig (@Bundesland@)");
  if (!pf->btnr)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "21", ke_xml_k_locator(locator, path, "%s", "BTNR"),
                     "%s", "Firmen-Daten unvollständig (@Betriebsnummer (Arbeitsamt)@)");
  // Both text blocks are optional, as the shared check does nothing for a null or empty text.
  ke_xml_k_text(msgs, pf->text_st, path, "Firma @Text (monatlich)@", "TEXT_ST");
  ke_xml_k_text(msgs, pf->text_u, path, "Firma @Text (einmalig)@", "TEXT_U");
  mx_deuv_val_res res = {};
  if (pf->btnr) {
    if (pf->firma && mx_deuv_val_no_lead_blank(pf->firma, &res))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "20",
                       ke_xml_k_locator(locator, path, "%s", "FIRMA"), "%s (@Firma@)",
                       ke_xml_k_esc(res.text));
    // The locator is filled once here and serves the three messages on the company number below.
    // Code that refills the buffer in between would send them to the wrong field.
    ke_xml_k_locator(locator, path, "%s", "BTNR");
    // The three tests are independent of each other, so one number can raise several messages, for
    // example 40 for its form and 510 for its first digits.
    mx_deuv_val_res btnr_res = {};
    if (mx_deuv_val_btrnr(pf->btnr, &btnr_res))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "40", locator, "ungültige @Betriebsnummer@ (%s)",
                       ke_xml_k_esc(btnr_res.text));
    if (bn_106_108(pf->btnr))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "510", locator,
                       "die @Betriebsnummer@ darf keine Zahlstellennummer sein");
    if (ke_xml_k_kk2_has_bn(kk2_main, pf->btnr, year, mo))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "159", locator, "%s", kKkNumber);
  }
  // This number is optional, so its absence is no finding, unlike that of the company number
  // above.
  if (pf->bbnrlb)
    ke_xml_k_bn_check(msgs, ke_xml_k_locator(locator, path, "%s", "BBNRLB"), pf->bbnrlb,
                      "ungültige @Betriebsnummer@ lohnverantwortlicher Betrieb (%s)", kKkNumber,
                      kk2_main, year, mo);
}

void bank_and_address(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                      const tev_xml2_cel_banken *banken, const char *path, const mx_const *pc) {
  char locator[KE_K_LOCATOR_SIZE];
  ke_xml_k_locator(locator, path, "%s", "BANK");
  // A missing bank connection is only a hint, since payroll can run without transfers. One that is
  // present but faulty gives errors, because KE_K_FL_BANK_ERRORS is set. Of the caller's flags
  // only KE_K_FL_SEPA is handed on, which selects the IBAN mode.
  if (!pf->bank)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "22", locator, "%s",
                     "Firmen-Daten unvollständig (@Bankverbindung - keine Überweisungen "
                     "möglich)@)");
  else
    ke_xml_k_bank(msgs, pf->bank, banken, locator, "Firmen-",
                  KE_K_FL_BANK_359 | KE_K_FL_BANK_ERRORS | (flags & KE_K_FL_SEPA));

  const tev_xml2_cel_adr *adr = pf->adr;
  // Without an address each required field gets its own message, so that the user can jump to each
  // of them. The return is needed because the checks below read through adr.
  if (!adr) {
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "166",
                     ke_xml_k_locator(locator, path, "%s>%s", "ADR", "STR"),
                     "Adresse unvollständig @Strasse@");
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "166",
                     ke_xml_k_locator(locator, path, "%s>%s", "ADR", "PLZ"),
                     "Adresse unvollständig @Postleitzahl@");
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "166",
                     ke_xml_k_locator(locator, path, "%s>%s", "ADR", "ORT"),
                     "Adresse unvollständig @Ort@");
    return;
  }
  mx_deuv_val_res res = {};
  // Presence is tested before content, so the validators get a text and not null. A missing field
  // is reported with code 23, an invalid one with 166, and a field gets at most one of the two.
  if (!adr->plz)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "23", ke_xml_k_locator(locator, path, "%s", "PLZ"),
                     "%s", "Firmen-Daten unvollständig (@Fehlende Postleitzahl@)");
  else if (mx_deuv_val_plz_lkz(pc, adr->lkz, adr->plz, &res))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "166",
                     ke_xml_k_locator(locator, path, "%s>%s", "ADR", "PLZ"),
                     "ungültige @Postleitzahl@ (%s)", ke_xml_k_esc(res.text));
  if (!adr->ort)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "23", ke_xml_k_locator(locator, path, "%s", "ORT"),
                     "%s", "Firmen-Daten unvollständig (@Fehlender Ortsname@)");
  else if (mx_deuv_val_ort(adr->ort, adr->lkz, &res))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "166",
                     ke_xml_k_locator(locator, path, "%s>%s", "ADR", "ORT"),
                     "ungültiger @Ort@ (%s)", ke_xml_k_esc(res.text));
  if (!adr->str)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "23", ke_xml_k_locator(locator, path, "%s", "STR"),
                     "%s", "Firmen-Daten unvollständig (@Fehlender Strassenname@)");
  else if (mx_deuv_val_str(adr->str, adr->lkz, &res))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "166",
                     ke_xml_k_locator(locator, path, "%s>%s", "ADR", "STR"),
                     "ungültige @Strasse@ (%s)", ke_xml_k_esc(res.text));
}

// The U1 rate of the table insurer that fits the company entry's refund share.
bool u1_rate_found(const mx_misc_kk2 *kk, int erst) {
  // Only the first levy entry of the insurer is looked at. If there is none, the share cannot be
  // compared and counts as found, so that no error is raised for lack of table data. An entry with
  // an empty U1 list, in contrast, gives false.
  const auto *uml = kk->uml_list ? static_cast<const mx_misc_kk2_uml *>(kk->uml_list->v) : nullptr;
  if (!uml) return true;
  for (xml2_list *n = uml->u1_list; n; n = n->next) {
    const auto *u1 = static_cast<const mx_misc_kk2_uml_u1 *>(n->v);
    if (u1 && u1->erst == erst) return true;
  }
  // The second pass accepts a share that includes the p_ag part, but only for rates whose erst_ag
  // is 1 or 2. A rate with erst 65 and p_ag 15 thus also fits a company entry of 80. The sum is
  // compared with tev_dbl_equal so that rounding in the last digits does not matter.
  for (xml2_list *n = uml->u1_list; n; n = n->next) {
    const auto *u1 = static_cast<const mx_misc_kk2_uml_u1 *>(n->v);
    if (u1 && (u1->erst_ag == 1 || u1->erst_ag == 2) && tev_dbl_equal(u1->erst + u1->p_ag, erst))
      return true;
  }
  return false;
}

void levy(xml2_list **msgs, const l_xml2_el_firma *pf, const char *path, int year, int mo,
          const mx_misc_kk2_main *kk2_main) {
  char locator[KE_K_LOCATOR_SIZE];
  // The value "0" is a deliberate choice and gets a single hint, after which the insurers need no
  // look at their U1 share. A value other than "0" and "1", null included, ends the check below
  // without a message.
  if (is_k_firma(pf->kz_uml, "0")) {
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "42", ke_xml_k_locator(locator, path, "%s", "KZ_UML"),
                     "Im Firmenstamm ist Abrechnung ohne @Umlage@ angegeben. Es wird keine "
                     "Umlage abgeführt.");
    return;
  }
  if (!is_k_firma(pf->kz_uml, "1") || !kk2_main) return;
  ke_xml_k_locator(locator, path, "%s", "KK");
  for (xml2_list *n = pf->kk_list; n; n = n->next) {
    const auto *kk = static_cast<const l_xml2_el_firma_kk *>(n->v);
    // An entry without company number, or one the table does not know, is
    // reported by the insurer entry's own check (32).
    if (!kk || is_k_firma(kk->fl_inaktiv, "on") || !kk->bn) continue;
    int code = 0;
    // The look-up hands over an object that must be released with mx_misc_kk2_free. A new continue
    // or return between here and the end of the loop body has to free it first.
    mx_misc_kk2 *t = mx_misc_kk2_main_lookup(kk2_main, ke_xml_dec_value(kk->bn), year, mo, &code);
    if (!t) continue;
    // The escaped number is kept as a copy of its own, because ke_xml_k_esc is called again for
    // the insurer's name before the message is built.
    const std::string nr = ke_xml_k_esc(kk->nr);
    if (kk->u1_erst) {
      // An entered share must be one the insurer offers in this month. If the table has only 50
      // and 70, without p_ag variants, an entry of 60 raises error 34.
      const int erst = ke_xml_dec_value(kk->u1_erst);
      if (!u1_rate_found(t, erst))
        ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "34", locator,
                         "kein gültiger U1-Beitragssatz für Erstattung %d %% für die Krankenkasse "
                         "'%s' im @<a href=\"%s>%s%s%s>%s\">Firmenstamm</a>@.",
                         erst, ke_xml_k_esc(kk->name), "FIRMA", "KK_LIST:KK", "#", nr.c_str(),
                         "U1_ERST");
    } else if (t->art != MX_MISC_KK2_TYPE_LKK && !bn_106_108(kk->agkonto)) {
      // A missing share is an error here because the company takes part in U1. Insurers of type
      // MX_MISC_KK2_TYPE_LKK and entries whose agkonto starts with 106 to 108 are exempt and may
      // leave it empty.
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "246", locator,
                       "Die Firma wurde als Umlage U1 pflichtig angelegt. Es fehlt aber für die "
                       "Krankenkasse '%s' im @<a href=\"%s>%s%s%s>%s\">Firmenstamm</a>@ der "
                       "entsprechende Eintrag 'U1 Erstattung'.",
                       ke_xml_k_esc(kk->name), "FIRMA", "KK_LIST:KK", "#", nr.c_str(), "U1_ERST");
    }
    mx_misc_kk2_free(t);
  }
}

void short_time_and_carry_forward(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                                  const char *path, int year, int mo) {
  char locator[KE_K_LOCATOR_SIZE];
  // A switch that is missing counts as off, so from 2009 on the error appears unless the field is
  // exactly "on" or the caller sets KE_K_FL_DIS_INSOLVENZ.
  if (year >= 2009 && !is_k_firma(pf->fl_uml_insolvenz, "on") && !(flags & KE_K_FL_DIS_INSOLVENZ))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "219",
                     ke_xml_k_locator(locator, path, "%s", "FL_UML_INSOLVENZ"),
                     "Bei der Firma wurde die @Insolvenzgeldumlagepflicht@ deaktiviert, dass "
                     "entsprechende Modul ist aber nicht aktiviert.");
  if (is_k_firma(pf->fl_kug_kv_freiw_pfl, "on"))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "502",
                     ke_xml_k_locator(locator, path, "%s", "FL_KUG_KV_FREIW_PFL"),
                     "Sie haben im Firmenstamm eingetragen, daß der @KV/PV Beitrag für freiwillig "
                     "Versicherte analog zu Pflichtversicherten@ ermittelt werden soll (ggf. "
                     "Minderung des Beitrages bei Entgelt unter der Beitragsbemessungsgrenze "
                     "KV/PV). Bitte stellen Sie sicher, daß ein Antrag darauf bei der zuständigen "
                     "Krankenkasse der betroffenenen Mitarbeiter vom Arbeitgeber gestellt wird.");
  // One filled field is enough to start the check, so a period with only a start or only an end is
  // reported as incomplete. With both empty nothing is said.
  if (pf->kug_bewilligung_von || pf->kug_bewilligung_bis) {
    int from_mo = 0, from_year = 0, to_mo = 0, to_year = 0;
    const bool both = month_year(pf->kug_bewilligung_von, &from_mo, &from_year) &&
                      month_year(pf->kug_bewilligung_bis, &to_mo, &to_year);
    // The years decide first and the months only within the same year: 11.2023 to 02.2024 passes,
    // 05.2024 to 03.2024 does not. A period of a single month is valid. If a text could not be
    // read, !both settles the result before the unset zeros are compared.
    if (!both || to_year < from_year || (to_year == from_year && to_mo < from_mo))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "517",
                       ke_xml_k_locator(locator, path, "%s", "KUG_BEWILLIGUNG_VON"),
                       "@KUG Bewilligungszeitraum@ ist nicht plausibel oder unvollständig.");
  }
  if (const l_xml2_el_firma_vw *vw = pf->vw) {
    ke_xml_k_locator(locator, path, "%s", "ABSCHL_TEXT");
    // A missing month counts as 0 (no month chosen).
    const int von_m = ke_xml_dec_value(vw->von_m);
    // Values brought forward must come from a month before the current one. With mo 4, March
    // passes and April is refused; in January only 0, no month chosen, gets through.
    if (von_m >= mo)
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "237", locator,
                       "@Lohnsteuervortragswerte@ können nur für zurückliegende Monate erfasst "
                       "werden. Eine Erfassung für den aktuellen und zukünftige Monate ist "
                       "unzulässig.");
    // One positive amount among these seven makes the month mandatory. Empty fields and zeros
    // count as nothing entered. A new amount field of the carry-forward has to be added here, or
    // it could be entered without a month.
    const char *values[] = {vw->sum_lst, vw->sum_p_lst, vw->arbk, vw->sol,
                            vw->p_kst,   vw->kst_ev,    vw->kst_rk};
    bool any = false;
    for (const char *v : values) any = any || amount_k_firma(v) > 0.0;
    if (any && von_m == 0)
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "238", locator,
                       "Wenn @Lohnsteuervortragswerte@ erfasst werden, muss auch ein Monat "
                       "ausgewählt werden.");
    const double lst = amount_k_firma(vw->sum_lst) + amount_k_firma(vw->sum_p_lst);
    const bool has_lst = vw->sum_lst || vw->sum_p_lst;
    // The comparison runs only if a wage tax and a solidarity amount were entered, so half-filled
    // data is not reported twice. Equal amounts pass, and tev_dbl_equal keeps a sum such as 100.10
    // + 200.20 from counting as smaller than 300.30 because of binary rounding.
    if (has_lst && vw->sol && amount_k_firma(vw->sol) > lst && !tev_dbl_equal(amount_k_firma(vw->sol), lst))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "239", locator,
                       "Der @Lohnsteuervortragswert@ muss grösser als der Betrag des "
                       "Vortragswertes des Solidaritätszuschlags sein.");
    const double kst = amount_k_firma(vw->p_kst) + amount_k_firma(vw->kst_ev) + amount_k_firma(vw->kst_rk);
    // The three church tax amounts are added up before the comparison, as each of them alone may
    // stay below the wage tax while the sum does not: 40, 40 and 30 against a wage tax of 100
    // raise the error.
    if (has_lst && (vw->p_kst || vw->kst_ev || vw->kst_rk) && kst > lst &&
        !tev_dbl_equal(kst, lst))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "240", locator,
                       "Der @Lohnsteuervortragswert@ muss grösser als der Betrag des "
                       "Vortragswertes der Kirchensteuer sein.");
  }
  // The hint depends only on the year and the flag, not on the bank data, so it comes back for
  // each month from 2014 on until the caller sets KE_K_FL_SEPA.
  if (year >= 2014 && !(flags & KE_K_FL_SEPA))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "511",
                     ke_xml_k_locator(locator, path, "%s", "!sepawizard!"),
                     "Für endgültige Abrechnung ab 01/14 sollte die SEPA Umstellung (IBAN/BIC) "
                     "erfolgreich durchgeführt werden. Bitte verwenden Sie den @SEPA Assistenten@ "
                     "unter dem KesaOnline Menüpunkt 'Extras'.");
}

// Words of more than two characters in a name, counted at blanks.
// A letter or digit of a Latin-1 name (the accented letters included).
bool word_char(unsigned char c) {
  // The codes 0xD7 and 0xF7 are the multiplication and division signs, which lie among the
  // accented letters of Latin-1 and are no letters. The parameter must be unsigned: as a negative
  // char an accented letter would fail the test for 0xC0 and upward.
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// A spelling of a word a name must not hold occurs in the name. A spelling
// that ends in a blank ("ehemalig ") stands for the word as a whole: it is
// found where the word is followed by a blank, a punctuation mark or the end
// of the name, and not inside a longer word ("ehemalige").
bool spelling_in_name(const std::string &name, const char *spelling) {
  std::string stem(spelling);
  // A spelling without a final blank is searched as it stands, so it is also found in the middle
  // of a word. The search respects case.
  if (stem.empty() || stem.back() != ' ') return strstr(name.c_str(), spelling) != nullptr;
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  // A spelling made of blanks alone leaves an empty stem, which find would report at once in every
  // name.
  if (stem.empty()) return false;
  // The search goes on after a rejected hit, since the word may follow later. In "ehemalige
  // ehemalig" the first hit is followed by the letter e and is passed over; the second ends the
  // name and counts.
  for (size_t at = name.find(stem); at != std::string::npos; at = name.find(stem, at + 1)) {
    const size_t end = at + stem.size();
    if (end == name.size() || !word_char(static_cast<unsigned char>(name[end]))) return true;
  }
  return false;
}

// Serves as a rough test for a personal name, used for legal forms without a list of terms. Words
// are split at blanks only and must have at least three bytes: "Max Meier" passes, "A. B. Meier"
// has just one long word and fails.
bool name_has_two_long_words(const std::string &name) {
  int parts = 0, long_parts = 0;
  size_t i = 0;
  while (i < name.size()) {
    while (i < name.size() && name[i] == ' ') i++;
    size_t start = i;
    while (i < name.size() && name[i] != ' ') i++;
    if (i > start) {
      parts++;
      if (i - start > 2) long_parts++;
    }
  }
  return parts > 1 && long_parts >= 2;
}

int legal_form(xml2_list **msgs, const l_xml2_el_firma *pf, const char *path, int year, int mo,
               const mx_const *pc, tev_el_estack *estack) {
  char locator[KE_K_LOCATOR_SIZE];
  // The key "000-00" stands for no choice and is treated like an empty field. From January to May
  // 2022 this is only a hint, from June 2022 on an error.
  if (!pf->rf || is_k_firma(pf->rf, "000-00")) {
    ke_xml_k_msg_add(msgs, year == 2022 && mo <= 5 ? KE_K_TYPE_HINT : KE_K_TYPE_ERROR, "450",
                     ke_xml_k_locator(locator, path, "%s", "RF"),
                     "Die Angabe der @Rechtsform@ des Unternehmens ist erforderlich.");
  } else {
    const mx_const_dsbd_rf *rf = nullptr;
    // The loop ends at the first entry with the company's key, and the checks of the name use the
    // rules of that entry. The caller has made sure that pc is not null.
    for (xml2_list *n = pc->dsbd_rf_list; n && !rf; n = n->next) {
      const auto *e = static_cast<const mx_const_dsbd_rf *>(n->v);
      if (e && is_k_firma(e->rf, pf->rf)) rf = e;
    }
    if (!rf) {
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "451", ke_xml_k_locator(locator, path, "%s", "RF"),
                       "Unbekannte @Rechtsform@ des Unternehmens.");
    } else {
      // The legal form may stand in any of the three name fields, so they are joined with blanks
      // before the search. Otherwise a company with "Meier" in the first and "GmbH" in the second
      // field would look implausible.
      std::string name = or_empty(pf->firma);
      if (pf->firma2) name += std::string(" ") + pf->firma2;
      if (pf->firma3) name += std::string(" ") + pf->firma3;
      // The joined name is cut to KE_K_TEXT_SIZE - 1 bytes. Terms beyond that limit are no longer
      // found by the tests below.
      if (name.size() > KE_K_TEXT_SIZE - 1) name.resize(KE_K_TEXT_SIZE - 1);
      bool plausible;
      if (rf->fl_plausi) {
        // The alternative list is consulted only when the first one gives no match. A negative
        // result skips it and ends the function with 1, because a failed split must not pass for
        // an implausible name.
        int m = str_matches_strlist(name.c_str(), rf->auswahl_kurz_ps, estack);
        if (m == 0) m = str_matches_strlist(name.c_str(), rf->ps_alternativ, estack);
        if (m < 0) {
          tev_err_push(estack, -1, "%s: str_matches_strlist() fails", TEV_LOC);
          return 1;
        }
        plausible = m == 1;
      } else {
        plausible = name_has_two_long_words(name);
      }
      ke_xml_k_locator(locator, path, "%s", "FIRMA");
      if (!plausible)
        ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "452", locator,
                         "Möglicher Fehler in der Kombination @Firmenname@ und Rechtsform (%s). "
                         "Bitte prüfen Sie die Angaben.",
                         ke_xml_k_esc(rf->err_hint));
      const char *found = nullptr;
      // Both loops stop at the first hit, so a name with several forbidden parts still gets one
      // message.
      for (xml2_list *n = pc->dsbd_negativ_list; n && !found; n = n->next) {
        const auto *neg = static_cast<const mx_const_dsbd_negativ *>(n->v);
        for (xml2_list *s = neg ? neg->ss_list : nullptr; s && !found; s = s->next) {
          const auto *v = static_cast<const mx_string_val *>(s->v);
          const char *spelling = v ? (v->val ? v->val : v->id) : nullptr;
          // An empty spelling is skipped because it would be found in each name. The hit is
          // recorded through or_empty: a null description would leave found unset, and the search
          // would go on as if nothing had matched.
          if (spelling && *spelling && spelling_in_name(name, spelling))
            found = or_empty(neg->bez);
        }
      }
      if (found)
        ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "453", locator,
                         "Der @Name@ mit Rechtsform enthält unzulässige (betriebsinterne) "
                         "Kürzel/Kennungen oder Satzzeichen ('%s'). Bitte prüfen Sie den Namen "
                         "mit Rechtsform und korrigieren Sie ihn ggf. entsprechend dem Auftreten "
                         "im Rechtsverkehr.",
                         ke_xml_k_esc(found));
    }
  }
  // The blocked numbers are compared whatever the result for the legal form was. An entry may hold
  // the number in val or in id, and the break keeps a number listed twice from giving two
  // messages.
  if (pf->btnr) {
    for (xml2_list *n = pc->dsbd_bbnr_schutz; n; n = n->next) {
      const auto *v = static_cast<const mx_string_val *>(n->v);
      if (v && (is_k_firma(v->val, pf->btnr) || is_k_firma(v->id, pf->btnr))) {
        ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "454",
                         ke_xml_k_locator(locator, path, "%s", "BTNR"),
                         "Die @Betriebsnummer@ ist für die Verwendung gesperrt.");
        break;
      }
    }
  }
  return 0;
}

}  // namespace

int ke_xml_k_mx_firma(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                      const tev_xml2_cel_banken *banken, const char *path,
                      const mx_misc_kk2_main *kk2_main, const mx_misc_bg_main *bg_main,
                      const void *gts_main, int year, int mo, const ke_xml_def_la *def_la,
                      const mx_const *pc, tev_el_estack *estack) {
  // The null is the kk_glob argument: the insurer entries are checked without global insurer data.
  return I_ke_xml_k_firma(msgs, flags, pf, banken, path, nullptr, kk2_main, bg_main, gts_main,
                          year, mo, def_la, pc, estack);
}

int I_ke_xml_k_firma(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                     const tev_xml2_cel_banken *banken, const char *path,
                     const ke_xml_kk *kk_glob, const mx_misc_kk2_main *kk2_main,
                     const mx_misc_bg_main *bg_main, const void *gts_main, int year, int mo,
                     const ke_xml_def_la *def_la, const mx_const *pc, tev_el_estack *estack) {
  // These three are preconditions, not findings. The other pointers are not asserted here, and
  // some of them are tested where they are used, such as pc before the legal form check.
  TEV_ASSERT(msgs);
  TEV_ASSERT(pf);
  TEV_ASSERT(estack);
  char locator[KE_K_LOCATOR_SIZE];
  identity(msgs, pf, path, year, mo, kk2_main);
  bank_and_address(msgs, flags, pf, banken, path, pc);
  if (!pf->famt)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "24", ke_xml_k_locator(locator, path, "%s", "FAMT"),
                     "%s", "Firmen-Daten unvollständig (@Finanzamt-Daten@)");
  levy(msgs, pf, path, year, mo, kk2_main);
  // The shared locator buffer is filled within the argument list and passed on as the path of the
  // tax office. It holds this value only until the next ke_xml_k_locator call, so it has to be
  // refilled before each use.
  if (pf->famt && ke_xml_k_firma_famt(msgs, flags, pf, banken,
                                      ke_xml_k_locator(locator, path, "%s", "FAMT"), estack)) {
    tev_err_push(estack, -1, "%s: ke_xml_k_firma_famt() fails", TEV_LOC);
    return 1;
  }
  // The result 2 ends the whole check early but as a success, so the later steps, from the pension
  // schemes to the legal form, are left out. A result other than 0 and 2 is passed on as failure
  // without a further entry on the error stack.
  switch (ke_xml_k_firma_bg2_list(msgs, flags, pf, path, bg_main, year, mo, estack)) {
    case 0: break;
    case 2: return 0;
    default: return 1;
  }
  ke_xml_k_firma_bv_list(msgs, flags, pf, banken, path, year);
  for (xml2_list *n = pf->kk_list; n; n = n->next) {
    const auto *kk = static_cast<const l_xml2_el_firma_kk *>(n->v);
    if (!kk) continue;
    // The number after # tells the entries of the list apart, so that each message leads to its
    // own insurer. An entry without a number gets an empty one.
    ke_xml_k_locator(locator, path, "%s#%s", "KK_LIST:KK", or_empty(kk->nr));
    ke_xml_k_firma_kk(msgs, flags, pf, kk, banken, locator, kk_glob, kk2_main, year, mo);
  }
  if (ke_xml_k_firma_la(msgs, pf, year, mo, path, def_la, estack)) {
    tev_err_push(estack, -1, "%s: ke_xml_k_firma_la() fails", TEV_LOC);
    return 1;
  }
  short_time_and_carry_forward(msgs, flags, pf, path, year, mo);
  if (ke_xml_k_firma_bs_list(msgs, flags, pf, path, year, mo, kk2_main, estack)) {
    tev_err_push(estack, -1, "%s: ke_xml_k_firma_bs_list() fails", TEV_LOC);
    return 1;
  }
  // The legal form is checked from 2022 on. The test for pc must stay in front of the call, as
  // legal_form reads its lists without testing it.
  if (year < 2022 || !pc) return 0;
  return legal_form(msgs, pf, path, year, mo, pc, estack);
}

int ke_xml_k_firma_famt(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                        const tev_xml2_cel_banken *banken, const char *path,
                        tev_el_estack *estack) {
  TEV_ASSERT(msgs && pf && pf->famt);
  const l_xml2_el_firma_famt *famt = pf->famt;
  // With KE_K_FL_DIS_ELSTER set, findings on the tax number and the office number are only hints.
  // The missing name and address stay hints in either case.
  const char *type = (flags & KE_K_FL_DIS_ELSTER) ? KE_K_TYPE_HINT : KE_K_TYPE_ERROR;
  char locator[KE_K_LOCATOR_SIZE];
  if (!famt->name)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "25", ke_xml_k_locator(locator, path, "%s", "NAME"),
                     "%s", "Finanzamt-Daten unvollständig (@Name@)");
  if (!famt->stnr)
    ke_xml_k_msg_add(msgs, type, "26", ke_xml_k_locator(locator, path, "%s", "STNR"), "%s",
                     "Finanzamt-Daten unvollständig (@Steuernummer@)");
  if (!famt->nr)
    ke_xml_k_msg_add(msgs, type, "38", ke_xml_k_locator(locator, path, "%s", "NR"), "%s",
                     "Finanzamt-Daten unvollständig (@BUFA-Nr.@)");
  // The tax number can only be tested together with the office number, so a missing one of the two
  // gives just its own message above. A non-zero return of mx_chk_stnr is a failure of the check
  // and is passed up; an invalid number comes back in err, with its reason in msg.
  if (famt->stnr && famt->nr) {
    int err = 0;
    char msg[128] = "";
    if (mx_chk_stnr(famt->stnr, famt->nr, &err, msg, estack)) {
      tev_err_push(estack, -1, "%s: mx_chk_stnr() fails", TEV_LOC);
      return 1;
    }
    if (err)
      ke_xml_k_msg_add(msgs, type, "39", ke_xml_k_locator(locator, path, "%s", "STNR"),
                       "ungültige @Steuernummer@ (%s). Hinweise zur Steuernummer erhalten Sie "
                       "durch Anklicken des Fehlercodes. Bitte erfragen Sie u.U. Ihre korrekte "
                       "Steuernummer beim Finanzamt.",
                       ke_xml_k_esc(msg));
  }
  ke_xml_k_locator(locator, path, "%s", "ADR");
  if (!famt->adr)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "27", locator, "%s",
                     "Finanzamt-Daten unvollständig (@Adresse@)");
  else
    ke_xml_k_adr(msgs, famt->adr, locator, "Finanzamt-", KE_K_FL_ADR_NO_NAME | KE_K_FL_ADR_HINTS);
  ke_xml_k_locator(locator, path, "%s", "BANK");
  // The payment method decides how serious the bank data is. With payment by transfer, findings
  // are errors and a missing bank connection is one too; with other methods findings are hints and
  // a missing connection is accepted.
  if (famt->bank)
    ke_xml_k_bank(msgs, famt->bank, banken, locator, "Finanzamt-",
                  KE_K_FL_BANK_359 |
                      (is_k_firma(famt->za, kTransferKFirma) ? unsigned{KE_K_FL_BANK_ERRORS} : 0u) |
                      (flags & KE_K_FL_SEPA));
  else if (is_k_firma(famt->za, kTransferKFirma))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "35", locator,
                     "Bei der Zahlungsart '%s' für das Finanzamt muß die @Bankverbindung@, des "
                     "Finanzamtes angegeben sein.",
                     ke_xml_k_esc(famt->za));
  if (pf->kug_aufstockung_netto) {
    const int p = ke_xml_dec_value(pf->kug_aufstockung_netto);
    // Both limits are valid: 61 and 100 pass, 60 and 101 are refused. The doubled percent signs in
    // the text are needed because it is used as a format string.
    if (p < 61 || p > 100)
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "514",
                       ke_xml_k_locator(locator, path, "%s", "KUG_AUFSTOCKUNG_NETTO"),
                       "Bei @KUG Netto-Aufstockung@ muss der Wert zwischen 61%% und 100%% "
                       "liegen.");
  }
  if (const char *k = pf->kug_stammnummer) {
    // The length limit of 9 covers the K and up to 8 digits: "K1234567" passes, "K123456789" is
    // too long. A K alone passes as well.
    bool ok = k[0] == 'K' && strlen(k) <= 9;
    // The start is moved past the first character only if there is one, so an empty text is not
    // read beyond its terminator.
    for (const char *p = k + (k[0] ? 1 : 0); ok && *p; ++p) ok = *p >= '0' && *p <= '9';
    if (!ok)
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "515",
                       ke_xml_k_locator(locator, path, "%s", "KUG_STAMMNUMMER"),
                       "Die @KUG-Stammnummer@ muss mit einem K beginnen, gefolgt von bis zu 8 "
                       "Ziffern.");
  }
  return 0;
}

int ke_xml_k_firma_uml(xml2_list **msgs, const l_xml2_el_firma *pf, int employees, int year,
                       int mo, const char *path, int limit, tev_el_estack *estack) {
  TEV_ASSERT(msgs && pf);
  // Without a limit or without employees there is no basis for a comparison, and a company with no
  // staff is not asked to join U1.
  if (limit <= 0 || employees == 0) return 0;
  char locator[KE_K_LOCATOR_SIZE];
  ke_xml_k_locator(locator, path, "%s", "KZ_UML");
  // The limit itself still belongs to U1. With a limit of 30, 31 employees and U1 give hint 120,
  // while 30 employees without U1 give hint 121. The second text says "fewer than", so it prints
  // limit + 1, here 31.
  if (is_k_firma(pf->kz_uml, "1") && employees > limit)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "120", locator,
                     "Im Firmenstamm ist @Umlage U1@ angegeben. Es sind aber mehr als %d "
                     "Mitarbeiter (ohne Auszubildende) beschäftigt. Bitte überprüfen Sie Ihre "
                     "Eingabe und nehmen Sie ggf. Rücksprache mit einer Krankenkasse.",
                     limit);
  if (!is_k_firma(pf->kz_uml, "1") && employees <= limit)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "121", locator,
                     "Im Firmenstamm ist keine @Umlage U1@ angegeben. Es sind aber weniger als %d "
                     "Mitarbeiter (ohne Auszubildende) beschäftigt. Bitte überprüfen Sie Ihre "
                     "Eingabe und nehmen Sie ggf. Rücksprache mit einer Krankenkasse.",
                     limit + 1);
  return 0;
}

int ke_xml_k_firma_bn_ag(xml2_list **msgs, const l_xml2_el_firma *pf,
                         const mx_misc_kk2_main *kk2_main, const mx_misc_bg_main *bg_main,
                         const mx_misc_bv_main *bv_main, const char *path,
                         tev_el_estack *estack) {
  TEV_ASSERT(msgs && pf);
  // Pairs each number with its field and its two texts, so that one loop serves both. Each text is
  // used as a format and must hold exactly one %s for the number.
  struct Number {
    const char *value;
    const char *element;
    const char *bg_text;
    const char *bv_text;
  } numbers[] = {
      {pf->btnr, "BTNR",
       "Die angegebene @Betriebsnummer '%s'@ ist die Betriebsnummer einer Berufsgenossenschaft.",
       "Die angegebene @Betriebsnummer '%s'@ ist die Betriebsnummer einer berufsständischen "
       "Versorgungseinrichtung."},
      {pf->bbnrlb, "BBNRLB",
       "Die angegebene @Betriebsnummer '%s'@ lohnverantwortlicher Beschäftigungsbetrieb ist die "
       "Betriebsnummer einer Berufsgenossenschaft.",
       "Die angegebene @Betriebsnummer '%s'@ lohnverantwortlicher Beschäftigungsbetrieb ist die "
       "Betriebsnummer einer berufsständischen Versorgungseinrichtung."},
  };
  char locator[KE_K_LOCATOR_SIZE];
  char text[KE_K_TEXT_SIZE];
  for (const Number &n : numbers) {
    if (!n.value) continue;
    const int bn = ke_xml_dec_value(n.value);
    ke_xml_k_locator(locator, path, "%s", n.element);
    if (bg_main && mx_misc_bg_lookup(bg_main->bg_list, bn)) {
      // The text is completed here and then passed as an argument of "%s", so a percent sign in
      // the entered number is not read as a format again. snprintf cuts a text that is too long
      // for the buffer.
      snprintf(text, sizeof text, n.bg_text, ke_xml_k_esc(n.value));
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "159", locator, "%s", text);
    }
    // This is tested even after a hit in the first list, so a number known to both gets two
    // messages under the same code.
    if (bv_main && mx_misc_bv_lookup(bv_main->bv_list, bn)) {
      snprintf(text, sizeof text, n.bv_text, ke_xml_k_esc(n.value));
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "159", locator, "%s", text);
    }
  }
  return 0;
}

int str_matches_strlist(const char *text, const char *list, tev_el_estack *estack) {
  // A null list sets no condition and therefore counts as a match, before the text is looked at. A
  // null text with a list gives 0.
  if (!list) return 1;
  // The split works in this buffer and not in the list, which stays unchanged. It has room for the
  // whole list and its terminator, and it must live as long as the fields are read.
  std::vector<char> buffer(strlen(list) + 1);
  char *fields[33] = {};
  const int count = tev_split(list, buffer.data(), ",", fields, 32, 3, estack);
  if (count < 0) {
    tev_err_push(estack, -1, "%s: tev_split() fails", TEV_LOC);
    return -1;
  }
  // One term found in the text is enough, regardless of case: the list "GmbH,UG" matches "Meier
  // gmbh". Empty terms, as from a doubled comma, are skipped so that they do not match everything.
  for (int i = 0; i < count; ++i)
    if (fields[i] && *fields[i] && text && tev_str_find_nocase(text, fields[i])) return 1;
  return 0;
}
