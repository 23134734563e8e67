#pragma once
// The page of the start wizard: what the user wants to do first.

#include <memory>

#include "tevqKesaDialog.h"

class QLabel;
class tevQButtonGroup;
class tevqKesaRadioButton;

class tevqKesaStartWizardSelect : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaStartWizardSelect(QWidget *wizard, tevqKesaIf *kesa);
  ~tevqKesaStartWizardSelect() override;

  // 1 new company, 5 sample company, 3 import, 4 restore.
  int getSelected() const;
  void showDesc();

  tevqKesaRadioButton *rb_create;
  tevqKesaRadioButton *rb_muster;
  tevqKesaRadioButton *rb_import;
  tevqKesaRadioButton *rb_restore;
  QLabel *descLabel() const { return lb_desc; }

 private slots:
  void rb_clicked(int id);

 private:
  std::unique_ptr<tevQButtonGroup> group_;  // never shown
  QLabel *lb_desc;
};
