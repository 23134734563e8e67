/*
 * Collects how the employer's subsidy is passed on and calculated, together with the support for
 * low incomes and the special flags. Two inputs depend on others: the manual percentage is enabled
 * only for calculation choice 2, and the two year buttons only while the support box is ticked.
 * The click slots apply these rules when the user acts, refreshState() applies them after a
 * contract has been loaded, and build() sets the matching start state. In the wizard each slot
 * also copies its value into the shared record; in the tab dialog that part is skipped.
 */
#include "tevqKesaPersBavWizardSeite2.h"

#include <QAbstractButton>
#include <QPalette>

#include "pers_bav_wizard_data.h"
#include "tevqKesaButtonGroup.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaLineEdit.h"
#include "tevq_validate_err.h"

namespace {

// Base is the palette role a line edit uses for its background. The palette is changed as a copy,
// so it has to be set again to take effect.
void bavSeite2Paint(QWidget *w, const QColor &c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Base, c);
  w->setPalette(pal);
}

}  // namespace

tevqKesaPersBavWizardSeite2::tevqKesaPersBavWizardSeite2(tevqKesaPersBavWizard *wizard)
    : tevqKesaPersBavWizardPage(wizard, nullptr, "tevqKesaPersBavWizardSeite2") {
  build();
}

tevqKesaPersBavWizardSeite2::tevqKesaPersBavWizardSeite2(tevqKesaPersBavEdit *host)
    : tevqKesaPersBavWizardPage(nullptr, host, "tevqKesaPersBavWizardSeite2") {
  build();
}

// The manual percentage is bound after the three groups although it stands beside the second one,
// so sorting these blocks by screen position would change the order of binding.
void tevqKesaPersBavWizardSeite2::build() {
  // Created in the order the binder writes the elements.
  label("Pflichtzuschuss Arbeitgeber", 20, 20, 200, 25, true);
  bgPflicht_ = group("PFLICHTZUSCHUSS");
  radio(bgPflicht_, 0, "Überweisungsbetrag erhöhen", ":rb_pflichtzuschuss_ueber", 30, 50, 300, 25);
  radio(bgPflicht_, 1, "Entgeltumwandlung reduzieren - von hundert",
        ":rb_pflichtzuschuss_entgeltumvonhun", 30, 80, 300, 25);
  radio(bgPflicht_, 2, "Entgeltumwandlung reduzieren - in hundert",
        ":rb_pflichtzuschuss_entgeltuminhun", 30, 110, 300, 25);
  bgPflicht_->find(0)->setChecked(true);

  label("Zuschuss Berechnung", 325, 20, 200, 25, true);
  bgZuschuss_ = group("ZUSCHUSS");
  radio(bgZuschuss_, 0, "Pauschaler Zuschuss (15%)", ":rb_pauschzuschuss", 330, 50, 250, 25);
  radio(bgZuschuss_, 1, "Reduzierte Ersparnis", ":rb_redzuschuss", 330, 80, 250, 25);
  radio(bgZuschuss_, 2, "Manuelle Vorgabe (max 15%)", ":rb_manzuschuss", 330, 110, 250, 25);
  bgZuschuss_->find(0)->setChecked(true);

  label("BAV-Förderung für niedrige Einkommen", 20, 150, 300, 25, true);
  bgFoerderjahr_ = group("FOERDERUNGSJAHR");
  radio(bgFoerderjahr_, 0, "Vertragsabschluss oder Eintritt ab 2017", ":rb_bavfoerderungab2017", 30,
        210, 250, 25);
  radio(bgFoerderjahr_, 1, "Vertragsabschluss oder Eintritt vor 2017", ":rb_bavfoerderungvor2017",
        30, 240, 250, 25);
  bgFoerderjahr_->find(0)->setChecked(true);

  leManuell_ = lineEdit(":le_manvorgabe", "MANUELLER_ZUSCHUSS", tevQLineEdit::Dec, 5, 520, 110, 50,
                        25);
  // Matches the starting choice 0; only choice 2 opens the field.
  leManuell_->setEnabled(false);
  cbFoerderung_ = check("Förderbetrag berücksichtigen", "BAVFOERDERUNG", 25, 180, 200, 25);
  label("Besonderheiten", 325, 150, 200, 25, true);
  cbPauschal_ = check("Vertrag pauschal versteuern", "PAUSCHALVERSTEUERUNG", 330, 180, 200, 25);
  cbGruppe_ = check("Gruppenversicherung", "GRUPPENVERSICHERUNG", 330, 210, 200, 25);
  // The support box starts unticked, so its year buttons start disabled. Button 0 stays checked
  // all the same, which gives the group a value to store.
  bgFoerderjahr_->find(0)->setEnabled(false);
  bgFoerderjahr_->find(1)->setEnabled(false);

  connect(bgPflicht_, &tevQButtonGroup::clicked, this,
          &tevqKesaPersBavWizardSeite2::rb_buzuschuss_clicked);
  connect(bgZuschuss_, &tevQButtonGroup::clicked, this,
          &tevqKesaPersBavWizardSeite2::rb_buproz_clicked);
  connect(bgFoerderjahr_, &tevQButtonGroup::clicked, this,
          &tevqKesaPersBavWizardSeite2::rb_bufoerderung_clicked);
  // Unlike the clicked signals, textChanged also fires when code sets the text, so a value set by
  // the program passes through the same check and colouring.
  connect(leManuell_, &QLineEdit::textChanged, this,
          &tevqKesaPersBavWizardSeite2::le_manvorgabe_text_changed);
  connect(cbPauschal_, &QAbstractButton::clicked, this,
          &tevqKesaPersBavWizardSeite2::cb_pauschversteuerung_clicked);
  connect(cbGruppe_, &QAbstractButton::clicked, this,
          &tevqKesaPersBavWizardSeite2::cb_gruppenversicherung_clicked);
  connect(cbFoerderung_, &QAbstractButton::clicked, this,
          &tevqKesaPersBavWizardSeite2::cb_betragberuecksichtigen_clicked);

  // The percentage goes into the record only when choice 2 is selected, the same rule as in
  // rb_buproz_clicked().
  if (pers_bav_wizard_data *d = wizardData()) {
    pers_bav_wizard_data_set_foerderjahr(d, bgFoerderjahr_->selectedId());
    pers_bav_wizard_data_set_zuschuss(d, bgZuschuss_->selectedId());
    pers_bav_wizard_data_set_pflichtzuschuss(d, bgPflicht_->selectedId());
    pers_bav_wizard_data_set_manueller_zuschuss(
        d, bgZuschuss_->selectedId() == 2 ? leManuell_->valLatin1().c_str() : "");
    pers_bav_wizard_data_set_foerderung(d, cbFoerderung_->isChecked());
    pers_bav_wizard_data_set_gruppenversicherung(d, cbGruppe_->isChecked());
    pers_bav_wizard_data_set_pauschal(d, cbPauschal_->isChecked());
  }
}

