#pragma once
// The caption under which the clerk knows an input field: its buddy label,
// a label whose buddy it is, its accessible name, or else the label that
// stands left of it on its row (or just above it) in the same parent. Without
// "&" and a trailing colon; empty when there is none.

#include <QString>

#include <string>

class QWidget;

QString tevq_field_caption(const QWidget *field);

// The caption as a message names it: HTML-escaped record text between
// German quotation marks (as character references: the messages are rich
// text); empty when the field has no caption.
std::string tevq_field_caption_quoted(const QWidget *field);

// "Das Feld „Caption“ darf nicht leer sein." (without the caption when the
// field has none), as record text for a message box.
std::string tevq_empty_field_message(const QWidget *field);
