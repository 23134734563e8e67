#pragma once
// The copy of an employee file into another period or into a recalculation
// file, with every rule that a new month, a new year or a recalculation
// imposes on the record on the way.

#include "ke_xml_common.h"

struct mx_const;

// src_path, dst_path: the file to read and the file to write (written last:
//   every failure leaves the target untouched).
// fkn: company number (cipher of both files and of the company file).
// new_mo: month of the new period when a period is started, 0 for any other
//   copy (1 applies the new-year rules too).
// mo, year: month of the target file (recalculation rules) and year of the
//   target period.
// doc_type: document type of the target, null to keep the source's.
// leave_taken: leave days taken in the ending year, -1.0 when unknown.
// svnr: social-insurance number reported back by the computing service.
// incomplete: set to 1 once the source is read, to 0 when the target is written.
// constants: payroll constants of the year (recalculation rules).
// firma_path: company file of the target period (where a rule reads it).
// mark_exited: mark employees whose exit lies before the new month as deleted.
// by_wizard: the copy is made by the date wizard.
// uml_erst: value of the reimbursement-application switch.
// edat, adat: entry and exit date to set in a recalculation file, or null.
// has_dated_fix: set to 1 when the employee has a fixed wage type with a
//   validity bound (only when it points to 0).
// cut_calendar_days: reduce fixed amounts by calendar days.
// 0 on success, 1 with lines pushed on failure.
int copyPersonalXML(const char *src_path, const char *dst_path, int fkn, int new_mo, int mo,
                    int year, const char *doc_type, double leave_taken, const char *svnr,
                    int *incomplete, const mx_const *constants, const char *firma_path,
                    bool mark_exited, bool by_wizard, bool uml_erst, const char *edat,
                    const char *adat, int *has_dated_fix, bool cut_calendar_days,
                    tev_el_estack *estack);
