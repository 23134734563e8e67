#pragma once
// The list "Ausgeschieden": the employees who left. Correcting and
// re-entering a left employee come with the re-entry dialog; until then the
// list shows and selects its rows.

#include "tevqKesaPersListTabList.h"

class tevqKesaPersListTabListDel : public tevqKesaPersListTabList {
  Q_OBJECT

 public:
  tevqKesaPersListTabListDel(tevqKesaPersListTabImpl *tab, tevqKesaIf *kesa);

  void syncDisplay(pers_userdata *pu) override;
};
