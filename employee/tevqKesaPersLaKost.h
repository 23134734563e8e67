#pragma once
// The dialog "Lohnarten Kostenstellenaufteilung": the employee's cost-centre
// splits, one row per wage type with up to five pairs of cost centre and
// percentage. It works on copies of the records; the fixed wage types page
// takes the rows back with syncWidgets2XML after "&Übernehmen".

#include "tevqKesaDialog.h"

class QLabel;
class QPushButton;
class QTreeWidgetItem;
class tevqKesaLineEdit;
class tevqKesaListView;
class tevqKesaXml;
struct l_xml2_el_personal_la_kost;
struct xml2_list;

class tevqKesaPersLaKost : public tevqKesaDialog {
  Q_OBJECT

 public:
  // page: the fixed wage types page; list: the working copy of LA_KOST_LIST
  // (not changed here; null: none yet).
  tevqKesaPersLaKost(tevqKesaDialog *page, xml2_list *list);
  ~tevqKesaPersLaKost() override;

  bool isOk() const { return ok_; }
  void setModuleFields() override;
  // Replaces *list by copies of the rows' records in row order; true on failure.
  bool syncWidgets2XML(xml2_list **list);

  tevqKesaListView *listView() const { return lv_; }
  static l_xml2_el_personal_la_kost *recordOf(QTreeWidgetItem *item);
  // The seven row texts of a split.
  void setRowTexts(QTreeWidgetItem *item) const;
  tevqKesaLineEdit *laField() const { return leLa_; }
  QPushButton *newButton() const { return pbNew_; }
  QPushButton *editButton() const { return pbEdit_; }
  QPushButton *deleteButton() const { return pbDel_; }
  QPushButton *okButton() const { return pbOk_; }
  QPushButton *cancelButton() const { return pbCancel_; }

 public slots:
  void on_new(const char *la);
  void on_new();
  void on_edit();
  void on_del();

 private slots:
  void init();
  void complete();
  void lvCurrentChanged(QTreeWidgetItem *item);
  void on_select(QTreeWidgetItem *item);
  void on_le_la();

 private:
  int initLv(xml2_list *list);
  void syncControls();

  bool ok_ = false;
  tevqKesaDialog *page_;       // not owned
  tevqKesaXml *binder_;        // owned
  tevqKesaListView *lv_;       // child
  QPushButton *pbNew_;         // child
  QPushButton *pbEdit_;        // child
  QPushButton *pbDel_;         // child
  tevqKesaLineEdit *leLa_;     // child
  QLabel *lblLa_;              // child
  QPushButton *pbCancel_;      // child
  QPushButton *pbOk_;          // child
};
