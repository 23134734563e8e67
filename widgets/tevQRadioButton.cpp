/*
 * Gives a radio button an Alt key through accel_, which holds one entry under id 1. The shortcut
 * runs activateAccel(), which does by hand what a mouse click would do.
 */
#include "tevQRadioButton.h"

#include "tevQApplication.h"
#include "tevqAccel.h"
#include "tevq_palette.h"
#include "tevq_text.h"
#include "tevq_widgets.h"
#include "tevqReadOnlyInput.h"

tevQRadioButton::tevQRadioButton(QWidget *parent, const char *name) : QRadioButton(parent) {
  if (name) setObjectName(tevq_l1(name));
  init();
}

tevQRadioButton::tevQRadioButton(const char *text, QWidget *parent, const char *name)
    : QRadioButton(tevq_l1(text), parent) {
  if (name) setObjectName(tevq_l1(name));
  // Clears the shortcut Qt takes from the "&" in the text, so that the key is answered by accel_
  // alone.
  QAbstractButton::setShortcut(QKeySequence());
  // Resets accel_, so it must run before the key is set from the text.
  init();
  setAccelFromText(text, false);
}

tevQRadioButton::~tevQRadioButton() = default;

void tevQRadioButton::init() {
  accel_.reset();
  dbrowValue_ = 0;
  savedDisabled_ = palette();
  inputEnabled_ = true;
}

void tevQRadioButton::setAccel(char ch) {
  if (accel_) accel_->remove(1);
  int key = tevq_altKey(ch);
  if (!key) {
    accel_.reset();
    return;
  }
  if (!accel_) accel_ = std::make_unique<tevqAccel>(this, [this] { activateAccel(); });
  accel_->insert(key, 1);
}

void tevQRadioButton::setAccelFromText(const char *text, bool force) {
  char ch = tevq_accelChar(text);
  // Without force, a text that names no key leaves the present accelerator in place.
  if (ch || force) setAccel(ch);
}

int tevQRadioButton::accelKey() const { return accel_ ? accel_->key(1) : 0; }

void tevQRadioButton::setInputEnabled(bool on) {
  inputEnabled_ = on;
  tevq_setInputEnabled(this, savedDisabled_, on);
}

void tevQRadioButton::setWhatsThis(const QString &key) {
  if (tevQApplication *app = tevQApplication::instance()) app->setWhatsThis(this, key);
}

void tevQRadioButton::activateAccel() {
  QWidget *p = parentWidget();
  if (!isEnabled() || tevqReadOnlyInput::isOn(this) || !isVisible() ||
      (p && (!p->isEnabled() || !p->isVisible()))) return;
  setChecked(true);
  // setChecked() emits toggled() but not clicked(), so clicked() is sent here.
  emit clicked(true);
}
