#pragma once
// The start page of the section 23c wizard: a heading and the place of an
// explanation.

#include "tevqKesaDialog.h"

class tevqKesaPersSv23cWizard;

class tevqKesaPersSv23cWizardSt : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaPersSv23cWizardSt(tevqKesaPersSv23cWizard *wizard);
};
