/*
 * Lays out two fixed labels on the page and takes the kesa interface from the wizard, or null when
 * it is created without one.
 */
#include "tevqKesaPersSv23cWizardSt.h"

#include <QLabel>

#include "tevqKesaPersSv23cWizard.h"

tevqKesaPersSv23cWizardSt::tevqKesaPersSv23cWizardSt(tevqKesaPersSv23cWizard *wizard)
    : tevqKesaDialog(wizard, wizard ? wizard->kesaIf() : nullptr, "sv23c_wizard_st") {
  resize(400, 300);
  auto *head = new QLabel(QStringLiteral("<qt>Assistent Par. 23C</qt>"), this);
  head->setGeometry(10, 10, 360, 35);
  auto *text = new QLabel(QStringLiteral("<qt>Platz des Erläuterungstextes</qt>"), this);
  text->setGeometry(10, 140, 360, 40);
}
