/*
 * Builds the page with the payment details of a company pension and copies the entries into the
 * wizard's record while they are typed. build() creates the fields, connects their signals and
 * gives the record its starting values. After that the text handlers write their value into the
 * record that wizardData() returns, and skip the write when it returns null. Payment kind 0 is a
 * transfer and needs the bank fields; kind 1 is a collection and disables them. on_validate()
 * checks the bank fields for a transfer before the general field check runs.
 */
#include "tevqKesaPersBavWizardSeite4.h"

#include <QAbstractButton>

#include "dc2_iban.h"
#include "keBankCode.h"
#include "keBankFromIban.h"
#include "pers_bav_wizard_data.h"
#include "tevqKesaButtonGroup.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaXml.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"

tevqKesaPersBavWizardSeite4::tevqKesaPersBavWizardSeite4(tevqKesaPersBavWizard *wizard)
    : tevqKesaPersBavWizardPage(wizard, nullptr, "tevqKesaPersBavWizardSeite4") {
  build();
}

tevqKesaPersBavWizardSeite4::tevqKesaPersBavWizardSeite4(tevqKesaPersBavEdit *host)
    : tevqKesaPersBavWizardPage(nullptr, host, "tevqKesaPersBavWizardSeite4") {
  build();
}

// The child fields are deleted by the QWidget base, after this class's part has gone, while signal
// connections to this still exist. If leIban_ lost the focus then, its leaveChanged lambda would
// run on members that are no longer valid, so its connections to this page are cut first.
tevqKesaPersBavWizardSeite4::~tevqKesaPersBavWizardSeite4() {
  // The IBAN field left while the page's base goes has nothing more to tell.
  QObject::disconnect(leIban_, nullptr, this, nullptr);
}

