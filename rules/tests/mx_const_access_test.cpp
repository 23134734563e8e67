// Values of the yearly constants by month and state, and the published
// figures of sample years.

#include <gtest/gtest.h>

#include <memory>

#include "mx_base_compat.h"
#include "mx_const_access.h"
#include "mx_misc_valid_ym.h"
#include "mx_test_util.h"

namespace {

// Lets unique_ptr release a year through mx_const_free, so a test that returns early from an
// ASSERT_ still frees it.
struct ConstFree {
  void operator()(mx_const *p) const { mx_const_free(p); }
};
using ConstPtr = std::unique_ptr<mx_const, ConstFree>;

// A failed load is recorded but does not end the test; the caller then holds an empty pointer and
// has to check it before use. The collected error text is fetched only when the expectation fails.
ConstPtr load(int year) {
  mx_const *pc = mx_const_init(year, nullptr, 0);
  EXPECT_NE(pc, nullptr) << year << mx_test_take_errors();
  return ConstPtr(pc);
}

// The result is borrowed and not freed by the callers, so the record it was looked up in has to
// outlive it. An unknown id is recorded as a failure and null is handed on.
const mx_const_bula *state(const mx_const *pc, const char *id) {
  const mx_const_bula *b = mx_const_bula_lookup(pc->bula_list, id);
  EXPECT_NE(b, nullptr) << id;
  return b;
}

// Entries stay in the order of the calls and are not sorted by month, which the unsorted case in
// ValueByMonth needs. The list owns the new entry from here on.
void add(xml2_list **lp, int from, double v) {
  mx_const_val_mo *e = mx_const_val_mo_new();
  e->valid_from = from;
  e->d_val = v;
  tev_xml2_el_list_append(lp, e);
}

}  // namespace

TEST(MxConstAccess, ValueByMonth) {
  ConstPtr pc = load(2019);
  int out = -1;
  const struct {
    int month;
    double value;
    int out;
  } cases[] = {{1, 850.0, 0}, {6, 850.0, 0}, {7, 1300.0, 0}, {12, 1300.0, 0}, {13, 1300.0, 0},
               {0, 0.0, 1}};
  for (auto c : cases) {
    EXPECT_DOUBLE_EQ(mx_const_val_mo_get(c.month, pc->gz_max_list, &out), c.value) << c.month;
    EXPECT_EQ(out, c.out) << c.month;
    EXPECT_DOUBLE_EQ(mx_const_gz_max(pc.get(), c.month, &out), c.value);
  }
  // The report is optional, so a null pointer for it is accepted.
  EXPECT_DOUBLE_EQ(mx_const_val_mo_get(6, pc->gz_max_list, nullptr), 850.0);
  // unsorted list, and two entries from the same month: the earlier one wins
  xml2_list *lp = nullptr;
  add(&lp, 7, 2.0);
  add(&lp, 3, 1.0);
  add(&lp, 7, 3.0);
  // The earliest start is month 3, so month 2 has no entry, whatever stands first in the list.
  EXPECT_EQ(mx_const_val_mo_find(lp, 2), nullptr);
  EXPECT_DOUBLE_EQ(mx_const_val_mo_get(5, lp, &out), 1.0);
  // All three entries have started by month 9. The latest start is 7, and of the two entries from
  // 7 the one added first gives 2.0.
  EXPECT_DOUBLE_EQ(mx_const_val_mo_get(9, lp, &out), 2.0);
  // Compares addresses, so it proves which of the two entries from month 7 was chosen and not
  // merely that the values agree.
  EXPECT_EQ(mx_const_val_mo_find(lp, 9), lp->v);
  mx_const_val_mo_list_free(lp);
}

