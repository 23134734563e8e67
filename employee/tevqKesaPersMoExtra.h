#pragma once
// The monthly page "Extras" (flag 1: in the correction sub tab).
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"
class tevqKesaPersMoExtra : public tevqKesaPersPage {
 public:
  tevqKesaPersMoExtra(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, int flag);
  int flag() const { return flag_; }

 private:
  int flag_;
};
