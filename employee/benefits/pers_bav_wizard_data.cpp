#include "pers_bav_wizard_data.h"

#include <cstdlib>
#include <cstring>

pers_bav_wizard_data *new_pers_bav_wizard_data() {
  return static_cast<pers_bav_wizard_data *>(calloc(1, sizeof(pers_bav_wizard_data)));
}

void free_pers_bav_wizard_data(pers_bav_wizard_data *d) {
  if (!d) return;
  char **texts[] = {&d->vertragsbeginn,      &d->vertragsende,         &d->vertragsart_text,
                    &d->finanzierung_text,   &d->pflichtzuschuss_text, &d->zuschuss_text,
                    &d->manueller_zuschuss,  &d->foerderjahr_text,     &d->entgeltumwandlung_text,
                    &d->betrag_umwandlung,   &d->ag_zuschuss,          &d->gueltig_von,
                    &d->gueltig_bis,         &d->monate_text,          &d->zahlungsart_text,
                    &d->iban,                &d->bic,                  &d->bank,
                    &d->verwendungszweck1,   &d->verwendungszweck2,    &d->versicherungstraeger,
                    &d->vertragsnummer};
  for (char **t : texts) free(*t);
  free(d);
}

#define KE_PERS_BAV_TEXT(field)                                                      \
  void pers_bav_wizard_data_set_##field(pers_bav_wizard_data *d, const char *v) {    \
    free(d->field);                                                                  \
    d->field = v ? strdup(v) : nullptr;                                              \
  }                                                                                  \
  const char *pers_bav_wizard_data_get_##field(const pers_bav_wizard_data *d) {      \
    return d->field ? d->field : "";                                                 \
  }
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

#define KE_PERS_BAV_VALUE(type, field, store)                                        \
  void pers_bav_wizard_data_set_##field(pers_bav_wizard_data *d, type v) {           \
    d->field = store;                                                                \
  }                                                                                  \
  type pers_bav_wizard_data_get_##field(const pers_bav_wizard_data *d) {             \
    return static_cast<type>(d->field);                                              \
  }
KE_PERS_BAV_VALUE(int, vertragsart, v)
KE_PERS_BAV_VALUE(int, finanzierung, v)
KE_PERS_BAV_VALUE(int, pflichtzuschuss, v)
KE_PERS_BAV_VALUE(int, zuschuss, v)
KE_PERS_BAV_VALUE(int, foerderjahr, v)
KE_PERS_BAV_VALUE(int, entgeltumwandlung, v)
KE_PERS_BAV_VALUE(int, zahlungsart, v)
KE_PERS_BAV_VALUE(bool, foerderung, static_cast<char>(v ? 1 : 0))
KE_PERS_BAV_VALUE(bool, gruppenversicherung, static_cast<char>(v ? 1 : 0))
KE_PERS_BAV_VALUE(bool, pauschal, static_cast<char>(v ? 1 : 0))
#undef KE_PERS_BAV_VALUE
