/*
 * Checks date splitting, ages, month comparison, flag masks, validity periods and the
 * compatibility warning against fixed results. The tests with a case table run one loop over it
 * and name the current case with SCOPED_TRACE, so a failure shows its input. Inside these loops
 * the outputs start at -1, which no case expects, so an output left unwritten is noticed.
 */
#include "mx_common_misc.h"

#include <gtest/gtest.h>

#include "mx_misc.h"
#include "mx_const_ufz_xgen.h"
#include "mx_const_xgen.h"

namespace {

TEST(MxCommonMisc, DateSplitReadsPositions) {
  // The parts are read from fixed columns, not split at the dots. In "7.11.1985" the month starts
  // at the fourth character and gives 1, the year at the seventh and gives 985. A part that is
  // absent or has no digits gives 0.
  struct Case {
    const char *text;
    int d, m, y;
  } cases[] = {
      {"07.11.1985", 7, 11, 1985}, {"7.11.1985", 7, 1, 985}, {"31.12.2024", 31, 12, 2024},
      {"07.11", 7, 11, 0},         {"", 0, 0, 0},           {"xx.yy.zzzz", 0, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    int d = -1, m = -1, y = -1;
    mx_common_date_split(c.text, &d, &m, &y);
    EXPECT_EQ(d, c.d);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(y, c.y);
  }
  int y = 0;
  // Outputs the caller does not need may be null.
  mx_common_date_split("01.02.2003", nullptr, nullptr, &y);
  EXPECT_EQ(y, 2003);
  int d = 0, m = 0;
  mx_common_date_split8("07111985", &d, &m, &y);
  EXPECT_EQ(d, 7);
  EXPECT_EQ(m, 11);
  EXPECT_EQ(y, 1985);
  // The text ends before the year's columns, so the year becomes 0 instead of keeping 1985 from
  // the call before.
  mx_common_date_split8("0711", &d, &m, &y);
  EXPECT_EQ(y, 0);
}

TEST(MxCommonMisc, AgeAtTheStartOfTheMonth) {
  // The age counts the months completed on the first day of the given month. Someone born on
  // 02.03.2000 is one day short of 25 years on 01.03.2025, hence 24 years and 11 months, and
  // reaches 25 and 0 in the April row. Month 13 gives the same age as month 12.
  struct Case {
    const char *birth;
    int year, mo, years, months;
  } cases[] = {
      {"01.03.2000", 2025, 3, 25, 0},  {"02.03.2000", 2025, 3, 24, 11},
      {"02.03.2000", 2025, 4, 25, 0},  {"15.03.2000", 2025, 3, 24, 11},
      {"15.03.2000", 2025, 2, 24, 10}, {"01.01.2000", 2025, 1, 25, 0},
      {"31.12.2000", 2025, 1, 24, 0},  {"15.06.2000", 2025, 13, 25, 5},
      {"15.06.2000", 2025, 12, 25, 5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.birth) + " " + std::to_string(c.mo));
    int years = -1, months = -1;
    mx_common_age(c.birth, c.year, c.mo, &years, &months);
    EXPECT_EQ(years, c.years);
    EXPECT_EQ(months, c.months);
    EXPECT_EQ(mx_common_age_years(c.birth, c.year, c.mo), c.years);
  }
}

TEST(MxCommonMisc, DateAfterPeriod) {
  mx_common_period p{2025, 3};
  EXPECT_EQ(mx_common_date_after("01.04.2025", &p), 1);
  EXPECT_EQ(mx_common_date_after("31.03.2025", &p), 0);
  EXPECT_EQ(mx_common_date_after("01.01.2026", &p), 1);
  // The year decides before the month: December 2024 is not after March 2025 although 12 is
  // greater than 3.
  EXPECT_EQ(mx_common_date_after("31.12.2024", &p), 0);
}

TEST(MxMisc, WageTypeFlagMasks) {
  EXPECT_EQ(mx_la_fl_mask_a(1u << 17, 0), 1);
  EXPECT_EQ(mx_la_fl_mask_b(1u << 17, 0), 0);
  // This mask works the other way round: it gives 1 with no bit set and 0 once bit 21 or bit 35 is
  // set.
  EXPECT_EQ(mx_la_fl_mask_d(0, 0), 1);
  EXPECT_EQ(mx_la_fl_mask_d(1u << 21, 0), 0);
  EXPECT_EQ(mx_la_fl_mask_d(0, 1u << 3), 0);  // bit 35
  EXPECT_EQ(mx_la_fl_mask_c(0, 1u << 4), 1);  // bit 36
  EXPECT_EQ(mx_la_fl_mask_c(0, 1u << 5), 0);
  EXPECT_EQ(mx_la_fl_mask_a(0, 0xffffffffu), 0);
  for (int b : {2, 3, 4, 9, 10, 13, 16, 22}) {
    EXPECT_EQ(mx_la_fl_mask_a(1u << b, 0), 1) << b;
    EXPECT_EQ(mx_la_fl_mask_b(1u << b, 0), 1) << b;
  }
  EXPECT_EQ(mx_la_fl_mask_c(1u << 3, 0), 0);
}

TEST(MxMisc, ValidityPeriods) {
  // A month without a year takes the year passed in. A bare month with no end is its own end, so
  // "5" runs from 5 to 5, while "05.2023" leaves the end open as 0. The last two numbers are year
  // * 12 + month, for example 2024 * 12 + 5 = 24293, and 0 for an open side.
  struct Case {
    const char *from, *to;
    int year;
    mx_misc_mo_year r;
  } cases[] = {
      {"05.2023", nullptr, 2024, {5, 2023, 0, 0, 2023 * 12 + 5, 0}},
      {"5", nullptr, 2024, {5, 2024, 5, 2024, 24293, 24293}},
      {"5", "", 2024, {5, 2024, 5, 2024, 24293, 24293}},
      {"03.2024", "12.2024", 2020, {3, 2024, 12, 2024, 24291, 24300}},
      {"3", "7", 2024, {3, 2024, 7, 2024, 24291, 24295}},
      {nullptr, "07.2024", 2020, {0, 0, 7, 2024, 0, 24295}},
      {"", nullptr, 2024, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.from ? c.from : "null") + "/" + (c.to ? c.to : "null"));
    mx_misc_mo_year r{-1, -1, -1, -1, -1, -1};
    mx_misc_parse_mo_year(c.from, c.to, &r, c.year);
    EXPECT_EQ(r.from_mo, c.r.from_mo);
    EXPECT_EQ(r.from_year, c.r.from_year);
    EXPECT_EQ(r.to_mo, c.r.to_mo);
    EXPECT_EQ(r.to_year, c.r.to_year);
    EXPECT_EQ(r.from_ym, c.r.from_ym);
    EXPECT_EQ(r.to_ym, c.r.to_ym);
  }
  // A long text is cut, never overrun.
  mx_misc_mo_year r{};
  std::string longtext(100, '1');
  mx_misc_parse_mo_year(longtext.c_str(), nullptr, &r, 2024);
  EXPECT_EQ(r.to_year, 2024);
  mx_misc_parse_mo_year("2147483647", "1.2147483647", &r, 2147483647);
  // A month at the limit of int comes back as 1000000.
  EXPECT_EQ(r.from_mo, 1000000);
}

TEST(MxMisc, CompatWarning) {
  mx_const &c = *mx_const_new();
  c.fl_bx_compat = 1;
  testing::internal::CaptureStderr();
  mx_misc_compat_warn(&c, "value %d", 7);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: Brutix compat; value 7\n");
  c.fl_bx_compat = 0;
  // With the flag off, the call itself counts as a broken assertion and ends the process with code
  // 3. EXPECT_EXIT runs it in a child process, so this test goes on and can free the record.
  EXPECT_EXIT(mx_misc_compat_warn(&c, "x"), testing::ExitedWithCode(3), "Assertion failed");
  mx_const_free(&c);
}

}  // namespace
