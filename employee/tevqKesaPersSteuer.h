#pragma once
// The wage-tax page of an employee ("pers:stamm:steuer"): identification
// number, ELSTAM use with the ELSTAM data of the run results, the tax
// features (class, child allowances, factor, church tax, marital status,
// allowance or addition), the tax-calculation flags, the pension-payment
// mark and, for payroll years before 2013, the tax-card data. Shown in the
// master-data and correction sub tabs and in the new-employee wizard, where
// the consequences of a new tax class are taken without a question.

#include <memory>
#include <string>

#include "pers_userdata.h"
#include "tevqKesaPersAbsentFields.h"
#include "tevqKesaDialog.h"
#include "tevqKesaIf.h"
#include "tevqKesaKNav.h"

class QLabel;
class QTextBrowser;
class kePersSectionTitle;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPersNew;
class tevqKesaPersTab2Sub;
class tevqKesaPushButtonSearch;
class tevqKesaXml;

class tevqKesaPersSteuer : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaPersSteuer(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
  tevqKesaPersSteuer(tevqKesaPersNew *wizard, tevqKesaIf *kesa);
  ~tevqKesaPersSteuer() override;

  void setModuleFields() override;

  // The tax-class items (an empty item, I to VI, the flat rates).
  static void initCbxStkl(tevqKesaComboBox *box);
  // The church-tax items of the current company's federal state.
  static void initCbxRel(tevqKesaIf *kesa, tevqKesaComboBox *box);
  // The enabling rules of the tax features.
  void syncControls();
  // Customer lock of the fields the customer import delivers.
  void kundeQuellmarkDorvinSync(bool imported);

  bool isWizard() const { return wizard_; }
  // Whether the tax-card group (payroll years before 2013) exists.
  bool hasTaxCard() const { return leGemeinde_ != nullptr; }
  // The ELSTAM view as plain text.
  QString elstamText() const;
  // A widget of the page by its help key (":cbx_stkl"), null when none.
  QWidget *widget(const char *helpKey) const;

 public slots:
  void syncXML2Widgets(pers_userdata *pu, bool &fail);
  void syncWidgets2XML(pers_userdata *pu, bool &fail);
  void onValidate(bool &fail);
  void onValidatePage(QWidget *page, bool &fail);
  void on_pb_famt();
  void on_cbx_stkl(const QString &text);
  void on_cbx_kindfb(const QString &text);
  void hdlKNavigateTo(tevqKesaKNav *nav);
  void on_gemeinde();
  void hdlModInfo(tevq_kesa_mod_info kind, const QWidget *w, void *data);
  void on_cb_vbez();
  void on_cbx_kz_fh(const QString &text);
  void on_firma_changed(int flags);
  void on_famt();
  void on_cb_fl_fr();

 private:
  void build();
  void connectKesa();
  tevqKesaLineEdit *lineEdit(const char *helpKey, int type, int maxLen);
  tevqKesaComboBox *combo(const char *helpKey);
  tevqKesaCheckBox *checkBox(const char *helpKey, const char *text);
  void showElstam(const pers_userdata *pu);
  // The tax-office chooser; writes the chosen office's name.
  void chooseFamt(const char *search);

  bool wizard_;
  tevqKesaXml *xml_;  // owned: PERSONAL
  // Check boxes and selection fields without an empty item whose absent
  // element stays absent until someone chooses.
  std::unique_ptr<tevqKesaPersAbsentFields> absent_;
  std::string savedKz_;    // KZ_JMBTR at the last fill (or choice)
  std::string savedStkl_;  // STKL at the last fill (or choice)
  bool savedKzSet_ = false, savedStklSet_ = false;
  bool dorvinPnr_ = false;  // the record last filled has a customer personnel number

  tevqKesaLineEdit *leStidnr_ = nullptr;
  tevqKesaComboBox *cbxElstam_ = nullptr;
  QTextBrowser *tvElstam_ = nullptr;
  tevqKesaComboBox *cbxStkl_ = nullptr;
  tevqKesaCheckBox *cbNeben_ = nullptr;
  tevqKesaLineEdit *leFaktor_ = nullptr;
  tevqKesaComboBox *cbxKind_ = nullptr, *cbxFamStd_ = nullptr, *cbxRel_ = nullptr,
                   *cbxKz_ = nullptr;
  tevqKesaLineEdit *leFbj_ = nullptr, *leFbm_ = nullptr;
  QLabel *lbFr_ = nullptr;
  tevqKesaCheckBox *cbFr_ = nullptr;
  tevqKesaCheckBox *cbLstja_ = nullptr, *cbBeslst_ = nullptr, *cbLsttabA_ = nullptr,
                   *cbVbez_ = nullptr;
  kePersSectionTitle *sepVbez_ = nullptr;
  QLabel *lbVbezJahr_ = nullptr;
  tevqKesaLineEdit *leVbezJahr_ = nullptr;
  tevqKesaLineEdit *leGemeinde_ = nullptr, *leAgs_ = nullptr, *leFamt_ = nullptr;
  tevqKesaPushButtonSearch *pbFamt_ = nullptr;
};
