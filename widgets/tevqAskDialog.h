#pragma once
// The question box with up to three buttons; results 10, 11, 12 for the
// buttons, 0 when it was closed otherwise.

#include "tevQDialog.h"

class tevQLabel;
class tevQPushButton;
class tevqKbdNavigateSeq;

class tevqAskDialog : public tevQDialog {
  Q_OBJECT

 public:
  tevqAskDialog(const char *button1, const char *button2, const char *button3, int def,
                const char *text);

  // Button 1 to 3, null when it was not given.
  tevQPushButton *button(int n) const { return n >= 1 && n <= 3 ? buttons_[n - 1] : nullptr; }
  tevQLabel *textLabel() const { return text_; }
  tevqKbdNavigateSeq *ring() const { return ring_; }

 private slots:
  void pb1Clicked();
  void pb2Clicked();
  void pb3Clicked();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  tevqKbdNavigateSeq *ring_ = nullptr;  // owned by the dialog's ring list
  tevQPushButton *buttons_[3] = {};
  tevQLabel *text_ = nullptr;
};
