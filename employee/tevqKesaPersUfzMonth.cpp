/*
 * Turns a month into 42 flagged cells and carries edited absences back into the list of month
 * entries. For an edit on screen, grid() supplies the cells, daysString() folds their codes into
 * one character per day, and writeBack() stores that string. enterRange() skips the cells and
 * changes the stored strings directly, day by day. Both writers share the caller's list and may
 * free a month's entry, so a pointer obtained from find() must not be kept across them. The
 * remaining functions are date arithmetic without shared state.
 */
#include "tevqKesaPersUfzMonth.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ke_xml_personal_index.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_desc.h"

namespace tevqKesaPersUfzMonth {

namespace {

std::string ufzMonthNumber(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", v);
  return buf;
}

bool ufzMonthHasAbsence(const char *days) {
  for (const char *c = days; c && *c; ++c)
    if (*c != '.') return true;
  return false;
}

// Walks the links rather than the nodes, so removing the head needs no special case: *pp is then
// the caller's list pointer itself.
void ufzMonthRemove(xml2_list **list, l_xml2_el_personal_ufz *entry) {
  for (xml2_list **pp = list; *pp; pp = &(*pp)->next) {
    if ((*pp)->v != entry) continue;
    xml2_list *node = *pp;
    *pp = node->next;
    // The node is cut loose before the list free, which would otherwise be handed the rest of the
    // list as well. The entry is freed too, so entry dangles after this call.
    node->next = nullptr;
    tev_xml2_el_list_free(node, l_xml2_el_personal_ufz_free);
    return;
  }
}

l_xml2_el_personal_ufz *ufzMonthEnsure(xml2_list **list, int year, int mo) {
  if (l_xml2_el_personal_ufz *u = find(*list, year, mo)) return u;
  auto *u = static_cast<l_xml2_el_personal_ufz *>(l_xml2_el_personal_ufz_new(nullptr, nullptr));
  ke_xml_set_text(&u->year, ufzMonthNumber(year).c_str());
  ke_xml_set_text(&u->mo, ufzMonthNumber(mo).c_str());
  tev_xml2_el_list_append(list, u);
  return u;
}

}  // namespace

Grid grid(int year, int mo, const QDate &entry, const QDate &exit, const DayTest &working,
          const HolidayName &holiday, bool readOnly) {
  Grid g;
  const QDate first(year, mo, 1);
  // An impossible year or month yields a grid whose days, flags and weeks are all 0.
  if (!first.isValid()) return g;
  const QDate from = entry.isValid() ? entry : first;
  // Number of cells before the 1st, 0 to 6. May 2024 starts on a Wednesday, so lead is 2: cell 2
  // holds day 2 - 2 + 1 = 1, cell 32 holds day 31, and cells 0, 1 and 33 to 41 are left for the
  // neighbouring months.
  const int lead = first.dayOfWeek() - 1;  // Monday = 0
  const int last = first.daysInMonth();
  for (int i = 0; i < 42; ++i) {
    Cell &c = g.cells[i];
    const int day = i - lead + 1;
    if (day < 1 || day > last) continue;
    const QDate d(year, mo, day);
    c.day = day;
    // The days of a row share one ISO week because rows start on Monday, so overwriting the value
    // within a row changes nothing.
    g.weeks[i / 7] = d.weekNumber();
    // The entry and exit days themselves count as inside the employment.
    if (d < from || (exit.isValid() && d > exit)) c.flags |= kOutside;
    // Without a working-day test, the whole month counts as non-working.
    if (!working || !working(d)) c.flags |= kNonWorking;
    const char *name = holiday ? holiday(d) : nullptr;
    if (name) {
      c.flags |= kHoliday;
      c.tip = name;
    }
    if (readOnly) c.flags |= kReadOnly;
  }
  // the previous month's last days before the first, the next month's
  // first days after the last
  const int prevLast = first.addDays(-1).day();
  for (int i = lead - 1, d = prevLast; i >= 0; --i, --d) {
    g.cells[i].day = d;
    g.cells[i].flags = kOutside;
  }
  for (int i = lead + last, d = 1; i < 42; ++i, ++d) {
    g.cells[i].day = d;
    g.cells[i].flags = kOutside;
  }
  return g;
}

std::string daysString(const CellCode cells[42], bool *anyAbsence) {
  std::string s(31, '.');
  bool any = false;
  for (int i = 0; i < 42; ++i) {
    const CellCode &c = cells[i];
    // Cells of neighbouring months carry real day numbers, so the flag has to be tested: 29 April
    // shown in the May grid would otherwise be written to 29 May.
    if ((c.flags & kOutside) || c.day < 1 || c.code == 0) continue;
    if (c.day > 31) continue;
    s[static_cast<size_t>(c.day - 1)] = c.code;
    any = any || c.real;
  }
  if (anyAbsence) *anyAbsence = any;
  return s;
}

l_xml2_el_personal_ufz *find(xml2_list *list, int year, int mo) {
  return l_xml2_el_personal_ufz_find(list, year, mo);
}

// The entry is made first and removed again when the month has no real absence, even if days holds
// codes. The caller's list head may change in either step.
void writeBack(xml2_list **list, int year, int mo, const std::string &days, bool anyAbsence) {
  l_xml2_el_personal_ufz *u = ufzMonthEnsure(list, year, mo);
  ke_xml_set_text(&u->days, days.c_str());
  if (!anyAbsence) ufzMonthRemove(list, u);
}

void enterRange(xml2_list **list, const QDate &von, const QDate &bis, char code,
                const DayTest &skip) {
  if (!von.isValid() || !bis.isValid() || bis < von) return;
  for (QDate d = von; d <= bis; d = d.addDays(1)) {
    // The skip test precedes the entry lookup, so a month whose days are all skipped gains no
    // entry.
    if (skip && skip(d)) continue;
    l_xml2_el_personal_ufz *u = ufzMonthEnsure(list, d.year(), d.month());
    std::string days = u->days ? u->days : "";
    // Missing or short strings are padded to 31 characters, so that the index below, 0 to 30, is
    // inside the string. Code 0 erases the day.
    if (days.size() < 31) days.append(31 - days.size(), '.');
    days[static_cast<size_t>(d.day() - 1)] = code ? code : '.';
    ke_xml_set_text(&u->days, days.c_str());
  }
  // A month the range emptied keeps no entry, as after a write-back.
  for (QDate m(von.year(), von.month(), 1); m <= bis; m = m.addMonths(1)) {
    // The months are stepped from their 1st so that the last one is reached. For 30 January to 2
    // February, m is 1 January and then 1 February; starting from 30 January, the next step would
    // land past 2 February and miss that month.
    l_xml2_el_personal_ufz *u = find(*list, m.year(), m.month());
    if (u && !ufzMonthHasAbsence(u->days)) ufzMonthRemove(list, u);
  }
}

QDate parseDate(const char *text) {
  if (!text) return QDate();
  const size_t n = std::strlen(text);
  if (n < 10) return QDate();
  auto num = [&](size_t pos, size_t len) {
    int v = 0;
    for (size_t i = pos; i < pos + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  // A non-digit makes num() return -1, which keeps it apart from a genuine 0; impossible days such
  // as 31.02. are left to QDate, which gives an invalid date.
  const int d = num(0, 2), m = num(3, 2), y = num(n - 4, 4);
  if (d < 0 || m < 0 || y < 0) return QDate();
  return QDate(y, m, d);
}

QDate latestDate(int year, int mo) {
  if (mo >= 1 && mo <= 12) return QDate(year + 2, mo, 1);
  return QDate(year, 12, 31);
}

bool completeDate(std::string *text, int year, int mo) {
  if (!text || text->empty() || text->size() > 3) return false;
  std::string t = *text;
  // One trailing dot is dropped; any other non-digit is refused below. In period 3/2024, "5."
  // becomes "05.03.2024", while "31" fails in April.
  if (t.back() == '.') t.pop_back();
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  const int day = std::atoi(t.c_str());
  if (mo < 1 || mo > 12 || !QDate(year, mo, day).isValid()) return false;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day, mo, year);
  *text = buf;
  return true;
}

void lookBack(int year, int mo, int out[2][2]) {
  for (int k = 0; k < 2; ++k) {
    // From January 2024 this gives 12/2023, then 11/2023.
    if (--mo < 1) {
      mo = 12;
      --year;
    }
    out[k][0] = year;
    out[k][1] = mo;
  }
}

}  // namespace tevqKesaPersUfzMonth
