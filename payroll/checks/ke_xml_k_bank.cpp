/*
 * Checks bank connections, addresses and long texts of payroll records and appends its findings to
 * the caller's message list. The two employee checks pick the connections to look at, one from
 * ausz_bank and la2_list, the other from bank_list, and hand each to ke_xml_k_bank with a path, a
 * text prefix and flags that set how severe a finding is. That function then tests either IBAN and
 * BIC or account number and bank code. The employee checks return 0 whatever they find; an
 * undefined wage type ends them at once with a stop message.
 */
#include "ke_xml_k_bank.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "dc2_iban.h"
#include "ke_xml_firma.h"
#include "ke_xml_k.h"
#include "ke_xml_k_la_attr.h"
#include "ke_xml_k_link.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "ke_xml_text_value.h"
#include "tev_num.h"
#include "tev_str.h"

namespace {

bool is_k_bank(const char *value, const char *text) { return value && strcmp(value, text) == 0; }
// A missing amount counts as zero, and so does a text that starts with no number, for which atof
// returns 0.
bool not_zero(const char *amount) { return amount && !tev_dbl_equal(atof(amount), 0.0); }

const char kTransfer[] = "Überweisung";
// The text adds no space after the prefix: "Auszahlung " with its own trailing space and IBAN give
// "Auszahlung Bankverbindung unvollständig (@IBAN@)".
const char kIncomplete[] = "%sBankverbindung unvollständig (@%s@)";

// Wage types that may carry a bank connection: net deduction, direct
// insurance, tax-free pension contributions.
constexpr uint64_t kBankLaMask = KE_K_LA_NETTOABZUG | KE_K_LA_DIREKTVERS | KE_K_LA_STFR_63;

bool bic_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool bic_known(const tev_xml2_cel_banken *banken, const char *bic) {
  if (tev_xml2_cel_banken_lookup(banken, bic, 1)) return true;
  // A BIC of 11 characters is 8 for the bank and 3 for the branch, so ABCDDEFF123 also counts as
  // known through ABCDDEFF. With 8 or fewer there is nothing to cut off.
  if (strlen(bic) <= 8) return false;
  const std::string first8(bic, 8);
  return tev_xml2_cel_banken_lookup(banken, first8.c_str(), 1) != nullptr;
}

void iban_mode(xml2_list **msgs, const tev_xml2_cel_bank *bank, const tev_xml2_cel_banken *banken,
               const char *path, const char *prefix, const char *type, unsigned flags) {
  char locator[KE_K_LOCATOR_SIZE];
  if (!bank->iban)
    ke_xml_k_msg_add(msgs, type, "355", ke_xml_k_locator(locator, path, "%s", "IBAN"),
                     kIncomplete, prefix, "IBAN");
  if (!bank->bic)
    ke_xml_k_msg_add(msgs, type, "356", ke_xml_k_locator(locator, path, "%s", "BIC"),
                     kIncomplete, prefix, "BIC");
  if (bank->iban && !dc2_iban_check(bank->iban))
    ke_xml_k_msg_add(msgs, type, "358", ke_xml_k_locator(locator, path, "%s", "IBAN"),
                     "%sBankverbindung: Ungültige @IBAN@ ('%s')", prefix, ke_xml_k_esc(bank->iban));
  if (bank->bic) {
    ke_xml_k_locator(locator, path, "%s", "BIC");
    const size_t len = strlen(bank->bic);
    // An empty BIC is not null and so is reported here, with 0 characters. The test does not end
    // the check: a BIC of wrong length is also searched for wrong characters.
    if (len != 8 && len != 11)
      ke_xml_k_msg_add(msgs, type, "371", locator,
                       "%sBankverbindung: Ungültiger @BIC@ '%s' mit %d Zeichen. Ein gültiger BIC "
                       "hat 8 oder 11 Zeichen.",
                       prefix, ke_xml_k_esc(bank->bic), static_cast<int>(len));
    // One message for each wrong character: abcdDEFF gives four.
    for (const char *p = bank->bic; *p; ++p) {
      if (bic_char(*p)) continue;
      const char one[2] = {*p, 0};
      ke_xml_k_msg_add(msgs, type, "371", locator,
                       "%sBankverbindung: Ungültiger @BIC@ '%s' mit unerlaubtem Zeichen '%s'.",
                       prefix, ke_xml_k_esc(bank->bic), ke_xml_k_esc(one));
    }
    // Looks up the BIC only beside a German IBAN and with a bank table at hand. An unknown one is
    // a hint even when type is error.
    if (banken && bank->iban && tev_str_ncmp_nocase(bank->iban, "DE", 2) == 0 &&
        !bic_known(banken, bank->bic))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "357", locator,
                       "%sBankverbindung: unbekannter @BIC@ ('%s')", prefix,
                       ke_xml_k_esc(bank->bic));
  }
  // fl_sepa_warn holds a text, shown in the message. The employee checks below do not pass
  // KE_K_FL_BANK_359, so their hint carries code 358, which an invalid IBAN has too.
  if (bank->fl_sepa_warn)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, (flags & KE_K_FL_BANK_359) ? "359" : "358",
                     ke_xml_k_locator(locator, path, "%s", "IBAN"),
                     "%sBankverbindung: ermittelte @IBAN@ kontrollieren (%s)", prefix,
                     ke_xml_k_esc(bank->fl_sepa_warn));
}

