#pragma once
// Rows of the Bundesbank's bank-code file (fixed-width rows in ISO-8859-1),
// read for the generator of the bank directory "banken13.xml" and for tests.
// The IBAN module itself looks banks up in the bank directory, a list of
// tev_xml2_cel_bank records (dc2_banken_list_set).

#include "tev_xml2_desc.h"

struct tev_el_estack;

struct dc2_bank_record {
  char *blz;         // bank code, 8 digits
  char *bic;         // BIC, 11 characters, or empty
  char *bank;        // name of the bank
  char *plz;         // postcode
  char *ort;         // place
  char *berechnmtd;  // check-digit method, two characters ("00" .. "E4")
  char *ibanrule;    // IBAN rule number, four digits, or empty for rule 0; null
                     // for a file whose rows have no IBAN rule column
};

// The IBAN rule the bank directory gives a bank whose rule the Bundesbank
// file does not tell (a file without the rule column) and is not among the
// banks the rules themselves name: not a number, so that the IBAN
// derivation reports the standard method (result 55) instead of taking
// rule 0 for granted.
#define DC2_BANK_IBANRULE_UNKNOWN "?"

inline const dc2_bank_record *dc2_bank_record_of(const xml2_list *node) {
  return static_cast<const dc2_bank_record *>(node->v);
}

// Path of the newest Bundesbank file the system's bank-check package
// installed ("/usr/share/ktoblzcheck/blz_*.txt"), or the empty text.
const char *dc2_banks_bundesbank_path();

// Reads every row of the Bundesbank file into a new list (file order) at
// *head. 0, or -1 with a line on the stack; a malformed row is an error.
int dc2_banks_load_bundesbank(const char *path, xml2_list **head, tev_el_estack *estack);

// Frees a list read by dc2_banks_load_bundesbank.
void dc2_banks_free(xml2_list *head);

// The rows as bank-directory records (tev_xml2_cel_bank with BLZ, BIC, BANK
// as "name, place", BERECHNMTD and IBANRULE), a new list in row order; free it
// with tev_xml2_el_list_free(list, tev_xml2_cel_bank_free). Rows without
// the rule column get the rule of the banks the IBAN rules name
// (dc2_banks_named_rule), every other bank DC2_BANK_IBANRULE_UNKNOWN.
xml2_list *dc2_banks_directory(const xml2_list *rows);

// The IBAN rule (four digits) of a bank the rules name by its bank code
// (rules 10, 22, 33, 43, 49 and 53), or null.
const char *dc2_banks_named_rule(const char *blz);
