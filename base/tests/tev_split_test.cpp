/*
 * Tests splitting a text into fields with quotes, backslashes, trimming and a limit on the field
 * count. A parameterised table runs tev_split2 with a separate buffer, and two small tests run
 * tev_split on the text itself and without an error stack. The last test joins names through
 * tev_split_quote and splits them again, which ties the quoting rules of both functions together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_split.h"

namespace {

// One row of the table. In trim, 1 removes blanks on the left, 2 on the right, and 3 on both
// sides; blanks inside quotes stay. A quote of 0 turns quoting off, so the quote sign becomes
// ordinary text.
struct SplitCase {
  const char *name;
  const char *text;
  const char *separators;
  int max;
  int trim;
  int quote;
  int expected;  // field count, or -1
  std::vector<std::string> fields;
  const char *message;  // expected error text after the location, or null
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, Fields) {
  const SplitCase &c = GetParam();
  tev_el_estack *st = tev_err_new();
  std::string text = c.text;
  // Removing quotes and backslashes only shortens a field and each separator makes room for a
  // terminator, so the text's length plus one is enough.
  std::vector<char> buffer(text.size() + 1);
  // With max 0 there is still one slot, so the function gets a usable pointer even where it must
  // refuse.
  std::vector<char *> fields(static_cast<size_t>(c.max > 0 ? c.max : 1), nullptr);
  int n = tev_split2(text.c_str(), buffer.data(), c.separators, fields.data(), c.max, c.trim,
                     c.quote, st);
  EXPECT_EQ(n, c.expected);
  if (n >= 0) {
    EXPECT_EQ(st->count, 0);
    std::vector<std::string> got(fields.begin(), fields.begin() + n);
    EXPECT_EQ(got, c.fields);
    // The entry after the last field is set to null when there is room. With exactly max fields
    // there is none, so callers must rely on the count.
    if (n < c.max) {
      EXPECT_EQ(fields[static_cast<size_t>(n)], nullptr);
    }
    EXPECT_EQ(text, c.text) << "the source text must stay untouched when a buffer is given";
  } else {
    // A failure leaves one message, not one for each field already read.
    ASSERT_EQ(st->count, 1);
    EXPECT_EQ(st->top->code, TEV_ERR_SPLIT);
    std::string msg = st->top->text;
    EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
  }
  tev_err_free(st);
}

const char *const kMax1 = ": too many pieces (max: 1)";

// Rows worth tracing: in 'ab'' the last two quotes count as one quote sign, so the field is never
// closed and the split fails. "a,b," has an empty third field, which fits a limit of 4 but breaks
// a limit of 2. An empty text is one empty field, not none. The row names become test names, so
// they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Split,
    ::testing::Values(
        SplitCase{"two", "a,b", ",", 2, 0, '\'', 2, {"a", "b"}, nullptr},
        SplitCase{"limit", "a,b", ",", 1, 0, '\'', -1, {}, kMax1},
        SplitCase{"limit_exact_end", "a,b,c", ",", 3, 0, '\'', 3, {"a", "b", "c"}, nullptr},
        SplitCase{"quoted_keeps_blanks", "' a ', b", ",", 4, 3, '\'', 2, {" a ", "b"}, nullptr},
        SplitCase{"trim_left", " a , b ", ",", 4, 1, '\'', 2, {"a ", "b "}, nullptr},
        SplitCase{"trim_right", " a , b ", ",", 4, 2, '\'', 2, {" a", " b"}, nullptr},
        SplitCase{"no_trim", " a ", ",", 4, 0, '\'', 1, {" a "}, nullptr},
        SplitCase{"backslash_separator", "a\\,b", ",", 4, 0, '\'', 1, {"a,b"}, nullptr},
        SplitCase{"backslash_backslash", "a\\\\,b", ",", 4, 0, '\'', 2, {"a\\", "b"}, nullptr},
        SplitCase{"backslash_at_end", "ab\\", ",", 4, 0, '\'', 1, {"ab"}, nullptr},
        SplitCase{"backslash_in_quotes", "'a\\'b',c", ",", 4, 0, '\'', 2, {"a'b", "c"}, nullptr},
        SplitCase{"doubled_quote_is_one", "'ab''cd',e", ",", 4, 0, '\'', 2, {"ab'cd", "e"}, nullptr},
        SplitCase{"csv_doubled_quotes", "\"Meier \"\"Sohn\"\"\";\"\"\"\";x", ";", 4, 0, '"', 3,
                  {"Meier \"Sohn\"", "\"", "x"}, nullptr},
        SplitCase{"doubled_quote_at_end_is_open", "'ab''", ",", 4, 0, '\'', -1, {},
                  ": EOL while scan string"},
        SplitCase{"quote_inside_field", "x'a;b'y;z", ";", 4, 0, '\'', 2, {"xa;by", "z"}, nullptr},
        SplitCase{"unterminated", "a,'bc", ",", 4, 0, '\'', -1, {}, ": EOL while scan string"},
        SplitCase{"unterminated_after_backslash", "'bc\\", ",", 4, 0, '\'', -1, {},
                  ": EOL while scan string"},
        SplitCase{"no_quote_char", "'a,b", ",", 4, 0, 0, 2, {"'a", "b"}, nullptr},
        SplitCase{"double_quote", "\"a;b\";c", ";", 4, 3, '"', 2, {"a;b", "c"}, nullptr},
        SplitCase{"empty_text", "", ",", 2, 3, '\'', 1, {""}, nullptr},
        SplitCase{"empty_text_max1", "", ",", 1, 0, '\'', 1, {""}, nullptr},
        SplitCase{"empty_middle", "a,,b", ",", 4, 0, '\'', 3, {"a", "", "b"}, nullptr},
        SplitCase{"trailing_separator", "a,b,", ",", 4, 0, '\'', 3, {"a", "b", ""}, nullptr},
        SplitCase{"trailing_separator_at_limit", "a,b,", ",", 2, 0, '\'', -1, {},
                  ": too many pieces (max: 2)"},
        SplitCase{"several_separators", "a;b c", "; ", 4, 0, '\'', 3, {"a", "b", "c"}, nullptr},
        SplitCase{"latin1", "M\xFCller;Stra\xDF" "e", ";", 4, 3, '\'', 2,
                  {"M\xFCller", "Stra\xDF" "e"}, nullptr},
        SplitCase{"max_zero", "a", ",", 0, 0, '\'', -1, {}, ": too many pieces (max: 0)"}),
    [](const ::testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });

TEST(SplitInPlace, SplitsTheTextItselfWithoutBuffer) {
  // An array and not a pointer to a literal: without a buffer the terminators are written into the
  // text, and the fields point into it.
  char text[] = "one;two;three";
  char *fields[4];
  ASSERT_EQ(tev_split(text, nullptr, ";", fields, 4, 0, nullptr), 3);
  EXPECT_STREQ(fields[0], "one");
  EXPECT_STREQ(fields[2], "three");
  EXPECT_EQ(fields[0], text);
  EXPECT_EQ(fields[3], nullptr);
}

TEST(SplitInPlace, ErrorWithoutStackIsSilent) {
  char text[] = "'open";
  char *fields[2];
  // A null stack is allowed; the failure then shows only in the result -1.
  EXPECT_EQ(tev_split(text, nullptr, ",", fields, 2, 0, nullptr), -1);
}

// Names joined with their quoting come back whole, whatever they hold; a
// plain name is joined as it stands.
TEST(SplitQuote, JoinedNamesComeBackWhole) {
  // Each name after the first strains one rule: separator, quote sign, backslash, blanks at either
  // end, nothing at all, and only quote signs.
  const std::vector<std::string> names = {"plain.ke2",  "AOK; Bayern.ke2", "it's.ke2",
                                          "back\\slash", " lead.ke2",      "trail.ke2 ",
                                          "",           "''"};
  std::string joined;
  // The separator is left out while joined is empty, so the list has to start with a name that is
  // not empty.
  for (const std::string &n : names) joined += (joined.empty() ? "" : ";") + tev_split_quote(n.c_str(), ";");
  EXPECT_EQ(tev_split_quote("plain.ke2", ";"), "plain.ke2");
  std::vector<char> buffer(joined.size() + 1);
  char *fields[16] = {};
  // Trimming is on for both sides, so the blanks in " lead.ke2" and "trail.ke2 " survive only if
  // the join has quoted them.
  ASSERT_EQ(tev_split(joined.c_str(), buffer.data(), ";", fields, 16, 3, nullptr),
            static_cast<int>(names.size()))
      << joined;
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(fields[i], names[i]) << joined;
}

}  // namespace
