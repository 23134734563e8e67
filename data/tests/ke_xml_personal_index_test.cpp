// Period indexes, date splitting and the fixed-wage-type validity, absence and
// ignored-notice lookups of the employee record.

#include "ke_xml_personal_index.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Owns the list it builds. The pointers that add returns point into the list and stay usable until
// the La2List leaves its scope, so a test never frees them itself.
struct La2List {
  xml2_list *head = nullptr;
  ~La2List() { tev_xml2_el_list_free(head, l_xml2_el_personal_la2_free); }
  // A null from or to leaves the field unset, which is not the same input as an empty text.
  // Entries go to the end, so the order of the calls is the list order that the tests on equal
  // starts rely on.
  l_xml2_el_personal_la2 *add(const char *la, const char *from, const char *to) {
    auto *p = static_cast<l_xml2_el_personal_la2 *>(l_xml2_el_personal_la2_new(nullptr, nullptr));
    p->la = tev_strdup(la);
    p->valid_from = from ? tev_strdup(from) : nullptr;
    p->valid_to = to ? tev_strdup(to) : nullptr;
    tev_xml2_el_list_append(&head, p);
    return p;
  }
};

TEST(PersonalIndex, MonthAndDayIndexes) {
  // Twelve steps a year leave no gap between years: 12/2024 gives 24300 and 1/2025 gives 24301.
  EXPECT_EQ(l_xml2_el_mo_index(2024, 1), 2024 * 12 + 1);
  EXPECT_EQ(l_xml2_el_mo_index(2024, 12), 2024 * 12 + 12);
  // Months 13 to 30 of the period folders count as December.
  EXPECT_EQ(l_xml2_el_mo_index(2024, 13), l_xml2_el_mo_index(2024, 12));
  EXPECT_EQ(l_xml2_el_mo_index(2024, 30), l_xml2_el_mo_index(2024, 12));
  // Without the cut to December, month 30 of 2024 would give 24318 and land in the middle of 2025.
  EXPECT_LT(l_xml2_el_mo_index(2024, 30), l_xml2_el_mo_index(2025, 1));
  // 403 is 13 * 31, more than any day and month can add up to within the next year's start:
  // 31.12.2024 gives 816075 and 1.1.2025 gives 816107. The index only orders dates; the gap of 32
  // between these two neighbours shows that a difference is no count of days.
  EXPECT_EQ(l_xml2_el_day_index(31, 12, 2024), 31 + 12 * 31 + 2024 * 403);
  EXPECT_EQ(l_xml2_el_day_index(1, 13, 2024), l_xml2_el_day_index(1, 12, 2024));
  // The indexes order dates across month and year ends.
  EXPECT_LT(l_xml2_el_day_index(31, 1, 2024), l_xml2_el_day_index(1, 2, 2024));
  EXPECT_LT(l_xml2_el_day_index(31, 12, 2024), l_xml2_el_day_index(1, 1, 2025));
}

TEST(PersonalIndex, ParseDate) {
  int d = 0, m = 0, y = 0, i = 0;
  EXPECT_EQ(l_xml2_el_parse_date("31.12.2024", &d, &m, &y, &i), 0);
  EXPECT_EQ(d, 31);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(y, 2024);
  EXPECT_EQ(i, 31 + 12 * 31 + 2024 * 403);
  // Each result pointer may be null when the caller does not want that part.
  EXPECT_EQ(l_xml2_el_parse_date("01.02.2025", nullptr, &m, nullptr, nullptr), 0);
  EXPECT_EQ(m, 2);
  for (const char *empty : {static_cast<const char *>(nullptr), ""}) {
    // No date is not an error: the result is 0 as for a good date, and only the -1 values tell the
    // two apart.
    EXPECT_EQ(l_xml2_el_parse_date(empty, &d, &m, &y, &i), 0);
    EXPECT_EQ(std::vector<int>({d, m, y, i}), std::vector<int>({-1, -1, -1, -1}));
  }
  // Texts from a file that are no date give an error result, not an end.
  for (const char *bad : {"1.1.2024", "31.12.20245", "31-12-2024", "3a.12.2024", " 1.12.2024"}) {
    SCOPED_TRACE(bad);
    // Set back to 0 in each round, as the -1 left by the round before would otherwise hide a call
    // that writes nothing.
    d = m = y = i = 0;
    // The first two texts have the wrong length. The other three have the right ten characters and
    // fail on a separator, a letter and a leading space, so a check of the length alone would not
    // do.
    EXPECT_EQ(l_xml2_el_parse_date(bad, &d, &m, &y, &i), 1);
    EXPECT_EQ(std::vector<int>({d, m, y, i}), std::vector<int>({-1, -1, -1, -1}));
  }
}

