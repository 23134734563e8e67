#pragma once
// The arithmetic of the monthly wage page without widgets: the part-month
// reduction of a fixed amount (by social-insurance days or by calendar
// days) and the total of a turnover or of the entry fields.

namespace tevqKesaPersLgCalc {

// Day values of the absence calendar's last report.
struct Days {
  int sv = 0;        // social-insurance days (-1: unknown)
  int calendar = 0;  // calendar days of the month
  int employed = 0;  // days of the month inside the employment
  int absence = 0;   // absence days among them
};

// The shown amount of a fixed amount: reduced (true, *out) when the company
// wage type reduces fixed amounts (autoFix) and the days ask for it;
// byCalendar: reduction by calendar days (module and switch on), else by SV
// days. The daily amount is rounded to cents before it is multiplied.
bool reduce(double amount, bool autoFix, bool byCalendar, const Days &days, double *out);

// amount, times hours when given, times percent / 100 when given, rounded
// to cents. Null or empty texts are absent.
double total(const char *amount, const char *hours, const char *percent);

}  // namespace tevqKesaPersLgCalc
