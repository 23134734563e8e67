#pragma once
// The sub tab "A1-Verfahren" with its one page "A1-Anträge" (tevqKesaA1Antrag).

#include "tevqKesaPersTab2Sub.h"

class tevqKesaA1Antrag;

class tevqKesaPersTab2SubA1 : public tevqKesaPersTab2Sub {
  Q_OBJECT

 public:
  tevqKesaPersTab2SubA1(tevqKesaPersTab2Impl *parent, tevqKesaIf *kesa);

 private:
  tevqKesaA1Antrag *page_;  // child
};
