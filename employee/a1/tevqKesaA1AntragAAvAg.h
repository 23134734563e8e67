#pragma once
// The A1 page "Arbeitgeber/Arbeitsvertrag" of an exception agreement (kind "a"):
// the employer block, the employment in Germany and the employer's
// declarations.

#include "tevqKesaA1AntragPage.h"

class tevqKesaA1AntragEdit;

class tevqKesaA1AntragAAvAg : public tevqKesaA1AntragPage {
  Q_OBJECT

 public:
  // Wizard form: the container connects the sync signals itself.
  tevqKesaA1AntragAAvAg(QWidget *parent, tevqKesaIf *kesa);
  // Edit-dialog form: sync pair and validate connected.
  tevqKesaA1AntragAAvAg(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa);

 private:
  void build();
};
