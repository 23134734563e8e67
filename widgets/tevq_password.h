#pragma once
// The text of a password field as its key takes it, and its wiping.
//
// Passwords are cipher passphrases of ISO-8859-1 bytes, as the user files,
// key rings and backups of every release and the other programs reading
// them take them: a character outside ISO-8859-1 ("€", "ł", "ő") has no byte
// there. Where a password is set (first start, user dialog, backup), such a
// text is refused, naming the characters. Where one is checked (login,
// restore), the text is taken as earlier releases took it when they set
// it: each such character as a "?" (QString::toLatin1 of those releases, one
// "?" per UTF-16 unit), so that "Lohn€2026", set then and keyed from
// "Lohn?2026", opens its files typed as the clerk remembers it.

#include <string>

#include <QByteArray>
#include <QString>

class QLineEdit;

// The characters of text that ISO-8859-1 lacks, each once, in their order.
QString tevq_password_foreign(const QString &text);
// The message that names them (rich text, German).
std::string tevq_password_refusal(const QString &foreign);
// The field's text in ISO-8859-1 into *bytes, true; false (with *bytes
// empty) when it holds characters ISO-8859-1 lacks: the field's validation
// message then names them, and the field keeps its text.
bool tevq_password_latin1(QLineEdit *field, QByteArray *bytes);
// The same for a text of a password question (no field to mark): the
// message goes to the error box.
bool tevq_password_latin1(const QString &text, QByteArray *bytes);

// The bytes of a password being checked, as earlier releases keyed them
// (see above): never refused, since a password set now holds no character
// that becomes "?".
QByteArray tevq_password_checked(const QString &text);
QByteArray tevq_password_checked(QLineEdit *field);

// Overwrites the field's text where the field keeps it, then empties it.
void tevq_password_wipe(QLineEdit *field);
// Overwrites the text in its own buffer, then empties it.
void tevq_password_wipe(QString *text);
void tevq_password_wipe(QByteArray *bytes);
void tevq_password_wipe(std::string *bytes);
