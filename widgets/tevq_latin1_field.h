#pragma once
// A field whose text goes into a record or a Latin-1 message: a character
// that ISO-8859-1 lacks ("€", a typographic quote) is refused at the field,
// with a message that names the field and the character, instead of being
// stored as "?" without a word.

class QString;
class QWidget;

// True when text can be kept as it is; otherwise the field is marked with
// the message (tevq_validate_err) and false.
bool tevq_latin1_field_ok(QWidget *field, const QString &text);
