#include "tevq_password.h"

#include <QLineEdit>

#include <openssl/crypto.h>

#include "tevq_std.h"
#include "tevq_validate_err.h"

QString tevq_password_foreign(const QString &text) {
  QString foreign;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text.at(i).unicode();
    qsizetype n = 1;
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
      n = 2;
    }
    const QString one = text.mid(i, n);
    if (c > 0xff && !foreign.contains(one)) foreign += one;
    i += n - 1;
  }
  return foreign;
}

std::string tevq_password_refusal(const QString &foreign) {
  // Each character as a character reference: the message text is ISO-8859-1.
  std::string names;
  for (qsizetype i = 0; i < foreign.size(); ++i) {
    char32_t c = foreign.at(i).unicode();
    if (foreign.at(i).isHighSurrogate() && i + 1 < foreign.size()) {
      c = QChar::surrogateToUcs4(foreign.at(i), foreign.at(i + 1));
      ++i;
    }
    if (!names.empty()) names += ", ";
    names += "&#8222;&#" + std::to_string(static_cast<unsigned long>(c)) + ";&#8220;";
  }
  return "<qt><p>Das Kennwort enthält Zeichen, die es nicht aufnehmen kann: " + names +
         ".</p><p>Ein Kennwort besteht aus den Zeichen des westeuropäischen Zeichensatzes "
         "(ISO-8859-1): Buchstaben auch mit Umlauten und Akzenten, ß, Ziffern, Leer- und "
         "Satzzeichen. Das Eurozeichen und Buchstaben osteuropäischer Sprachen gehören nicht "
         "dazu.</p></qt>";
}

namespace {

bool passwordBytes(const QString &text, QByteArray *bytes, QString *foreign) {
  *foreign = tevq_password_foreign(text);
  if (!foreign->isEmpty()) {
    tevq_password_wipe(bytes);
    return false;
  }
  *bytes = text.toLatin1();
  return true;
}

}  // namespace

bool tevq_password_latin1(QLineEdit *field, QByteArray *bytes) {
  QString foreign;
  if (passwordBytes(field->text(), bytes, &foreign)) return true;
  tevq_validate_err(field, "%s", tevq_password_refusal(foreign).c_str());
  return false;
}

bool tevq_password_latin1(const QString &text, QByteArray *bytes) {
  QString foreign;
  if (passwordBytes(text, bytes, &foreign)) return true;
  tevq_stdError("%s", tevq_password_refusal(foreign).c_str());
  return false;
}

QByteArray tevq_password_checked(const QString &text) {
  // Unit by unit, as QString::toLatin1 did when those passwords were set: a
  // character beyond 16 bits (two units) became "??".
  QByteArray bytes(text.size(), Qt::Uninitialized);
  char *out = bytes.data();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    out[i] = c > 0xff ? '?' : static_cast<char>(c);
  }
  return bytes;
}

QByteArray tevq_password_checked(QLineEdit *field) { return tevq_password_checked(field->text()); }

void tevq_password_wipe(QString *text) {
  // Written through the shared buffer on purpose: every copy that shares it
  // (a field's own text) is overwritten with it. A text of the program's own
  // (a literal, in read-only memory) has no buffer of its own.
  if (!text->isEmpty() && text->data_ptr().isMutable())
    OPENSSL_cleanse(const_cast<QChar *>(text->constData()),
                    static_cast<size_t>(text->size()) * sizeof(QChar));
  text->clear();
}

void tevq_password_wipe(QLineEdit *field) {
  if (!field) return;
  QString text = field->text();
  tevq_password_wipe(&text);
  field->clear();
}

void tevq_password_wipe(QByteArray *bytes) {
  if (!bytes->isEmpty() && bytes->data_ptr().isMutable())
    OPENSSL_cleanse(const_cast<char *>(bytes->constData()), static_cast<size_t>(bytes->size()));
  bytes->clear();
}

void tevq_password_wipe(std::string *bytes) {
  OPENSSL_cleanse(bytes->data(), bytes->size());
  bytes->clear();
}
