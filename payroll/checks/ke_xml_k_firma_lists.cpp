/*
 * Checks the lists held in a company record (accident insurers, pension institutions, health
 * insurers, wage types and establishments) and appends what it finds to the message list behind
 * msgs. Findings are not failures: a wrong number becomes a message with a code and a locator,
 * while a helper that breaks down gives return value 1 and a line in estack. The checks for
 * insurers, institutions and establishments note the last message before an entry and add a
 * heading if more messages followed. Severity often depends on the year and month being settled,
 * so the same data can give a hint in one period and an error in another.
 */
#include "ke_xml_k_firma_lists.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ke_xml_firma.h"
#include "ke_xml_firma_lookup.h"
#include "ke_xml_k.h"
#include "ke_xml_k_bank.h"
#include "ke_xml_k_la_attr.h"
#include "ke_xml_text_value.h"
#include "mx_deuv_val.h"
#include "mx_deuv_val_adr.h"
#include "mx_misc_bg.h"
#include "mx_misc_kk2.h"
#include "mx_mnrbg.h"
#include "tev_str.h"

namespace {

// A null value matches no text, so an absent XML attribute counts as not set.
bool is_k_firma_lists(const char *value, const char *text) { return value && strcmp(value, text) == 0; }
// Keeps null away from %s and from std::string, neither of which accepts it.
const char *or_empty_k_firma_lists(const char *s) { return s ? s : ""; }

// Compared byte for byte with the payment method in za, so the umlaut matches only while this
// source and the record data use the same encoding.
const char kTransferKFirmaLists[] = "Überweisung";

// Accident insurers whose members need no PIN (company numbers, 8 digits).
const char *const kBgWithoutPin[] = {
    "08270878", "13174962", "29139336", "39892693", "47009510", "47042806", "67545123", "72305544",
    "87108525", "01627953", "09322747", "13385729", "18645029", "29214533", "98705576",
};

// The number is parsed and padded again before it is compared, so a lost leading zero does no
// harm: "1627953" gives 1627953, is printed as "01627953" and is found in the table.
bool bg_without_pin(const char *bn) {
  char padded[32];
  snprintf(padded, sizeof padded, "%08d", ke_xml_dec_value(bn));
  for (const char *n : kBgWithoutPin)
    if (strcmp(n, padded) == 0) return true;
  return false;
}

// Appends the heading of a list entry when the entry gave messages.
void heading(xml2_list **msgs, xml2_list *mark, const char *path, const char *fmt, const char *a,
             const char *b) {
  // The entry gave messages exactly when the tail has moved away from mark. On a list that was
  // empty before, mark is null and last is null too if nothing was added. This relies on messages
  // being added at the tail and on none being removed in between.
  const xml2_list *last = *msgs;
  while (last && last->next) last = last->next;
  if (last == mark) return;
  // Both escaped texts are used in one call, so the two results of ke_xml_k_esc() must be able to
  // exist side by side.
  ke_xml_k_msg_add(msgs, KE_K_TYPE_HEADING, nullptr, path, fmt, ke_xml_k_esc(a), ke_xml_k_esc(b));
}

// Gives the mark for heading(): the tail node, or null for an empty list. It must be taken before
// the first message of an entry, otherwise that message does not count.
xml2_list *last_node(xml2_list **msgs) {
  xml2_list *n = *msgs;
  while (n && n->next) n = n->next;
  return n;
}

// Only KE_K_FL_SEPA is passed on from the caller's flags. KE_K_FL_BANK_ERRORS is added for payment
// by transfer alone, since the bank details are then really needed to pay.
unsigned bank_flags(unsigned flags, const char *za) {
  return KE_K_FL_BANK_359 | (is_k_firma_lists(za, kTransferKFirmaLists) ? unsigned{KE_K_FL_BANK_ERRORS} : 0u) |
         (flags & KE_K_FL_SEPA);
}

}  // namespace

// Returns the first entry with exactly this text, so "010" and "10" are different keys. The result
// points into pf's list: the caller must not free it or use it after pf is gone.
const l_xml2_el_firma_kost *ke_xml_k_firma_kost_find(const l_xml2_el_firma *pf,
                                                     const char *kost) {
  if (!pf || !kost) return nullptr;
  for (xml2_list *n = pf->kost_list; n; n = n->next) {
    const auto *e = static_cast<const l_xml2_el_firma_kost *>(n->v);
    if (e && e->kost && strcmp(e->kost, kost) == 0) return e;
  }
  return nullptr;
}

