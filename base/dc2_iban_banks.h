#pragma once
// The bank list the IBAN module looks banks up in, read straight from the
// Bundesbank's bank-code file (fixed-width rows in ISO-8859-1).
//
// Until the common bank-directory record (the BANKEN_LIST:BANK members of
// tev_xml2_cel_banken) is built, the list holds these stand-in records, whose
// fields carry the names of that record's fields. The IBAN module reads the
// list only through dc2_bank_record_of(), the one place to change when the
// list holds the common records.

#include "tev_xml2_desc.h"

struct tev_el_estack;

struct dc2_bank_record {
  char *blz;         // bank code, 8 digits
  char *bic;         // BIC, 11 characters, or empty
  char *bank;        // name of the bank
  char *plz;         // postcode
  char *ort;         // place
  char *berechnmtd;  // check-digit method, two characters ("00" .. "E4")
  char *ibanrule;    // IBAN rule number, four digits, or empty for rule 0
};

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