TEST(MxConstAccess, YearSwitches) {
  int out = -1;
  ConstPtr y2018 = load(2018);
  // A null list is normal for this year. The limit of 850.0 is still found, with out at 0, so a
  // null list alone does not mean a missing value.
  EXPECT_EQ(y2018->gz_max_list, nullptr);
  EXPECT_DOUBLE_EQ(mx_const_gz_max(y2018.get(), 5, &out), 850.0);
  EXPECT_EQ(out, 0);
  EXPECT_DOUBLE_EQ(mx_const_gz_min(y2018.get(), 5, &out), 450.01);
  ConstPtr y2022 = load(2022);
  // The limits of 2022 change within the year: September still has 450.01, October has 520.01.
  EXPECT_DOUBLE_EQ(mx_const_gz_min(y2022.get(), 9, &out), 450.01);
  EXPECT_DOUBLE_EQ(mx_const_gz_min(y2022.get(), 10, &out), 520.01);
  EXPECT_DOUBLE_EQ(mx_const_gz_max(y2022.get(), 10, &out), 1600.0);
  ConstPtr y2008 = load(2008);
  EXPECT_DOUBLE_EQ(mx_const_avg_p_kv(y2008.get(), 3, &out), 14.0);
  EXPECT_EQ(y2008->p_kv_list, nullptr);
  ConstPtr y2009 = load(2009);
  EXPECT_DOUBLE_EQ(mx_const_avg_p_kv(y2009.get(), 6, &out), 14.6);
  EXPECT_DOUBLE_EQ(mx_const_avg_p_kv(y2009.get(), 7, &out), 14.0);
  // With 3 as last argument the rate lies 0.6 below the average on both sides of the July change:
  // 14.0 against 14.6 before it, 13.4 against 14.0 after it. With 1 it equals the average.
  EXPECT_DOUBLE_EQ(mx_const_p_kv(y2009.get(), 1, 3), 14.0);
  EXPECT_DOUBLE_EQ(mx_const_p_kv(y2009.get(), 8, 3), 13.4);
  EXPECT_DOUBLE_EQ(mx_const_p_kv(y2009.get(), 8, 1), 14.0);
  EXPECT_DOUBLE_EQ(mx_const_avg_p_kv_zb(y2009.get(), 1, &out), 0.0);
  // The returned 0.0 could be taken for a real rate, so out is what tells that 2009 has no such
  // value.
  EXPECT_EQ(out, 1);
  // a record made by hand without the limits of its year gives no value
  mx_const *bare = mx_const_new();
  bare->year = 2020;
  EXPECT_DOUBLE_EQ(mx_const_gz_max(bare, 3, &out), 0.0);
  EXPECT_EQ(out, 1);
  bare->year = 2010;
  EXPECT_DOUBLE_EQ(mx_const_gz_min(bare, 3, &out), 0.0);
  EXPECT_EQ(out, 1);
  // This record is not held by a ConstPtr and must be freed by hand. An ASSERT_ placed above this
  // line could return early and leak it.
  mx_const_free(bare);
}

TEST(MxConstAccess, CareInsuranceByState) {
  ConstPtr pc = load(2023);
  // The two shares add up to the same total in each state. From July 2023 SAC has 2.2 + 1.2 = 3.4
  // and BAY 1.7 + 1.7 = 3.4; before July SAC has 2.025 + 1.025 = 3.05, which is twice the 1.525 of
  // NRW. The employee column is 1 for the employee's share and 0 for the other one.
  const struct {
    const char *state;
    int month, employee;
    double value;
  } cases[] = {{"SAC", 7, 1, 2.2},  {"SAC", 7, 0, 1.2},   {"BAY", 7, 1, 1.7},  {"BAY", 7, 0, 1.7},
               {"SAC", 1, 1, 2.025}, {"SAC", 1, 0, 1.025}, {"NRW", 6, 1, 1.525}, {"BEO", 12, 0, 1.7}};
  for (auto c : cases)
    EXPECT_TRUE(mx_base_dbl_equal(mx_const_p_pv(pc.get(), state(pc.get(), c.state), c.month, c.employee),
                                  c.value))
        << c.state << " " << c.month << " " << c.employee;
  // Without a state the even split applies, the same 1.7 as for BAY.
  EXPECT_DOUBLE_EQ(mx_const_p_pv(pc.get(), nullptr, 7, 1), 1.7);
  // The surcharge also changes in the middle of 2023, so June and July are both checked.
  EXPECT_DOUBLE_EQ(mx_const_p_pv_ohnekinderzuschlag(pc.get(), 6), 0.35);
  EXPECT_DOUBLE_EQ(mx_const_p_pv_ohnekinderzuschlag(pc.get(), 7), 0.6);
  // before 2023 the surcharge is one value of the year
  ConstPtr y2020 = load(2020);
  EXPECT_EQ(y2020->p_pv_ohnekinderzuschlag_list, nullptr);
  EXPECT_DOUBLE_EQ(mx_const_p_pv_ohnekinderzuschlag(y2020.get(), 5), 0.25);
}

TEST(MxConstAccess, PensionCeilingByState) {
  ConstPtr pc = load(2024);
  // Two states have to give different ceilings within the same year, which shows that the state
  // passed in is used.
  EXPECT_DOUBLE_EQ(mx_const_bbg_rvav(pc.get(), state(pc.get(), "BEO")), 89400.0);
  EXPECT_DOUBLE_EQ(mx_const_bbg_rvav(pc.get(), state(pc.get(), "BEW")), 90600.0);
  // Compares addresses: the search by name and the search by id must end at the same list element,
  // not at two equal ones.
  EXPECT_EQ(mx_const_bula_lookup_name(pc->bula_list, "Thueringen"),
            mx_const_bula_lookup(pc->bula_list, "THU"));
  // An unknown id gives null and no default state, so callers must check the result.
  EXPECT_EQ(mx_const_bula_lookup(pc->bula_list, "XXX"), nullptr);
}

