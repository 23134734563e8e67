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
  // Home, End, the arrows and the page keys move in the text.
  tevQTextEdit::keyPressEvent(event);
}
