#pragma once
// Creating a payroll period of the current company from its previous period:
// the period folder, the company file and every employee master file copied
// with the rules of the new month, the period info carrying the run
// numbering on, and from 2024 on the archiving marks of the eAU queries.
//
// The main window makes the new period current afterwards; this code only
// reads its working state (data directory, configuration, payroll constants,
// company record, notes, modules) and works without a window.

struct ke_xml_ret;
struct tev_el_estack;
class tevqKesaIf;

struct keNewZrArgs {
  int year = 0;  // the new period (months above 12: further periods after December)
  int mo = 0;
  // Run results of the period being left: its latest run (vacation days
  // taken, for a new January) and its own run (social-insurance numbers, eAU
  // answers); null when not loaded.
  const ke_xml_ret *prevRet = nullptr;
  const ke_xml_ret *curRet = nullptr;
};

// Creates the period (year, mo) of the current company; the current period
// of kesa is the period being left. 0 when the folder, its files and its
// info are written; 1 with lines pushed otherwise, and then no folder of the
// new period is left behind. A period that exists already is refused.
int keCreateNewZr(tevqKesaIf *kesa, const keNewZrArgs &args, tev_el_estack *estack);

// Month and year of the eAU archive limit: two months before the period
// being left (01 gives 11 of the year before, 02 gives 12).
void keNewZrEauLimit(int year, int mo, int *limitYear, int *limitMo);
