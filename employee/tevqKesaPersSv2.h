#pragma once
// The second social-insurance page (flag 1: correction).
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"
class tevqKesaPersSv2 : public tevqKesaPersPage {
 public:
  tevqKesaPersSv2(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, int flag);
  int flag() const { return flag_; }

 private:
  int flag_;
};
