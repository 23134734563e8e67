/*
 * Builds the page that explains SEPA and offers the check box for running the conversion. It only
 * holds the choice: nothing here reacts to the box, and other code reads its state through
 * checkBox().
 */
#include "tevqKesaSepaWizardSelect.h"

#include <QLabel>

#include "tevqKesaCheckBox.h"

tevqKesaSepaWizardSelect::tevqKesaSepaWizardSelect(QWidget *wizard, tevqKesaIf *kesa)
    : tevqKesaDialog(wizard, kesa, "sepa_wizard_select") {
  resize(800, 230);
  initOnlineHelp("sepa_wizard_select", nullptr, false);
  cb_conversion = new tevqKesaCheckBox("Umstellung jetzt durchführen", this);
  cb_conversion->setGeometry(10, 5, 260, 25);
  cb_conversion->setHelp(":cb_conversion");
  // Checked from the start, so the conversion is chosen unless the user clears the box.
  cb_conversion->setChecked(true);
  lb_desc = new QLabel(this);
  lb_desc->setGeometry(10, 30, 780, 190);
  lb_desc->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lb_desc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The text below is one long paragraph without line breaks, so it needs wrapping to fit the 780
  // pixel width.
  lb_desc->setWordWrap(true);
  lb_desc->setText(QString::fromLatin1(
      "SEPA steht für Single European Payments Area. Es soll zukünftig das "
      "Standard-Bankenclearing in den teilnehmenden europäischen Staaten sein. Dabei wird es "
      "keine Unterscheidung mehr zwischen In- und Auslandsüberweisungen geben. An die Stelle der "
      "dt. Kontonummer tritt die International Bank Account Number (IBAN) und an die Stelle der "
      "dt. Bankleitzahl tritt der Bank Identifier Code (BIC)."));
}
