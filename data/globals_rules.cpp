#include "globals_rules.h"

#include <cstdlib>

#include "globals.h"
#include "tev_str.h"

#if __has_include("mx_misc_kk2_main_xgen.h") && __has_include("mx_misc_bg_main_xgen.h") && \
    __has_include("mx_misc_bv_main_xgen.h")
#include "mx_misc_bg_main_xgen.h"
#include "mx_misc_bg_xgen.h"
#include "mx_misc_bv_main_xgen.h"
#include "mx_misc_bv_xgen.h"
#include "mx_misc_kk2_main_xgen.h"
#include "mx_misc_kk2_xgen.h"

const ke_globals_table_kind ke_globals_kk = {"kk15.xml", "kk", mx_misc_kk2_main_tab,
                                              mx_misc_kk2_main_new_el, mx_misc_kk2_main_free_el,
                                              mx_misc_kk2_list_sort};
const ke_globals_table_kind ke_globals_bg = {"bg11.xml", "bg", mx_misc_bg_main_tab,
                                              mx_misc_bg_main_new_el, mx_misc_bg_main_free_el,
                                              mx_misc_bg_list_sort};
const ke_globals_table_kind ke_globals_bv = {"bv13.xml", "bv", mx_misc_bv_main_tab,
                                              mx_misc_bv_main_new_el, mx_misc_bv_main_free_el,
                                              mx_misc_bv_list_sort};
#else
#include "tev_xml2_cel.h"

// Stand-in records until the payroll-rules library provides the tables.
struct mx_misc_kk2_main {
  char *release;
  xml2_list *list;
  int dml_hint;
};
struct ke_globals_insurer {
  int bn;
  char *name;
};

namespace {

const tev_xml2_el_desc insurer_desc[] = {
    TEV_XML2_ROW("BN", TEV_XML2_EL_INT, ke_globals_insurer, bn, nullptr, nullptr, nullptr, 0,
                 "BN", nullptr),
    TEV_XML2_ROW("NAME", TEV_XML2_EL_STRING, ke_globals_insurer, name, nullptr, nullptr, nullptr,
                 0, "NAME", nullptr),
    TEV_XML2_END_ROW("ke_globals_insurer", "insurer (stand-in)"), TEV_XML2_NULL_ROW,
};
TEV_XML2_DECLARE_RECORD(ke_globals_insurer);
TEV_XML2_DEFINE_RECORD(ke_globals_insurer, insurer_desc)

#define TABLE_DESC(NAME, LIST)                                                                 \
  const tev_xml2_el_desc NAME[] = {                                                           \
      TEV_XML2_ROW("RELEASE", TEV_XML2_EL_STRING, mx_misc_kk2_main, release, nullptr, nullptr, \
                   nullptr, 0, "RELEASE", nullptr),                                           \
      TEV_XML2_ROW(LIST, TEV_XML2_EL_LIST, mx_misc_kk2_main, list, ke_globals_insurer_new,    \
                   ke_globals_insurer_free, insurer_desc, 0, nullptr, nullptr),               \
      TEV_XML2_ROW("DML_HINT", TEV_XML2_EL_INT, mx_misc_kk2_main, dml_hint, nullptr, nullptr, \
                   nullptr, TEV_XML2_FL_NO_WRITE, nullptr, nullptr),                          \
      TEV_XML2_END_ROW("mx_misc_table", "insurer table (stand-in)"), TEV_XML2_NULL_ROW, \
  }

TABLE_DESC(kk_desc, "KK_LIST:KK_LIST_EL");
TABLE_DESC(bg_desc, "BG_LIST:BG_LIST_EL");
TABLE_DESC(bv_desc, "BV_LIST:BV_LIST_EL");

void *kk_new(const char **, tev_el_estack *) {
  void *r = tev_calloc(1, sizeof(mx_misc_kk2_main));
  tev_xml2_el_desc_el_init(r, kk_desc);
  return r;
}
void kk_free(void *r) {
  if (!r) return;
  tev_xml2_el_desc_el_free(r, kk_desc);
  tev_free(r);
}

int by_bn(const void *a, const void *b) {
  int x = static_cast<const ke_globals_insurer *>(a)->bn;
  int y = static_cast<const ke_globals_insurer *>(b)->bn;
  return x < y ? -1 : x > y;
}

xml2_list *sort_by_bn(xml2_list *list) {
  tev_xml2_el_list_sort_fn(list, by_bn, 0);
  return list;
}

}  // namespace

const ke_globals_table_kind ke_globals_kk = {"kk15.xml", "kk", kk_desc, kk_new, kk_free,
                                              sort_by_bn};
const ke_globals_table_kind ke_globals_bg = {"bg11.xml", "bg", bg_desc, kk_new, kk_free,
                                              sort_by_bn};
const ke_globals_table_kind ke_globals_bv = {"bv13.xml", "bv", bv_desc, kk_new, kk_free,
                                              sort_by_bn};
#endif

xml2_list **ke_globals_table_list(void *table, const tev_xml2_el_desc *desc) {
  for (const tev_xml2_el_desc *row = desc; row->name && row->type != TEV_XML2_EL_END; ++row)
    if (row->type == TEV_XML2_EL_LIST)
      return reinterpret_cast<xml2_list **>(static_cast<char *>(table) + row->offset);
  return nullptr;
}
