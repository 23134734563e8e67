/*
 * Joins a page that asks how to search with a page that lists the hits, and ends with the key of
 * the chosen row. The first page's input is fetched when the list page is shown, and the list is
 * filled from it then. Both pages report through signals whether Next or Finish may be pressed.
 */
#include "tevqKesaAngttSearchWizard.h"

#include <QPushButton>
#include <QSignalBlocker>

#include "tevqKesaAngttSearchWizardList.h"
#include "tevqKesaAngttSearchWizardSelect.h"
#include "tevqKesaLineEdit.h"

tevqKesaAngttSearchWizard::tevqKesaAngttSearchWizard(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaWizard(parent, kesa, "angtt2010_search_wizard", true) {
  setWindowTitle(QStringLiteral("Tätigkeit ermitteln"));
  resize(510, 365);
  finishButton()->setText(QStringLiteral("Übernehmen"));
  nextButton()->setText(QStringLiteral("Weiter"));

  select_ = new tevqKesaAngttSearchWizardSelect(this, kesa);
  list_ = new tevqKesaAngttSearchWizardList(this, kesa);
  addPage(select_, QStringLiteral("Wählen Sie eine Suchmöglichkeit aus"));
  addPage(list_, QStringLiteral("Tätigkeit auswählen"));
  setFinishEnabled(select_, true);
  setFinishEnabled(list_, true);

  connect(select_, &tevqKesaAngttSearchWizardSelect::selectable, this,
          &tevqKesaAngttSearchWizard::on_select_selectable);
  connect(select_, &tevqKesaAngttSearchWizardSelect::returnPressed, this,
          &tevqKesaAngttSearchWizard::on_select_return_pressed);
  connect(list_, &tevqKesaAngttSearchWizardList::selected, this,
          &tevqKesaAngttSearchWizard::accept);
  connect(list_, &tevqKesaAngttSearchWizardList::selectable, this,
          &tevqKesaAngttSearchWizard::on_list_selectable);
  showPage(select_);
  constructed_ = true;
}

void tevqKesaAngttSearchWizard::restart() {
  // The input is reset first because showPage() reads it to decide on Next.
  select_->init();
  showPage(select_);
}

void tevqKesaAngttSearchWizard::getSelected(QString *out) const {
  if (out) *out = list_->getSelected();
}

void tevqKesaAngttSearchWizard::showPage(QWidget *page) {
  tevqKesaWizard::showPage(page);
  const bool first = page == select_;
  backButton()->setVisible(!first);
  // A page shown again with unchanged input sends no signal, so Next is worked out anew below: a
  // kept "Bau" turns it on, "Ba" leaves it off.
  setNextEnabled(page, false);
  // Must precede setLvType(): filling the list emits selectable, which turns Finish off again when
  // there is no current row.
  setFinishEnabled(page, true);
  if (first) {
    int mode = 0;
    QString text;
    select_->getSearch(&mode, &text);
    // Three characters are enough here as they are while typing.
    setNextEnabled(select_, mode == 2 || (mode == 1 && text.length() >= 3));
  } else if (page == list_) {
    int mode = 0;
    QString text;
    select_->getSearch(&mode, &text);
    list_->setLvType(mode, text);
    {
      // An old search text goes without moving the fresh list's selection.
      const QSignalBlocker quiet(list_->searchField());
      list_->searchField()->clear();
    }
    list_->searchField()->setFocus();
  }
}

void tevqKesaAngttSearchWizard::on_select_selectable(bool on) { setNextEnabled(select_, on); }

void tevqKesaAngttSearchWizard::on_list_selectable(bool on) { setFinishEnabled(list_, on); }

void tevqKesaAngttSearchWizard::on_select_return_pressed() {
  // Return obeys the same condition as the button, so a text that is too short does not lead on.
  if (nextButton()->isEnabled()) next();
}

void tevqKesaAngttSearchWizard::accept() {
  QString code;
  getSelected(&code);
  // Without a code the wizard stays open, so an accepted run has a non-empty key.
  if (code.isEmpty()) return;
  tevqKesaWizard::accept();
}
