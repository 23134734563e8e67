#pragma once
// The multi-line text field of the pages: Home, End, the arrows and the page
// keys move in the text; help tooltip.

#include "tevQTextEdit.h"

class tevqKesaDialogNav;
struct tevqKesaDialogNavWidget;

class tevqKesaTextEdit : public tevQTextEdit {
  Q_OBJECT

 public:
  explicit tevqKesaTextEdit(QWidget *parent);

  void setNav(tevqKesaDialogNav *nav, int value);
  tevqKesaDialogNavWidget *navWidget() const { return nav_; }
  void setHelp(const char *key);

 signals:
  void navJump();
  void navLeave();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  tevqKesaDialogNavWidget *nav_ = nullptr;  // owned by its group
};
