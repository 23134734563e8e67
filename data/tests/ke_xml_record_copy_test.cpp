// Deep copies of fully populated records: every field, sub-record and list
// member arrives, and the copy shares nothing with its source.

#include <gtest/gtest.h>

#include "ke_xml_a1.h"
#include "ke_xml_config.h"
#include "ke_xml_eau.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_record_fill.h"

namespace {

// make, drop and table have to belong to the same record type. Records are handled as void
// pointers, so the compiler would not notice a mix.
struct RecordCase {
  const char *name;
  const tev_xml2_el_desc *table;
  tev_xml2_fp_new make;
  tev_xml2_fp_free drop;
};

// Builds all four values from one type name, which keeps them matched: KE_RECORD(ke_xml_firma)
// takes ke_xml_firma_desc, ke_xml_firma_new and ke_xml_firma_free.
#define KE_RECORD(T) \
  { #T, T##_desc, T##_new, T##_free }

const RecordCase kRecords[] = {
    KE_RECORD(ke_xml_config),         KE_RECORD(ke_xml_winlist),
    KE_RECORD(ke_xml_config_user),    KE_RECORD(ke_xml_personal),
    KE_RECORD(l_xml2_el_personal),    KE_RECORD(ke_xml_firma),
    KE_RECORD(l_xml2_el_firma),       KE_RECORD(l_xml2_el_a1_antrag),
    KE_RECORD(l_xml2_el_eau_abfrage), KE_RECORD(l_xml2_el_eau_antwort),
};

class RecordCopy : public ::testing::TestWithParam<RecordCase> {};

// Compares the copy twice: with its source while that lives, and with an equal record after the
// source is freed.
TEST_P(RecordCopy, FullRecordCopiesAndOutlivesItsSource) {
  const RecordCase &c = GetParam();
  void *src = c.make(nullptr, nullptr);
  ke_test_fill_record(src, c.table, "s");
  // A field left unset by the filling would be null in source and copy alike, and the comparison
  // could not show that the copy had missed it.
  EXPECT_EQ(ke_test_unset_fields(src, c.table), "");

  void *copy = c.make(nullptr, nullptr);
  tev_xml2_el_desc_el_copy(copy, src, c.table, 0);
  EXPECT_EQ(ke_test_record_diff(src, copy, c.table), "");
  c.drop(src);  // the copy must not point into the freed source

  // Filled with the same "s", this record stands in for the freed source, and the comparison reads
  // the copy's texts once more.
  void *again = c.make(nullptr, nullptr);
  ke_test_fill_record(again, c.table, "s");
  EXPECT_EQ(ke_test_record_diff(again, copy, c.table), "");
  // The counter-check: with other contents the comparison has to report something, otherwise its
  // empty results above would prove nothing.
  ke_test_fill_record(again, c.table, "t", 1);
  EXPECT_NE(ke_test_record_diff(again, copy, c.table), "");
  c.drop(again);
  c.drop(copy);
}

// The type name becomes part of the test name, so each type may stand in kRecords only once.
INSTANTIATE_TEST_SUITE_P(FullRecords, RecordCopy, ::testing::ValuesIn(kRecords),
                         [](const auto &info) { return std::string(info.param.name); });

// The dup operations of the A1 applications and eAU queries.
TEST(RecordDup, A1AndEauCopiesShareNothing) {
  auto *a1 = static_cast<l_xml2_el_a1_antrag *>(l_xml2_el_a1_antrag_new(nullptr, nullptr));
  ke_test_fill_record(a1, l_xml2_el_a1_antrag_desc, "a1");
  auto *eau = static_cast<l_xml2_el_eau_abfrage *>(l_xml2_el_eau_abfrage_new(nullptr, nullptr));
  ke_test_fill_record(eau, l_xml2_el_eau_abfrage_desc, "eau");

  l_xml2_el_a1_antrag *a1_copy = l_xml2_el_a1_antrag_dup(a1);
  l_xml2_el_eau_abfrage *eau_copy = l_xml2_el_eau_abfrage_dup(eau);
  // Copies a single list member by itself. The result belongs to no list and needs its own free,
  // apart from eau_copy.
  l_xml2_el_eau_antwort *answer_copy =
      l_xml2_el_eau_antwort_dup(static_cast<l_xml2_el_eau_antwort *>(eau->antwort_list->v));
  ASSERT_TRUE(a1_copy && eau_copy && answer_copy);
  // These compare addresses, not texts: equal contents at the same address would mean a shared
  // field.
  EXPECT_NE(a1_copy->adr_land, a1->adr_land);
  EXPECT_NE(a1_copy->bstelle_list, a1->bstelle_list);
  EXPECT_NE(a1_copy->seqnr, a1->seqnr);
  EXPECT_STREQ(a1_copy->i_dml_hint, "upd");  // DML hints are copied too
  EXPECT_STREQ(answer_copy->seqnr, "10");

  // Both sources go before the remaining checks, so those can rest only on what the copies hold
  // themselves.
  l_xml2_el_a1_antrag_free(a1);
  l_xml2_el_eau_abfrage_free(eau);
  auto *a1_ref = static_cast<l_xml2_el_a1_antrag *>(l_xml2_el_a1_antrag_new(nullptr, nullptr));
  ke_test_fill_record(a1_ref, l_xml2_el_a1_antrag_desc, "a1");
  EXPECT_EQ(ke_test_record_diff(a1_ref, a1_copy, l_xml2_el_a1_antrag_desc), "");
  EXPECT_EQ(tev_xml2_el_list_count(eau_copy->antwort_list), 2);

  // A null source gives an empty record.
  l_xml2_el_eau_antwort *empty = l_xml2_el_eau_antwort_dup(nullptr);
  // The result is a real record with unset fields, not null, and is freed like any other.
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->seqnr, nullptr);

  l_xml2_el_a1_antrag_free(a1_ref);
  l_xml2_el_a1_antrag_free(a1_copy);
  l_xml2_el_eau_abfrage_free(eau_copy);
  l_xml2_el_eau_antwort_free(answer_copy);
  l_xml2_el_eau_antwort_free(empty);
}

}  // namespace
