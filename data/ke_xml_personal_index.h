#pragma once
// Period arithmetic of the employee record and the accessors that pick the
// fixed wage type, the absence month or the ignored notice other parts need.
//
// The month index of (year, month) is year * 12 + month and the day index of
// (day, month, year) is day + month * 31 + year * 403, months above 12 counted
// as 12 (period folders know months 13 to 30). Both only order dates; they are
// not day counts.

#include "ke_xml_personal_lists.h"

// Validity range of a fixed wage type; a bound of 0 is open.
struct l2_range {
  int from_mo;
  int from_year;
  int to_mo;
  int to_year;
  int from_index;  // month index of the from-bound, 0 without one
  int to_index;    // month index of the to-bound, 0 without one
};

int l_xml2_el_mo_index(int year, int mo);
int l_xml2_el_day_index(int day, int mo, int year);

// Splits a date "dd.mm.yyyy"; any out-pointer may be null. A null or empty
// text gives -1 in all four and 0. A text that is not ten characters of the
// form dd.mm.yyyy also gives -1 in all four, and 1.
int l_xml2_el_parse_date(const char *date, int *day, int *mo, int *year, int *index);

// The range of VALID_FROM and VALID_TO ("mm" or "mm.yyyy"); a bound without a
// year takes default_year. A single month without VALID_TO is that one month.
void l_xml2_el_personal_la2_range(const char *valid_from, const char *valid_to, l2_range *out,
                                  int default_year);

// The fixed wage type la valid in the month: of the entries whose range holds
// it the one with the latest start, the first in the list among equal starts.
// The one rule for the current entry: the fixed wage types page (its grey
// marks), the copy into a new period and the import check all use it.
l_xml2_el_personal_la2 *l_xml2_el_personal_la2_find(xml2_list *la2_list, const char *la, int year,
                                                    int mo);

// 1 when la2 is the entry l_xml2_el_personal_la2_find returns for its LA.
int l_xml2_el_personal_la2_is_valid(xml2_list *la2_list, const l_xml2_el_personal_la2 *la2,
                                    int year, int mo);

// The first absence month whose YEAR and MO equal year and mo.
l_xml2_el_personal_ufz *l_xml2_el_personal_ufz_find(xml2_list *ufz_list, int year, int mo);

// The code character of a day (counted from 1); "." where there is none.
char l_xml2_el_personal_ufz_day(const l_xml2_el_personal_ufz *ufz, unsigned day);

// The first ignored notice whose ID, read as a decimal number, equals id.
l_xml2_el_hign *l_xml2_el_hign_find(xml2_list *hign_list, int id);
