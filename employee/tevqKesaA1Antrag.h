#pragma once
// The page of A1 applications.
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"
class tevqKesaA1Antrag : public tevqKesaPersPage {
 public:
  tevqKesaA1Antrag(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
};
