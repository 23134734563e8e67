#pragma once
// The choices of the company-pension wizard's pages 1 to 4 and the texts
// its summary shows. The wizard owns one record; texts are heap copies that
// the setters replace and free_pers_bav_wizard_data releases.

struct pers_bav_wizard_data {
  char *vertragsbeginn;
  char *vertragsende;
  char *vertragsart_text;
  char *finanzierung_text;
  char *pflichtzuschuss_text;
  char *zuschuss_text;
  char *manueller_zuschuss;
  char *foerderjahr_text;
  char *entgeltumwandlung_text;
  char *betrag_umwandlung;
  char *ag_zuschuss;
  char *gueltig_von;
  char *gueltig_bis;
  char *monate_text;
  int vertragsart;
  int finanzierung;
  int pflichtzuschuss;
  int zuschuss;
  int foerderjahr;
  int entgeltumwandlung;
  int zahlungsart;
  char foerderung;
  char gruppenversicherung;
  char pauschal;
  char *zahlungsart_text;
  char *iban;
  char *bic;
  char *bank;
  char *verwendungszweck1;
  char *verwendungszweck2;
  char *versicherungstraeger;
  char *vertragsnummer;
};

// A zero-filled record (texts null, numbers 0, flags off).
pers_bav_wizard_data *new_pers_bav_wizard_data();
void free_pers_bav_wizard_data(pers_bav_wizard_data *d);

// The text fields, the numbers and the flags of the record, each list as
// X(field) in the record's order.
#define KE_PERS_BAV_TEXT_FIELDS(X) \
  X(vertragsbeginn) \
  X(vertragsende) \
  X(vertragsart_text) \
  X(finanzierung_text) \
  X(pflichtzuschuss_text) \
  X(zuschuss_text) \
  X(manueller_zuschuss) \
  X(foerderjahr_text) \
  X(entgeltumwandlung_text) \
  X(betrag_umwandlung) \
  X(ag_zuschuss) \
  X(gueltig_von) \
  X(gueltig_bis) \
  X(monate_text) \
  X(zahlungsart_text) \
  X(iban) \
  X(bic) \
  X(bank) \
  X(verwendungszweck1) \
  X(verwendungszweck2) \
  X(versicherungstraeger) \
  X(vertragsnummer)
#define KE_PERS_BAV_INT_FIELDS(X) \
  X(vertragsart) \
  X(finanzierung) \
  X(pflichtzuschuss) \
  X(zuschuss) \
  X(foerderjahr) \
  X(entgeltumwandlung) \
  X(zahlungsart)
#define KE_PERS_BAV_FLAG_FIELDS(X) \
  X(foerderung) \
  X(gruppenversicherung) \
  X(pauschal)

// Text fields: the setter stores a copy (null stores null), the getter
// returns the stored text or "" when none.
#define KE_PERS_BAV_TEXT(field)                                                  \
  void pers_bav_wizard_data_set_##field(pers_bav_wizard_data *d, const char *v); \
  const char *pers_bav_wizard_data_get_##field(const pers_bav_wizard_data *d);
KE_PERS_BAV_TEXT_FIELDS(KE_PERS_BAV_TEXT)
#undef KE_PERS_BAV_TEXT

// Numbers and flags.
#define KE_PERS_BAV_VALUE(type, field)                                    \
  void pers_bav_wizard_data_set_##field(pers_bav_wizard_data *d, type v); \
  type pers_bav_wizard_data_get_##field(const pers_bav_wizard_data *d);
#define KE_PERS_BAV_INT(field) KE_PERS_BAV_VALUE(int, field)
#define KE_PERS_BAV_FLAG(field) KE_PERS_BAV_VALUE(bool, field)
KE_PERS_BAV_INT_FIELDS(KE_PERS_BAV_INT)
KE_PERS_BAV_FLAG_FIELDS(KE_PERS_BAV_FLAG)
#undef KE_PERS_BAV_FLAG
#undef KE_PERS_BAV_INT
#undef KE_PERS_BAV_VALUE

// The name of a contract type (VERSICHERUNGART, 0 to 4: "Direktversicherung"
// ... "Direktzusage"); null for any other value.
const char *pers_bav_vertragsart_name(int value);
