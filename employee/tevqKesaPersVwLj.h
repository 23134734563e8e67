#pragma once
// Tab "Sozialversicherung / Sonstiges" of the carry-forward values dialog:
// social-insurance days and gross values of the running year before payroll
// started here, levies, accident insurance, an absence still open and the
// federal state and person group of that time.

#include "tevqKesaPersVwSvPage.h"

class tevqKesaPersVwLj : public tevqKesaPersVwSvPage {
  Q_OBJECT

 public:
  tevqKesaPersVwLj(QWidget *container, tevqKesaIf *kesa);
  // The absence types of the current year's constants for ":cbx_ofz".
  void initCbxOfz();

 private:
  tevqKesaComboBox *cbxOfz_ = nullptr;  // child
};
