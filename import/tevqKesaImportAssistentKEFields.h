#pragma once
// The field chooser of the import assistant ("Import Assistent - KesaOnline
// Felder"): the program-field catalogue as a tree of groups; the field the
// current mapping row uses is ticked, fields other rows use are greyed.

#include "tevqKesaDialog.h"

class QLabel;
class QPushButton;
class QTreeWidgetItem;
class tevqKesaCheckListItem;
class tevqKesaImportAssistentFields;
class tevqKesaListView;

class tevqKesaImportAssistentKEFields : public tevqKesaDialog {
  Q_OBJECT

 public:
  // page: the mapping page that opens the chooser for its current row.
  explicit tevqKesaImportAssistentKEFields(tevqKesaImportAssistentFields *page,
                                           QWidget *parent = nullptr);
  ~tevqKesaImportAssistentKEFields() override;

  bool constructed() const { return constructed_; }
  // The ticked field entry or null; its data() is the field's name.
  tevqKesaCheckListItem *selectedItem() const;
  tevqKesaListView *tree() const { return lv_; }
  QPushButton *deleteButton() const { return pbDelete_; }
  QPushButton *cancelButton() const { return pbCancel_; }
  QPushButton *takeButton() const { return pbSave_; }
  // The entry of a catalogue label, or null (not offered).
  tevqKesaCheckListItem *itemOfLabel(const QString &label) const;

 private slots:
  void on_lv_item_changed(QTreeWidgetItem *item);
  void on_lv_item_changed_dc(QTreeWidgetItem *item);
  void on_delete();
  void on_save();

 private:
  void buildTree();

  tevqKesaImportAssistentFields *page_;  // the mapping page, not owned
  QLabel *lbImport_;
  tevqKesaListView *lv_;
  QPushButton *pbDelete_, *pbCancel_, *pbSave_;
  bool constructed_ = false;
};
