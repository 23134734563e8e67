#pragma once
// The tax page.
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"
class tevqKesaPersSteuer : public tevqKesaPersPage {
 public:
  tevqKesaPersSteuer(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
};
