#pragma once
// Stand-ins for pages 1 to 4 of the company-pension wizard (see
// tevqKesaPersBavWizardPage): contract type, financing, start and end;
// employer subsidy, support, flat-rate tax and group insurance; deferred
// compensation, amounts, validity and payroll months; payment and insurer.

#include "tevqKesaPersBavWizardPage.h"

class tevqKesaPersBavWizardSeite1 : public tevqKesaPersBavWizardPage {
  Q_OBJECT
 public:
  // Dialog variant: parent is the edit dialog, whose signals are connected.
  explicit tevqKesaPersBavWizardSeite1(tevqKesaPersBavEdit *dialog);
  tevqKesaPersBavWizardSeite1(QWidget *parent, tevqKesaIf *kesa);
};

class tevqKesaPersBavWizardSeite2 : public tevqKesaPersBavWizardPage {
  Q_OBJECT
 public:
  explicit tevqKesaPersBavWizardSeite2(tevqKesaPersBavEdit *dialog);
  tevqKesaPersBavWizardSeite2(QWidget *parent, tevqKesaIf *kesa);
};

class tevqKesaPersBavWizardSeite3 : public tevqKesaPersBavWizardPage {
  Q_OBJECT
 public:
  explicit tevqKesaPersBavWizardSeite3(tevqKesaPersBavEdit *dialog);
  tevqKesaPersBavWizardSeite3(QWidget *parent, tevqKesaIf *kesa);
};

class tevqKesaPersBavWizardSeite4 : public tevqKesaPersBavWizardPage {
  Q_OBJECT
 public:
  explicit tevqKesaPersBavWizardSeite4(tevqKesaPersBavEdit *dialog);
  tevqKesaPersBavWizardSeite4(QWidget *parent, tevqKesaIf *kesa);
};
