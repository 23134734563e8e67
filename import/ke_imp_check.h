#pragma once
// The checks of the import assistant's data page as plain functions over
// texts: one cell against its catalogue entry (bounds by type, then the
// field's own rule), and one row (personnel number, required fields, every
// cell). The page shows the messages; these functions only judge.

#include <functional>
#include <string>
#include <vector>

struct keImpField;
struct l_xml2_el_firma;
struct mx_const;
struct tev_xml2_cel_banken;

// What the checks and the record rules read of the working state; every
// member may be null (then the lists are empty).
struct keImpRefs {
  const mx_const *constants = nullptr;      // payroll constants of the current year
  const l_xml2_el_firma *firma = nullptr;   // the current company record
  const tev_xml2_cel_banken *banks = nullptr;  // the bank list
  bool lkk = false;                         // feature module "lkk" of the company
};

// The 230 country codes accepted for LKZ, in their order ("D" first).
extern const char *const keImpCountryCodes[230];

// The rule of a catalogue key for a non-empty value; a key without a rule
// passes.
bool keImpFieldRuleOk(const char *key, const char *text, const keImpRefs &refs);
// The church-tax rule (REL).
bool keImpChurchTaxOk(const char *text, const keImpRefs &refs);

// One cell of field f: "" when it passes, else the message, word for word.
std::string keImpCheckCell(const keImpField &f, const char *text, const keImpRefs &refs);

// The catalogue entry whose label is exactly label; null when none.
const keImpField *keImpFieldOfLabel(const char *label);

// The result of a row check: "" passes; col is the failing cell's column,
// -1 when the row as a whole failed (personnel number, required fields).
struct keImpRowResult {
  std::string message;
  int col = -1;
  bool ok() const { return message.empty(); }
};

// One row: labels are the column headers (column 0 is the import mark and is
// not looked at), cells the row's texts in the same columns. taken(pnr) says
// whether the personnel number is already used (a stored employee or another
// row of the table). fields, when given, holds the catalogue entry of every
// column (keImpFieldOfLabel of its header), so that a long table looks the
// labels up once.
keImpRowResult keImpCheckRow(const std::vector<std::string> &labels,
                             const std::vector<std::string> &cells, const keImpRefs &refs,
                             const std::function<bool(int pnr)> &taken,
                             const std::vector<const keImpField *> *fields = nullptr);
// The personnel-number column of the headers (the last one labelled
// "Personalnummer"), -1 when none.
int keImpPnrColumn(const std::vector<std::string> &labels);
