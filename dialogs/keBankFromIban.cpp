#include "keBankFromIban.h"

#include <QLineEdit>

#include "dc2_iban.h"
#include "tevqKesaIf.h"

bool keBankFromIban(tevqKesaIf *kesa, const QLineEdit *iban, QLineEdit *bic, QLineEdit *name) {
  if (!iban || !bic || !bic->text().trimmed().isEmpty() || !dc2_banken_list()) return false;
  QString typed = iban->text();
  typed.remove(QLatin1Char(' '));
  const QByteArray text = typed.toLatin1();
  char blz[9] = "", account[11] = "";
  if (!text.startsWith("DE") || !dc2_iban_check(text.constData()) ||
      dc2_iban_split(text.constData(), blz, account) != 0)
    return false;
  const char *found = dc2_bank_bic(blz);
  if (!found || !*found) return false;
  bic->setText(QString::fromLatin1(found));
  if (kesa) kesa->lookupBankName(bic, name);
  return true;
}
