#pragma once
// The check box of the pages: joins a navigation group, binds to a record
// field ("on"/"off"); Space toggles, '0' and '1' set it off and on, each
// reported as a click; Home and End leave it for the navigation.

#include "tevQCheckBox.h"

class tevqKesaDialogNav;
class tevqKesaXml;
struct tevqKesaDialogNavWidget;

class tevqKesaCheckBox : public tevQCheckBox {
  Q_OBJECT

 public:
  tevqKesaCheckBox(const char *text, QWidget *parent);

  void setNav(tevqKesaDialogNav *nav, int value);
  tevqKesaDialogNavWidget *navWidget() const { return nav_; }
  void bindXml(tevqKesaXml *binder, const char *tag);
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
