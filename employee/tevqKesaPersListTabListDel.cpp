#include "tevqKesaPersListTabListDel.h"

#include <QTreeWidgetItem>

#include "pers_userdata.h"
#include "tevq_err.h"

tevqKesaPersListTabListDel::tevqKesaPersListTabListDel(tevqKesaPersListTabImpl *tab,
                                                       tevqKesaIf *kesa)
    : tevqKesaPersListTabList(tab, kesa) {}

void tevqKesaPersListTabListDel::syncDisplay(pers_userdata *pu) {
  TEVQ_ASSERT(pu && pu->p);
  if (QTreeWidgetItem *item = findPnr(pu->pnr)) fillMainRow(item, userdataOf(item));
}
