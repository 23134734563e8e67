#pragma once
// The closing page of the A1 wizard: when the application is sent.

#include "tevqKesaDialog.h"

class tevqKesaA1AntragWizardDone : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaA1AntragWizardDone(QWidget *parent, tevqKesaIf *kesa);
};
