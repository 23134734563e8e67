/*
 * Checks how a month's string of code letters, one per day, turns into counts of insured, tax,
 * employed, absent and holiday days. Letters get their meaning from a constants record, so the
 * fixture supplies one built from a fixed letter table, and the last test repeats the main checks
 * on the compiled-in constants of two years. Codes reach the counting calls either directly as a
 * string or through a handle that stores several months, which is needed when an unpaid
 * interruption began in an earlier month. Errors show up on the stack passed in or on the
 * process-wide one, so the tests look at both.
 */
#include "mx_ufz.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mx_ufz_test_support.h"
#include "tev_estack.h"

namespace {

// A month of n days without absence, with days from..to (1-based) set to code.
std::string month(int n, std::initializer_list<std::tuple<int, int, char>> spans = {}) {
  // '.' is the letter of id 0 in the fixture's table and stands for a day without absence. Spans
  // are applied in order, so a later one overwrites an earlier one. Days must lie in 1..n, because
  // the index is not checked: {10, 12, 'f'} writes indexes 9 to 11.
  std::string s(static_cast<size_t>(n), '.');
  for (const auto &[from, to, code] : spans)
    for (int d = from; d <= to; d++) s[static_cast<size_t>(d - 1)] = code;
  return s;
}

// Gives each test its own error stack and constants record. GoogleTest builds a new fixture object
// per test, so nothing a test does to either is seen by the next one.
class UfzTest : public ::testing::Test {
 protected:
  void SetUp() override {
    es_ = tev_err_new();
    // The process-wide stack outlives a single test, so lines left by other tests have to go
    // before this one checks its top line.
    tev_err_clear(wd_err_anchor());
  }
  void TearDown() override {
    tev_err_free(es_);
    tev_err_clear(wd_err_anchor());
  }
  UfzConstants consts_;
  const mx_const *c() const { return consts_.get(); }
  tev_el_estack *es_ = nullptr;
};

// Covers the Gregorian century rule: 1900 is divisible by 100 but not by 400 and has no 29
// February, while 2000 is divisible by 400 and has one.
TEST_F(UfzTest, DaysInMonth) {
  EXPECT_EQ(mx_ufz_days_in_month(2023, 2), 28);
  EXPECT_EQ(mx_ufz_days_in_month(2024, 2), 29);
  EXPECT_EQ(mx_ufz_days_in_month(1900, 2), 28);
  EXPECT_EQ(mx_ufz_days_in_month(2000, 2), 29);
  EXPECT_EQ(mx_ufz_days_in_month(2025, 4), 30);
  EXPECT_EQ(mx_ufz_days_in_month(2025, 12), 31);
}

// Social-insurance days from entry, exit and one month of codes.
struct SvCase {
  const char *what;
  int year, mo;
  const char *eintr, *austr;
  std::string days;  // empty: no codes
  // Insured days from 0 to 30. The value -1 is kept for errors, so 0 is a valid result here, as
  // for an entry in a later month.
  int expected;
};

// A fully covered month counts 30 days whatever its length, and a partly covered one counts
// calendar days: entry on 15 March gives 31 - 15 + 1 = 17. Benefit days also switch to the
// calendar length, so three of them in March leave 31 - 3 = 28, not 27. Only benefit days from the
// entry on are taken off: entry on the 15th with codes on 10 to 16 gives 17 - 2 = 15.
TEST_F(UfzTest, SocialInsuranceDaysOfOneMonth) {
  const SvCase cases[] = {
      {"entry before, January", 2025, 1, "01.06.2020", nullptr, "", 30},
      {"entry before, February", 2023, 2, "01.06.2020", nullptr, "", 30},
      {"entry before, leap February", 2024, 2, "01.06.2020", nullptr, "", 30},
      {"entry before, 30-day month", 2025, 4, "01.06.2020", nullptr, "", 30},
      {"entry on the 1st", 2025, 3, "01.03.2025", nullptr, "", 30},
      {"entry on the 15th of a 31-day month", 2025, 3, "15.03.2025", nullptr, "", 17},
      {"entry on the 2nd of a 31-day month", 2025, 3, "02.03.2025", nullptr, "", 30},
      {"entry on the 2nd of a 30-day month", 2025, 4, "02.04.2025", nullptr, "", 29},
      {"entry on the 16th of February", 2023, 2, "16.02.2023", nullptr, "", 13},
      {"exit on the last day of February", 2023, 2, "01.06.2020", "28.02.2023", "", 30},
      {"exit on 27 February", 2023, 2, "01.06.2020", "27.02.2023", "", 27},
      {"exit on 28 February of a leap year", 2024, 2, "01.06.2020", "28.02.2024", "", 28},
      {"entry and exit inside the month", 2025, 4, "10.04.2025", "20.04.2025", "", 11},
      {"entry on the 1st, exit on the last day", 2025, 4, "01.04.2025", "30.04.2025", "", 30},
      {"entry in a later month", 2025, 4, "01.05.2025", nullptr, "", 0},
      {"exit in an earlier month", 2025, 4, "01.06.2020", "31.03.2025", "", 0},
      {"exit in a later month", 2025, 4, "01.06.2020", "15.05.2025", "", 30},
      {"3 benefit days in a 31-day month", 2025, 3, "01.06.2020", nullptr,
       month(31, {{10, 12, 'f'}}), 28},
      {"3 benefit days, exit on the 31st", 2025, 3, "01.06.2020", "31.03.2025",
       month(31, {{10, 12, 'f'}}), 28},
      {"3 benefit days in a leap February", 2024, 2, "01.06.2020", nullptr,
       month(29, {{1, 3, 'k'}}), 26},
      {"benefit days before the entry do not count", 2025, 3, "15.03.2025", nullptr,
       month(31, {{10, 16, 'e'}}), 15},
      {"whole month of benefit", 2025, 4, "01.06.2020", nullptr, month(30, {{1, 30, 'f'}}),
       0},
      {"unpaid days without an earlier month stay", 2025, 3, "01.06.2020", nullptr,
       month(31, {{1, 31, 'o'}}), 30},
      {"employment ban is no benefit", 2025, 3, "01.06.2020", nullptr,
       month(31, {{1, 10, 'B'}}), 30},
      {"holiday and continued pay count", 2025, 3, "01.06.2020", nullptr,
       month(31, {{1, 5, 'u'}, {6, 7, 'v'}}), 30},
      {"month 13 counts as December", 2025, 13, "15.12.2025", nullptr, "", 17},
  };
  for (const auto &tc : cases) {
    SCOPED_TRACE(tc.what);
    // Cases without codes pass a null pointer. The empty string is a separate input and is covered
    // by EmptyStoredMonthHasNoAbsences.
    const char *days = tc.days.empty() ? nullptr : tc.days.c_str();
    EXPECT_EQ(mx_ufz_sv_tage(c(), tc.year, tc.mo, tc.eintr, tc.austr, days, es_),
              tc.expected);
    // The stack is not cleared between cases, so an error line left by one case makes the later
    // ones fail here too. Look at the first failing trace.
    EXPECT_EQ(es_->count, 0);
  }
}

// The entry date is mandatory, and both null and "" count as missing. Each caller adds its own
// line on top, so the newest line names the inner call that failed rather than the cause. The
// second call is given es_, yet its line is looked up on the process-wide stack.
TEST_F(UfzTest, MissingEntryIsAnError) {
  mx_ufz_hdl *h = mx_ufz_hdl_new();
  EXPECT_EQ(mx_ufz_sv_tage3(c(), 2025, 3, nullptr, nullptr, h, 1, 0, es_), -1);
  EXPECT_NE(top_text(es_).find(": missing eintr"), std::string::npos);
  EXPECT_EQ(mx_ufz_sv_tage(c(), 2025, 3, "", nullptr, nullptr, es_), -1);
  EXPECT_NE(top_text(wd_err_anchor()).find(": mx_ufz_sv_tage2() fails"), std::string::npos);
  EXPECT_EQ(mx_ufz_st_tage(c(), 2025, 3, nullptr, nullptr, nullptr, es_), -1);
  EXPECT_NE(top_text(es_).find(": mx_ufz_sv_tage() fails"), std::string::npos);
  mx_ufz_hdl_free(h);
}

// The same string gives two results: insured days lose the 20 benefit days, 31 - 20 = 11, while
// tax days stay at a full 30. Entry on the 20th still shortens the tax days to 31 - 20 + 1 = 12.
TEST_F(UfzTest, TaxDaysIgnoreTheCodes) {
  std::string days = month(31, {{1, 20, 'f'}});
  EXPECT_EQ(mx_ufz_sv_tage(c(), 2025, 3, "01.01.2020", nullptr, days.c_str(), es_), 11);
  EXPECT_EQ(mx_ufz_st_tage(c(), 2025, 3, "01.01.2020", nullptr, days.c_str(), es_), 30);
  EXPECT_EQ(mx_ufz_st_tage(c(), 2025, 3, "20.03.2025", nullptr, days.c_str(), es_), 12);
}

// Month 13 is computed like December but stored under its own number. Asking for 13 finds the
// three benefit days and gives 31 - 3 = 28. Asking for 12 finds no codes and gives 30, so a caller
// must look up with the number it stored.
TEST_F(UfzTest, HandleLookupUsesTheMonthNumberPassedIn) {
  std::string days = month(31, {{1, 3, 'f'}});
  mx_ufz_hdl *h = mx_ufz_hdl_new();
  ASSERT_EQ(mx_ufz_hdl_add(h, 2025, 13, days.c_str()), 0);
  EXPECT_EQ(mx_ufz_sv_tage3(c(), 2025, 13, "01.01.2020", nullptr, h, 1, 0, es_), 28);
  EXPECT_EQ(mx_ufz_sv_tage3(c(), 2025, 12, "01.01.2020", nullptr, h, 1, 0, es_), 30);
  mx_ufz_hdl_free(h);
}

// An unpaid interruption of 10 days at the end of April running into May.
struct RunCase {
  const char *what;
  std::string may;
  const char *austr;
  // Passed on in this order as the two flags that follow the handle. No case here sets both.
  int fl_keep, fl_drop;
  int expected;
};

// The interruption starts on 21 April, so its first month ends on 20 May. Without either flag, 25
// unpaid days in May lose only the 5 after that date: 31 - 5 = 26. With fl_keep the same days
// leave 31 - 25 = 6, yet a wholly unpaid May leaves 20 with fl_keep on or off. With fl_drop every
// unpaid day in May is taken off, also one outside the interruption: 31 - 15 - 2 = 14.
TEST_F(UfzTest, UnpaidInterruptionAcrossTheMonthEnd) {
  const std::string april = month(30, {{21, 30, 'o'}});
  const RunCase cases[] = {
      {"25 days, keep", month(31, {{1, 25, 'o'}}), nullptr, 1, 0, 6},
      {"25 days, no keep", month(31, {{1, 25, 'o'}}), nullptr, 0, 0, 26},
      {"25 days, drop", month(31, {{1, 25, 'o'}}), nullptr, 0, 1, 6},
      {"whole month, keep", month(31, {{1, 31, 'o'}}), nullptr, 1, 0, 20},
      {"whole month, no keep", month(31, {{1, 31, 'o'}}), nullptr, 0, 0, 20},
      {"15 days, keep: all within the first month", month(31, {{1, 15, 'o'}}), nullptr, 1,
       0, 30},
      {"15 days, drop", month(31, {{1, 15, 'o'}}), nullptr, 0, 1, 16},
      {"drop also takes later unpaid days", month(31, {{1, 15, 'o'}, {20, 21, 'a'}}),
       nullptr, 0, 1, 14},
      {"exit on the last day keeps the calendar base", month(31, {{1, 25, 'o'}}),
       "31.05.2025", 0, 0, 26},
      {"benefit days after the interruption", month(31, {{1, 25, 'o'}, {28, 29, 'f'}}),
       nullptr, 0, 0, 24},
  };
  for (const auto &tc : cases) {
    SCOPED_TRACE(tc.what);
    // Each case needs a fresh handle, since a month that is already stored is refused, as
    // HandleAddTwiceFails shows.
    mx_ufz_hdl *h = mx_ufz_hdl_new();
    ASSERT_EQ(mx_ufz_hdl_add(h, 2025, 4, april.c_str()), 0);
    ASSERT_EQ(mx_ufz_hdl_add(h, 2025, 5, tc.may.c_str()), 0);
    EXPECT_EQ(mx_ufz_sv_tage3(c(), 2025, 5, "01.01.2020", tc.austr, h, tc.fl_keep,
                              tc.fl_drop, es_),
              tc.expected);
    mx_ufz_hdl_free(h);
  }
}

// No February is stored, so the unpaid days belong to no earlier interruption. With fl_drop they
// go all the same: 31 - 3 - 3 = 25. Entry on the 10th leaves 22 days and skips the code on the
// 5th, so 22 - 2 - 3 = 17. Without fl_drop only the benefit days count: 31 - 3 = 28.
TEST_F(UfzTest, DropWithoutEarlierMonthTakesUnpaidAndBenefitDays) {
  std::string days = month(31, {{5, 5, 'o'}, {12, 13, 'o'}, {20, 22, 'f'}});
  mx_ufz_hdl *h = mx_ufz_hdl_new();
  ASSERT_EQ(mx_ufz_hdl_add(h, 2025, 3, days.c_str()), 0);
  EXPECT_EQ(mx_ufz_sv_tage3(c(), 2025, 3, "01.01.2020", nullptr, h, 1, 1, es_), 25);
  EXPECT_EQ(mx_ufz_sv_tage3(c(), 2025, 3, "10.03.2025", nullptr, h, 1, 1, es_), 17);
  EXPECT_EQ(mx_ufz_sv_tage3(c(), 2025, 3, "01.01.2020", nullptr, h, 1, 0, es_), 28);
  mx_ufz_hdl_free(h);
}

// The result lists the codes backwards from the last day of the month before the one asked for. A
// month shorter than 31 days is padded by repeating the code of its last day, placed first because
// the string runs backwards. The walk ends at the first month that is not stored, whatever order
// the months were added in.
TEST_F(UfzTest, DaysBeforeFillsShortMonthsTo31) {
  mx_ufz_hdl *h = mx_ufz_hdl_new();
  ASSERT_EQ(mx_ufz_hdl_add(h, 2024, 12, month(31, {{31, 31, 'a'}}).c_str()), 0);
  ASSERT_EQ(mx_ufz_hdl_add(h, 2025, 1, month(31, {{1, 1, 'o'}}).c_str()), 0);
  ASSERT_EQ(mx_ufz_hdl_add(h, 2025, 2, month(28, {{27, 27, 'x'}, {28, 28, 'o'}}).c_str()),
            0);
  ASSERT_EQ(mx_ufz_hdl_add(h, 2024, 2, month(29, {{29, 29, 'b'}}).c_str()), 0);
  ASSERT_EQ(mx_ufz_hdl_add(h, 2025, 4, month(30, {{30, 30, 'c'}}).c_str()), 0);

  const char *b = mx_ufz_hdl_days_before(h, 2025, 3);
  ASSERT_NE(b, nullptr);
  // February 2025: filler 3 times, then 28 days backwards; January; December.
  std::string expect = "ooo" "ox" + std::string(26, '.') + std::string(30, '.') + "o" + "a" +
                       std::string(30, '.');
  // The length is 3 + 28 + 31 + 31 = 93. November 2024 is not stored, so the walk ends there and
  // the stored February 2024 does not appear.
  EXPECT_EQ(std::string(b), expect);
  b = mx_ufz_hdl_days_before(h, 2024, 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::string(b, 3), "bbb");  // leap February: filler twice
  EXPECT_EQ(strlen(b), 31u);
  b = mx_ufz_hdl_days_before(h, 2025, 5);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::string(b, 2), "cc");  // 30-day month: filler once
  // With no month stored directly before, the result is null and not an empty string. A null
  // handle gives the same.
  EXPECT_EQ(mx_ufz_hdl_days_before(h, 2024, 12), nullptr);
  EXPECT_EQ(mx_ufz_hdl_days_before(nullptr, 2025, 3), nullptr);
  mx_ufz_hdl_free(h);
}