TEST(PersonalIndex, La2Range) {
  // The values of want follow the order from month, from year, to month, to year, from index, to
  // index. A side that is open has 0 in all three of its values.
  struct Case {
    const char *from, *to;
    l2_range want;
  };
  const int y = 2024;
  // A start without a year and without an end means that single month, while a start with a year
  // and no end runs on. With 2024 asked, "03" gives 24291 on both sides, but "03.2023" gives 24279
  // and an end of 0.
  const Case cases[] = {
      {"03", nullptr, {3, y, 3, y, y * 12 + 3, y * 12 + 3}},  // one month of the asked year
      {"03", "", {3, y, 3, y, y * 12 + 3, y * 12 + 3}},
      {"03.2023", nullptr, {3, 2023, 0, 0, 2023 * 12 + 3, 0}},  // open end
      {"03", "05", {3, y, 5, y, y * 12 + 3, y * 12 + 5}},
      {nullptr, "06.2025", {0, 0, 6, 2025, 0, 2025 * 12 + 6}},  // open start
      {"", "", {0, 0, 0, 0, 0, 0}},
      {"01.2024", "12.2024", {1, 2024, 12, 2024, 2024 * 12 + 1, 2024 * 12 + 12}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.from ? c.from : "<null>") + " - " + (c.to ? c.to : "<null>"));
    l2_range r;
    l_xml2_el_personal_la2_range(c.from, c.to, &r, y);
    // Compared as one vector, so a failure prints all six values together.
    EXPECT_EQ(
        std::vector<int>({r.from_mo, r.from_year, r.to_mo, r.to_year, r.from_index, r.to_index}),
        std::vector<int>({c.want.from_mo, c.want.from_year, c.want.to_mo, c.want.to_year,
                          c.want.from_index, c.want.to_index}));
  }
  // An overlong text is cut, never overrun.
  std::string longtext(200, '1');
  l2_range r;
  l_xml2_el_personal_la2_range(longtext.c_str(), nullptr, &r, y);
  // The text has no dot and so no year of its own, which is why the asked year is filled in.
  EXPECT_EQ(r.from_year, y);
  // An absurd year saturates the index instead of overflowing it.
  l_xml2_el_personal_la2_range("03.99999999999", "01.-99999999999", &r, y);
  EXPECT_EQ(r.from_index, INT_MAX);
  EXPECT_EQ(r.to_index, INT_MIN);
}

// Covers one entry of each kind: a bare month, an open end and an open start. The wage types
// differ, so no entry competes with another here.
TEST(PersonalIndex, La2FindSingleMonthAndOpenEnd) {
  La2List l;
  auto *march = l.add("100", "03", nullptr);
  auto *open = l.add("200", "03.2024", nullptr);
  auto *until = l.add("300", nullptr, "06.2024");
  EXPECT_EQ(l_xml2_el_personal_la2_find(l.head, "100", 2024, 3), march);
  // The bare "03" takes its year from the question: asked for 2025, its range is 24303 to 24303
  // and the month fits again.
  EXPECT_EQ(l_xml2_el_personal_la2_find(l.head, "100", 2025, 3), march);  // any asked year
  EXPECT_EQ(l_xml2_el_personal_la2_find(l.head, "100", 2024, 4), nullptr);
  EXPECT_EQ(l_xml2_el_personal_la2_find(l.head, "200", 2024, 2), nullptr);
  EXPECT_EQ(l_xml2_el_personal_la2_find(l.head, "200", 2024, 3), open);
  EXPECT_EQ(l_xml2_el_personal_la2_find(l.head, "200", 2031, 11), open);
  EXPECT_EQ(l_xml2_el_personal_la2_find(l.head, "300", 2019, 1), until);
  // The end month itself still counts: 06.2024 is 24294 on both sides, and July with 24295 is the
  // first one outside.
  EXPECT_EQ(l_xml2_el_personal_la2_find(l.head, "300", 2024, 6), until);
  EXPECT_EQ(l_xml2_el_personal_la2_find(l.head, "300", 2024, 7), nullptr);
  EXPECT_EQ(l_xml2_el_personal_la2_find(l.head, "999", 2024, 3), nullptr);
  EXPECT_EQ(l_xml2_el_personal_la2_find(nullptr, "100", 2024, 3), nullptr);
}

