#pragma once
// The master-data page "Extras"; shown while one of its module field groups
// is active.
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"
class tevqKesaPersStammExtra : public tevqKesaPersPage {
 public:
  tevqKesaPersStammExtra(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
};
