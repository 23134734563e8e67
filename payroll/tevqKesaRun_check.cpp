// The run dialog's use of the control check: one embedded, hidden check
// object for the life of the dialog.

#include <algorithm>

#include "tevqKesaK.h"
#include "tevqKesaRun.h"

void tevqKesaRun::runCheck() {
  if (!k_) {
    k_ = new tevqKesaK(this, kesa, true);
    k_->hide();
  }
  k_->start();
  int hints = 0, errors = 0, allowed = 0;
  k_->cnt(&hints, &errors, &allowed);
  // A check that did not run (its period's year has no payroll constants,
  // or it failed) clears nothing for the run.
  if (k_->refused() || !k_->lastError().empty()) errors = std::max(errors, 1);
  setCheckResult(hints, errors, allowed, k_->statusText(), k_->fmtText());
}

int tevqKesaRun::checkNav(const QString &href, QWidget **target) {
  if (target) *target = nullptr;
  if (!k_) return 0;
  return k_->kNav(href, target);
}

void tevqKesaRun::printCheck() {
  if (k_) k_->doPrint();
}