TEST(MxConstAccess, ChurchTaxRelations) {
  ConstPtr pc = load(2025);
  const mx_const_bula *bay = state(pc.get(), "BAY");
  const mx_const_rel *ak = mx_const_rel_lookup_id(bay->rel_list, "AK");
  // Stops the test here, because ak is dereferenced further down.
  ASSERT_NE(ak, nullptr);
  // The state's entry identifies the relation, and the lookup fills in the details: key 0 in the
  // entry becomes key 7 in the result, together with the names and the form line.
  const mx_const_rel *r = mx_const_rel_lookup(pc.get(), ak);
  EXPECT_STREQ(r->id, "AK");
  EXPECT_EQ(r->key, 7);
  EXPECT_STREQ(r->ke_name, "Altkatholisch");
  EXPECT_STREQ(r->lsta_name, "Altkatholische Kirchensteuer");
  EXPECT_EQ(r->lsta_line, 26);
  EXPECT_EQ(r->lsta_kz, 63);
  EXPECT_EQ(ak->key, 0);  // the state's entry stays as it is
  const mx_const_rel *rk = mx_const_rel_lookup(pc.get(), mx_const_rel_lookup_id(bay->rel_list, "RK"));
  EXPECT_EQ(rk->key, 1);
  EXPECT_EQ(rk->lsta_line, 24);
  EXPECT_STREQ(rk->ke_name, "Katholisch");
  const mx_const_rel *ib =
      mx_const_rel_lookup(pc.get(), mx_const_rel_lookup_id(state(pc.get(), "BDW")->rel_list, "IB"));
  EXPECT_EQ(ib->key, 10);
  EXPECT_EQ(ib->lsta_kz, 64);
  EXPECT_STREQ(ib->ke_name, "Israelitisch (Baden)");
}

TEST(MxConstAccess, ValidYearMonth) {
  // Both ends belong to the period, and an end given as 0/0 is open. An end month of 0 does not
  // shut out its year: 2025/1 passes with an end of 2025/0. A month above 12 still counts as
  // within its year, so 2024/30 passes with an end of 2024/12.
  const struct {
    int y, m, fy, fm, ty, tm, valid;
  } cases[] = {{2024, 13, 2024, 12, 0, 0, 1}, {2024, 5, 2024, 6, 0, 0, 0},
               {2025, 1, 0, 0, 2024, 12, 0},  {2025, 1, 2023, 1, 2025, 0, 1},
               {2024, 6, 2024, 6, 2024, 6, 1}, {2024, 7, 2024, 6, 2024, 6, 0},
               {2023, 12, 2024, 1, 0, 0, 0},  {2030, 30, 0, 0, 0, 0, 1},
               {2024, 30, 2020, 1, 2024, 12, 1}, {2025, 1, 2024, 0, 2024, 12, 0}};
  for (auto c : cases)
    EXPECT_EQ(mx_misc_valid_ym(c.y, c.m, c.fy, c.fm, c.ty, c.tm), c.valid)
        << c.y << "/" << c.m << " in " << c.fy << "/" << c.fm << ".." << c.ty << "/" << c.tm;
}

