#pragma once
// The sub tab "eAU" with its one page "eAU" (tevqKesaEAUAbfrage).

#include "tevqKesaPersTab2Sub.h"

class tevqKesaEAUAbfrage;

class tevqKesaPersTab2SubEAU : public tevqKesaPersTab2Sub {
  Q_OBJECT

 public:
  tevqKesaPersTab2SubEAU(tevqKesaPersTab2Impl *parent, tevqKesaIf *kesa);

 private:
  tevqKesaEAUAbfrage *page_;  // child
};
