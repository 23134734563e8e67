/*
 * Joins a file page and a key page into one wizard and keeps its buttons in step with what the two
 * fields hold. The pages report edits and Return by signal: an edit re-reads the field and enables
 * or disables the way on, while Return and a click on "Weiter" both end in openFname. showPage
 * decides which buttons are visible, so a change of page has to go through it.
 */
#include "tevqKesaImportWizard.h"

#include <QPushButton>

#include "tevQApplication.h"
#include "tev_estack.h"
#include "tevqKesaImportWizardFname.h"
#include "tevqKesaImportWizardKey.h"
#include "tevq_err.h"

tevqKesaImportWizard::tevqKesaImportWizard(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaWizard(parent, kesa, "import_wizard", true) {
  resize(410, 290);
  setWindowTitle(QString::fromLatin1("t.e.v. KesaOnline - Datei einlesen ..."));
  fname_ = new tevqKesaImportWizardFname(this, kesa);
  addPage(fname_, QString::fromLatin1("Datei einlesen"));
  key_ = new tevqKesaImportWizardKey(this, kesa);
  addPage(key_, QString::fromLatin1("Datenschlüssel eingeben"));
  // One "Weiter" a page: the next button on the file page; on the key page,
  // the last, the finish button, which goes on to the import as the next
  // button does instead of closing the wizard without a word.
  finishButton()->setText(QString::fromLatin1("Weiter"));
  // Drops any connection the base constructor made from this click to the wizard; left in place,
  // it would run beside next() on the same click.
  disconnect(finishButton(), &QPushButton::clicked, this, nullptr);
  connect(finishButton(), &QPushButton::clicked, this, &tevqKesaImportWizard::next);
  connect(fname_, &tevqKesaImportWizardFname::fnameChanged, this, &tevqKesaImportWizard::on_fname_changed);
  connect(fname_, &tevqKesaImportWizardFname::fnameEntered, this, &tevqKesaImportWizard::on_fname_entered);
  connect(key_, &tevqKesaImportWizardKey::keyChanged, this, &tevqKesaImportWizard::on_key_changed);
  connect(key_, &tevqKesaImportWizardKey::keyEntered, this, &tevqKesaImportWizard::on_key_entered);
  // Runs this class's own showPage, which compares against both pages and asks the file page for
  // its name, so both have to exist by now.
  showPage(fname_);
  constructed_ = true;
}

tevqKesaImportWizard::~tevqKesaImportWizard() = default;

void tevqKesaImportWizard::on_fname_changed() { setNextEnabled(fname_, fname_->fname() != nullptr); }
// Finish stands in for the hidden next button on the key page; both are set from the same test so
// that they cannot disagree.
void tevqKesaImportWizard::on_key_changed() {
  setNextEnabled(key_, key_->key() != nullptr);
  setFinishEnabled(key_, key_->key() != nullptr);
}
void tevqKesaImportWizard::on_fname_entered() { openFname(); }
void tevqKesaImportWizard::on_key_entered() { openFname(); }

void tevqKesaImportWizard::openFname() {
  tevq_err("%s: not yet implemented()", tev_err_location("openFname", __LINE__, "tevq_kesa_import_wizard"));
  if (tevQApplication *app = tevQApplication::instance())
    app->errMessagef("Ooops! interner fehler bei:\n%s", TEV_LOC);
}

void tevqKesaImportWizard::next() {
  QWidget *page = currentPage();
  if (page == fname_ || page == key_) {
    openFname();
    return;
  }
  tevq_err("%s: unrecoverable Error - abort", TEV_LOC);
  TEVQ_ASSERT(!"import wizard page");
}

void tevqKesaImportWizard::back() { tevqKesaWizard::back(); }

void tevqKesaImportWizard::showPage(QWidget *page) {
  tevqKesaWizard::showPage(page);
  page->setFocus();
  backButton()->setVisible(page != fname_);
  nextButton()->setVisible(page != key_);
  if (page == fname_) {
    setFinishEnabled(page, false);
    setNextEnabled(page, fname_->fname() != nullptr);
  }
  if (page == key_) on_key_changed();
}
