// The program's text for the terminal: ISO-8859-1 bytes become UTF-8 as
// iconv makes them, well-formed UTF-8 (file names) stays, and the standard
// error stream is converted to the locale's character set.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "ke_tempdir.h"
#include "tev_locale_text.h"

namespace {

TEST(LocaleText, Iso88591BecomesUtf8AsIconvMakesIt) {
  // Every byte but NUL in order: no two of them form a UTF-8 sequence, so the
  // whole is ISO-8859-1 text; iconv is the reference.
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  KeTempDir dir;
  ASSERT_TRUE(ke_write_file(dir.file("latin1"), all));
  std::string expected;
  ASSERT_EQ(ke_run("iconv -f ISO-8859-1 -t UTF-8 '" + dir.file("latin1") + "'", &expected), 0);
  EXPECT_EQ(tev_text_utf8(all), expected);
  EXPECT_TRUE(tev_text_is_utf8(expected.data(), expected.size()));
  EXPECT_FALSE(tev_text_is_utf8(all.data(), all.size()));
}

TEST(LocaleText, WellFormedUtf8StaysAndEveryOtherByteIsIso88591) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"ASCII only", "ASCII only"},
      {"f\xfcr B\xfcros", "f\xc3\xbcr B\xc3\xbcros"},                // record text
      {"/home/J\xc3\xbcrgen", "/home/J\xc3\xbcrgen"},                  // a file name
      {"M\xf6" "chten: /B\xc3\xbcro", "M\xc3\xb6" "chten: /B\xc3\xbcro"},  // both in one line
      {"\xe2\x82\xac", "\xe2\x82\xac"},                                // three bytes
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},                        // four bytes
      {"\xc3", "\xc3\x83"},                                            // cut sequence
      {"\xc0\xaf", "\xc3\x80\xc2\xaf"},                                // overlong form
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},                    // a surrogate
      {"\xf5\x80\x80\x80", "\xc3\xb5\xc2\x80\xc2\x80\xc2\x80"},        // beyond U+10FFFF
      {"\xc4\xfc", "\xc3\x84\xc3\xbc"},                                // two umlauts
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(tev_text_utf8(c.in), c.out);
  }
}

// The stream in place of stderr, in a child each (it lives as long as the
// process): UTF-8, the C locale's ASCII (UTF-8 as well), and a set of eight
// bits through iconv.
TEST(LocaleText, StandardErrorStreamInTheLocalesCharacterSet) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string text = "M\xf6" "chten: /B\xc3\xbcro \xe2\x82\xac\n";
  EXPECT_EXIT(
      {
        if (!tev_stderr_locale_install("UTF-8")) _exit(2);
        fprintf(stderr, "%s", text.c_str());
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "^M\xc3\xb6" "chten: /B\xc3\xbcro \xe2\x82\xac\n$");
  EXPECT_EXIT(
      {
        if (!tev_stderr_locale_install("ANSI_X3.4-1968")) _exit(2);
        fprintf(stderr, "%s", text.c_str());
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "^M\xc3\xb6" "chten: /B\xc3\xbcro \xe2\x82\xac\n$");
  EXPECT_EXIT(
      {
        if (!tev_stderr_locale_install("ISO-8859-15")) _exit(2);
        fprintf(stderr, "%s", text.c_str());
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "^M\xf6" "chten: /B\xfcro \xa4\n$");
  EXPECT_EXIT(
      {
        if (tev_stderr_locale_install("NO-SUCH-CHARSET")) _exit(2);
        fprintf(stderr, "%s", "M\xf6" "chten\n");
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "^M\xf6" "chten\n$");
}

}  // namespace
