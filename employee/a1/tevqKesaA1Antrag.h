#pragma once
// The page "A1-Anträge" of the sub tab "A1-Verfahren": the employee's A1
// applications with their kind, period, country and the two states "Storno"
// and "Gesendet"; new (wizard), open (edit dialog), delete, cancel and
// withdraw a cancellation. Every row carries its own copy of one
// application; the employee record is rebuilt from the rows, in their
// order, on write-back.

#include <QStringList>

#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaKNav.h"

class QTreeWidgetItem;
class tevQListViewItem;
class tevqKesaListView;
class tevqKesaPersTab2Sub;
class tevqKesaPushButton;
class tevqKesaPushButtonPixmap;
struct l_xml2_el_a1_antrag;

class tevqKesaA1Antrag : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaA1Antrag(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);

  bool isOk() const { return ok_; }
  // The six column texts of an application.
  QStringList fmtLvItem(const l_xml2_el_a1_antrag *a1) const;
  // A new row with a copy of the application, numbered after the highest
  // number in the list when the copy has none.
  tevQListViewItem *addLvItem(const l_xml2_el_a1_antrag *a1);
  void syncControls();

  static l_xml2_el_a1_antrag *a1Of(QTreeWidgetItem *item);
  tevqKesaListView *listView() const { return lv_; }
  tevqKesaPushButtonPixmap *newButton() const { return pbNew_; }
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

 private:
  void setTexts(QTreeWidgetItem *item, int from);

  tevqKesaListView *lv_;             // child
  tevqKesaPushButtonPixmap *pbNew_;  // child
  tevqKesaPushButton *pbEdit_;       // child
  tevqKesaPushButton *pbDel_;        // child
  bool ok_ = false;
};
