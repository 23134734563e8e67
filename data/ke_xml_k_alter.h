#pragma once
// Minimal version of the statutory retirement-age test of the plausibility
// checks, as far as the employee-file copy needs it.

// 1 when the age at the start of the month (from the birth date
// "dd.mm.yyyy") has reached the statutory retirement age of the birth year
// (65 years before 1947, rising by one month a year to 66 for 1958, by two
// months a year to 67 from 1964), else 0; 0 for a null or empty birth date.
int ke_xml_k_alter_text(const char *birth_date, int year, int mo);
