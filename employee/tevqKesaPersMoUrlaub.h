#pragma once
// The vacation account of the monthly "Extras" page as a pure computation:
// entitlement from the master data, days of the month's absence calendar,
// days already taken according to the run results and the days entered by
// hand for the month give the texts of the display.

#include <string>

struct tevqKesaPersMoUrlaub {
  double entitlement = 0;  // yearly entitlement incl. carry-over
  double calendar = 0;     // vacation days of the month in the absence calendar
  double returned = 0;     // days taken so far according to the run results
  double manual = 0;       // days entered by hand for the month (U_GEN)

  // Texts of the display; the "…" labels exist only in monthly mode.
  struct Texts {
    std::string manual;       // U_GEN field: "%.2f", empty when 0
    std::string calendar;     // "im Kalender eingetragen:", empty when 0
    std::string entitlement;  // "Jahresanspruch:"
    std::string returned;     // first "genommen bisher, laufend:"
    std::string running;      // second: calendar + manual
    std::string rest;         // "Rest:"
  };

  // U_VJ + (U_LJ_ABW when set, else U_LJ); texts read as decimal numbers,
  // null or empty counts as not set.
  static double entitlementOf(const char *uVj, const char *uLj, const char *uLjAbw);
  // The three figures announced by the master-data page {U_LJ, U_LJ_ABW, U_VJ}.
  static double entitlementOf(const double announced[3]);
  // Days taken so far: 0 in January and without loaded run results.
  static double returnedOf(bool runResultsLoaded, int month, double daysOfRunResults);
  // A decimal text ("1.5", "1,5"); 0 when empty or null.
  static double number(const char *text);

  Texts texts(bool monthly) const;
};
