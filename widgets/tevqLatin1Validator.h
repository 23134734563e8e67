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
  // characters (C0, DEL, C1), so a run of them between two words becomes
  // one blank (a tab, a line end, a form feed alike) and one at either end
  // of the text or beside a blank is left out. With multiLine, line breaks
  // stay (CR LF and CR become LF).
  static QString withoutControls(const QString &text, bool multiLine = false);
  // Text with a character outside ISO-8859-1 is refused with the field's
  // beep; control characters are taken out as withoutControls does.
  State validate(QString &input, int &pos) const override;
};
