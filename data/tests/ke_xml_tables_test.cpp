// Every element table of the configuration, employee and company records: its
// row count, its end row and the sanity of every row.

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "ke_xml_a1.h"
#include "ke_xml_bav.h"
#include "ke_xml_config.h"
#include "ke_xml_eau.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_bg.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_lsum.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_record_fill.h"
#include "ke_xml_vw.h"

namespace {

// Checks the element tables of the XML records against expected numbers written down here. Each
// TableCase goes to RecordTable as one parameter, and two tests compare the row count, the
// structure size and the shape of the rows up to the null name. A table is covered by them once it
// stands in kTables. A separate plain test pins single rows by position, offset and flags. No test
// changes shared state, so their order does not matter.
struct TableCase {
  const char *name;
  const tev_xml2_el_desc *table;
  int rows;       // element and attribute rows
  size_t fields;  // pointer-wide fields of the structure
  size_t size;    // sizeof the structure
};

// The type name serves three times: as the test name, as the name expected in the end row and,
// with _desc added, as the table.
#define KE_TABLE(T, ROWS, FIELDS) \
  { #T, T##_desc, ROWS, FIELDS, sizeof(T) }

// A new field in a structure needs both numbers of its line raised. Three lines have one field
// more than rows, because one pointer-wide member has no row: l_xml2_el_personal_bav,
// l_xml2_el_firma_kk_sa and l_xml2_el_firma_famt.
const TableCase kTables[] = {
    KE_TABLE(ke_xml_config, 66, 66),
    KE_TABLE(ke_xml_config_module, 3, 3),
    KE_TABLE(ke_xml_config_cinfo, 1, 1),
    KE_TABLE(ke_xml_config_win, 5, 5),
    KE_TABLE(ke_xml_config_user, 4, 4),
    KE_TABLE(ke_xml_winlist, 1, 1),
    KE_TABLE(ke_xml_personal, 2, 2),
    KE_TABLE(l_xml2_el_personal, 249, 249),
    KE_TABLE(l_xml2_el_personal_la2, 11, 11),
    KE_TABLE(l_xml2_el_personal_la_kost, 12, 12),
    KE_TABLE(l_xml2_el_personal_la, 3, 3),
    KE_TABLE(l_xml2_el_personal_bank, 3, 3),
    KE_TABLE(l_xml2_el_personal_ums, 10, 10),
    KE_TABLE(l_xml2_el_personal_ufz, 5, 5),
    KE_TABLE(l_xml2_el_personal_erst, 8, 8),
    KE_TABLE(l_xml2_el_personal_erst_kr, 5, 5),
    KE_TABLE(l_xml2_el_personal_erst_bv, 3, 3),
    KE_TABLE(l_xml2_el_personal_erst_ms, 7, 7),
    KE_TABLE(l_xml2_el_text, 3, 3),
    KE_TABLE(l_xml2_el_hign, 2, 2),
    KE_TABLE(l_xml2_el_personal_lsum, 35, 35),
    KE_TABLE(l_xml2_el_personal_vw, 82, 82),
    KE_TABLE(l_xml2_el_personal_vw_stamm, 6, 6),
    KE_TABLE(l_xml2_el_personal_bav, 38, 39),
    KE_TABLE(l_xml2_el_a1_antrag, 78, 78),
    KE_TABLE(l_xml2_el_a1_antrag_adr, 14, 14),
    KE_TABLE(l_xml2_el_a1_antrag_bvor, 7, 7),
    KE_TABLE(l_xml2_el_eau_abfrage, 8, 8),
    KE_TABLE(l_xml2_el_eau_antwort, 21, 21),
    KE_TABLE(ke_xml_firma, 2, 2),
    KE_TABLE(l_xml2_el_firma, 59, 59),
    KE_TABLE(l_xml2_el_firma_kk, 24, 24),
    KE_TABLE(l_xml2_el_firma_kk_sa, 10, 11),
    KE_TABLE(l_xml2_el_firma_la, 26, 26),
    KE_TABLE(l_xml2_el_firma_kost, 7, 7),
    KE_TABLE(l_xml2_el_firma_bg, 9, 9),
    KE_TABLE(l_xml2_el_firma_bg_gk, 3, 3),
    KE_TABLE(l_xml2_el_firma_bg2, 15, 15),
    KE_TABLE(l_xml2_el_firma_bg2_gts, 5, 5),
    KE_TABLE(l_xml2_el_firma_bv, 9, 9),
    KE_TABLE(l_xml2_el_psgrp, 4, 4),
    KE_TABLE(l_xml2_el_psgrp_user, 2, 2),
    KE_TABLE(l_xml2_el_firma_azm, 17, 17),
    KE_TABLE(l_xml2_el_ELN_ZUORDNUNG, 17, 17),
    KE_TABLE(l_xml2_el_firma_bs, 10, 10),
    KE_TABLE(l_xml2_el_firma_famt, 10, 11),
    KE_TABLE(l_xml2_el_firma_schnitt, 4, 4),
    KE_TABLE(l_xml2_el_firma_schnitt_la, 3, 3),
    KE_TABLE(l_xml2_el_firma_bb, 2, 2),
    KE_TABLE(l_xml2_el_firma_bb_konto, 4, 4),
    KE_TABLE(l_xml2_el_firma_vw, 9, 9),
};

class RecordTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(RecordTable, RowCountMatchesTheSchema) {
  const TableCase &c = GetParam();
  EXPECT_EQ(ke_test_count_rows(c.table), c.rows);
  // Holds while the members are as wide as a pointer: 66 fields make 528 bytes on a 64-bit build.
  EXPECT_EQ(c.size, c.fields * sizeof(void *));
}

TEST_P(RecordTable, RowsAreSound) {
  const TableCase &c = GetParam();
  int end_rows = 0;
  std::set<int> offsets;
  std::set<std::string> names;
  // The null name ends the walk, not the end row, because a table may hold a row behind its end
  // row.
  for (const tev_xml2_el_desc *row = c.table; row->name; ++row) {
    SCOPED_TRACE(row->name);
    if (row->type == TEV_XML2_EL_END) {
      ++end_rows;
      EXPECT_STREQ(row->name, c.name);
      continue;
    }
    // Offsets must be unique, or two elements would share one pointer of the structure.
    EXPECT_TRUE(offsets.insert(row->offset).second) << "two rows on one field";
    // The prefix is 1 for an attribute and 0 for the rest, so an attribute and an element may have
    // the same name.
    EXPECT_TRUE(
        names.insert(std::to_string(row->type == TEV_XML2_EL_ATTR_STRING) + row->name).second)
        << "name twice";
    EXPECT_GE(row->offset, 0);
    EXPECT_LT(static_cast<size_t>(row->offset), c.size);
    // The offset addresses a pointer, so it must be a multiple of the pointer size.
    EXPECT_EQ(row->offset % sizeof(void *), 0u);
    // Records and record lists need a constructor, a destructor and a sub-table; for other rows
    // all three must be null.
    const bool sub = row->type == TEV_XML2_EL_RECORD || row->type == TEV_XML2_EL_LIST;
    EXPECT_EQ(sub, row->fp_new != nullptr);
    EXPECT_EQ(sub, row->fp_free != nullptr);
    EXPECT_EQ(sub, row->sub_table != nullptr);
    // A list row names container and item in one string, as in UFZ_LIST:UFZ. String lists do so
    // too, though they have no sub-table.
    const bool list = row->type == TEV_XML2_EL_LIST || row->type == TEV_XML2_EL_STRLIST;
    EXPECT_EQ(list, std::strchr(row->name, ':') != nullptr);
    if (row->flags & TEV_XML2_FL_DML_HINT) {
      EXPECT_EQ(row->type, TEV_XML2_EL_ATTR_STRING);
      EXPECT_STREQ(row->name, "I_DML_HINT");
    }
    if (row->flags & TEV_XML2_FL_KEY) {
      EXPECT_EQ(row->type, TEV_XML2_EL_STRING);
    }
  }
  EXPECT_EQ(end_rows, 1);
}

// The type names are unique and hold only letters, digits and underscores, as GoogleTest demands
// of parameter names.
INSTANTIATE_TEST_SUITE_P(AllRecords, RecordTable, ::testing::ValuesIn(kTables),
                         [](const auto &info) { return std::string(info.param.name); });

// A few rows whose place, flags or order matter to readers of old files and to
// the writer.
TEST(RecordTableRows, PlacesAndFlags) {
  const tev_xml2_el_desc *t = l_xml2_el_personal_desc;
  EXPECT_STREQ(t[0].name, "PNR");
  EXPECT_EQ(t[0].flags, unsigned(TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY));
  EXPECT_EQ(t[0].offset, 0);
  // The lookup takes the container's name alone, without the part behind the colon.
  const tev_xml2_el_desc *ufz = I_tev_xml2_el_desc_lookup("UFZ_LIST", t, 0);
  ASSERT_TRUE(ufz);
  EXPECT_STREQ(ufz->name, "UFZ_LIST:UFZ");
  EXPECT_EQ(ufz->offset, int(224 * sizeof(void *)));
  const tev_xml2_el_desc *internal = I_tev_xml2_el_desc_lookup("ke-internal", t, 0);
  ASSERT_TRUE(internal);
  EXPECT_EQ(internal->flags, unsigned(TEV_XML2_FL_NO_WRITE));
  EXPECT_EQ(ke_xml_personal_desc[0].flags, unsigned(TEV_XML2_FL_CRYPT));
  EXPECT_EQ(ke_xml_firma_desc[0].flags, unsigned(TEV_XML2_FL_CRYPT));
  EXPECT_EQ(I_tev_xml2_el_desc_lookup("MODULE_LIST", ke_xml_config_desc, 0)->flags,
            unsigned(TEV_XML2_FL_CRYPT));
  EXPECT_EQ(I_tev_xml2_el_desc_lookup("LA_LIST", l_xml2_el_firma_desc, 0)->flags,
            unsigned(TEV_XML2_FL_SORTED));
  // The A1 application keeps its DML hint after the end row.
  int n = ke_test_count_rows(l_xml2_el_a1_antrag_desc);
  // The counter leaves out the end row but counts the row behind it. With n = 78 the end row is at
  // index 77 and the hint at index 78.
  EXPECT_EQ(l_xml2_el_a1_antrag_desc[n - 1].type, TEV_XML2_EL_END);
  EXPECT_STREQ(l_xml2_el_a1_antrag_desc[n].name, "I_DML_HINT");
  // The company record ends with its DML hint and the write-time marker.
  n = ke_test_count_rows(l_xml2_el_firma_desc);
  // Here the end row comes last, at index n, so the two rows before it are n - 2 and n - 1.
  EXPECT_STREQ(l_xml2_el_firma_desc[n - 2].name, "I_DML_HINT");
  EXPECT_STREQ(l_xml2_el_firma_desc[n - 1].name, "FL_PLENK");
  EXPECT_EQ(l_xml2_el_firma_desc[n - 1].flags, unsigned(TEV_XML2_FL_NO_PROT));
}

}  // namespace
