/*
 * Shows a page without any input: a fixed-size dialog whose single text browser says that the
 * application goes out with the next payroll run.
 */
#include "tevqKesaA1AntragWizardDone.h"

#include "tevQTextBrowser.h"
#include "tevq_text.h"

tevqKesaA1AntragWizardDone::tevqKesaA1AntragWizardDone(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa, "a1_wizard_done") {
  resize(800, 600);
  initOnlineHelp("a1_wizard", nullptr, false);
  auto *tb = new tevQTextBrowser(this);
  tb->setGeometry(10, 10, 775, 525);
  tb->setText(
      tevq_l1("<qt>Der Antrag wird mit der nächsten (vorläufigen) Abrechnung übermittelt.</qt>"));
}
