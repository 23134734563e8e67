/*
 * Checks rounding, cutting, comparing and German formatting of amounts held as double. Rounded and
 * cut results are mostly compared through tev_dbl_equal, so the eight-decimal comparison tested
 * further down underlies the earlier tests too. The text functions are driven from tables of input
 * and expected output, and their results are used without being freed here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "tev_num.h"

namespace {

struct RoundCase {
  int n;
  double x;
  double expected;
};

TEST(Money, RoundHalfAwayFromZeroOnTheText) {
  const RoundCase cases[] = {
      {2, 2.675, 2.68},        // binary 2.67499999..., printed 2.67500000
      {0, -0.5, -1.0},         {2, 1.005, 1.01},     {2, -1.235, -1.24},
      {2, 0.125, 0.13},        {2, 0.124999999, 0.13},  // printed 0.12500000
      {2, 0.12499999, 0.12},   {2, -0.004, 0.0},     {0, 2.5, 3.0},
      {0, 0.49999999, 0.0},    {2, 1234567.885, 1234567.89},
      {8, 0.123456781, 0.12345678},  // n = 8 only truncates the printed text
      {2, 0.0, 0.0},
  };
  // The tolerant comparison also lets the row -0.004 pass whichever sign the resulting zero
  // carries.
  for (const RoundCase &c : cases)
    EXPECT_TRUE(tev_dbl_equal(tev_dbl_round(c.n, c.x), c.expected))
        << "round(" << c.n << ", " << c.x << ") = " << tev_dbl_round(c.n, c.x);
}

TEST(Money, TruncAbsorbsRepresentationErrors) {
  // In binary 0.29 * 100 is 28.999999999999996, so a plain cut would give 0.28.
  EXPECT_TRUE(tev_dbl_equal(tev_dbl_trunc(2, 0.29), 0.29));
  EXPECT_TRUE(tev_dbl_equal(tev_dbl_trunc(2, 1.999), 1.99));
  EXPECT_TRUE(tev_dbl_equal(tev_dbl_trunc(2, -1.999), -1.99));
  EXPECT_TRUE(tev_dbl_equal(tev_dbl_trunc(0, -7.9), -7.0));
  EXPECT_EQ(tev_dbl_trunc(2, 1e300), 1e300);  // no fraction to cut, no overflow
  EXPECT_TRUE(std::isinf(tev_dbl_trunc(2, std::numeric_limits<double>::infinity())));
}

TEST(Money, RoundIntAndToLong) {
  EXPECT_EQ(tev_dbl_round_int(2.5), 3);
  EXPECT_EQ(tev_dbl_round_int(-2.5), -3);
  EXPECT_EQ(tev_dbl_round_int(-0.3), 0);
  EXPECT_EQ(tev_dbl_round_int(2.4999999999), 3);  // printed 2.50000000
  // Converting a double outside the range of int is undefined in C++, so the function has to clamp
  // before it casts.
  EXPECT_EQ(tev_dbl_round_int(1e20), std::numeric_limits<int>::max());
  EXPECT_EQ(tev_dbl_to_long(-7.9), -7);
  EXPECT_EQ(tev_dbl_to_long(12345.999), 12345);
  EXPECT_EQ(tev_dbl_to_long(1e300), std::numeric_limits<long>::max());
}

TEST(Money, EqualToEightDecimals) {
  struct {
    double a, b;
    int equal;
  } cases[] = {
      {0.1 + 0.2, 0.3, 1},
      {-0.000000001, 0.0, 1},  // tiny negative prints without a sign
      {-0.0, 0.0, 1},
      {0.01, 0.011, 0},
      {0.000000009, 0.0, 0},  // prints as 0.00000001
      {1.005, 1.00500000001, 1},
      {1e22, 1e22, 1},        // long texts compare without stopping the program
      {1e300, 1e299, 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(tev_dbl_equal(c.a, c.b), c.equal) << c.a << " vs " << c.b;
  EXPECT_EQ(tev_dbl_equal_eps(1.0, 1.0005, 0.001), 1);
  // The sign of the tolerance does not count: the difference 0.0005 lies within 0.001 either way.
  EXPECT_EQ(tev_dbl_equal_eps(1.0, 1.0005, -0.001), 1);
  EXPECT_EQ(tev_dbl_equal_eps(1.0, 1.002, 0.001), 0);
  // Comparisons with NaN are false, so a test written as "not greater than eps" would wrongly
  // report equality.
  EXPECT_EQ(tev_dbl_equal_eps(std::nan(""), 1.0, 1.0), 0);
}

// The two grouping functions differ on short input: tev_str_thousands leaves the six characters of
// "123456" alone but groups "-100000", where the sign makes seven, while tev_str_thousands2
// already groups "1234".
TEST(NumberText, GermanNotation) {
  struct {
    const char *(*fn)(const char *);
    const char *in;
    const char *out;
  } cases[] = {
      {tev_str_decimal_comma, "12.50", "12,50"},
      {tev_str_decimal_comma, "1.2.3", "1,2.3"},
      {tev_str_decimal_comma, nullptr, ""},
      {tev_str_thousands, "999.99", "999,99"},
      {tev_str_thousands, "1234.56", "1.234,56"},
      {tev_str_thousands, "-1234567.89", "-1.234.567,89"},
      {tev_str_thousands, "123456", "123456"},  // short texts stay as they are
      {tev_str_thousands, "1234567", "1.234.567"},
      {tev_str_thousands, "12345.6", "12.345,6"},   // grouped from the comma
      {tev_str_thousands, "1234.567", "1.234,567"},
      {tev_str_thousands, "-100000", "-100.000"},
      {tev_str_thousands2, "1234567", "1.234.567"},
      {tev_str_thousands2, "1234", "1.234"},
      {tev_str_thousands2, "123", "123"},
      {tev_str_thousands2, "-123", "-123"},
      {tev_str_thousands2, "", ""},
  };
  for (const auto &c : cases) EXPECT_STREQ(c.fn(c.in), c.out) << (c.in ? c.in : "(null)");
  // Long texts from files are handled, not a reason to stop.
  std::string digits(300, '9');
  // 300 digits form 100 groups of three, with 99 dots between them: 399 characters.
  EXPECT_EQ(std::string(tev_str_thousands2(digits.c_str())).size(), 399u);
}

TEST(NumberText, MoneyText) {
  struct {
    double x;
    const char *out;
  } cases[] = {
      {1234567.891, "1.234.567,89"}, {-1234.5, "-1.234,50"}, {0.999, "0,99"},
      {-0.5, "-0,50"},               {0.0, "0,00"},          {999.99, "999,99"},
      {-123456.78, "-123.456,78"},   {1000, "1.000,00"},        {-0.001, "0,00"},
  };
  // Amounts are cut to cents, not rounded: 0.999 gives 0,99. A negative amount that is cut to zero
  // loses its sign.
  for (const auto &c : cases) EXPECT_STREQ(tev_str_money(c.x), c.out) << c.x;
  // 1e300 has 301 digits before the comma, so a small fixed buffer would not hold it.
  EXPECT_GT(strlen(tev_str_money(1e300)), 300u);
}

}  // namespace
