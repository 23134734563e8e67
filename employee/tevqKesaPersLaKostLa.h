#pragma once
// The dialog "Lohnart Kostenstellenaufteilung": one split of a wage type
// into up to five pairs of cost centre and percentage that add up to 100;
// "Kopieren..." takes the pairs of another wage type's split.

#include "tevqKesaDialog.h"

class QPushButton;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPersLaKost;
class tevqKesaXml;
struct l_xml2_el_personal_la_kost;

class tevqKesaPersLaKostLa : public tevqKesaDialog {
  Q_OBJECT

 public:
  // record: the split to edit (null for a new one); not changed here.
  tevqKesaPersLaKostLa(tevqKesaPersLaKost *list, l_xml2_el_personal_la_kost *record);
  ~tevqKesaPersLaKostLa() override;

  bool isOk() const { return ok_; }
  void setLa(const char *la);
  // Writes the fields into record (a new one when null); null on failure.
  l_xml2_el_personal_la_kost *syncWidgets2XML(l_xml2_el_personal_la_kost *record);
  // True when the pairs are refused (the message was shown at its field).
  bool validateSplit();

  tevqKesaComboBox *laBox() const { return cbxLa_; }
  tevqKesaComboBox *kostBox(int i) const { return cbxKost_[i]; }
  tevqKesaLineEdit *percentField(int i) const { return leP_[i]; }
  QPushButton *copyButton() const { return pbCopy_; }
  QPushButton *okButton() const { return pbOk_; }

 public slots:
  void complete();
  void on_copy();

 private:
  void initCbxLa(bool isNew);
  void initCbxKost(tevqKesaComboBox *box);
  // Items for stored cost-centre numbers the company no longer has.
  void keepUnknownKost(const l_xml2_el_personal_la_kost *record);

  bool ok_ = false;
  tevqKesaXml *binder_;           // owned
  tevqKesaPersLaKost *list_;      // not owned
  tevqKesaComboBox *cbxLa_;       // child
  tevqKesaComboBox *cbxKost_[5];  // children
  tevqKesaLineEdit *leP_[5];      // children
  QPushButton *pbCopy_;           // child
  QPushButton *pbCancel_;         // child
  QPushButton *pbOk_;             // child
};
