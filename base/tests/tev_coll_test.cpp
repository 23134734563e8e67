/*
 * Pins the order that tev_str_coll gives to single-byte German text. One strictly ascending list
 * is checked pair by pair in both directions and then used to sort a reversed copy. Further tests
 * fix the results for null and for near-equal strings, and show that the process locale has no
 * influence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include "tev_coll.h"

namespace {

TEST(Collation, GermanOrder) {
  // Expected order, each entry strictly before the next.
  const std::vector<std::string> ordered = {
      "",        " ",       "-",      "1",       "10",     "2",
      "a",       "A",       "\xE4",   "\xC4",    "ab",     "\xE4" "b",
      "Abend",   "\xC4rger", "b",     "\xE9t\xE9", "etwa",   "Muller",  "M\xFCller", "Mullers",
      "ss",      "SS",      "\xDF",   "sst",     "Strasse", "Stra\xDF" "e",
      "Strassen", "z",      "Z",      "zz",
  };
  for (size_t i = 0; i + 1 < ordered.size(); i++) {
    EXPECT_LT(tev_str_coll(ordered[i].c_str(), ordered[i + 1].c_str()), 0)
        << "'" << ordered[i] << "' before '" << ordered[i + 1] << "'";
    EXPECT_GT(tev_str_coll(ordered[i + 1].c_str(), ordered[i].c_str()), 0);
  }
  // No two entries compare equal, so the sort has exactly one correct result although std::sort is
  // not stable.
  std::vector<std::string> shuffled(ordered.rbegin(), ordered.rend());
  std::sort(shuffled.begin(), shuffled.end(), [](const std::string &a, const std::string &b) {
    return tev_str_coll(a.c_str(), b.c_str()) < 0;
  });
  EXPECT_EQ(shuffled, ordered);
}

TEST(Collation, EqualityAndNulls) {
  EXPECT_EQ(tev_str_coll(nullptr, nullptr), 0);
  EXPECT_EQ(tev_str_coll(nullptr, ""), -1);
  EXPECT_EQ(tev_str_coll("", nullptr), 1);
  EXPECT_EQ(tev_str_coll("on", "on"), 0);
  EXPECT_NE(tev_str_coll("on", "ON"), 0);
  // Sharp s sorts among the ss words but must stay distinct from "ss", or different strings would
  // count as equal.
  EXPECT_NE(tev_str_coll("\xDF", "ss"), 0);
  EXPECT_NE(tev_str_coll("\xC6", "AE"), 0);
  // Accents are weighed before case, over the whole text.
  EXPECT_LT(tev_str_coll("Muller", "m\xFCller"), 0);
  EXPECT_LT(tev_str_coll("ab", "Ab"), 0);
}

TEST(Collation, IndependentOfTheProcessLocale) {
  const char *before = tev_str_coll("\xE4", "b") < 0 ? "lt" : "ge";
  // Whatever locale the process runs under, the order stays.
  if (setlocale(LC_ALL, "C.UTF-8") || setlocale(LC_ALL, "C")) {
    EXPECT_STREQ(tev_str_coll("\xE4", "b") < 0 ? "lt" : "ge", before);
    EXPECT_LT(tev_str_coll("\xE4", "b"), 0);
  }
  // The locale belongs to the whole process, so the test leaves "C" behind, the one a C program
  // starts with.
  setlocale(LC_ALL, "C");
}

}  // namespace
