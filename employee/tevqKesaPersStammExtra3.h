#pragma once
// The master-data page "Extras 3"; shown while one of its module field
// groups is active.
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"
class tevqKesaPersStammExtra3 : public tevqKesaPersPage {
 public:
  tevqKesaPersStammExtra3(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
};
