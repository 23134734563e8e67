#pragma once
// The page "eAU": the employee's queries for electronic sick notes with
// their processing status, merged at every fill with the insurers' answers
// from the run results; new, edit or view, delete, cancel and revoke a
// cancellation. Every row carries its own copy of one query; the employee
// record is rebuilt from the rows on write-back, without the answers.

#include <string>

#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaKNav.h"

class QTreeWidgetItem;
class tevqKesaCheckBox;
class tevqKesaListView;
class tevqKesaPersTab2Sub;
class tevqKesaPushButton;
struct l_xml2_el_eau_abfrage;

class tevqKesaEAUAbfrage : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaEAUAbfrage(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);

  bool isOk() const { return ok_; }

  // The status text of a query. A status this program does not know (a
  // newer version's, a damaged file's) reads "?" with its key.
  static std::string getStatusDesc(const l_xml2_el_eau_abfrage *query);
  // True for a known status key.
  static bool isKnownStatus(const char *status);
  // Status "2" with an answer whose KZ_AKTUELLE_AU is kz.
  static bool antwortMeldungContainsKzAktuelleAU(const l_xml2_el_eau_abfrage *query,
                                                 const char *kz);
  int getNextSeqNr() const;
  static void fmtLvItem(const l_xml2_el_eau_abfrage *query, QString &col0, QString &col1,
                        QString &col2);
  // A new row with a copy of the query (the caller keeps its record).
  QTreeWidgetItem *addLvItem(const l_xml2_el_eau_abfrage *query);
  void syncControls();

  static l_xml2_el_eau_abfrage *queryOf(QTreeWidgetItem *item);
  tevqKesaListView *listView() const { return lv_; }
  tevqKesaCheckBox *archiveBox() const { return cbArch_; }
  tevqKesaPushButton *newButton() const { return pbNew_; }
  tevqKesaPushButton *editButton() const { return pbEdit_; }
  tevqKesaPushButton *deleteButton() const { return pbDel_; }

 public slots:
  void syncWidgets2XML(pers_userdata *pu, bool &fail);
  void syncXML2Widgets(pers_userdata *pu, bool &fail);
  void hdlKNavigateTo(tevqKesaKNav *nav);
  void on_ok();
  void on_pb_new();
  void on_pb_edit();
  void on_pb_del();
  void on_lv_select(QTreeWidgetItem *item);
  void on_lv_changed(QTreeWidgetItem *item);
  void on_cb_fl_show_eau_arch(bool on);
  void onValidate(bool &fail);

 private:
  void showFirstVisible();
  void refreshRow(QTreeWidgetItem *item);
  bool hiddenByArchive(const l_xml2_el_eau_abfrage *query) const;

  tevqKesaListView *lv_;         // child
  tevqKesaCheckBox *cbArch_;     // child
  tevqKesaPushButton *pbNew_;    // child
  tevqKesaPushButton *pbEdit_;   // child
  tevqKesaPushButton *pbDel_;    // child
  bool ok_ = false;
};
