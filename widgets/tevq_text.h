#pragma once
// Crossings between record text (ISO-8859-1 bytes) and interface text (QString).

#include <QByteArray>
#include <QString>

#include <string>

// Record text to QString; null gives an empty string.
inline QString tevq_l1(const char *text) {
  return text ? QString::fromLatin1(text) : QString();
}
inline QString tevq_l1(const std::string &text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
// QString to record text; characters outside Latin-1 become '?'.
inline QByteArray tevq_latin1(const QString &text) { return text.toLatin1(); }
inline std::string tevq_std(const QString &text) { return text.toLatin1().toStdString(); }
// QString to record text for rich text (a message box): characters outside
// Latin-1 become character references ("&#8222;" for the German opening
// quotation mark).
inline std::string tevq_html_latin1(const QString &text) {
  std::string out;
  for (const QChar c : text) {
    if (c.unicode() < 256)
      out += static_cast<char>(c.unicode());
    else
      out += "&#" + std::to_string(c.unicode()) + ";";
  }
  return out;
}
// Text put into rich text (a message box), a file's name as the file system
// gives it or a record text: "<", ">" and "&" shown as they stand, not read
// as markup; null gives an empty string.
inline std::string tevq_html_text(const QString &text) {
  return tevq_html_latin1(text.toHtmlEscaped());
}
inline std::string tevq_html_l1(const char *text) { return tevq_html_text(tevq_l1(text)); }
