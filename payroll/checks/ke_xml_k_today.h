#pragma once
// The date the checks take as "today": the local date of the machine, or the
// date a test fixed.

// Day, month and year of today; out-pointers may be null.
void ke_xml_k_today(int *day, int *mo, int *year);
// Fixes today for the checks of this process; a day of 0 returns to the clock.
void ke_xml_k_today_set(int day, int mo, int year);
