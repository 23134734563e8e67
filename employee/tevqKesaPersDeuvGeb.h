#pragma once
// The dialog "Geburtsdaten": birth name, birth place and birth country of an
// employee without insurance number, which the insurance reports carry in
// place of the number.

#include "tevqKesaDialog.h"

struct l_xml2_el_personal;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPushButton;
class tevqKesaXml;

class tevqKesaPersDeuvGeb : public tevqKesaDialog {
  Q_OBJECT

 public:
  // p: the record whose GEB_NAME, GEB_ORT and GEB_LAND are shown (not owned).
  tevqKesaPersDeuvGeb(QWidget *parent, tevqKesaIf *kesa, const l_xml2_el_personal *p);
  ~tevqKesaPersDeuvGeb() override;

  bool isOk() const { return ok_; }
  // Writes GEB_NAME, GEB_ORT and GEB_LAND into p; 0 on success.
  int getData(l_xml2_el_personal *p);

  tevqKesaLineEdit *nameField() const { return leName_; }
  tevqKesaLineEdit *placeField() const { return lePlace_; }
  tevqKesaComboBox *countryBox() const { return cbxCountry_; }

 public slots:
  void complete();

 private:
  tevqKesaXml *binder_ = nullptr;
  tevqKesaLineEdit *leName_ = nullptr;
  tevqKesaLineEdit *lePlace_ = nullptr;
  tevqKesaComboBox *cbxCountry_ = nullptr;
  bool ok_ = false;
};
