#pragma once
// The month model of the absence calendar, without widgets: the 6 x 7 day
// grid of a month with its cell flags, the 31-character day string built
// from the cells, the write-back into the absence list (a month without
// absence keeps no entry), range entry, the completion of a typed day, the
// latest date that may be entered and the two look-back months of the day
// counts.

#include <functional>
#include <string>

#include <QDate>

struct xml2_list;
struct l_xml2_el_personal_ufz;

namespace tevqKesaPersUfzMonth {

// Cell flags.
enum : int {
  kOutside = 1,     // day of the previous or next month, or outside the employment
  kReadOnly = 2,    // the cell takes no clicks
  kNonWorking = 4,  // not a working day of the company
  kHoliday = 8,     // public holiday
};

struct Cell {
  int day = 0;      // 1 to 31; 0: none
  int flags = 0;
  std::string tip;  // holiday name ("" when none)
};

struct Grid {
  Cell cells[42];    // row-major, Monday to Sunday
  int weeks[6] = {};  // ISO week of each row (0: row without a day of the month)
};

// A day of the company: working day, and the holiday name (null: none).
using DayTest = std::function<bool(const QDate &)>;
using HolidayName = std::function<const char *(const QDate &)>;

// The grid of month mo (1 to 12) of year. entry/exit: invalid for none
// (entry: the month's first day is used). readOnly: flag 2 on every day of
// the month (a read-only page, a past month of the main file).
Grid grid(int year, int mo, const QDate &entry, const QDate &exit, const DayTest &working,
          const HolidayName &holiday, bool readOnly);

// One cell as written back: its day, flags, the code it shows (0: none) and
// whether that code is a real absence (not the empty type).
struct CellCode {
  int day = 0;
  int flags = 0;
  char code = 0;
  bool real = false;
};
// 31 characters: "." everywhere but at the days of cells inside the
// employment that show a code; *anyAbsence tells whether a real one is among them.
std::string daysString(const CellCode cells[42], bool *anyAbsence);

// Replaces DAYS of the month's entry (made when missing, YEAR and MO as
// unpadded decimal text); without a real absence the entry is removed.
void writeBack(xml2_list **list, int year, int mo, const std::string &days, bool anyAbsence);

// The entry of a month (null: none).
l_xml2_el_personal_ufz *find(xml2_list *list, int year, int mo);

// Enters code over von..bis (inclusive); skip tells the days left out.
// Months of the range that end without a real absence ('.' only) keep no entry.
void enterRange(xml2_list **list, const QDate &von, const QDate &bis, char code,
                const DayTest &skip);

// "dd.mm.yyyy" read as day = characters 1-2, month = 4-5, year = the last 4;
// an invalid date when the text does not make one.
QDate parseDate(const char *text);
// The latest date absences may be entered for in period (year, mo): the
// first day of the month two years later; 31 December of the year for a
// month above 12.
QDate latestDate(int year, int mo);
// Completes a typed day ("5", "5.") to "dd.mm.yyyy" of the period; false
// (text unchanged) for an empty text, more than 3 characters or a day that
// is no date of the period's month.
bool completeDate(std::string *text, int year, int mo);
// The two months before (year, mo), the nearer first, across the year end.
void lookBack(int year, int mo, int out[2][2]);
// (y1, m1) lies before (y2, m2).
inline bool before(int y1, int m1, int y2, int m2) { return y1 < y2 || (y1 == y2 && m1 < m2); }

}  // namespace tevqKesaPersUfzMonth
