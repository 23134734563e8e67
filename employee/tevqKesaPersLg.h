#pragma once
// The monthly wage page (sub tabs Monatsdaten and Korrektur).
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"

class tevqKesaPersFix;
class tevqKesaPersLg : public tevqKesaPersPage {
 public:
  tevqKesaPersLg(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
  // The fixed wage types page whose rows this page shows.
  void setFixPage(tevqKesaPersFix *fix) { fix_ = fix; }
  tevqKesaPersFix *fixPage() const { return fix_; }

 private:
  tevqKesaPersFix *fix_ = nullptr;  // page of another sub tab, not owned
};
