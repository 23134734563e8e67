// The date the checks take as "today".

#include "ke_xml_k_today.h"

#include <atomic>
#include <ctime>

namespace {

// Fixed date as day + 100 * month + 10000 * year; 0 for the clock.
std::atomic<int> fixed_date{0};

}  // namespace

void ke_xml_k_today(int *day, int *mo, int *year) {
  int d, m, y;
  if (const int f = fixed_date.load()) {
    d = f % 100;
    m = f / 100 % 100;
    y = f / 10000;
  } else {
    const time_t now = time(nullptr);
    struct tm local = {};
    localtime_r(&now, &local);
    d = local.tm_mday;
    m = local.tm_mon + 1;
    y = local.tm_year + 1900;
  }
  if (day) *day = d;
  if (mo) *mo = m;
  if (year) *year = y;
}

void ke_xml_k_today_set(int day, int mo, int year) {
  fixed_date.store(day ? day + 100 * mo + 10000 * year : 0);
}
