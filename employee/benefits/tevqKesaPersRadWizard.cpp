/*
 * Steers the bicycle wizard from page to page and holds the answers that its pages share through
 * data(). Moving forward runs through showPage(), which picks the next page from the one being
 * left and from data_.art: the data page and then the summary for 1, otherwise the closing notice.
 * Before the summary is shown, the fields are copied into data_ and the wage types are computed
 * from it. accept() has the summary page write them and closes the wizard only if that succeeds.
 */
#include "tevqKesaPersRadWizard.h"

#include <QPushButton>

#include "tevqKesaBenefitFiles.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersRadWizardPages.h"

namespace {

QString radWizardCaption(const char *step) {
  return QStringLiteral("Jobrad Nutzungsassistent / Schritt") + QString::fromLatin1(step);
}

}  // namespace

tevqKesaPersRadWizard::tevqKesaPersRadWizard(tevqKesaIf *kesa)
    : tevqKesaWizard(nullptr, kesa, "rad_wizard", true) {
  tevqKesaBenefitWizardSetUp(this, 410, 430, QStringLiteral("Jobrad-Nutzungs-Assistent / Schritt"));
  s1_ = new tevqKesaPersRadWizardSeite1(this);
  addPage(s1_, QStringLiteral("Auswahl der ..."));
  s2_ = new tevqKesaPersRadWizardSeite2(this);
  connect(s2_, &tevqKesaPersRadWizardSeite2::bruttoEntered, this,
          &tevqKesaPersRadWizard::on_brutto_entered);
  connect(s2_, &tevqKesaPersRadWizardSeite2::rateEntered, this,
          &tevqKesaPersRadWizard::on_rate_entered);
  addPage(s2_, QStringLiteral("Eingabe der Daten"));
  // The notice is added before the summary, so the order of adding is not the order of visiting;
  // showPage() and back() choose the target themselves.
  s4_ = new tevqKesaPersRadWizardSeite4(this);
  addPage(s4_, QStringLiteral("Assistent ist nicht nötig"));
  s3_ = new tevqKesaPersRadWizardSeite3(this);
  addPage(s3_, QStringLiteral("Erstellung der Lohnarten"));
  setNextEnabled(s4_, false);
  setFinishEnabled(s3_, true);
}

tevqKesaPersRadWizard::~tevqKesaPersRadWizard() = default;

void tevqKesaPersRadWizard::setStep(const char *step) { setWindowTitle(radWizardCaption(step)); }

void tevqKesaPersRadWizard::showPage(QWidget *page) {
  bool again = false;
  QWidget *cur = tevqKesaBenefitLeavingPage(this, page, &shown_, &again);
  if (again) return;
  if (!cur) {
    backButton()->hide();
    data_.art = 1;
    // The total stays open here because it depends on the choice: 3 steps for art 1, 2 for the
    // notice.
    setStep(" 1 von ...");
    tevqKesaWizard::showPage(s1_);
  } else if (cur == s1_ && data_.art == 1) {
    backButton()->show();
    finishButton()->setText(QStringLiteral("Weiter"));
    setStep(" 2 von 3");
    tevqKesaWizard::showPage(s2_);
    s2_->bruttoField()->setFocus();
  } else if (cur == s1_) {
    setStep(" 2 von 2");
    backButton()->show();
    setNextEnabled(s4_, false);
    tevqKesaWizard::showPage(s4_);
  } else if (cur == s2_) {
    // The summary names what is missing; what a field refuses as typed
    // keeps the page, with the field named.
    if (s2_->refusesTypedFigure()) return;
    setStep(" 3 von 3");
    // Must come before setLA(), which reads only data_ and not the fields.
    s2_->syncData();
    s3_->setLA();
    backButton()->show();
    finishButton()->setText(QStringLiteral("Speichern"));
    tevqKesaWizard::showPage(s3_);
  } else {
    setStep(" 1 von ...");
    tevqKesaWizard::showPage(s1_);
  }
}

// Calls the base showPage() directly, so the forward branches with their checks and computing are
// not run.
void tevqKesaPersRadWizard::back() {
  QWidget *cur = currentPage();
  if (cur == s2_) {
    setStep(" 1 von 3");
    tevqKesaWizard::showPage(s1_);
  } else if (cur == s3_) {
    setStep(" 2 von 3");
    tevqKesaWizard::showPage(s2_);
  } else if (cur == s4_) {
    setStep(" 1 von ...");
    tevqKesaWizard::showPage(s1_);
  }
}

void tevqKesaPersRadWizard::next() { tevqKesaWizard::next(); }

void tevqKesaPersRadWizard::accept() {
  if (data_.art == 1 && currentPage() == s3_) {
    if (s3_->saveLA() != 0) {
      tevqKesaBenefitSaveFailed("saveLa", "tevqKesaPersRadWizard::accept()");
      // Returning before the base accept() keeps the wizard open with its answers.
      return;
    }
  }
  tevqKesaWizard::accept();
}

void tevqKesaPersRadWizard::on_brutto_entered() { next(); }

void tevqKesaPersRadWizard::on_rate_entered() { next(); }
