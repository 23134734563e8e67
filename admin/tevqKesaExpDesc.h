#pragma once
// The editor of one export description: name, apostrophes, separator and
// the check list of the exportable fields in table order.

#include "tevqKesaDialog.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class tevqKesaLineEdit;
class tevqKesaListView;
struct tevq_kesa_exp_desc;

class tevqKesaExpDesc : public tevqKesaDialog {
  Q_OBJECT

 public:
  // desc null: a new description; desc is only read.
  tevqKesaExpDesc(QWidget *parent, tevqKesaIf *kesa, const tevq_kesa_exp_desc *desc);
  ~tevqKesaExpDesc() override;

  bool ok() const { return ok_; }
  // A new record from the widgets (owned by the caller).
  tevq_kesa_exp_desc *syncWidgets2XML() const;

  tevqKesaLineEdit *nameEdit() const { return leName_; }
  QCheckBox *apostrophBox() const { return cbApostroph_; }
  QComboBox *separatorBox() const { return cbxSeparator_; }
  tevqKesaListView *fieldList() const { return lv_; }
  QPushButton *saveButton() const { return pbOk_; }

 public slots:
  void complete();

 private:
  int initLv(const tevq_kesa_exp_desc *desc);

  tevqKesaLineEdit *leName_ = nullptr;
  QCheckBox *cbApostroph_ = nullptr;
  QComboBox *cbxSeparator_ = nullptr;
  tevqKesaListView *lv_ = nullptr;
  QPushButton *pbOk_ = nullptr;
  bool ok_ = false;
};
