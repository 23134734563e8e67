#pragma once
// Record diff and patch: the difference of two records of one table as a third
// record of that table whose records carry DML hints ("ins", "upd", "del"), and
// the patch that applies such a diff record to a record.

#include "tev_xml2_desc.h"

// Diff flags.
enum : int {
  TEV_XML2_DIFF_FL_FIRST = 0x1,        // stop at the first difference
  TEV_XML2_DIFF_FL_NO_DML_HINT = 0x2,  // write no DML hints
  TEV_XML2_DIFF_FL_OFF = 0x4,          // a missing value and "off" are equal
  TEV_XML2_DIFF_FL_EMPTY = 0x8,        // an empty and a missing string are equal
};

#define TEV_XML2_DML_HINT_INS "ins"
#define TEV_XML2_DML_HINT_UPD "upd"
#define TEV_XML2_DML_HINT_DEL "del"

// Compares old (pa) with new (pb) into pdiff (an empty record of the table);
// *changed is 1 when anything differs. 0 or 1 (pushed).
int tev_xml2_diff2(void *pdiff, int *changed, const void *pa, const void *pb,
                   const tev_xml2_el_desc *table, const char *deleted_marker, int flags,
                   tev_el_estack *estack);
// Compares two lists of records entry by entry (matched by primary key) and appends
// the differing entries to the diff list.
int tev_xml2_diff_list(xml2_list **diff_head, int *changed, tev_xml2_fp_new fp_new,
                       tev_xml2_fp_free fp_free, const xml2_list *old_list,
                       const xml2_list *new_list, const tev_xml2_el_desc *table,
                       const char *deleted_marker, int flags, tev_el_estack *estack);
// Stores the hint in every DML-hint field of the record.
int tev_xml2_diff_set_dml_hint(void *record, const char *hint, const tev_xml2_el_desc *table,
                               tev_el_estack *estack);
// Copies the primary-key elements still empty in pdiff and every string attribute
// that is not a DML hint from src into pdiff.
void tev_xml2_diff_copy_keys(void *pdiff, const void *src, const tev_xml2_el_desc *table);

// Applies a diff record to pdest. 0 or 1 (pushed); a failed patch leaves the
// destination partly patched.
int tev_xml2_patch(void *pdest, const void *ppatch, const tev_xml2_el_desc *table,
                   const char *deleted_marker, int flags, tev_el_estack *estack);
// The record's DML hint, or null (pushed when the table has no DML-hint field).
const char *tev_xml2_patch_get_dml_hint(const void *record, const tev_xml2_el_desc *table,
                                        tev_el_estack *estack);
// Applies the entries of a patch list to a destination list.
int tev_xml2_patch_list_el(xml2_list **dest_head, const xml2_list *patch_list,
                           const tev_xml2_el_desc *row, const char *deleted_marker, int flags,
                           tev_el_estack *estack);
