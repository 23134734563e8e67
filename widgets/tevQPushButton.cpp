/*
 * Gives a button its own table of key combinations in place of Qt's mnemonic shortcut. The entry
 * remembered in accelId_ belongs to the ampersand of the text and changes with it, while entries
 * added through setAccel stay until they are removed. An accelerator ends in an animated click,
 * Return inside a dialog in an immediate clicked signal.
 */
#include "tevQPushButton.h"

#include <QKeyEvent>

#include <cstdarg>

#include "tevQApplication.h"
#include "tevQDialog.h"
#include "tevqAccel.h"
#include "tevq_format.h"
#include "tevq_text.h"
#include "tevq_widgets.h"

tevQPushButton::tevQPushButton(const char *text, QWidget *parent, const char *name)
    : QPushButton(tevq_l1(text), parent) {
  if (name) setObjectName(tevq_l1(name));
  QAbstractButton::setShortcut(QKeySequence());  // our accelerator, not Qt's mnemonic
  setAccelFromText(text, false);
  setDialog(parent);
  setAutoDefault(false);
}

tevQPushButton::tevQPushButton(QWidget *parent, const char *name) : QPushButton(parent) {
  if (name) setObjectName(tevq_l1(name));
  setDialog(parent);
  setAutoDefault(false);
}

tevQPushButton::~tevQPushButton() = default;

void tevQPushButton::setText(const char *text) {
  QPushButton::setText(tevq_l1(text));
  // Setting the text makes Qt derive its mnemonic shortcut anew, so it has to be cleared after
  // each change.
  QAbstractButton::setShortcut(QKeySequence());
  setAccelFromText(text, true);
}

int tevQPushButton::setAccel(int keyCode) {
  if (!accel_) {
    accel_ = std::make_unique<tevqAccel>(this, [this] { activateAccel(); });
    accelId_ = -1;
  }
  // A combination already bound returns its existing id instead of a second entry.
  int id = accel_->findKey(keyCode);
  if (id == -1) id = accel_->insert(keyCode);
  return id;
}

void tevQPushButton::removeAccel(int id) {
  if (!accel_) return;
  accel_->remove(id);
  if (id == accelId_) accelId_ = -1;
  if (accel_->isEmpty()) {
    // The table goes with its last entry; setAccel creates a new one when needed.
    accel_.reset();
    accelId_ = -1;
  }
}

void tevQPushButton::setAccelChar(char ch) {
  // The old Alt key must go first, since accelId_ can hold only one id.
  if (accel_ && accelId_ != -1) removeAccel(accelId_);
  int key = tevq_accelKey(ch);
  if (key) accelId_ = setAccel(key | Qt::ALT);
}

void tevQPushButton::setAccelFromText(const char *text, bool force) {
  char ch = tevq_accelChar(text);
  // With force, a text without an ampersand still drops the former Alt key: "&Save" followed by
  // "Close" leaves none of the first.
  if (ch || force) setAccelChar(ch);
}

// A parent that is no tevQDialog gives null, and Return is then left to QPushButton.
void tevQPushButton::setDialog(QWidget *dialog) { dialog_ = qobject_cast<tevQDialog *>(dialog); }

void tevQPushButton::setWhatsThis(const QString &key) {
  if (tevQApplication *app = tevQApplication::instance()) app->setWhatsThis(this, key);
}

int tevQPushButton::accelKey() const {
  return accel_ && accelId_ != -1 ? accel_->key(accelId_) : 0;
}

bool tevQPushButton::hasAccel(int keyCode) const {
  return accel_ && accel_->findKey(keyCode) != -1;
}

void tevQPushButton::fire() { animateClick(); }

void tevQPushButton::activateAccel() {
  // The table may report a key while the button is hidden or disabled; such a key does nothing.
  if (isEnabled() && isVisible()) fire();
}

void tevQPushButton::keyPressEvent(QKeyEvent *event) {
  if (dialog_ && !returnDisabled_ &&
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    // The key is this button's: passed on, the dialog would also press its
    // default button, and a default button would be pressed twice.
    emit clicked();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void tevq_setButtonTextf(tevQPushButton *button, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string text = tevq_vformat(512, fmt, ap);
  va_end(ap);
  if (button) button->setText(text.c_str());
}
