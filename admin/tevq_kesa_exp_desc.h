#pragma once
// Export descriptions ("exp_desc.xml" in the data directory's etc folder):
// named selections of employee master-data fields with the apostrophe flag
// and the field separator, and the table of exportable fields.

#include <cstdio>

#include "tev_xml2_desc.h"

struct tev_el_estack;

// One selected field: element of the employee record and, for a field of a
// sub-record (ADR, AUSZ_BANK), the element inside it.
struct tevq_kesa_exp_desc_field {
  char *lv1_tag;  // LV1_TAG
  char *lv2_tag;  // LV2_TAG (null: a plain employee element)
};
extern const tev_xml2_el_desc tevq_kesa_exp_desc_field_desc[];
TEV_XML2_DECLARE_RECORD(tevq_kesa_exp_desc_field);

// One description (EXP_LIST_EL).
struct tevq_kesa_exp_desc {
  char *name;             // NAME (at most 30 characters)
  char *fl_apostroph;     // FL_APOSTROPH "on"/"off"
  char *separator;        // SEPARATOR "Semikolon", "Komma", "Doppelpunkt"
  xml2_list *field_list;  // FIELD_LIST:FIELD_LIST_EL (tevq_kesa_exp_desc_field)
};
extern const tev_xml2_el_desc tevq_kesa_exp_desc_desc[];
TEV_XML2_DECLARE_RECORD(tevq_kesa_exp_desc);

// The content of the file.
struct tevq_kesa_exp_desc_main {
  xml2_list *exp_list;  // EXP_LIST:EXP_LIST_EL (tevq_kesa_exp_desc)
};
extern const tev_xml2_el_desc tevq_kesa_exp_desc_main_desc[];
TEV_XML2_DECLARE_RECORD(tevq_kesa_exp_desc_main);

// --- generated functions ------------------------------------------------------------
void tevq_kesa_exp_desc_reset(tevq_kesa_exp_desc *p);
void tevq_kesa_exp_desc_free_fields(tevq_kesa_exp_desc *p);
void tevq_kesa_exp_desc_list_free(xml2_list *list);
int tevq_kesa_exp_desc_list_count(const xml2_list *list);
tevq_kesa_exp_desc *tevq_kesa_exp_desc_find(xml2_list *list, const char *name);
void tevq_kesa_exp_desc_list_sort(xml2_list *list);
tevq_kesa_exp_desc *tevq_kesa_exp_desc_dup(const tevq_kesa_exp_desc *p);
void tevq_kesa_exp_desc_dump(const tevq_kesa_exp_desc *p, FILE *f, int indent);
void tevq_kesa_exp_desc_list_dump(const xml2_list *list, FILE *f, int indent);

void tevq_kesa_exp_desc_field_reset(tevq_kesa_exp_desc_field *p);
void tevq_kesa_exp_desc_field_free_fields(tevq_kesa_exp_desc_field *p);
void tevq_kesa_exp_desc_field_list_free(xml2_list *list);
int tevq_kesa_exp_desc_field_list_count(const xml2_list *list);
tevq_kesa_exp_desc_field *tevq_kesa_exp_desc_field_find(xml2_list *list, const char *lv1_tag,
                                                        const char *lv2_tag);
tevq_kesa_exp_desc_field *tevq_kesa_exp_desc_field_dup(const tevq_kesa_exp_desc_field *p);
void tevq_kesa_exp_desc_field_dump(const tevq_kesa_exp_desc_field *p, FILE *f, int indent);
void tevq_kesa_exp_desc_field_list_dump(const xml2_list *list, FILE *f, int indent);

void tevq_kesa_exp_desc_main_reset(tevq_kesa_exp_desc_main *p);
void tevq_kesa_exp_desc_main_free_fields(tevq_kesa_exp_desc_main *p);
int tevq_kesa_exp_desc_main_list_count(const xml2_list *list);
void tevq_kesa_exp_desc_main_list_sort(xml2_list *list);
tevq_kesa_exp_desc_main *tevq_kesa_exp_desc_main_dup(const tevq_kesa_exp_desc_main *p);
void tevq_kesa_exp_desc_main_dump(const tevq_kesa_exp_desc_main *p, FILE *f, int indent);

// --- the exportable fields ------------------------------------------------------------
struct tevq_kesa_exp_field {
  const char *caption;  // CSV header text; null ends the table
  const char *lv1_tag;
  const char *lv2_tag;  // null: a plain employee element
};
extern const tevq_kesa_exp_field tevq_kesa_exp_field_tab[];
constexpr int TEVQ_KESA_EXP_FIELD_COUNT = 18;

// --- the file ---------------------------------------------------------------------------
#define TEVQ_KESA_EXP_DESC_FILE "exp_desc.xml"
#define TEVQ_KESA_EXP_DESC_TEMPL_FILE "exp_desc_templ.xml"