// When several entries of one wage type cover the month, the one with the latest start is taken,
// so a new entry replaces an older one without an end having to be set on it.
TEST(PersonalIndex, La2FindLatestStartWins) {
  La2List l;
  auto *jan = l.add("100", "01.2024", nullptr);
  l.add("101", "01.2024", nullptr);  // another wage type
  auto *jul = l.add("100", "07.2024", nullptr);
  EXPECT_EQ(l_xml2_el_personal_la2_find(l.head, "100", 2024, 5), jan);
  EXPECT_EQ(l_xml2_el_personal_la2_find(l.head, "100", 2024, 7), jul);
  EXPECT_EQ(l_xml2_el_personal_la2_find(l.head, "100", 2024, 8), jul);
  EXPECT_EQ(l_xml2_el_personal_la2_is_valid(l.head, jan, 2024, 5), 1);
  // jan has no end and still covers August by its own range, but jul started later. Being valid
  // means being the entry that find picks, not just covering the month.
  EXPECT_EQ(l_xml2_el_personal_la2_is_valid(l.head, jan, 2024, 8), 0);
  EXPECT_EQ(l_xml2_el_personal_la2_is_valid(l.head, jul, 2024, 8), 1);
  // The list order does not matter for different starts.
  La2List r;
  auto *jul2 = r.add("100", "07.2024", nullptr);
  r.add("100", "01.2024", nullptr);
  EXPECT_EQ(l_xml2_el_personal_la2_find(r.head, "100", 2024, 8), jul2);
}

// With the same start, the place in the list decides: the earlier member wins, even where the
// later one has an end and so a narrower range.
TEST(PersonalIndex, La2FindEqualStartsFirstStays) {
  La2List l;
  auto *first = l.add("100", "01.2024", nullptr);
  auto *second = l.add("100", "01.2024", "12.2024");
  EXPECT_EQ(l_xml2_el_personal_la2_find(l.head, "100", 2024, 3), first);
  EXPECT_EQ(l_xml2_el_personal_la2_is_valid(l.head, first, 2024, 3), 1);
  EXPECT_EQ(l_xml2_el_personal_la2_is_valid(l.head, second, 2024, 3), 0);
  // After the second one ended the first is still the one.
  EXPECT_EQ(l_xml2_el_personal_la2_find(l.head, "100", 2025, 1), first);
}

TEST(PersonalIndex, UfzFindAndDay) {
  xml2_list *head = nullptr;
  // Takes head by reference because appending the first record has to set it. A null argument
  // leaves that field unset.
  auto add = [&](const char *y, const char *m, const char *days) {
    auto *p = static_cast<l_xml2_el_personal_ufz *>(l_xml2_el_personal_ufz_new(nullptr, nullptr));
    p->year = y ? tev_strdup(y) : nullptr;
    p->mo = m ? tev_strdup(m) : nullptr;
    p->days = days ? tev_strdup(days) : nullptr;
    tev_xml2_el_list_append(&head, p);
    return p;
  };
  add(nullptr, "3", nullptr);  // broken entry of a file: passed over
  auto *mar = add("2024", "03", "U..............................K");
  auto *mar2 = add("2024", "3", "...............................");
  // "03" and "3" both name March 2024, and the first match in the list is returned.
  EXPECT_EQ(l_xml2_el_personal_ufz_find(head, 2024, 3), mar);
  EXPECT_NE(l_xml2_el_personal_ufz_find(head, 2024, 3), mar2);
  EXPECT_EQ(l_xml2_el_personal_ufz_find(head, 2024, 4), nullptr);

  // Day n is character n - 1 of the text. Any day outside the text reads as '.', so callers need
  // no check of the length.
  EXPECT_EQ(l_xml2_el_personal_ufz_day(mar, 1), 'U');
  EXPECT_EQ(l_xml2_el_personal_ufz_day(mar, 2), '.');
  EXPECT_EQ(l_xml2_el_personal_ufz_day(mar, 32), 'K');
  EXPECT_EQ(l_xml2_el_personal_ufz_day(mar, 33), '.');
  EXPECT_EQ(l_xml2_el_personal_ufz_day(mar2, 31), '.');
  EXPECT_EQ(l_xml2_el_personal_ufz_day(mar2, 32), '.');  // beyond a 31-day text
  EXPECT_EQ(l_xml2_el_personal_ufz_day(mar, 0), '.');    // days count from 1
  // A find without a match returns null, and its result can be passed on here without a check.
  EXPECT_EQ(l_xml2_el_personal_ufz_day(nullptr, 1), '.');
  // Has to come last, as mar and mar2 point to records of this list.
  tev_xml2_el_list_free(head, l_xml2_el_personal_ufz_free);
}

// Ids are compared as numbers: "0120" matches 120 and, standing before "120", is the one returned.
TEST(PersonalIndex, HignFind) {
  xml2_list *head = nullptr;
  for (const char *id : {"7", "0120", "120"}) {
    auto *p = static_cast<l_xml2_el_hign *>(l_xml2_el_hign_new(nullptr, nullptr));
    p->id = tev_strdup(id);
    tev_xml2_el_list_append(&head, p);
  }
  l_xml2_el_hign *found = l_xml2_el_hign_find(head, 120);
  ASSERT_TRUE(found);
  EXPECT_STREQ(found->id, "0120");
  EXPECT_EQ(l_xml2_el_hign_find(head, 8), nullptr);
  tev_xml2_el_list_free(head, l_xml2_el_hign_free);
}

}  // namespace
