#include "keBankFromIban.h"

#include <QLineEdit>

#include "dc2_iban.h"
#include "tevQLineEdit.h"
#include "tev_xml2_cel.h"

namespace {

// Empties a field of the page, as its own clearing does.
void clear_field(QLineEdit *le) {
  if (!le || le->text().isEmpty()) return;
  if (auto *field = qobject_cast<tevQLineEdit *>(le))
    field->setVal("");
  else
    le->clear();
}

void set_field(QLineEdit *le, const char *text) {
  if (!le) return;
  if (!text || !*text) {
    clear_field(le);
  } else if (auto *field = qobject_cast<tevQLineEdit *>(le)) {
    // A name longer than the field is kept whole, and the field says so.
    field->setLookedUpVal(text, "dem Bankverzeichnis");
  } else {
    le->setText(QString::fromLatin1(text));
  }
}

}  // namespace

bool keBankFromIban(const QLineEdit *iban, QLineEdit *bic, QLineEdit *name, QLineEdit *blz) {
  if (!iban || !bic) return false;
  QString typed = iban->text();
  typed.remove(QLatin1Char(' '));
  const QByteArray text = typed.toUpper().toLatin1();
  char code[9] = "", account[11] = "";
  const tev_xml2_cel_bank *bank = nullptr;
  if (dc2_banken_list() && text.startsWith("DE") && dc2_iban_check(text.constData()) &&
      dc2_iban_split(text.constData(), code, account) == 0)
    bank = dc2_bank_row(code);
  // BIC and bank of an IBAN before belong to another account; a BIC typed
  // before the first IBAN is the clerk's and stays.
  const auto *field = qobject_cast<const tevQLineEdit *>(iban);
  const bool earlier = field && !field->entryText().trimmed().isEmpty();
  if (!earlier && !bic->text().trimmed().isEmpty()) return false;
  if (!bank) {
    clear_field(bic);
    clear_field(name);
    clear_field(blz);
    return false;
  }
  set_field(blz, code);
  set_field(bic, bank->bic);
  set_field(name, bank->bank);
  return bank->bic && *bank->bic;
}
