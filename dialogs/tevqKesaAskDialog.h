#pragma once
// The program's question box: up to three buttons (results 10, 11, 12; a
// text beginning with "@" gives a disabled button), F12 or closing gives 0,
// a plain Escape does nothing; on request the check box that switches the
// notice off for the future. 400 x 230, wider for long button texts, lower
// (and where the screen asks it wider) for a long question.

#include "tevQDialog.h"

class tevqKesaAccel;
class tevqKesaCheckBox;
class tevqKesaPushButton;
class tevqKesaTextEdit;

class tevqKesaAskDialog : public tevQDialog {
  Q_OBJECT

 public:
  // Buttons 1 to 3 (null: none); focus: the number of the button that gets
  // the focus (other values: none). A modal child of parent.
  tevqKesaAskDialog(QWidget *parent, const char *button1, const char *button2,
                    const char *button3, int focus, const char *text, bool showCheckBox);
  // Runs a box without check box modally, deletes it and returns its result.
  static int execDialog(QWidget *parent, const char *button1, const char *button2,
                        const char *button3, int focus, const char *text);

  tevqKesaCheckBox *checkBox() const { return checkBox_; }
  tevqKesaTextEdit *textEdit() const { return text_; }
  tevqKesaPushButton *button(int n) const { return n >= 1 && n <= 3 ? buttons_[n - 1] : nullptr; }

 public slots:
  void on_pb1();
  void on_pb2();
  void on_pb3();

 private:
  tevqKesaCheckBox *checkBox_;  // children
  tevqKesaTextEdit *text_;
  tevqKesaPushButton *buttons_[3] = {};
  tevqKesaAccel *accel_;
};
