#pragma once
// The monthly page "Erstattung AAG": the employer's reimbursement
// applications of the processed month (illness with continued pay,
// employment ban, maternity), made and changed through the reimbursement
// wizard and kept in step with the absence calendar of the same sub tab,
// and the maternity-benefit supplement (FL_MSGZ with its six fields).
// Every row carries its own copy of one application; the record changes
// only on write-back.

#include <memory>
#include <string>

#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaKNav.h"

class QLabel;
class QTreeWidgetItem;
class tevqKesaCheckBox;
class tevqKesaLineEdit;
class tevqKesaListView;
class tevqKesaPersAbsentFields;
class tevqKesaPersTab2Sub;
class tevqKesaPersUfz;
class tevqKesaPushButton;
class tevqKesaXml;
struct l_xml2_el_personal;
struct l_xml2_el_personal_erst;

class tevqKesaPersErst : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaPersErst(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, tevqKesaPersUfz *ufz);
  ~tevqKesaPersErst() override;

  tevqKesaPersUfz *ufzPage() const { return ufz_; }
  // Marks the application's days of the processed month with the code of
  // its kind, or with unlink clears them; 0 on success.
  int syncAAG2UFZ(const l_xml2_el_personal_erst *erst, bool unlink);
  static QStringList lvErstTexts(const l_xml2_el_personal_erst *erst);
  void syncControls();

  static l_xml2_el_personal_erst *erstOf(QTreeWidgetItem *item);
  tevqKesaListView *listView() const { return lv_; }
  tevqKesaPushButton *newButton() const { return pbNew_; }
  tevqKesaPushButton *changeButton() const { return pbChange_; }
  tevqKesaPushButton *deleteButton() const { return pbDel_; }
  tevqKesaCheckBox *msgzBox() const { return cbMsgz_; }
  tevqKesaLineEdit *msgzField(int i) const { return msgz_[i]; }
  int seqnr() const { return seqnr_; }
  int month() const { return month_; }

 public slots:
  void on_pb_new();
  void on_pb_new(const char *text);
  void on_erst_selected(QTreeWidgetItem *item);
  void lvErstCurrentChanged(QTreeWidgetItem *item);
  void hdlFirmaChanged(int flags);
  void syncXML2Widgets(pers_userdata *pu, bool &fail);
  void syncWidgets2XML(pers_userdata *pu, bool &fail);
  void onValidate(bool &fail);
  void hdlKNavigateTo(tevqKesaKNav *nav);
  void on_pb_change();
  void on_pb_del();
  void on_cb_fl_msgz();

 private:
  QTreeWidgetItem *addRow(const l_xml2_el_personal_erst *erst);
  // The rows from the record's ERST_LIST, and the list from the rows; 0 on
  // success.
  int syncLvErstXML2Widgets(const l_xml2_el_personal *p);
  int syncLvErstWidgets2XML(l_xml2_el_personal *p);

  tevqKesaPersUfz *ufz_;  // page of the same sub tab, not owned, may be null
  tevqKesaXml *binder_;   // owned
  std::unique_ptr<tevqKesaPersAbsentFields> absent_;  // FL_MSGZ left alone
  QLabel *lblList_;
  tevqKesaListView *lv_;
  tevqKesaPushButton *pbNew_, *pbChange_, *pbDel_;
  tevqKesaCheckBox *cbMsgz_;
  tevqKesaLineEdit *msgz_[6] = {};
  int seqnr_ = 0;   // highest SEQNR seen; never falls while the page lives
  int month_ = 0;   // processed month (the year is the current period's)
  int kind_ = 0;    // file kind of the record last shown
  std::string lastMsgz_;
};
