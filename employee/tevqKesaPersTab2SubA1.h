#pragma once
// The sub tab "A1-Verfahren" with its one page "A1-Anträge" (tevqKesaA1Antrag),
// made by the record screen while the module "a1" is on.

#include "tevqKesaPersTab2Sub.h"

class tevqKesaA1Antrag;

class tevqKesaPersTab2SubA1 : public tevqKesaPersTab2Sub {
  Q_OBJECT

 public:
  tevqKesaPersTab2SubA1(tevqKesaPersTab2Impl *parent, tevqKesaIf *kesa);
  tevqKesaA1Antrag *page() const { return page_; }

 private:
  tevqKesaA1Antrag *page_;  // child
};
