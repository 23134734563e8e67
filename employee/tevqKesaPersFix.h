#pragma once
// The fixed wage types page.
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"
class tevqKesaPersFix : public tevqKesaPersPage {
 public:
  tevqKesaPersFix(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
};