// Looks up by numeric value, unlike the search by text above. A null pf gives null.
const l_xml2_el_firma_kk *ke_xml_k_firma_kk_find(const l_xml2_el_firma *pf, int nr) {
  return pf ? l_xml2_el_firma_kk_find(pf->kk_list, nr) : nullptr;
}

// Answers whether the number belongs to a health insurer in the given month. Without a table or a
// number the answer is 0, which also means "not known"; callers for whom 0 is the bad case must
// test kk2_main themselves.
int ke_xml_k_kk2_has_bn(const mx_misc_kk2_main *kk2_main, const char *bn, int year, int mo) {
  if (!kk2_main || !bn) return 0;
  int code = 0;
  mx_misc_kk2 *kk = mx_misc_kk2_main_lookup(kk2_main, ke_xml_dec_value(bn), year, mo, &code);
  // The lookup hands over a record that has to be freed, but only the code counts here. Any code
  // other than MX_MISC_KK2_LOOKUP_UNKNOWN is taken as a hit.
  mx_misc_kk2_free(kk);
  return code != MX_MISC_KK2_LOOKUP_UNKNOWN;
}

// For numbers that must be valid but must not be an insurer's. The two tests are independent, so
// one number can give both 40 and 159. invalid_fmt must contain exactly one %s, which takes the
// reason from the validator.
void ke_xml_k_bn_check(xml2_list **msgs, const char *locator, const char *bn,
                       const char *invalid_fmt, const char *kk_text,
                       const mx_misc_kk2_main *kk2_main, int year, int mo) {
  mx_deuv_val_res res = {};
  if (mx_deuv_val_btrnr(bn, &res)) {
    char text[KE_K_TEXT_SIZE];
    snprintf(text, sizeof text, invalid_fmt, ke_xml_k_esc(res.text));
    // The finished text goes through "%s", so a percent sign in the checked value is not read as a
    // format.
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "40", locator, "%s", text);
  }
  if (ke_xml_k_kk2_has_bn(kk2_main, bn, year, mo))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "159", locator, "%s", kk_text);
}

