#pragma once
// The master-data page "Extras 2"; shown while one of its module field
// groups is active.
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"
class tevqKesaPersStammExtra2 : public tevqKesaPersPage {
 public:
  tevqKesaPersStammExtra2(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
};
