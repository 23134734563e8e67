#pragma once
// The page of eAU queries.
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"
class tevqKesaEAUAbfrage : public tevqKesaPersPage {
 public:
  tevqKesaEAUAbfrage(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
};
