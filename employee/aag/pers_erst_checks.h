#pragma once
// The checks of a reimbursement application before it is saved, and the
// summary that the wizard's result page shows when there is no problem.

#include <string>

#include "pers_erst_wizard_data.h"

// The problem messages of the application (each ending in "<br>" except the
// one of a missing entry date), empty when there is none. month: the
// processed month of the current period's year; entry: the employee's entry
// date (REDAT when set, else EDAT).
std::string pers_erst_problems(const pers_erst_wizard_data &d, int month, int year,
                               const char *entry);

// The summary as rich text; names and typed values are shown as they stand.
std::string pers_erst_summary(const pers_erst_wizard_data &d, int pnr, const char *name,
                              const char *vname);
