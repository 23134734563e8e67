/*
 * Lets a click, by mouse or by accelerator, change the box only as far as its bound column
 * permits. Both ways end in clickedHook, which takes the lock, undoes the click if the lock is
 * refused, writes an immediate binding and then emits tevq_clicked. The accelerator is a tevqAccel
 * built from the text; Qt's own shortcut is cleared so that one key press is not handled twice.
 */
#include "tevQCheckBox.h"

#include "tevQApplication.h"
#include "tev_estack.h"
#include "tevqAccel.h"
#include "tevqDBrowTab.h"
#include "tevqDBrowWidgetCheckBox.h"
#include "tevq_err.h"
#include "tevq_palette.h"
#include "tevq_text.h"
#include "tevq_widgets.h"
#include "tevqReadOnlyInput.h"

tevQCheckBox::tevQCheckBox(QWidget *parent, const char *name) : QCheckBox(parent) {
  if (name) setObjectName(tevq_l1(name));
  // Taken before setInputEnabled can run, which hands this palette on with each call.
  savedDisabled_ = palette();
  connect(this, &QAbstractButton::clicked, this, &tevQCheckBox::clickedHook);
}

tevQCheckBox::tevQCheckBox(const char *text, QWidget *parent, const char *name)
    : QCheckBox(tevq_l1(text), parent) {
  if (name) setObjectName(tevq_l1(name));
  QAbstractButton::setShortcut(QKeySequence());
  savedDisabled_ = palette();
  setAccelFromText(text, false);
  connect(this, &QAbstractButton::clicked, this, &tevQCheckBox::clickedHook);
}

tevQCheckBox::~tevQCheckBox() { delete binding_; }

void tevQCheckBox::setText(const char *text) {
  QCheckBox::setText(tevq_l1(text));
  // QCheckBox::setText makes a shortcut from an "&" in the text, so it must be cleared after each
  // new text, not just once.
  QAbstractButton::setShortcut(QKeySequence());
  // Forced, so that a text without an accelerator also removes the one of the old text.
  setAccelFromText(text, true);
}

void tevQCheckBox::setAccelFromText(const char *text, bool force) {
  char ch = tevq_accelChar(text);
  if (ch || force) setAccel(ch);
}

void tevQCheckBox::setAccel(char ch) {
  int key = tevq_altKey(ch);
  // The single key is kept under id 1; the old one must go before another is inserted under that
  // id.
  if (accel_) accel_->remove(1);
  if (!key) {
    accel_.reset();
    return;
  }
  if (!accel_) accel_ = std::make_unique<tevqAccel>(this, [this] { activateAccel(); });
  accel_->insert(key, 1);
}

int tevQCheckBox::accelKey() const { return accel_ ? accel_->key(1) : 0; }

void tevQCheckBox::setInputEnabled(bool on) {
  inputEnabled_ = on;
  tevq_setInputEnabled(this, savedDisabled_, on);
}

void tevQCheckBox::setWhatsThis(const QString &key) {
  if (tevQApplication *app = tevQApplication::instance()) app->setWhatsThis(this, key);
}

void tevQCheckBox::setDBrowCol(tevqDBrowTab *tab, const char *column, int flags) {
  TEVQ_ASSERT(tab);
  tevqDBrowWidget::replaceBinding(binding_, new tevqDBrowWidgetCheckBox(this), tab, column, flags,
                                  TEVQ_DBROW_HERE);
}

void tevQCheckBox::setDBrowUncheckedNull(bool on) {
  // Has no effect before setDBrowCol has created a binding.
  if (binding_) binding_->setUncheckedNull(on);
}

void tevQCheckBox::activateAccel() {
  QWidget *p = parentWidget();
  if (!isEnabled() || tevqReadOnlyInput::isOn(this) || !isVisible() ||
      (p && (!p->isVisible() || !p->isEnabled()))) return;
  // toggle() changes the state without emitting clicked, so the signal is sent by hand; without it
  // clickedHook would not run.
  toggle();
  emit clicked(isChecked());
}

void tevQCheckBox::clickedHook() {
  if (binding_ && binding_->autoLocks()) {
    bool refused = false;
    if (binding_->cacheLock(&refused)) {
      tevqDBrowWidget::widgetFailed("tevqDBrowWidgetCheckBox::cacheLock()", TEVQ_DBROW_HERE);
      return;
    }
    if (refused) {
      // Qt has already flipped the box, so flipping it once more restores it. setChecked does not
      // emit clicked and so does not lead back here.
      setChecked(!isChecked());
      return;
    }
  }
  if (binding_ && binding_->isImmediate()) {
    bool fail = false;
    binding_->syncDisplay2Tab(&fail);
    if (fail) {
      tevqDBrowWidget::widgetFailed("tevqDBrowWidgetCheckBox::syncDisplay2Tab()", TEVQ_DBROW_HERE);
      return;
    }
  }
  emit tevq_clicked();
}
