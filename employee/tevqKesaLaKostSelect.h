#pragma once
// The dialog "Aufteilung von Lohnart kopieren": the splits of the list
// dialog (as they stand, also unsaved ones) except the wage type being
// edited; the chosen one is handed back, nothing is changed here.

#include "tevqKesaDialog.h"

class QPushButton;
class QTreeWidgetItem;
class tevqKesaListView;
class tevqKesaPersLaKost;
struct l_xml2_el_personal_la_kost;

class tevqKesaLaKostSelect : public tevqKesaDialog {
  Q_OBJECT

 public:
  // la: the wage-type number left out (-1: none).
  tevqKesaLaKostSelect(tevqKesaPersLaKost *list, int la);

  bool isOk() const { return ok_; }
  // The record of the current row (a record of the list dialog); null without one.
  l_xml2_el_personal_la_kost *getSelected() const;
  tevqKesaListView *listView() const { return lv_; }
  QPushButton *takeButton() const { return pbTake_; }

 private slots:
  void init();
  void on_select(QTreeWidgetItem *item);
  void lvCurrentChanged(QTreeWidgetItem *item);

 private:
  tevqKesaPersLaKost *list_;  // not owned
  int la_;
  bool ok_ = false;
  tevqKesaListView *lv_;      // child
  QPushButton *pbTake_;       // child
};
