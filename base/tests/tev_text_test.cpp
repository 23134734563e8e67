/*
 * Checks text helpers against tables of inputs and expected results: wrapping into lines,
 * rewriting carriage returns from one file to another, and moving integers between a long and a
 * variable picked by a kind code. A local wrapper turns the C array of wrapped lines into a
 * vector, so that a table row compares with a plain ==. The file cases share one temporary folder
 * and overwrite the same two names from row to row, while each row gets an error stack of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ke_tempdir.h"
#include "tev_ctype.h"
#include "tev_estack.h"
#include "tev_text.h"

namespace {

// Copies each line into a std::string before tev_strv_free2 releases the array, so the result does
// not depend on its memory.
std::vector<std::string> wrap(const char *text, int width, int tolerance, unsigned flags = 0) {
  char **lines = tev_str_wrap(text, width, tolerance, flags);
  std::vector<std::string> out;
  for (int i = 0; i < tev_strv_count2(lines); i++) out.emplace_back(lines[i]);
  tev_strv_free2(lines);
  return out;
}

using Lines = std::vector<std::string>;

// At width 5 a tolerance of 5 lets the break move back to a blank (abc, def, ghi), while tolerance
// 0 cuts after five characters (abc d, ef gh, i).
TEST(WordWrap, Table) {
  struct {
    const char *text;
    int width, tolerance;
    unsigned flags;
    Lines lines;
  } cases[] = {
      {"abc def ghi", 5, 5, 0, {"abc", "def", "ghi"}},
      {"abc def ghi", 5, 0, 0, {"abc d", "ef gh", "i"}},
      {"abcde", 5, 5, 0, {"abcde", ""}},
      {"ab cd", 5, 5, 0, {"ab", "cd"}},
      {"", 5, 5, 0, {""}},
      {"x\n", 5, 5, 0, {"x", ""}},
      {"a\nb", 5, 5, 0, {"a", "b"}},
      {"a\nb", 5, 5, TEV_WRAP_NL_AS_BLANK, {"a b"}},
      {"abcde fgh", 5, 5, 0, {"abcde", "fgh"}},  // a blank that does not fit ends the line
      {"  ab  ", 10, 10, 0, {"ab"}},
      {"  ab  ", 10, 10, TEV_WRAP_NO_TRIM, {"  ab  "}},
      {"abcdefghij", 4, 4, 0, {"abcd", "efgh", "ij"}},
      {"Der Arbeitnehmer ist seit dem ersten Januar beschaeftigt und erhaelt Lohn", 45, 40, 0,
       {"Der Arbeitnehmer ist seit dem ersten Januar", "beschaeftigt und erhaelt Lohn"}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(wrap(c.text, c.width, c.tolerance, c.flags), c.lines) << c.text;
  EXPECT_EQ(wrap("abc", 0, 0), Lines{"abc"}) << "no endless loop on a width below 1";
}

TEST(CarriageReturns, Table) {
  struct {
    const char *name;
    std::string in;
    // One bare CR makes the CR of a CRLF a newline of its own too: a\r\nb\rc gives a\n\nb\nc. With
    // CRLF alone and force 0 the bytes stay as they are.
    int force;
    std::string out;
  } cases[] = {
      {"crlf_only", "a\r\nb\r\n", 0, "a\r\nb\r\n"},
      {"bare_cr", "a\rb\r", 0, "a\nb\n"},
      {"both", "a\r\nb\rc", 0, "a\n\nb\nc"},
      {"force", "a\r\n\xFC\xE4\xF6\xDF", 1, "a\n\n\xC3\xBC\xE4\xF6\xDF"},
      {"plain", "no line ends", 0, "no line ends"},
  };
  KeTempDir dir;
  for (const auto &c : cases) {
    ke_write_file(dir.file("in"), c.in);
    tev_el_estack *st = tev_err_new();
    EXPECT_EQ(tev_cr2crlf(dir.file("in").c_str(), dir.file("out").c_str(), c.force, st), 0) << c.name;
    EXPECT_EQ(ke_read_file(dir.file("out")), c.out) << c.name;
    tev_err_free(st);
  }
  EXPECT_EQ(tev_cr2crlf(dir.file("missing").c_str(), dir.file("out").c_str(), 0, nullptr), 1);
}

TEST(CtypeIntegers, ReadAndStoreByKind) {
  // All bits set: the unsigned kinds are expected as -1 too, not as 65535 or 255.
  unsigned char ff[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  long v = 0;
  EXPECT_EQ(tev_Ctype_ptr_int2long(TEV_CTYPE_USHORT, ff, &v, nullptr), 0);
  EXPECT_EQ(v, -1);
  EXPECT_EQ(tev_Ctype_ptr_int2long(TEV_CTYPE_UCHAR, ff, &v, nullptr), 0);
  EXPECT_EQ(v, -1);
  short s = 0;
  EXPECT_EQ(tev_Ctype_ptr_long2int(TEV_CTYPE_SHORT, &s, -1234, nullptr), 0);
  EXPECT_EQ(s, -1234);
  int i = 0;
  // 70000 does not fit into 16 bits, so the way there and back shows that the whole int is used.
  EXPECT_EQ(tev_Ctype_ptr_long2int(TEV_CTYPE_INT, &i, 70000, nullptr), 0);
  EXPECT_EQ(tev_Ctype_ptr_int2long(TEV_CTYPE_INT, &i, &v, nullptr), 0);
  EXPECT_EQ(v, 70000);
  long l = 0;
  EXPECT_EQ(tev_Ctype_ptr_long2int(TEV_CTYPE_LONG, &l, -5, nullptr), 0);
  EXPECT_EQ(l, -5);

  tev_el_estack *st = tev_err_new();
  double d = 0;
  EXPECT_EQ(tev_Ctype_ptr_int2long(TEV_CTYPE_DOUBLE, &d, &v, st), 1);
  // Ends the test when nothing was pushed, as the next line reads through st->top.
  ASSERT_EQ(st->count, 1);
  EXPECT_NE(std::string(st->top->text).find(": unsupported type (9)"), std::string::npos);
  tev_err_free(st);
  EXPECT_STREQ(tev_Ctype_name(TEV_CTYPE_USHORT), "TEV_CTYPE_USHORT");
  EXPECT_STREQ(tev_Ctype_name(TEV_CTYPE_STRUCT), "TEV_CTYPE_STRUCT");
  // Codes outside the known kinds get a text as well, so a caller can print the result without a
  // null check.
  EXPECT_STREQ(tev_Ctype_name(13), "undefined");
  EXPECT_STREQ(tev_Ctype_name(-1), "undefined");
}

}  // namespace
