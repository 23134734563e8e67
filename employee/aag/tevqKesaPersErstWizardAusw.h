#pragma once
// Result page of the reimbursement wizard: the checks of the application
// against the employee's entry date, the processed month and the rules of
// its kind, shown as a list of problems (nothing can be saved) or as a
// summary (saved with "Speichern").

#include <string>

#include "tevqKesaDialog.h"

class tevQTextBrowser;
class tevqKesaPersErstWizard;

class tevqKesaPersErstWizardAusw : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaPersErstWizardAusw(tevqKesaPersErstWizard *wizard, int month);

  // Runs the checks, fills the browser and sets the finish button.
  void setErst();
  int saveErst() { return 0; }
  // The text shown by the last setErst, and whether it found a problem.
  const std::string &text() const { return text_; }
  bool hasProblems() const { return problems_; }
  tevQTextBrowser *browser() const { return browser_; }

 private:
  tevqKesaPersErstWizard *wizard_;  // the parent
  int month_;
  tevQTextBrowser *browser_;  // child
  std::string text_;
  bool problems_ = false;
};
