// The absence calendar's month model: the day grid and its flags, the day
// string built from the cells, write-back (no entry for a month without
// absence), range entry, date completion, the latest date and the look-back
// months of the day counts.

#include <gtest/gtest.h>

#include <string>

#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_desc.h"
#include "tevqKesaPersUfzMonth.h"

namespace {

using namespace tevqKesaPersUfzMonth;

// Holds the absence entries that the month model's functions read and change, one per month with a
// string of 31 day codes. The tests follow a month from grid, which lays out its days and flags,
// through daysString, which turns cell codes into a day string, to writeBack and enterRange, which
// change the list. Those two take the address of head, as the first entry can change, and the
// destructor frees whatever entries are left.
struct UfzList {
  xml2_list *head = nullptr;
  ~UfzList() { tev_xml2_el_list_free(head, l_xml2_el_personal_ufz_free); }
  void add(const char *year, const char *mo, const char *days) {
    auto *u = static_cast<l_xml2_el_personal_ufz *>(l_xml2_el_personal_ufz_new(nullptr, nullptr));
    ke_xml_set_text(&u->year, year);
    ke_xml_set_text(&u->mo, mo);
    ke_xml_set_text(&u->days, days);
    ke_xml_set_text(&u->days_bak_imp, "bak");
    tev_xml2_el_list_append(&head, u);
  }
  // Entries appear in list order, each followed by a blank, so expected strings end in one too.
  // Missing days show as "-", while year and mo must be set.
  std::string dump() const {
    std::string s;
    for (xml2_list *l = head; l; l = l->next) {
      auto *u = static_cast<l_xml2_el_personal_ufz *>(l->v);
      s += std::string(u->year) + "/" + u->mo + ":" + (u->days ? u->days : "-") + " ";
    }
    return s;
  }
};

// A day string: the given start, padded with "." to 31 characters.
std::string ufzTestDays(const std::string &start) { return start + std::string(31 - start.size(), '.'); }

bool ufzTestWeekday(const QDate &d) { return d.dayOfWeek() <= 5; }

// Cell 0 is the Monday on or before the 1st. With 1 March on a Saturday, day d sits in cell d + 4,
// so the 10th is cell 14 and the 31st is cell 35, the start of the sixth row.
TEST(UfzMonth, GridOfAMonthWithItsFlags) {
  // March 2025 starts on a Saturday; 17 March is made a holiday.
  const Grid g = grid(
      2025, 3, QDate(2025, 3, 10), QDate(2025, 3, 28), ufzTestWeekday,
      [](const QDate &d) -> const char * { return d.day() == 17 ? "Testfeiertag" : nullptr; },
      false);
  EXPECT_EQ(g.cells[0].day, 24);  // 24 February, Monday
  EXPECT_EQ(g.cells[0].flags, kOutside);
  EXPECT_EQ(g.cells[5].day, 1);
  EXPECT_EQ(g.cells[5].flags, kOutside | kNonWorking);  // before entry, Saturday
  EXPECT_EQ(g.cells[14].day, 10);
  // The entry date itself already counts as inside the employment.
  EXPECT_EQ(g.cells[14].flags, 0);
  EXPECT_EQ(g.cells[21].flags, kHoliday);
  EXPECT_EQ(g.cells[21].tip, "Testfeiertag");
  EXPECT_EQ(g.cells[33].day, 29);
  EXPECT_EQ(g.cells[33].flags, kOutside | kNonWorking);  // after exit
  EXPECT_EQ(g.cells[35].day, 31);
  EXPECT_EQ(g.cells[36].day, 1);  // 1 April
  EXPECT_EQ(g.cells[36].flags, kOutside);
  EXPECT_EQ(g.weeks[0], 9);
  EXPECT_EQ(g.weeks[5], 14);
  // Read-only marks every day of the month; December 2024 ends in ISO week 1.
  const Grid r = grid(2024, 12, QDate(), QDate(), ufzTestWeekday, nullptr, true);
  // Null entry and exit dates set no limit, so kOutside is absent here.
  EXPECT_EQ(r.cells[6].flags, kReadOnly | kNonWorking);  // Sunday 1 December
  EXPECT_EQ(r.weeks[5], 1);
  EXPECT_EQ(r.cells[41].day, 5);  // 5 January
}

TEST(UfzMonth, DayStringKeepsOnlyDaysInsideTheEmployment) {
  CellCode cells[42];
  cells[0] = {30, kOutside, 'u', true};   // previous month
  cells[1] = {1, kOutside, 'u', true};    // before entry
  // A code on a non-working day is kept; only kOutside drops one. Day 2 therefore gives the "v" at
  // index 1.
  cells[2] = {2, kNonWorking, 'v', true};
  cells[3] = {3, 0, '.', false};
  bool any = false;
  std::string s = daysString(cells, &any);
  EXPECT_EQ(s.size(), 31u);
  EXPECT_EQ(s.substr(0, 4), ".v..");
  EXPECT_TRUE(any);
  // The codes left are both outside the employment and do not count as absence. any is still true
  // from the first call, so the false below also shows that daysString resets it.
  cells[2] = {2, 0, '.', false};
  s = daysString(cells, &any);
  EXPECT_EQ(s, std::string(31, '.'));
  EXPECT_FALSE(any);
}

TEST(UfzMonth, WriteBackLeavesNoEntryForAMonthWithoutAbsence) {
  UfzList l;
  l.add("2025", "1", ufzTestDays("u").c_str());
  l.add("2025", "3", ufzTestDays("v").c_str());
  l.add("2025", "4", ufzTestDays("B").c_str());
  writeBack(&l.head, 2025, 3, std::string(31, '.'), false);
  EXPECT_EQ(l.dump(), "2025/1:" + ufzTestDays("u") + " 2025/4:" + ufzTestDays("B") + " ");
  // December has no entry yet and is appended at the end, whereas January is replaced where it
  // stands.
  writeBack(&l.head, 2025, 12, ufzTestDays("..u"), true);
  writeBack(&l.head, 2025, 1, ufzTestDays("uu"), true);
  EXPECT_EQ(l.dump(), "2025/1:" + ufzTestDays("uu") + " 2025/4:" + ufzTestDays("B") +
                          " 2025/12:" + ufzTestDays("..u") + " ");
  writeBack(&l.head, 2026, 2, std::string(31, '.'), false);
  EXPECT_EQ(find(l.head, 2026, 2), nullptr);
}

TEST(UfzMonth, RangeEntryAcrossMonthsAndItsEmptyMonths) {
  UfzList l;
  l.add("2025", "2", ufzTestDays("..v").c_str());
  auto weekend = [](const QDate &d) { return d.dayOfWeek() > 5; };
  // 1 and 2 February 2025 are a weekend and are skipped. The 3rd and 4th get "u", overwriting the
  // "v" stored on the 3rd, and January is appended after February because the list is not sorted
  // by date.
  enterRange(&l.head, QDate(2025, 1, 30), QDate(2025, 2, 4), 'u', weekend);
  EXPECT_EQ(l.dump(),
            "2025/2:" + ufzTestDays("..uu") + " 2025/1:" + std::string(29, '.') + "uu ");
  // Clearing January again leaves it without entry; February keeps its days.
  enterRange(&l.head, QDate(2025, 1, 1), QDate(2025, 2, 2), '.', nullptr);
  EXPECT_EQ(l.dump(), "2025/2:" + ufzTestDays("..uu") + " ");
}

TEST(UfzMonth, DatesTypedLatestDateAndLookBack) {
  // A day number, with or without a dot, is completed only if the given month has that day. So
  // "31" in April, "29" in February 2025 and a day in month 13 stay as typed.
  const struct {
    const char *typed;
    int year, mo;
    const char *want;
  } cases[] = {{"5", 2025, 3, "05.03.2025"},  {"5.", 2025, 3, "05.03.2025"},
               {"31", 2025, 4, "31"},         {"", 2025, 3, ""},
               {"1234", 2025, 3, "1234"},     {"12.", 2024, 2, "12.02.2024"},
               {"29", 2025, 2, "29"},         {"7", 2025, 13, "7"}};
  for (const auto &c : cases) {
    std::string t = c.typed;
    completeDate(&t, c.year, c.mo);
    EXPECT_EQ(t, c.want) << c.typed;
  }
  EXPECT_EQ(latestDate(2025, 3), QDate(2027, 3, 1));
  // A month number past 12 gives the last day of the same year.
  EXPECT_EQ(latestDate(2025, 14), QDate(2025, 12, 31));
  EXPECT_EQ(parseDate("05.03.2025"), QDate(2025, 3, 5));
  EXPECT_FALSE(parseDate("31.02.2025").isValid());
  EXPECT_FALSE(parseDate("5.3.2025").isValid());
  const struct {
    int year, mo, y1, m1, y2, m2;
  } back[] = {{2025, 2, 2025, 1, 2024, 12}, {2025, 1, 2024, 12, 2024, 11},
              {2025, 3, 2025, 2, 2025, 1}};
  for (const auto &b : back) {
    // Each row is a year and a month, the nearest month first: February 2025 gives January 2025,
    // then December 2024.
    int out[2][2];
    lookBack(b.year, b.mo, out);
    EXPECT_EQ(out[0][0], b.y1);
    EXPECT_EQ(out[0][1], b.m1);
    EXPECT_EQ(out[1][0], b.y2);
    EXPECT_EQ(out[1][1], b.m2);
  }
}

}  // namespace
