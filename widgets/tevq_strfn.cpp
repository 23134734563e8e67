/*
 * Wraps text into lines and converts between text and time_t in local time. The parser walks
 * format and input side by side, checking each field as it is read; it then fills missing date
 * parts from today's date and tests the day against the month. The first failed check ends the
 * parse with its message. No state is kept between calls.
 */
#include "tevq_strfn.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tevq_strfn {

// Widths count bytes, and 0 is raised to 1 so that cutting a long word makes progress. With width
// 4, "ab cdefghij" gives "ab", "cdef", "ghij".
std::vector<std::string> wrap(const std::string &text, size_t width) {
  std::vector<std::string> lines;
  if (width < 1) width = 1;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string para = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    // Greedy word wrap; a word longer than the width is cut.
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
      while (i < para.size() && para[i] == ' ') ++i;
      size_t j = i;
      while (j < para.size() && para[j] != ' ') ++j;
      std::string word = para.substr(i, j - i);
      i = j;
      if (word.empty()) break;
      while (word.size() > width) {
        if (!line.empty()) {
          lines.push_back(line);
          line.clear();
        }
        lines.push_back(word.substr(0, width));
        word.erase(0, width);
      }
      if (line.empty())
        line = word;
      else if (line.size() + 1 + word.size() <= width)
        line += " " + word;
      else {
        lines.push_back(line);
        line = word;
      }
    }
    // An empty paragraph keeps its blank line, so empty text yields one empty line; a paragraph of
    // spaces alone yields none.
    if (!line.empty() || para.empty()) lines.push_back(line);
    if (nl == std::string::npos) break;
    pos = nl + 1;
    // A final line feed ends the last line without opening another.
    if (pos == text.size()) break;
  }
  return lines;
}

namespace {
bool all_digits(const std::string &s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
// With pivot 70, 69 becomes 2069 and 70 becomes 1970.
int pivot_year(int v, int pivot) { return v < pivot ? 2000 + v : 1900 + v; }
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int days_in(int month, int year) {
  static const int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && leap(year)) return 29;
  return month >= 1 && month <= 12 ? d[month - 1] : 31;
}
std::string fmt(const char *f, const std::string &s) {
  char buf[256];
  snprintf(buf, sizeof buf, f, s.c_str());
  return buf;
}
}  // namespace