void account_mode(xml2_list **msgs, const tev_xml2_cel_bank *bank,
                  const tev_xml2_cel_banken *banken, const char *path, const char *prefix,
                  const char *type) {
  char locator[KE_K_LOCATOR_SIZE];
  if (!bank->konto)
    ke_xml_k_msg_add(msgs, type, "1", ke_xml_k_locator(locator, path, "%s", "KONTO"),
                     kIncomplete, prefix, "Kontonummer");
  if (!bank->blz)
    ke_xml_k_msg_add(msgs, type, "2", ke_xml_k_locator(locator, path, "%s", "BLZ"), kIncomplete,
                     prefix, "Bankleitzahl");
  // Without a bank table the bank code is not looked up; an unknown one stays a hint whatever type
  // says.
  if (bank->blz && banken && !tev_xml2_cel_banken_lookup(banken, bank->blz, 0))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "3", ke_xml_k_locator(locator, path, "%s", "BLZ"),
                     "%s Unbekannte @Bankleitzahl@ ('%s')", prefix, ke_xml_k_esc(bank->blz));
}

// "Lohnart <LA> " with the record's wage type made safe.
std::string la_prefix(const char *la) { return std::string("Lohnart ") + ke_xml_k_esc(la) + " "; }

}  // namespace

void ke_xml_k_bank(xml2_list **msgs, const tev_xml2_cel_bank *bank,
                   const tev_xml2_cel_banken *banken, const char *path, const char *prefix,
                   unsigned flags) {
  TEV_ASSERT(msgs);
  // No connection, no message: a caller that demands one reports its absence itself, as the
  // employee checks do with 66 and 174.
  if (!bank) return;
  if (!prefix) prefix = "";
  // Sets the type for missing or malformed fields; unknown banks and IBANs to be verified are
  // hints in either case.
  const char *type = (flags & KE_K_FL_BANK_ERRORS) ? KE_K_TYPE_ERROR : KE_K_TYPE_HINT;
  if (flags & KE_K_FL_SEPA)
    iban_mode(msgs, bank, banken, path, prefix, type, flags);
  else
    account_mode(msgs, bank, banken, path, prefix, type);
  // Purpose and recipient are demanded only on request; the employee checks below do not set this
  // flag.
  if (flags & KE_K_FL_BANK_EMPF) {
    char locator[KE_K_LOCATOR_SIZE];
    if (!bank->vzweck)
      ke_xml_k_msg_add(msgs, type, "4", ke_xml_k_locator(locator, path, "%s", "VZWECK"),
                       kIncomplete, prefix, "Verwendungszweck");
    if (!bank->empf)
      ke_xml_k_msg_add(msgs, type, "5", ke_xml_k_locator(locator, path, "%s", "EMPF"),
                       kIncomplete, prefix, "Empfänger");
  }
}

