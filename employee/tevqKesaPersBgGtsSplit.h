#pragma once
// The split of an employee's accident insurance over up to four hazard
// tariffs of the company's accident insurers, each with a whole-number
// percentage; the shares add up to 100 and no tariff appears twice.

#include "tevqKesaDialog.h"

struct l_xml2_el_personal;
class tevqKesaAccel;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPushButton;
class tevqKesaXml;

class tevqKesaPersBgGtsSplit : public tevqKesaDialog {
  Q_OBJECT

 public:
  static constexpr int kRows = 4;

  // split: the record with the split elements BG_GTS_SPLIT1_GTS to
  // BG_GTS_SPLIT4_P (not owned; must be given).
  tevqKesaPersBgGtsSplit(QWidget *parent, tevqKesaIf *kesa, const l_xml2_el_personal *split);
  ~tevqKesaPersBgGtsSplit() override;

  bool isOk() const { return ok_; }
  // Writes the four percentages and tariffs into the record; 0 on success.
  int syncWidgets2XML(l_xml2_el_personal *split);
  // The split check; false after the first failure has been shown.
  bool checkSplit();

  tevqKesaComboBox *tariffBox(int row) const { return cbxGts_[row]; }
  tevqKesaLineEdit *percentField(int row) const { return leP_[row]; }
  tevqKesaPushButton *okButton() const { return pbOk_; }
  tevqKesaPushButton *cancelButton() const { return pbCancel_; }

 public slots:
  void complete();

 private:
  void hdlSplitAccel(int id);

  tevqKesaXml *binder_ = nullptr;
  tevqKesaComboBox *cbxGts_[kRows] = {};
  tevqKesaLineEdit *leP_[kRows] = {};
  tevqKesaPushButton *pbOk_ = nullptr;
  tevqKesaPushButton *pbCancel_ = nullptr;
  tevqKesaAccel *keys_ = nullptr;
  bool ok_ = false;
};
