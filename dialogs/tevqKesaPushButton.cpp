#include "tevqKesaPushButton.h"

#include <QKeyEvent>

#include "tevqKesaDialog.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaHelpTooltip.h"

tevqKesaPushButton::tevqKesaPushButton(const char *text, QWidget *parent)
    : tevQPushButton(text, parent, nullptr) {}

tevqKesaPushButton::tevqKesaPushButton(QWidget *parent) : tevQPushButton(parent, nullptr) {}

void tevqKesaPushButton::setNav(tevqKesaDialogNav *nav, int value) {
  nav_ = nav->add(this, value);
  tevqKesaDialog *d = nav->dialog();
  connect(this, &tevqKesaPushButton::navLeave, d, &tevqKesaDialog::hdlNavLeave);
  connect(this, &tevqKesaPushButton::navJump, d, &tevqKesaDialog::hdlNavJump);
  connect(this, &tevqKesaPushButton::returnPressed, d, &tevqKesaDialog::hdlNavReturnPressed);
}

void tevqKesaPushButton::setHelp(const char *key) {
  tevQPushButton::setToolTip(QString::fromLatin1(tevqKesaHelpTooltip(this, key)));
}

void tevqKesaPushButton::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit returnPressed(nav_, event->modifiers() & Qt::ShiftModifier);
      tevQPushButton::keyPressEvent(event);
      return;
    case Qt::Key_Home:
      emit navJump();
      return;
    case Qt::Key_End:
      emit navLeave();
      return;
    default:
      tevQPushButton::keyPressEvent(event);
  }
}
