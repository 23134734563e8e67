#pragma once
// The text of a password field as its key takes it, and its wiping.
//
// Passwords are cipher passphrases of ISO-8859-1 bytes, as the user files,
// key rings and backups of every release and the other programs reading
// them take them: a character outside ISO-8859-1 ("€", "ł", "ő") has no byte
// there and would turn into "?", so that "Lohn€2026" and "Lohn?2026" would be
// one password. The field refuses such a text instead, naming the
// characters.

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

// Overwrites the field's text where the field keeps it, then empties it.
void tevq_password_wipe(QLineEdit *field);
// Overwrites the text in its own buffer, then empties it.
void tevq_password_wipe(QString *text);
void tevq_password_wipe(QByteArray *bytes);
void tevq_password_wipe(std::string *bytes);
