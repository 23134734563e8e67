/*
 * Key presses go first to the group's navigation handler and what it leaves becomes a new check
 * state, with clicked emitted by hand since setChecked() emits none and slots waiting for a mouse
 * click would miss the change.
 */
#include "tevqKesaCheckBox.h"

#include <QKeyEvent>

#include "tevqKesaHelpTooltip.h"
#include "tevqKesaPageWidget.h"
#include "tevqKesaXml.h"

tevqKesaCheckBox::tevqKesaCheckBox(const char *text, QWidget *parent)
    : tevQCheckBox(text, parent, nullptr) {}

void tevqKesaCheckBox::setNav(tevqKesaDialogNav *nav, int value) {
  nav_ = tevqKesaJoinNav<true>(this, nav, value);
}

void tevqKesaCheckBox::bindXml(tevqKesaXml *binder, const char *tag) {
  binder->addCheckBox(this, tag);
}

void tevqKesaCheckBox::setHelp(const char *key) {
  tevQCheckBox::setToolTip(QString::fromLatin1(tevqKesaHelpTooltip(this, key)));
}

void tevqKesaCheckBox::keyPressEvent(QKeyEvent *event) {
  if (tevqKesaNavKey(this, event, nav_)) return;
  switch (event->key()) {
    case Qt::Key_Space:
      setChecked(!isChecked());
      emit clicked(isChecked());
      return;
    case Qt::Key_0:
      // Reports a click even where the box is off already.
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
