#pragma once
// The radio button of the pages: joins a navigation group; Return moves
// along it, Home and End leave it for the navigation; help tooltip.

#include "tevQRadioButton.h"

class tevqKesaDialogNav;
struct tevqKesaDialogNavWidget;

class tevqKesaRadioButton : public tevQRadioButton {
  Q_OBJECT

 public:
  tevqKesaRadioButton(const char *text, QWidget *parent);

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
