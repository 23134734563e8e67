#pragma once
// The standard box for an error (3), a warning (1) or an information (2, 4).

#include "tevQDialog.h"

class tevQLabel;
class tevQPushButton;
class tevQTextBrowser;

class tevqStdDialog : public tevQDialog {
  Q_OBJECT

 public:
  tevqStdDialog(int kind, const char *text);

  tevQTextBrowser *textBrowser() const { return text_; }
  tevQPushButton *closeButton() const { return close_; }
  int kind() const { return kind_; }

 private:
  int kind_;
  tevQLabel *icon_ = nullptr;
  tevQTextBrowser *text_ = nullptr;
  tevQPushButton *close_ = nullptr;
};
