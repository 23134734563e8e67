#pragma once
// The social-insurance page.
// Not available yet: a page of the page protocol that fills and writes
// nothing (tevqKesaPersPage).

#include "tevqKesaPersPage.h"
class tevqKesaPersSv : public tevqKesaPersPage {
 public:
  tevqKesaPersSv(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
  // A second container whose modInfo requests the page also takes.
  void setModInfoPage(QWidget *page) { modInfoPage_ = page; }
  QWidget *modInfoPage() const { return modInfoPage_; }

 private:
  QWidget *modInfoPage_ = nullptr;  // page of another sub tab, not owned
};