// Returns 0 when all entries were walked, 1 after a helper failed or the master table was missing,
// and 2 when the insurer of an entry could not be determined (message 505). After 1 or 2 the
// remaining entries are not checked and the current one gets no heading.
int ke_xml_k_firma_bg2_list(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                            const char *path, const mx_misc_bg_main *bg_main, int year, int mo,
                            tev_el_estack *estack) {
  char locator[KE_K_LOCATOR_SIZE];
  if (year < 2009 && tev_xml2_el_list_count(pf->bg2_list) > 1)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "47", ke_xml_k_locator(locator, path, "%s", "BG"),
                     "Mehrere Berufsgenossenschaften sind erst ab dem Abrechnungsjahr 2009 "
                     "erlaubt");
  for (xml2_list *n = pf->bg2_list; n; n = n->next) {
    const auto *bg = static_cast<const l_xml2_el_firma_bg2 *>(n->v);
    if (!bg) continue;
    xml2_list *mark = last_node(msgs);
    char entry[KE_K_LOCATOR_SIZE];
    ke_xml_k_locator(entry, path, "%s#%s", "BG2_LIST:BG2", or_empty_k_firma_lists(bg->nr));
    // An inactive entry is treated more mildly in two places: 505 becomes a hint instead of a
    // stop, and 501 is not given at all. The other messages ignore the flag.
    const bool inactive = is_k_firma_lists(bg->fl_inaktiv, "on");
    // The number required changes with the year: from 2009 to 2021 it is the membership number,
    // from 2022 either that or the company number (unr) will do. In the later rule a gap is only a
    // hint until the December settlement, where it becomes an error.
    if (year >= 2009 && year <= 2021 && !bg->mnr)
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "49", entry,
                       "Die Mitgliedsnummer der @Berufsgenossenschaft@ muss eingetragen sein.");
    if (year >= 2022 && !bg->mnr && !bg->unr)
      ke_xml_k_msg_add(msgs, mo == 12 ? KE_K_TYPE_ERROR : KE_K_TYPE_HINT, "555", entry,
                       "Die Mitgliedsnummer und/oder Unternehmensnummer der "
                       "@Berufsgenossenschaft@ muss %s eingetragen sein.",
                       mo == 12 ? "" : "spätestens zur Dezemberabrechnung");
    if (!bg->bn)
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "500", entry,
                       "Die Betriebsnummer der @Berufsgenossenschaft@ muss eingetragen sein.");
    // A PIN is expected from 2016 on, except from the insurers in kBgWithoutPin. An entry without
    // bn is left out, because it cannot be looked up there and has already received 500.
    if (year >= 2016 && bg->bn && !bg_without_pin(bg->bn)) {
      if (bg->pin) {
        const int pin = ke_xml_dec_value(bg->pin);
        // Five digits are required, so 9999 and 100000 both give 513. It is a hint for 2016 to
        // 2018 and an error from 2019.
        if (pin < 10000 || pin > 99999)
          ke_xml_k_msg_add(msgs, year >= 2019 ? KE_K_TYPE_ERROR : KE_K_TYPE_HINT, "513", entry,
                           "Die PIN der @Berufsgenossenschaft@ muss zwischen 10000 und 99999 "
                           "liegen.");
      } else {
        // A missing PIN is an error only in December from 2017 on. December 2016 and November 2019
        // both give a hint.
        const bool late = mo == 12 && year >= 2017;
        ke_xml_k_msg_add(msgs, late ? KE_K_TYPE_ERROR : KE_K_TYPE_HINT, "512", entry,
                         "Die PIN der @Berufsgenossenschaft@ muss %s eingetragen sein.",
                         late ? "" : "bis zur Dezemberabrechnung");
      }
    }
    const mx_misc_bg *insurer = nullptr;
    if (bg->bn) {
      // The master table is needed only once an entry has a company number. Without it nothing can
      // be decided about the entry, so this is a failure of the call and not a message to the
      // user.
      if (!bg_main) {
        tev_err_push(estack, -1, "%s: cur_year %d requires bg_main", TEV_LOC, year);
        return 1;
      }
      // The record is only read and is not freed here, unlike the one from
      // mx_misc_kk2_main_lookup(). From this point a null insurer means that the entry has no bn.
      insurer = mx_misc_bg_lookup(bg_main->bg_list, ke_xml_dec_value(bg->bn));
      if (!insurer) {
        ke_xml_k_msg_add(msgs, inactive ? KE_K_TYPE_HINT : KE_K_TYPE_STOP, "505", entry,
                         "Die @Berufsgenossenschaft@ zur Betriebsnummer %s kann nicht ermittelt "
                         "werden.",
                         ke_xml_k_esc(bg->bn));
        return 2;
      }
    }
    // A membership number equal to the company number is not tested by the insurer's rules; the
    // text is then checked below as unr. With unr missing the comparison is against "", so a
    // non-empty membership number is still tested.
    if (bg->mnr && !is_k_firma_lists(bg->mnr, or_empty_k_firma_lists(bg->unr)) && insurer) {
      mx_mnrbg_vd vd = {};
      // A nonzero return means that the check itself failed. A bad membership number comes back in
      // vd.code instead and leads to message 501.
      if (mx_mnrbg(insurer, year, bg->mnr, 0, &vd, estack)) {
        tev_err_push(estack, -1, "%s: mx_mnrbg() fails", TEV_LOC);
        return 1;
      }
      // 501 is an error from 2010 on, but stays a hint in every year when the code is
      // MX_MNRBG_WRONG_PZ.
      if (vd.code != MX_MNRBG_OK && !inactive)
        ke_xml_k_msg_add(msgs,
                         year < 2010 || vd.code == MX_MNRBG_WRONG_PZ ? KE_K_TYPE_HINT
                                                                    : KE_K_TYPE_ERROR,
                         "501", entry,
                         "%s Mitgliedsnummer (%s) der @Berufsgenossenschaft@ (%s). Bitte prüfen "
                         "Sie Ihre Eingabe bzw. erfragen Sie bei Ihrer Berufsgenossenschaft die "
                         "korrekte Mitgliedsnummer.",
                         vd.code == MX_MNRBG_MISSING ? "Fehlende" : "Fehlerhafte",
                         ke_xml_k_esc(bg->mnr), ke_xml_k_esc(vd.text));
    }
    if (bg->unr) {
      mx_deuv_val_res res = {};
      // A faulty company number is a hint up to and including 2022 and an error from 2023.
      if (mx_deuv_val_unr(bg->unr, &res))
        ke_xml_k_msg_add(msgs, year <= 2022 ? KE_K_TYPE_HINT : KE_K_TYPE_ERROR, "556", entry,
                         "Die Unternehmensnummer der @Berufsgenossenschaft@ ist fehlerhaft "
                         "('%s').",
                         ke_xml_k_esc(res.text));
    }
    for (xml2_list *g = bg->gts_list; g; g = g->next) {
      const auto *gts = static_cast<const l_xml2_el_firma_bg2_gts *>(g->v);
      // Only tariff positions of another insurer matter here. The numbers are compared by value,
      // so a difference in leading zeros does not make a position foreign.
      if (!gts || ke_xml_dec_value(gts->bn) == ke_xml_dec_value(bg->bn)) continue;
      // The tests run from general to specific: the year first, then whether the entry's own
      // insurer permits foreign positions, and only then the hint 504. Each position therefore
      // gets at most one of these messages.
      if (year < 2011) {
        ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "503", entry,
                         "Die Verwendungung von Gefahrtarifstellen fremder "
                         "@Berufsgenossenschaften@ (Fremdveranlagung) ist erst ab dem Jahr 2011 "
                         "möglich.");
        continue;
      }
      if (!insurer) {
        // Without BN there is no insurer to ask (500 is given above).
        ke_xml_k_msg_add(msgs, inactive ? KE_K_TYPE_HINT : KE_K_TYPE_STOP, "505", entry,
                         "Die @Berufsgenossenschaft@ zur Betriebsnummer %s kann nicht ermittelt "
                         "werden.",
                         ke_xml_k_esc(bg->bn));
        return 2;
      }
      if (insurer->fl_gts_fremd == 0) {
        ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "506", entry,
                         "Die @Berufsgenossenschaft@ erlaubt keine Verwendung von "
                         "Gefahrtarifsstellen anderer Berufsgenossenschaften.");
        continue;
      }
      const mx_misc_bg *foreign =
          bg_main ? mx_misc_bg_lookup(bg_main->bg_list, ke_xml_dec_value(gts->bn)) : nullptr;
      // Builds the text for 504 from what is known: number and name of the foreign insurer, then "
      // - " with the position and its name if it is found for this year and month. If the insurer
      // is unknown, the number stands alone and the hint is still given.
      std::string what = std::string(or_empty_k_firma_lists(gts->bn)) + " " +
                         or_empty_k_firma_lists(foreign && foreign->adr ? foreign->adr->name : nullptr);
      const mx_misc_bg_gts *pos =
          bg_main ? mx_misc_bg_gts_find(bg_main->bg_list, ke_xml_dec_value(gts->bn), gts->gts,
                                        year, mo)
                  : nullptr;
      if (pos) what += std::string(" - ") + or_empty_k_firma_lists(pos->gts) + " " + or_empty_k_firma_lists(pos->name);
      ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "504", entry,
                       "Sie haben eine Gefahrtarifstelle einer fremden Berufsgenossenschaft (%s) "
                       "eingetragen. Dies ist bei einigen Berufsgenossenschaften erlaubt.\n\nZur "
                       "Sicherheit sollten Sie die Veranlagung zu dieser Fremd-Gefahrtarifstelle "
                       "noch einmal mit Ihrer @Berufsgenossenschaft@ absprechen.",
                       ke_xml_k_esc(what.c_str()));
    }
    heading(msgs, mark, entry, "@%s@ BG %s", or_empty_k_firma_lists(bg->nr),
            or_empty_k_firma_lists(bg->adr ? bg->adr->name : nullptr));
  }
  return 0;
}

