#pragma once
// The A1 page "Arbeitgeber/Arbeitsvertrag" of a posting (kind "e"): the
// employment relation, the employer's responsibilities, the employer block
// and the employer's declarations.

#include "tevqKesaA1AntragPage.h"

class tevqKesaA1AntragEdit;

class tevqKesaA1AntragEAvAg : public tevqKesaA1AntragPage {
  Q_OBJECT

 public:
  // Wizard form: the container connects the sync signals itself.
  tevqKesaA1AntragEAvAg(QWidget *parent, tevqKesaIf *kesa);
  // Edit-dialog form: sync pair and validate connected.
  tevqKesaA1AntragEAvAg(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa);

 private:
  void build();
};
