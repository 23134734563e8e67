#pragma once
// A list inside a company list entry (the contribution rates of a health
// insurer, the hazard tariff positions of an accident insurer, the users of
// a person group) as an editable table: one column per text element of the
// list's table, "Zeile neu" and "Zeile löschen". Each row keeps a copy of its
// entry, so that what the table does not show is written back as it was.

#include <vector>

#include "tev_xml2_desc.h"

class QGroupBox;
class QTableWidget;
class QWidget;

class tevqKesaFirmaSubTable {
 public:
  // row: the list's row of the entry table ("GTS_LIST:GTS"); the box is a
  // child of parent.
  tevqKesaFirmaSubTable(QWidget *parent, const tev_xml2_el_desc *row);
  ~tevqKesaFirmaSubTable();
  tevqKesaFirmaSubTable(const tevqKesaFirmaSubTable &) = delete;
  tevqKesaFirmaSubTable &operator=(const tevqKesaFirmaSubTable &) = delete;

  QGroupBox *box() const { return box_; }
  QTableWidget *table() const { return table_; }
  const tev_xml2_el_desc *row() const { return row_; }
  // Fills the table from the list of the entry.
  void load(const void *entry);
  // Replaces the list of the entry by the rows of the table.
  void store(void *entry) const;
  void addRow();
  void removeCurrentRow();
  void setEnabled(bool on);

 private:
  const tev_xml2_el_desc *row_;  // static table row
  std::vector<const tev_xml2_el_desc *> columns_;
  std::vector<void *> records_;  // one copy per table row, owned
  QGroupBox *box_;               // child of the parent
  QTableWidget *table_;          // child of the box
};