int ke_xml_k_adr(xml2_list **msgs, const tev_xml2_cel_adr *adr, const char *path,
                 const char *prefix, unsigned flags) {
  TEV_ASSERT(msgs);
  // The check runs only when the caller asks for hints or errors; with both flags set, hints win.
  if (!adr || !(flags & (unsigned{KE_K_FL_ADR_HINTS} | unsigned{KE_K_FL_ADR_ERRORS}))) return 0;
  if (!prefix) prefix = "";
  const char *type = (flags & KE_K_FL_ADR_HINTS) ? KE_K_TYPE_HINT : KE_K_TYPE_ERROR;
  static const char kText[] = "%sAdresse unvollständig (@%s@)";
  char locator[KE_K_LOCATOR_SIZE];
  if (!(flags & KE_K_FL_ADR_NO_NAME) && !adr->name)
    ke_xml_k_msg_add(msgs, type, "6", ke_xml_k_locator(locator, path, "%s", "NAME"), kText,
                     prefix, "Name");
  if (!adr->str)
    ke_xml_k_msg_add(msgs, type, "7", ke_xml_k_locator(locator, path, "%s", "STR"), kText, prefix,
                     "Straße");
  if (!adr->plz)
    ke_xml_k_msg_add(msgs, type, "8", ke_xml_k_locator(locator, path, "%s", "PLZ"), kText, prefix,
                     "PLZ");
  if (!adr->ort)
    ke_xml_k_msg_add(msgs, type, "9", ke_xml_k_locator(locator, path, "%s", "ORT"), kText, prefix,
                     "Ort");
  return 0;
}

void ke_xml_k_text(xml2_list **msgs, const char *text, const char *path, const char *prefix,
                   const char *element) {
  TEV_ASSERT(msgs);
  if (!text || !*text) return;
  static const char kBreak[] = "&tev_nl;";
  int breaks = 0;
  for (const char *p = strstr(text, kBreak); p; p = strstr(p + sizeof kBreak - 1, kBreak)) breaks++;
  // Breaks are counted, not lines: 9 breaks make 10 lines and pass, 10 breaks make 11 lines and
  // give the hint.
  if (breaks < 10) return;
  char locator[KE_K_LOCATOR_SIZE];
  ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "10", ke_xml_k_locator(locator, path, "%s", element),
                   "%s mehr als 10 Textzeilen angegeben", prefix ? prefix : "");
}

