/*
 * Finds a municipality key in one pass over the postal-code list, keeping the code's first row as
 * fallback.
 */
#include "plz_ags.h"

#include <cstring>

#include "globals_company.h"
#include "tev_str.h"

const char *plz_ags(const ke_xml_plz *table, const char *plz, const char *ort) {
  if (!table || !plz || !*plz) return nullptr;
  const ke_xml_plz_el *first = nullptr;
  for (const xml2_list *l = table->plz_list; l; l = l->next) {
    auto *e = static_cast<const ke_xml_plz_el *>(l->v);
    if (!e || !e->plz || strcmp(e->plz, plz) != 0) continue;
    if (!first) first = e;
    if (ort && e->ort && tev_str_cmp_nocase(e->ort, ort) == 0) {
      // A matching town without a key does not end the search.
      if (e->ags && *e->ags) return e->ags;
    }
  }
  return first && first->ags && *first->ags ? first->ags : nullptr;
}
