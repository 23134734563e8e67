#pragma once
// The absence calendar page.
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"
class tevqKesaPersUfz : public tevqKesaPersPage {
 public:
  tevqKesaPersUfz(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
};
