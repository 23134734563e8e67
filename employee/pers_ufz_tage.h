#pragma once
// The day counts of one month that the absence calendar reports to the other
// pages of its screen (modInfo kind 13). Without an entry date the record is
// {-1, -1, 0, 0, 0, 0, 0.0, 0.0}.

struct pers_ufz_tage {
  int st_tage = -1;     // tax days
  int sv_tage = -1;     // social-insurance days
  int sv_tage3 = 0;     // social-insurance days, partial-retirement and year-switch variant
  int kal_tage = 0;     // calendar days of the month
  int besch_tage = 0;   // days of the month inside the employment
  int fz_tage = 0;      // absence days among them
  double url_tage = 0;  // holiday days (half days 0.5)
  double lfz_tage = 0;  // continued-pay days (half days 0.5)
};
