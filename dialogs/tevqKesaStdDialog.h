#pragma once
// The program's message box: a warning (1), information (2), error (3) or
// second information (4) with "Schließen" (also F12 and F4) and, on request,
// the check box that switches the notice off for the future. 400 x 240, 60
// pixels lower for a text under 100 bytes, larger for a text that needs it.

#include "tevQDialog.h"

class QPushButton;
class tevQCheckBox;
class tevQLabel;
class tevQTextEdit;

class tevqKesaStdDialog : public tevQDialog {
  Q_OBJECT

 public:
  // The box has no parent window whatever parent says.
  tevqKesaStdDialog(QWidget *parent, int kind, const char *text, bool showCheckBox);
  // Runs a box without check box modally and deletes it.
  static void execDialog(QWidget *parent, int kind, const char *text);

  tevQCheckBox *checkBox() const { return checkBox_; }
  tevQTextEdit *textEdit() const { return text_; }
  QPushButton *closeButton() const { return close_; }
  int kind() const { return kind_; }

 private:
  int kind_;
  tevQCheckBox *checkBox_;  // children
  tevQLabel *icon_;
  tevQTextEdit *text_;
  QPushButton *close_;
};
