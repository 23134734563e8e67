#pragma once
// The dialog "Personal - Stammdaten - Lohnart": one fixed wage type of an
// employee (an entry of LA2_LIST) with amount, hourly rate, surcharge, print
// mark, validity and, for a bank wage type, its bank connection. Its checks
// decide which company wage types may be fixed at all, which only for one
// month, and when a bank connection belongs to the entry. The fixed wage
// types page owns it and takes the result through syncWidgets2XML; only
// la_new writes a file (the company record).

#include <string>

#include "tevqKesaDialog.h"
#include "tevqKesaKNav.h"

class QFrame;
class QLabel;
class QPushButton;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPersFix;
class tevqKesaXml;
struct l_xml2_el_personal_la2;

class tevqKesaPersFixLa : public tevqKesaDialog {
  Q_OBJECT

 public:
  // entry: the row's entry (null for a new one); nav: a check-result path
  // to follow (copied); lockValues: amount, rate, surcharge, validity and
  // bank fields are disabled (the monthly wage page).
  tevqKesaPersFixLa(tevqKesaPersFix *page, l_xml2_el_personal_la2 *entry, tevqKesaKNav *nav,
                    bool lockValues);
  ~tevqKesaPersFixLa() override;

  bool isOk() const { return ok_; }
  void setLa(const char *la);
  // Writes the dialog into entry (a new record when null); null on failure.
  l_xml2_el_personal_la2 *syncWidgets2XML(l_xml2_el_personal_la2 *entry);
  // True when the input is refused (the message was shown at its field).
  bool validate();
  // 1 + the highest SEQNR of the page's rows of the entry's wage type.
  int genSeqnr(const l_xml2_el_personal_la2 *entry) const;
  bool isBankLa();
  // Creates a company wage type through the company editor; true when one
  // was created and is now chosen.
  bool la_new();
  void initCbxLa();
  void syncControls();

  tevqKesaComboBox *laBox() const { return cbxLa_; }
  tevqKesaComboBox *lvPosBox() const { return cbxLvPos_; }
  tevqKesaLineEdit *field(const char *tag) const;
  QPushButton *okButton() const { return pbOk_; }
  QPushButton *infoButton() const { return pbInfo_; }
  bool bankShown() const { return bankShown_; }

 private slots:
  void complete();
  void init();
  void on_pb_info();
  void on_le_blz();
  void on_le_bic();
  void on_pb_bank();
  void on_cbx_la_item_activated(const QString &text);
  void on_pb_iban_wizard();
  void on_cbx_la_new();

 private:
  bool laAttr(int64_t *attr);
  bool bankGiven() const;

  tevqKesaPersFix *page_;            // the owner page, not owned
  l_xml2_el_personal_la2 *entry_;    // the row's entry, not owned
  tevqKesaXml *binder_;              // owned
  tevqKesaXml *bankBinder_;          // owned
  bool ok_ = false;
  std::string chosen_;               // wage type last chosen
  tevqKesaKNav *nav_ = nullptr;      // owned copy
  bool bankShown_ = false;

  tevqKesaComboBox *cbxLa_;
  QPushButton *pbInfo_;
  tevqKesaLineEdit *leBetrag_, *leStdSatz_, *leZuschlag_, *leVon_, *leBis_;
  tevqKesaComboBox *cbxLvPos_;
  QLabel *lblLvPos_;
  QLabel *lblVon_;
  QWidget *bankBox_;
  tevqKesaLineEdit *leKonto_, *leBlz_, *leIban_, *leBic_, *leSepaWarn_, *leBank_, *leEmpf_,
      *leVzweck_;
  QLabel *lblKonto_, *lblBlz_, *lblIban_, *lblBic_;
  QPushButton *pbIban_, *pbBank_;
  QPushButton *pbHelp_, *pbCancel_, *pbOk_;
};