// Each of the 24 months takes 31 places once padded, 744 in all, but the result ends after 511
// characters. The cut must not disturb the count. January 2025 without codes stays at 30, and once
// it is stored as wholly unpaid it drops to 0, because the interruption is far older than a month.
TEST_F(UfzTest, DaysBeforeStopsAtItsBuffer) {
  mx_ufz_hdl *h = mx_ufz_hdl_new();
  for (int i = 0; i < 24; i++) {
    int y = 2023 + i / 12, m = i % 12 + 1;
    ASSERT_EQ(mx_ufz_hdl_add(h, y, m, std::string(mx_ufz_days_in_month(y, m), 'o').c_str()),
              0);
  }
  const char *b = mx_ufz_hdl_days_before(h, 2025, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(strlen(b), 511u);
  EXPECT_EQ(mx_ufz_sv_tage3(c(), 2025, 1, "01.01.2020", nullptr, h, 1, 0, es_), 30);
  std::string jan = std::string(31, 'o');
  ASSERT_EQ(mx_ufz_hdl_add(h, 2025, 1, jan.c_str()), 0);
  EXPECT_EQ(mx_ufz_sv_tage3(c(), 2025, 1, "01.01.2020", nullptr, h, 1, 0, es_), 0);
  mx_ufz_hdl_free(h);
}

// Adding a month does not check the length of its string, so ten codes for April are accepted and
// the error appears only when they are read. A short earlier month also makes the count for May
// fail with -1, although May itself is complete.
TEST_F(UfzTest, ShortStoredStringsAreAnErrorResult) {
  mx_ufz_hdl *h = mx_ufz_hdl_new();
  ASSERT_EQ(mx_ufz_hdl_add(h, 2025, 4, "oooooooooo"), 0);
  ASSERT_EQ(mx_ufz_hdl_add(h, 2025, 5, month(31, {{1, 25, 'o'}}).c_str()), 0);
  EXPECT_EQ(mx_ufz_hdl_days_before(h, 2025, 5), nullptr);
  EXPECT_NE(top_text(wd_err_anchor()).find("day codes of 04.2025 too short (10 of 30 days)"),
            std::string::npos);
  EXPECT_EQ(mx_ufz_sv_tage3(c(), 2025, 5, "01.01.2020", nullptr, h, 1, 0, es_), -1);
  EXPECT_NE(top_text(es_).find("too short"), std::string::npos);
  tev_err_clear(es_);
  EXPECT_EQ(mx_ufz_sv_tage(c(), 2025, 6, "01.01.2020", nullptr, "fff", es_), -1);
  EXPECT_NE(top_text(es_).find("day codes of 06.2025 too short (3 of 30 days)"),
            std::string::npos);
  mx_ufz_hdl_free(h);
}

// A record keeps a month without absences as an absent or empty DAYS: both
// count as a month without codes, while a cut-off string stays an error.
TEST_F(UfzTest, EmptyStoredMonthHasNoAbsences) {
  const std::string may = month(31, {{1, 25, 'o'}});
  // The cast gives both elements the type const char *. Without it, nullptr and "" would have
  // different types and the list's element type could not be deduced.
  for (const char *april : {static_cast<const char *>(nullptr), ""}) {
    SCOPED_TRACE(april ? "empty April" : "absent April");
    mx_ufz_hdl *h = mx_ufz_hdl_new();
    ASSERT_EQ(mx_ufz_hdl_add(h, 2025, 4, april), 0);
    ASSERT_EQ(mx_ufz_hdl_add(h, 2025, 5, may.c_str()), 0);
    ASSERT_EQ(mx_ufz_hdl_add(h, 2025, 6, april), 0);
    EXPECT_EQ(mx_ufz_hdl_days_before(h, 2025, 5), nullptr);
    // An April without codes ends the look back, so the 25 unpaid days count as starting in May
    // and stay within their first month. The next call sets fl_drop and takes them off: 31 - 25 =
    // 6.
    EXPECT_EQ(mx_ufz_sv_tage3(c(), 2025, 5, "01.01.2020", nullptr, h, 1, 0, es_), 30);
    EXPECT_EQ(mx_ufz_sv_tage3(c(), 2025, 5, "01.01.2020", nullptr, h, 0, 1, es_), 6);
    EXPECT_EQ(mx_ufz_sv_tage3(c(), 2025, 4, "01.01.2020", nullptr, h, 0, 1, es_), 30);
    EXPECT_EQ(mx_ufz_sv_tage3(c(), 2025, 4, "10.04.2025", "19.04.2025", h, 0, 1, es_), 10);
    // June without codes: the unpaid days of May take nothing from it.
    EXPECT_EQ(mx_ufz_sv_tage3(c(), 2025, 6, "01.01.2020", nullptr, h, 1, 1, es_), 30);
    mx_ufz_hdl_free(h);
  }
  EXPECT_EQ(mx_ufz_sv_tage(c(), 2025, 6, "01.01.2020", "10.06.2025", "", es_), 10);
  EXPECT_EQ(mx_ufz_st_tage(c(), 2025, 6, "01.01.2020", nullptr, "", es_), 30);
  // Starting at -1 shows that the call writes both results, since 0 is a valid count.
  int besch = -1, fz = -1;
  EXPECT_EQ(mx_ufz_fz_tage(c(), 1, 2025, 6, "01.01.2020", nullptr, "", &besch, &fz, es_), 0);
  EXPECT_EQ(besch, 30);
  EXPECT_EQ(fz, 0);
  // Neither stack may have gained a line, which tells a month without codes apart from a failed
  // lookup that happens to return the same number.
  EXPECT_EQ(top_text(es_), "");
  EXPECT_EQ(top_text(wd_err_anchor()), "");
  // One code short of the month is still refused.
  EXPECT_EQ(mx_ufz_sv_tage(c(), 2025, 6, "01.01.2020", nullptr, month(29).c_str(), es_), -1);
  EXPECT_NE(top_text(es_).find("day codes of 06.2025 too short (29 of 30 days)"),
            std::string::npos);
}

// A second add for the same year and month returns 1 and leaves the first string in place. A month
// added with null codes still gets its own list element, even though reading its codes gives null.
TEST_F(UfzTest, HandleAddTwiceFails) {
  mx_ufz_hdl *h = mx_ufz_hdl_new();
  EXPECT_EQ(mx_ufz_hdl_add(h, 2025, 3, "abc"), 0);
  EXPECT_EQ(mx_ufz_hdl_add0(h, 2025, 3, "xyz"), 1);
  EXPECT_NE(top_text(wd_err_anchor()).find(": mx_ufz_hdl_el_lookup(, 2025, 3) !NULL"),
            std::string::npos);
  EXPECT_STREQ(mx_ufz_hdl_days(h, 2025, 3), "abc");
  EXPECT_EQ(mx_ufz_hdl_add(h, 2025, 4, nullptr), 0);
  EXPECT_EQ(mx_ufz_hdl_days(h, 2025, 4), nullptr);
  ASSERT_NE(h->el_list, nullptr);
  EXPECT_EQ(h->el_list->mo, 4);  // newest first
  // Reset empties the list but leaves the handle itself allocated, so it still has to be freed.
  mx_ufz_hdl_reset(h);
  EXPECT_EQ(h->el_list, nullptr);
  mx_ufz_hdl_free(h);
  mx_ufz_hdl_free(nullptr);
}

struct FzCase {
  const char *what;
  int fl_ban, year, mo;
  const char *eintr, *austr;
  std::string days;
  int besch, fz;
};

// Employed days are calendar days with no 30-day rule, so a whole February gives 28. Absence days
// are reported next to them and not taken off. Set flags for 'o' and 'f' give 4 absence days, and
// fl_ban 0 adds the two 'B' days to make 6, while holiday never counts. Codes before the entry are
// skipped, and a string shorter than the month is no error here, unlike in the insured-days count.
TEST_F(UfzTest, EmploymentAndAbsenceDays) {
  const FzCase cases[] = {
      {"entry on the 10th of a 30-day month", 1, 2025, 4, "10.04.2025", nullptr, "", 21, 0},
      {"whole February", 1, 2023, 2, "01.01.2020", nullptr, "", 28, 0},
      {"exit inside the month", 1, 2024, 2, "01.01.2020", "10.02.2024", "", 10, 0},
      {"not employed yet", 1, 2025, 4, "01.05.2025", nullptr, "", 0, 0},
      {"left before", 1, 2025, 4, "01.01.2020", "31.03.2025", "", 0, 0},
      {"absences of every set, ban not counted", 1, 2025, 4, "01.01.2020", nullptr,
       month(30, {{1, 2, 'o'}, {3, 4, 'f'}, {5, 6, 'B'}, {7, 8, 'u'}}), 30, 4},
      {"absences of every set, ban counted", 0, 2025, 4, "01.01.2020", nullptr,
       month(30, {{1, 2, 'o'}, {3, 4, 'f'}, {5, 6, 'B'}, {7, 8, 'u'}}), 30, 6},
      {"only from the entry day", 0, 2025, 4, "04.04.2025", nullptr,
       month(30, {{1, 2, 'o'}, {3, 4, 'f'}, {5, 6, 'B'}}), 27, 3},
      {"a short string is read to its end only", 0, 2025, 4, "20.04.2025", nullptr, "fff",
       11, 0},
      {"month 13 counts as December", 0, 2025, 13, "01.01.2020", nullptr, "", 31, 0},
  };
  for (const auto &tc : cases) {
    SCOPED_TRACE(tc.what);
    // Declared inside the loop so that a value left by the previous case cannot satisfy the check.
    int besch = -1, fz = -1;
    const char *days = tc.days.empty() ? nullptr : tc.days.c_str();
    EXPECT_EQ(mx_ufz_fz_tage(c(), tc.fl_ban, tc.year, tc.mo, tc.eintr, tc.austr, days,
                             &besch, &fz, es_),
              0);
    EXPECT_EQ(besch, tc.besch);
    EXPECT_EQ(fz, tc.fz);
  }
  int besch = -1, fz = -1;
  // A missing entry date returns 1 and also sets both results to 0, so a caller that ignores the
  // return value reads zeros.
  EXPECT_EQ(mx_ufz_fz_tage0(c(), 2025, 4, nullptr, nullptr, "ff", &besch, &fz, es_), 1);
  EXPECT_EQ(besch, 0);
  EXPECT_EQ(fz, 0);
  EXPECT_NE(top_text(es_).find(": missing eintr"), std::string::npos);
}

// Capital letters are half days: "uuU.." is 1 + 1 + 0.5 = 2.5, and "vVVu." is 2.0 because the
// holiday letter does not count as continued pay.
TEST_F(UfzTest, HolidayAndContinuedPayDays) {
  double d = -1;
  EXPECT_EQ(mx_ufz_url_tage(c(), "uuU..", &d, es_), 0);
  EXPECT_DOUBLE_EQ(d, 2.5);
  EXPECT_EQ(mx_lfz_url_tage(c(), "vVVu.", &d, es_), 0);
  EXPECT_DOUBLE_EQ(d, 2.0);
  EXPECT_EQ(mx_ufz_url_tage(c(), nullptr, &d, es_), 0);
  EXPECT_DOUBLE_EQ(d, 0.0);
  EXPECT_EQ(mx_ufz_misc_tage(c(), "ooo.o", &d, MX_CONST_UFZ_ID_U_UNBEZ, 0, es_), 0);
  EXPECT_DOUBLE_EQ(d, 4.0);
  // A letter the record does not know stops the count with result 1. The output then holds the sum
  // up to that point, 2.0, without the 'u' after the '#'.
  EXPECT_EQ(mx_ufz_url_tage(c(), "uu#u", &d, es_), 1);
  EXPECT_DOUBLE_EQ(d, 2.0);
  EXPECT_NE(top_text(es_).find(": mx_const_ufz_lookup_aid() fails"), std::string::npos);
}

// Letters are case-sensitive: 'U' and 'u' have different ids. An unknown letter gives id 0, the
// same as '.', so 0 alone does not prove that the letter exists.
TEST_F(UfzTest, LettersAndIds) {
  EXPECT_EQ(mx_ufz_aid2id(c(), 'U'), 51);
  EXPECT_EQ(mx_ufz_aid2id(c(), 'u'), 50);
  EXPECT_EQ(mx_ufz_aid2id(c(), '#'), 0);
  EXPECT_STREQ(mx_ufz_id2aid(c(), 57), "B");
  EXPECT_EQ(mx_ufz_id2aid(c(), 15), nullptr);
  for (char a : std::string("oamhibcldwxP")) EXPECT_EQ(mx_ufz_aid_in_set1(c(), a), 1) << a;
  for (char a : std::string("gfpkqnyertsjZEG")) EXPECT_EQ(mx_ufz_aid_in_set2(c(), a), 1) << a;
  EXPECT_EQ(mx_ufz_aid_in_set3(c(), 'B'), 1);
  for (char a : std::string(".uUvVFTDIMQRH")) EXPECT_EQ(mx_ufz_aid_in_any_set(c(), a), 0) << a;
  // The terminator needs its own check, because a search with strchr would find it at the end of
  // any string and report a match.
  EXPECT_EQ(mx_ufz_aid_in_any_set(c(), '\0'), 0);
  EXPECT_EQ(mx_ufz_aid_in_set1(c(), 'f'), 0);
}

TEST_F(UfzTest, SetsFollowTheConstantsRecordGiven) {
  // An early year: no short-term care, care leave, aptitude exercise or ban,
  // and unpaid leave under another letter.
  UfzConstants early({{0, "."}, {1, "a"}, {6, "f"}, {16, "X"}, {50, "u"}});
  // Membership follows the id and not the letter: id 16 is in set 1, so 'X' belongs to it in this
  // record and 'o' does not. The checks on c() afterwards show that one record's sets do not carry
  // over to another.
  EXPECT_EQ(mx_ufz_aid_in_set1(early.get(), 'X'), 1);
  EXPECT_EQ(mx_ufz_aid_in_set1(early.get(), 'o'), 0);
  EXPECT_EQ(mx_ufz_aid_in_set3(early.get(), 'B'), 0);
  EXPECT_EQ(mx_ufz_aid_in_set1(c(), 'o'), 1);
  EXPECT_EQ(mx_ufz_aid_in_set1(c(), 'X'), 0);
  char buf[32];
  const int ids[] = {57, 16, 99, 1};
  // Ids the record does not hold are skipped without an error. 57 and 99 drop out, 16 and 1 give
  // "Xa" in the order of the ids, and the result is the number of letters written.
  EXPECT_EQ(mx_ufz_ids2aids(early.get(), ids, 4, buf, sizeof buf), 2);
  EXPECT_STREQ(buf, "Xa");
  int besch = 0, fz = 0;
  std::string days = month(31, {{1, 3, 'X'}, {4, 5, 'f'}, {6, 6, 'B'}});
  EXPECT_EQ(mx_ufz_fz_tage(early.get(), 0, 2005, 3, "01.01.2000", nullptr, days.c_str(),
                           &besch, &fz, es_),
            0);
  // Three 'X' days and two 'f' days make 5. 'B' is unknown in this record and adds nothing, even
  // with fl_ban 0.
  EXPECT_EQ(fz, 5);
  EXPECT_EQ(mx_ufz_sv_tage(early.get(), 2005, 3, "01.01.2000", nullptr, days.c_str(), es_),
            29);
}

TEST_F(UfzTest, DumpPrintsTheHandle) {
  mx_ufz_hdl *h = mx_ufz_hdl_new();
  ASSERT_EQ(mx_ufz_hdl_add(h, 2025, 3, "ab"), 0);
  char *text = nullptr;
  size_t size = 0;
  FILE *f = open_memstream(&text, &size);
  mx_ufz_hdl_dump(f, 0, h, 0);
  mx_ufz_hdl_dump(f, 1, nullptr, 0);
  // The buffer and size from open_memstream are reliable only after a flush or close, so the
  // stream is closed before they are read. The buffer then belongs to the test and is released
  // with free.
  fclose(f);
  std::string s(text, size);
  free(text);
  EXPECT_NE(s.find("el_list: "), std::string::npos);
  EXPECT_NE(s.find("\t\t\tmo: 3\n"), std::string::npos);
  EXPECT_NE(s.find("days: 'ab'"), std::string::npos);
  EXPECT_NE(s.find("\tstruct mx_ufz_hdl *: null\n"), std::string::npos);
  mx_ufz_hdl_free(h);
}

}  // namespace

