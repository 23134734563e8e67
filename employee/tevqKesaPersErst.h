#pragma once
// The page of employer reimbursement applications; it works with the
// absence calendar page of its sub tab.
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"

class tevqKesaPersUfz;
class tevqKesaPersErst : public tevqKesaPersPage {
 public:
  tevqKesaPersErst(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, tevqKesaPersUfz *ufz);
  tevqKesaPersUfz *ufzPage() const { return ufz_; }

 private:
  tevqKesaPersUfz *ufz_;  // page of the same sub tab, not owned
};
