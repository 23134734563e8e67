/*
 * Derives a German IBAN and BIC from a bank code and an account number, and looks banks up in one
 * process-wide linked list. dc2_iban_create pads the account to ten digits and picks a rule, first
 * by certain digits of the bank code, otherwise by the rule number in the bank list. A rule may
 * rewrite the padded account in place and put another bank code into new_blz; BIC and check digits
 * are then taken from the resulting pair. The list must be installed with dc2_banken_list_set
 * before the first lookup or derivation.
 */
#include "dc2_iban.h"

#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dc2_iban_methods.h"
#include "dc2_iban_registry.h"
#include "dc2_iban_tables.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"

namespace {

// Only the pointer is atomic. Lookups walk the nodes without a lock and return pointers into them,
// so an installed list must stay alive and unchanged while anyone uses it or its texts.
std::atomic<xml2_list *> banken_list{nullptr};

// An empty text passes too, so callers that need at least one digit must test the length
// themselves.
bool digits_only(const char *s) { return strspn(s, "0123456789") == strlen(s); }

// Text order equals numeric order only because account and bounds are digit strings of the same
// width. Both bounds are inclusive.
bool in_range(const char *a, const char *lo, const char *hi) {
  return strcmp(a, lo) >= 0 && strcmp(a, hi) <= 0;
}

bool is(const char *a, const char *b) { return strcmp(a, b) == 0; }

// Decimal number of a whole text, or -1.
int decimal(const char *s) {
  // Six digits at most keep atoi within int. A text such as "?" or "E4" gives -1, which callers
  // treat as no usable number.
  if (!s || !*s || !digits_only(s) || strlen(s) > 6) return -1;
  return atoi(s);
}

// Null means the table has no row for this account, which then stays as it is. The 11 bytes are
// ten digits and the terminating zero.
void replace_account(char *account, const char *from_table) {
  if (from_table) memcpy(account, from_table, 11);
}

void replace_if(char *account, const char *old_account, const char *new_account) {
  if (is(account, old_account)) memcpy(account, new_account, 11);
}

// Rule for bank codes with fourth digit 4 or 8.
int rule_48(const char *blz, char *account) {
  if (is(blz, "50040033")) return DC2_IBAN_NOT_ALLOWED;
  // The table comes before the range test and the check method, so a listed account is accepted
  // without either.
  if (const char *repl = dc2_iban_table_replace(dc2_iban_rule48_accounts, blz, account)) {
    replace_account(account, repl);
    return DC2_IBAN_OK;
  }
  // Without the whole published tables: the refused account range counts at
  // every such bank, and a short account (fewer than six digits, the kind the
  // replacement table lists) that is not among the rows here gets no IBAN,
  // since a check method passes such accounts too easily to tell.
  if (in_range(account, "0998000000", "0999499999") &&
      (!dc2_iban_rule48_no_iban.complete || dc2_iban_table_has_blz(dc2_iban_rule48_no_iban, blz)))
    return DC2_IBAN_NOT_ALLOWED;
  // For example 12345 is padded to 0000012345, sorts below the bound and is refused, while 100000
  // goes on to the check method.
  if (!dc2_iban_rule48_accounts.complete && strcmp(account, "0000100000") < 0)
    return DC2_IBAN_NOT_ALLOWED;
  // The method's numeric results are the DC2_IBAN_ codes themselves (0, 1, 11, 52, 53, 54) and
  // pass through untranslated. An unknown method, -1, ends as 1, DC2_IBAN_ERR.
  return dc2_iban_rule48_method(dc2_bank_berechnmtd(blz), account);
}

// Rules 31 to 35: the account's first three digits choose the branch.
int rule_branch(int rule, const char *blz, char *account, char *new_blz) {
  // Only methods 95 and 99 are tested here; with any other method the account goes on unchecked.
  int method = dc2_bank_berechnmtd(blz);
  if (method == 95 && dc2_iban_method_95(account) != 0) return DC2_IBAN_CHECK_DIGIT;
  if (method == 99 && dc2_iban_method_99(account) != 0) return DC2_IBAN_CHECK_DIGIT;
  // A leading zero gives no branch prefix, so new_blz stays empty and the given bank code is kept.
  // Rule 31 refuses all these accounts; the other rules refuse just the 08 range, with one bank
  // excepted under rule 33.
  if (account[0] == '0') {
    if (rule == 31) return DC2_IBAN_NOT_ALLOWED;
    if (!in_range(account, "0800000000", "0899999999")) return DC2_IBAN_OK;
    return rule == 33 && is(blz, "70020270") ? DC2_IBAN_OK : DC2_IBAN_NOT_ALLOWED;
  }
  if (const char *branch = dc2_iban_table_branch(account)) {
    strcpy(new_blz, branch);
    return DC2_IBAN_OK;
  }
  // An unlisted prefix of an incomplete table: no IBAN calculation.
  return dc2_iban_branches.complete ? DC2_IBAN_ERR : DC2_IBAN_NOT_ALLOWED;
}

int rule_36(char *account, char *new_blz) {
  // Set before the ranges are tested, so the replacement code also applies when the account is
  // refused.
  strcpy(new_blz, "21050000");
  // Six-digit accounts move three places to the left: 0000123456 gives "0123456" from offset 3,
  // then "000", so 0123456000. The last copy of four bytes brings the terminating zero.
  if (in_range(account, "0000100000", "0000899999")) {
    char moved[11];
    memcpy(moved, account + 3, 7);
    memcpy(moved + 7, "000", 4);
    memcpy(account, moved, 11);
    return DC2_IBAN_OK;
  }
  static const char *const ok[][2] = {{"0030000000", "0059999999"}, {"0100000000", "0899999999"},
                                      {"7000000000", "7099999999"}, {"8500000000", "8599999999"},
                                      {"9000000000", "9999999999"}};
  static const char *const refused[][2] = {
      {"0000000000", "0000099999"}, {"0000900000", "0029999999"}, {"0060000000", "0099999999"},
      {"0900000000", "0999999999"}, {"2000000000", "2999999999"}, {"7100000000", "8499999999"},
      {"8600000000", "8999999999"}};
  for (const auto &r : ok)
    if (in_range(account, r[0], r[1])) return DC2_IBAN_OK;
  for (const auto &r : refused)
    if (in_range(account, r[0], r[1])) return DC2_IBAN_NOT_ALLOWED;
  // Reached by accounts starting with 1 or with 3 to 6, which neither table covers; they are
  // accepted unchanged.
  return DC2_IBAN_OK;
}

int rule_42(const char *account) {
  // At most eight significant digits are allowed.
  if (strncmp(account, "00", 2) != 0) return DC2_IBAN_NOT_ALLOWED;
  // The last five digits must be at least 01000. This comes before the final test, which alone
  // would accept 0012300999 for its zero in sixth place.
  if (in_range(account + 5, "00000", "00999")) return DC2_IBAN_NOT_ALLOWED;
  // Both ranges have a 6 in sixth place and would fail the last test, so they must be accepted
  // before it.
  if (in_range(account, "0050462000", "0050463999") ||
      in_range(account, "0050469000", "0050469999"))
    return DC2_IBAN_OK;
  return account[5] == '0' ? DC2_IBAN_OK : DC2_IBAN_NOT_ALLOWED;
}

int rule_49(const char *blz, char *account) {
  // The last six digits go to the front when the fifth is 9: 0001991234 becomes 9912340001. Such
  // an account skips the replacement table.
  if ((is(blz, "30060010") || is(blz, "40060000") || is(blz, "57060000")) && account[4] == '9') {
    char rotated[11];
    memcpy(rotated, account + 4, 6);
    memcpy(rotated + 6, account, 4);
    rotated[10] = '\0';
    memcpy(account, rotated, 11);
    return DC2_IBAN_OK;
  }
  replace_account(account, dc2_iban_table_replace(dc2_iban_rule49_accounts, blz, account));
  return DC2_IBAN_OK;
}

int rule_53(const char *blz, char *account, char *new_blz, char *bic_out) {
  const char *repl = dc2_iban_table_replace(dc2_iban_rule53_accounts, blz, account);
  // Without a row the account keeps its bank code, but that can be trusted as final only when the
  // table is complete.
  if (!repl) return dc2_iban_rule53_accounts.complete ? DC2_IBAN_OK : DC2_IBAN_NOT_ALLOWED;
  replace_account(account, repl);
  strcpy(new_blz, "60050101");
  // Filling the BIC here makes dc2_iban_create skip its own lookup in the bank list.
  if (bic_out) strcpy(bic_out, "SOLADEST600");
  return DC2_IBAN_OK;
}

// The bank's IBAN rule from the bank list.
int rule_by_number(const char *blz, char *account, char *new_blz, char *bic_out) {
  // A bank without a readable rule yields -1 and falls to the default case, so the caller learns
  // that no rule was applied.
  int rule = dc2_bank_ibanrule(blz);
  switch (rule) {
    case 0:
      return DC2_IBAN_OK;
    case 1:
      return DC2_IBAN_NOT_ALLOWED;
    case 4:
      replace_account(account, dc2_iban_table_replace(dc2_iban_rule4_accounts, blz, account));
      return DC2_IBAN_OK;
    // No replacement value equals a later search value, so at most one of the four calls takes
    // effect. The check digit is then tested on the replaced number, and only method 00 fits this
    // rule.
    case 6:
      replace_if(account, "0001111111", "0020228888");
      replace_if(account, "0007777777", "0903286003");
      replace_if(account, "0034343434", "1000506517");
      replace_if(account, "0000070000", "0018180018");
      if (dc2_bank_berechnmtd(blz) != 0) return DC2_IBAN_ERR;
      return dc2_iban_method_00(account) == 0 ? DC2_IBAN_OK : DC2_IBAN_CHECK_DIGIT;
    case 7:
      replace_account(account, dc2_iban_table_replace(dc2_iban_rule7_accounts, blz, account));
      return DC2_IBAN_OK;
    // Here and in the other cases that only fill new_blz, the account is kept and the IBAN is
    // built with the new bank code.
    case 8:
      strcpy(new_blz, "50020200");
      return DC2_IBAN_OK;
    case 10:
      if (is(blz, "50050201")) {
        replace_if(account, "0000002000", "0000222000");
        replace_if(account, "0000800000", "0000180802");
      }
      return DC2_IBAN_OK;
    case 11:
      replace_if(account, "0000001000", "0008010001");
      replace_if(account, "0000047800", "0000047803");
      return DC2_IBAN_OK;
    case 13:
      strcpy(new_blz, "30050000");
      return DC2_IBAN_OK;
    case 14:
      strcpy(new_blz, "30060601");
      return DC2_IBAN_OK;
    case 16:
      replace_if(account, "0000300000", "0018128012");
      return DC2_IBAN_OK;
    case 22:
      if (is(blz, "43060967")) replace_if(account, "0001111111", "2222200000");
      return DC2_IBAN_OK;
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
      return rule_branch(rule, blz, account, new_blz);
    case 36:
      return rule_36(account, new_blz);
    case 42:
      return rule_42(account);
    case 43:
      if (is(blz, "60651070")) strcpy(new_blz, "66650085");
      return DC2_IBAN_OK;
    case 44:
      replace_if(account, "0000000202", "0002282022");
      return DC2_IBAN_OK;
    case 46:
      strcpy(new_blz, "31010833");
      return DC2_IBAN_OK;
    case 47:
      // Exactly eight significant digits are moved two places to the left: 0012345678 becomes
      // 1234567800. Shorter and longer accounts stay as they are.
      if (account[0] == '0' && account[1] == '0' && account[2] != '0') {
        char moved[11];
        memcpy(moved, account + 2, 8);
        memcpy(moved + 8, "00", 3);
        memcpy(account, moved, 11);
      }
      return DC2_IBAN_OK;
    case 49:
      return rule_49(blz, account);
    case 51:
      replace_account(account, dc2_iban_table_replace(dc2_iban_rule51_accounts, blz, account));
      return DC2_IBAN_OK;
    case 53:
      return rule_53(blz, account, new_blz, bic_out);
    default:  // no special handling, or a bank not in the list
      return DC2_IBAN_NO_RULE;
  }
}

// Check digits of "DE" + bank code + account: the 24-digit number of bank
// code, account and "131400" modulo 97, subtracted from 98.
int check_digits(const char *blz, const char *account) {
  // 8 + 10 + 6 digits and the terminating zero. In "131400", 13 and 14 stand for D and E and 00
  // for the check digits still to be found.
  char number[25];
  memcpy(number, blz, 8);
  memcpy(number + 8, account, 10);
  memcpy(number + 18, "131400", 7);
  uint32_t r = 0;
  // Reducing after each digit keeps the value small, so the 24-digit number never has to exist as
  // an integer. Bank code 50070010 with account 0092777202 leaves 18, giving check digits 80;
  // results lie between 2 and 98.
  for (const char *p = number; *p; p++) r = (r * 10 + static_cast<uint32_t>(*p - '0')) % 97;
  return static_cast<int>(98 - r);
}

}  // namespace

