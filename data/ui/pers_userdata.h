#pragma once
// One row of the employee list: an employee master file, a new-calculation
// or back-calculation file or a wage-sum file of the current period, with its
// parsed record (owned by the list that made the row).

struct l_xml2_el_personal;

struct pers_userdata {
  int pnr = 0;
  int month = 0;  // month of a new or back calculation
  int year = 0;   // year of a new or back calculation
  int kind = 10;  // tevqKesaSpoolFileType: 0 master, 1 new, 2 back calculation, 4 wage sums, 10 none
  l_xml2_el_personal *p = nullptr;  // the record; owned by the list
  bool permitted = true;            // the user may see the employee's person group
  bool cr_by_dat_wizard = false;    // made by the entry/exit date wizard
};