#include "mx_const.h"

namespace {

// The compiled-in constants: the sets of each year hold the letters that
// year knows; absence types that came later are left out, never an abort.
TEST(UfzCompiledConstants, SetsOfAnEarlyAndALateYear) {
  // Both records are alive at once, so sets shared between years would show up as wrong answers
  // for one of them.
  mx_const *c2005 = mx_const_init(2005, nullptr, 0);
  mx_const *c2025 = mx_const_init(2025, nullptr, 0);
  ASSERT_NE(c2005, nullptr);
  ASSERT_NE(c2025, nullptr);
  // Care leave (Z, P, G) came after 2005.
  EXPECT_EQ(mx_const_ufz_lookup_id(c2005->ufz_list, MX_CONST_UFZ_ID_PFL_KURZ), nullptr);
  EXPECT_EQ(mx_ufz_aid_in_set1(c2005, 'P'), 0);
  EXPECT_EQ(mx_ufz_aid_in_set2(c2005, 'Z'), 0);
  EXPECT_EQ(mx_ufz_aid_in_set3(c2025, 'B'), 1);
  EXPECT_EQ(mx_ufz_aid_in_set1(c2005, 'o'), 1);
  EXPECT_EQ(mx_ufz_aid_in_set1(c2025, 'P'), 1);
  EXPECT_EQ(mx_ufz_aid_in_set2(c2025, 'G'), 1);
  tev_el_estack *es = tev_err_new();
  const std::string days = month(31, {{1, 2, 'f'}, {3, 4, 'o'}, {5, 6, 'u'}, {7, 7, 'U'}});
  // Only the two 'f' days are taken off, 31 - 2 = 29. The unpaid days have no earlier month, and
  // holiday counts as insured.
  EXPECT_EQ(mx_ufz_sv_tage(c2005, 2005, 3, "01.01.2000", nullptr, days.c_str(), es), 29);
  EXPECT_EQ(mx_ufz_sv_tage(c2025, 2025, 3, "01.01.2000", nullptr, days.c_str(), es), 29);
  double d = 0;
  EXPECT_EQ(mx_ufz_url_tage(c2025, days.c_str(), &d, es), 0);
  EXPECT_DOUBLE_EQ(d, 2.5);
  EXPECT_EQ(mx_ufz_aid2id(c2025, 'B'), MX_CONST_UFZ_ID_BV);
  EXPECT_STREQ(mx_ufz_id2aid(c2025, MX_CONST_UFZ_ID_U_UNBEZ), "o");
  EXPECT_EQ(es->count, 0);
  tev_err_free(es);
  mx_const_free(c2005);
  mx_const_free(c2025);
}

}  // namespace
