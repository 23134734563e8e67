#pragma once
// The sub tab "eAU" with its one page "eAU" (tevqKesaEAUAbfrage), made by
// the record screen while the module "eau" is on.

#include "tevqKesaPersTab2Sub.h"

class tevqKesaEAUAbfrage;

class tevqKesaPersTab2SubEAU : public tevqKesaPersTab2Sub {
  Q_OBJECT

 public:
  tevqKesaPersTab2SubEAU(tevqKesaPersTab2Impl *parent, tevqKesaIf *kesa);
  tevqKesaEAUAbfrage *page() const { return page_; }

 private:
  tevqKesaEAUAbfrage *page_;  // child
};