// Nothing is checked before 2009. Bank details that are present are checked whatever the payment
// method, while missing ones are reported (48) only for payment by transfer.
void ke_xml_k_firma_bv_list(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                            const tev_xml2_cel_banken *banken, const char *path, int year) {
  if (year < 2009) return;
  for (xml2_list *n = pf->bv_list; n; n = n->next) {
    const auto *bv = static_cast<const l_xml2_el_firma_bv *>(n->v);
    if (!bv) continue;
    xml2_list *mark = last_node(msgs);
    char entry[KE_K_LOCATOR_SIZE];
    ke_xml_k_locator(entry, path, "%s#%s", "BV_LIST:BV", or_empty_k_firma_lists(bv->nr));
    if (bv->bank)
      ke_xml_k_bank(msgs, bv->bank, banken, entry, "BV-", bank_flags(flags, bv->za));
    else if (is_k_firma_lists(bv->za, kTransferKFirmaLists))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "48", entry,
                       "Bei der Zahlungsart '%s' für die berufsständische Versorgungseinrichtung "
                       "muß die @Bankverbindung@ angegeben sein.",
                       ke_xml_k_esc(bv->za));
    heading(msgs, mark, entry, "@%s@ BV %s", or_empty_k_firma_lists(bv->nr),
            or_empty_k_firma_lists(bv->adr ? bv->adr->name : nullptr));
  }
}

