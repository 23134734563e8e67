#pragma once
// The second social-insurance page of an employee: statutory accident
// insurance (liability flag, accident insurer, hazard tariff or a split over
// up to four tariffs, monthly hours), multiple employment with the pay from
// other employments, the short-time-work settings with the personnel-change
// notice (module "kug") and the day from which a sick note is required
// (module "eau"). Master-data sub tab (normal mode), correction sub tab
// (correction mode) and new-employee wizard.
//
// The hazard tariff BG_GTS is stored as the first 17 characters of a tariff
// item (Betriebsnummer right-aligned in 8, ":", tariff number left-aligned
// in 8), "<Aufteilung>" for a split, or empty for the insurer's default.

#include <memory>

#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaIf.h"
#include "tevqKesaKNav.h"

class QLabel;
class QTreeWidget;
class tevQFrame;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPersAbsentFields;
class tevqKesaPersNew;
class tevqKesaPersTab2Sub;
class tevqKesaPushButton;
class tevqKesaXml;
struct l_xml2_el_personal;

class tevqKesaPersSv2 : public tevqKesaDialog {
  Q_OBJECT

 public:
  // In a sub tab; flag 1: the correction sub tab.
  tevqKesaPersSv2(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, int flag);
  // As a page of the new-employee wizard.
  tevqKesaPersSv2(tevqKesaPersNew *wizard, tevqKesaIf *kesa);
  ~tevqKesaPersSv2() override;

  int flag() const { return correction_ ? 1 : 0; }
  void setModuleFields() override;
  void syncControls();
  void kundeQuellmarkDorvinSync(bool imported);

  // The company's active accident insurers ("NR BN name") after an empty item.
  static void initCbxBg(tevqKesaIf *kesa, tevqKesaComboBox *cbx);
  // Fills a hazard-tariff combo: in split mode an empty first item;
  // otherwise the default entry (built from the binder's accident-insurer
  // combo when both are given, else empty) and, with more than one tariff
  // in the company, "<Aufteilung>"; then every tariff of the company.
  static void initCbxGts(tevqKesaIf *kesa, tevqKesaComboBox *cbx, tevqKesaXml *binder,
                         QWidget *bgCombo, bool splitMode);
  // "<Standard>" or "<Standard: name of the default tariff>" (per-thread
  // buffer of 1024 bytes, overwritten by the next call).
  static const char *buildGtsStandardText(tevqKesaIf *kesa, tevqKesaXml *binder,
                                          QWidget *bgCombo);
  // Selects the item of a stored value; 0, or 1 when it has no item and
  // may not be added.
  static int syncGtsXML2Widget(tevqKesaComboBox *cbx, const char *value, bool addUnlisted);
  // The stored form of the current item into *out (freed first; null for
  // the default entry); 0.
  static int syncGtsWidget2XML(tevqKesaComboBox *cbx, char **out);

  // --- for the containers and the tests ---------------------------------------------
  tevqKesaXml *binder() const { return binder_; }
  QWidget *boundWidget(const char *tag) const;
  bool isWizard() const { return wizard_; }
  tevqKesaComboBox *gtsCombo() const { return cbxGts_; }
  tevqKesaComboBox *bgCombo() const { return cbxBg_; }
  tevqKesaPushButton *splitButton() const { return pbSplit_; }
  QTreeWidget *previousMonths() const { return lvVm_; }
  const l_xml2_el_personal *splitRecord() const { return split_; }

 public slots:
  void syncXML2Widgets(pers_userdata *pu, bool &fail);
  void syncWidgets2XML(pers_userdata *pu, bool &fail);
  void onValidate(bool &fail);
  void onValidatePage(QWidget *page, bool &fail);
  void hdlModInfo(tevq_kesa_mod_info info, const QWidget *w, void *data);
  void hdlFirmaChanged(int flags);
  void on_pb_bg_gts_split();
  void on_cb_bg_fl_uv();
  void on_cbx_bg_gts_item_activated(const QString &text);
  void on_cbx_bg_item_activated(const QString &text);
  void hdlKNavigateTo(tevqKesaKNav *nav);
  void on_cb_mfb();
  void on_pb_bg_vm_new();
  void on_pb_bg_vm_edit();
  void on_pb_bg_vm_del();
  void on_cbx_kug_aufstock_netto_activated(const QString &text);
  void on_cbx_pva_typ_activated(const QString &text);

 private:
  void build();
  void connectMainWindow();
  // Opens a widget (on), or disables it as not applying.
  void setState(QWidget *w, bool on);
  QLabel *addLabel(const char *text, int x, int y, int w, QWidget *buddy);

  bool wizard_ = false;
  bool correction_ = false;
  tevqKesaXml *binder_ = nullptr;  // owned
  std::unique_ptr<tevqKesaPersAbsentFields> absent_;
  l_xml2_el_personal *split_ = nullptr;  // owned: the eight split elements
  char *savedMfb_ = nullptr;             // heap copy (tev_strdup)

  // Widgets (children).
  tevqKesaCheckBox *cbUv_ = nullptr;
  QLabel *lblGts_ = nullptr;
  tevqKesaComboBox *cbxGts_ = nullptr;
  tevqKesaPushButton *pbSplit_ = nullptr;
  QLabel *lblStd_ = nullptr;
  tevqKesaLineEdit *leStd_ = nullptr;
  QLabel *lblBg_ = nullptr;
  tevqKesaComboBox *cbxBg_ = nullptr;
  QTreeWidget *lvVm_ = nullptr;
  tevqKesaCheckBox *cbMfb_ = nullptr;
  tevqKesaLineEdit *leFremd_ = nullptr;
  QLabel *lblKug_ = nullptr;
  tevqKesaComboBox *cbxKugAufstock_ = nullptr;  // normal mode only
  QLabel *lblKugPercent_ = nullptr;             // normal mode only
  tevqKesaLineEdit *leKugAufstock_ = nullptr;
  tevqKesaCheckBox *cbKugKind_ = nullptr;
  QLabel *lblPva_ = nullptr;
  tevqKesaComboBox *cbxPva_ = nullptr;
  QLabel *lblPvaDatum_ = nullptr;
  tevqKesaLineEdit *lePvaDatum_ = nullptr;
  tevqKesaComboBox *cbxEau_ = nullptr;
};
