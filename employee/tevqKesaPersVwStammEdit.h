#pragma once
// Edits one master value of the carry-forward values: the months from and to
// (1 to 11) and the value, whose field depends on the type (tax class, child
// allowances, church-tax religion, tax allowance, add-on amount).

#include <string>

#include "tevqKesaDialog.h"

struct l_xml2_el_personal_vw_stamm;
class tevqKesaLineEdit;
class tevqKesaPushButton;
class tevqKesaXml;

class tevqKesaPersVwStammEdit : public tevqKesaDialog {
  Q_OBJECT

 public:
  // entry: the value to edit (only read) or null for a new one.
  tevqKesaPersVwStammEdit(const l_xml2_el_personal_vw_stamm *entry, const char *type,
                          QWidget *parent, tevqKesaIf *kesa);
  ~tevqKesaPersVwStammEdit() override;

  bool isOk() const { return ok_; }
  // Writes the fields into entry, or into a new entry of the dialog's type
  // when entry is null; null after a binder failure (reported).
  l_xml2_el_personal_vw_stamm *syncWidgets2XML(l_xml2_el_personal_vw_stamm *entry);
  // true (after the message at the from-month) when the months run backwards.
  bool validateMonths();

  tevqKesaLineEdit *moFrom() const { return leMoFrom_; }
  tevqKesaLineEdit *moTo() const { return leMoTo_; }
  QWidget *valueWidget() const { return value_; }

 private slots:
  void complete();

 private:
  bool ok_ = false;
  std::string type_;
  tevqKesaXml *binder_;                   // owned
  tevqKesaLineEdit *leMoFrom_ = nullptr;  // children
  tevqKesaLineEdit *leMoTo_ = nullptr;
  QWidget *value_ = nullptr;  // combo box or amount field; null for an unknown type
};
