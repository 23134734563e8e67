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
