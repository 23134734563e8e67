/*
 * Offers the contract's kind, financing and first and last month, and keeps the wizard's record in
 * step with them. build() creates the widgets, connects their signals and then copies the starting
 * values into the record; after that each slot copies its own value. In the tab dialog there is no
 * record, so the slots do nothing and the values travel through the binder alone. on_validate()
 * checks the order of the months before the fields' own checks.
 */
#include "tevqKesaPersBavWizardSeite1.h"

#include <QAbstractButton>

#include "pers_bav_wizard_data.h"
#include "tevqKesaButtonGroup.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevq_validate_err.h"

tevqKesaPersBavWizardSeite1::tevqKesaPersBavWizardSeite1(tevqKesaPersBavWizard *wizard)
    : tevqKesaPersBavWizardPage(wizard, nullptr, "tevqKesaPersBavWizardSeite1") {
  build();
}

tevqKesaPersBavWizardSeite1::tevqKesaPersBavWizardSeite1(tevqKesaPersBavEdit *host)
    : tevqKesaPersBavWizardPage(nullptr, host, "tevqKesaPersBavWizardSeite1") {
  build();
}

// The starting values are set before the signals are connected, so no slot reports them. That is
// why the record is filled explicitly at the end.
void tevqKesaPersBavWizardSeite1::build() {
  label("Vertragsart:", 20, 20, 100, 25, true);
  bgVertragsart_ = group("VERSICHERUNGART");
  radio(bgVertragsart_, 0, "Direktversicherung", ":rb_vertrag_direktversicherung", 30, 50, 200, 25);
  radio(bgVertragsart_, 1, "Pensionsfond", ":rb_vertrag_pensionsfond", 30, 80, 200, 25);
  radio(bgVertragsart_, 2, "Pensionskasse", ":rb_vertrag_pensionskasse", 30, 110, 200, 25);
  radio(bgVertragsart_, 3, "Unterstützungskasse", ":rb_vertrag_unterstuetzungskasse", 30, 140,
        200, 25);
  radio(bgVertragsart_, 4, "Direktzusage", ":rb_vertrag_direktzusage", 30, 170, 200, 25);
  bgVertragsart_->find(0)->setChecked(true);

  // The last two digits of the year 80 years back: for 2024 this is 1944 % 100 = 44. Without a
  // kesa the fields keep their own pivot.
  const int pivot = kesa ? (kesa->currentYear() - 80) % 100 : 0;
  auto monthField = [&](const char *help, const char *tag, int y, const char *start) {
    tevqKesaLineEdit *le = lineEdit(help, tag, tevQLineEdit::Date, 7, 120, y, 100, 25);
    le->setDateFormat("%m.%Y");
    if (kesa) le->setYearPivot(pivot);
    le->setAllowEmpty(false);
    le->setVal(start);
    return le;
  };
  label("Vertragsbeginn:", 20, 220, 100, 25, false);
  leBeginn_ = monthField(":le_vertragsbeginn", "VERTRAGSBEGINN", 220, "07.2020");
  label("Vertragsende:", 20, 250, 100, 25, false);
  leEnde_ = monthField(":le_vertragsende", "VERTRAGSENDE", 250, "07.2021");

  label("Finanzierung durch:", 240, 20, 200, 25, true);
  bgFinanzierung_ = group("FINANZIERUNGSART");
  radio(bgFinanzierung_, 0, "Arbeitnehmer (Gehaltsverzicht)", ":rb_fin_arbeitnehmer", 250, 50, 200,
        25);
  radio(bgFinanzierung_, 1, "Arbeitgeber", ":rb_fin_arbeitgeber", 250, 80, 200, 25);
  radio(bgFinanzierung_, 2, "Arbeitnehmer und Arbeitgeber", ":rb_fin_nehmerundgeber", 250, 110,
        200, 25);
  bgFinanzierung_->find(0)->setChecked(true);

  connect(bgVertragsart_, &tevQButtonGroup::clicked, this,
          &tevqKesaPersBavWizardSeite1::rb_vertragsart_clicked);
  connect(bgFinanzierung_, &tevQButtonGroup::clicked, this,
          &tevqKesaPersBavWizardSeite1::rb_finanzierungsart_clicked);
  connect(leBeginn_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersBavWizardSeite1::le_vertragsbeginn_text_changed);
  connect(leEnde_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersBavWizardSeite1::le_vertragsende_text_changed);
  leBeginn_->setFocus();

  // Must stay behind the creation of all widgets, as it reads them back. Without it the record
  // would lack every value the user leaves at its default.
  if (pers_bav_wizard_data *d = wizardData()) {
    pers_bav_wizard_data_set_vertragsart(d, bgVertragsart_->selectedId());
    pers_bav_wizard_data_set_finanzierung(d, bgFinanzierung_->selectedId());
    pers_bav_wizard_data_set_vertragsbeginn(d, leBeginn_->valLatin1().c_str());
    pers_bav_wizard_data_set_vertragsende(d, leEnde_->valLatin1().c_str());
  }
}

// Each text becomes year * 100 + month, so 12.2020 against 01.2021 gives 202012 - 202101 = -89.
// Only the sign has a meaning; the difference is not a number of months. Page 3 uses this
// comparison for its validity range too.
int tevqKesaPersBavWizardSeite1::compareMonths(const QString &a, const QString &b) {
  auto key = [](const QString &t) {
    // Without a dot, left(-1) returns the whole text, which then counts as the month of year 0.
    // Text that is not a number counts as 0.
    const int dot = t.indexOf(QLatin1Char('.'));
    const int mo = t.left(dot).toInt();
    const int year = dot < 0 ? 0 : t.mid(dot + 1).toInt();
    return year * 100 + mo;
  };
  return key(a) - key(b);
}

void tevqKesaPersBavWizardSeite1::rb_finanzierungsart_clicked(int id) {
  if (pers_bav_wizard_data *d = wizardData()) pers_bav_wizard_data_set_finanzierung(d, id);
}

void tevqKesaPersBavWizardSeite1::rb_vertragsart_clicked(int id) {
  if (pers_bav_wizard_data *d = wizardData()) pers_bav_wizard_data_set_vertragsart(d, id);
}

void tevqKesaPersBavWizardSeite1::le_vertragsbeginn_text_changed() {
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_vertragsbeginn(d, leBeginn_->valLatin1().c_str());
}

void tevqKesaPersBavWizardSeite1::le_vertragsende_text_changed() {
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_vertragsende(d, leEnde_->valLatin1().c_str());
}

// Equal months pass. An empty month skips the comparison and is left to the fields' own check,
// since both fields were set not to allow empty input.
void tevqKesaPersBavWizardSeite1::on_validate(bool &err) {
  const QString begin = leBeginn_->val(), end = leEnde_->val();
  if (!begin.isEmpty() && !end.isEmpty() && compareMonths(end, begin) < 0) {
    tevq_validate_err(leBeginn_, "Das Enddatum muss größer/gleich dem Beginndatum sein");
    err = true;
    return;
  }
  // An error already raised by another page is kept, and the field checks are then skipped; the
  // comparison above runs in either case.
  if (!err) err = validateFails();
}
