#pragma once
// Validity of a year and month against an optional period "from" to "to".

// 1 when year/month lies within from_year/from_month .. to_year/to_month; a
// bound with 0 in year or month is open; months above 12 count as 12.
int mx_misc_valid_ym(int year, int month, int from_year, int from_month, int to_year,
                     int to_month);
