#pragma once
// Dates the program for a test: while the guard lives, tev_today answers the
// day given (the machine's clock is left alone).

#include "tev_time.h"

class KeToday {
 public:
  KeToday(int year, int month, int day) { tev_today_set(year, month, day); }
  ~KeToday() { tev_today_set(0, 0, 0); }
  KeToday(const KeToday &) = delete;
  KeToday &operator=(const KeToday &) = delete;
};
