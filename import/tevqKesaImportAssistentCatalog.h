#pragma once
// The program-field catalogue of the import assistant: the fixed list of
// employee fields a CSV column can be mapped to, in three groups. Every row
// is a constant built into the program; nothing adds to them at run time.
//
// Labels are Latin-1 bytes like every record text (sources are compiled with
// the Latin-1 execution character set).

#include <cstddef>

class tevqKesaIf;

enum keImpFieldGroup : int {
  keImpGroupAllgemein = 0,
  keImpGroupSteuer = 1,
  keImpGroupSozialversicherung = 2,
  keImpGroupCount = 3
};

enum class keImpFieldType : int { Number, String, Float, Date, Bool };

struct keImpField {
  const char *name;      // key: "KE" of a FIELD entry, column "KesaOnline-Feld"
  const char *label;     // German label (Latin-1): chooser text, column "Bezeichnung"
  int required;          // 1: must be mapped before the field page is left
  const char *type;      // "Number", "String", "Float", "Date" or "Bool"
  double minimum;        // lower bound, -1 for none (String: characters; Number/Float: value)
  double maximum;        // upper bound, -1 for none (Date: characters)
  int decimals;          // Float: digits after the point in the program form; else 0
  const char *module;    // feature module the field needs, null for none
  keImpFieldGroup group; // the group the row belongs to
  keImpFieldType kind;   // type as an enum
};

// Group titles in chooser order: "Allgemein", "Steuer", "Sozialversicherung".
const char *keImpGroupTitle(int group);

// All rows, groups in order and rows of a group in table order (76 rows).
const keImpField *keImpFields(std::size_t *count);
std::size_t keImpFieldCount();
const keImpField &keImpFieldAt(std::size_t index);

// The rows of one group (a contiguous part of keImpFields).
const keImpField *keImpGroupFields(int group, std::size_t *count);

// Exact name under the German collation (equal bytes); null when none.
const keImpField *keImpFieldByName(const char *name);
// Exact label under the German collation; null when none.
const keImpField *keImpFieldByLabel(const char *label);
// Name or label, case ignored (Latin-1 letters, umlauts included); null when none.
const keImpField *keImpFieldByNameOrLabelNoCase(const char *text);

// Whether a row is offered: true without a module, else whether the module is
// active for all companies (kesa may be null: then only rows without module).
bool keImpFieldAvailable(const keImpField &field, const tevqKesaIf *kesa);
