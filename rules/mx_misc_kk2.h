#pragma once
// The health-insurer table "kk15.xml": loading, validity of an insurer and the
// insurer with the rates valid in one payroll month.

#include "mx_misc_kk2_dav_xgen.h"
#include "mx_misc_kk2_dfue_xgen.h"
#include "mx_misc_kk2_ids.h"
#include "mx_misc_kk2_kibs_xgen.h"
#include "mx_misc_kk2_kv_xgen.h"
#include "mx_misc_kk2_main_xgen.h"
#include "mx_misc_kk2_uml_u1_xgen.h"
#include "mx_misc_kk2_uml_xgen.h"
#include "mx_misc_kk2_vs_xgen.h"
#include "mx_misc_kk2_xgen.h"

struct tev_el_estack;

// Result codes of mx_misc_kk2_main_lookup.
enum : int {
  MX_MISC_KK2_LOOKUP_OK = 0,
  MX_MISC_KK2_LOOKUP_UNKNOWN = 2,    // no insurer with that company number
  MX_MISC_KK2_LOOKUP_NOT_VALID = 3,  // insurer outside its validity in the month
};

// The successor that is answered for an insurer that ended in 2010.
constexpr int MX_MISC_KK2_BN_SUCCESSOR_2010 = 87880235;
// Company number 6 is looked up under this number.
constexpr int MX_MISC_KK2_BN_6 = 98000006;

// Reads a table file (plain, no reader flags: an unknown element fails the
// read) and sorts it with mx_misc_kk2_list_sort. Null after a failure, with
// "%s: tev_xml2_parse() fails" on the stack.
mx_misc_kk2_main *mx_misc_kk2_main_load(const char *path, tev_el_estack *estack);

// The insurer bn as valid in month/year with at most one entry in each rate
// list; *code is 0, 2 or 3. A new record (codes 0 and 3) that the caller frees
// with mx_misc_kk2_free, null for code 2. Year and month -1 stand for the
// current month of the local clock; a month above 12 counts as December.
mx_misc_kk2 *mx_misc_kk2_main_lookup(const mx_misc_kk2_main *table, int bn, int year, int month,
                                     int *code);
// The same, but an insurer outside its validity is answered as valid in its
// own last month (looked up once more with its end as year and month).
mx_misc_kk2 *mx_misc_kk2_main_lookup_last(const mx_misc_kk2_main *table, int bn, int year,
                                          int month, int *code);
// 1 when month/year lies in the insurer's validity (mx_misc_valid_ym), else 0.
int mx_misc_kk2_valid(const mx_misc_kk2 *insurer, int year, int month);
