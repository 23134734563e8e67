#include "tevqKesaTextEdit.h"

#include <QKeyEvent>

#include "tevqKesaHelpTooltip.h"
#include "tevqKesaPageWidget.h"

tevqKesaTextEdit::tevqKesaTextEdit(QWidget *parent) : tevQTextEdit(parent, nullptr) {}

void tevqKesaTextEdit::setNav(tevqKesaDialogNav *nav, int value) {
  nav_ = tevqKesaJoinNav<false>(this, nav, value);
}

void tevqKesaTextEdit::setHelp(const char *key) {
  tevQTextEdit::setToolTip(QString::fromLatin1(tevqKesaHelpTooltip(this, key)));
}

void tevqKesaTextEdit::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
    case Qt::Key_Home:
      emit navJump();
      return;
    case Qt::Key_End:
      emit navLeave();
      return;
    default:
      tevQTextEdit::keyPressEvent(event);
  }
}
