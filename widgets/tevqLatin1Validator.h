#pragma once
// Record text is ISO-8859-1: a character beyond it could only be stored as
// "?". The guard every input field shares: the line edits and the editable
// combo boxes install it as their validator, the multi-line fields ask it
// before they take typed, pasted or dropped text.

#include <QValidator>

class tevqLatin1Validator : public QValidator {
 public:
  using QValidator::QValidator;

  // True when every character of text lies in ISO-8859-1.
  static bool fits(const QString &text);
  // The text as a one-line field holds it: a data file cannot hold control
  // characters, so a tab, a line break or a carriage return becomes a blank
  // (a line end of CR LF one blank) and every other control character (C0,
  // DEL, C1) is left out. With multiLine, line breaks stay (CR LF and CR
  // become LF).
  static QString withoutControls(const QString &text, bool multiLine = false);
  // Text with a character outside ISO-8859-1 is refused with the field's
  // beep; control characters are taken out as withoutControls does.
  State validate(QString &input, int &pos) const override;
};
