/*
 * Compares the year first and the month only when the years are equal; both ends of the period
 * count as inside.
 */
#include "mx_misc_valid_ym.h"

int mx_misc_valid_ym(int year, int month, int from_year, int from_month, int to_year,
                     int to_month) {
  if (month > 12) month = 12;
  if (from_year && from_month &&
      (year < from_year || (year == from_year && month < from_month)))
    return 0;
  if (to_year && to_month && (year > to_year || (year == to_year && month > to_month))) return 0;
  return 1;
}
