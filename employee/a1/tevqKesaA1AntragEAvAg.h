#pragma once
// The A1 page "Arbeitgeber/Arbeitsvertrag" of a posting (kind "e"): the
// employment relation, the employer's responsibilities, the employer block
// and the employer's declarations.

#include "tevqKesaDialog.h"

struct l_xml2_el_a1_antrag;
class tevqKesaA1AntragEdit;
class tevqKesaXml;

class tevqKesaA1AntragEAvAg : public tevqKesaDialog {
  Q_OBJECT

 public:
  // Wizard form: the container connects the sync signals itself.
  tevqKesaA1AntragEAvAg(QWidget *parent, tevqKesaIf *kesa);
  // Edit-dialog form: sync pair and validate connected.
  tevqKesaA1AntragEAvAg(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa);
  ~tevqKesaA1AntragEAvAg() override;

 public slots:
  void on_validate(bool &fail);

 private slots:
  void syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail);
  void syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail);

 private:
  void build();

  tevqKesaXml *binder_ = nullptr;  // owned
};
