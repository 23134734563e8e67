/*
 * A key press goes first to the shared navigation helper, with the handle that setNav stored (null
 * before that), and only a key it does not take reaches QRadioButton's own handling.
 */
#include "tevqKesaRadioButton.h"

#include <QKeyEvent>

#include "tevqKesaHelpTooltip.h"
#include "tevqKesaPageWidget.h"

tevqKesaRadioButton::tevqKesaRadioButton(const char *text, QWidget *parent)
    : tevQRadioButton(text, parent, nullptr) {}

void tevqKesaRadioButton::setNav(tevqKesaDialogNav *nav, int value) {
  nav_ = tevqKesaJoinNav<true>(this, nav, value);
}

void tevqKesaRadioButton::setHelp(const char *key) {
  tevQRadioButton::setToolTip(QString::fromLatin1(tevqKesaHelpTooltip(this, key)));
}

void tevqKesaRadioButton::keyPressEvent(QKeyEvent *event) {
  if (!tevqKesaNavKey(this, event, nav_)) QRadioButton::keyPressEvent(event);
}
