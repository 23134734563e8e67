/*
 * A push button that, once setNav has joined it to a navigation group, reports Return, Home and
 * End to the group's dialog.
 */
#include "tevqKesaPushButton.h"

#include <QKeyEvent>

#include "tevqKesaHelpTooltip.h"
#include "tevqKesaPageWidget.h"

tevqKesaPushButton::tevqKesaPushButton(const char *text, QWidget *parent)
    : tevQPushButton(text, parent, nullptr) {}

tevqKesaPushButton::tevqKesaPushButton(QWidget *parent) : tevQPushButton(parent, nullptr) {}

void tevqKesaPushButton::setNav(tevqKesaDialogNav *nav, int value) {
  nav_ = tevqKesaJoinNav<true>(this, nav, value);
}

void tevqKesaPushButton::setHelp(const char *key) {
  tevQPushButton::setToolTip(QString::fromLatin1(tevqKesaHelpTooltip(this, key)));
}

void tevqKesaPushButton::keyPressEvent(QKeyEvent *event) {
  // Return also clicks the button inside a dialog (the base).
  const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Home and End stop here after their signal. Return emits returnPressed first and then still
  // reaches the base, and other keys go to the base alone.
  if (!tevqKesaNavKey(this, event, nav_) || isReturn) tevQPushButton::keyPressEvent(event);
}
