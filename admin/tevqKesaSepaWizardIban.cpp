/*
 * Computes a German IBAN with its BIC and bank name from an account number and a bank code
 * whenever either input changes. Both text slots pass the new text and the other field's value to
 * calcIban, which either fills the three read-only result fields and enables the OK button or
 * empties them and disables it. A caller can preset the inputs and reads the results through the
 * getters.
 */
#include "tevqKesaSepaWizardIban.h"

#include <QFrame>

#include "dc2_iban.h"
#include "tevQFrame.h"
#include "tevQLabel.h"
#include "tev_xml2_cel.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevq_std.h"

namespace {

// Builds one labelled input field, 20 pixels high. The Qt parent owns it, so the dialog has no
// deletes of its own.
tevqKesaLineEdit *sepa_iban_field(QWidget *parent, const char *name, int x, int y, int w,
                                  const char *label, const char *help) {
  auto *le = new tevqKesaLineEdit(parent, name, tevQLineEdit::Text);
  le->setGeometry(x, y, w, 20);
  le->setLabel(label);
  le->setHelp(help);
  return le;
}

}  // namespace

tevqKesaSepaWizardIban::tevqKesaSepaWizardIban(QWidget *parent)
    : tevqKesaDialog(parent, nullptr, "sepa_wizard_iban", true) {
  resize(285, 255);
  setWindowTitle(QString::fromLatin1("IBAN/BIC ermitteln"));
  initOnlineHelp("sepa_wizard_iban", nullptr, false);

  cbx_country = new tevqKesaComboBox(false, this, "cbx_country");
  cbx_country->setGeometry(10, 20, 130, 20);
  // The single entry matches the fixed "DE" that calcIban hands to the IBAN routine.
  cbx_country->insertItem("Deutschland");
  cbx_country->setTypeAhead(true, false);
  cbx_country->setHelp(":cbx_country");
  cbx_country->setLabel("Land:");

  le_kto = sepa_iban_field(this, "le_kto", 10, 60, 130, "Konto-Nr.:", ":le_kto");
  // This limit of 10 and the 8 for the bank code are the same lengths calcIban tests.
  le_kto->setMaxLength(10);
  le_blz = sepa_iban_field(this, "le_blz", 145, 60, 130, "Bankleitzahl:", ":le_blz");
  le_blz->setMaxLength(8);
  le_iban = sepa_iban_field(this, "le_iban", 10, 100, 265, "IBAN:", ":le_iban");
  le_bic = sepa_iban_field(this, "le_bic", 10, 140, 265, "BIC:", ":le_bic");
  le_bank = sepa_iban_field(this, "le_bank", 10, 180, 265, "Name:", ":le_bank");
  le_iban->setReadOnly(true);
  le_bic->setReadOnly(true);
  le_bank->setReadOnly(true);

  auto *sep = new tevQFrame(this, "separator");
  sep->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  sep->setGeometry(5, 210, 275, 4);

  pb_cancel = new tevqKesaPushButton("Abbrechen", this);
  pb_cancel->setGeometry(110, 220, 80, 25);
  pb_cancel->setHelp(":pb_cancel");
  pb_ok = new tevqKesaPushButton("Übernehmen", this);
  pb_ok->setGeometry(195, 220, 80, 25);
  pb_ok->setHelp(":pb_ok");
  // Locked until calcIban has a result, so the button can't accept the dialog with empty result
  // fields.
  pb_ok->setEnabled(false);

  // Connected only after every field exists: a change in one input makes calcIban read the other
  // and write the results.
  connect(le_kto, &QLineEdit::textChanged, this, &tevqKesaSepaWizardIban::on_kto);
  connect(le_blz, &QLineEdit::textChanged, this, &tevqKesaSepaWizardIban::on_blz);
  connect(pb_cancel, &QPushButton::clicked, this, &tevqKesaSepaWizardIban::on_cancel);
  connect(pb_ok, &QPushButton::clicked, this, &tevqKesaSepaWizardIban::on_ok);
  le_kto->setFocus();
}

tevqKesaSepaWizardIban::~tevqKesaSepaWizardIban() = default;

// Presetting takes the same way as typing. On a fresh dialog, setKto alone only clears the results
// because the bank code is still empty; the following setBlz then brings the IBAN.
void tevqKesaSepaWizardIban::setKto(const char *kto) { le_kto->setVal(kto); }
void tevqKesaSepaWizardIban::setBlz(const char *blz) { le_blz->setVal(blz); }
QString tevqKesaSepaWizardIban::iban() const { return le_iban->val(); }
QString tevqKesaSepaWizardIban::bic() const { return le_bic->val(); }
QString tevqKesaSepaWizardIban::bank() const { return le_bank->val(); }
QString tevqKesaSepaWizardIban::warning() const {
  return warning_ ? QString::fromLatin1(warning_->c_str()) : QString();
}

