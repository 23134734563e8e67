/*
 * Gathers the amounts to convert, the source of the pay, the validity range and the months in
 * which the contract is settled. The twelve month boxes are driven by one table, which also
 * supplies the names for the month text in the wizard's record. The validity months are compared
 * with page 1's compareMonths(); the slots and refreshState() only show the result as a colour,
 * while on_validate() turns a wrong order into an error. In the tab dialog the slots still colour
 * the fields but store nothing.
 */
#include "tevqKesaPersBavWizardSeite3.h"

#include <QAbstractButton>
#include <QPalette>

#include "pers_bav_wizard_data.h"
#include "tevqKesaButtonGroup.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersBavWizardSeite1.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"

namespace {

// One row for each box of cbMonat_, in calendar order: January to June in the left column, July to
// December in the right. The caption labels the box and appears in the month text; the tag binds
// the box to its contract element.
const struct {
  const char *caption, *tag;
  int x, y;
} kBavSeite3Months[12] = {
    {"Januar", "JANUAR", 305, 150},      {"Februar", "FEBRUAR", 305, 180},
    {"März", "MAERZ", 305, 210},         {"April", "APRIL", 305, 240},
    {"Mai", "MAI", 305, 270},            {"Juni", "JUNI", 305, 300},
    {"Juli", "JULI", 400, 150},          {"August", "AUGUST", 400, 180},
    {"September", "SEPTEMBER", 400, 210}, {"Oktober", "OKTOBER", 400, 240},
    {"November", "NOVEMBER", 400, 270},  {"Dezember", "DEZEMBER", 400, 300}};

// Sets the background of a line edit; the colour stays until the next call for the same field.
void bavSeite3Paint(QWidget *w, const QColor &c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Base, c);
  w->setPalette(pal);
}

}  // namespace

tevqKesaPersBavWizardSeite3::tevqKesaPersBavWizardSeite3(tevqKesaPersBavWizard *wizard)
    : tevqKesaPersBavWizardPage(wizard, nullptr, "tevqKesaPersBavWizardSeite3") {
  build();
}

tevqKesaPersBavWizardSeite3::tevqKesaPersBavWizardSeite3(tevqKesaPersBavEdit *host)
    : tevqKesaPersBavWizardPage(nullptr, host, "tevqKesaPersBavWizardSeite3") {
  build();
}

void tevqKesaPersBavWizardSeite3::build() {
  label("Entgeltumwandlung", 20, 20, 250, 25, true);
  bgQuelle_ = group("ENTGELTUMWANDLUNGBEZUEGE");
  radio(bgQuelle_, 0, "aus lfd. Bezügen (Gehalt, Lohn, etc.)", ":rb_entumwandlunglfdbezuege", 25,
        50, 245, 25);
  radio(bgQuelle_, 1, "aus sonstigen Bezügen", ":rb_entumwandlungsonstigebezuege", 25, 80, 245,
        25);
  bgQuelle_->find(0)->setChecked(true);

  label("Unwandlungsbetrag", 20, 120, 250, 25, true);
  leBetrag_ = lineEdit(":le_entgeltumwandlungbetrag", "BETRAGEUMWANDLUNGENGELT",
                       tevQLineEdit::Amount, 10, 25, 150, 100, 25);
  label("EUR", 130, 150, 50, 25, false);
  label("freiwilliger Arbeitgeberzuschuss", 20, 190, 250, 25, true);
  leAgZuschuss_ = lineEdit(":le_arbeitgeberzuschussbetrag", "ARBEITGEBERZUSCHUSS",
                           tevQLineEdit::Amount, 10, 25, 220, 100, 25);
  label("EUR", 130, 220, 50, 25, false);

  label("Gültigkeiten", 300, 20, 200, 25, true);
  // The same calculation as on page 1: for 2019 it gives 1939 % 100 = 39. Unlike the contract
  // months, these two fields may stay empty, which leaves the range open on that side.
  const int pivot = kesa ? (kesa->currentYear() - 80) % 100 : 0;
  auto monthField = [&](const char *help, const char *tag, int y) {
    tevqKesaLineEdit *le = lineEdit(help, tag, tevQLineEdit::Date, 7, 400, y, 100, 25);
    le->setDateFormat("%m.%Y");
    if (kesa) le->setYearPivot(pivot);
    le->setAllowEmpty(true);
    return le;
  };
  label("Gültig von", 305, 50, 100, 25, false);
  leVon_ = monthField(":le_gueltigvon", "GUELTIGVON", 50);
  label("Gültig bis", 305, 80, 100, 25, false);
  leBis_ = monthField(":le_gueltigbis", "GUELTIGBIS", 80);

  label("Abrechnungsintervalle", 300, 120, 200, 25, true);
  // All months start ticked. They are ticked before build() reads them for the record, and one
  // slot serves all twelve boxes.
  for (int i = 0; i < 12; ++i) {
    const auto &m = kBavSeite3Months[i];
    cbMonat_[i] = check(m.caption, m.tag, m.x, m.y, 100, 25);
    cbMonat_[i]->setChecked(true);
    connect(cbMonat_[i], &QAbstractButton::clicked, this,
            &tevqKesaPersBavWizardSeite3::cb_intervall_clicked);
  }

  connect(bgQuelle_, &tevQButtonGroup::clicked, this,
          &tevqKesaPersBavWizardSeite3::rb_buentgeltumwandlung_clicked);
  connect(leBetrag_, &QLineEdit::textChanged, this,
          &tevqKesaPersBavWizardSeite3::le_entgeltumwandlungbetrag_text_changed);
  connect(leAgZuschuss_, &QLineEdit::textChanged, this,
          &tevqKesaPersBavWizardSeite3::le_arbeitgeberzuschussbetrag_text_changed);
  connect(leVon_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersBavWizardSeite3::le_gueltigvon_text_changed);
  connect(leBis_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersBavWizardSeite3::le_gueltigbis_text_changed);

  // The amounts and validity months start empty, so empty strings are stored for them. The month
  // text has to be built from the boxes, which are already ticked at this point.
  if (pers_bav_wizard_data *d = wizardData()) {
    pers_bav_wizard_data_set_entgeltumwandlung(d, bgQuelle_->selectedId());
    pers_bav_wizard_data_set_betrag_umwandlung(d, "");
    pers_bav_wizard_data_set_ag_zuschuss(d, "");
    pers_bav_wizard_data_set_gueltig_von(d, "");
    pers_bav_wizard_data_set_gueltig_bis(d, "");
    pers_bav_wizard_data_set_monate_text(d, monateText().toLatin1().constData());
  }
}

