#pragma once
// The push button of the pages: joins a navigation group (Return moves the
// focus along and still clicks the button inside a dialog), Home and End
// leave the field for the navigation, help tooltip.

#include "tevQPushButton.h"

class tevqKesaDialogNav;
struct tevqKesaDialogNavWidget;

class tevqKesaPushButton : public tevQPushButton {
  Q_OBJECT

 public:
  tevqKesaPushButton(const char *text, QWidget *parent);
  explicit tevqKesaPushButton(QWidget *parent);

  void setNav(tevqKesaDialogNav *nav, int value);
  tevqKesaDialogNavWidget *navWidget() const { return nav_; }
  void setHelp(const char *key);

 signals:
  void navLeave();
  void navJump();
  void returnPressed(tevqKesaDialogNavWidget *nw, bool back);

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  tevqKesaDialogNavWidget *nav_ = nullptr;  // owned by its group
};
