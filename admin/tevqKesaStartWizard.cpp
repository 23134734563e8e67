/*
 * Runs a wizard of one page and keeps the user's selection for the caller. Both accept() and a
 * valid next() end by storing the page's selection in choice_, which stays 0 until then.
 */
#include "tevqKesaStartWizard.h"

#include <QPushButton>

#include "tev_estack.h"
#include "tevqKesaStartWizardSelect.h"
#include "tevq_err.h"
#include "tevq_version.h"

tevqKesaStartWizard::tevqKesaStartWizard(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaWizard(parent, kesa, "start_wizard", true) {
  resize(410, 330);
  setWindowTitle(QString::fromLatin1("t.e.v. KesaOnline - Start"));
  // Set before showPage() runs, which compares the page shown with select_.
  select_ = new tevqKesaStartWizardSelect(this, kesa);
  addPage(select_, QString::fromLatin1("Willkommen bei KesaOnline %1!").arg(QString::fromLatin1(ke_version())));
  finishButton()->setText(QString::fromLatin1("Weiter"));
  showPage(select_);
  constructed_ = true;
}

tevqKesaStartWizard::~tevqKesaStartWizard() = default;

void tevqKesaStartWizard::accept() {
  // Stored before the base class ends the dialog, so choice() is already valid by then.
  choice_ = select_->getSelected();
  tevqKesaWizard::accept();
}

void tevqKesaStartWizard::next() {
  // Any other page counts as 0, which like 2 is no valid choice and ends in the assertion below.
  const int c = currentPage() == select_ ? select_->getSelected() : 0;
  if (c == 1 || c == 3 || c == 4 || c == 5) {
    accept();
    return;
  }
  tevq_err("%s: unrecoverable Error - abort", TEV_LOC);
  TEVQ_ASSERT(!"start wizard page");
}

void tevqKesaStartWizard::showPage(QWidget *page) {
  // The base call comes first so that the button settings below have the last word.
  tevqKesaWizard::showPage(page);
  backButton()->setVisible(page != select_);
  setNextEnabled(page, true);
  setFinishEnabled(page, true);
  // One page: its finish button, named "Weiter", goes on with the choice;
  // the wizard's own next button would be a second "Weiter" leading nowhere.
  nextButton()->hide();
  finishButton()->setDefault(true);
}

void tevqKesaStartWizard::back() {
  tevq_err("%s: unrecoverable Error - abort", TEV_LOC);
  TEVQ_ASSERT(!"start wizard back");
}
