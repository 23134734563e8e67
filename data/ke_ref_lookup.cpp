/*
 * Searches linked reference lists from front to back and returns pointers into them, so a result
 * is valid only as long as its table. The wage-type functions build on each other: the attribute
 * lookup asks the year's defaults first and the company's list second. The postal code, tax office
 * and action lookups stand alone.
 */
#include "ke_ref_lookup.h"

#include <cstdlib>
#include <cstring>

#include "globals.h"
#include "globals_company.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tev_xml2_cel.h"

const l_xml2_el_firma_la_def *defLaCurrentLookup(const xml2_list *defLa, int year, int la) {
  const ke_xml_def_la *d = defLaForYear(defLa, year);
  if (!d) return nullptr;
  for (const xml2_list *l = d->la_list; l; l = l->next) {
    auto *e = static_cast<const l_xml2_el_firma_la_def *>(l->v);
    // Numbers are compared by value, so a stored "0100" matches 100; rows without a number are
    // skipped.
    if (e && e->la && atoi(e->la) == la) return e;
  }
  return nullptr;
}

l_xml2_el_firma_la *firmaLaLookup(const l_xml2_el_firma *firma, int la) {
  if (!firma) return nullptr;
  for (const xml2_list *l = firma->la_list; l; l = l->next) {
    auto *e = static_cast<l_xml2_el_firma_la *>(l->v);
    TEV_ASSERT(e);
    if (e->la && atoi(e->la) == la) return e;
  }
  return nullptr;
}

bool laValLookup(const xml2_list *defLa, int year, const l_xml2_el_firma *firma, int la,
                 int64_t *attr, int *base, double *value) {
  const char *a = nullptr, *b = nullptr, *v = nullptr;
  // The first source that knows the wage type supplies all three values. A field missing in the
  // default entry becomes 0 and is not filled from the company's entry.
  if (const l_xml2_el_firma_la_def *d = defLaCurrentLookup(defLa, year, la)) {
    a = d->attr_val;
    b = d->base_la;
    v = d->default_val;
  } else if (const l_xml2_el_firma_la *f = firmaLaLookup(firma, la)) {
    a = f->attr_val;
    b = f->base_la;
    v = f->default_val;
  } else {
    return false;
  }
  // Attributes use bits above the 32nd, so they need the 64-bit conversion.
  if (attr) *attr = a ? tev_atoll(a) : 0;
  if (base) *base = b ? atoi(b) : 0;
  if (value) *value = v ? atof(v) : 0.0;
  return true;
}

const char *plz_ort(const ke_xml_plz *table, const char *plz, bool *several) {
  if (several) *several = false;
  if (!table || !plz) return nullptr;
  for (const xml2_list *l = table->plz_list; l; l = l->next) {
    auto *e = static_cast<const ke_xml_plz_el *>(l->v);
    if (!e || !e->plz || strcmp(e->plz, plz) != 0) continue;
    // Only the directly following row is compared, so rows with the same code must stand next to
    // each other for several to be set.
    if (several && l->next) {
      auto *n = static_cast<const ke_xml_plz_el *>(l->next->v);
      *several = n && n->plz && strcmp(n->plz, plz) == 0;
    }
    // A listed code without a town gives "", which keeps it apart from null for an unlisted code.
    return e->ort ? e->ort : "";
  }
  return nullptr;
}

ke_xml_famt_el *famtLookup(const ke_xml_famt *table, const char *text, bool byNumber,
                           bool *partly) {
  *partly = false;
  if (!table || !text) return nullptr;
  ke_xml_famt_el *candidate = nullptr;
  const unsigned n = static_cast<unsigned>(strlen(text));
  for (const xml2_list *l = table->f_list; l; l = l->next) {
    auto *pfa = static_cast<ke_xml_famt_el *>(l->v);
    TEV_ASSERT(pfa && pfa->adr);
    const char *field = byNumber ? pfa->nr : pfa->adr->name;
    // Comparing the first n characters finds fields that begin with the text; the full comparison
    // below then separates exact from partial.
    if (!field || tev_str_ncmp_nocase(text, field, n) != 0) continue;
    if (tev_str_cmp_nocase(text, field) == 0) {
      *partly = false;
      return pfa;
    }
    // The first partial match is kept while the search goes on, since a later exact match wins:
    // with rows "Berlin-Mitte" and "Berlin", the text "Berlin" returns the second row and partly
    // false.
    if (!candidate) {
      candidate = pfa;
      *partly = true;
    }
  }
  return candidate;
}

const char *keInfoActionText(const char *action) {
  static const struct {
    const char *action, *text;
  } texts[] = {
      {"import", "importiert"},
      {"create", "Zeitraum angelegt"},
      {"complete", "vorläufig ausgewertet"},
      {"final_complete", "endgültig ausgewertet"},
      {"reopen", "wieder geöffnet"},
      {"fkn_rename", "FKN geändert"},
      {"zr_rename", "Zeitraum geändert"},
  };
  if (action)
    for (const auto &t : texts)
      if (strcmp(action, t.action) == 0) return t.text;
  return "";
}
