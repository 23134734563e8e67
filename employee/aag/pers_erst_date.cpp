/*
 * Reads a date text into day, month and year and converts between that form and a running day
 * number. Adding days and comparing dates go through the day number, so month ends and leap years
 * need no special handling there. serial() and fromSerial() are inverses and must be changed
 * together.
 */
#include "pers_erst_date.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "mx_ufz.h"

bool pers_erst_date::parse(const char *t, pers_erst_date *out) {
  if (!t || std::strlen(t) != 10 || t[2] != '.' || t[5] != '.') return false;
  for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
  pers_erst_date d;
  d.day = (t[0] - '0') * 10 + (t[1] - '0');
  d.mo = (t[3] - '0') * 10 + (t[4] - '0');
  d.year = (t[6] - '0') * 1000 + (t[7] - '0') * 100 + (t[8] - '0') * 10 + (t[9] - '0');
  // The month is range-checked before it is passed on to look up the month's length. The output is
  // written only after this, so a failed parse leaves it alone.
  if (d.year < 1 || d.mo < 1 || d.mo > 12 || d.day < 1 ||
      d.day > mx_ufz_days_in_month(d.year, d.mo))
    return false;
  if (out) *out = d;
  return true;
}

// Days from the civil calendar (proleptic Gregorian).
long pers_erst_date::serial() const {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // belong to the year before.
  const long y = mo <= 2 ? year - 1 : year;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 01.03.2025 gives era 5, year 25 of the era and day 9131 in it: 730485 + 9131 - 719468 = 20148.
  return era * 146097 + doe - 719468;
}

pers_erst_date pers_erst_date::fromSerial(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month 0 is March, so 10 and 11 are January and February of the next calendar year.
  const long mp = (5 * doy + 2) / 153;
  pers_erst_date d;
  d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  d.mo = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  d.year = static_cast<int>(yoe + era * 400 + (d.mo <= 2 ? 1 : 0));
  return d;
}

std::string pers_erst_date::text() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day, mo, year);
  return buf;
}
