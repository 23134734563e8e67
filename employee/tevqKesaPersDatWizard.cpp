/*
 * Plans and carries out a change of an employee's entry and exit date in a two-page wizard. The
 * constructor builds both pages, fills in the dates and hands them to plan_; isValid() answers
 * true once that has succeeded. Entering the second page validates the dates and plans the list
 * anew, and the result decides whether the list appears or the wizard falls back to the first
 * page. The list stays in plan_ until performToDo or performToDoMx2 runs it against the general
 * page.
 */
#include "tevqKesaPersDatWizard.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "tevQApplication.h"
#include "tevQTextBrowser.h"
#include "tev_estack.h"
#include "tevqFormGrid.h"
#include "tevqKesaDialog.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersCommon.h"
#include "tevqKesaPersDatPerform.h"
#include "tevqKesaPersDatPlan.h"
#include "tevqKesaPersDatView.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevq_validate_err.h"

namespace {

// Errors go to the application's stack, or to wd_err_anchor() while there is no application
// instance, so callers need not test for one.
tev_el_estack *datWizardStack() {
  tevQApplication *app = tevQApplication::instance();
  return app ? app->estack() : wd_err_anchor();
}

}  // namespace

tevqKesaPersDatWizard::tevqKesaPersDatWizard(tevqKesaIf *kesa, int pnr, const char *edat,
                                             const char *adat, bool fl_edat_ro, QWidget *parent)
    : tevqKesaWizard(parent, kesa, "pers_dat_wizard", true), pnr_(pnr) {
  setObjectName(QStringLiteral("pers_dat_wizard"));
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Datums-Assistent"));
  // view_ must exist first because plan_ is built on its raw pointer; as the later member, plan_
  // is also destroyed before it.
  view_ = std::make_unique<tevqKesaPersDatSpoolView>(kesa);
  plan_ = std::make_unique<tevqKesaPersDatPlan>(view_.get(), pnr, fl_edat_ro);

  const int year = kesa ? kesa->currentYear() : 0;
  pageDat_ = new tevqKesaDialog(this, kesa, "pers:datwizard");
  // Both pages open the wizard's help topic (the wizard's own name is no key).
  pageDat_->initOnlineHelp("pers:datwizard", nullptr, false);
  auto *form = new QFormLayout(pageDat_);
  auto dateField = [&](const char *help, const char *label) {
    auto *le = new tevqKesaLineEdit(pageDat_, help, tevQLineEdit::Date);
    le->setDateFormat("%d.%m.%Y");
    le->setDefaultYear(year);
    le->setMaxLength(10);
    le->setHelp(help);
    le->setKeyOptions(tevqKesaLineEdit::KeyReturnOnly);
    // A date keeps the room of its ten characters.
    tevqFormGrid::keepShort(le, QStringLiteral("00.00.0000"));
    form->addRow(QString::fromLatin1(label), le);
    return le;
  };
  leEdat_ = dateField(":le_edat", "Eintrittsdatum:");
  leEdat_->setAllowEmpty(false);
  leAdat_ = dateField(":le_adat", "Austrittsdatum:");
  connect(leEdat_, &tevqKesaLineEdit::keyReturn, this, &tevqKesaPersDatWizard::edatReturnPressed);
  connect(leAdat_, &tevqKesaLineEdit::keyReturn, this, &tevqKesaPersDatWizard::adatReturnPressed);
  addPage(pageDat_, QStringLiteral("Datumseingabe"));

  pageChange_ = new tevqKesaDialog(this, kesa, "pers:datwizard");
  pageChange_->initOnlineHelp("pers:datwizard", nullptr, false);
  auto *box = new QVBoxLayout(pageChange_);
  tb_ = new tevQTextBrowser(pageChange_);
  box->addWidget(tb_);
  addPage(pageChange_, QStringLiteral("Änderung durchführen"));
  setFinishEnabled(pageChange_, true);

  nextButton()->setText(QStringLiteral("Weiter"));
  cancelButton()->setText(QStringLiteral("Abbrechen"));
  finishButton()->setText(QStringLiteral("Fertig"));

  leEdat_->setVal(edat && *edat ? edat : "");
  leAdat_->setVal(adat && *adat ? adat : "");
  if (fl_edat_ro) leEdat_->setEnabled(false);
  // With an entry date filled in or locked, the exit date is the field left to type in.
  if ((edat && *edat) || fl_edat_ro)
    leAdat_->setFocus();
  else
    leEdat_->setFocus();
  resize(420, 300);

  // A null kesa skips the plan altogether. On either failure the window is fully built, yet valid_
  // stays false.
  if (!kesa || plan_->setDatOrig(edat, adat, datWizardStack()) != 0) {
    tevq_err("%s: setDatOrig() fails", TEV_LOC);
    return;
  }
  valid_ = true;
}

