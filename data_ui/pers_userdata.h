#pragma once
// One row of the employee list: an employee master file, a new-calculation
// or back-calculation file or a wage-sum file of the current period, with its
// parsed record (owned by the row that holds it).

#include "tev_file_stamp.h"

struct l_xml2_el_personal;

struct pers_userdata {
  int pnr = 0;
  int month = 0;  // month of a new or back calculation
  int year = 0;   // year of a new or back calculation
  int type = 10;  // tevqKesaSpoolFileType: 0 master, 1 new, 2 back calculation, 4 wage sums, 10 none
  l_xml2_el_personal *p = nullptr;  // the record; owned by the row
  bool permitted = true;            // the user may see the employee's person group
  bool cr_by_dat_wizard = false;    // made by the entry/exit date wizard
  tev_file_stamp stamp;             // the version of the file that p was read from
  bool unsaved = false;             // p holds changes not yet written (the next save writes)
};

// A row with every field zero (type 0, not permitted, no record).
pers_userdata *pers_userdata_new();
// Frees the record and the row; null allowed. Its signature fits a list
// row's free function (void*).
void pers_userdata_free(void *pu);
