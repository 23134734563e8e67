#pragma once
// "DLS Lohnarten zuordnen": one table row per wage type the export uses in
// its latest period; the user ticks the ones to import, gives each the
// wage-type number of this program and its PLA flag. Works on a copy of the
// import dialog's list; the import dialog reads the table back when accepted.

#include <vector>

#include "tevQDialog.h"
#include "tevqKesaDLSLa.h"

class QTableWidget;
class QTableWidgetItem;
class tevQCheckBox;
class tevQPushButton;
class tevqKesaDLSImportDialog;

class tevqKesaDLSLAMapping : public tevQDialog {
  Q_OBJECT

 public:
  tevqKesaDLSLAMapping(tevqKesaDLSImportDialog *owner, const std::vector<tevqKesaDLSLa> &list);
  ~tevqKesaDLSLAMapping() override;

  bool isValid() const { return valid_; }
  QTableWidget *table() const { return table_; }
  tevQCheckBox *selectAllBox() const { return cbAll_; }
  tevQPushButton *saveButton() const { return pbSave_; }

 public slots:
  void init();
  void checkValues();
  void onItemClicked(int row, int col);
  void onCurrentChanged(int row, int col);
  void onSelectAll();

 private:
  bool checked(int row, int col) const;
  void setChecked(int row, int col, bool on);
  // Selects the row and edits its program number again.
  void editNumber(int row);
  bool knownLa(int la) const;

  QTableWidget *table_;
  tevQCheckBox *cbAll_;
  tevQPushButton *pbSave_;
  tevQPushButton *pbCancel_;
  bool valid_ = false;
  bool filling_ = false;
  tevqKesaDLSImportDialog *owner_;
  std::vector<tevqKesaDLSLa> list_;
};
