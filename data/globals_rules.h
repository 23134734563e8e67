#pragma once
// The three insurer tables of the payroll rules as the global reference data
// load them: health insurers ("kk15.xml"), accident insurers ("bg11.xml") and
// pension institutions ("bv13.xml"). Each table is a record with its element
// table of the payroll-rules library; after reading, its list is replaced by
// the sorted list.

#include "tev_xml2_desc.h"

struct ke_globals_table_kind {
  const char *file;                 // file name in the etc folder
  const char *tag;                  // profiler tag ("kk", "bg", "bv")
  const tev_xml2_el_desc *desc;     // the table's element table
  tev_xml2_fp_new fp_new;           // its constructor
  tev_xml2_fp_free fp_free;         // its destructor
  xml2_list *(*sort)(xml2_list *);  // returns the sorted list
};

extern const ke_globals_table_kind ke_globals_kk;
extern const ke_globals_table_kind ke_globals_bg;
extern const ke_globals_table_kind ke_globals_bv;

// The list field of a table record (its first list row).
xml2_list **ke_globals_table_list(void *table, const tev_xml2_el_desc *desc);