// The message is written only on failure and the result only on success; any of the three output
// pointers may be null.
int str2time_ex(const char *text, const char *format, std::string *normalised,
                std::string *message, time_t *result, int pivot) {
  std::string in = text ? text : "", norm, msg;
  const char *f = format ? format : "";
  size_t ip = 0;
  struct tm tm {};
  int day = 0, month = 0, year = 0;
  bool dateSeen = false, haveMonth = false, haveYear = false;
  auto fail = [&](const std::string &m) {
    if (message) *message = m;
    return 1;
  };
  for (const char *p = f; *p; ++p) {
    if (*p != '%') {
      // A literal matches any number of repeats, even none: "1..2" passes for "%d.%m". Only the
      // characters found go into the normalised text.
      while (ip < in.size() && in[ip] == *p) {
        norm += *p;
        ++ip;
      }
      continue;
    }
    char tok = p[1];
    // Must come before strchr, which would find the terminating zero and accept it as a token.
    if (!tok) return fail("format error; unexpected end-of-string");
    if (!strchr("HMSYdmy", tok)) {
      char b[64];
      snprintf(b, sizeof b, "format error; unsupported token type %%%c", tok);
      return fail(b);
    }
    ++p;
    // A literal after the token ends the field and stays in the input for the literal step, so
    // "1.2.2023" needs no leading zeros. Otherwise the width is fixed: "%d%m%Y" splits "24122023"
    // into 24, 12 and 2023.
    char delim = p[1] && p[1] != '%' ? p[1] : 0;
    std::string field;
    if (delim) {
      while (ip < in.size() && in[ip] != delim && field.size() < 16) field += in[ip++];
    } else {
      size_t width = tok == 'Y' ? 4 : 2;
      while (ip < in.size() && field.size() < width) field += in[ip++];
    }
    int v = atoi(field.c_str());
    char out[16];
    switch (tok) {
      case 'd':
        if (field.empty()) return fail("Tag darf nicht leer sein");
        if (!all_digits(field)) return fail(fmt("Tag '%s' enthaelt ungueltige Zeichen", field));
        if (v == 0) return fail(fmt("ungültiger Tag '%s'", field));
        day = v;
        dateSeen = true;
        snprintf(out, sizeof out, "%02d", v);
        break;
      case 'm':
        if (field.empty()) return fail("Monat darf nicht leer sein");
        if (!all_digits(field)) return fail(fmt("Monat '%s' enthaelt ungueltige Zeichen", field));
        if (v < 1 || v > 12) return fail(fmt("Ungueltiger Monat '%s'", field));
        month = v;
        haveMonth = dateSeen = true;
        snprintf(out, sizeof out, "%02d", v);
        break;
      case 'Y':
        if (field.empty()) return fail("Jahr darf nicht leer sein");
        if (!all_digits(field)) return fail(fmt("Jahr '%s' enthaelt ungueltige Zeichen", field));
        // Four digits count as written, while shorter values below 100 use the pivot: with pivot
        // 70, "23" gives 2023 but "0023" stays year 23.
        year = field.size() == 4 ? v : (v < 100 ? pivot_year(v, pivot) : v);
        haveYear = dateSeen = true;
        snprintf(out, sizeof out, "%04d", year);
        break;
      case 'y':
        if (field.empty()) return fail("Jahr darf nicht leer sein");
        if (!all_digits(field)) return fail(fmt("Jahr '%s' enthaelt ungueltige Zeichen", field));
        if (v >= 100) return fail(fmt("Ungueltiges Jahr '%s'", field));
        year = pivot_year(v, pivot);
        haveYear = dateSeen = true;
        snprintf(out, sizeof out, "%02d", v);
        break;
      case 'H':
        if (field.empty()) return fail("Stunde darf nicht leer sein");
        if (!all_digits(field)) return fail(fmt("Stunde '%s' enthaelt ungueltige Zeichen", field));
        if (v > 23) return fail(fmt("Ungueltige Stunde '%s'", field));
        tm.tm_hour = v;
        snprintf(out, sizeof out, "%02d", v);
        break;
      case 'M':
        if (field.empty()) return fail("Minute darf nicht leer sein");
        if (!all_digits(field)) return fail(fmt("Minute '%s' enthaelt ungueltige Zeichen", field));
        if (v > 59) return fail(fmt("Ungueltige Minute '%s'", field));
        tm.tm_min = v;
        snprintf(out, sizeof out, "%02d", v);
        break;
      case 'S':
        // Seconds may be empty, unlike the other fields; atoi then gives 0 and "00" is written.
        if (!field.empty() && !all_digits(field))
          return fail(fmt("Sek. '%s' enthaelt ungueltige Zeichen", field));
        if (v > 59) return fail(fmt("Ungueltige Sek. '%s'", field));
        tm.tm_sec = v;
        snprintf(out, sizeof out, "%02d", v);
        break;
    }
    norm += out;
  }
  time_t now = time(nullptr);
  struct tm today {};
  localtime_r(&now, &today);
  // Year and month are filled in before the day test, because the length of February depends on
  // the year.
  if (!haveYear) year = today.tm_year + 1900;
  if (!haveMonth) month = today.tm_mon + 1;
  if (dateSeen && day != 0 && day > days_in(month, year)) {
    char b[128];
    snprintf(b, sizeof b, "Datumsfeld enthaelt ungueltigen Tag (%02d) fuer diesen Monat (%02d)!",
             day, month);
    return fail(b);
  }
  if (!dateSeen) {
    day = today.tm_mday;
  }
  // A typed day of 0 was refused above, so 0 here means that none was given: "%m.%Y" yields the
  // first of the month.
  if (day == 0) day = 1;
  if (normalised) *normalised = norm;
  if (result) {
    tm.tm_mday = day;
    tm.tm_mon = month - 1;
    tm.tm_year = year - 1900;
    // Lets mktime work out daylight saving for the date; a 0 would claim standard time and shift
    // summer times.
    tm.tm_isdst = -1;
    time_t t = mktime(&tm);
    if (t == static_cast<time_t>(-1)) return fail("mktime(3) fails");
    *result = t;
  }
  return 0;
}

std::string time_strftime(time_t t, const char *format) {
  struct tm tm {};
  localtime_r(&t, &tm);
  char buf[256];
  // strftime returns 0 when the text does not fit the buffer.
  if (strftime(buf, sizeof buf, format ? format : "%H:%M:%S %d.%m.%Y", &tm) == 0) return "";
  return buf;
}

}  // namespace tevq_strfn
