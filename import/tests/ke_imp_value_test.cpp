// Conversion of file values into the program forms, the readers and the date
// rule of the import assistant.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ke_imp_value.h"

namespace {

// type selects the conversion. label matters for decimals, because the field decides how many
// places are written. num and date are the formats of the file, given as a sample number and a
// date pattern. in is the text of the file and out the expected program form.
struct ImpConvCase {
  const char *type, *label, *num, *date, *in, *out;
};

// One test body serves the three tables below; their prefixes Bool, Float and Date appear in the
// test names.
class ImpConvTable : public ::testing::TestWithParam<ImpConvCase> {};

// A text that does not fit its format comes back unchanged, as "12a" or "30.02.20" do. The value
// check that follows can then refuse it with the text the user wrote.
TEST_P(ImpConvTable, Converts) {
  const ImpConvCase &c = GetParam();
  EXPECT_EQ(keImpConvertValue(c.type, c.label, c.num, c.date, c.in), c.out)
      << c.type << " " << c.num << " " << c.date << " '" << c.in << "'";
}

// Fills the number format where the conversion does not depend on it. It is a real format as well:
// the Float table has a case that spells out the same text.
const char *const kImpValNoFmt = "1234.56";
const char *const kImpValDmy = "DD.MM.YYYY";

// "Ja", "Yes" and "1" count in any case of letters, and the other texts here give "Nein", even
// "true" and " ja" with its leading blank. This differs from isYes below, which takes "TRUE" and
// refuses "yes".
INSTANTIATE_TEST_SUITE_P(
    Bool, ImpConvTable,
    ::testing::Values(ImpConvCase{"Bool", "x", kImpValNoFmt, kImpValDmy, "JA", "Ja"},
                      ImpConvCase{"Bool", "x", kImpValNoFmt, kImpValDmy, "Yes", "Ja"},
                      ImpConvCase{"Bool", "x", kImpValNoFmt, kImpValDmy, "1", "Ja"},
                      ImpConvCase{"Bool", "x", kImpValNoFmt, kImpValDmy, "true", "Nein"},
                      ImpConvCase{"Bool", "x", kImpValNoFmt, kImpValDmy, "nein", "Nein"},
                      ImpConvCase{"Bool", "x", kImpValNoFmt, kImpValDmy, "x", "Nein"},
                      ImpConvCase{"Bool", "x", kImpValNoFmt, kImpValDmy, " ja", "Nein"},
                      ImpConvCase{"Bool", "x", kImpValNoFmt, kImpValDmy, "j", "Nein"},
                      ImpConvCase{"Bool", "x", kImpValNoFmt, kImpValDmy, "0", "Nein"}));

// The format "123456" has no separator, so the last two digits are the decimals: "12" is 0.12 and
// "5" is 0.05. The label sets the places: "1,5" becomes 1.5 for Kinderfreibetrag, "0,25" becomes
// 0.250 for Faktor. Under "1234.56" the text is passed on as it is, so "1234.5" gains no zero. A
// leading blank is tolerated, a trailing one makes the text no number. 2,675 guards the decimal
// rounding: the nearest double lies just below it and would round to 2.67.
INSTANTIATE_TEST_SUITE_P(
    Float, ImpConvTable,
    ::testing::Values(
        ImpConvCase{"Float", "Stundensatz", "1.234,56", kImpValDmy, "1.234,56", "1234.56"},
        // A zero is a number too: the check refuses what is none.
        ImpConvCase{"Float", "Stundensatz", "1.234,56", kImpValDmy, "0,00", "0.00"},
        ImpConvCase{"Float", "Stundensatz", "1.234,56", kImpValDmy, "12a", "12a"},
        ImpConvCase{"Float", "Stundensatz", "123456", kImpValDmy, "123456", "1234.56"},
        ImpConvCase{"Float", "Stundensatz", "123456", kImpValDmy, "12", "0.12"},
        ImpConvCase{"Float", "Stundensatz", "123456", kImpValDmy, "5", "0.05"},
        ImpConvCase{"Float", "Stundensatz", "1234.56", kImpValDmy, "1234.5", "1234.5"},
        ImpConvCase{"Float", "Kinderfreibetrag", "1234,56", kImpValDmy, "1,5", "1.5"},
        ImpConvCase{"Float", "Faktor", "1234,56", kImpValDmy, "0,25", "0.250"},
        ImpConvCase{"Float", "Stundensatz", "1,234.56", kImpValDmy, "1,234.56", "1234.56"},
        ImpConvCase{"Float", "Stundensatz", "1234,56", kImpValDmy, "12,5 ", "12,5 "},
        ImpConvCase{"Float", "Stundensatz", "1234,56", kImpValDmy, " -3,5", "-3.50"},
        ImpConvCase{"Float", "Stundensatz", "1234,56", kImpValDmy, "1e2", "100.00"},
        // More digits than single precision holds stay exact.
        ImpConvCase{"Float", "Stundensatz", "1.234,56", kImpValDmy, "1.234.567,89", "1234567.89"},
        // Rounded digit by digit, half away from zero, and exact beyond a double.
        ImpConvCase{"Float", "Stundensatz", "1234,56", kImpValDmy, "2,675", "2.68"},
        ImpConvCase{"Float", "Stundensatz", "1234,56", kImpValDmy, "1,005", "1.01"},
        ImpConvCase{"Float", "Stundensatz", "1.234,56", kImpValDmy, "12.345.678.901.234.567,89",
                    "12345678901234567.89"}));

// Two-digit years up to 69 become 20xx and from 70 on 19xx: 69 gives 2069, 70 gives 1970. A
// four-digit 0050 is left alone. The text must have the length of the pattern, so "1.1.2020" is
// not converted, but the separator itself may differ, as "01-02-2020" shows. "unbefristet" in any
// case of letters becomes empty whatever the pattern. Under DD.MM.YYYY a valid date and a refused
// one both come back as written, so the two dates of 1752 look alike here; the date rule test
// tells them apart. A null type passes the text through.
INSTANTIATE_TEST_SUITE_P(
    Date, ImpConvTable,
    ::testing::Values(
        ImpConvCase{"Date", "x", kImpValNoFmt, "DD.MM.YY", "31.12.69", "31.12.2069"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "DD.MM.YY", "01.01.70", "01.01.1970"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "DD.MM.YY", "01.01.65", "01.01.2065"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "DD.MM.YY", "30.02.20", "30.02.20"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "YYYYMMDD", "20240229", "29.02.2024"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "YYYYMMDD", "20230229", "20230229"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "YYYYMMDD", "2024-02-29", "2024-02-29"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "DD.MM.YYYY", "01-02-2020", "01.02.2020"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "DD.MM.YYYY", "01.01.0050", "01.01.0050"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "DD.MM.YYYY", "13.09.1752", "13.09.1752"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "DD.MM.YYYY", "14.09.1752", "14.09.1752"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "DD.MM.YYYY", "1.1.2020", "1.1.2020"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "YYYY-MM-DD", "2021-04-30", "30.04.2021"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "YYYY-MM-DD", "2021-04-31", "2021-04-31"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "DDMMYYYY", "05112019", "05.11.2019"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "YY.MM.DD", "99.12.31", "31.12.1999"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "DDMMYY", "290200", "29.02.2000"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "YYMMDD", "000229", "29.02.2000"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "DD.MM.YYYY", "290200", "290200"},
        ImpConvCase{"Date", "x", kImpValNoFmt, "DD.MM.YYYY", "UnBefristet", ""},
        ImpConvCase{"Date", "x", kImpValNoFmt, "YYMMDD", "unbefristet", ""},
        ImpConvCase{"Number", "x", kImpValNoFmt, kImpValDmy, "0042", "0042"},
        ImpConvCase{"String", "x", kImpValNoFmt, kImpValDmy, " ab ", " ab "},
        ImpConvCase{nullptr, "x", kImpValNoFmt, kImpValDmy, "31.12.69", "31.12.69"}));

// A failed read stores 0 instead of leaving the old value, which the -12 from the call before
// makes visible. The limits are those of a 32-bit int: 2147483648 is one too many, -2147483648
// still fits.
TEST(ImpValue, ReadersTakeOnlyWholeNumbers) {
  int v = 7;
  EXPECT_TRUE(keImpReadInt(" -12 ", &v));
  EXPECT_EQ(v, -12);
  EXPECT_FALSE(keImpReadInt("12.5", &v));
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(keImpReadInt("abc", &v));
  EXPECT_FALSE(keImpReadInt("2147483648", &v));
  EXPECT_TRUE(keImpReadInt("-2147483648", &v));
  // Leading zeros do not mean octal: a reading in base 8 would give 34.
  EXPECT_EQ(keImpInt("000042"), 42);
  double d = 1;
  // Leading blank, plus sign and exponent are accepted. Unlike keImpReadInt, which took " -12 ",
  // this reader refuses a trailing blank. It also refuses "inf" and a value beyond the range of a
  // double.
  EXPECT_TRUE(keImpReadDecimal(" +0.5e1", &d));
  EXPECT_EQ(d, 5.0);
  EXPECT_FALSE(keImpReadDecimal("1.5 ", &d));
  EXPECT_FALSE(keImpReadDecimal(".", &d));
  EXPECT_FALSE(keImpReadDecimal("inf", &d));
  EXPECT_FALSE(keImpReadDecimal("1e999", &d));
  // The short form has no way to report a failure, so 0.0 stands for both zero and unreadable
  // text; callers that must tell them apart need keImpReadDecimal.
  EXPECT_EQ(keImpDecimal("12.5a"), 0.0);
}

TEST(ImpValue, YesAndCase) {
  EXPECT_TRUE(isYes("1"));
  EXPECT_TRUE(isYes("TRUE"));
  EXPECT_TRUE(isYes("Ja"));
  EXPECT_FALSE(isYes("yes"));
  EXPECT_FALSE(isYes(""));
  EXPECT_TRUE(keImpContains("Männlich", "NNLICH"));
  // Folding has to cover the umlaut too; a comparison that folds just ASCII letters would fail on
  // the first character.
  EXPECT_TRUE(keImpEqualsNoCase("ÜBERWEISUNG", "überweisung"));
}

// The date rule against python3's calendar for every day 1753 to 2100 (and
// every impossible day of those months); years 0 to 99 count as 19xx.
TEST(ImpValue, DateRuleAgreesWithPythonDatetime) {
  // Prints one digit for each combination of year, month and day, without separators. Months 0 and
  // 13 and days 0 and 32 are included on purpose, so impossible values are compared as well. The
  // script stands in double quotes for the shell, hence the single quotes inside it.
  const char *script =
      "python3 -c \""
      "import datetime\n"
      "out=[]\n"
      "for y in range(1753,2101):\n"
      "  for m in range(0,14):\n"
      "    for d in range(0,33):\n"
      "      try:\n"
      "        datetime.date(y,m,d); out.append('1')\n"
      "      except ValueError:\n"
      "        out.append('0')\n"
      "print(''.join(out))\"";
  FILE *f = popen(script, "r");
  ASSERT_NE(f, nullptr);
  std::string bits;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) bits.append(buf, n);
  // popen succeeds even when the shell cannot find python3; that shows up here as a nonzero exit
  // status.
  ASSERT_EQ(pclose(f), 0);
  while (!bits.empty() && (bits.back() == '\n' || bits.back() == '\r')) bits.pop_back();
  // 348 years times 14 months times 33 days makes 160776 digits. A shorter text would let the
  // index below run past the end.
  ASSERT_EQ(bits.size(), static_cast<size_t>(348 * 14 * 33));
  // i runs along with the innermost loop, so the loops must keep the order and ranges of the
  // script; a change to one side needs the same change on the other.
  size_t i = 0, valid = 0, mismatches = 0;
  for (int y = 1753; y <= 2100; ++y)
    for (int m = 0; m < 14; ++m)
      for (int d = 0; d < 33; ++d, ++i) {
        const bool py = bits[i] == '1';
        valid += py;
        if (keImpDateValid(d, m, y) != py) {
          // Reports the first nine differences in detail and merely counts the rest, so that a
          // broken rule does not flood the log.
          if (++mismatches < 10) ADD_FAILURE() << d << "." << m << "." << y;
        }
        // The same day is asked again with the short year: for 1950 the rule gets 50 and has to
        // answer as for 1950, leap days included.
        if (y >= 1900 && y <= 1999) {
          EXPECT_EQ(keImpDateValid(d, m, y - 1900), py);
        }
      }
  EXPECT_EQ(mismatches, 0u);
  // Guards against both sides agreeing on nonsense: 348 years of 365 days are 127020, plus 84 leap
  // days (87 years divisible by four, less 1800, 1900 and 2100).
  EXPECT_EQ(valid, 127104u);  // days from 1 January 1753 to 31 December 2100
  // The calendar change: nothing before 14 September 1752.
  EXPECT_FALSE(keImpDateValid(13, 9, 1752));
  EXPECT_TRUE(keImpDateValid(14, 9, 1752));
  EXPECT_FALSE(keImpDateValid(31, 12, 1751));
  EXPECT_FALSE(keImpDateValid(1, 1, -1));
}

}  // namespace
