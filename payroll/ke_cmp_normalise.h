#pragma once
// The fields that describe one month only, removed from the base record of a
// comparison before the difference is taken: whatever the current period
// holds in them then always counts as changed and always travels with the
// run. One table per record kind; a row holds for a range of periods.

#include "tev_xml2_desc.h"

struct l_xml2_el_firma;
struct l_xml2_el_personal;

// One row: the element path ("ADR/STR", "LA_LIST/FL_BG": a list applies the
// rest of the path to each of its entries) and the periods it holds for
// (bounds inclusive, 0: open). value: null removes the field, else the text
// it is set to.
struct ke_cmp_norm_row {
  const char *path;
  int year_from, year_to;
  int mo_from, mo_to;
  const char *value;
};

extern const ke_cmp_norm_row ke_cmp_norm_personal[];
extern const ke_cmp_norm_row ke_cmp_norm_firma[];
extern const ke_cmp_norm_row ke_cmp_norm_recalc[];
extern const ke_cmp_norm_row ke_cmp_norm_recalc_nach[];

// Applies the rows of a table (ended by a row with a null path) that hold
// for the period (year, mo) to the record described by desc.
void keCmpNormalise(void *record, const tev_xml2_el_desc *desc, const ke_cmp_norm_row *rows,
                    int year, int mo);

// The previous employee or company record of a comparison for period (year, mo).
void keCmpNormalisePersonal(l_xml2_el_personal *p, int year, int mo);
void keCmpNormaliseFirma(l_xml2_el_firma *f, int year, int mo);
// The base of a recalculation; nach: a back-calculation.
void keCmpNormaliseRecalcBase(l_xml2_el_personal *p, int year, bool nach);
