#pragma once
// The entry/exit date wizard of an employee. This program does not have it
// yet: the dialog says so and is never accepted, so no date changes and no
// recalculation file is made.

#include <string>

#include "tevqKesaDialog.h"

class tevqKesaPersCommon;

class tevqKesaPersDatWizard : public tevqKesaDialog {
  Q_OBJECT

 public:
  // pnr: the employee; edat, adat: the entry and exit date shown (null:
  // empty); korr: the record is a correction.
  tevqKesaPersDatWizard(tevqKesaIf *kesa, int pnr, const char *edat, const char *adat, bool korr,
                        QWidget *parent = nullptr);

  bool isOk() const { return ok_; }
  // Carry out the to-do list of an accepted run on the general page; *created
  // tells whether new-calculation or correction months were made. 0, or 1
  // with lines on the application's error stack.
  int performToDo(tevqKesaPersCommon *page, bool *created);
  int performToDoMx2(tevqKesaPersCommon *page, bool *created);

  int pnr() const { return pnr_; }
  bool korr() const { return korr_; }
  const std::string &edat() const { return edat_; }
  const std::string &adat() const { return adat_; }

 private:
  int pnr_;
  std::string edat_, adat_;
  bool korr_;
  bool ok_ = false;
};
