// The vacation account of the monthly extras page.

#include "tevqKesaPersMoUrlaub.h"

#include <gtest/gtest.h>

// The account by its numbers: entitlement 5 + 30 = 35, days taken 2 + 1.5 = 3.5, rest 35 - 10 -
// 3.5 = 21.5. The texts use a decimal point here, while the page shows a comma.
TEST(PersMoUrlaub, AccountTexts) {
  tevqKesaPersMoUrlaub u;
  u.entitlement = tevqKesaPersMoUrlaub::entitlementOf("5", "30", nullptr);
  u.calendar = 2;
  u.manual = tevqKesaPersMoUrlaub::number("1.5");
  u.returned = tevqKesaPersMoUrlaub::returnedOf(true, 6, 10);
  const auto t = u.texts(true);
  EXPECT_EQ(t.entitlement, "35.00");
  EXPECT_EQ(t.returned, "10.00");
  EXPECT_EQ(t.running, "3.50");
  EXPECT_EQ(t.rest, "21.50");
  EXPECT_EQ(t.calendar, "2.00");
  EXPECT_EQ(t.manual, "1.50");
  // Correction mode shows only the field and the calendar days.
  const auto c = u.texts(false);
  EXPECT_EQ(c.calendar, "2.00");
  EXPECT_EQ(c.rest, "");
}

// A third value replaces the second, so 5 and 28 give 33; null or an empty string leaves the
// second in force. Missing values count as 0, and "2,5" is read with its decimal comma.
TEST(PersMoUrlaub, EntitlementAndReturnedDays) {
  const struct {
    const char *vj, *lj, *ljAbw;
    double expected;
  } cases[] = {
      {"5", "30", nullptr, 35}, {"5", "30", "28", 33}, {nullptr, "30", "", 30},
      {"", nullptr, nullptr, 0}, {"2,5", "20", nullptr, 22.5},
  };
  for (const auto &c : cases)
    EXPECT_DOUBLE_EQ(tevqKesaPersMoUrlaub::entitlementOf(c.vj, c.lj, c.ljAbw), c.expected);
  const double announced[3] = {30, 28, 5};
  EXPECT_DOUBLE_EQ(tevqKesaPersMoUrlaub::entitlementOf(announced), 33);
  // In the array form a 0 in the middle means no replacement, so 30 + 5 = 35 stands.
  const double noAbw[3] = {30, 0, 5};
  EXPECT_DOUBLE_EQ(tevqKesaPersMoUrlaub::entitlementOf(noAbw), 35);
  EXPECT_DOUBLE_EQ(tevqKesaPersMoUrlaub::returnedOf(true, 1, 10), 0);  // January
  // Without the flag nothing is returned, even in a month that would otherwise count the 10 days.
  EXPECT_DOUBLE_EQ(tevqKesaPersMoUrlaub::returnedOf(false, 6, 10), 0);
  // A manual 0 empties the field; the account still shows 0.00.
  tevqKesaPersMoUrlaub z;
  EXPECT_EQ(z.texts(true).manual, "");
  EXPECT_EQ(z.texts(true).rest, "0.00");
}
