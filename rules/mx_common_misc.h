#pragma once
// Date texts of the records ("dd.mm.yyyy") split into numbers, and ages at the
// start of a payroll month.

// A payroll month (year and month 1..12).
struct mx_common_period {
  int year;
  int mo;
};

// Day, month and year of "dd.mm.yyyy", read by position (characters 1-2, 4-5
// and 7-10, each through atoi); a shorter or malformed text gives 0 for what is
// missing. Any out pointer may be null.
void mx_common_date_split(const char *date, int *day, int *mo, int *year);
// The same for an eight-digit "ddmmyyyy" text (characters 1-2, 3-4, 5-8).
void mx_common_date_split8(const char *date, int *day, int *mo, int *year);

// Age in whole years and months at the start of the month (a month above 12
// counts as 12). A person born on the 1st completes the year at the start of
// that month, anyone else during it.
void mx_common_age(const char *birth_date, int year, int mo, int *years, int *months);
int mx_common_age_years(const char *birth_date, int year, int mo);

// 1 when the month of the date lies after the period's month, else 0.
int mx_common_date_after(const char *date, const mx_common_period *period);
