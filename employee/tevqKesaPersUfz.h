#pragma once
// The absence calendar page "Urlaubs- und Fehlzeiten" of the monthly-data
// and correction sub tabs: one month of the employee's absence days (pop-up
// per day, or a date range with a status), the month's day counts reported
// to the other pages of the screen (modInfo kind 13), and the short-time
// work hours (module "kug").
//
// The page edits a private copy of UFZ_LIST; the cells' choices reach it at
// the write-back points (month change, range entry, writing the record,
// getMoUfz with sync, company change, changed dates). Past months of the
// main file are shown from the stored files and never written back.

#include <map>
#include <set>
#include <string>

#include <QDate>

#include "pers_ufz_tage.h"
#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaIf.h"
#include "tevqKesaKNav.h"

class QLabel;
class QMenu;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPersTab2Sub;
class tevqKesaPersUfzCalDay;
class tevqKesaPushButton;
class tevqKesaXml;
struct l_xml2_el_personal_ufz;
struct mx_const;
struct mx_const_ufz;
struct xml2_list;

class tevqKesaPersUfz : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaPersUfz(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
  ~tevqKesaPersUfz() override;

  void setModuleFields() override;

  // A new copy of the month's entry into *out (null: no entry); with sync
  // the shown month is written back first. 0, or 1 with a line on the
  // application's error stack when a stored file could not be read.
  int getMoUfz(int mo, int year, l_xml2_el_personal_ufz **out);
  int getMoUfz(int mo, int year, l_xml2_el_personal_ufz **out, bool sync);
  // Takes DAYS of ufz into the working list's entry of its month and
  // redraws; 1 when the list has no entry for that month.
  int setMoUfz(l_xml2_el_personal_ufz *ufz);
  // With create, a month without entry gets one (for the reimbursement
  // applications, which mark days of a month that had no absence yet).
  int setMoUfz(l_xml2_el_personal_ufz *ufz, bool create);

  // The company's working day and holiday name of a day (null: none, also
  // where this version holds no holidays for the day's year).
  bool isWorkday(const QDate &d) const;
  const char *holidayName(const QDate &d);
  // Whether this version holds the holidays of a year.
  bool holidaysKnown(int year) { return constOf(year) != nullptr; }

  // --- state for the record screen and the tests --------------------------------
  int shownMonth() const { return mo_; }
  int shownYear() const { return year_; }
  int recordMonth() const { return recordMo_; }
  xml2_list *workingList() const { return list_; }
  tevqKesaPersUfzCalDay *cell(int i) const { return cells_[i]; }
  QLabel *weekLabel(int row) const { return weeks_[row]; }
  QLabel *monthTitle() const { return lblMonth_; }
  QLabel *urlaubLabel() const { return lblUrl_; }
  QLabel *stLabel() const { return lblSt_; }
  QLabel *svLabel() const { return lblSv_; }
  QMenu *statusMenu() const { return menu_; }
  tevqKesaLineEdit *vonField() const { return leVon_; }
  tevqKesaLineEdit *bisField() const { return leBis_; }
  tevqKesaComboBox *statusBox() const { return cbxStatus_; }
  tevqKesaPushButton *setButton() const { return pbSetZr_; }
  tevqKesaPushButton *prevButton() const { return pbPrev_; }
  tevqKesaPushButton *nextButton() const { return pbNext_; }
  tevqKesaLineEdit *kugKrankField() const { return leKugKrank_; }
  // The last day counts computed for the shown month.
  const pers_ufz_tage &lastTage() const { return tage_; }

 public slots:
  void syncXML2Widgets(pers_userdata *pu, bool &err);
  void syncWidgets2XML(pers_userdata *pu, bool &err);
  void onValidate(bool &err);
  void onValidatePage(QWidget *page, bool &err);
  void on_prev();
  void on_next();
  void on_set_zr();
  // id: 1 + the index of the menu item (0 does nothing).
  void on_menu_status(int id);
  void on_le_von();
  void on_le_bis();
  void hdlKNavigateTo(tevqKesaKNav *nav);
  void syncCal();
  void on_day_clicked(tevqKesaPersUfzCalDay *cell);
  void hdlFirmaChanged(int what);
  void hdlConfigChanged();
  void hdlModInfo(tevq_kesa_mod_info kind, const QWidget *w, void *data);

 private:
  void initCbxStatus();
  void initMenuStatus();
  bool typeOffered(const mx_const_ufz *t) const;
  // The shown month is one of the main file's past months.
  bool pastMonth() const;
  int syncCalWidget2List();
  int syncCalList2Widget();
  int syncTageInfo();
  int reSyncCal();
  void showTageInfo(const pers_ufz_tage &t);
  // forCount: unknown codes as ".".
  std::string calUfzDays(bool *anyAbsence, bool forCount = false) const;
  xml2_list *ufzTypes() const;
  // The constants of a year (the current ones, or loaded once and kept);
  // null where this version has none for the year: no other year's stand in.
  const mx_const *constOf(int year);
  void onDateLeft(tevqKesaLineEdit *field);
  // A dates notice of the general page belongs to this page's employee.
  bool ownDates(const QWidget *sender, const tevq_kesa_mod_info_dates *d) const;

  tevqKesaXml *binder_;            // owned
  std::string adat_;
  std::string edat_;
  int mo_ = 1;
  int recordMo_ = 1;
  int year_ = 2025;
  int pnr_ = 0;
  tevqKesaLineEdit *leVon_;        // child
  tevqKesaLineEdit *leBis_;        // child
  tevqKesaComboBox *cbxStatus_;    // child
  tevqKesaPushButton *pbSetZr_;    // child
  tevqKesaPushButton *pbPrev_;     // child
  QLabel *lblMonth_;               // child
  tevqKesaPushButton *pbNext_;     // child
  QLabel *weeks_[6];               // children
  tevqKesaPersUfzCalDay *cells_[42];  // children
  QMenu *menu_;                    // child
  QLabel *lblUrl_;                 // child
  QLabel *lblSt_;                  // child
  QLabel *lblSv_;                  // child
  QLabel *lblKugKrank_;            // child
  tevqKesaLineEdit *leKugStd_;     // child
  tevqKesaLineEdit *leKugFt_;      // child
  tevqKesaLineEdit *leKugKrank_;   // child
  tevqKesaPersUfzCalDay *current_ = nullptr;  // the cell clicked last, a child
  xml2_list *list_ = nullptr;      // owned working copy of UFZ_LIST
  std::string shownDays_;          // the days the calendar showed last (syncCal)
  int shownKey_ = 0;               // of year * 100 + month
  std::set<int> editedMonths_;     // year * 100 + month changed other than on the calendar
  int type_ = 10;
  bool monthUnreadable_ = false;   // the shown past month could not be read
  std::set<int> reportedMonths_;   // months whose unknown codes were reported
  std::map<int, mx_const *> consts_;  // owned constants of other years
  const mx_const *typesFrom_ = nullptr;  // the constants of the choices, not owned
  pers_ufz_tage tage_;
};
