#pragma once
// The answers of the reimbursement wizard: the kind of application with its
// period and the values of its data page. The pages copy their fields here
// when they are complete; the result page checks them.

#include <string>

struct pers_erst_wizard_data {
  int kind = 0;  // 0 none, 1 illness, 2 employment ban, 3 maternity
  std::string from, to;
  int tag_eins = 0;  // 1: the employee still worked on the first day of illness
  std::string std_n;
  std::string ursache;  // "0", "1" or "2"
  std::string art_bv;   // "1" or "2"
  std::string plan_term, frist_beg, frist_end;
  std::string brutto, netto, t_satz;
  int shown_kind = -1;  // change mode: the application's kind once loaded
};
