#include "keBankFromIban.h"

#include <QLineEdit>

#include "dc2_iban.h"
#include "tevQLineEdit.h"
#include "tevqKesaIf.h"

namespace {

// Empties a field of the page, as its own clearing does.
void clear_field(QLineEdit *le) {
  if (!le || le->text().isEmpty()) return;
  if (auto *field = qobject_cast<tevQLineEdit *>(le))
    field->setVal("");
  else
    le->clear();
}

}  // namespace

bool keBankFromIban(tevqKesaIf *kesa, const QLineEdit *iban, QLineEdit *bic, QLineEdit *name) {
  if (!iban || !bic) return false;
  QString typed = iban->text();
  typed.remove(QLatin1Char(' '));
  const QByteArray text = typed.toLatin1();
  char blz[9] = "", account[11] = "";
  const char *found = nullptr;
  if (dc2_banken_list() && text.startsWith("DE") && dc2_iban_check(text.constData()) &&
      dc2_iban_split(text.constData(), blz, account) == 0)
    found = dc2_bank_bic(blz);
  // BIC and bank of an IBAN before belong to another account; a BIC typed
  // before the first IBAN is the clerk's and stays.
  const auto *field = qobject_cast<const tevQLineEdit *>(iban);
  const bool earlier = field && !field->entryText().trimmed().isEmpty();
  if (!earlier && !bic->text().trimmed().isEmpty()) return false;
  if (!found || !*found) {
    clear_field(bic);
    clear_field(name);
    return false;
  }
  bic->setText(QString::fromLatin1(found));
  if (kesa) kesa->lookupBankName(bic, name);
  return true;
}
