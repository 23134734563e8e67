#pragma once
// The accident-insurer table "bg11.xml": loading, validity of an insurer and
// of a hazard tariff position, and the search for a valid position.

#include "mx_misc_bg_gts_xgen.h"
#include "mx_misc_bg_main_xgen.h"
#include "mx_misc_bg_val_xgen.h"
#include "mx_misc_bg_xgen.h"

struct tev_el_estack;

// Reads a table file (plain, no reader flags) and sorts it with
// mx_misc_bg_list_sort. Null after a failure, with "%s: tev_xml2_parse()
// fails" on the stack.
mx_misc_bg_main *mx_misc_bg_main_load(const char *path, tev_el_estack *estack);

// 1 when the insurer is valid in month/year: from VALID_FROM_*, to
// ENDE_BBNR_UV_* when both are set, else to VALID_TO_*; a bound with a zero
// part is open; a month above 12 counts as December.
int mx_misc_bg_valid(const mx_misc_bg *insurer, int year, int month);
// 1 when the position is valid in month/year (its own VALID_FROM/TO_*).
int mx_misc_bg_gts_valid(const mx_misc_bg_gts *position, int year, int month);
// The first position of insurer bn whose code text equals gts and which is
// valid in the month, or null (also for an unknown insurer). Borrowed.
mx_misc_bg_gts *mx_misc_bg_gts_find(xml2_list *insurers, int bn, const char *gts, int year,
                                    int month);