// Checks one health insurer; path is already that of the entry, so the locators below only add the
// element. The caller walks the list.
void ke_xml_k_firma_kk(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                       const l_xml2_el_firma_kk *kk, const tev_xml2_cel_banken *banken,
                       const char *path, const ke_xml_kk *kk_glob,
                       const mx_misc_kk2_main *kk2_main, int year, int mo) {
  TEV_ASSERT(msgs && kk);
  char locator[KE_K_LOCATOR_SIZE];
  xml2_list *mark = last_node(msgs);
  if (kk->bn) {
    ke_xml_k_locator(locator, path, "%s", "BN");
    const int bn = ke_xml_dec_value(kk->bn);
    // The table is tested first because ke_xml_k_kk2_has_bn() also gives 0 without one; every
    // number would otherwise be reported as unknown.
    if (kk2_main && !ke_xml_k_kk2_has_bn(kk2_main, kk->bn, year, mo))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "32", locator,
                       "Krankenkasse für Betriebsnummer '%s' der @Firmen-Krankenkasse@ unbekannt.",
                       ke_xml_k_esc(kk->bn));
    // The comparison is numeric, so "00000006" is read as 6 and accepted.
    if (ke_xml_dec_value(kk->nr) == 800 && bn != 6 && bn != 98000006)
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "41", locator,
                       "die @Krankenkasse 800@ darf nur mit der Betriebsnummer 00000006 oder "
                       "98000006 (Bundesknappschaft) verknüpft sein");
    if (bn == 98094032 && !is_k_firma_lists(kk->fl_inaktiv, "on"))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "147", locator,
                       "Die Krankenkasse mit der @Betriebsnr. 98094032 \"Knappschaft\"@ ist nur "
                       "für das knappschaftliche Meldeverfahren im Bergbau (Gewinnung Mineralien "
                       "und ähnlichen Stoffen) zu verwenden. Bitte prüfen Sie Ihre Eingabe. Geben "
                       "Sie ggfs. die korrekte Bundesknappschaft an.");
  }
  if (!kk->name)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "28", ke_xml_k_locator(locator, path, "%s", "NAME"),
                     "%s", "Krankenkassen-Daten unvollständig (@Name@)");
  // A missing address is only a hint. If there is one, it is checked without its name, since the
  // insurer's own name is covered by message 28.
  ke_xml_k_locator(locator, path, "%s", "ADR");
  if (!kk->adr)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "29", locator, "%s",
                     "Krankenkassen-Daten unvollständig (@Adresse@)");
  else
    ke_xml_k_adr(msgs, kk->adr, locator, "", KE_K_FL_ADR_NO_NAME | KE_K_FL_ADR_HINTS);
  // The differing number follows the opposite rule to BN: BN must be a known insurer, this one
  // must not be.
  if (kk->agkonto) {
    ke_xml_k_bn_check(msgs, ke_xml_k_locator(locator, path, "%s", "AGKONTO"), kk->agkonto,
                      "ungültige abweichende @Betriebsnummer@ (%s)",
                      "die abweichende @Betriebsnummer@ darf nicht die Betriebsnummer einer "
                      "Krankenkasse sein",
                      kk2_main, year, mo);
  }
  ke_xml_k_locator(locator, path, "%s", "BANK");
  if (kk->bank)
    ke_xml_k_bank(msgs, kk->bank, banken, locator, "", bank_flags(flags, kk->za));
  else if (is_k_firma_lists(kk->za, kTransferKFirmaLists))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "36", locator,
                     "Bei der Zahlungsart '%s' für die Krankenkasse muß die @Bankverbindung@, der "
                     "Kasse angegeben sein.",
                     ke_xml_k_esc(kk->za));
  heading(msgs, mark, path, "@%s@ %s", or_empty_k_firma_lists(kk->nr), or_empty_k_firma_lists(kk->name));
}

