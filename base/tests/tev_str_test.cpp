/*
 * Tests the string helpers and the null-terminated string vectors. Byte texts are Latin-1, so
 * umlauts appear as single escaped bytes such as \xFC. Functions that change their argument run on
 * a copy through apply, and those that return heap memory go through take, which frees the result.
 * Several checks pin down what null and empty input give, because the helpers treat the two
 * differently.
 */
#include <gtest/gtest.h>

#include <string>

#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tev_strv.h"

namespace {

// Owns a heap result.
std::string take(char *p) {
  // Null becomes a visible marker, so a missing result cannot pass for an empty one.
  std::string s = p ? p : "<null>";
  tev_free(p);
  return s;
}

// Works on a private copy because the functions write into their argument. The result may point
// into that copy, so it is turned into a string before the copy goes away.
std::string apply(char *(*fn)(char *), const char *text) {
  std::string s = text;
  return fn(s.data());
}

// In Latin-1 an umlaut's two cases lie 0x20 apart, as with ASCII letters. The sharp s (\xDF) and
// the multiplication sign (\xD7) are no such pairs and must stay unchanged.
TEST(StrInPlace, TrimCaseAndReverse) {
  struct {
    char *(*fn)(char *);
    const char *in;
    const char *out;
  } cases[] = {
      {tev_str_ltrim, " \t a b \n", "a b \n"},
      {tev_str_rtrim, " \t a b \n", " \t a b"},
      {tev_str_trim, " \t a b \r\n", "a b"},
      {tev_str_trim, "   ", ""},
      {tev_str_trim, "\xA0x\xA0", "\xA0x\xA0"},  // no-break space is no white space here
      {tev_str_strip_crlf, "a\r\nb\rc\n", "abc"},
      {tev_str_upper, "m\xFCller \xE4\xF6\xFC\xDF \xE9", "M\xDCLLER \xC4\xD6\xDC\xDF \xC9"},
      {tev_str_lower, "M\xDCLLER \xC4\xD6\xDC\xDF \xC9 \xD7", "m\xFCller \xE4\xF6\xFC\xDF \xE9 \xD7"},
      {tev_str_upper_ascii, "m\xFCller", "M\xFCLLER"},
      {tev_str_reverse, "abc", "cba"},
      {tev_str_reverse, "", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(apply(c.fn, c.in), c.out) << c.in;
  EXPECT_EQ(tev_str_trim(nullptr), nullptr);
}

TEST(StrCompare, NoCase) {
  // Null sorts before any text and equals itself. The results are exactly -1, 0 or 1, not just a
  // sign.
  EXPECT_EQ(tev_str_cmp_nocase(nullptr, "a"), -1);
  EXPECT_EQ(tev_str_cmp_nocase("a", nullptr), 1);
  EXPECT_EQ(tev_str_cmp_nocase(nullptr, nullptr), 0);
  EXPECT_EQ(tev_str_cmp_nocase("M\xFCLLER", "m\xDCller"), 0);
  EXPECT_EQ(tev_str_cmp_nocase("abc", "ABD"), -1);
  EXPECT_EQ(tev_str_cmp_nocase("abc", "AB"), 1);
  EXPECT_EQ(tev_str_ncmp_nocase("abcX", "ABCy", 3), 0);
  EXPECT_EQ(tev_str_ncmp_nocase("ab", "ABC", 3), -1);

  const char *hay = "Lohnart STEUER";
  EXPECT_EQ(tev_str_chr_nocase(hay, 's'), hay + 8);
  EXPECT_EQ(tev_str_chr_nocase(hay, 'z'), nullptr);
  // Both search functions have to meet the same expectations, including that an empty pattern
  // matches at the start.
  for (auto fn : {tev_str_str_nocase, tev_str_find_nocase}) {
    EXPECT_EQ(fn(hay, "steuer"), hay + 8);
    EXPECT_EQ(fn(hay, "LOHN"), hay);
    EXPECT_EQ(fn(hay, ""), hay);
    EXPECT_EQ(fn(hay, "steuern"), nullptr);
    EXPECT_EQ(fn("\xC4RGER", "\xE4rger"), std::string("\xC4RGER"));
  }
}

TEST(StrSmall, EndsDigitsNumbersCopyBasename) {
  EXPECT_EQ(tev_str_ends_with("datei.xml", ".xml"), 1);
  EXPECT_EQ(tev_str_ends_with("xml", ".xml"), 0);
  EXPECT_EQ(tev_str_ends_with(nullptr, ""), 0);
  EXPECT_EQ(tev_str_is_digits("0123"), 1);
  EXPECT_EQ(tev_str_is_digits(""), 0);
  EXPECT_EQ(tev_str_is_digits("12a"), 0);
  EXPECT_EQ(tev_str_is_digits("-1"), 0);

  EXPECT_STREQ(tev_itoa(0), "0");
  EXPECT_STREQ(tev_itoa(-42), "-42");
  // Written as a difference because 2147483648 does not fit an int. Negating this value would
  // overflow, which makes it the edge case for the conversion.
  EXPECT_STREQ(tev_itoa(-2147483647 - 1), "-2147483648");

  EXPECT_EQ(tev_atoll("9700000010"), 9700000010LL);
  EXPECT_EQ(tev_atoll("-12"), -12);
  EXPECT_EQ(tev_atoll(nullptr), 0);
  EXPECT_EQ(tev_atoll("1a"), 10 + ('a' - '0'));  // no validation, by design
  tev_atoll("99999999999999999999999");          // wraps, no overflow trap

  char dest[8];
  memset(dest, 'x', sizeof dest);
  // Three characters are copied and a terminator follows in dest[3], so the target needs one byte
  // more than the given count.
  EXPECT_STREQ(tev_str_ncopy(dest, "abcdef", 3), "abc");
  memset(dest, 'x', sizeof dest);
  EXPECT_STREQ(tev_str_ncopy(dest, "ab", 5), "ab");
  // Unlike strncpy, the rest of the target is not filled with zeros.
  EXPECT_EQ(dest[3], 'x') << "nothing written after the copied terminator";

  EXPECT_STREQ(tev_basename("a/b/c.txt"), "c.txt");
  EXPECT_STREQ(tev_basename("c.txt"), "c.txt");
  EXPECT_STREQ(tev_basename("a\\b"), "a\\b");
  EXPECT_STREQ(tev_basename("dir/"), "");
  EXPECT_EQ(tev_basename(nullptr), nullptr);
}

TEST(StrPad, LeftRightAndReuse) {
  EXPECT_STREQ(tev_str_pad_left("7", 3, '0'), "007");
  // The width is a minimum: a longer text is returned whole.
  EXPECT_STREQ(tev_str_pad_left("12345", 3, '0'), "12345");
  EXPECT_STREQ(tev_str_pad_right("ab", 4, ' '), "ab  ");
  EXPECT_STREQ(tev_str_pad_right("", 2, '*'), "**");
  EXPECT_EQ(tev_str_pad_left(nullptr, 3, '0'), nullptr);
  EXPECT_STREQ(tev_str_pad_left("9", 6, '0'), "000009");

  char *buf = nullptr;
  EXPECT_STREQ(tev_str_pad("x", &buf, 3, '.', 1), "x..");
  EXPECT_STREQ(tev_str_pad("longer text", &buf, 3, '.', 0), "longer text");
  // A null text also gives up the buffer kept from the earlier calls and resets the pointer, so
  // nothing is left to free.
  EXPECT_EQ(tev_str_pad(nullptr, &buf, 3, '.', 0), nullptr);
  EXPECT_EQ(buf, nullptr);
}

TEST(StrReplace, PatternsAndTabs) {
  // Matches are taken from the left and do not overlap: the first two letters become b, and the
  // third remains.
  EXPECT_EQ(take(tev_strrep("aaa", "aa", "b")), "ba");
  EXPECT_EQ(take(tev_strrep("a/b/c", "/", "\\")), "a\\b\\c");
  EXPECT_EQ(take(tev_str_replace("none", "x", "y")), "none");
  EXPECT_EQ(take(tev_strrep("xax", "x", "")), "a");
  EXPECT_EQ(take(tev_strrep(nullptr, "x", "y")), "<null>");
  EXPECT_EQ(take(tev_str_expand_tabs("a\tb", 4)), "a   b");
  // Columns start again after a line break. "12345" ends at column 5, so the tab fills three
  // blanks up to column 8.
  EXPECT_EQ(take(tev_str_expand_tabs("\tx\n12345\ty", 4)), "    x\n12345   y");
  EXPECT_EQ(take(tev_str_expand_tabs("plain", 8)), "plain");
}

TEST(StrEncode, TokensRoundTrip) {
  tev_el_estack *st = tev_err_new();
  // A character becomes its decimal code between two @@ fences; the quote sign is 39. A null set
  // stands for a default that includes it.
  EXPECT_EQ(take(tev_str_encode(nullptr, "it's", st)), "it@@39@@s");
  EXPECT_EQ(take(tev_str_decode(nullptr, "it@@39@@s")), "it's");

  struct {
    const char *set;
    const char *text;
  } round_trips[] = {
      {"'\"", "say \"it's\""},
      {"\xE4;", "K\xE4se; Brot"},  // 0xE4 gives a negative code
      {"'3", "3 o'clock"},        // a later token inside an earlier one
  };
  // With the set '3 the quote first becomes @@39@@, and then the 3 in that token is encoded as
  // well, giving @@@@51@@9@@. Decoding has to undo the set in reverse order, or the inner token
  // would hide the outer one.
  for (const auto &c : round_trips) {
    char *enc = tev_str_encode(c.set, c.text, st);
    ASSERT_NE(enc, nullptr) << c.text;
    for (const char *s = c.set; *s; s++) EXPECT_EQ(strchr(enc, *s), nullptr) << enc;
    EXPECT_EQ(take(tev_str_decode(c.set, enc)), c.text);
    tev_free(enc);
  }
  // 0xE4 is 228, which as a signed char is 228 - 256 = -28.
  EXPECT_EQ(take(tev_str_encode("\xE4", "\xE4", st)), "@@-28@@");
  EXPECT_EQ(st->count, 0);

  EXPECT_EQ(tev_str_encode("@", "a@b", st), nullptr);
  ASSERT_EQ(st->count, 1);
  EXPECT_NE(std::string(st->top->text).find(": Sorry; '@' is not encodeable because it is a part of the encode  fance"),
            std::string::npos);
  // A text that already contains a token is refused, because decoding would turn that part into a
  // quote sign that was never there.
  EXPECT_EQ(tev_str_encode(nullptr, "x@@39@@'", st), nullptr);
  ASSERT_EQ(st->count, 2);
  EXPECT_NE(std::string(st->top->text)
                .find(": Sorry; ''' is not\tencodeable because the encode string '@@39@@' is already in string"),
            std::string::npos);
  tev_err_free(st);
}

TEST(StrVector, JoinSplitAppendCompare) {
  char **v = tev_strv_split_lines("a\n\nb\nc");
  ASSERT_EQ(tev_strv_count(v), 4);
  EXPECT_STREQ(v[1], "");
  EXPECT_EQ(take(tev_strv_join(v)), "a\n\nb\nc");
  char **w = tev_strv_dup(v);
  EXPECT_EQ(tev_strv_cmp(v, w), 0);
  // The returned vector replaces the old pointer, which may no longer be valid after the append.
  w = tev_strv_append(w, "d");
  EXPECT_EQ(tev_strv_count(w), 5);
  EXPECT_EQ(tev_strv_cmp(v, w), 1);
  tev_strv_free(v);
  tev_strv_free(w);

  // A final line break ends the last line and does not open an empty one, whereas the empty line
  // in the middle above is kept.
  char **t = tev_strv_split_lines("x\n");
  EXPECT_EQ(tev_strv_count(t), 1);
  tev_strv_free(t);
  // An empty text gives a vector without entries that still has to be freed; a null text gives
  // null.
  char **e = tev_strv_split_lines("");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(tev_strv_count(e), 0);
  EXPECT_EQ(take(tev_strv_join(e)), "");
  tev_strv_free(e);
  EXPECT_EQ(tev_strv_split_lines(nullptr), nullptr);
  EXPECT_EQ(tev_strv_join(nullptr), nullptr);
  char **n = tev_strv_append(nullptr, "only");
  EXPECT_EQ(tev_strv_count(n), 1);
  tev_strv_free(n);
  EXPECT_EQ(tev_strv_dup(nullptr), nullptr);
}

}  // namespace
