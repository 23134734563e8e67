/*
 * Runs a one-page wizard whose window title counts steps. The counters are static and thus shared
 * by all instances, so the constructor resets them. showPage() counts a step, while back() returns
 * to the start page without counting.
 */
#include "tevqKesaPersSv23cWizard.h"

#include <QPushButton>

#include "tevqKesaPersSv23cWizardSt.h"

namespace {

const QString sv23cCaption() { return QStringLiteral("SV-Assistent Einkommen n.§23C/ Schritt"); }

}  // namespace

int tevqKesaPersSv23cWizard::sv23c_selection = 0;
int tevqKesaPersSv23cWizard::stepNr = 0;
int tevqKesaPersSv23cWizard::stepCount = 1;

tevqKesaPersSv23cWizard::tevqKesaPersSv23cWizard(tevqKesaIf *kesa)
    : tevqKesaWizard(nullptr, kesa, "sv23c_wizard", true) {
  // Reset before addPage(), which already triggers showPage() and makes the title " 1 von 1".
  sv23c_selection = 0;
  stepNr = 0;
  stepCount = 1;
  finishButton()->setText(QStringLiteral("Ende"));
  resize(410, 380);
  setWindowTitle(sv23cCaption());
  start_ = new tevqKesaPersSv23cWizardSt(this);
  addPage(start_, QStringLiteral("Assistentenstart"));
  start_->initOnlineHelp("sv23c_wizard", nullptr, false);
  setFinishEnabled(start_, true);
}

tevqKesaPersSv23cWizard::~tevqKesaPersSv23cWizard() = default;

QString tevqKesaPersSv23cWizard::stepText(int addStep, int addCount) {
  stepNr += addStep;
  stepCount += addCount;
  return QStringLiteral(" %1 von %2").arg(stepNr).arg(stepCount).left(20);
}

void tevqKesaPersSv23cWizard::showPage(QWidget *) {
  // The base shows the first page as it is added: that is the first showing.
  const bool first = !shown_;
  shown_ = true;
  // A repeated call on the start page just reveals the back button and leaves the step number
  // alone.
  if (!first && currentPage() == start_) {
    backButton()->show();
    return;
  }
  if (first) backButton()->hide();
  setWindowTitle(sv23cCaption() + stepText(1, 0));
  sv23c_selection = 0;
  if (start_) tevqKesaWizard::showPage(start_);
}

void tevqKesaPersSv23cWizard::back() {
  backButton()->hide();
  setWindowTitle(sv23cCaption() + stepText(0, 0));
  sv23c_selection = 0;
  // Calls the base directly, since the override would return early or count another step.
  tevqKesaWizard::showPage(start_);
}

void tevqKesaPersSv23cWizard::accept() { tevqKesaWizard::accept(); }
