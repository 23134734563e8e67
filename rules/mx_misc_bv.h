#pragma once
// The pension-institution table "bv13.xml": loading (the lookup by company
// number and the sort are members of the generated record family).

#include "mx_misc_bv_main_xgen.h"
#include "mx_misc_bv_xgen.h"

struct tev_el_estack;

// Reads a table file (plain, no reader flags) and sorts BV_LIST by BN. Null
// after a failure, with "%s: tev_xml2_parse() fails" on the stack.
mx_misc_bv_main *mx_misc_bv_main_load(const char *path, tev_el_estack *estack);