// Joins the captions of the ticked boxes in calendar order with a space after each, including the
// last: January and March alone give "Januar März ". No ticked box gives an empty text. All twelve
// together stay under 100 characters, so the cut at 300 is only an upper bound.
QString tevqKesaPersBavWizardSeite3::monateText() const {
  QString text;
  for (int i = 0; i < 12; ++i)
    if (cbMonat_[i]->isChecked()) text += tevq_l1(kBavSeite3Months[i].caption) + QLatin1Char(' ');
  return text.left(300);
}

// A range with an open side is in order, and so are equal months. From 03.2021 to 02.2021 gives
// 202102 - 202103 = -1 and is not.
bool tevqKesaPersBavWizardSeite3::validityInOrder() const {
  const QString from = leVon_->val(), to = leBis_->val();
  return from.isEmpty() || to.isEmpty() || tevqKesaPersBavWizardSeite1::compareMonths(to, from) >= 0;
}

// The parameter is the field the user has just left, which may be either end of the range, not the
// one on the left.
void tevqKesaPersBavWizardSeite3::colourValidity(tevqKesaLineEdit *left) {
  if (left->val().isEmpty()) {
    bavSeite3Paint(left, Qt::red);
    return;
  }
  // Both fields always get the same colour here, because correcting either month can repair the
  // range and must then clear the red from both.
  const QColor c = validityInOrder() ? QColor(Qt::white) : QColor(Qt::red);
  bavSeite3Paint(leVon_, c);
  bavSeite3Paint(leBis_, c);
}

// Colours a loaded range by the same order rule, without waiting for the user to leave one of the
// fields.
void tevqKesaPersBavWizardSeite3::refreshState() {
  if (!leVon_->val().isEmpty() || !leBis_->val().isEmpty()) {
    const QColor c = validityInOrder() ? QColor(Qt::white) : QColor(Qt::red);
    bavSeite3Paint(leVon_, c);
    bavSeite3Paint(leBis_, c);
  }
}

void tevqKesaPersBavWizardSeite3::rb_buentgeltumwandlung_clicked(int id) {
  if (pers_bav_wizard_data *d = wizardData()) pers_bav_wizard_data_set_entgeltumwandlung(d, id);
}

// The signal's argument is ignored and the value is read from the field, so the record gets it in
// the form valLatin1() returns.
void tevqKesaPersBavWizardSeite3::le_entgeltumwandlungbetrag_text_changed(const QString &) {
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_betrag_umwandlung(d, leBetrag_->valLatin1().c_str());
}

void tevqKesaPersBavWizardSeite3::le_arbeitgeberzuschussbetrag_text_changed(const QString &) {
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_ag_zuschuss(d, leAgZuschuss_->valLatin1().c_str());
}

// The month is stored even when the range is out of order; only on_validate() rejects it.
void tevqKesaPersBavWizardSeite3::le_gueltigvon_text_changed() {
  colourValidity(leVon_);
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_gueltig_von(d, leVon_->valLatin1().c_str());
}

void tevqKesaPersBavWizardSeite3::le_gueltigbis_text_changed() {
  colourValidity(leBis_);
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_gueltig_bis(d, leBis_->valLatin1().c_str());
}

// The whole text is rebuilt on each click, so the slot need not know which box was changed.
void tevqKesaPersBavWizardSeite3::cb_intervall_clicked() {
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_monate_text(d, monateText().toLatin1().constData());
}

// Only the first problem found is reported: the empty amount, then the order of the validity
// months, then the fields' own checks. The employer's voluntary subsidy may be empty as far as the
// checks made here go.
void tevqKesaPersBavWizardSeite3::on_validate(bool &err) {
  // A typed amount the field does not take is named by the field's own
  // check below, not called empty.
  if (leBetrag_->text().trimmed().isEmpty()) {
    tevq_validate_err(leBetrag_, "Der Umwandlungsbetrag darf nicht leer sein.");
    err = true;
    return;
  }
  // Uses the same test as the colouring, so a range painted red for its order is also refused
  // here, while an open range passes.
  if (!validityInOrder()) {
    tevq_validate_err(leVon_, "Das Enddatum muss größer/gleich dem Beginndatum sein");
    err = true;
    return;
  }
  // The fields' own checks are left out when err came in already set, and that error is kept.
  if (!err) err = validateFails();
}