// Stops at the first undefined wage type, so later entries are not checked in that run. The return
// value is 0 in that case too; the caller learns of it only through the stop message 508.
int ke_xml_k_firma_la(xml2_list **msgs, const l_xml2_el_firma *pf, int year, int mo,
                      const char *path, const ke_xml_def_la *def_la, tev_el_estack *estack) {
  char locator[KE_K_LOCATOR_SIZE];
  for (xml2_list *n = pf->la_list; n; n = n->next) {
    const auto *la = static_cast<const l_xml2_el_firma_la *>(n->v);
    if (!la) continue;
    ke_xml_k_locator(locator, path, "%s#%s", "LA_LIST:LA", or_empty_k_firma_lists(la->la));
    const int nr = ke_xml_dec_value(la->la);
    // The entry itself is in the company's list: a wage type is defined
    // when the default wage types know it or the entry carries attributes.
    uint64_t attr = 0;
    // The range is tested before any lookup. The default wage types are asked first, and the
    // company's own definition only if they do not know the number and the entry has attributes.
    // Whichever lookup succeeds fills attr, which the surcharge test below uses.
    const bool defined =
        nr >= 0 && nr < KE_K_MAX_LA &&
        (ke_xml_k_la_attr(nr, nullptr, def_la, &attr, nullptr, nullptr, nullptr, nullptr) ||
         (la->attr_val && ke_xml_k_la_attr(nr, pf, nullptr, &attr, nullptr, nullptr, nullptr,
                                           nullptr)));
    if (!defined) {
      ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "508", locator, "die @Lohnart@ '%s' ist undefiniert",
                       ke_xml_k_esc(la->la));
      return 0;
    }
    // Judged by the label alone: wage type 37 gives the hint from 2004 on if its name contains
    // "frei" or "st.fr" in upper or lower case, for example "Fahrgeld steuerfrei".
    if (year >= 2004 && nr == 37 && la->name &&
        (tev_str_find_nocase(la->name, "frei") || tev_str_find_nocase(la->name, "st.fr")))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "37",
                       ke_xml_k_locator(locator, path, "%s#%s", "LA_LIST:LA", "037"),
                       "Das Fahrgeld für Fahrten mit öffentlichen Verkehrsmitteln ist ab 01.2004 "
                       "steuerpflichtig. Es kann pauschal besteuert werden.Bitte überprüfen Sie "
                       "die Beschriftung der @Lohnart '037'@!");
    // Concerns wage types whose attributes mark them as a surcharge for Sundays, holidays or
    // nights but whose fl_bg is not "on". It is a hint, as the setting may be intended.
    if (year >= 2013 && (attr & KE_K_LA_SFN_ZUSCHLAG) && !is_k_firma_lists(la->fl_bg, "on"))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "509", locator,
                       "Lohnarten für Sonn-, Feiertags- und Nachtzuschläge sind normalerweise "
                       "UV/BG-pflichtig. Bitte prüfen Sie die Angaben zur Lohnart @%s@ unter "
                       "Firmenstamm > Lohnarten.",
                       ke_xml_k_esc(la->la));
  }
  return 0;
}

namespace {

// Street, postal code and place of an address of an establishment: code and
// the text before "Die"/"ungültig".
void bs_address(xml2_list **msgs, const tev_xml2_cel_adr *adr, const char *path,
                const char *element, const char *code, const char *lead, const char *country) {
  // One row for each field holds the element name, the value, both texts and the validator, so a
  // further field needs only another row. Each invalid text must contain exactly one %s, and lead
  // must contain no percent sign, because both together become a format below.
  struct Field {
    const char *name;
    const char *value;
    const char *missing;
    const char *invalid;
    int (*check)(const char *, const char *, mx_deuv_val_res *);
  } fields[] = {
      {"STR", adr->str, "Die @Strasse@ muss angegeben werden.", "ungültige @Strasse@ (%s)",
       mx_deuv_val_str},
      {"PLZ", adr->plz, "Die @Postleitzahl@ muss angegeben werden.",
       "ungültige @Postleitzahl@ (%s)", mx_deuv_val_plz},
      {"ORT", adr->ort, "Der @Ort@ muss angegeben werden.", "ungültiger @Ort@ (%s)",
       mx_deuv_val_ort},
  };
  char locator[KE_K_LOCATOR_SIZE];
  for (const Field &f : fields) {
    ke_xml_k_locator(locator, path, "%s>%s", element, f.name);
    if (!f.value) {
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, code, locator, "%s%s", lead, f.missing);
      // A missing field has its own message and must not reach the validator.
      continue;
    }
    mx_deuv_val_res res = {};
    // The country goes to the validator unchanged. It is null for the establishment's own address
    // and the lkz of the record for a differing postal address.
    if (f.check(f.value, country, &res)) {
      std::string fmt = std::string(lead) + f.invalid;
      char text[KE_K_TEXT_SIZE];
      snprintf(text, sizeof text, fmt.c_str(), ke_xml_k_esc(res.text));
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, code, locator, "%s", text);
    }
  }
}

}  // namespace

