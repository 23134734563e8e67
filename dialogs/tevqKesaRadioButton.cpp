#include "tevqKesaRadioButton.h"

#include <QKeyEvent>

#include "tevqKesaDialog.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaHelpTooltip.h"

tevqKesaRadioButton::tevqKesaRadioButton(const char *text, QWidget *parent)
    : tevQRadioButton(text, parent, nullptr) {}

void tevqKesaRadioButton::setNav(tevqKesaDialogNav *nav, int value) {
  nav_ = nav->add(this, value);
  tevqKesaDialog *d = nav->dialog();
  connect(this, &tevqKesaRadioButton::navLeave, d, &tevqKesaDialog::hdlNavLeave);
  connect(this, &tevqKesaRadioButton::navJump, d, &tevqKesaDialog::hdlNavJump);
  connect(this, &tevqKesaRadioButton::returnPressed, d, &tevqKesaDialog::hdlNavReturnPressed);
}

void tevqKesaRadioButton::setHelp(const char *key) {
  tevQRadioButton::setToolTip(QString::fromLatin1(tevqKesaHelpTooltip(this, key)));
}

void tevqKesaRadioButton::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit returnPressed(nav_, event->modifiers() & Qt::ShiftModifier);
      return;
    case Qt::Key_Home:
      emit navJump();
      return;
    case Qt::Key_End:
      emit navLeave();
      return;
    default:
      QRadioButton::keyPressEvent(event);
  }
}
