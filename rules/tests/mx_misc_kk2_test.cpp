// Health-insurer table: loading the stand-in table, the insurer valid in a
// month with its single rate entries, validity and the successor rule.

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "ke_tempdir.h"
#include "mx_misc_kk2.h"
#include "mx_test_util.h"

namespace {

const std::string kTable = std::string(KE_TEST_DATA_DIR) + "/kk15.xml";

// The fresh load for each test matters here, because some tests below change insurers inside the
// table.
class MxMiscKk2 : public testing::Test {
 protected:
  void SetUp() override {
    table_ = mx_misc_kk2_main_load(kTable.c_str(), wd_err_anchor());
    ASSERT_NE(table_, nullptr) << mx_test_take_errors();
  }
  void TearDown() override { mx_misc_kk2_main_free(table_); }

  // The result belongs to the caller, and the tests release it with mx_misc_kk2_free. Contrast
  // insurer(), whose result stays part of the table.
  mx_misc_kk2 *lookup(int bn, int year, int month, int *code) {
    return mx_misc_kk2_main_lookup(table_, bn, year, month, code);
  }
  // Gives the table's own record without any check of validity or successor. Changes made through
  // it are seen by later calls of lookup().
  mx_misc_kk2 *insurer(int bn) { return mx_misc_kk2_lookup(table_->kk_list, bn); }

  mx_misc_kk2_main *table_ = nullptr;
};

// Gives the entry of a list that holds exactly one, and null for an empty list as well as for two
// or more. One null check thus proves the count too. The cast is unchecked, so T must be the
// record type of that list.
template <class T>
const T *only(const xml2_list *lp) {
  if (!lp || lp->next) return nullptr;
  return static_cast<const T *>(lp->v);
}

}  // namespace

TEST_F(MxMiscKk2, LoadsSortedWithHistories) {
  EXPECT_STREQ(table_->release, "stand-in 2025.1 (test table, not official data)");
  // Starting at 0 with a strict comparison demands positive numbers in rising order, so a
  // duplicate number fails as well.
  int last = 0;
  for (xml2_list *lp = table_->kk_list; lp; lp = lp->next) {
    auto *k = static_cast<mx_misc_kk2 *>(lp->v);
    EXPECT_LT(last, k->bn);
    last = k->bn;
    ASSERT_NE(k->adr, nullptr);
    EXPECT_NE(k->adr->name, nullptr);
  }
  EXPECT_EQ(mx_misc_kk2_list_count(table_->kk_list), 7);
  EXPECT_EQ(mx_misc_kk2_dav_list_count(table_->dav_list), 1);
  // file order 2024/7, 2023/1, 2024/1
  std::string order;
  // Sorted by year and then by month: the 2024/7 entry, first in the file, has to end up last.
  for (xml2_list *lp = insurer(10100001)->kv_list; lp; lp = lp->next) {
    auto *kv = static_cast<mx_misc_kk2_kv *>(lp->v);
    order += std::to_string(kv->valid_from_year) + "/" + std::to_string(kv->valid_from_mo) + " ";
  }
  EXPECT_EQ(order, "2023/1 2024/1 2024/7 ");
  EXPECT_STREQ(insurer(10100001)->adr->name, "Stand-in Ersatzkasse Süd");
  EXPECT_EQ(insurer(10100007)->art, MX_MISC_KK2_TYPE_LKK);
}

