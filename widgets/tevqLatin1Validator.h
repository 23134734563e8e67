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
  // Text with a character outside ISO-8859-1 is refused with the field's
  // beep.
  State validate(QString &input, int &pos) const override;
};
