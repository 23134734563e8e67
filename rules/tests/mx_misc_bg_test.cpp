// Accident-insurer and pension-institution tables: loading the stand-in
// tables, validity of insurers and hazard tariff positions, the lookups.

#include <gtest/gtest.h>

#include <string>

#include "mx_misc_bg.h"
#include "mx_misc_bv.h"
#include "mx_test_util.h"

namespace {

// Each test gets its own freshly loaded table, since gtest builds a new fixture object and runs
// SetUp and TearDown around every test body.
class MxMiscBg : public testing::Test {
 protected:
  void SetUp() override {
    std::string path = std::string(KE_TEST_DATA_DIR) + "/bg11.xml";
    table_ = mx_misc_bg_main_load(path.c_str(), wd_err_anchor());
    // A fatal failure here skips the test body, so the bodies may use table_ without a check.
    // TearDown still runs.
    ASSERT_NE(table_, nullptr) << mx_test_take_errors();
  }
  void TearDown() override { mx_misc_bg_main_free(table_); }
  // Points into the table, so the caller must not free it. The tests dereference the result
  // directly and so rely on the number being in bg11.xml.
  mx_misc_bg *insurer(int bn) { return mx_misc_bg_lookup(table_->bg_list, bn); }
  mx_misc_bg_main *table_ = nullptr;
};

}  // namespace

TEST_F(MxMiscBg, LoadsSorted) {
  EXPECT_EQ(mx_misc_bg_list_count(table_->bg_list), 5);
  EXPECT_EQ(static_cast<mx_misc_bg *>(table_->bg_list->v)->bn, 15087927);
  // The text records the whole order at once: position first, then number, so 0050 comes before
  // both entries of 0100.
  std::string order;
  for (xml2_list *lp = insurer(15087927)->gts_list; lp; lp = lp->next) {
    auto *g = static_cast<mx_misc_bg_gts *>(lp->v);
    order += std::string(g->gts) + "/" + std::to_string(g->nr) + " ";
  }
  EXPECT_EQ(order, "0050/1 0100/1 0100/2 ");
  EXPECT_EQ(static_cast<mx_misc_bg_val *>(insurer(15087927)->val_list->v)->year, 2024);
  EXPECT_EQ(insurer(15087930)->fl_anlage19, 1);
}

TEST_F(MxMiscBg, InsurerValidity) {
  struct {
    int bn, year, month, valid;
  } cases[] = {
      {15087928, 2020, 6, 1},  {15087928, 2020, 7, 0},    // company number ends 6/2020
      {15087928, 2020, 13, 0},                            // month 13 is December
      {15087929, 2021, 12, 1}, {15087929, 2021, 13, 1},   // end month 0: VALID_TO applies
      {15087929, 2022, 1, 0},
      {15087930, 1990, 1, 1},  {15087930, 2011, 1, 1},    // start month 0 is open
      {15087927, 2025, 5, 1},
  };
  // The month-13 rows show that 13 is compared as month 12 of the same year: for 15087928 it lies
  // after June 2020 and is invalid, for 15087929 it is still inside 2021.
  for (const auto &c : cases)
    EXPECT_EQ(mx_misc_bg_valid(insurer(c.bn), c.year, c.month), c.valid)
        << c.bn << " " << c.month << "/" << c.year;
}

TEST_F(MxMiscBg, PositionsAndYearlyValues) {
  xml2_list *list = table_->bg_list;
  // Position 0100 exists with numbers 1 and 2. Number 1 answers through 2022, and from January
  // 2023 it is no longer valid, so number 2 takes over.
  const mx_misc_bg_gts *g = mx_misc_bg_gts_find(list, 15087927, "0100", 2022, 5);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->nr, 1);  // the lower number while valid
  g = mx_misc_bg_gts_find(list, 15087927, "0100", 2023, 1);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->nr, 2);
  // Month 13 must not roll over into January 2023, where the answer would be number 2.
  EXPECT_EQ(mx_misc_bg_gts_find(list, 15087927, "0100", 2022, 13)->nr, 1);
  EXPECT_EQ(mx_misc_bg_gts_find(list, 15087927, "0999", 2023, 1), nullptr);
  // An unknown insurer gives null just like an unknown position, so a caller cannot tell the two
  // apart by the result.
  EXPECT_EQ(mx_misc_bg_gts_find(list, 4711, "0100", 2023, 1), nullptr);
  // the successor is not followed
  EXPECT_EQ(mx_misc_bg_gts_find(list, 15087931, "0100", 2023, 1), nullptr);
  EXPECT_EQ(mx_misc_bg_gts_valid(mx_misc_bg_gts_lookup(insurer(15087927)->gts_list, "0100", 1),
                                 2023, 1),
            0);
  // Yearly values need the exact year: 2023 finds nothing although an entry for 2024 exists.
  EXPECT_NE(mx_misc_bg_val_lookup(insurer(15087927)->val_list, 2025), nullptr);
  EXPECT_EQ(mx_misc_bg_val_lookup(insurer(15087927)->val_list, 2023), nullptr);
}

TEST(MxMiscBv, LoadsSortedAndLooksUp) {
  std::string path = std::string(KE_TEST_DATA_DIR) + "/bv13.xml";
  mx_misc_bv_main *m = mx_misc_bv_main_load(path.c_str(), wd_err_anchor());
  ASSERT_NE(m, nullptr) << mx_test_take_errors();
  std::string order;
  for (xml2_list *lp = m->bv_list; lp; lp = lp->next)
    order += std::to_string(static_cast<mx_misc_bv *>(lp->v)->bn) + " ";
  EXPECT_EQ(order, "0 50500001 50500002 50500003 ");
  // The lookup does not filter by fl_aktiv, so a caller that wants active entries has to test the
  // flag itself.
  const mx_misc_bv *inactive = mx_misc_bv_lookup(m->bv_list, 50500002);
  ASSERT_NE(inactive, nullptr);
  EXPECT_EQ(inactive->fl_aktiv, 0);
  // an entry without BN is found under 0
  ASSERT_NE(mx_misc_bv_lookup(m->bv_list, 0), nullptr);
  EXPECT_STREQ(mx_misc_bv_lookup(m->bv_list, 0)->adr->name, "Stand-in Eintrag ohne Betriebsnummer");
  EXPECT_EQ(mx_misc_bv_lookup(m->bv_list, 4711), nullptr);
  mx_misc_bv_main_free(m);
}

TEST(MxMiscTables, ReferenceTablesOfTheInstallationLoad) {
  std::string dir = std::string(KE_SOURCE_DIR) + "/data/reference/etc/";
  mx_misc_bg_main *bg = mx_misc_bg_main_load((dir + "bg11.xml").c_str(), wd_err_anchor());
  // Not fatal, so the second table is still tried when the first one does not load.
  EXPECT_NE(bg, nullptr) << mx_test_take_errors();
  mx_misc_bg_main_free(bg);
  mx_misc_bv_main *bv = mx_misc_bv_main_load((dir + "bv13.xml").c_str(), wd_err_anchor());
  EXPECT_NE(bv, nullptr) << mx_test_take_errors();
  mx_misc_bv_main_free(bv);
  // A missing file is reported by a null result together with an error text, not by an empty
  // table.
  EXPECT_EQ(mx_misc_bg_main_load((dir + "missing.xml").c_str(), wd_err_anchor()), nullptr);
  EXPECT_NE(mx_test_take_errors().find("tev_xml2_parse() fails"), std::string::npos);
}
