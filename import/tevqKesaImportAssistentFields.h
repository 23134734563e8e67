#pragma once
// Second page of the import assistant ("Felder zuordnen"): one row per
// column of the import table that holds data, with the program field the
// column fills. The mapping list is the only store of the mapping.

#include <vector>

#include <QString>

#include "tevqKesaDialog.h"

class QTableWidget;
class QTreeWidgetItem;
class tevqKesaImportAssistent;
class tevqKesaImportAssistentFile;
class tevqKesaListView;

// One row of the mapping list as the later steps use it.
struct keImpAssMapping {
  QString importName;  // column 0 "Importfeld"
  QString field;       // column 1 "KesaOnline-Feld": catalogue name, empty when unmapped
  QString label;       // column 2 "Bezeichnung": catalogue label, empty when unmapped
  int column = -1;     // index of the import-table column the row stands for
};

class tevqKesaImportAssistentFields : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaImportAssistentFields(tevqKesaImportAssistent *assistant);
  ~tevqKesaImportAssistentFields() override;

  // Fills the mapping list from the file page's import table.
  void loadFields();
  // The rows of the mapping list from the top.
  std::vector<keImpAssMapping> mappings() const;
  tevqKesaListView *mappingList() const { return lv_; }
  QTableWidget *previewTable() const { return preview_; }
  tevqKesaImportAssistent *assistant() const { return assistant_; }
  // Column of the import table a mapping-list row stands for (-1: none).
  static int columnOfItem(const QTreeWidgetItem *item);
  // Opens the field chooser for item (what a double click or Return does).
  void changeMapping(QTreeWidgetItem *item) { on_lv_change(item); }

 private slots:
  void on_lv_current_changed(QTreeWidgetItem *item);
  void on_lv_change(QTreeWidgetItem *item);

 private:
  void updateBackButton();

  tevqKesaImportAssistent *assistant_;       // the owning wizard
  tevqKesaImportAssistentFile *filePage_;    // the wizard's first page
  tevqKesaListView *lv_;
  QTableWidget *preview_;
};
