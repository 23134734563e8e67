#pragma once
// The calendar date of the reimbursement applications: a "dd.mm.yyyy" text
// read by character position and accepted only as a real calendar date
// ("31.02.2025" is no date), with a day number for comparing and counting.

#include <string>

struct pers_erst_date {
  int day = 0, mo = 0, year = 0;

  // False for anything but a real date written as "dd.mm.yyyy".
  static bool parse(const char *text, pers_erst_date *out);
  // Days since 01.01.1970 (negative before).
  long serial() const;
  static pers_erst_date fromSerial(long days);
  pers_erst_date plusDays(long n) const { return fromSerial(serial() + n); }
  // "dd.mm.yyyy".
  std::string text() const;
  bool operator<(const pers_erst_date &o) const { return serial() < o.serial(); }
  bool operator>(const pers_erst_date &o) const { return serial() > o.serial(); }
  bool operator<=(const pers_erst_date &o) const { return serial() <= o.serial(); }
};
