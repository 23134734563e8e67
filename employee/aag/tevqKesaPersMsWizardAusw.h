#pragma once
// The result page of the maternity-benefit-supplement wizard ("Mutterschaftsgeld"):
// checks the answers, shows the problems or the figures, and saves them into
// the employee's master file.

#include <string>

#include "tevqKesaDialog.h"

class tevQTextBrowser;
class tevqKesaPersMsWizard;

class tevqKesaPersMsWizardAusw : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaPersMsWizardAusw(tevqKesaPersMsWizard *wizard);

  // Computes the result from the answers, shows it and enables "Speichern"
  // only for a result without problems.
  void setMS();
  // Writes the result into the employee's master file: 0, or 1 with the
  // reason on the application's error stack (nothing was written then).
  int saveMS();

  bool ok() const { return ok_; }
  int sFristState() const { return s_frist_state; }
  const std::string &sFristBeg() const { return s_frist_beg; }
  const std::string &sFristEnd() const { return s_frist_end; }
  tevQTextBrowser *browser() const { return browser_; }

 private:
  tevqKesaPersMsWizard *wizard_;
  tevQTextBrowser *browser_;
  int s_frist_state = 0;
  std::string s_frist_beg, s_frist_end;
  bool ok_ = false;
};
