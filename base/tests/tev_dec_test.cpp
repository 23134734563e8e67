// Decimal text read as German and rounded digit by digit, against a table
// of what clerks type and against python3's decimal module over random
// values of up to seventeen integer digits.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ke_tempdir.h"
#include "tev_dec.h"
#include "tev_num.h"

namespace {

// A point is accepted only as a thousands separator: "1.250" is 1250, while "12.5" is refused
// rather than taken for 125 or 12.5. The fault position counts from 0, so the stray minus in
// "12,50-" is at 5; faults of the text as a whole, such as having no digits, give -1.
TEST(DecimalText, GermanNumbersAreReadWholeOrRefused) {
  const struct {
    const char *typed;
    tev_dec_fault fault;
    const char *record;  // on success
    int at;              // the character at fault, -1 for none
  } cases[] = {
      {"1.250,00", TEV_DEC_OK, "1250.00", -1},
      {"1250", TEV_DEC_OK, "1250", -1},
      {"1.250", TEV_DEC_OK, "1250", -1},
      {"1,250", TEV_DEC_OK, "1.250", -1},
      {"1.000.000,00", TEV_DEC_OK, "1000000.00", -1},
      {" 950,00 ", TEV_DEC_OK, "950.00", -1},
      {"81044646,6", TEV_DEC_OK, "81044646.6", -1},
      {",5", TEV_DEC_OK, "0.5", -1},
      {"-1.234,5", TEV_DEC_OK, "-1234.5", -1},
      {"-0,00", TEV_DEC_OK, "0.00", -1},
      {"007,50", TEV_DEC_OK, "7.50", -1},
      {"12345678901234567,89", TEV_DEC_OK, "12345678901234567.89", -1},
      {"95O,OO", TEV_DEC_CHAR, nullptr, 2},
      {"1 250,00", TEV_DEC_CHAR, nullptr, 1},
      {"12,50-", TEV_DEC_SIGN, nullptr, 5},
      {"--5", TEV_DEC_SIGN, nullptr, 1},
      {"1,2,3", TEV_DEC_COMMA, nullptr, 3},
      {"1,250.5", TEV_DEC_COMMA, nullptr, 5},
      {"0.875", TEV_DEC_GROUP, nullptr, 1},  // no grouped 875
      {"12.5", TEV_DEC_GROUP, nullptr, 2},
      {"1.2345", TEV_DEC_GROUP, nullptr, 1},
      {"1..250", TEV_DEC_GROUP, nullptr, 2},
      {"1.250.00", TEV_DEC_GROUP, nullptr, 5},
      {"1234.567", TEV_DEC_GROUP, nullptr, 4},
      {".5", TEV_DEC_GROUP, nullptr, 0},
      {",", TEV_DEC_NO_DIGITS, nullptr, -1},
      {"-", TEV_DEC_NO_DIGITS, nullptr, -1},
      {".", TEV_DEC_NO_DIGITS, nullptr, -1},
      {"95,", TEV_DEC_NO_DECIMALS, nullptr, 2},
      {"  ", TEV_DEC_EMPTY, nullptr, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    // On a fault the record must keep its old content. 99 is no expected position, so it shows
    // whether at was written, which success also requires.
    std::string record = "untouched";
    int at = 99;
    EXPECT_EQ(tev_dec_read_de(c.typed, &record, &at), c.fault);
    EXPECT_EQ(record, c.record ? c.record : "untouched");
    EXPECT_EQ(at, c.at);
  }
}

TEST(DecimalText, RecordFormsAreRoundedComparedAndShifted) {
  // Rounding works on the digits and takes halves away from zero: "2.675" becomes 2.68, although
  // the nearest double lies below 2.675 and would give 2.67. A result of zero loses its minus
  // sign, and text that is no number comes back unchanged and counts as exact.
  const struct {
    const char *in;
    int n;
    const char *out;
    bool exact;
  } fixed[] = {
      {"950", 2, "950.00", true},      {"2.675", 2, "2.68", false},
      {"-1.235", 2, "-1.24", false},   {"-0.004", 2, "0.00", false},
      {"0.995", 2, "1.00", false},     {"99.999", 2, "100.00", false},
      {".5", 2, "0.50", true},         {"5.", 2, "5.00", true},
      {"0.8750", 3, "0.875", true},    {"1.5", 0, "2", false},
      {"abc", 2, "abc", true},         {"81044646.59999999", 2, "81044646.60", false},
  };
  for (const auto &c : fixed) {
    // exact starts as the opposite of what is expected, so the check fails if the function does
    // not set it.
    bool exact = !c.exact;
    EXPECT_EQ(tev_dec_fixed(c.in, c.n, &exact), c.out) << c.in;
    EXPECT_EQ(exact, c.exact) << c.in;
  }
  EXPECT_EQ(tev_dec_cmp("1.50", "1.5"), 0);
  EXPECT_EQ(tev_dec_cmp("-0", "0.00"), 0);
  EXPECT_EQ(tev_dec_cmp("999999.99", "999999.9900000000"), 0);
  EXPECT_EQ(tev_dec_cmp("1000000", "999999.99"), 1);
  EXPECT_EQ(tev_dec_cmp("-2", "-10"), 1);
  EXPECT_EQ(tev_dec_cmp("0.01", "0.1"), -1);
  // The decimal point moves left by the given number of places and zeros fill the gap, so "5"
  // becomes "0.05".
  EXPECT_EQ(tev_dec_shift("1234", 2), "12.34");
  EXPECT_EQ(tev_dec_shift("5", 2), "0.05");
  EXPECT_EQ(tev_dec_shift("-1250", 2), "-12.50");
  EXPECT_TRUE(tev_dec_is_zero("-0.000"));
  EXPECT_FALSE(tev_dec_is_zero("0.001"));
  // Trailing zeros count as decimals, because the digits are counted as written.
  EXPECT_EQ(tev_dec_decimals("1.250"), 3);
  EXPECT_EQ(tev_dec_de("1250.5"), "1250,5");
  // Text with two points is not a number and comes back as it was.
  EXPECT_EQ(tev_dec_de("1.2.3"), "1.2.3");
  // A sum keeps the larger number of decimals of its two operands, so 1.5 and -1.50 give "0.00".
  // An operand that is not a number counts as zero.
  const struct {
    const char *a, *b, *sum;
  } sums[] = {
      {"8", "0.125", "8.125"},       {"0.1", "0.2", "0.3"},
      {"99.99", "0.01", "100.00"},   {"-1.5", "0.25", "-1.25"},
      {"0.25", "-1.5", "-1.25"},     {"-2", "-0.5", "-2.5"},
      {"1.5", "-1.50", "0.00"},      {"abc", "7.5", "7.5"},
      {"81044646.6", "0.01", "81044646.61"},
  };
  for (const auto &c : sums) EXPECT_EQ(tev_dec_add(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

// Deterministic random numbers.
struct Draw {
  // The fixed start value makes every run test the same numbers, so a failure can be repeated.
  uint64_t seed = 140;
  unsigned next(unsigned n) {
    // The product overflows on purpose; unsigned arithmetic wraps modulo 2^64, which is well
    // defined.
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // The upper bits are used because the low bits of such a generator repeat after short periods.
    // n must not be 0.
    return static_cast<unsigned>((seed >> 33) % n);
  }
  std::string digits(unsigned n) {
    std::string s;
    for (unsigned i = 0; i < n; ++i) s += static_cast<char>('0' + next(10));
    return s;
  }
};

// A value written as a clerk writes it: the integer digits with or without
// thousands points, a decimal comma and its decimals.
std::string german(const std::string &sign, const std::string &whole, const std::string &frac,
                   bool grouped) {
  std::string out = sign;
  for (size_t i = 0; i < whole.size(); ++i) {
    // A point goes in wherever the digits still to come are a multiple of three: "1234567" gets
    // one before the 2 and one before the 5, giving "1.234.567". The test i > 0 keeps "123" from
    // starting with a point.
    if (grouped && i > 0 && (whole.size() - i) % 3 == 0) out += '.';
    out += whole[i];
  }
  if (!frac.empty()) out += "," + frac;
  return out;
}

// Each German text read and rounded to cents, and the amount of up to ten
// significant digits rounded through a double, agree with python3's
// decimal module (rounding half away from zero) on every value.
TEST(DecimalText, ReadingAndRoundingAgreeWithPythonsDecimal) {
  if (system("/usr/bin/python3 -c 'import decimal' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no python3";
  KeTempDir dir;
  Draw d;
  std::vector<std::string> typed, ours, viaDouble;
  std::ostringstream plain;
  for (int i = 0; i < 6000; ++i) {
    // Most values of 8 to 17 integer digits, where a double loses cents.
    const unsigned intDigits = i % 4 == 0 ? 1 + d.next(7) : 8 + d.next(10);
    std::string whole = d.digits(intDigits);
    // The first digit is never 0, so the number really has intDigits integer digits.
    whole[0] = static_cast<char>('1' + d.next(9));
    // Zero to three decimals; only the third makes rounding to cents necessary.
    const std::string frac = d.digits(d.next(4));
    const std::string sign = d.next(5) == 0 ? "-" : "";
    const std::string text = german(sign, whole, frac, d.next(2) == 0);
    std::string record;
    ASSERT_EQ(tev_dec_read_de(text.c_str(), &record, nullptr), TEV_DEC_OK) << text;
    typed.push_back(text);
    ours.push_back(tev_dec_fixed(record.c_str(), 2));
    // Python gets the same value with a decimal point and no grouping, taken from the parts and
    // not from our record, so a reading error cannot hide on both sides.
    plain << sign << whole << (frac.empty() ? "" : "." + frac) << "\n";
    // The money helper through a double, where a double holds the value.
    char cents[512] = "";
    if (intDigits + frac.size() <= 10)
      snprintf(cents, sizeof cents, "%.2f", tev_dbl_round(2, strtod(record.c_str(), nullptr)));
    // Pushed even when empty, so that the index still matches typed; an empty entry means there is
    // nothing to compare.
    viaDouble.push_back(cents);
  }
  const std::string values = dir.file("values.txt"), script = dir.file("round.py");
  ASSERT_TRUE(ke_write_file(values, plain.str()));
  // Python's ROUND_HALF_UP takes halves away from zero for negative values too. The last line of
  // the script prints a negative zero as 0.00, the form our rounding gives.
  ASSERT_TRUE(ke_write_file(script,
                            "import sys\n"
                            "from decimal import Decimal, ROUND_HALF_UP, getcontext\n"
                            "getcontext().prec = 60\n"
                            "for line in open(sys.argv[1]):\n"
                            "    v = Decimal(line.strip()).quantize(Decimal('0.01'), ROUND_HALF_UP)\n"
                            "    print(v if v != 0 else Decimal('0.00'))\n"));
  std::string out;
  ASSERT_EQ(ke_run("/usr/bin/python3 " + script + " " + values + " 2>&1", &out), 0) << out;
  std::istringstream lines(out);
  std::string want;
  int compared = 0, doubles = 0;
  // The loop ends early if the script printed too few lines; the count checked below then reveals
  // it.
  for (size_t i = 0; i < typed.size() && std::getline(lines, want); ++i, ++compared) {
    EXPECT_EQ(ours[i], want) << typed[i];
    if (viaDouble[i].empty()) continue;
    ++doubles;
    EXPECT_EQ(viaDouble[i], want) << typed[i] << " through a double";
  }
  EXPECT_EQ(compared, static_cast<int>(typed.size()));
  // Guards against the double comparison being skipped unnoticed. The 1500 values with 1 to 7
  // integer digits have at most 10 digits in all, so they alone exceed 500.
  EXPECT_GT(doubles, 500);
}

}  // namespace