int ke_xml_k_personal_ke8_bank(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                               const l_xml2_el_personal *pp,
                               const tev_xml2_cel_banken *banken, const char *path, int kind,
                               const ke_xml_def_la *def_la, const mx_const *pc, int year,
                               int mo, tev_el_estack *estack) {
  TEV_ASSERT(msgs);
  TEV_ASSERT(pp);
  const unsigned sepa = flags & KE_K_FL_SEPA;
  char locator[KE_K_LOCATOR_SIZE];
  char href[KE_K_LOCATOR_SIZE];
  char link[KE_K_LOCATOR_SIZE];
  char bank_path[KE_K_LOCATOR_SIZE];
  // The check goes on without a payment method: is_k_bank is false for null, so 66 is not added to
  // this message.
  if (!pp->za)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "63", ke_xml_k_locator(locator, path, "%s", "ZA"),
                     "%s", "Personal-Daten unvollständig (@Zahlungsart@)");
  ke_xml_k_locator(bank_path, path, "%s", "AUSZ_BANK");
  ke_xml_k_link(link, sizeof link, "Auszahlungs-Bankverbindung", bank_path);
  if (is_k_bank(pp->za, kTransfer)) {
    if (pp->ausz_bank)
      ke_xml_k_bank(msgs, pp->ausz_bank, banken, bank_path, "Auszahlung ",
                    KE_K_FL_BANK_ERRORS | sepa);
    else
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "66", ke_xml_k_locator(locator, path, "%s", "ZA"),
                       "@Zahlungsart@ '%s' ohne %s", kTransfer, link);
  }
  // An advance needs the payout connection too, whatever the payment method. With a transfer and
  // an advance the same connection is checked twice, and a missing IBAN appears once under
  // Auszahlung and once under Abschlag.
  if (not_zero(pp->abschlag)) {
    if (pp->ausz_bank)
      ke_xml_k_bank(msgs, pp->ausz_bank, banken, bank_path, "Abschlag ",
                    KE_K_FL_BANK_ERRORS | sepa);
    else
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "174",
                       ke_xml_k_locator(locator, path, "%s", "ABSCHLAG"), "@Abschlag@ ohne %s",
                       link);
  }
  bool la97 = false;
  for (xml2_list *n = pp->la2_list; n; n = n->next) {
    const auto *la2 = static_cast<const l_xml2_el_personal_la2 *>(n->v);
    // Entries without a connection or not valid in year and mo are passed over, so they do not
    // count for la97 either.
    if (!la2 || !la2->bank || !l_xml2_el_personal_la2_is_valid(pp->la2_list, la2, year, mo))
      continue;
    const char *la_text = la2->la ? la2->la : "";
    ke_xml_k_locator(locator, path, "%s#%s>%s", "LA2_LIST:LA", la_text, "LA");
    const int la = ke_xml_dec_value(la_text);
    uint64_t attr = 0;
    if (la < 0 || la >= KE_K_MAX_LA ||
        !ke_xml_k_la_attr(la, pf, def_la, &attr, nullptr, nullptr, nullptr, nullptr)) {
      ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "127", locator, "Lohnart %s undefiniert",
                       ke_xml_k_esc(la_text));
      // A stop message ends the check at once: later entries are not looked at and the hint 119 is
      // not given.
      return 0;
    }
    if (!(attr & kBankLaMask))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "67", locator,
                       "Lohnart %s nicht als Bankverbindung möglich", ke_xml_k_esc(la_text));
    // With KE_K_FL_UMS_PLAIN set, an entry whose betrag and std_satz are both zero or missing gets
    // hints; one with a betrag of 50.00 gets errors. Without the flag, missing or malformed fields
    // are errors.
    unsigned bank_flags = sepa;
    if (!(flags & KE_K_FL_UMS_PLAIN) || not_zero(la2->betrag) || not_zero(la2->std_satz))
      bank_flags |= KE_K_FL_BANK_ERRORS;
    ke_xml_k_locator(href, path, "%s#%s>%s", "LA2_LIST:LA", la_text, "BANK");
    // The temporary string of la_prefix lives until the call ends, so its c_str stays valid
    // throughout.
    ke_xml_k_bank(msgs, la2->bank, banken, href, la_prefix(la_text).c_str(), bank_flags);
    if (la == 97) la97 = true;
  }
  // A debt or either flag is enough to raise the hint; only an entry for wage type 97 that got
  // through the loop prevents it.
  if (!la97 && (not_zero(pp->pf_schuld) || is_k_bank(pp->pf_fl_unterhalt, "on") ||
                is_k_bank(pp->pf_fl_vinsolvenz, "on"))) {
    const bool unterhalt = is_k_bank(pp->pf_fl_unterhalt, "on");
    // Unterhalt comes first when both flags are on. The link then leads to PF_FL_UNTERHALT, in the
    // other two cases to PF_SCHULD.
    const char *caption = unterhalt                         ? "Unterhaltspfändung"
                          : is_k_bank(pp->pf_fl_vinsolvenz, "on") ? "Privatinsolvenz"
                                                            : "Pfändung";
    ke_xml_k_locator(href, path, "%s", unterhalt ? "PF_FL_UNTERHALT" : "PF_SCHULD");
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "119",
                     ke_xml_k_locator(locator, path, "%s#%s>%s", "LA2_LIST:LA", "097", "LA"),
                     "%s ohne eine @Bankverbindung@ zur Überweisung unter Lohnart 97 eingetragen.",
                     ke_xml_k_link(link, sizeof link, caption, href));
  }
  return 0;
}

