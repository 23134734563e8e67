#include "tevq_kesa_exp_desc.h"

#include <cstring>

#include "tev_coll.h"
#include "tev_mem.h"

namespace {
int coll(const char *a, const char *b) { return tev_str_coll(a ? a : "", b ? b : ""); }
void pad(FILE *f, int indent) { std::fprintf(f, "%*s", indent, ""); }
const char *s(const char *v) { return v ? v : "(null)"; }
}  // namespace

const tev_xml2_el_desc tevq_kesa_exp_desc_field_desc[] = {
    TEV_XML2_ROW("LV1_TAG", TEV_XML2_EL_STRING, tevq_kesa_exp_desc_field, lv1_tag, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("LV2_TAG", TEV_XML2_EL_STRING, tevq_kesa_exp_desc_field, lv2_tag, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_END_ROW("tevq_kesa_exp_desc_field", "exported field"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(tevq_kesa_exp_desc_field) == 2 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(tevq_kesa_exp_desc_field, tevq_kesa_exp_desc_field_desc)

const tev_xml2_el_desc tevq_kesa_exp_desc_desc[] = {
    TEV_XML2_ROW("NAME", TEV_XML2_EL_STRING, tevq_kesa_exp_desc, name, nullptr, nullptr, nullptr, 0,
                 nullptr, nullptr),
    TEV_XML2_ROW("FL_APOSTROPH", TEV_XML2_EL_STRING, tevq_kesa_exp_desc, fl_apostroph, nullptr,
                 nullptr, nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("SEPARATOR", TEV_XML2_EL_STRING, tevq_kesa_exp_desc, separator, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("FIELD_LIST:FIELD_LIST_EL", TEV_XML2_EL_LIST, tevq_kesa_exp_desc, field_list,
                 tevq_kesa_exp_desc_field_new, tevq_kesa_exp_desc_field_free,
                 tevq_kesa_exp_desc_field_desc, 0, nullptr, nullptr),
    TEV_XML2_END_ROW("tevq_kesa_exp_desc", "export description"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(tevq_kesa_exp_desc) == 4 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(tevq_kesa_exp_desc, tevq_kesa_exp_desc_desc)

const tev_xml2_el_desc tevq_kesa_exp_desc_main_desc[] = {
    TEV_XML2_ROW("EXP_LIST:EXP_LIST_EL", TEV_XML2_EL_LIST, tevq_kesa_exp_desc_main, exp_list,
                 tevq_kesa_exp_desc_new, tevq_kesa_exp_desc_free, tevq_kesa_exp_desc_desc, 0, nullptr,
                 nullptr),
    TEV_XML2_END_ROW("tevq_kesa_exp_desc_main", "export descriptions"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(tevq_kesa_exp_desc_main) == 1 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(tevq_kesa_exp_desc_main, tevq_kesa_exp_desc_main_desc)

const tevq_kesa_exp_field tevq_kesa_exp_field_tab[] = {
    {"Personalnummer", "PNR", nullptr},
    {"Geschlecht", "SEX", nullptr},
    {"Name", "NAME", nullptr},
    {"Vorname", "VNAME", nullptr},
    {"Titel", "NAME_TITEL", nullptr},
    {"Namensvorsatz", "NAME_VSATZ", nullptr},
    {"Namenszusatz", "NAME_ZSATZ", nullptr},
    {"Anschriftenzusatz", "ADR_ZUS", nullptr},
    {"Strasse", "ADR", "STR"},
    {"Postleitzahl", "ADR", "PLZ"},
    {"Ort", "ADR", "ORT"},
    {"Geburtsdatum", "GDAT", nullptr},
    {"Eintrittsdatum", "EDAT", nullptr},
    {"Austrittsdatum", "ADAT", nullptr},
    {"Auszahlung IBAN", "AUSZ_BANK", "IBAN"},
    {"Auszahlung BIC", "AUSZ_BANK", "BIC"},
    {"Auszahlung Bank", "AUSZ_BANK", "BANK"},
    {"Auszahlung Empfänger", "AUSZ_BANK", "EMPF"},
    {nullptr, nullptr, nullptr},
};
static_assert(sizeof(tevq_kesa_exp_field_tab) / sizeof(tevq_kesa_exp_field_tab[0]) ==
                  TEVQ_KESA_EXP_FIELD_COUNT + 1,
              "18 fields and the end row");

// --- tevq_kesa_exp_desc -----------------------------------------------------------------

void tevq_kesa_exp_desc_free_fields(tevq_kesa_exp_desc *p) {
  if (p) tev_xml2_el_desc_el_free(p, tevq_kesa_exp_desc_desc);
}
void tevq_kesa_exp_desc_reset(tevq_kesa_exp_desc *p) {
  if (!p) return;
  tevq_kesa_exp_desc_free_fields(p);
  tev_xml2_el_desc_el_init(p, tevq_kesa_exp_desc_desc);
}
void tevq_kesa_exp_desc_list_free(xml2_list *list) {
  tev_xml2_el_list_free(list, tevq_kesa_exp_desc_free);
}
int tevq_kesa_exp_desc_list_count(const xml2_list *list) { return tev_xml2_el_list_count(list); }
tevq_kesa_exp_desc *tevq_kesa_exp_desc_find(xml2_list *list, const char *name) {
  for (; list; list = list->next) {
    auto *d = static_cast<tevq_kesa_exp_desc *>(list->v);
    TEV_ASSERT(d);
    if (coll(d->name, name) == 0) return d;
  }
  return nullptr;
}
void tevq_kesa_exp_desc_list_sort(xml2_list *list) {
  tev_xml2_el_list_sort_fn(
      list,
      [](const void *a, const void *b) {
        return coll(static_cast<const tevq_kesa_exp_desc *>(a)->name,
                    static_cast<const tevq_kesa_exp_desc *>(b)->name);
      },
      0);
}
tevq_kesa_exp_desc *tevq_kesa_exp_desc_dup(const tevq_kesa_exp_desc *p) {
  if (!p) return nullptr;
  auto *d = static_cast<tevq_kesa_exp_desc *>(tevq_kesa_exp_desc_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(d, p, tevq_kesa_exp_desc_desc, 0);
  return d;
}
void tevq_kesa_exp_desc_dump(const tevq_kesa_exp_desc *p, FILE *f, int indent) {
  pad(f, indent);
  if (!p) {
    std::fprintf(f, "tevq_kesa_exp_desc (null)\n");
    return;
  }
  std::fprintf(f, "tevq_kesa_exp_desc NAME=%s FL_APOSTROPH=%s SEPARATOR=%s\n", s(p->name),
               s(p->fl_apostroph), s(p->separator));
  tevq_kesa_exp_desc_field_list_dump(p->field_list, f, indent + 2);
}
void tevq_kesa_exp_desc_list_dump(const xml2_list *list, FILE *f, int indent) {
  for (; list; list = list->next)
    tevq_kesa_exp_desc_dump(static_cast<const tevq_kesa_exp_desc *>(list->v), f, indent);
}

// --- tevq_kesa_exp_desc_field -----------------------------------------------------------

void tevq_kesa_exp_desc_field_free_fields(tevq_kesa_exp_desc_field *p) {
  if (p) tev_xml2_el_desc_el_free(p, tevq_kesa_exp_desc_field_desc);
}
void tevq_kesa_exp_desc_field_reset(tevq_kesa_exp_desc_field *p) {
  if (!p) return;
  tevq_kesa_exp_desc_field_free_fields(p);
  tev_xml2_el_desc_el_init(p, tevq_kesa_exp_desc_field_desc);
}
void tevq_kesa_exp_desc_field_list_free(xml2_list *list) {
  tev_xml2_el_list_free(list, tevq_kesa_exp_desc_field_free);
}
int tevq_kesa_exp_desc_field_list_count(const xml2_list *list) {
  return tev_xml2_el_list_count(list);
}
tevq_kesa_exp_desc_field *tevq_kesa_exp_desc_field_find(xml2_list *list, const char *lv1_tag,
                                                        const char *lv2_tag) {
  for (; list; list = list->next) {
    auto *fd = static_cast<tevq_kesa_exp_desc_field *>(list->v);
    TEV_ASSERT(fd);
    if (coll(fd->lv1_tag, lv1_tag) == 0 && coll(fd->lv2_tag, lv2_tag) == 0) return fd;
  }
  return nullptr;
}
tevq_kesa_exp_desc_field *tevq_kesa_exp_desc_field_dup(const tevq_kesa_exp_desc_field *p) {
  if (!p) return nullptr;
  auto *d = static_cast<tevq_kesa_exp_desc_field *>(tevq_kesa_exp_desc_field_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(d, p, tevq_kesa_exp_desc_field_desc, 0);
  return d;
}
void tevq_kesa_exp_desc_field_dump(const tevq_kesa_exp_desc_field *p, FILE *f, int indent) {
  pad(f, indent);
  std::fprintf(f, "tevq_kesa_exp_desc_field LV1_TAG=%s LV2_TAG=%s\n", s(p ? p->lv1_tag : nullptr),
               s(p ? p->lv2_tag : nullptr));
}
void tevq_kesa_exp_desc_field_list_dump(const xml2_list *list, FILE *f, int indent) {
  for (; list; list = list->next)
    tevq_kesa_exp_desc_field_dump(static_cast<const tevq_kesa_exp_desc_field *>(list->v), f, indent);
}

// --- tevq_kesa_exp_desc_main ------------------------------------------------------------

void tevq_kesa_exp_desc_main_free_fields(tevq_kesa_exp_desc_main *p) {
  if (p) tev_xml2_el_desc_el_free(p, tevq_kesa_exp_desc_main_desc);
}
void tevq_kesa_exp_desc_main_reset(tevq_kesa_exp_desc_main *p) {
  if (!p) return;
  tevq_kesa_exp_desc_main_free_fields(p);
  tev_xml2_el_desc_el_init(p, tevq_kesa_exp_desc_main_desc);
}
int tevq_kesa_exp_desc_main_list_count(const xml2_list *list) { return tev_xml2_el_list_count(list); }
void tevq_kesa_exp_desc_main_list_sort(xml2_list *list) {
  for (; list; list = list->next) {
    auto *m = static_cast<tevq_kesa_exp_desc_main *>(list->v);
    TEV_ASSERT(m);
    tevq_kesa_exp_desc_list_sort(m->exp_list);
  }
}
tevq_kesa_exp_desc_main *tevq_kesa_exp_desc_main_dup(const tevq_kesa_exp_desc_main *p) {
  if (!p) return nullptr;
  auto *d = static_cast<tevq_kesa_exp_desc_main *>(tevq_kesa_exp_desc_main_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(d, p, tevq_kesa_exp_desc_main_desc, 0);
  return d;
}
void tevq_kesa_exp_desc_main_dump(const tevq_kesa_exp_desc_main *p, FILE *f, int indent) {
  pad(f, indent);
  std::fprintf(f, "tevq_kesa_exp_desc_main\n");
  if (p) tevq_kesa_exp_desc_list_dump(p->exp_list, f, indent + 2);
}