int ke_xml_k_firma_bs(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                      const char *path, int year, int mo, const mx_misc_kk2_main *kk2_main,
                      const l_xml2_el_firma_bs *bs, tev_el_estack *estack) {
  TEV_ASSERT(msgs && bs);
  char locator[KE_K_LOCATOR_SIZE];
  // Number and address are required only for establishments with a number other than 0, so an
  // entry "000" skips this block. Its postal address and contact person are still checked.
  if (ke_xml_dec_value(bs->nr) != 0) {
    ke_xml_k_locator(locator, path, "%s", "BN");
    if (!bs->bn) {
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "550", locator,
                       "Die @Betriebsnummer@ der Betriebsstätte muss angegeben werden.");
    } else {
      ke_xml_k_bn_check(msgs, locator, bs->bn, "ungültige @Betriebsnummer@ (%s)",
                        "die @Betriebsnummer@ darf nicht die Betriebsnummer einer Krankenkasse "
                        "sein",
                        kk2_main, year, mo);
    }
    if (!bs->adr)
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "551", ke_xml_k_locator(locator, path, "%s", "ADR"),
                       "Die @Anschrift@ der Betriebsstätte muss angegeben werden.");
    else
      bs_address(msgs, bs->adr, path, "ADR", "552", "Anschrift: ", nullptr);
  }
  // The postal address is optional, but once present it must be complete. The name is tested here
  // because bs_address() covers only street, postal code and place.
  if (bs->padr) {
    if (!bs->padr->name)
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "553",
                       ke_xml_k_locator(locator, path, "%s>%s", "PADR", "NAME"),
                       "abweichende Postanschrift: Der @Name@ muss angegeben werden.");
    bs_address(msgs, bs->padr, path, "PADR", "553", "abweichende Postanschrift: ",
               bs->padr->lkz);
  }
  if (bs->asp) {
    ke_xml_k_locator(locator, path, "%s", "ASP");
    // Missing fields together give one message. A telephone number that is present is validated
    // separately, so a contact without a name and with a faulty number gets 554 twice.
    if (!bs->asp->anrede || !bs->asp->name || !bs->asp->tel)
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "554", locator,
                       "Wird ein @Ansprechpartner@ hinterlegt, müssen die Felder Anrede, Name und "
                       "Telefon angegeben werden.");
    mx_deuv_val_res res = {};
    if (bs->asp->tel && mx_deuv_val_tel(bs->asp->tel, &res))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "554", locator,
                       "Fehlerhafte @Telefonnummer des Ansprechpartners@. (%s)",
                       ke_xml_k_esc(res.text));
  }
  return 0;
}

int ke_xml_k_firma_bs_list(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                           const char *path, int year, int mo, const mx_misc_kk2_main *kk2_main,
                           tev_el_estack *estack) {
  for (xml2_list *n = pf->bs_list; n; n = n->next) {
    const auto *bs = static_cast<const l_xml2_el_firma_bs *>(n->v);
    if (!bs) continue;
    xml2_list *mark = last_node(msgs);
    char entry[KE_K_LOCATOR_SIZE];
    ke_xml_k_locator(entry, path, "%s#%s", "BS_LIST:BS", or_empty_k_firma_lists(bs->nr));
    // Faulty data does not end the loop, only a nonzero return does. The headings of
    // establishments already checked then remain in msgs.
    if (ke_xml_k_firma_bs(msgs, flags, pf, entry, year, mo, kk2_main, bs, estack)) {
      tev_err_push(estack, -1, "%s: ke_xml_k_firma_bs() fails", TEV_LOC);
      return 1;
    }
    heading(msgs, mark, entry, "@%s@ Betriebsstätte %s", or_empty_k_firma_lists(bs->nr), or_empty_k_firma_lists(bs->name));
  }
  return 0;
}
