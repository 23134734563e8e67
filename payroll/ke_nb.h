#pragma once
// Recalculation files of a past month inside the current payroll period: the
// months that can still get one, the earlier file a new calculation starts
// from, the creation (new calculation with its base, back calculation, wage
// sums) and the merge of the service's results into a new calculation. The
// recalculation dialog and the employee to-do actions build on these.
//
// Results: 0 success (also when the user cancelled: kind is then
// KE_NB_KIND_NONE), 1 failure with lines pushed.

#include <string>
#include <vector>

class tevqKesaIf;
class tevqKesaSpool;
struct ke_xml_ret_personal_mo;
struct l_xml2_el_firma;
struct tev_el_estack;

enum keNbKind : int {
  KE_NB_KIND_NEU = 1,   // new calculation of a month calculated before
  KE_NB_KIND_NACH = 2,  // back calculation of a month not calculated yet
  KE_NB_KIND_LSUM = 4,  // wage-sum entry
  KE_NB_KIND_NONE = 10  // nothing created
};

struct keNbRow {
  int mo;
  int year;
  std::string kind;  // "Neuberechnung", "Nachberechnung" or "Nachberechnung/Lohnsummen" (Latin-1)
};

// The months of shownYear (before curMo in the current year) without a
// recalculation file of employee pnr in the current period folder, latest first.
std::vector<keNbRow> keNbMonthRows(const tevqKesaSpool &spool, int fkn, int pnr, int curYear,
                                   int curMo, int shownYear, bool offerLsum);
// The newest recalculation file (back before new calculation) or master file
// of month mo of year, searched in the period folders from the month before
// curMo backwards; empty when there is none.
std::string keNbEarlierFile(const tevqKesaSpool &spool, int fkn, int pnr, int mo, int year,
                            int curMo);

// Creates the recalculation file of month mo/year for employee pnr in the
// current period of kesa. With ask, the user chooses the kind (questions on
// the application's boxes); without, *kind is used. ret: the employee's month
// of the service's results (merged into a new calculation), null when none
// are loaded. *created: path of the file made.
int keNbProcess(tevqKesaIf *kesa, int pnr, int mo, int year, int *kind, bool offerLsum,
                bool lsumOnly, bool ask, bool carry, const ke_xml_ret_personal_mo *ret,
                std::string *created, tev_el_estack *estack);

// Adds the net pay (wage type "080") and the automatic wage types of the
// service's month record to the one-off payments of the new-calculation file
// at path; wage types whose company entry takes a day or hour average are left
// out. 0, or 1 with lines pushed.
int keNbMergeRet(const ke_xml_ret_personal_mo *ret, const l_xml2_el_firma *firma, int fkn,
                 int year, const char *path, tev_el_estack *estack);