// Defaulted here and not in the header, where the types behind view_ and plan_ are merely declared
// and unique_ptr could not delete them.
tevqKesaPersDatWizard::~tevqKesaPersDatWizard() = default;

bool tevqKesaPersDatWizard::isMx2() const { return kesa && kesa->isModuleActivate("mx2", -1); }

void tevqKesaPersDatWizard::edatReturnPressed() { leAdat_->setFocus(); }

void tevqKesaPersDatWizard::adatReturnPressed() { next(); }

// Planning hangs on entering the second page, so going back, changing a date and coming forward
// again replaces the list. Every way back calls the base class's showPage directly and empties
// plan_ and browser, so that no old list remains.
void tevqKesaPersDatWizard::showPage(QWidget *page) {
  tevqKesaWizard::showPage(page);
  if (page != pageChange_) return;
  if (pageDat_->validateFails()) {
    // The field showed its message; the dates are asked again.
    plan_->clearToDo();
    tb_->clear();
    tevqKesaWizard::showPage(pageDat_);
    return;
  }
  // Asked once, so that the plan and the error text below name the same variant.
  const bool mx2 = isMx2();
  const int rc = mx2 ? generateToDoMx2() : generateToDo();
  if (rc == tevqKesaPersDatPlan::kReady) {
    tb_->setText(toDoText());
    finishButton()->setFocus();
    return;
  }
  // A list that stopped half-way is never carried out: the wizard goes back
  // to the dates.
  plan_->clearToDo();
  tb_->clear();
  tevqKesaWizard::showPage(pageDat_);
  // An input error needs no report here, since planned() has already shown its message; a failed
  // plan is logged and reported as an internal error.
  if (rc == tevqKesaPersDatPlan::kFailed) {
    tevq_err("%s: generateToDo%s() fails", TEV_LOC, mx2 ? "MX2" : "");
    tevq_internalError(TEV_LOC);
  }
}

// Shows the plan's messages in their order, those without a field as plain information and the
// others at the date field they concern. rc passes through unchanged for showPage to judge.
int tevqKesaPersDatWizard::planned(int rc, bool mx2) {
  (void)mx2;
  for (const tevqKesaPersDatPlan::Message &m : plan_->messages()) {
    if (m.field == tevqKesaPersDatPlan::kNoField)
      tevq_stdInfo("%s", m.text.c_str());
    else
      tevq_validate_err(m.field == tevqKesaPersDatPlan::kEdatField ? leEdat_ : leAdat_, "%s",
                        m.text.c_str());
  }
  return rc;
}

int tevqKesaPersDatWizard::generateToDo() {
  return planned(plan_->generateToDo(leEdat_->valLatin1(), leAdat_->valLatin1(), datWizardStack()),
                 false);
}

int tevqKesaPersDatWizard::generateToDoMx2() {
  return planned(
      plan_->generateToDoMx2(leEdat_->valLatin1(), leAdat_->valLatin1(), datWizardStack()), true);
}

QString tevqKesaPersDatWizard::toDoText() const { return plan_->toDoText(isMx2()); }

int tevqKesaPersDatWizard::perform(tevqKesaPersCommon *page, bool *created, bool mx2) {
  // run lives for this call alone and reaches the page through the two callbacks, which set its
  // entry and exit date.
  tevqKesaPersDatPerform run(
      view_.get(), pnr_, [page](const char *d) { page->setEdat(d); },
      [page](const char *d) { page->setAdat(d); });
  return mx2 ? run.performToDoMx2(plan_->modifyList(), created, datWizardStack())
             : run.performToDo(plan_->toDo(), created, datWizardStack());
}

int tevqKesaPersDatWizard::performToDo(tevqKesaPersCommon *page, bool *created) {
  return perform(page, created, false);
}

int tevqKesaPersDatWizard::performToDoMx2(tevqKesaPersCommon *page, bool *created) {
  return perform(page, created, true);
}