void tevqKesaPersBavWizardSeite4::build() {
  label("Bankverbindung", 20, 20, 100, 25, true);
  bgZahlungsart_ = group("ZAHLUNGSART");
  radio(bgZahlungsart_, 0, "Überweiser", ":rb_ueberweiser", 25, 50, 245, 25);
  radio(bgZahlungsart_, 1, "Abbucher", ":rb_abbucher", 25, 80, 245, 25);
  // Set before the signals are connected, so rb_bu_clicked() does not see it; the record gets this
  // choice at the end of build().
  bgZahlungsart_->find(0)->setChecked(true);

  label("IBAN", 25, 110, 120, 25, false);
  leIban_ = lineEdit(":le_iban", "IBAN", tevQLineEdit::Text, 34, 150, 110, 200, 25);
  leIban_->setUpperCase(true);
  pbIbanWizard_ = new tevqKesaPushButtonWizard(this);
  pbIbanWizard_->setObjectName(QStringLiteral(":pb_iban_wizard"));
  pbIbanWizard_->setGeometry(352, 112, 20, 20);
  leKonto_ = new tevqKesaLineEdit(this, ":le_konto", tevQLineEdit::Text);
  leKonto_->hide();

  label("BIC/Bank", 25, 140, 120, 25, false);
  leBic_ = lineEdit(":le_bic", "BIC", tevQLineEdit::Text, 11, 150, 140, 150, 25);
  leBic_->setUpperCase(true);
  leBank_ = lineEdit(":le_bank", "BANK", tevQLineEdit::Text, 30, 310, 140, 120, 25);
  pbBank_ = new tevqKesaPushButtonSearch(this);
  pbBank_->setObjectName(QStringLiteral(":pb_blz"));
  pbBank_->setGeometry(432, 142, 20, 20);

  label("Verwendungszweck", 25, 170, 120, 25, false);
  leVz1_ = lineEdit(":le_verwendungszweck1", "VERWENDUNGSZWECK1", tevQLineEdit::Text, 70, 150, 170,
                    310, 25);
  leVz2_ = lineEdit(":le_verwendungszweck2", "VERWENDUNGSZWECK2", tevQLineEdit::Text, 70, 150, 200,
                    310, 25);
  label("Versicherungsträger", 25, 230, 120, 25, false);
  leTraeger_ = lineEdit(":le_versicherungstraeger", "VERSICHERUNGSTRAEGER", tevQLineEdit::Text, 70,
                        150, 230, 310, 25);
  label("Vertragsnummer", 25, 260, 120, 25, false);
  leNummer_ = lineEdit(":le_vertragsnummer", "VERSICHERUNGSNUMMER", tevQLineEdit::Text, 70, 150,
                       260, 310, 25);

  // The connections come after the widgets have their starting state, so building the page
  // triggers none of the handlers.
  connect(bgZahlungsart_, &tevQButtonGroup::clicked, this,
          &tevqKesaPersBavWizardSeite4::rb_bu_clicked);
  connect(leIban_, &QLineEdit::textChanged, this,
          &tevqKesaPersBavWizardSeite4::le_iban_text_changed);
  connect(leBic_, &QLineEdit::textChanged, this, &tevqKesaPersBavWizardSeite4::le_bic_text_changed);
  // A typed IBAN brings BIC and bank of its bank code (the name after the
  // BIC, which would name the BIC's first bank). A name longer than its
  // field is kept whole by the field once it is shown: the record takes
  // that, not the beginning its text change saw.
  connect(leIban_, qOverload<>(&tevQLineEdit::leaveChanged), this, [this] {
    keBankFromIban(leIban_, leBic_, leBank_);
    if (pers_bav_wizard_data *d = wizardData())
      pers_bav_wizard_data_set_bank(d, leBank_->valLatin1().c_str());
  });
  connect(leBank_, &QLineEdit::textChanged, this,
          &tevqKesaPersBavWizardSeite4::le_bank_text_changed);
  connect(leVz1_, &QLineEdit::textChanged, this,
          &tevqKesaPersBavWizardSeite4::le_verwendungszweck1_text_changed);
  connect(leVz2_, &QLineEdit::textChanged, this,
          &tevqKesaPersBavWizardSeite4::le_verwendungszweck2_text_changed);
  connect(leTraeger_, &QLineEdit::textChanged, this,
          &tevqKesaPersBavWizardSeite4::le_versicherungstrager_text_changed);
  connect(leNummer_, &QLineEdit::textChanged, this,
          &tevqKesaPersBavWizardSeite4::le_vertragsnummer_text_changed);
  connect(pbIbanWizard_, &QPushButton::clicked, this,
          &tevqKesaPersBavWizardSeite4::on_pb_iban_wizard);
  connect(pbBank_, &QPushButton::clicked, this, &tevqKesaPersBavWizardSeite4::on_pb_bank);

  // The text handlers run on a change, so a field the user never touches would not reach the
  // record. Writing the selected payment kind and empty texts here makes the record match the
  // fresh page, and the summary in step 5 can read the values without a special case.
  if (pers_bav_wizard_data *d = wizardData()) {
    pers_bav_wizard_data_set_zahlungsart(d, bgZahlungsart_->selectedId());
    // The loop compiles only while the listed setters share one signature.
    for (auto set : {pers_bav_wizard_data_set_iban, pers_bav_wizard_data_set_bic,
                     pers_bav_wizard_data_set_bank, pers_bav_wizard_data_set_verwendungszweck1,
                     pers_bav_wizard_data_set_verwendungszweck2,
                     pers_bav_wizard_data_set_versicherungstraeger,
                     pers_bav_wizard_data_set_vertragsnummer})
      set(d, "");
  }
}

// Insurer and contract number are left out because they apply to both payment kinds; the summary
// shows them for a collection too.
void tevqKesaPersBavWizardSeite4::enableBankFields(bool on) {
  for (tevqKesaLineEdit *le : {leIban_, leBic_, leBank_, leVz1_, leVz2_}) le->setEnabled(on);
}

// Derives the state from the selected button instead of a click, so it is also right after the
// selection was changed by code. The test must stay the same as the one in rb_bu_clicked().
void tevqKesaPersBavWizardSeite4::refreshState() {
  enableBankFields(bgZahlungsart_->selectedId() != 1);
}

