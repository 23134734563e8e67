/*
 * Lets the user choose between a search by name and the whole list, and reports after each change
 * whether that choice is enough to go on. The buttons' ids, 1 and 2, are also the modes
 * getSearch() gives out. The page does not search or turn pages itself; whoever receives its
 * signals does that.
 */
#include "tevqKesaAngttSearchWizardSelect.h"

#include <QButtonGroup>

#include "tevQLineEdit.h"
#include "tevq_err.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaRadioButton.h"

tevqKesaAngttSearchWizardSelect::tevqKesaAngttSearchWizardSelect(QWidget *parent,
                                                                 tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa, "angtt2010_search_select") {
  setFixedSize(400, 285);
  initOnlineHelp("angtt_search_wizard_list", nullptr, false);

  rbText_ = new tevqKesaRadioButton("Suche über Tätigkeitsbezeichnung:", this);
  rbText_->setGeometry(10, 15, 375, 20);
  rbText_->setHelp(":rb_search_text");

  leText_ = new tevqKesaLineEdit(this, ":le_search_text", tevQLineEdit::Text);
  leText_->setGeometry(25, 35, 300, 20);
  leText_->setMaxLength(80);
  leText_->setHelp(":le_search_text");
  leText_->setKeyOptions(tevqKesaLineEdit::KeyReturnOnly);

  rbAll_ = new tevqKesaRadioButton("Auswahl aus der Gesamtliste (lange Ladezeit möglich)", this);
  rbAll_->setGeometry(10, 65, 375, 25);
  rbAll_->setHelp(":rb_search_all");

  group_ = new QButtonGroup(this);
  group_->addButton(rbText_, 1);
  group_->addButton(rbAll_, 2);
  rbText_->setChecked(true);

  connect(group_, &QButtonGroup::idClicked, this, &tevqKesaAngttSearchWizardSelect::rb_clicked);
  connect(leText_, &QLineEdit::textChanged, this, &tevqKesaAngttSearchWizardSelect::on_le_text);
  connect(leText_, &tevqKesaLineEdit::keyReturn, this,
          &tevqKesaAngttSearchWizardSelect::on_le_text_return_pressed);
}

void tevqKesaAngttSearchWizardSelect::init() {
  // setChecked() does not emit idClicked, so the steps of rb_clicked(1) are repeated here.
  rbText_->setChecked(true);
  leText_->setEnabled(true);
  leText_->clear();
  leText_->setFocus();
  // Needed besides clear(), which emits no textChanged when the field is already empty.
  emit selectable(false);
}

void tevqKesaAngttSearchWizardSelect::rb_clicked(int id) {
  switch (id) {
    case 1:
      leText_->setEnabled(true);
      leText_->clear();
      leText_->setFocus();
      emit selectable(false);
      return;
    case 2:
      leText_->clear();
      leText_->setEnabled(false);
      // Has to come after clear(): removing a text emits textChanged, and on_le_text() then
      // reports false, which this signal overrides.
      emit selectable(true);
      return;
    default:
      TEVQ_ASSERT(0);
  }
}

void tevqKesaAngttSearchWizardSelect::on_le_text(const QString &text) {
  // "Ko" gives false, "Koc" true; spaces count as characters too.
  emit selectable(text.length() >= 3);
}

void tevqKesaAngttSearchWizardSelect::on_le_text_return_pressed() { emit returnPressed(); }

// Either pointer may be null when the caller does not want that value. In mode 2 the text is null,
// not merely empty.
void tevqKesaAngttSearchWizardSelect::getSearch(int *mode, QString *text) const {
  if (rbText_->isChecked()) {
    if (mode) *mode = 1;
    if (text) *text = leText_->val();
  } else {
    if (mode) *mode = 2;
    if (text) *text = QString();
  }
}
