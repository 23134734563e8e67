#pragma once
// The company-pension contracts page.
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"
class tevqKesaPersBavFix : public tevqKesaPersPage {
 public:
  tevqKesaPersBavFix(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
};