// Ticking a box with setChecked() does not emit clicked, so the slot that normally enables the
// year buttons does not run when a contract is loaded. The rules are therefore applied again from
// the widgets' present state.
void tevqKesaPersBavWizardSeite2::refreshState() {
  leManuell_->setEnabled(bgZuschuss_->selectedId() == 2);
  const bool on = cbFoerderung_->isChecked();
  bgFoerderjahr_->find(0)->setEnabled(on);
  bgFoerderjahr_->find(1)->setEnabled(on);
}

void tevqKesaPersBavWizardSeite2::rb_buzuschuss_clicked(int id) {
  if (pers_bav_wizard_data *d = wizardData()) pers_bav_wizard_data_set_pflichtzuschuss(d, id);
}

// Leaving choice 2 empties the percentage in the record but not in the field. A typed 7.5 is thus
// still there, and is stored again, when the user returns to choice 2.
void tevqKesaPersBavWizardSeite2::rb_buproz_clicked(int id) {
  pers_bav_wizard_data *d = wizardData();
  if (d) pers_bav_wizard_data_set_zuschuss(d, id);
  leManuell_->setEnabled(id == 2);
  if (d)
    pers_bav_wizard_data_set_manueller_zuschuss(d, id == 2 ? leManuell_->valLatin1().c_str() : "");
}

void tevqKesaPersBavWizardSeite2::rb_bufoerderung_clicked(int id) {
  if (pers_bav_wizard_data *d = wizardData()) pers_bav_wizard_data_set_foerderjahr(d, id);
}

void tevqKesaPersBavWizardSeite2::cb_pauschversteuerung_clicked() {
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_pauschal(d, cbPauschal_->isChecked());
}

void tevqKesaPersBavWizardSeite2::cb_gruppenversicherung_clicked() {
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_gruppenversicherung(d, cbGruppe_->isChecked());
}

// The year buttons are only disabled, not unchecked, and the year in the record stays as it was.
// Ticking the box again brings back the earlier choice.
void tevqKesaPersBavWizardSeite2::cb_betragberuecksichtigen_clicked() {
  const bool on = cbFoerderung_->isChecked();
  bgFoerderjahr_->find(0)->setEnabled(on);
  bgFoerderjahr_->find(1)->setEnabled(on);
  if (pers_bav_wizard_data *d = wizardData()) pers_bav_wizard_data_set_foerderung(d, on);
}

void tevqKesaPersBavWizardSeite2::le_manvorgabe_text_changed(const QString &) {
  QString text = leManuell_->val();
  if (text.contains(QLatin1Char(','))) {
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    // Setting the text comes back here with the corrected text.
    leManuell_->setVal(text.toLatin1().constData());
    return;
  }
  // Exactly 15 is allowed. A larger value turns the field red and is not stored: typing 1, 15, 155
  // leaves 15 in the record. An empty text reads as 0, so it turns the field white and is stored
  // as empty.
  if (text.toDouble() > 15.0) {
    bavSeite2Paint(leManuell_, Qt::red);
    return;
  }
  bavSeite2Paint(leManuell_, Qt::white);
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_manueller_zuschuss(d, text.toLatin1().constData());
}

// The percentage is checked here only for choice 2. Emptiness is tested first because an empty
// text would read as 0 and pass the limit of 15.
void tevqKesaPersBavWizardSeite2::on_validate(bool &err) {
  if (bgZuschuss_->selectedId() == 2) {
    const QString text = leManuell_->val();
    if (text.isEmpty()) {
      tevq_validate_err(leManuell_, "Der manuelle Prozentsatz darf nicht leer sein.");
      err = true;
      return;
    }
    if (text.toDouble() > 15.0) {
      tevq_validate_err(leManuell_, "Der manuelle Prozentsatz darf nicht größer als 15 sein.");
      err = true;
      return;
    }
  }
  // Runs the fields' own checks only when no error has been raised so far, and never resets one.
  if (!err) err = validateFails();
}
