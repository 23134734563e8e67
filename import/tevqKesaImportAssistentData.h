#pragma once
// "Importdaten", the third page of the import assistant: the records of the
// import file as a table of converted values, one program field per column
// (catalogue order) and an import mark per row in column 0; every change is
// checked at once, and the count line tells how many rows will be imported.
// The finish step reads the table through importTicked.
//
// The page knows the earlier pages only through a source of texts
// (keImpDataSource) that the wizard hands it: the import table as read, the
// header-line text, the number and date formats, the mapping list and the
// texts that go into the import definition.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ke_imp_check.h"
#include "tevqKesaDialog.h"

class QLabel;
class QTableWidget;
struct keImpField;
struct ke_xml_import;

// What the data page reads of the file page and the mapping page.
struct keImpDataSource {
  struct Mapping {
    std::string imp;    // column 0: the file column's name
    std::string ke;     // column 1: the program field's name (empty: unmapped)
    std::string label;  // column 2: the program field's label
    int column = -1;    // the import-table column the row stands for (-1: found by name)
  };
  std::vector<std::vector<std::string>> lines;  // import table, one row per file line
  std::string header;  // text of ":le_header" (the header line, counted from 1; "" for none)
  std::string numFmt;  // current text of the number-format list
  std::string dateFmt; // current text of the date-format list
  std::vector<Mapping> mapping;
  // For the import definition: ENC, DIV (the other separator's text when the
  // list shows "Andere"), HDR ("-1" without header line).
  std::string enc, div, hdr;
};

class tevqKesaImportAssistentData : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaImportAssistentData(QWidget *parent, tevqKesaIf *kesa);

  // The wizard's links: where fillTable takes its texts from, and how the
  // page switches the wizard's Back button for itself.
  void setSource(std::function<keImpDataSource()> source) { source_ = std::move(source); }
  void setBackEnabledHook(std::function<void(bool)> hook) { backHook_ = std::move(hook); }

  // Fills the table from the source (the wizard calls it each time the user
  // leaves the mapping page forward).
  void fillTable();
  // The same from given texts.
  void fill(const keImpDataSource &source);

  // The data column that shows file column f (header line h), or -1: the
  // column of the mapping entry that stands for f, which is its own also
  // when another entry names the same field.
  int dataColumn(int f, int h) const;
  // The catalogue name of the field with that label, or null.
  static const char *fieldNameOfLabel(const char *label);
  // The type text of the catalogue entry with that name or label, or null.
  static const char *fieldType(const char *name, const char *label);

  // The checks; with messages a failure is shown and the cell or row selected.
  bool checkValue(int row, int col, bool messages);
  bool checkRow(int row, bool messages);

  // The finish step "Importieren": checks the ticked rows once more, writes
  // the import definition "import.xml" and one employee master file per
  // ticked row, and reports the count. True when the wizard may close; then
  // *definition (when given) receives the new definition (owned by the caller).
  bool importTicked(ke_xml_import **definition);

  QTableWidget *table() const { return table_; }
  QLabel *countLabel() const { return countLabel_; }
  int refusedRow() const { return refusedRow_; }
  int rowCount() const;
  int columnCount() const;
  bool isTicked(int row) const;
  void setTicked(int row, bool on);
  std::string cellText(int row, int col) const;
  std::string columnLabel(int col) const;
  const keImpDataSource &source() const { return src_; }
  keImpRefs refs() const;

 public slots:
  void onValueChanged(int row, int col);

 private:
  void updateCount();
  void countPnr(int row);
  bool pnrTaken(int row, int pnr) const;
  bool storedEmployee(int pnr) const;
  void selectCell(int row, int col);
  void selectRow(int row);

  QTableWidget *table_;
  QLabel *countLabel_;
  int refusedRow_ = -1;
  std::function<keImpDataSource()> source_;
  std::function<void(bool)> backHook_;
  keImpDataSource src_;
  std::vector<std::string> labels_;        // column headers, "Imp." first
  std::vector<const keImpField *> fields_; // catalogue entry of each column (null: none)
  std::vector<int> mapCol_;                // data column of each mapping entry (-1: none)
  int pnrCol_ = -1;
  std::vector<int> rowPnr_;                // the number each row counts under (0: none)
  std::unordered_map<int, int> pnrCount_;  // rows per personnel number
};