TEST_F(MxMiscKk2, LookupByMonth) {
  // Code 0 means valid in that month, 2 an unknown number, and 3 a known insurer that is not valid
  // then but is returned all the same. The successor answers for a limited time: 10100004 ended in
  // 2009, so 3/2010 yields 87880235 with code 0, while 3/2011 yields 10100004 itself with code 3.
  struct Case {
    int bn, year, month;
    int code;
    int result_bn;  // 0: no result
    int kv_count;
  } cases[] = {
      {10100001, 2024, 6, 3, 10100001, 0},   // valid from July 2024
      {10100001, 2024, 7, 0, 10100001, 1},
      {10100001, 2024, 13, 0, 10100001, 1},  // month 13 is December
      {10100002, 2024, 1, 0, 10100002, 1},   // from-month 0: all of 2024
      {10100002, 2025, 3, 0, 10100002, 0},   // latest rate entry has month 0
      {10100002, 2024, 12, 0, 10100002, 1},
      {10100003, 2023, 1, 3, 10100003, 0},   // to-month 0 ends before January
      {10100004, 2010, 3, 0, 87880235, 1},   // 2010: successor answers
      {10100004, 2011, 3, 3, 10100004, 0},
      {87880235, 2009, 0, 0, 87880235, 0},   // month 0 lies before January
      {87880235, 2009, 1, 0, 87880235, 1},
      {6, 2025, 2, 0, 98000006, 1},          // company number 6
      {12345678, 2025, 1, 2, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.bn << " " << c.month << "/" << c.year);
    // The start value is none of the expected codes, so a lookup that leaves the code unset is
    // noticed.
    int code = -1;
    mx_misc_kk2 *r = lookup(c.bn, c.year, c.month, &code);
    EXPECT_EQ(code, c.code);
    // An unknown number yields no record, so there is nothing to compare or free.
    if (!c.result_bn) {
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_NE(r, nullptr);
    // The number returned can differ from the one asked for: 6 is answered by 98000006, and
    // 10100004 in 2010 by its successor.
    EXPECT_EQ(r->bn, c.result_bn);
    // The result carries at most the one rate entry in force in that month, not the history kept
    // in the table. A count of 0 can go with code 0, as for 87880235 in month 0 of 2009.
    EXPECT_EQ(mx_misc_kk2_kv_list_count(r->kv_list), c.kv_count);
    EXPECT_EQ(r->kibs_list, nullptr);
    ASSERT_NE(r->adr, nullptr);
    // With code 3 the address is still there, but the levy and routing lists are empty, so callers
    // must look at the code before they use them.
    if (c.code == 3) {
      EXPECT_EQ(r->uml_list, nullptr);
      EXPECT_EQ(r->dfue_list, nullptr);
    }
    mx_misc_kk2_free(r);
  }
  // The plain list lookup does not know the number 6. The translation to 98000006 belongs to the
  // lookup by month.
  EXPECT_EQ(mx_misc_kk2_lookup(table_->kk_list, 6), nullptr);
  int code = 0;
  mx_misc_kk2 *r = lookup(10100004, 2011, 3, &code);
  // The record returned with code 3 keeps its end year and successor, so the caller can still find
  // out who took over.
  EXPECT_EQ(r->nachfolge_bn, 87880235);
  EXPECT_EQ(r->valid_to_year, 2009);
  mx_misc_kk2_free(r);
}

TEST_F(MxMiscKk2, CurrentMonthForMinusOne) {
  time_t now = time(nullptr);
  struct tm t {};
  // localtime_r counts years from 1900 and months from 0, hence the + 1900 and + 1 below.
  localtime_r(&now, &t);
  int c1 = -1, c2 = -1;
  mx_misc_kk2 *a = lookup(10100001, -1, -1, &c1);
  mx_misc_kk2 *b = lookup(10100001, t.tm_year + 1900, t.tm_mon + 1, &c2);
  // The two answers are compared with each other and not with fixed values, so the test holds
  // whatever the date is.
  EXPECT_EQ(c1, c2);
  EXPECT_EQ(mx_misc_kk2_kv_list_count(a->kv_list), mx_misc_kk2_kv_list_count(b->kv_list));
  mx_misc_kk2_free(a);
  mx_misc_kk2_free(b);
}

TEST_F(MxMiscKk2, SingleRateEntriesOfTheMonth) {
  int code = -1;
  // July 2024 is the first month in which this insurer is valid, so an entry has to be found for
  // its very first month.
  mx_misc_kk2 *r = lookup(10100001, 2024, 7, &code);
  ASSERT_EQ(code, 0);
  const auto *kv = only<mx_misc_kk2_kv>(r->kv_list);
  ASSERT_NE(kv, nullptr);
  EXPECT_EQ(kv->valid_from_mo, 7);
  EXPECT_EQ(mx_misc_kk2_uml_list_count(r->uml_list), 1);
  const auto *uml = only<mx_misc_kk2_uml>(r->uml_list);
  // two U1 rates for 80 %: the sort puts SEQNR 1 first
  const mx_misc_kk2_uml_u1 *u1 = mx_misc_kk2_uml_u1_lookup(uml->u1_list, 80);
  ASSERT_NE(u1, nullptr);
  EXPECT_EQ(u1->seqnr, 1);
  EXPECT_DOUBLE_EQ(u1->p, 1.1);
  // The rate must match exactly: 50 is not in the list, and the entry for 80 is not offered in its
  // place.
  EXPECT_EQ(mx_misc_kk2_uml_u1_lookup(uml->u1_list, 50), nullptr);
  EXPECT_NE(only<mx_misc_kk2_vs>(r->vs_list), nullptr);
  // employer and paying-agency dates pick different entries
  ASSERT_NE(only<mx_misc_kk2_kibs>(r->ag_kibs_list), nullptr);
  ASSERT_NE(only<mx_misc_kk2_kibs>(r->zs_kibs_list), nullptr);
  // Both values come from the same call for 7/2024. 1.9 against 1.7 shows that the two lists are
  // chosen independently.
  EXPECT_DOUBLE_EQ(only<mx_misc_kk2_kibs>(r->ag_kibs_list)->zbts, 1.9);
  EXPECT_DOUBLE_EQ(only<mx_misc_kk2_kibs>(r->zs_kibs_list)->zbts, 1.7);
  // routing keeps the file order: of two entries of 1/2024 the later wins
  ASSERT_NE(only<mx_misc_kk2_dfue>(r->dfue_list), nullptr);
  // Unlike the U1 rates above, no sequence number decides here, so sorting entries of equal date
  // differently would change the answer.
  EXPECT_EQ(only<mx_misc_kk2_dfue>(r->dfue_list)->davbn, 202);
  mx_misc_kk2_free(r);

  // an insurer without levy entries
  r = lookup(87880235, 2025, 1, &code);
  // A missing levy list counts as 0 entries, so the count needs no null check before it.
  EXPECT_EQ(mx_misc_kk2_uml_list_count(r->uml_list), 0);
  mx_misc_kk2_free(r);
}

TEST_F(MxMiscKk2, EqualDatesLaterEntryWinsAndFutureIgnored) {
  // The table's own record is changed, and the lookups below must see the appended entries.
  mx_misc_kk2 *k = insurer(87880235);
  // list order as it stands: no sort after these appends
  for (double rate : {15.0, 15.5}) {
    mx_misc_kk2_kv *kv = mx_misc_kk2_kv_new();
    kv->valid_from_year = 2020;
    kv->valid_from_mo = 5;
    kv->allg = rate;
    tev_xml2_el_list_append(&k->kv_list, kv);
  }
  // Appended last on purpose: taking simply the last list entry would return this one, although
  // 1/2030 lies after the month asked for.
  mx_misc_kk2_kv *future = mx_misc_kk2_kv_new();
  future->valid_from_year = 2030;
  future->valid_from_mo = 1;
  tev_xml2_el_list_append(&k->kv_list, future);
  int code = -1;
  // For 1/2021 the latest start not after that month is 5/2020. Two entries share it, and the
  // later one, with 15.5, wins.
  mx_misc_kk2 *r = lookup(87880235, 2021, 1, &code);
  ASSERT_NE(only<mx_misc_kk2_kv>(r->kv_list), nullptr);
  EXPECT_DOUBLE_EQ(only<mx_misc_kk2_kv>(r->kv_list)->allg, 15.5);
  mx_misc_kk2_free(r);
  // The rates of this insurer start in January 2009. For 2008 it is still valid, so the code is 0,
  // but the rate list is empty: a caller must not take code 0 as proof of a rate.
  r = lookup(87880235, 2008, 1, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(r->kv_list, nullptr);
  mx_misc_kk2_free(r);
}

TEST_F(MxMiscKk2, SuccessorPointingToItselfIsFollowedOnce) {
  mx_misc_kk2 *succ = insurer(87880235);
  // The insurer now ends in 12/2009 and names itself as successor. For 3/2010 the lookup goes one
  // step, meets the same ended record and stops with code 3, where a loop over successors would
  // not end.
  succ->valid_to_year = 2009;
  succ->valid_to_mo = 12;
  succ->nachfolge_bn = 87880235;
  int code = -1;
  mx_misc_kk2 *r = lookup(87880235, 2010, 3, &code);
  EXPECT_EQ(code, 3);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->bn, 87880235);
  mx_misc_kk2_free(r);
  // One step leads from 10100004 to 87880235, which has ended as well. The record returned is that
  // of the successor, not of the number asked for.
  r = lookup(10100004, 2010, 3, &code);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(r->bn, 87880235);
  mx_misc_kk2_free(r);
}

TEST_F(MxMiscKk2, LookupLastAndValidity) {
  int code = -1;
  // ended 2023 (month 0): answered as valid in its own last month
  mx_misc_kk2 *r = mx_misc_kk2_main_lookup_last(table_, 10100003, 2024, 5, &code);
  EXPECT_EQ(code, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->bn, 10100003);
  mx_misc_kk2_free(r);
  // not yet valid and open-ended: asked again for 0/0, code 3 again
  r = mx_misc_kk2_main_lookup_last(table_, 10100001, 2024, 1, &code);
  EXPECT_EQ(code, 3);
  mx_misc_kk2_free(r);
  // An unknown number stays unknown: there is no last month to fall back on, so the result is null
  // with code 2.
  EXPECT_EQ(mx_misc_kk2_main_lookup_last(table_, 4711, 2024, 1, &code), nullptr);
  EXPECT_EQ(code, 2);

  // This check reads to-month 0 differently from the lookup by month: 10100003 is valid here in
  // 1/2023 and even in 12/2030, while the lookup answers code 3 for 1/2023. The two cannot stand
  // in for each other.
  struct {
    int bn, year, month, valid;
  } cases[] = {
      {10100003, 2023, 1, 1}, {10100003, 2030, 12, 1},  // to-month 0 is open here
      {10100001, 2024, 6, 0}, {10100001, 2024, 7, 1},
      {10100004, 2009, 12, 1}, {10100004, 2010, 1, 0},  {10100004, 2009, 13, 1},
  };
  for (const auto &c : cases)
    EXPECT_EQ(mx_misc_kk2_valid(insurer(c.bn), c.year, c.month), c.valid)
        << c.bn << " " << c.month << "/" << c.year;
}

TEST(MxMiscKk2Load, FailuresGiveNull) {
  KeTempDir dir;
  std::string bad = dir.file("kk15.xml");
  // The text is well-formed XML, and the one thing wrong is an element the record does not know.
  // It makes the whole load fail instead of being skipped.
  ASSERT_TRUE(ke_write_file(bad,
                            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<TEV_XML2_MAIN>"
                            "<KK_LIST><KK_LIST_EL><BN>1</BN><UNKNOWN>1</UNKNOWN></KK_LIST_EL>"
                            "</KK_LIST></TEV_XML2_MAIN>\n"));
  EXPECT_EQ(mx_misc_kk2_main_load(bad.c_str(), wd_err_anchor()), nullptr);
  // Taking the text here also empties the store, so the check after the second load cannot be met
  // by the message of the first.
  EXPECT_NE(mx_test_take_errors().find("tev_xml2_parse() fails"), std::string::npos);
  EXPECT_EQ(mx_misc_kk2_main_load(dir.file("missing.xml").c_str(), wd_err_anchor()), nullptr);
  EXPECT_NE(mx_test_take_errors().find("tev_xml2_parse() fails"), std::string::npos);
}

TEST(MxMiscKk2Load, ReferenceTableOfTheInstallationLoads) {
  std::string path = std::string(KE_SOURCE_DIR) + "/data/reference/etc/kk15.xml";
  mx_misc_kk2_main *m = mx_misc_kk2_main_load(path.c_str(), wd_err_anchor());
  // Fatal, because the release is read from the table right after.
  ASSERT_NE(m, nullptr) << mx_test_take_errors();
  // Its release says, in the clerk's language, that it is no official data.
  EXPECT_NE(std::string(m->release).find("keine amtlichen Daten"), std::string::npos) << m->release;
  mx_misc_kk2_main_free(m);
}
