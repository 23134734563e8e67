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

// Text fields: the setter stores a copy (null stores null), the getter
// returns the stored text or "" when none.
#define KE_PERS_BAV_TEXT(field)                                             \
  void pers_bav_wizard_data_set_##field(pers_bav_wizard_data *d, const char *v); \
  const char *pers_bav_wizard_data_get_##field(const pers_bav_wizard_data *d);
KE_PERS_BAV_TEXT(vertragsbeginn)
KE_PERS_BAV_TEXT(vertragsende)
KE_PERS_BAV_TEXT(vertragsart_text)
KE_PERS_BAV_TEXT(finanzierung_text)
KE_PERS_BAV_TEXT(pflichtzuschuss_text)
KE_PERS_BAV_TEXT(zuschuss_text)
KE_PERS_BAV_TEXT(manueller_zuschuss)
KE_PERS_BAV_TEXT(foerderjahr_text)
KE_PERS_BAV_TEXT(entgeltumwandlung_text)
KE_PERS_BAV_TEXT(betrag_umwandlung)
KE_PERS_BAV_TEXT(ag_zuschuss)
KE_PERS_BAV_TEXT(gueltig_von)
KE_PERS_BAV_TEXT(gueltig_bis)
KE_PERS_BAV_TEXT(monate_text)
KE_PERS_BAV_TEXT(zahlungsart_text)
KE_PERS_BAV_TEXT(iban)
KE_PERS_BAV_TEXT(bic)
KE_PERS_BAV_TEXT(bank)
KE_PERS_BAV_TEXT(verwendungszweck1)
KE_PERS_BAV_TEXT(verwendungszweck2)
KE_PERS_BAV_TEXT(versicherungstraeger)
KE_PERS_BAV_TEXT(vertragsnummer)
#undef KE_PERS_BAV_TEXT

// Numbers and flags.
#define KE_PERS_BAV_VALUE(type, field)                                       \
  void pers_bav_wizard_data_set_##field(pers_bav_wizard_data *d, type v);    \
  type pers_bav_wizard_data_get_##field(const pers_bav_wizard_data *d);
KE_PERS_BAV_VALUE(int, vertragsart)
KE_PERS_BAV_VALUE(int, finanzierung)
KE_PERS_BAV_VALUE(int, pflichtzuschuss)
KE_PERS_BAV_VALUE(int, zuschuss)
KE_PERS_BAV_VALUE(int, foerderjahr)
KE_PERS_BAV_VALUE(int, entgeltumwandlung)
KE_PERS_BAV_VALUE(int, zahlungsart)
KE_PERS_BAV_VALUE(bool, foerderung)
KE_PERS_BAV_VALUE(bool, gruppenversicherung)
KE_PERS_BAV_VALUE(bool, pauschal)
#undef KE_PERS_BAV_VALUE