// Like the other text handlers, it ignores the signal's argument and reads the field itself, so
// that the record holds the field's own value in Latin-1.
void tevqKesaPersBavWizardSeite4::le_iban_text_changed(const QString &) {
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_iban(d, leIban_->valLatin1().c_str());
}

void tevqKesaPersBavWizardSeite4::le_bic_text_changed(const QString &) {
  // While a stored contract fills the page its bank name stays as stored.
  if (kesa && !binder_->isSyncing()) kesa->lookupBankName(leBic_, leBank_);
  // Stored even when the lookup above is skipped. A bank name changed by the lookup reaches the
  // record through le_bank_text_changed().
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_bic(d, leBic_->valLatin1().c_str());
}

void tevqKesaPersBavWizardSeite4::le_bank_text_changed(const QString &) {
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_bank(d, leBank_->valLatin1().c_str());
}

void tevqKesaPersBavWizardSeite4::le_verwendungszweck1_text_changed(const QString &) {
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_verwendungszweck1(d, leVz1_->valLatin1().c_str());
}

void tevqKesaPersBavWizardSeite4::le_verwendungszweck2_text_changed(const QString &) {
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_verwendungszweck2(d, leVz2_->valLatin1().c_str());
}

// Needs no write to the record here: a change to the IBAN, BIC or bank field comes back through
// the textChanged handlers.
void tevqKesaPersBavWizardSeite4::on_pb_iban_wizard() {
  if (kesa) kesa->ibanWizard(this, leIban_, leBic_, leBank_, leKonto_);
}

// Passes on the bank code derived from the IBAN field, so that the bank selection can start from
// what was already typed.
void tevqKesaPersBavWizardSeite4::on_pb_bank() {
  if (kesa) kesa->selectBank(this, leBic_, leBank_, keBankCode(nullptr, leIban_));
}

void tevqKesaPersBavWizardSeite4::le_versicherungstrager_text_changed(const QString &) {
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_versicherungstraeger(d, leTraeger_->valLatin1().c_str());
}

void tevqKesaPersBavWizardSeite4::le_vertragsnummer_text_changed(const QString &) {
  if (pers_bav_wizard_data *d = wizardData())
    pers_bav_wizard_data_set_vertragsnummer(d, leNummer_->valLatin1().c_str());
}

// Disabling the fields does not clear them. After a switch from 0 to 1 and back, the typed IBAN is
// still there, and the record keeps it meanwhile.
void tevqKesaPersBavWizardSeite4::rb_bu_clicked(int id) {
  enableBankFields(id != 1);
  if (pers_bav_wizard_data *d = wizardData()) pers_bav_wizard_data_set_zahlungsart(d, id);
}

// Reports one problem at a time: the first empty field in the order IBAN, BIC, bank, then an
// invalid IBAN. With payment kind 1 these checks are skipped, since the fields are disabled.
void tevqKesaPersBavWizardSeite4::on_validate(bool &err) {
  if (bgZahlungsart_->selectedId() == 0) {
    const struct {
      tevqKesaLineEdit *le;
      const char *msg;
    } required[] = {{leIban_, "Die IBAN darf nicht leer sein."},
                    {leBic_, "Die BIC darf nicht leer sein."},
                    {leBank_, "Die Bank darf nicht leer sein."}};
    for (const auto &r : required)
      if (r.le->val().isEmpty()) {
        tevq_validate_err(r.le, "%s", r.msg);
        err = true;
        return;
      }
    // Runs after the check for empty fields, so an empty IBAN gets the message that it is missing
    // and not that it is invalid. Outside SEPA the IBAN just has to be filled.
    if (kesa && kesa->isSepa() && dc2_iban_check(leIban_->valLatin1().c_str()) != 1) {
      tevq_validate_err(leIban_, "Die angegebene IBAN ist ungültig.");
      err = true;
      return;
    }
  }
  // An err already set by the caller is kept, and the general check is then not run.
  if (!err) err = validateFails();
}
