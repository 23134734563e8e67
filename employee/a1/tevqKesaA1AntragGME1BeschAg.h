#pragma once
// The A1 page "Beschäftigung/Arbeitgeber" of a GME1 application: further
// employment, the employer's legal form and the employer's declaration.

#include "tevqKesaA1AntragPage.h"

class tevqKesaA1AntragEdit;

class tevqKesaA1AntragGME1BeschAg : public tevqKesaA1AntragPage {
  Q_OBJECT

 public:
  // Wizard form: the container connects the sync signals itself.
  tevqKesaA1AntragGME1BeschAg(QWidget *parent, tevqKesaIf *kesa);
  // Edit-dialog form: sync pair and validate connected.
  tevqKesaA1AntragGME1BeschAg(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa);

 private:
  void build();
};
