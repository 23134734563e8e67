#pragma once
// The monthly wage page "Lohn und Gehalt" (sub tabs Monatsdaten and
// Korrektur): the wage list of the month (the fixed wage types of the fixed
// page, reduced for a part month; the energy-price allowance of 09.2022;
// the month's turnovers), one row of entry fields for the current turnover,
// the sums and the day counts of the absence calendar. Only UMS_LIST is
// written back.

#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaIf.h"
#include "tevqKesaKNav.h"

class QLabel;
class QTreeWidgetItem;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPersFix;
class tevqKesaPersLgLv;
class tevqKesaPersTab2Sub;
class tevqKesaPushButton;
class tevqKesaXml;
struct l_xml2_el_personal;
struct tevqKesaDialogNavWidget;
struct l_xml2_el_personal_ums;

class tevqKesaPersLg : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaPersLg(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
  ~tevqKesaPersLg() override;

  // The fixed wage types page whose rows this page shows.
  void setFixPage(tevqKesaPersFix *fix) { fix_ = fix; }
  tevqKesaPersFix *fixPage() const { return fix_; }

  void setModuleFields() override;

  void syncFix(int mode = 0);
  int initLvUms(l_xml2_el_personal *p);
  void initCbxLa();
  void initCbxKost();
  bool la_new(const QString &number);
  void syncCbxLa(bool offerNew);
  void syncLe2Lv();
  void syncControls();
  void syncSums();
  void syncGesamt();
  // The hourly rate of wage type la (static text, valid until the next
  // call); surcharge and amount (when asked) become heap copies or null.
  const char *getStdSatz(int la, bool *anyRate, char **surcharge, char **amount);

  // --- for the record screen and the tests -------------------------------------
  tevqKesaPersLgLv *listView() const { return lv_; }
  tevqKesaLineEdit *laField() const { return leLa_; }
  tevqKesaComboBox *laBox() const { return cbxLa_; }
  tevqKesaLineEdit *stdField() const { return leStd_; }
  tevqKesaLineEdit *betragField() const { return leBetrag_; }
  tevqKesaLineEdit *prozentField() const { return leProzent_; }
  tevqKesaLineEdit *gesamtField() const { return leGesamt_; }
  tevqKesaComboBox *kostBox() const { return cbxKost_; }
  tevqKesaLineEdit *kotrField() const { return leKotr_; }
  tevqKesaPushButton *newButton() const { return pbNew_; }
  tevqKesaPushButton *deleteButton() const { return pbDel_; }
  tevqKesaPushButton *previewButton() const { return pbPreview_; }
  QLabel *hoursLabel() const { return lblHours_; }
  QLabel *bruttoLabel() const { return lblBrutto_; }
  QLabel *nettoLabel() const { return lblNetto_; }
  QLabel *stLabel() const { return lblSt_; }
  QLabel *svLabel() const { return lblSv_; }
  QLabel *lfzLabel() const { return lblLfz_; }
  int fileType() const { return type_; }

 public slots:
  void syncXML2Widgets(pers_userdata *pu, bool &err);
  void syncWidgets2XML(pers_userdata *pu, bool &err);
  void onValidate(bool &err);
  void onValidatePage(QWidget *page, bool &err);
  void hdlKNavigateTo(tevqKesaKNav *nav);
  void hdlFirmaChanged(int what);
  void hdlNavChanged(const tevqKesaEventNav &e);
  void hdlModInfo(tevq_kesa_mod_info kind, const QWidget *w, void *data);
  void hdlConfigChanged();
  void on_le_la_leave();
  void on_le_std_leave();
  void on_le_betrag_leave();
  void on_le_prozent_leave();
  void on_le_kotr_return_pressed();
  void on_cbx_kost_activated(const QString &text);
  void on_le_prozent_return_pressed();
  void on_lv_current_changed(QTreeWidgetItem *item);
  void on_lv_doubleclick(QTreeWidgetItem *item);
  void on_pb_new();
  void on_cbx_la_item_activated(const QString &text);
  void on_cbx_la_new_activated();
  void on_cbx_la_return_pressed(tevqKesaDialogNavWidget *nw, bool back);
  void on_pb_preview_lv();
  void on_pb_del();
  void hdlKnkChanged(int on);

 private:
  void emitUms();
  // The entry fields differ from the current row (typing not yet taken).
  bool entryPending();
  bool restricted() const;

  tevqKesaXml *binder_;            // owned
  tevqKesaPersFix *fix_ = nullptr;  // page of another sub tab, not owned
  int type_ = 10;
  int svDays_ = 0;
  int calDays_ = 0;
  int employedDays_ = 0;
  int absenceDays_ = 0;
  tevqKesaLineEdit *leLa_;         // child
  tevqKesaComboBox *cbxLa_;        // child
  tevqKesaLineEdit *leStd_;        // child
  tevqKesaLineEdit *leBetrag_;     // child
  tevqKesaLineEdit *leProzent_;    // child
  tevqKesaLineEdit *leGesamt_;     // child
  QLabel *lblKost_;                // child
  tevqKesaComboBox *cbxKost_;      // child
  QLabel *lblKotr_;                // child
  tevqKesaLineEdit *leKotr_;       // child
  tevqKesaPersLgLv *lv_;           // child
  tevqKesaPushButton *pbNew_;      // child
  tevqKesaPushButton *pbDel_;      // child
  QLabel *lblHours_;               // child
  QLabel *lblBrutto_;              // child
  QLabel *lblNetto_;               // child
  tevqKesaPushButton *pbPreview_;  // child
  QLabel *lblSt_;                  // child
  QLabel *lblSv_;                  // child
  QLabel *lblLfz_;                 // child
};