int ke_xml_k_personal_bank(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                           const l_xml2_el_personal *pp, const tev_xml2_cel_banken *banken,
                           const char *path, int kind, const ke_xml_def_la *def_la,
                           const mx_const *pc, tev_el_estack *estack) {
  TEV_ASSERT(msgs);
  TEV_ASSERT(pp);
  const unsigned sepa = flags & KE_K_FL_SEPA;
  char locator[KE_K_LOCATOR_SIZE];
  char href[KE_K_LOCATOR_SIZE];
  char link[KE_K_LOCATOR_SIZE];
  if (!pp->za)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "63", ke_xml_k_locator(locator, path, "%s", "ZA"),
                     "%s", "Personal-Daten unvollständig (@Zahlungsart@)");
  // For another kind the check ends with the payment method and leaves bank_list alone.
  if (kind != 0) return 0;
  bool fix = false, la97 = false;
  for (xml2_list *n = pp->bank_list; n; n = n->next) {
    const auto *bp = static_cast<const l_xml2_el_personal_bank *>(n->v);
    // Entries without wage type or bank connection come only from damaged
    // files: there is nothing to check in them.
    if (!bp || !bp->la || !bp->bank) continue;
    // Start values for the FIX entry, whose missing fields are errors; the branch for wage types
    // replaces both.
    std::string prefix = "Netto";
    unsigned bank_flags = KE_K_FL_BANK_ERRORS;
    if (is_k_bank(bp->la, "FIX")) {
      fix = true;
    } else {
      ke_xml_k_locator(locator, path, "%s#%s>%s", "BANK_LIST:BANK", bp->la, "LA");
      const int la = ke_xml_dec_value(bp->la);
      uint64_t attr = 0;
      if (la < 0 || la >= KE_K_MAX_LA ||
          !ke_xml_k_la_attr(la, pf, def_la, &attr, nullptr, nullptr, nullptr, nullptr)) {
        ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "127", locator, "Lohnart %s undefiniert",
                         ke_xml_k_esc(bp->la));
        return 0;
      }
      if (!(attr & kBankLaMask))
        ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "67", locator,
                         "Lohnart %s nicht als Bankverbindung möglich", ke_xml_k_esc(bp->la));
      prefix = la_prefix(bp->la);
      // Findings on a wage type's connection are hints here, whatever its amounts.
      bank_flags = 0;
      if (la == 97) la97 = true;
    }
    ke_xml_k_locator(href, path, "%s#%s>%s", "BANK_LIST:BANK", bp->la, "BANK");
    ke_xml_k_bank(msgs, bp->bank, banken, href, prefix.c_str(), bank_flags | sepa);
  }
  // A FIX entry ends the check: the three messages below come only without one.
  if (fix) return 0;
  // link is built once for both errors below and is written over for the hint at the end.
  ke_xml_k_link(link, sizeof link, "Netto-Bankverbindung",
                ke_xml_k_locator(href, path, "%s#%s", "BANK_LIST:BANK", "99"));
  if (is_k_bank(pp->za, kTransfer))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "66", ke_xml_k_locator(locator, path, "%s", "ZA"),
                     "@Zahlungsart@ '%s' ohne %s (%s)", kTransfer, link, "FIX");
  if (not_zero(pp->abschlag))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "174",
                     ke_xml_k_locator(locator, path, "%s", "ABSCHLAG"), "@Abschlag@ ohne %s (%s)",
                     link, "FIX");
  // Goes by pf_schuld alone; the two flags that the other employee check reads play no part here.
  if (!la97 && not_zero(pp->pf_schuld))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "119",
                     ke_xml_k_locator(locator, path, "%s#%s", "BANK_LIST:BANK", "97"),
                     "%s ohne eine @Bankverbindung@ zur Überweisung  unter Lohnart 97 "
                     "eingetragen.",
                     ke_xml_k_link(link, sizeof link, "Pfändung",
                                   ke_xml_k_locator(href, path, "%s", "PF_SCHULD")));
  return 0;
}
