/*
 * Keeps one wizard record whose texts are heap strings it owns. The field lists of the header
 * drive the code: the same text list generates the setters, the getters and the frees, so a field
 * added to the struct needs its list entry to get all three. Memory comes from the C functions, so
 * release goes through free, not delete.
 */
#include "pers_bav_wizard_data.h"

#include <cstdlib>
#include <cstring>

// Zeroed memory matters: the first setter call frees the old pointer, and free on null does
// nothing.
pers_bav_wizard_data *new_pers_bav_wizard_data() {
  return static_cast<pers_bav_wizard_data *>(calloc(1, sizeof(pers_bav_wizard_data)));
}

void free_pers_bav_wizard_data(pers_bav_wizard_data *d) {
  if (!d) return;
#define KE_PERS_BAV_FREE(field) free(d->field);
  KE_PERS_BAV_TEXT_FIELDS(KE_PERS_BAV_FREE)
#undef KE_PERS_BAV_FREE
  free(d);
}

// A pointer from the getter is good only until the same field is set again or the record is freed.
#define KE_PERS_BAV_TEXT(field)                                                   \
  void pers_bav_wizard_data_set_##field(pers_bav_wizard_data *d, const char *v) { \
    free(d->field);                                                               \
    d->field = v ? strdup(v) : nullptr;                                           \
  }                                                                               \
  const char *pers_bav_wizard_data_get_##field(const pers_bav_wizard_data *d) {   \
    return d->field ? d->field : "";                                              \
  }
KE_PERS_BAV_TEXT_FIELDS(KE_PERS_BAV_TEXT)
#undef KE_PERS_BAV_TEXT

#define KE_PERS_BAV_VALUE(type, field, store)                              \
  void pers_bav_wizard_data_set_##field(pers_bav_wizard_data *d, type v) { \
    d->field = store;                                                      \
  }                                                                        \
  type pers_bav_wizard_data_get_##field(const pers_bav_wizard_data *d) {   \
    return static_cast<type>(d->field);                                    \
  }
#define KE_PERS_BAV_INT(field) KE_PERS_BAV_VALUE(int, field, v)
#define KE_PERS_BAV_FLAG(field) KE_PERS_BAV_VALUE(bool, field, static_cast<char>(v ? 1 : 0))
KE_PERS_BAV_INT_FIELDS(KE_PERS_BAV_INT)
KE_PERS_BAV_FLAG_FIELDS(KE_PERS_BAV_FLAG)
#undef KE_PERS_BAV_FLAG
#undef KE_PERS_BAV_INT
#undef KE_PERS_BAV_VALUE

const char *pers_bav_vertragsart_name(int value) {
  static const char *const names[] = {"Direktversicherung", "Pensionsfond", "Pensionskasse",
                                      "Unterstützungskasse", "Direktzusage"};
  // The bound 5 is the length of names; keep both in step.
  return value >= 0 && value < 5 ? names[value] : nullptr;
}
