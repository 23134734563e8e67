/*
 * Runs the four wizard pages as tabs over one contract. The constructor sends the contract to the
 * pages by signal, on_complete() lets them object before the dialog is accepted, and the caller
 * then fetches the values with syncWidgets2XML().
 */
#include "tevqKesaPersBavEdit.h"

#include <QPushButton>

#include "ke_xml_bav.h"
#include "tevqKesaPersBavWizardSeite1.h"
#include "tevqKesaPersBavWizardSeite2.h"
#include "tevqKesaPersBavWizardSeite3.h"
#include "tevqKesaPersBavWizardSeite4.h"
#include "tevq_err.h"

tevqKesaPersBavEdit::tevqKesaPersBavEdit(QWidget *parent, tevqKesaIf *kesa,
                                         l_xml2_el_personal_bav *contract)
    : tevqKesaTabDialog(parent, kesa, "a1_edit", true) {
  TEVQ_ASSERT(contract);
  setWindowTitle(QStringLiteral("BAV bearbeiten"));
  pages_[0] = new tevqKesaPersBavWizardSeite1(this);
  pages_[1] = new tevqKesaPersBavWizardSeite2(this);
  pages_[2] = new tevqKesaPersBavWizardSeite3(this);
  pages_[3] = new tevqKesaPersBavWizardSeite4(this);
  addTab(pages_[0], QStringLiteral("Seite 1"));
  addTab(pages_[1], QStringLiteral("Seite 2"));
  addTab(pages_[2], QStringLiteral("Seite 3"));
  addTab(pages_[3], QStringLiteral("Seite 4"));
  setOkButton(QString());
  setCancelButton(QStringLiteral("Abbrechen"));
  setApplyButton(QStringLiteral("Schließen"));
  connect(this, &tevQTabDialog::applyButtonPressed, this, &tevqKesaPersBavEdit::on_complete);
  adjustSize();
  bool err = false;
  // Comes after the pages are built, as a signal reaches only slots that are already connected.
  emit syncXML2Widgets(contract, err);
  if (err) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  ok_ = true;
}

int tevqKesaPersBavEdit::syncWidgets2XML(l_xml2_el_personal_bav *p) {
  TEVQ_ASSERT(p);
  bool err = false;
  // The second argument selects the signal of the same name, so this is no recursion.
  emit syncWidgets2XML(p, err);
  return 0;
}

void tevqKesaPersBavEdit::on_complete() {
  // The dialog stays open if either check fails.
  if (validateFails()) return;
  bool err = false;
  emit validate(err);
  if (!err) accept();
}
