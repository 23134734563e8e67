#pragma once
// The A1 page "Ansprechpartner" of a posting (kind "e"): the employer's
// contact person, stored as the address ADR_ASP only while one of its
// fields holds a value.

#include "tevqKesaA1AntragPage.h"

struct l_xml2_el_a1_antrag;
class tevqKesaA1AntragEdit;
class tevqKesaXml;

class tevqKesaA1AntragEAsp : public tevqKesaA1AntragPage {
  Q_OBJECT

 public:
  // Wizard form: the container connects the sync signals itself.
  tevqKesaA1AntragEAsp(QWidget *parent, tevqKesaIf *kesa);
  // Edit-dialog form: sync pair and validate connected.
  tevqKesaA1AntragEAsp(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa);
  ~tevqKesaA1AntragEAsp() override;

 private slots:
  void syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail) override;
  void syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail) override;

 private:
  void build();

  tevqKesaXml *binderAsp_ = nullptr;  // owned, ADR_ASP
};
