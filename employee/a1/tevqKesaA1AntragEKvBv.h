#pragma once
// The A1 page of the employee's health insurance ("KV/BV" of kinds "e" and
// "gme1"): statutory insurance with its insurer, or private insurance with
// the insurer's address and the collecting office of the contributions; and
// the membership in a professional pension institution with its number.

#include <QList>

#include "tevqKesaA1AntragPage.h"

struct l_xml2_el_a1_antrag;
class QRadioButton;
class tevqKesaA1AntragEdit;
class tevqKesaButtonGroup;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaXml;

class tevqKesaA1AntragEKvBv : public tevqKesaA1AntragPage {
  Q_OBJECT

 public:
  // Wizard form: the container connects the sync signals itself.
  tevqKesaA1AntragEKvBv(QWidget *parent, tevqKesaIf *kesa);
  // Edit-dialog form: the dialog's two sync signals are connected (the page
  // has no check of its own).
  tevqKesaA1AntragEKvBv(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa);
  ~tevqKesaA1AntragEKvBv() override;

  // Refills the statutory insurers; the mini-job centre only when gme1.
  void setGme1Mode(bool gme1);

  QRadioButton *rbGkv() const { return rbGkv_; }
  QRadioButton *rbPkv() const { return rbPkv_; }
  tevqKesaComboBox *cbxKk() const { return cbxKk_; }
  tevqKesaComboBox *cbxEinzug() const { return cbxEinzug_; }
  tevqKesaComboBox *cbxBv() const { return cbxBv_; }
  tevqKesaCheckBox *cbBv() const { return cbBv_; }
  tevqKesaLineEdit *leBvMnr() const { return leBvMnr_; }

 private slots:
  void syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail) override;
  void syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail) override;
  void on_rb_kv(int id);
  void on_cb_bv();

 private:
  void build();
  void syncControls();

  tevqKesaXml *binderPkv_ = nullptr;  // owned, E_ADR_PKV
  tevqKesaButtonGroup *group_ = nullptr;
  QRadioButton *rbGkv_ = nullptr;
  QRadioButton *rbPkv_ = nullptr;
  tevqKesaComboBox *cbxKk_ = nullptr;
  tevqKesaComboBox *cbxEinzug_ = nullptr;
  tevqKesaComboBox *cbxBv_ = nullptr;
  tevqKesaCheckBox *cbBv_ = nullptr;
  tevqKesaLineEdit *leBvMnr_ = nullptr;
  QList<QWidget *> gkvBlock_;  // enabled with statutory insurance
  QList<QWidget *> pkvBlock_;  // enabled with private insurance
  QList<QWidget *> bvBlock_;   // enabled with the pension institution
};