// Published figures (social-insurance ceilings and rates as published for
// each year), typed in here independently of the data file.
TEST(MxConstAccess, PublishedFigures) {
  // The columns ending in _jan hold January values only, because these rates can change during the
  // year: the average rate of 2005 is 14.2 here, but 13.3 in the July check below the loop.
  const struct {
    int year;
    double bbg_kvpv, bbg_abl, bbg_nbl, p_rv_ana, p_av_ana, p_pv_ana_jan, p_kv_jan, p_gf_kv, p_gf_rv;
  } cases[] = {
      {2005, 42300.0, 62400.0, 52800.0, 9.75, 3.25, 0.85, 14.2, 11.0, 12.0},
      {2010, 45000.0, 66000.0, 55800.0, 9.95, 1.4, 0.975, 14.0, 13.0, 15.0},
      {2015, 49500.0, 72600.0, 62400.0, 9.35, 1.5, 1.175, 14.6, 13.0, 15.0},
      {2020, 56250.0, 82800.0, 77400.0, 9.3, 1.2, 1.525, 14.6, 13.0, 15.0},
      {2023, 59850.0, 87600.0, 85200.0, 9.3, 1.3, 1.525, 14.6, 13.0, 15.0},
      {2025, 66150.0, 96600.0, 96600.0, 9.3, 1.3, 1.8, 14.6, 13.0, 15.0},
  };
  int out = -1;
  for (auto c : cases) {
    ConstPtr pc = load(c.year);
    // A year that fails to load ends the test here, before the null pointer is used.
    ASSERT_TRUE(pc);
    EXPECT_TRUE(mx_base_dbl_equal(pc->bbg_kvpv, c.bbg_kvpv)) << c.year;
    EXPECT_TRUE(mx_base_dbl_equal(pc->bbg_rvav_abl, c.bbg_abl)) << c.year;
    EXPECT_TRUE(mx_base_dbl_equal(pc->bbg_rvav_nbl, c.bbg_nbl)) << c.year;
    // The expected value is a twelfth of the yearly ceiling times 100, for 2005 62400 / 12 * 100 =
    // 520000. Every ceiling in the table divides evenly by 12, so the cast cuts nothing off; a new
    // row with a remainder would be truncated.
    EXPECT_EQ(pc->kug_atz_lbgr, static_cast<int>(c.bbg_abl / 12 * 100)) << c.year;
    EXPECT_EQ(pc->kug_atz_lbgr_nbl, static_cast<int>(c.bbg_nbl / 12 * 100)) << c.year;
    EXPECT_TRUE(mx_base_dbl_equal(pc->p_rv_ana, c.p_rv_ana)) << c.year;
    // p_rv_aga has no column of its own, since it must equal p_rv_ana in all sample years.
    EXPECT_TRUE(mx_base_dbl_equal(pc->p_rv_aga, c.p_rv_ana)) << c.year;
    EXPECT_TRUE(mx_base_dbl_equal(pc->p_av_ana, c.p_av_ana)) << c.year;
    EXPECT_TRUE(mx_base_dbl_equal(mx_const_p_pv(pc.get(), nullptr, 1, 1), c.p_pv_ana_jan)) << c.year;
    EXPECT_TRUE(mx_base_dbl_equal(mx_const_avg_p_kv(pc.get(), 1, &out), c.p_kv_jan)) << c.year;
    EXPECT_TRUE(mx_base_dbl_equal(mx_const_p_gf_kv(pc.get(), 1, &out), c.p_gf_kv)) << c.year;
    EXPECT_TRUE(mx_base_dbl_equal(mx_const_p_gf_rv(pc.get(), 1, &out), c.p_gf_rv)) << c.year;
    // The same in every sample year, hence a literal and not a column.
    EXPECT_TRUE(mx_base_dbl_equal(pc->gv_grenze, 325.0));
  }
  // The checks after the loop cover figures that change within a year or are tested for single
  // years only, which would not fit the common table.
  ConstPtr y2023 = load(2023);
  EXPECT_TRUE(mx_base_dbl_equal(mx_const_p_pv(y2023.get(), nullptr, 7, 1), 1.7));
  EXPECT_TRUE(mx_base_dbl_equal(mx_const_avg_p_kv_zb(y2023.get(), 1, &out), 1.6));
  EXPECT_TRUE(mx_base_dbl_equal(mx_const_gz_max(y2023.get(), 1, &out), 2000.0));
  EXPECT_TRUE(mx_base_dbl_equal(mx_const_gz_min(y2023.get(), 1, &out), 520.01));
  ConstPtr y2025 = load(2025);
  EXPECT_TRUE(mx_base_dbl_equal(mx_const_avg_p_kv_zb(y2025.get(), 4, &out), 2.5));
  EXPECT_TRUE(mx_base_dbl_equal(y2025->kug_p_lost_kvz, 2.5));
  EXPECT_TRUE(mx_base_dbl_equal(mx_const_gz_min(y2025.get(), 1, &out), 556.01));
  EXPECT_TRUE(mx_base_dbl_equal(mx_const_gz_faktor_f(y2025.get(), 1, &out), 0.6683));
  EXPECT_TRUE(mx_base_dbl_equal(y2025->p_uml_insolvenz, 0.15));
  EXPECT_EQ(y2025->l_release, 9);
  ConstPtr y2005 = load(2005);
  EXPECT_TRUE(mx_base_dbl_equal(mx_const_avg_p_kv(y2005.get(), 7, &out), 13.3));
  EXPECT_TRUE(mx_base_dbl_equal(mx_const_gz_max(y2005.get(), 1, &out), 800.0));
  EXPECT_TRUE(mx_base_dbl_equal(mx_const_gz_min(y2005.get(), 1, &out), 400.01));
}

