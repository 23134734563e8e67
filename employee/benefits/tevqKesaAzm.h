#pragma once
// The dialog "Arbeitszeitmodell": one working-time model of the company
// (AZM_LIST:AZM) with its number, description, calculation method for
// continued pay and pay reductions, and per weekday its kind (free day,
// working day, weekday) with the hours of a working day.

#include "tevqKesaDialog.h"

struct l_xml2_el_firma_azm;
class tevqKesaAccel;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPushButton;
class tevqKesaXml;

class tevqKesaAzm : public tevqKesaDialog {
  Q_OBJECT

 public:
  static constexpr int kDays = 7;

  // rec: the model to show (not owned), or null for a new model.
  tevqKesaAzm(QWidget *parent, tevqKesaIf *kesa, const l_xml2_el_firma_azm *rec);
  ~tevqKesaAzm() override;

  bool isConstructed() const { return constructed_; }
  // Writes the fields into rec, or into a fresh model when rec is null;
  // returns the record, or null on failure (a fresh record is then freed).
  l_xml2_el_firma_azm *syncWidgets2XML(l_xml2_el_firma_azm *rec);
  // The input check; false after its first failure has been shown.
  bool checkInput();

  tevqKesaLineEdit *numberField() const { return leNr_; }
  tevqKesaLineEdit *textField() const { return leText_; }
  tevqKesaComboBox *methodBox() const { return cbxMethode_; }
  tevqKesaComboBox *dayKindBox(int day) const { return cbxArt_[day]; }
  tevqKesaLineEdit *hoursField(int day) const { return leStd_[day]; }
  tevqKesaPushButton *okButton() const { return pbOk_; }
  tevqKesaPushButton *cancelButton() const { return pbCancel_; }

 public slots:
  void complete();
  void on_cbx_tage_art(const QString &text);

 private:
  bool initWidgets(const l_xml2_el_firma_azm *rec);
  void applyDayRules();
  void hdlAzmAccel(int id);

  tevqKesaXml *binder_ = nullptr;
  tevqKesaLineEdit *leNr_ = nullptr;
  tevqKesaLineEdit *leText_ = nullptr;
  tevqKesaComboBox *cbxMethode_ = nullptr;
  tevqKesaComboBox *cbxArt_[kDays] = {};
  tevqKesaLineEdit *leStd_[kDays] = {};
  tevqKesaPushButton *pbOk_ = nullptr;
  tevqKesaPushButton *pbCancel_ = nullptr;
  tevqKesaAccel *keys_ = nullptr;
  bool constructed_ = false;
};
