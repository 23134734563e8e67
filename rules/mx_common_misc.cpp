#include "mx_common_misc.h"

#include <cstdlib>
#include <cstring>

#include "tev_mem.h"

namespace {

// atoi of at most len characters from position pos; 0 when the text ends first.
int field(const char *text, size_t pos, size_t len) {
  size_t n = strnlen(text, pos + len);
  if (n <= pos) return 0;
  char buf[8];
  size_t take = n - pos;
  memcpy(buf, text + pos, take);
  buf[take] = '\0';
  return atoi(buf);
}

void split_at(const char *date, size_t d, size_t dl, size_t m, size_t ml, size_t y,
              size_t yl, int *day, int *mo, int *year) {
  TEV_ASSERT(date);
  if (day) *day = field(date, d, dl);
  if (mo) *mo = field(date, m, ml);
  if (year) *year = field(date, y, yl);
}

}  // namespace

void mx_common_date_split(const char *date, int *day, int *mo, int *year) {
  split_at(date, 0, 2, 3, 2, 6, 4, day, mo, year);
}

void mx_common_date_split8(const char *date, int *day, int *mo, int *year) {
  split_at(date, 0, 2, 2, 2, 4, 4, day, mo, year);
}

void mx_common_age(const char *birth_date, int year, int mo, int *years, int *months) {
  TEV_ASSERT(birth_date);
  if (mo > 12) mo = 12;
  int d = 0, m = 0, y = 0;
  mx_common_date_split(birth_date, &d, &m, &y);
  int ys = year - y - 1;
  int ms = (d == 1 ? mo - m : mo - (m + 1)) + 12;
  if (ms >= 12) {
    ms -= 12;
    ys += 1;
  }
  if (years) *years = ys;
  if (months) *months = ms;
}

int mx_common_age_years(const char *birth_date, int year, int mo) {
  int years = 0;
  mx_common_age(birth_date, year, mo, &years, nullptr);
  return years;
}

int mx_common_date_after(const char *date, const mx_common_period *period) {
  TEV_ASSERT(date && period);
  int m = 0, y = 0;
  mx_common_date_split(date, nullptr, &m, &y);
  return (y > period->year || (y == period->year && m > period->mo)) ? 1 : 0;
}