void dc2_banken_list_set(xml2_list *list) { banken_list.store(list); }

xml2_list *dc2_banken_list() { return banken_list.load(); }

const char *dc2_bank_bic(const char *blz) {
  TEV_ASSERT(dc2_banken_list());
  if (!blz || !*blz) return nullptr;
  for (const xml2_list *n = dc2_banken_list(); n; n = n->next) {
    const auto *b = static_cast<const tev_xml2_cel_bank *>(n->v);
    // A matching row without a BIC does not end the search, since a later row of the same code may
    // have one.
    if (b && b->blz && is(b->blz, blz) && b->bic && *b->bic) return b->bic;
  }
  return nullptr;
}

const tev_xml2_cel_bank *dc2_bank_row(const char *blz) {
  TEV_ASSERT(dc2_banken_list());
  if (!blz || !*blz) return nullptr;
  const tev_xml2_cel_bank *first = nullptr;
  for (const xml2_list *n = dc2_banken_list(); n; n = n->next) {
    const auto *b = static_cast<const tev_xml2_cel_bank *>(n->v);
    if (!b || !b->blz || !is(b->blz, blz)) continue;
    if (b->bic && *b->bic) return b;
    // Kept as the fallback in case no row of this code has a BIC.
    if (!first) first = b;
  }
  return first;
}

