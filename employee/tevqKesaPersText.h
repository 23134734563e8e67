#pragma once
// The pay-slip texts: monthly variant or master-data variant.
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"
class tevqKesaPersText : public tevqKesaPersPage {
 public:
  tevqKesaPersText(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, bool stamm);
};
