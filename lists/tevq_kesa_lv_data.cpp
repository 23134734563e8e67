/*
 * Creates, fills and frees the row record; its texts are heap copies that the record owns.
 */
#include "tevq_kesa_lv_data.h"

#include "tev_mem.h"

tevq_kesa_lv_data *tevq_kesa_lv_data_new() {
  return static_cast<tevq_kesa_lv_data *>(tev_calloc(1, sizeof(tevq_kesa_lv_data)));
}

void tevq_kesa_lv_data_free(void *data) {
  auto *d = static_cast<tevq_kesa_lv_data *>(data);
  if (!d) return;
  tev_free(d->fname);
  tev_free(d->s_type);
  tev_free(d->s_desc);
  tev_free(d->s_desc2);
  tev_free(d);
}

void tevq_kesa_lv_data_set(char **field, const char *value) {
  // The old text goes first, so value must not point into it.
  tev_free(*field);
  *field = value ? tev_strdup(value) : nullptr;
}
