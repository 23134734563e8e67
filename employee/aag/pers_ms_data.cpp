/*
 * Creates, changes and frees the record, which owns a separate heap copy of each text.
 */
#include "pers_ms_data.h"

#include <cstdlib>

#include "tev_mem.h"

pers_ms_data *pers_ms_data_new() {
  // Zeroed memory makes the text pointers null, which the first pers_ms_data_set() needs to free
  // the old value correctly.
  auto *d = static_cast<pers_ms_data *>(tev_calloc(1, sizeof(pers_ms_data)));
  d->page = -1;
  d->step = 0;
  d->steps = 5;
  d->kz_mehrl = d->kz_ez = d->kz_tzb = d->kz_tsp = d->kz_tfr = d->kz_fgeb = 2;
  d->mode = 2;
  return d;
}

void pers_ms_data_set(char **field, const char *text) {
  // Copying before freeing allows text to be the field's own current value.
  char *copy = text ? tev_strdup(text) : nullptr;
  tev_free(*field);
  *field = copy;
}

void pers_ms_data_free(pers_ms_data *d) {
  if (!d) return;
  // A new text field must be added here too, or its copy leaks.
  char **texts[] = {&d->term, &d->fgeb, &d->endez, &d->br1,       &d->br2,    &d->br3,
                    &d->ne1,  &d->ne2,  &d->ne3,   &d->a1,        &d->a2,     &d->a3,
                    &d->korr_term, &d->t_satz, &d->brutto, &d->netto};
  for (char **t : texts) pers_ms_data_set(t, nullptr);
  tev_free(d);
}
