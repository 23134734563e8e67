#pragma once
// The employee record that the import assistant makes of one table row:
// the program's defaults for a new employee, then every column's value
// translated by the rules of its field (in column order), the bank rules
// after every column and the row-end defaults. Plain functions over texts.

#include <string>
#include <utility>
#include <vector>

#include "ke_imp_check.h"

struct l_xml2_el_personal;

// One column of a row: the catalogue name of its field and the cell text.
using keImpCell = std::pair<std::string, std::string>;

// Applies the rules of one field to the record (unknown names change nothing).
void keImpApplyField(l_xml2_el_personal *p, const char *name, const char *value,
                     const keImpRefs &refs);
// The bank rules that follow every column: the bank name by BIC when a bank
// with IBAN and BIC has none, and payment by transfer for every IBAN.
void keImpApplyBankRules(l_xml2_el_personal *p, const keImpRefs &refs);
// The row end: marital status from the tax class, ELStAM flag, contribution
// groups and transition zone defaults, and the assistant's import mark "2".
void keImpRowEnd(l_xml2_el_personal *p);

// The whole record of a row: personalNewDefault(false, year, flSm), the
// columns in order, the row end. Owned by the caller.
l_xml2_el_personal *keImpBuildRecord(const std::vector<keImpCell> &cells, const keImpRefs &refs,
                                     int year, bool flSm);
