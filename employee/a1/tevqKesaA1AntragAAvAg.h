#pragma once
// The A1 page "Arbeitgeber/Arbeitsvertrag" of an exception agreement (kind "a"):
// the employer block, the employment in Germany and the employer's
// declarations.

#include "tevqKesaDialog.h"

struct l_xml2_el_a1_antrag;
class tevqKesaA1AntragEdit;
class tevqKesaXml;

class tevqKesaA1AntragAAvAg : public tevqKesaDialog {
  Q_OBJECT

 public:
  // Wizard form: the container connects the sync signals itself.
  tevqKesaA1AntragAAvAg(QWidget *parent, tevqKesaIf *kesa);
  // Edit-dialog form: sync pair and validate connected.
  tevqKesaA1AntragAAvAg(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa);
  ~tevqKesaA1AntragAAvAg() override;

 public slots:
  void on_validate(bool &fail);

 private slots:
  void syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail);
  void syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail);

 private:
  void build();

  tevqKesaXml *binder_ = nullptr;  // owned
};
