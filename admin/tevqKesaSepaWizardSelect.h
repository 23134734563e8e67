#pragma once
// First page of the SEPA conversion: the explanation and the check box that
// lets the conversion run.

#include "tevqKesaDialog.h"

class QLabel;
class tevqKesaCheckBox;

class tevqKesaSepaWizardSelect : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaSepaWizardSelect(QWidget *wizard, tevqKesaIf *kesa);

  tevqKesaCheckBox *checkBox() const { return cb_conversion; }

 private:
  tevqKesaCheckBox *cb_conversion;
  QLabel *lb_desc;
};
