/*
 * Reads the pension-institution table into a new record and sorts its list, or frees the record
 * and returns null when parsing fails.
 */
#include "mx_misc_bv.h"

#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_parse.h"

mx_misc_bv_main *mx_misc_bv_main_load(const char *path, tev_el_estack *estack) {
  TEV_ASSERT(path);
  TEV_ASSERT(estack);
  mx_misc_bv_main *m = mx_misc_bv_main_new();
  if (tev_xml2_parse(path, m, mx_misc_bv_main_tab, 0, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse() fails", TEV_LOC);
    mx_misc_bv_main_free(m);
    return nullptr;
  }
  mx_misc_bv_list_sort(m->bv_list);
  return m;
}
