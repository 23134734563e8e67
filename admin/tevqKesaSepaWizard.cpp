/*
 * Leads the user through two pages, a choice with a check box and the page that converts and shows
 * the result. next() accepts at once when the box is off; otherwise it shows the second page and
 * has a timer start the conversion there.
 */
#include "tevqKesaSepaWizard.h"

#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "tevqKesaCheckBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaSepaWizardDo.h"
#include "tevqKesaSepaWizardSelect.h"

tevqKesaSepaWizard::tevqKesaSepaWizard(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaWizard(parent, kesa, "sepa_wizard", true) {
  resize(810, 310);
  setWindowTitle(QString::fromLatin1("t.e.v. KesaOnline - SEPA"));
  select_ = new tevqKesaSepaWizardSelect(this, kesa);
  addPage(select_, QString::fromLatin1("Umstellung der Bankverbindungen dieser Firma auf IBAN und BIC:"));
  do_ = new tevqKesaSepaWizardDo(this, kesa);
  addPage(do_, QString::fromLatin1("SEPA-Umstellung:"));
  connect(select_->checkBox(), &QAbstractButton::clicked, this, &tevqKesaSepaWizard::on_cb_do_clicked);
  setBackEnabled(do_, false);
  finishButton()->setText(QString::fromLatin1("Weiter"));
  showPage(select_);
  constructed_ = true;
}

tevqKesaSepaWizard::~tevqKesaSepaWizard() = default;

void tevqKesaSepaWizard::on_cb_do_clicked() {
  setNextEnabled(select_, select_->checkBox()->isChecked());
}

void tevqKesaSepaWizard::showPage(QWidget *page) {
  tevqKesaWizard::showPage(page);
  if (page == do_) cancelButton()->hide();
}

void tevqKesaSepaWizard::next() {
  if (currentPage() == select_) {
    if (!select_->checkBox()->isChecked()) {
      accept();
      return;
    }
    finishButton()->setText(QString::fromLatin1("Beenden"));
    // Stays off until tevqKesaSepaWizardDo::start() has its result and enables it again.
    setFinishEnabled(do_, false);
    showPage(do_);
    // The delay lets the event loop show the new page before start() keeps the GUI thread busy.
    QTimer::singleShot(100, do_, &tevqKesaSepaWizardDo::start);
    return;
  }
  accept();
}
