#pragma once
// Test helpers that work on any described record: fill every field, compare
// two records field by field and count the rows of a table.

#include <string>

#include "tev_xml2_desc.h"

// Fills every field the table lists: texts with a value naming the element and
// the seed (with Latin-1 letters and markup characters), sub-records, and
// lists with `entries` members each. Sort-key texts are numbers that grow with
// the member's position, so a sorted list keeps its order. DML hints get "upd".
// The document header (TEV_XML2_MAIN) is left to the writer.
void ke_test_fill_record(void *record, const tev_xml2_el_desc *table, const std::string &seed,
                         int entries = 2);

// Compares two records field by field; returns "" when equal, else the path
// of the first difference. With written_only, rows the writer never emits and
// the document header are passed over.
std::string ke_test_record_diff(const void *a, const void *b, const tev_xml2_el_desc *table,
                                bool written_only = false, const std::string &path = "");

// Paths of the fields (texts, sub-records, lists) that hold nothing, the
// document header and the fields without element passed over.
std::string ke_test_unset_fields(const void *record, const tev_xml2_el_desc *table,
                                 const std::string &path = "");

// Element and attribute rows of a table (the end row and the null row not
// counted).
int ke_test_count_rows(const tev_xml2_el_desc *table);
