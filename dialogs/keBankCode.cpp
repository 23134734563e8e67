/*
 * Returns the typed bank code if it has its full form, else the one dc2_iban_split cuts from the
 * IBAN once that has passed its check.
 */
#include "keBankCode.h"

#include <QLineEdit>

#include "dc2_iban.h"

std::string keBankCode(const QLineEdit *blz, const QLineEdit *iban) {
  if (blz) {
    const QString code = blz->text().trimmed();
    bool digits = code.size() == 8;
    // Compared with '0' to '9' because QChar::isDigit also accepts digits of other scripts.
    for (QChar c : code) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits) return code.toLatin1().toStdString();
  }
  if (!iban) return std::string();
  QString typed = iban->text();
  typed.remove(QLatin1Char(' '));
  const QByteArray text = typed.toUpper().toLatin1();
  char code[9] = "", account[11] = "";
  if (!text.startsWith("DE") || !dc2_iban_check(text.constData()) ||
      dc2_iban_split(text.constData(), code, account) != 0)
    return std::string();
  return code;
}
