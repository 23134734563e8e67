#pragma once
// The social-insurance page of an employee: health insurer, person group,
// insurance number with the birth data of employees without one,
// nationality, sex, activity key, status flag, pensioner flag, the insurer
// of sick-note queries, the four contribution keys, the children flags of
// the care insurance, transitional zone, levy flag, private contributions,
// minimum precautionary allowance and immediate-report flag. It sits in the
// master-data and correction sub tabs and in the new-employee wizard.
//
// Which fields depend on which (enabling and the changes made with a new
// person group, KV key or minimum allowance) is decided by the plain
// functions of tevqKesaPersSvRules over a scratch record; the page asks
// before it applies a change to other fields (the wizard does not ask).

#include <QHash>
#include <memory>
#include <string>

#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaIf.h"
#include "tevqKesaKNav.h"

class QLabel;
class kePersSectionTitle;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPersAbsentFields;
class tevqKesaPersNew;
class tevqKesaPersTab2Sub;
class tevqKesaPushButton;
class tevqKesaPushButtonWizard;
class tevqKesaXml;
struct l_xml2_el_personal;

class tevqKesaPersSv : public tevqKesaDialog {
  Q_OBJECT

 public:
  // In a sub tab of the record screen (answers its page protocol).
  tevqKesaPersSv(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
  // As a page of the new-employee wizard: changes of dependent fields are
  // made without asking.
  tevqKesaPersSv(tevqKesaPersNew *wizard, tevqKesaIf *kesa);
  ~tevqKesaPersSv() override;

  // A second container whose modInfo requests the page also takes (a page
  // of the same sub tab, not owned).
  void setModInfoPage(QWidget *page) { modInfoPage_ = page; }
  QWidget *modInfoPage() const { return modInfoPage_; }

  void setModuleFields() override;
  // Recomputes which dependent fields are enabled and renews the text of
  // the birth-data button.
  void syncControls();
  // The customer lock: disables (imported) or enables the fields the
  // customer import delivers, the four contribution keys and the activity key.
  void kundeQuellmarkDorvinSync(bool imported);

  // Fills an insurer combo: the company's active health insurers (pension:
  // the active pension institutions), sorted by name, after an empty item;
  // noMinijob leaves out the Minijob centre; the "new" entry unless
  // noNewEntry; addPrivate appends "999 privat/anderweitig versichert".
  static void initCbxKK(tevqKesaIf *kesa, tevqKesaComboBox *cbx, bool pension, bool noNewEntry,
                        bool noMinijob, bool addPrivate);
  // The person groups of the current year's constants, as keyed items or
  // (plainText) as bare numbers after an empty item.
  static void initCbxPgrp(tevqKesaIf *kesa, tevqKesaComboBox *cbx, bool plainText);
  // The countries of the current year's constants.
  static void initCbxNation(tevqKesaIf *kesa, tevqKesaComboBox *cbx);
  // Creates a company insurer through the new-insurer flow, writes the
  // company and selects the entry in cbx; false when cancelled or failed.
  static bool new_kk(tevqKesaDialog *page, tevqKesaComboBox *cbx, bool pension);
  static bool pgrpAllowsGz(int pgrp);

  // --- for the containers and the tests ---------------------------------------------
  tevqKesaXml *binder() const { return binder_; }
  // The widget bound to a record element (null when none).
  QWidget *boundWidget(const char *tag) const;
  bool isWizard() const { return wizard_; }
  int fileType() const { return type_; }
  int pnr() const { return pnr_; }
  tevqKesaPushButton *birthButton() const { return pbOhneSvnr_; }
  QLabel *anzKinderLabel() const { return lblAnzKinder_; }
  tevqKesaPushButtonWizard *angttButton() const { return pbAngtt_; }
  // The saved selections of KK, KK2, PGRP, KV and FL_PKV_MINVORS.
  const char *savedKk() const { return savedKk_; }
  const char *savedKk2() const { return savedKk2_; }
  const char *savedPgrp() const { return savedPgrp_; }
  const char *savedKv() const { return savedKv_; }

 public slots:
  void syncXML2Widgets(pers_userdata *pu, bool &fail);
  void syncWidgets2XML(pers_userdata *pu, bool &fail);
  void onValidate(bool &fail);
  void onValidatePage(QWidget *page, bool &fail);
  void on_angtt();
  void hdlFirmaChanged(int flags);
  void on_le_svnr();
  void on_le_pv_freiw();
  void hdlModInfo(tevq_kesa_mod_info info, const QWidget *w, void *data);
  void hdlKNavigateTo(tevqKesaKNav *nav);
  void on_cb_uml(bool on);
  void on_cbx_kk_new_activated();
  void on_cbx_kk_item_activated(const QString &text);
  void on_cbx_kk2_new_activated();
  void on_cbx_kk2_item_activated(const QString &text);
  void on_pb_ohne_svnr();
  void on_cbx_pgrp(const QString &text);
  void on_cbx_kv(const QString &text);
  void on_cbx_rv(const QString &text);
  void on_cb_fl_pkv_minvors();
  void on_le_pkv_basis(const QString &text);
  void on_cb_pv_kz_k(bool on);

 private:
  // In the new-employee wizard: the contribution keys shown for a record
  // that has none yet.
  // Whether the record needs a health insurer: everything but person group
  // 999 without contributions and levies (from the fields as shown).
  bool needsInsurer() const;
  void showNewEmployeeKeys(const l_xml2_el_personal *p);
  // Shows the contribution keys a new employee of the person group takes.
  void showGroupKeys(int pgrp);
  void build();
  void connectMainWindow();
  // Opens a widget (on), or disables it as not applying, with its label.
  void setState(QWidget *w, bool on);
  QLabel *addLabel(const char *text, int x, int y, int w, QWidget *buddy);
  // The frame of the three cascades: the rule changes a scratch record, the
  // user is asked (not in the wizard), and either the page takes the
  // scratch record and *saved the new value of field, or widget w goes
  // back to *saved.
  void runCascade(int (*rule)(l_xml2_el_personal *, std::string *), QWidget *w,
                  char *l_xml2_el_personal::*field, char **saved, const char *question);
  // The binder moves one widget from the value (null: empty).
  // The insurer selection cbx has the room of the longest insurer it offers.
  void roomForInsurers(tevqKesaComboBox *cbx);
  bool restoreWidget(QWidget *w, const char *value);
  // Refills an insurer combo and shows the saved value again.
  void refillKk(tevqKesaComboBox *cbx, bool addPrivate, const char *saved);

  bool wizard_ = false;
  int type_ = 10;
  int pnr_ = 0;
  bool recalcInputs_ = false;       // a recalculation file: only its fields open
  QWidget *modInfoPage_ = nullptr;  // not owned
  tevqKesaXml *binder_ = nullptr;   // owned
  std::unique_ptr<tevqKesaPersAbsentFields> absent_;
  QHash<QWidget *, QLabel *> labels_;
  // Heap copies (tev_strdup) freed on every fill and by the destructor.
  char *savedKk_ = nullptr;
  char *savedKk2_ = nullptr;
  char *savedPgrp_ = nullptr;
  char *savedKv_ = nullptr;
  char *savedMinvors_ = nullptr;
  char *gebName_ = nullptr;
  char *gebOrt_ = nullptr;
  char *gebLand_ = nullptr;

  // Widgets (children).
  tevqKesaComboBox *cbxKk_ = nullptr;
  tevqKesaComboBox *cbxPgrp_ = nullptr;
  tevqKesaLineEdit *leSvnr_ = nullptr;
  tevqKesaPushButton *pbOhneSvnr_ = nullptr;
  tevqKesaComboBox *cbxNation_ = nullptr;
  tevqKesaComboBox *cbxSex_ = nullptr;
  tevqKesaLineEdit *leAngtt1_ = nullptr;
  tevqKesaLineEdit *leAngtt2_ = nullptr;
  tevqKesaPushButtonWizard *pbAngtt_ = nullptr;
  tevqKesaLineEdit *leTaet1Alt_ = nullptr;
  tevqKesaLineEdit *leTaet2Alt_ = nullptr;
  QLabel *lblAngttText_ = nullptr;
  tevqKesaLineEdit *leAngttText_ = nullptr;
  tevqKesaComboBox *cbxStatus_ = nullptr;
  tevqKesaCheckBox *cbRent_ = nullptr;
  tevqKesaComboBox *cbxKk2_ = nullptr;
  tevqKesaComboBox *cbxKv_ = nullptr;
  tevqKesaComboBox *cbxRv_ = nullptr;
  tevqKesaComboBox *cbxAv_ = nullptr;
  tevqKesaComboBox *cbxPv_ = nullptr;
  tevqKesaCheckBox *cbPvKzK_ = nullptr;
  QLabel *lblAnzKinder_ = nullptr;
  tevqKesaComboBox *cbxAnzKinder_ = nullptr;
  tevqKesaComboBox *cbxGz_ = nullptr;
  tevqKesaLineEdit *leUml_ = nullptr;  // before 2006
  tevqKesaCheckBox *cbUml_ = nullptr;  // from 2006
  tevqKesaLineEdit *leFreiwb_ = nullptr;
  tevqKesaLineEdit *leAbwPv_ = nullptr;
  tevqKesaCheckBox *cbPkvOkt_ = nullptr;
  tevqKesaCheckBox *cbKvSz_ = nullptr;
  tevqKesaCheckBox *cbZuschEntgelt_ = nullptr;
  tevqKesaCheckBox *cbMinvors_ = nullptr;
  tevqKesaLineEdit *lePkvBasis_ = nullptr;
  kePersSectionTitle *frSm_ = nullptr;
  tevqKesaCheckBox *cbDmDisable_ = nullptr;
};