const char *dc2_bank_blz(const char *bic) {
  TEV_ASSERT(dc2_banken_list());
  if (!bic || !*bic) return nullptr;
  // Room for eight characters, "XXX" and the terminating zero.
  char full[12];
  if (strlen(bic) == 8) {
    tev_sprintf(full, sizeof full, "%sXXX", bic);
    bic = full;
  }
  for (const xml2_list *n = dc2_banken_list(); n; n = n->next) {
    const auto *b = static_cast<const tev_xml2_cel_bank *>(n->v);
    if (b && b->bic && is(b->bic, bic)) return b->blz;
  }
  return nullptr;
}

int dc2_bank_berechnmtd(const char *blz) {
  TEV_ASSERT(dc2_banken_list());
  if (!blz || !*blz) return -1;
  for (const xml2_list *n = dc2_banken_list(); n; n = n->next) {
    const auto *b = static_cast<const tev_xml2_cel_bank *>(n->v);
    // Rows with an empty method are skipped, but the first non-empty one decides, even if it is
    // not decimal and so gives -1.
    if (b && b->blz && is(b->blz, blz) && b->berechnmtd && *b->berechnmtd)
      return decimal(b->berechnmtd);
  }
  return -1;
}

int dc2_bank_ibanrule(const char *blz) {
  TEV_ASSERT(dc2_banken_list());
  if (!blz || !*blz) return -1;
  for (const xml2_list *n = dc2_banken_list(); n; n = n->next) {
    const auto *b = static_cast<const tev_xml2_cel_bank *>(n->v);
    // Unlike the method lookup, the first row of the code decides alone: an empty rule there means
    // 0, and later rows are not asked.
    if (b && b->blz && is(b->blz, blz)) return b->ibanrule && *b->ibanrule ? decimal(b->ibanrule) : 0;
  }
  return -1;
}