void tevqKesaSepaWizardIban::on_kto(const QString &text) { calcIban(le_blz->val(), text); }
void tevqKesaSepaWizardIban::on_blz(const QString &text) { calcIban(text, le_kto->val()); }
void tevqKesaSepaWizardIban::on_cancel() { reject(); }
void tevqKesaSepaWizardIban::on_ok() { accept(); }

// Empties the results and locks OK in one go, so an IBAN of earlier input can't be taken over for
// the current one. warning_ keeps the text of the last success.
void tevqKesaSepaWizardIban::clearResult() {
  le_iban->setVal("");
  le_bic->setVal("");
  le_bank->setVal("");
  pb_ok->setEnabled(false);
}

// Needs a bank code of exactly 8 characters and an account number of 1 to 10. With 7 characters of
// the bank code typed, the results are cleared without a message, since the user is still typing.
// Only lengths are tested here; the content is left to the IBAN routine.
void tevqKesaSepaWizardIban::calcIban(const QString &blz, const QString &kto) {
  if (blz.size() != 8 || kto.isEmpty() || kto.size() > 10) {
    clearResult();
    return;
  }
  // Named arrays keep the bytes behind both constData() pointers alive during the call.
  QByteArray b = blz.toLatin1(), k = kto.toLatin1();
  // Room for the 22 characters of a German IBAN and the 11 of the longest BIC, each plus the
  // closing zero.
  char iban[23] = "", bic[12] = "";
  int rc = dc2_iban_create("DE", b.constData(), k.constData(), iban, bic);
  const char *warn = nullptr;
  // Three kinds of outcome: OK goes on silently, a doubtful IBAN shows a notice and goes on with
  // warn set, and an error shows its message, clears the results and returns before the fields are
  // filled.
  switch (rc) {
    case DC2_IBAN_OK:
      break;
    case DC2_IBAN_CHECK_DIGIT:
      tevq_stdError("Die verwendete Kontonummer liefert eine falsche Prüfsumme.");
      clearResult();
      return;
    case DC2_IBAN_NOT_ALLOWED:
      tevq_stdError(
          "Die verwendete Kontonummer und/oder Bankleitzahl ist nicht erlaubt für die "
          "IBAN-Erstellung.");
      clearResult();
      return;
    case DC2_IBAN_SHIFTED:
      tevq_stdInfo(
          "Die Kontonummer wurde nach rechts verschoben bei der IBAN-Erstellung, um eine korrekte "
          "Prüfsumme zu erhalten. Bitte prüfen Sie die Korrektheit dieser IBAN anschliessend.");
      warn = "IBAN nur durch Rechts-Verschieben der Kontonummer ermittelt";
      break;
    case DC2_IBAN_AMBIGUOUS:
      tevq_stdInfo(
          "Die erstellte IBAN ist nicht eindeutig. Mindestens eine weitere IBAN ist auch möglich. "
          "Bitte prüfen Sie die Korrektheit dieser IBAN anschliessend.");
      warn = "IBAN nicht eindeutig ermittelt";
      break;
    case DC2_IBAN_ACCOUNT_TYPE:
      tevq_stdError("Der Konto-Typ dieser Kontonummer ist ungültig.");
      clearResult();
      return;
    case DC2_IBAN_NO_CHECK_DIGIT:
      tevq_stdError("Zu dieser Kontonummer gibt es keine Prüfsumme.");
      clearResult();
      return;
    case DC2_IBAN_NO_RULE:
      tevq_stdInfo(
          "Die Iban konnte nur nach dem Standard-Verfahren erstellt werden. Bitte prüfen Sie die "
          "Korrektheit dieser IBAN anschliessend.");
      warn = "IBAN nur nach dem Standard-Verfahren ermittelt";
      break;
    default:
      tevq_stdError("Die IBAN-Erstellung war fehlerhaft.");
      clearResult();
      return;
  }
  // Replaced or reset on each success, so a doubtful IBAN's warning doesn't stick to a later one
  // without doubts.
  if (warn)
    warning_ = warn;
  else
    warning_.reset();
  // The bank is that of the IBAN's bank code: its BIC is shared by many
  // codes, and the BIC's first row may be another bank's.
  char ibanBlz[9] = "", ibanKonto[11] = "";
  // With no bank list, a failed split or no matching row, only the name stays empty; IBAN and BIC
  // are still shown and OK is enabled.
  const tev_xml2_cel_bank *found =
      dc2_banken_list() && dc2_iban_split(iban, ibanBlz, ibanKonto) == 0
          ? dc2_bank_row(ibanBlz)
          : nullptr;
  le_iban->setVal(iban);
  le_bic->setVal(bic);
  le_bank->setVal(found && found->bank ? found->bank : "");
  pb_ok->setEnabled(true);
}
