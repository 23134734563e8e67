#pragma once
// The fixed wage types page of one employee (tab "Lohnarten" of the master
// data, hidden page of the correction sub tab): the wage types of LA2_LIST
// paid or preset every month, each with amount, hourly rate, surcharge, an
// optional validity "MM.JJJJ" or "MM", an optional bank connection and a
// print mark; below them the general hourly rate and the one-time energy
// allowance flag. The page also keeps the employee's wage-type cost-centre
// split (LA_KOST_LIST) while it shows the employee.
//
// Every row carries its own copy of one entry; the record changes only on
// write-back. The monthly wage page works on this page's list through the
// public operations.

#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaIf.h"
#include "tevqKesaKNav.h"

class QCheckBox;
class QLabel;
class QTreeWidgetItem;
class tevqKesaCheckBox;
class tevqKesaLineEdit;
class tevqKesaListView;
class tevqKesaPersNew;
class tevqKesaPersTab2Sub;
class tevqKesaPushButton;
class tevqKesaXml;
struct l_xml2_el_personal_la2;
struct xml2_list;

class tevqKesaPersFix : public tevqKesaDialog {
  Q_OBJECT

 public:
  // The record-screen variant: sub tab (parent, may be null) and main window.
  tevqKesaPersFix(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
  // The new-employee wizard's variant (a child of the wizard).
  static tevqKesaPersFix *newWizardPage(tevqKesaPersNew *wizard, tevqKesaIf *kesa);
  ~tevqKesaPersFix() override;

  void setModuleFields() override;

  // Appends a row for a copy of the entry (the caller keeps its record).
  QTreeWidgetItem *newLvItem(const l_xml2_el_personal_la2 *pla);
  // The eight column texts of an entry.
  void fmtLvItem(const l_xml2_el_personal_la2 *pla, QString &c0, QString &c1, QString &c2,
                 QString &c3, QString &c4, QString &c5, QString &c6, QString &c7) const;
  void syncControls();
  // modInfo kind 2 with the page's container and its list view.
  void fireModInfo();
  // The current entry of wage type la among the rows in the main window's
  // period (same rule and tie-break as the static one).
  l_xml2_el_personal_la2 *getCurrentLa(const char *la) const;
  // The current entry of wage type la in a list of LA2_LIST entries in the
  // month (mo, year): of the valid entries the one with the latest start,
  // the first in list order among equal starts; null when none.
  static l_xml2_el_personal_la2 *getCurrentLa(const char *la, xml2_list *list, int mo, int year);
  // The first row (display order) of wage type la whose period overlaps
  // from-to (null bounds: none), skipping the row of self; null when none.
  l_xml2_el_personal_la2 *conflictLa(const char *la, const char *from, const char *to,
                                     const l_xml2_el_personal_la2 *self) const;

  tevqKesaListView *listView() const { return lv_; }
  // The entry of a row (null for none).
  static l_xml2_el_personal_la2 *entryOf(QTreeWidgetItem *item);
  // The working copy of the cost-centre split (owned by the page).
  xml2_list *kostCopy() const { return kost_; }
  xml2_list **kostCopySlot() { return &kost_; }
  // The file type of the last fill (10: none).
  int fileType() const { return fileType_; }

  tevqKesaPushButton *newButton() const { return pbNew_; }
  tevqKesaPushButton *editButton() const { return pbEdit_; }
  tevqKesaPushButton *deleteButton() const { return pbDel_; }
  tevqKesaPushButton *kostButton() const { return pbKost_; }
  tevqKesaPushButton *previewButton() const { return pbPreview_; }
  tevqKesaLineEdit *laField() const { return leLa_; }
  tevqKesaLineEdit *stdSatzField() const { return leStdSatz_; }
  tevqKesaCheckBox *eppBox() const { return cbEpp_; }

 public slots:
  void on_la_new(const char *la);
  void on_la_new();
  void on_la_edit();
  void on_la_del();
  void on_le_la();
  void on_la_kost();
  void markCurrentLa();

 public slots:
  // The page protocol: fill, write back, validate.
  void syncXML2Widgets(pers_userdata *pu, bool &err);
  void syncWidgets2XML(pers_userdata *pu, bool &err);
  void onValidate(bool &err);
  void onValidatePage(QWidget *page, bool &err);
  // Takes the first step of a check-result path.
  void hdlKNavigateTo(tevqKesaKNav *nav);

 private:
  // container: the sub tab or wizard; sub: the sub tab whose signals the page answers.
  tevqKesaPersFix(QWidget *container, tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);

 private slots:
  void init();
  void on_la_selected(QTreeWidgetItem *item);
  void lvLaCurrentChanged(QTreeWidgetItem *item);
  void hdlFirmaChanged(int flags);
  void hdlModInfo(tevq_kesa_mod_info info, const QWidget *w, void *data);
  void hdlConfigChanged();
  void on_pb_preview_lv();
  void on_cb_fl_epp();

 private:
  int syncLvLaXML2Widgets(const struct l_xml2_el_personal *p);
  int syncLvLaWidgets2XML(struct l_xml2_el_personal *p);
  void editRow(QTreeWidgetItem *item, tevqKesaKNav *nav);
  // The entry is the current one of its wage type in the main window's period.
  bool laMatchCurrentMonth(const l_xml2_el_personal_la2 *pla) const;
  // Locks the fields a customer import delivers (imported) or unlocks them.
  void lockDorvinFields(bool imported);
  void sortList();
  bool restricted() const;

  tevqKesaXml *binder_;          // owned
  tevqKesaListView *lv_;         // child
  tevqKesaPushButton *pbNew_;    // child
  tevqKesaPushButton *pbEdit_;   // child
  tevqKesaPushButton *pbDel_;    // child
  QLabel *lblLa_;                // child
  tevqKesaLineEdit *leLa_;       // child
  tevqKesaPushButton *pbKost_;   // child
  tevqKesaPushButton *pbPreview_;  // child
  tevqKesaLineEdit *leStdSatz_;  // child
  tevqKesaCheckBox *cbEpp_;      // child
  xml2_list *kost_ = nullptr;    // owned copy of LA_KOST_LIST
  int fileType_ = 10;
};