int dc2_iban_create(const char *country, const char *blz, const char *account, char *iban_out,
                    char *bic_out) {
  TEV_ASSERT(iban_out);
  if (!country || !blz || !account) {
    iban_out[0] = '\0';
    if (bic_out) bic_out[0] = '\0';
    return DC2_IBAN_NOT_ALLOWED;
  }
  // From here to the digit test, the error returns leave both output buffers untouched, so read
  // the result code before the buffers.
  if (!is(country, "DE")) return DC2_IBAN_ERR;  // "AT" and "CH" are not supported either
  if (strlen(blz) != 8 || strlen(account) > 10) return DC2_IBAN_ERR;
  // Only digits make a bank code or account number.
  if (!digits_only(blz) || !digits_only(account)) return DC2_IBAN_ERR;

  char acc[11];
  size_t al = strlen(account);
  // The length test above keeps 10 - al from wrapping around. "123456" becomes 0000123456, and al
  // + 1 also copies the terminating zero.
  memset(acc, '0', 10 - al);
  memcpy(acc + 10 - al, account, al + 1);
  char new_blz[9] = "";
  if (bic_out) bic_out[0] = '\0';
  int rc = DC2_IBAN_OK;
  bool fixed = false;

  // The fourth digit is tested before the bank list, so these banks never reach rule_by_number,
  // whatever rule the list gives them.
  if (blz[3] == '7') {
    // This one account has a fixed IBAN, written further down after the BIC lookup. The two bank
    // codes named next take the account without any check.
    if (is(blz, "50070010") && is(acc, "0000009999")) {
      fixed = true;
    } else if (!is(blz, "12070070") && !is(blz, "12070088")) {
      rc = dc2_iban_correct_63(acc);
    }
  } else if (is(blz, "76026000")) {
    rc = dc2_iban_correct_63(acc);
    // An account that fails method 63 but passes method 06 is valid but gets no IBAN, which is
    // reported differently from a wrong check digit.
    if (rc == DC2_IBAN_CHECK_DIGIT && dc2_iban_method_06(acc) == 0) rc = DC2_IBAN_NOT_ALLOWED;
  } else if (is(blz, "10020000")) {
    rc = DC2_IBAN_NOT_ALLOWED;
  } else if (blz[3] == '4' || blz[3] == '8') {
    rc = rule_48(blz, acc);
    // The BIC is set whatever the rule returned, and being non-empty it stops the lookup below.
    if (strncmp(blz + 3, "400", 3) == 0 && bic_out) strcpy(bic_out, "COBADEFFXXX");
  } else {
    rc = rule_by_number(blz, acc, new_blz, bic_out);
  }

  // An empty new_blz means the rule kept the bank code. The BIC must belong to the code that goes
  // into the IBAN, so the lookup uses this one.
  const char *use_blz = *new_blz ? new_blz : blz;
  if (bic_out && !*bic_out) {
    if (const char *bic = dc2_bank_bic(use_blz)) {
      strncpy(bic_out, bic, 11);
      bic_out[11] = '\0';
    }
  }
  if (fixed) {
    strcpy(iban_out, "DE80500700100092777202");
    return DC2_IBAN_OK;
  }
  if (strlen(acc) != 10 || strlen(use_blz) != 8) return DC2_IBAN_ERR;
  // 2 + 2 + 8 + 10 characters make 22, plus the terminating zero. The IBAN is written even when rc
  // is a refusal or a check-digit error, so a filled buffer alone does not mean success.
  int n = snprintf(iban_out, 23, "DE%02d%8s%10s", check_digits(use_blz, acc), use_blz, acc);
  if (n != 22) return DC2_IBAN_ERR;
  return rc;
}

int dc2_iban_check(const char *iban) {
  return iban && dc2_iban_verdict(iban, nullptr, nullptr) == DC2_IBAN_V_OK ? 1 : 0;
}

int dc2_iban_split(const char *iban, char *blz_out, char *account_out) {
  // Only prefix and length are tested, not digits or check digits; dc2_iban_check does that.
  if (!iban || strncmp(iban, "DE", 2) != 0 || strlen(iban) != 22) return 1;
  TEV_ASSERT(blz_out && account_out);
  memcpy(blz_out, iban + 4, 8);
  blz_out[8] = '\0';
  memcpy(account_out, iban + 12, 10);
  account_out[10] = '\0';
  return 0;
}
