/*
 * Binds each insurer table's file name, profiler tag, element table, constructor, destructor and
 * sort function into one constant, so that loading and freeing can treat all three alike.
 */
#include "globals_rules.h"

#include "mx_misc_bg_main_xgen.h"
#include "mx_misc_bg_xgen.h"
#include "mx_misc_bv_main_xgen.h"
#include "mx_misc_bv_xgen.h"
#include "mx_misc_kk2_main_xgen.h"
#include "mx_misc_kk2_xgen.h"

const ke_globals_table_kind ke_globals_kk = {"kk15.xml",           "kk",
                                              mx_misc_kk2_main_tab, mx_misc_kk2_main_new_el,
                                              mx_misc_kk2_main_free_el, mx_misc_kk2_list_sort};
const ke_globals_table_kind ke_globals_bg = {"bg11.xml",          "bg",
                                              mx_misc_bg_main_tab, mx_misc_bg_main_new_el,
                                              mx_misc_bg_main_free_el, mx_misc_bg_list_sort};
const ke_globals_table_kind ke_globals_bv = {"bv13.xml",          "bv",
                                              mx_misc_bv_main_tab, mx_misc_bv_main_new_el,
                                              mx_misc_bv_main_free_el, mx_misc_bv_list_sort};

// Finds the field through the row's byte offset from the start of the record, and returns its
// address so that the caller can replace the list head. Only the first list row counts.
xml2_list **ke_globals_table_list(void *table, const tev_xml2_el_desc *desc) {
  for (const tev_xml2_el_desc *row = desc; row->name && row->type != TEV_XML2_EL_END; ++row)
    if (row->type == TEV_XML2_EL_LIST)
      return reinterpret_cast<xml2_list **>(static_cast<char *>(table) + row->offset);
  // No list row was found; read_table then skips sorting.
  return nullptr;
}
