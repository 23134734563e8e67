/*
 * Runs the company-car wizard as a small state machine over its pages. showPage() picks the next
 * page from the one being left and back() picks the previous one, while both keep the caption in
 * step. The pages share data_: the method page fills blocked when it is created, the input pages
 * add their answers, and the last page computes the amounts from them. accept() saves the wage
 * types before the wizard closes.
 */
#include "tevqKesaPersPkwWizard.h"

#include <QPushButton>

#include "tevqKesaBenefitFiles.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersPkwWizardPages.h"

namespace {

// The step text brings its own leading blank: " 2 von 5" gives "PKW-Nutzungs-Assistent / Schritt 2
// von 5", and an empty text leaves no blank at the end.
QString pkwWizardCaption(const char *step) {
  return QStringLiteral("PKW-Nutzungs-Assistent / Schritt") + QString::fromLatin1(step);
}

}  // namespace

tevqKesaPersPkwWizard::tevqKesaPersPkwWizard(tevqKesaIf *kesa)
    : tevqKesaWizard(nullptr, kesa, "pkw_wizard", true) {
  tevqKesaBenefitWizardSetUp(this, 410, 380, pkwWizardCaption(""));
  // The page looks for existing wage types in its constructor, so data_.blocked is settled when
  // the next line tests it.
  methode_ = new tevqKesaPersPkwWizardMethode(this);
  // The other pages are not created in this case and their pointers stay null, so showPage() and
  // back() must stop before using them.
  if (data_.blocked == 1) {
    backButton()->hide();
    nextButton()->hide();
    setNextEnabled(methode_, false);
    finishButton()->setText(QStringLiteral("Beenden"));
    addPage(methode_, QStringLiteral("Der Assistent kann nicht verwendet werden."));
    setFinishEnabled(methode_, true);
    return;
  }
  addPage(methode_, QStringLiteral("Welche Methode möchten Sie nutzen?"));
  fbuch_ = new tevqKesaPersPkwWizardFbuch(this);
  addPage(fbuch_, QStringLiteral("Erfassung mittels Fahrtenbuch"));
  brutto_ = new tevqKesaPersPkwWizardBrutto(this);
  // Return in the price or distance field moves the wizard on like the next button.
  connect(brutto_, &tevqKesaPersPkwWizardBrutto::bruttoEntered, this,
          &tevqKesaPersPkwWizard::on_brutto_entered);
  addPage(brutto_, QStringLiteral("Eingabe Bruttolistenpreis des PKW"));
  aweg_ = new tevqKesaPersPkwWizardAweg(this);
  connect(aweg_, &tevqKesaPersPkwWizardAweg::awegEntered, this,
          &tevqKesaPersPkwWizard::on_aweg_entered);
  addPage(aweg_, QStringLiteral("Eingabe des Arbeitsweges"));
  steuer_ = new tevqKesaPersPkwWizardSteuer(this);
  addPage(steuer_, QStringLiteral("Auswahl der Besteuerung"));
  ausw_ = new tevqKesaPersPkwWizardAusw(this);
  addPage(ausw_, QStringLiteral("Erstellung der Lohnarten"));
  // The logbook path ends on its page, while the other path can finish on the last one.
  setNextEnabled(fbuch_, false);
  setFinishEnabled(ausw_, true);
}

tevqKesaPersPkwWizard::~tevqKesaPersPkwWizard() = default;

void tevqKesaPersPkwWizard::setStep(const char *step) { setWindowTitle(pkwWizardCaption(step)); }

void tevqKesaPersPkwWizard::showPage(QWidget *page) {
  bool again = false;
  QWidget *cur = tevqKesaBenefitLeavingPage(this, page, &shown_, &again);
  if (again) return;
  // No page is being left, so this is the start; the method goes back to 1, the button checked on
  // the method page.
  if (!cur) {
    backButton()->hide();
    data_.methode = 1;
    setStep(" 1 von ...");
    tevqKesaWizard::showPage(methode_);
    return;
  }
  if (data_.blocked == 1) return;
  if (cur == methode_) {
    backButton()->show();
    if (data_.methode == 1) {
      finishButton()->setText(QStringLiteral("Weiter"));
      setStep(" 2 von 5");
      tevqKesaWizard::showPage(brutto_);
      brutto_->field()->setFocus();
    } else {
      setNextEnabled(fbuch_, false);
      setStep(" 2 von 2");
      tevqKesaWizard::showPage(fbuch_);
    }
  } else if (cur == brutto_) {
    // Invalid input shows the same page again, so the step does not change.
    if (brutto_->validateFails()) {
      tevqKesaWizard::showPage(brutto_);
      return;
    }
    // Stores the field text explicitly, so the record is current even if the field has not
    // reported being left, as after Return.
    brutto_->on_brutto_changed();
    setStep(" 3 von 5");
    tevqKesaWizard::showPage(aweg_);
    aweg_->field()->setFocus();
  } else if (cur == aweg_) {
    if (aweg_->validateFails()) {
      tevqKesaWizard::showPage(aweg_);
      return;
    }
    aweg_->on_aweg_changed();
    setStep(" 4 von 5");
    tevqKesaWizard::showPage(steuer_);
  } else if (cur == steuer_) {
    // Computed on entry to the last page, when price, distance and taxation are all recorded;
    // going back and forward again computes anew.
    ausw_->setLA();
    finishButton()->setText(QStringLiteral("Speichern"));
    setStep(" 5 von 5");
    tevqKesaWizard::showPage(ausw_);
  } else {
    setStep(" 1 von ...");
    tevqKesaWizard::showPage(methode_);
  }
}

// Calls the base showPage() directly, because the override would choose the page that follows the
// current one. Input is not checked on the way back.
void tevqKesaPersPkwWizard::back() {
  QWidget *cur = currentPage();
  if (data_.blocked == 1 || !cur) return;
  if (cur == ausw_) {
    setStep(" 4 von 5");
    tevqKesaWizard::showPage(steuer_);
  } else if (cur == steuer_) {
    setStep(" 3 von 5");
    tevqKesaWizard::showPage(aweg_);
  } else if (cur == aweg_) {
    setStep(" 2 von 5");
    tevqKesaWizard::showPage(brutto_);
  } else if (cur == brutto_ || cur == fbuch_) {
    setStep(" 1 von ...");
    backButton()->hide();
    tevqKesaWizard::showPage(methode_);
  }
}

void tevqKesaPersPkwWizard::accept() {
  // A blocked wizard or the logbook method closes without saving. If saving fails, the wizard
  // stays open with its entries.
  if (data_.blocked == 2 && data_.methode == 1 && currentPage() == ausw_) {
    if (ausw_->saveLA() != 0) {
      tevqKesaBenefitSaveFailed("saveLa", "tevqKesaPersPkwWizard::accept()");
      return;
    }
  }
  tevqKesaWizard::accept();
}

void tevqKesaPersPkwWizard::on_brutto_entered() { next(); }

void tevqKesaPersPkwWizard::on_aweg_entered() { next(); }
