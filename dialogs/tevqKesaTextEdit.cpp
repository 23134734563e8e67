#include "tevqKesaTextEdit.h"

#include <QKeyEvent>

#include "tevqKesaDialog.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaHelpTooltip.h"

tevqKesaTextEdit::tevqKesaTextEdit(QWidget *parent) : tevQTextEdit(parent, nullptr) {}

void tevqKesaTextEdit::setNav(tevqKesaDialogNav *nav, int value) {
  nav_ = nav->add(this, value);
  tevqKesaDialog *d = nav->dialog();
  connect(this, &tevqKesaTextEdit::navLeave, d, &tevqKesaDialog::hdlNavLeave);
  connect(this, &tevqKesaTextEdit::navJump, d, &tevqKesaDialog::hdlNavJump);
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
      QTextEdit::keyPressEvent(event);
  }
}
