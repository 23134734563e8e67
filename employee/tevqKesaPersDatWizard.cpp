#include "tevqKesaPersDatWizard.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

tevqKesaPersDatWizard::tevqKesaPersDatWizard(tevqKesaIf *kesa, int pnr, const char *edat,
                                             const char *adat, bool korr, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "tevqKesaPersDatWizard", true),
      pnr_(pnr),
      edat_(edat ? edat : ""),
      adat_(adat ? adat : ""),
      korr_(korr) {
  setWindowTitle(QStringLiteral("Ein-/Austrittsdatum"));
  auto *box = new QVBoxLayout(this);
  auto *text = new QLabel(
      QStringLiteral("Der Ein-/Austrittsdatums-Assistent ist in dieser Version noch nicht "
                     "verfügbar."),
      this);
  text->setWordWrap(true);
  box->addWidget(text);
  auto *close = new QPushButton(QStringLiteral("&Schließen"), this);
  connect(close, &QPushButton::clicked, this, &tevqKesaPersDatWizard::reject);
  box->addWidget(close);
  ok_ = true;
}

int tevqKesaPersDatWizard::performToDo(tevqKesaPersCommon *, bool *created) {
  if (created) *created = false;
  return 0;
}

int tevqKesaPersDatWizard::performToDoMx2(tevqKesaPersCommon *page, bool *created) {
  return performToDo(page, created);
}
