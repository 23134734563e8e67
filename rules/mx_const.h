#pragma once
// The payroll constants of one year: compiled-in documents 2005 to 2025, or a
// document read from a file, completed and checked after reading.

#include "mx_const_a1_land_xgen.h"
#include "mx_const_a1_xgen.h"
#include "mx_const_bg_xgen.h"
#include "mx_const_bula_xgen.h"
#include "mx_const_deuv_svm_desc_xgen.h"
#include "mx_const_dsbd_negativ_xgen.h"
#include "mx_const_dsbd_rf_xgen.h"
#include "mx_const_pgrp_svs_anl16_xgen.h"
#include "mx_const_rel_xgen.h"
#include "mx_const_tage_xgen.h"
#include "mx_const_ufz_xgen.h"
#include "mx_const_val_mo_xgen.h"
#include "mx_const_xgen.h"
#include "mx_deuv_desc.h"
#include "mx_string_val_xgen.h"
#include "mx_val_xgen.h"

// Flags of the loaders.
enum : unsigned {
  MX_CONST_FL_LOAD_DEUV_DESC = 0x1,  // load the reporting-record description the document names
  MX_CONST_FL_NO_CHECK = 0x2,        // skip the consistency checks
};

// One compiled-in document: year, ISO-8859-1 text (zero byte after it),
// length in bytes. The table ends with year 0.
struct mx_const_xml_entry {
  int year;
  const char *xml;
  const int *length;
};
extern const mx_const_xml_entry mx_const_xml_tab[];

// The compiled-in constants of exactly that year. No document: null and
// *out_missing 1 when given, else a line on the process-wide error stack.
// A document that does not load: null with lines on that stack.
mx_const *mx_const_init(int year, int *out_missing, unsigned flags);
// Constants read from a file; elements the table does not know are skipped.
mx_const *mx_const_init_file(const char *path, unsigned flags);
// Completes and checks a freshly read record; 0 on success.
int I_mx_const_init(mx_const *pc, unsigned flags);
// Absence-type ids from their CDEF names; 0.
int mx_const_ufz_init_id(xml2_list *lp);
