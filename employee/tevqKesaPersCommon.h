#pragma once
// The general master-data page (flag 1: the hidden copy of the correction
// sub tab).
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"
class tevqKesaPersCommon : public tevqKesaPersPage {
 public:
  tevqKesaPersCommon(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, int flag);
  int flag() const { return flag_; }
  // The entry/exit date wizard (not available yet: the user is told).
  void datWizard();

 private:
  int flag_;
};
