#pragma once
// The A1 page "Beschäftigung/Arbeitgeber" of a GME1 application: further
// employment, the employer's legal form and the employer's declaration.

#include "tevqKesaDialog.h"

struct l_xml2_el_a1_antrag;
class tevqKesaA1AntragEdit;
class tevqKesaXml;

class tevqKesaA1AntragGME1BeschAg : public tevqKesaDialog {
  Q_OBJECT

 public:
  // Wizard form: the container connects the sync signals itself.
  tevqKesaA1AntragGME1BeschAg(QWidget *parent, tevqKesaIf *kesa);
  // Edit-dialog form: sync pair and validate connected.
  tevqKesaA1AntragGME1BeschAg(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa);
  ~tevqKesaA1AntragGME1BeschAg() override;

 public slots:
  void on_validate(bool &fail);

 private slots:
  void syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail);
  void syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail);

 private:
  void build();

  tevqKesaXml *binder_ = nullptr;  // owned
};
