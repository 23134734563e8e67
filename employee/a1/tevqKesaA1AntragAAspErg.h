#pragma once
// The A1 page "Ansprechpartner / Ergänzende Angaben" of an exception
// agreement (kind "a") and of a GME1 application: the contact person, an
// authorised office for further correspondence, the file reference and the
// supplementary declarations. In GME1 mode the parts that belong to an
// exception agreement only are hidden (their stored values stay).

#include <QList>

#include "tevqKesaA1AntragPage.h"

struct l_xml2_el_a1_antrag;
class tevqKesaA1AntragEdit;
class tevqKesaCheckBox;
class tevqKesaLineEdit;
class tevqKesaXml;

class tevqKesaA1AntragAAspErg : public tevqKesaA1AntragPage {
  Q_OBJECT

 public:
  // Wizard form: the container connects the sync signals itself.
  tevqKesaA1AntragAAspErg(QWidget *parent, tevqKesaIf *kesa);
  // Edit-dialog form: sync pair and validate connected.
  tevqKesaA1AntragAAspErg(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa);
  ~tevqKesaA1AntragAAspErg() override;

  // Hides (hide true) or shows the pension-insurance request and the
  // employee's declaration.
  void setGme1Mode(bool hide);
  void syncControls();

  tevqKesaCheckBox *cbAdrBst() const { return cbAdrBst_; }
  tevqKesaCheckBox *cbEaVpflicht() const { return cbEaVpflicht_; }
  tevqKesaCheckBox *cbErkAn() const { return cbErkAn_; }

 private slots:
  void syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail) override;
  void syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail) override;
  void on_cb_adr_bst();

 private:
  void build();

  tevqKesaXml *binderAsp_ = nullptr;  // owned, ADR_ASP
  tevqKesaXml *binderBst_ = nullptr;  // owned, ADR_A_BST
  tevqKesaCheckBox *cbAdrBst_ = nullptr;
  tevqKesaLineEdit *leBstName_ = nullptr;
  tevqKesaCheckBox *cbEaVpflicht_ = nullptr;
  tevqKesaCheckBox *cbErkAn_ = nullptr;
  QList<QWidget *> bstBlock_;   // office fields and labels, enabled with the box
  QList<QWidget *> gme1Hide_;   // hidden in GME1 mode
};
