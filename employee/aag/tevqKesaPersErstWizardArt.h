#pragma once
// Type page of the reimbursement wizard: illness with continued pay,
// maternity or employment ban, as the company's levy scheme (KZ_UML)
// allows: "2" (U2 only) rules out illness, anything but "1" and "2" rules
// out the other two.

#include "tevqKesaDialog.h"

class QButtonGroup;
class tevqKesaPersErstWizard;
class tevqKesaRadioButton;

class tevqKesaPersErstWizardArt : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaPersErstWizardArt(tevqKesaPersErstWizard *wizard);

  tevqKesaRadioButton *button(int kind) const;

 public slots:
  void rb_clicked(int id);

 private:
  tevqKesaPersErstWizard *wizard_;  // the parent
  QButtonGroup *group_;             // child
  tevqKesaRadioButton *rbKrank_, *rbMs_, *rbBv_;
};