// The figures corrected against the published values, month by month: the
// special health contribution from July 2005, the care rate of 2008 (1.7 until
// June, 1.95 from July), the unemployment rate of 2008, the minijob flat rates
// from July 2006, and factor F fixed for the calendar year (changing only at
// the published dates).
TEST(MxConstAccess, CorrectedFiguresByMonth) {
  // Selects the accessor in the switch below. A failure prints it as a number counted from 0, so
  // "figure 5" is FAKTOR_F.
  enum What { ZUSATZ, PV_ANA, AV_ANA, GF_KV, GF_RV, FAKTOR_F };
  // Many rows stand on either side of a change, so a switch that comes a month early or late fails
  // one of them: factor F is 0.5952 in 2006/6 and 0.7160 in 2006/7. Other pairs span the turn of a
  // year, such as ZUSATZ with 0.9 in 2014/12 and 0.0 in 2015/1.
  const struct {
    int year, month;
    What what;
    double expected;
  } cases[] = {
      {2005, 1, ZUSATZ, 0.0},     {2005, 6, ZUSATZ, 0.0},     {2005, 7, ZUSATZ, 0.9},
      {2005, 12, ZUSATZ, 0.9},    {2006, 1, ZUSATZ, 0.9},     {2014, 12, ZUSATZ, 0.9},
      {2015, 1, ZUSATZ, 0.0},     {2008, 1, PV_ANA, 0.85},    {2008, 6, PV_ANA, 0.85},
      {2008, 7, PV_ANA, 0.975},   {2008, 12, PV_ANA, 0.975},  {2007, 12, PV_ANA, 0.85},
      {2008, 1, AV_ANA, 1.65},    {2007, 1, AV_ANA, 2.1},     {2009, 1, AV_ANA, 1.4},
      {2006, 6, GF_KV, 11.0},     {2006, 7, GF_KV, 13.0},     {2006, 6, GF_RV, 12.0},
      {2006, 7, GF_RV, 15.0},     {2007, 1, GF_KV, 13.0},     {2005, 12, GF_RV, 12.0},
      {2005, 1, FAKTOR_F, 0.5952}, {2005, 12, FAKTOR_F, 0.5952}, {2006, 6, FAKTOR_F, 0.5952},
      {2006, 7, FAKTOR_F, 0.7160}, {2007, 1, FAKTOR_F, 0.7673}, {2007, 12, FAKTOR_F, 0.7673},
      {2008, 1, FAKTOR_F, 0.7732}, {2008, 7, FAKTOR_F, 0.7732}, {2009, 1, FAKTOR_F, 0.7472},
      {2009, 7, FAKTOR_F, 0.7472}, {2010, 6, FAKTOR_F, 0.7585}, {2019, 12, FAKTOR_F, 0.7566},
      {2022, 9, FAKTOR_F, 0.7509}, {2022, 10, FAKTOR_F, 0.7009}, {2023, 1, FAKTOR_F, 0.6922},
      {2023, 7, FAKTOR_F, 0.6922}, {2024, 5, FAKTOR_F, 0.6846}, {2025, 12, FAKTOR_F, 0.6683},
  };
  for (const auto &c : cases) {
    // The year is loaded afresh for every row, so rows do not depend on each other and can be
    // added in any order.
    ConstPtr pc = load(c.year);
    ASSERT_TRUE(pc) << c.year;
    // Needed by three of the accessors but not checked. No row using it expects 0.0, so a missing
    // figure returned as 0.0 would still fail the comparison.
    int out = -1;
    double v = 0;
    switch (c.what) {
      case ZUSATZ: v = mx_const_p_kv_zusatz(pc.get(), c.month); break;
      // A null state with 1 asks for the employee's share under the even split, which is why no
      // state has to be looked up.
      case PV_ANA: v = mx_const_p_pv(pc.get(), nullptr, c.month, 1); break;
      // One value for the whole year, so the month of the row has no effect on this figure.
      case AV_ANA: v = pc->p_av_ana; break;
      case GF_KV: v = mx_const_p_gf_kv(pc.get(), c.month, &out); break;
      case GF_RV: v = mx_const_p_gf_rv(pc.get(), c.month, &out); break;
      case FAKTOR_F: v = mx_const_gz_faktor_f(pc.get(), c.month, &out); break;
    }
    EXPECT_TRUE(mx_base_dbl_equal(v, c.expected))
        << c.year << "/" << c.month << " figure " << c.what << ": " << v << " != " << c.expected;
  }
}
