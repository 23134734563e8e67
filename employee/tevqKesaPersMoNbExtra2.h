#pragma once
// The page "Extras 2" of the correction sub tab; shown while one of its
// module field groups is active.
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"
class tevqKesaPersMoNbExtra2 : public tevqKesaPersPage {
 public:
  tevqKesaPersMoNbExtra2(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
};
