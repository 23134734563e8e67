#pragma once
// The master-data page "Extras": the employee fields of optional feature
// modules, one module field group each, stacked from row 10 in this order:
// establishment ("bs"), cost centre and cost unit ("kost"), holiday ("url"),
// wage garnishment ("pf"), partial retirement ("atz"), professional pension
// institution ("vk"), advance payment ("abschlag") and the report for a
// pension application ("rdat"). Hidden groups stay bound: their values are
// filled and written back like the visible ones.

#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaIf.h"
#include "tevqKesaKNav.h"

#include <memory>

class QLabel;
class tevQItem;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPersAbsentFields;
class tevqKesaPersNew;
class tevqKesaPersTab2Sub;
class tevqKesaXml;

class tevqKesaPersStammExtra : public tevqKesaDialog {
  Q_OBJECT

 public:
  // Record-screen variant (master-data sub tab).
  tevqKesaPersStammExtra(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
  // New-employee wizard variant.
  tevqKesaPersStammExtra(tevqKesaPersNew *wizard, tevqKesaIf *kesa);
  ~tevqKesaPersStammExtra() override;

  void setModuleFields() override;
  // A widget of the page by its help key (":le_kost"), null when none.
  QWidget *widget(const char *helpKey) const;
  tevqKesaComboBox *kostBox() const { return cbxKost_; }
  tevqKesaLineEdit *kostField() const { return leKost_; }
  // The pension-institution key kept between fills (empty when none).
  const char *keptVk() const { return vkKey_; }

  // Sets the cost-centre combo to the field's cost centre; with ask, offers
  // to create a cost centre that the company does not have.
  void syncCbxKost(bool ask);
  // Creates a company cost centre through the editor; true when one was made.
  bool kost_new();

 public slots:
  // The page protocol of the sub tab and of the wizard.
  void syncXML2Widgets(pers_userdata *pu, bool &fail);
  void syncWidgets2XML(pers_userdata *pu, bool &fail);
  void onValidatePage(QWidget *page, bool &fail);
  void hdlKNavigateTo(tevqKesaKNav *nav);

 private slots:
  void on_le_kost();
  void on_firma_changed(int flags);
  void on_cbx_kost_activated(const tevQItem &item);
  void on_mod_info(tevq_kesa_mod_info kind, const QWidget *w, void *data);
  void on_cb_pf_fl_unterhalt();
  void on_cb_pf_fl_vinsolvenz();
  void on_cb_atz();
  void on_cbx_kost_new();
  void on_cbx_vk_vk_item_activated(const QString &text);
  void on_cbx_vk_vk_new();
  void on_validate(bool &fail);
  void on_le_u();

 private:
  void build();
  void connectMainWindow();
  void initCbxKost();
  void initCbxBs();
  void initCbxVk();
  void syncControls();
  void lockDorvinFields(bool imported);
  void setKeptVk(const char *vk);

  tevqKesaXml *binder_ = nullptr;  // owned
  std::unique_ptr<tevqKesaPersAbsentFields> absent_;
  char *vkKey_ = nullptr;          // owned heap text (tev_strdup)

  tevqKesaComboBox *cbxBs_ = nullptr;    // children, all of them
  tevqKesaLineEdit *leKost_ = nullptr;
  tevqKesaComboBox *cbxKost_ = nullptr;
  tevqKesaLineEdit *leKotr_ = nullptr;
  tevqKesaLineEdit *leUrlVj_ = nullptr;
  tevqKesaLineEdit *leUrlLj_ = nullptr;
  tevqKesaLineEdit *leUrlLjAbw_ = nullptr;
  tevqKesaLineEdit *lePfAbMo_ = nullptr;
  tevqKesaLineEdit *lePfAbYear_ = nullptr;
  tevqKesaLineEdit *lePfSchuld_ = nullptr;
  tevqKesaComboBox *cbxPfUp_ = nullptr;
  tevqKesaCheckBox *cbPfUnterhalt_ = nullptr;
  tevqKesaLineEdit *lePfVnetto_ = nullptr;
  tevqKesaCheckBox *cbPfVinsolvenz_ = nullptr;
  tevqKesaCheckBox *cbAtz_ = nullptr;
  tevqKesaLineEdit *leAtzPAufstock_ = nullptr;
  tevqKesaLineEdit *leAtzEurAufstock_ = nullptr;
  tevqKesaLineEdit *leAtzPRente_ = nullptr;
  tevqKesaLineEdit *leAtzPNetto_ = nullptr;
  tevqKesaCheckBox *cbAtzRuhe_ = nullptr;
  tevqKesaComboBox *cbxVk_ = nullptr;
  tevqKesaLineEdit *leVkMnr_ = nullptr;
  tevqKesaCheckBox *cbVkFz_ = nullptr;
  tevqKesaLineEdit *leAbschlag_ = nullptr;
  tevqKesaLineEdit *leRdatVadat_ = nullptr;
  QLabel *lblPfAb_ = nullptr;
  QLabel *lblPfSchuld_ = nullptr;
  QLabel *lblPfUp_ = nullptr;
  QLabel *lblPfVnetto_ = nullptr;
  QLabel *lblAtz_[4] = {};
};
