#pragma once
// The list "Ausgeschieden": the employees who left. Its one action,
// "Korrektur/Wiedereintritt", brings an employee back into the current
// list: as a re-entry under the same or a new personnel number (through the
// re-entry dialog, tevqKesaPersCpPersonal.h), or to correct payrolls made
// already (IS_KORR).

#include "tevqKesaPersListTabList.h"

class tevqKesaPushButtonPixmap;

class tevqKesaPersListTabListDel : public tevqKesaPersListTabList {
  Q_OBJECT

 public:
  tevqKesaPersListTabListDel(tevqKesaPersListTabImpl *tab, tevqKesaIf *kesa);

  void syncDisplay(pers_userdata *pu) override;
  // The button works on a row the user may see, as the current list's do.
  void syncControls() override;
  tevqKesaPushButtonPixmap *weintrButton() const { return pbWeintr_; }

 private slots:
  void on_pb_weintr();

 private:
  void reEntry(QTreeWidgetItem *item, pers_userdata *pu);
  void correction(QTreeWidgetItem *item, pers_userdata *pu);
  void removeRow(QTreeWidgetItem *item);

  tevqKesaPushButtonPixmap *pbWeintr_ = nullptr;  // child
};
