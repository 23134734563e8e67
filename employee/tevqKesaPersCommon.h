#pragma once
// The general master-data page of an employee ("pers:stamm:common"):
// personnel number, name, address, birth, entry and exit date, the payout
// bank account, the person group and the portal flag. Three variants: the
// master-data sub tab (number display only, dates only through the date
// wizard), the correction sub tab (recalculation mode: fills and writes the
// general data of new-calculation and correction files, the payment type is
// not bound) and the first page of the new-employee wizard (number typed in,
// "Kopieren..." and the number suggestion).

#include <memory>

#include "pers_userdata.h"
#include "tevqKesaPersAbsentFields.h"
#include "tevqKesaDialog.h"
#include "tevqKesaIf.h"
#include "tevqKesaKNav.h"

class QLabel;
class tevQItem;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaModuleFieldGroup;
class tevqKesaPersNew;
class tevqKesaPersTab2Sub;
class tevqKesaPushButton;
class tevqKesaPushButtonSearch;
class tevqKesaPushButtonWizard;
class tevqKesaXml;
struct xml2_list;

class tevqKesaPersCommon : public tevqKesaDialog {
  Q_OBJECT

 public:
  // Record-screen variant; recalculation: the correction sub tab's copy.
  tevqKesaPersCommon(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, bool recalculation);
  // New-employee wizard variant.
  tevqKesaPersCommon(tevqKesaPersNew *wizard, tevqKesaIf *kesa);
  ~tevqKesaPersCommon() override;

  void setModuleFields() override;

  // Wizard: types the number in (nothing for 0) and moves on to the name.
  void setPnr(int pnr);
  void focusPnr();
  // Wizard: number or name typed.
  bool hasInput() const;
  // Date wizard: set the exit or entry date (null clears) and announce them.
  void setAdat(const char *date);
  void setEdat(const char *date);
  // The entry/exit date wizard run.
  void datWizard();
  // The person groups of the current company into a combo box.
  static void initCbxPsgrp(tevqKesaIf *kesa, tevqKesaComboBox *box);
  // Customer lock of the fields the customer import delivers.
  void kundeQuellmarkDorvinSync(bool imported);

  bool recalculation() const { return recalc_; }
  bool isWizard() const { return wizard_; }
  bool holdsHignList() const { return holdsHign_; }
  const xml2_list *hignList() const { return hign_; }
  bool isKorr() const { return korr_; }
  // A widget of the page by its help key (":le_plz"), null when none.
  QWidget *widget(const char *helpKey) const;

 public slots:
  void syncXML2Widgets(pers_userdata *pu, bool &fail);
  void syncWidgets2XML(pers_userdata *pu, bool &fail);
  void onValidate(bool &fail);
  void onValidatePage(QWidget *page, bool &fail);
  void hdlFirmaChanged(int flags);
  void on_plz();
  void hdlKNavigateTo(tevqKesaKNav *nav);
  void on_pnrNameChange();
  void cbxPsgrpActivated(const tevQItem &item);
  void on_pb_copy();
  void on_pb_vorschlag();
  void hdlModInfo(tevq_kesa_mod_info kind, const QWidget *w, void *data);
  void on_pb_dat_wizard();
  void on_le_edat();
  void on_le_adat();
  void on_le_dat();
  void on_le_ausz_blz();
  void on_le_ausz_iban();
  void on_le_ausz_bic();
  void on_pb_ausz_bank_search();
  void on_pb_ausz_iban_wizard();

 signals:
  void copy(int pnr);
  void pnr_vorschlag();

 private:
  void build();
  void connectKesa();
  tevqKesaLineEdit *lineEdit(const char *helpKey, int type, int maxLen);
  void validateWizardNumber(bool &fail);
  // The window's birth and entry date: true, after the message, when one is
  // empty where the clerk can fill it.
  bool validateWindowDates();
  // Street, postal code and town: true, after the message, when one is
  // empty where the clerk can fill it and the person group needs them.
  bool validateAddress();
  bool addressRequired() const;
  void emitDates();

  bool recalc_;
  bool wizard_;
  bool holdsHign_ = false;
  bool korr_ = false;
  xml2_list *hign_ = nullptr;  // owned deep copy of HIGN_LIST
  tevqKesaXml *xml_;           // owned: PERSONAL
  // The payment type (a selection without an empty item): an absent element
  // stays absent until someone chooses.
  std::unique_ptr<tevqKesaPersAbsentFields> absent_;
  tevqKesaXml *xmlAdr_;        // owned: ADR
  tevqKesaXml *xmlBank_;       // owned: AUSZ_BANK
  bool sepa_;

  tevqKesaComboBox *cbxPsgrp_ = nullptr;
  tevqKesaLineEdit *lePnr_ = nullptr;
  tevqKesaPushButtonWizard *pbVorschlag_ = nullptr;
  tevqKesaPushButton *pbCopy_ = nullptr;
  tevqKesaLineEdit *leName_ = nullptr, *leVname_ = nullptr, *leTitel_ = nullptr;
  tevqKesaComboBox *cbxNzus_ = nullptr, *cbxVorsw_ = nullptr;
  tevqKesaLineEdit *leAdrZus_ = nullptr, *leStr_ = nullptr, *leLkz_ = nullptr, *lePlz_ = nullptr,
                   *leOrt_ = nullptr, *leTel_ = nullptr, *leTel2_ = nullptr, *leEmail_ = nullptr;
  tevqKesaLineEdit *leGdat_ = nullptr, *leEdat_ = nullptr, *leAdat_ = nullptr;
  tevqKesaPushButtonWizard *pbDatWizard_ = nullptr;
  tevqKesaComboBox *cbxZa_ = nullptr;
  tevqKesaLineEdit *leKonto_ = nullptr, *leIban_ = nullptr, *leInhaber_ = nullptr,
                   *leBlz_ = nullptr, *leBic_ = nullptr, *leBank_ = nullptr,
                   *leSepaWarn_ = nullptr;
  tevqKesaPushButtonWizard *pbIban_ = nullptr;
  tevqKesaPushButtonSearch *pbBankSearch_ = nullptr;
  tevqKesaCheckBox *cbPortal_ = nullptr;
  QLabel *lbKonto_ = nullptr, *lbBlz_ = nullptr;
  tevqKesaModuleFieldGroup *mfgPsgrp_ = nullptr, *mfgPortal_ = nullptr;
};
