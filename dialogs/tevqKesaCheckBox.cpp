#include "tevqKesaCheckBox.h"

#include <QKeyEvent>

#include "tevqKesaDialog.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaHelpTooltip.h"
#include "tevqKesaXml.h"

tevqKesaCheckBox::tevqKesaCheckBox(const char *text, QWidget *parent)
    : tevQCheckBox(text, parent, nullptr) {}

void tevqKesaCheckBox::setNav(tevqKesaDialogNav *nav, int value) {
  nav_ = nav->add(this, value);
  tevqKesaDialog *d = nav->dialog();
  connect(this, &tevqKesaCheckBox::navLeave, d, &tevqKesaDialog::hdlNavLeave);
  connect(this, &tevqKesaCheckBox::navJump, d, &tevqKesaDialog::hdlNavJump);
  connect(this, &tevqKesaCheckBox::returnPressed, d, &tevqKesaDialog::hdlNavReturnPressed);
}

void tevqKesaCheckBox::bindXml(tevqKesaXml *binder, const char *tag) {
  binder->addCheckBox(this, tag);
}

void tevqKesaCheckBox::setHelp(const char *key) {
  tevQCheckBox::setToolTip(QString::fromLatin1(tevqKesaHelpTooltip(this, key)));
}

void tevqKesaCheckBox::keyPressEvent(QKeyEvent *event) {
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
    case Qt::Key_Space:
      setChecked(!isChecked());
      emit clicked(isChecked());
      return;
    case Qt::Key_0:
      setChecked(false);
      emit clicked(false);
      return;
    case Qt::Key_1:
      setChecked(true);
      emit clicked(true);
      return;
    default:
      QCheckBox::keyPressEvent(event);
  }
}
