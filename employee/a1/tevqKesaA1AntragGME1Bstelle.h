#pragma once
// The dialog "A1-Antrag Beschäftigungsstelle" of a GME1 application: one
// place of work with its member state, whether it is a fixed place, and its
// address. A new place offers only the member states not yet listed; an
// existing place keeps its state.

#include "tevqKesaDialog.h"

struct l_xml2_el_a1_antrag_adr;
class QTreeWidget;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPushButton;
class tevqKesaXml;

class tevqKesaA1AntragGME1Bstelle : public tevqKesaDialog {
  Q_OBJECT

 public:
  // adr: the place shown (not owned, only read), null for a new one; places:
  // the page's list, whose rows' states a new place cannot take.
  tevqKesaA1AntragGME1Bstelle(tevqKesaIf *kesa, const l_xml2_el_a1_antrag_adr *adr,
                              QTreeWidget *places, QWidget *parent = nullptr);
  ~tevqKesaA1AntragGME1Bstelle() override;

  bool isOk() const { return ok_; }
  // Writes the input into adr; 0 on success, else 1.
  int getAdr(l_xml2_el_a1_antrag_adr *adr);
  // True when the input is refused (the message is shown at the field).
  bool checkInput();

  tevqKesaComboBox *cbxLand() const { return cbxLand_; }
  tevqKesaCheckBox *cbFlFest() const { return cbFlFest_; }
  tevqKesaPushButton *okButton() const { return ok_button_; }
  tevqKesaLineEdit *field(const char *help) const;

 private slots:
  void on_ok();
  void on_cbx_land(const QString &text);
  void on_cb_fl_fest();

 private:
  void syncControls();

  bool ok_ = false;
  tevqKesaXml *binder_;  // owned
  tevqKesaComboBox *cbxLand_ = nullptr;
  tevqKesaCheckBox *cbFlFest_ = nullptr;
  tevqKesaPushButton *ok_button_ = nullptr;
  QList<QWidget *> adrBlock_;
};
