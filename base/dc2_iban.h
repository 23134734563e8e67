#pragma once
// German IBAN and BIC derivation from bank code and account number after the
// Bundesbank's IBAN rules, IBAN validation (ISO 13616, ISO 7064 MOD 97-10),
// splitting of a German IBAN and the lookups in the program-wide bank list.
// No error stack: every failure is a result code.

#include "tev_xml2_desc.h"

struct tev_xml2_cel_bank;

// Result codes of dc2_iban_create.
enum {
  DC2_IBAN_OK = 0,             // IBAN (and BIC when found) derived
  DC2_IBAN_ERR = 1,            // not derived (input, formatting, method does not fit the rule)
  DC2_IBAN_CHECK_DIGIT = 11,   // the account's check digit is wrong
  DC2_IBAN_NOT_ALLOWED = 12,   // no IBAN may (or can, here) be derived for bank or account
  DC2_IBAN_SHIFTED = 51,       // derived after shifting the account one digit to the right
  DC2_IBAN_AMBIGUOUS = 52,     // more than one form of the account passes the check
  DC2_IBAN_ACCOUNT_TYPE = 53,  // the first digit is not allowed by the bank's method
  DC2_IBAN_NO_CHECK_DIGIT = 54,  // the account cannot carry a valid check digit
  DC2_IBAN_NO_RULE = 55,       // no rule implemented for the bank: standard method used
};

// Installs the program-wide bank list (the BANKEN_LIST of the reference
// data's tev_xml2_cel_banken, a list of tev_xml2_cel_bank records; owned by
// the reference data) and answers it. Every lookup needs an installed list.
void dc2_banken_list_set(xml2_list *list);
xml2_list *dc2_banken_list();

// BIC of the first bank with this code that has one; null when none.
const char *dc2_bank_bic(const char *blz);
// The row that names the bank of a bank code (an IBAN's): of the code's rows
// the first with a BIC, else its first, the main row (the Bundesbank's file
// lists it before the branches); null when the code has none. A BIC is
// shared by many codes, so its first row may be another bank's.
const tev_xml2_cel_bank *dc2_bank_row(const char *blz);
// Bank code of the first bank with this BIC (an 8-character BIC is taken as
// its form ending in "XXX"); null when none.
const char *dc2_bank_blz(const char *bic);
// Check-digit method of the first bank with this code that has one; -1 when
// none or not a decimal number.
int dc2_bank_berechnmtd(const char *blz);
// IBAN rule of the first bank with this code (0 when empty); -1 when the bank
// is not in the list or the rule is not a number.
int dc2_bank_ibanrule(const char *blz);

// Derives the German IBAN (iban_out, 23 bytes) and the BIC (bic_out, 12 bytes,
// optional). Result code as above.
int dc2_iban_create(const char *country, const char *blz, const char *account, char *iban_out,
                    char *bic_out);
// 1 when the IBAN is valid, 0 when not: a country of the IBAN registry, its
// length and account structure (a German one: 22 characters, digits after
// "DE"), and the check digits (dc2_iban_verdict tells what is wrong).
int dc2_iban_check(const char *iban);
// 0 and bank code (9 bytes) and account (11 bytes) of a German IBAN, else 1.
int dc2_iban_split(const char *iban, char *blz_out, char *account_out);
