#pragma once
// Stand-in for the company-pension wizard until the benefit wizards are
// built: its four pages in one dialog. On "Fertigstellen" it saves the open
// windows, reads the employee's master file, lets the pages fill a new
// contract (numbered one above the highest SEQNR), appends it to BAV_LIST
// and writes the file. It hands no record back.

#include "tevqKesaDialog.h"

class QPushButton;
class tevqKesaPersBavWizardPage;

class tevqKesaPersBavWizard : public tevqKesaDialog {
  Q_OBJECT

 public:
  // pnr: the employee (0: the main window's current employee).
  explicit tevqKesaPersBavWizard(tevqKesaIf *kesa, int pnr = 0, QWidget *parent = nullptr);

  bool isOk() const { return ok_; }
  tevqKesaPersBavWizardPage *page(int i) const { return pages_[i]; }
  QPushButton *finishButton() const { return pbFinish_; }

 private slots:
  void on_finish();

 private:
  int appendContract();

  int pnr_;
  bool ok_ = false;
  tevqKesaPersBavWizardPage *pages_[4] = {};  // children
  QPushButton *pbFinish_;                     // child
};
