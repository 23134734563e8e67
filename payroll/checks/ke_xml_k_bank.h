#pragma once
// Payment method and bank connections of the employee, and the bank,
// address and text-block checks shared with the company check.

struct ke_xml_def_la;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct mx_const;
struct tev_el_estack;
struct xml2_list;
struct tev_xml2_cel_adr;
struct tev_xml2_cel_bank;
struct tev_xml2_cel_banken;

// Flags of the bank check (KE_K_FL_SEPA selects the IBAN mode) and of the
// address check (KE_K_FL_ADR_HINTS, KE_K_FL_ADR_NO_NAME of ke_xml_k.h).
enum : unsigned {
  KE_K_FL_BANK_EMPF = 0x400,      // bank: also require VZWECK and EMPF
  KE_K_FL_BANK_ERRORS = 0x800,    // bank: findings are errors "F" (else hints)
  KE_K_FL_ADR_ERRORS = 0x1000,    // address: check with errors "F"
  KE_K_FL_BANK_359 = 0x800000,    // bank: the IBAN-control hint gets code 359
};

// One bank connection (null: nothing). The prefix starts every text; banken
// may be null, which skips the look-ups.
void ke_xml_k_bank(xml2_list **msgs, const tev_xml2_cel_bank *bank,
                   const tev_xml2_cel_banken *banken, const char *path, const char *prefix,
                   unsigned flags);
// An address; checks only with flag 0x800 or 0x1000. Always 0.
int ke_xml_k_adr(xml2_list **msgs, const tev_xml2_cel_adr *adr, const char *path,
                 const char *prefix, unsigned flags);
// A text block of at most 10 lines (null or empty: nothing).
void ke_xml_k_text(xml2_list **msgs, const char *text, const char *path, const char *prefix,
                   const char *element);
// Payment method, payout bank, advance, banks of fixed wage types, garnishment.
int ke_xml_k_personal_ke8_bank(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                               const l_xml2_el_personal *pp,
                               const tev_xml2_cel_banken *banken, const char *path, int kind,
                               const ke_xml_def_la *def_la, const mx_const *pc, int year,
                               int mo, tev_el_estack *estack);
// The list of bank connections per wage type.
int ke_xml_k_personal_bank(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                           const l_xml2_el_personal *pp, const tev_xml2_cel_banken *banken,
                           const char *path, int kind, const ke_xml_def_la *def_la,
                           const mx_const *pc, tev_el_estack *estack);
