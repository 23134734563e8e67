/*
 * Pairs each visible entry with a tevQItem in items_ and reports a selection as that item. The
 * entry's text is the link between the two, so insertItem, removeItem and clear must change both
 * sides together. A selection goes through activateItem, which deals with the bound column's lock
 * and value before it emits activated. Typed keys pass a row of filters in keyPressEvent before Qt
 * sees them. An optional label above the box follows its position, visibility and enabled state.
 */
#include "tevQComboBox.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <cctype>
#include <cstring>

#include "tevQApplication.h"
#include "tevQDialog.h"
#include "tevQItem.h"
#include "tevQItemList.h"
#include "tevQLabel.h"
#include "tev_estack.h"
#include "tev_str.h"
#include "tevqAccel.h"
#include "tevqDBrowTab.h"
#include "tevqDBrowWidgetComboBox.h"
#include "tevqLatin1Validator.h"
#include "tevq_err.h"
#include "tevq_palette.h"
#include "tevq_text.h"
#include "tevq_widgets.h"
#include "tevqReadOnlyInput.h"
#include "tevqTextArea.h"

tevQComboBox::tevQComboBox(bool rw, QWidget *parent, const char *name, bool numberDuplicates,
                           bool keepSorted, int capacity)
    : QComboBox(parent),
      items_(std::make_unique<tevQItemList>(capacity, numberDuplicates, keepSorted)),
      editable_(rw) {
  if (name) setObjectName(tevq_l1(name));
  setEditable(rw);
  if (rw) {
    // Keeps Qt from adding typed text as an entry, which would have no item in items_.
    setInsertPolicy(QComboBox::NoInsert);
    // Typed, pasted or dropped text outside ISO-8859-1 is refused.
    setValidator(new tevqLatin1Validator(this));
  }
  // A parent that is not a tevQDialog leaves dialog_ null, and a full field then does not skip to
  // the next one.
  setDialog(parent);
  savedDisabled_ = palette();
  if (tevQApplication *app = tevQApplication::instance()) setFont(app->editFont());
}

tevQComboBox::~tevQComboBox() { delete binding_; }

void tevQComboBox::internalError(const char *where) {
  tevq_internalError(where);
}

// The item is made first; if that fails, no entry is added and the result is false.
bool tevQComboBox::insertItem(const char *text, void *data, int id) {
  tevQItem *item = items_->add(text, data, id, count());
  if (!item) {
    tevq_err("%s: tevQItemList::add() fails", TEV_LOC);
    internalError(TEV_LOC);
    return false;
  }
  // Shows the item's key rather than the text passed in, because activateItem later finds the item
  // by what is displayed.
  addItem(tevq_l1(item->key()));
  // Connected once, with the first entry; a second connection would run activateItem twice for
  // each selection.
  if (!activationConnected_) {
    connect(this, &QComboBox::textActivated, this, &tevQComboBox::activateItem);
    activationConnected_ = true;
  }
  return true;
}

void tevQComboBox::removeItem(int index) {
  if (index < 0 || index >= count()) return;
  // The text has to be read while the entry still exists, so the item goes first and the visible
  // entry second.
  items_->removeText(tevq_latin1(itemText(index)).constData());
  QComboBox::removeItem(index);
}

// An unknown text gives index -1, which the other overload ignores.
void tevQComboBox::removeItem(const char *text) { removeItem(indexOf(text)); }

// Compares the Latin-1 bytes exactly, case included, and returns the first match.
int tevQComboBox::indexOf(const char *text) const {
  if (!text) return -1;
  for (int i = 0; i < count(); ++i)
    if (strcmp(tevq_latin1(itemText(i)).constData(), text) == 0) return i;
  return -1;
}

void tevQComboBox::clear() {
  QComboBox::clear();
  items_->clear();
}

tevQItem *tevQComboBox::findItem(const char *text) const { return items_->find(text); }
tevQItem *tevQComboBox::itemById(int id) const { return items_->findId(id); }

void tevQComboBox::setDialog(QWidget *dialog) { dialog_ = qobject_cast<tevQDialog *>(dialog); }

// Null lifts the restriction, while an empty string admits no Latin-1 character at all.
void tevQComboBox::setValidChars(const char *chars) {
  validChars_ = chars ? std::optional<std::string>(chars) : std::nullopt;
}

void tevQComboBox::setInvalidChars(const char *chars) {
  invalidChars_ = chars ? std::optional<std::string>(chars) : std::nullopt;
}

// A character must be in the valid set, if there is one, and not in the invalid set: with valid
// "0123456789" and invalid "5", 7 passes while 5 and a are refused. A code above 255 cannot be in
// either set, so it passes only when no valid set exists.
bool tevQComboBox::isCharAllowed(int key) const {
  if (key < 0 || key > 255) return !validChars_;
  char c = static_cast<char>(key);
  if (validChars_ && validChars_->find(c) == std::string::npos) return false;
  if (invalidChars_ && invalidChars_->find(c) != std::string::npos) return false;
  return true;
}

void tevQComboBox::setLabel(const char *text) {
  delete label_;
  label_ = nullptr;
  if (!text || !*text) {
    setAccelFromText(text, true);
    return;
  }
  // The label is a child of the box's parent, which may delete it first; labelDestroyed then
  // clears the pointer.
  label_ = new tevQLabel(parentWidget());
  tevq_setMnemonicText(label_, text);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setAccelFromText(text, true);
  connect(label_, &QObject::destroyed, this, &tevQComboBox::labelDestroyed);
  int w = QFontMetrics(label_->font()).horizontalAdvance(tevq_l1(text));
  // Sits directly on the box: for a box at y 100 the label covers 85 to 99.
  label_->setGeometry(x(), y() - 15, w, 15);
  // isHidden() is false for a box whose window has not been shown yet, where isVisible() would
  // wrongly hide the label.
  label_->setVisible(!isHidden());
}

void tevQComboBox::labelDestroyed() { label_ = nullptr; }

void tevQComboBox::setInputEnabled(bool on) {
  inputEnabled_ = on;
  tevq_setInputEnabled(this, savedDisabled_, on);
  if (label_) {
    QPalette pal = label_->palette();
    // Read after the box's palette has been set, so that the disabled label takes the same colours
    // as the box.
    tevq_copyGroup(pal, QPalette::Disabled, palette(), QPalette::Disabled);
    label_->setPalette(pal);
    label_->setEnabled(on);
  }
}

void tevQComboBox::setAccel(char ch) {
  int key = tevq_altKey(ch);
  if (accel_) accel_->remove(1);
  if (!key) {
    accel_.reset();
    return;
  }
  if (!accel_) accel_ = std::make_unique<tevqAccel>(this, [this] { activateAccel(); });
  accel_->insert(key, 1);
}

void tevQComboBox::setAccelFromText(const char *text, bool force) {
  char ch = tevq_accelChar(text);
  if (ch || force) setAccel(ch);
}

int tevQComboBox::accelKey() const { return accel_ ? accel_->key(1) : 0; }

void tevQComboBox::activateAccel() {
  if (!isEnabled() || tevqReadOnlyInput::isOn(this) || !isVisible()) return;
  // An editable box takes the focus first, so that typing goes to its line edit.
  if (editable_) setFocus(Qt::ShortcutFocusReason);
  showPopup();
}

void tevQComboBox::setWhatsThis(const QString &key) {
  if (tevQApplication *app = tevQApplication::instance()) app->setWhatsThis(this, key);
}

void tevQComboBox::setDBrowCol(tevqDBrowTab *table, const char *column, int flags) {
  TEVQ_ASSERT(table);
  tevqDBrowWidget::replaceBinding(binding_, new tevqDBrowWidgetComboBox(this), table, column, flags,
                                  TEVQ_DBROW_HERE);
}

void tevQComboBox::setDBrowDisabled(bool on) {
  if (binding_) binding_->setDisabled(on);
}

void tevQComboBox::activateItem(const QString &text) {
  if (binding_ && binding_->autoLocks()) {
    bool refused = false;
    if (binding_->cacheLock(&refused)) {
      tevqDBrowWidget::widgetFailed("tevqDBrowTabWidget::cacheLock()", TEVQ_DBROW_HERE);
      return;
    }
    if (refused) {
      bool fail = false;
      // Qt already shows the new selection, so the column's value is displayed again.
      binding_->syncTab2Display(&fail);
      if (fail) {
        tevqDBrowWidget::widgetFailed("syncTab2Display()", TEVQ_DBROW_HERE);
      }
      return;
    }
  }
  tevQItem *item = items_->find(tevq_latin1(text).constData());
  // Text without an item ends here: nothing is written and activated is not emitted.
  if (!item) return;
  if (binding_ && binding_->isImmediate()) {
    bool fail = false;
    binding_->syncDisplay2Tab(item, &fail);
    if (fail) {
      tevqDBrowWidget::widgetFailed("syncDisplay2Tab()", TEVQ_DBROW_HERE);
      return;
    }
  }
  emit activated(*item);
}

// Each filter either drops the key by returning or lets it fall through to the next. Codes below
// 32, such as Backspace and Return, pass the character filters.
void tevQComboBox::keyPressEvent(QKeyEvent *event) {
  const int key = event->key();
  const Qt::KeyboardModifiers mods = event->modifiers();
  // The keypad modifier is left out on purpose, so Enter on the number pad counts as plain.
  const bool plain = !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  const QString t = event->text();
  const char32_t code = t.isEmpty() ? 0 : t.at(0).unicode();
  // Does not consume the key: Qt still handles Return after the signal.
  if (!returnSwitch_ && (key == Qt::Key_Return || key == Qt::Key_Enter) && plain)
    emit returnPressed();
  if (arrowsBlocked_ && (key == Qt::Key_Up || key == Qt::Key_Down)) return;
  // Type 1 admits letters and type 2 digits; other values filter nothing here.
  if (inputType_ == 1 || inputType_ == 2) {
    // Delete can arrive with the text code 127, which is not below 32, so the editing keys are
    // exempted by name.
    bool navigation = key == Qt::Key_Delete || key == Qt::Key_Backspace || key == Qt::Key_Left ||
                      key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Letters are the German Latin-1 letters: ä, ö, ü and ß too.
    bool ok = inputType_ == 1 ? code < 256 && tev_char_is_letter_de(static_cast<int>(code))
                              : code < 128 && isdigit(static_cast<int>(code));
    if (code >= 32 && !ok && !navigation) return;
  }
  if (editable_ && code >= 32 && !tevqLatin1Validator::fits(t)) {
    tevq_beep();
    return;
  }
  if (code >= 32 && !isCharAllowed(static_cast<int>(code))) return;
  // With maxLen_ 5 the fifth character is still accepted silently; the sixth is dropped, emits
  // fieldFull and may move the focus on. Control combinations pass, and maxLen_ 0 means no limit.
  if (maxLen_ > 0 && currentText().size() >= maxLen_ && !(mods & Qt::ControlModifier) &&
      code >= 32 && key != Qt::Key_Delete) {
    emit fieldFull();
    if (autoSkip_ && dialog_) dialog_->kbdNavNext(this);
    return;
  }
  QComboBox::keyPressEvent(event);
}

void tevQComboBox::focusInEvent(QFocusEvent *event) {
  emit focusIn();
  QComboBox::focusInEvent(event);
}

void tevQComboBox::focusOutEvent(QFocusEvent *event) {
  emit focusOut();
  QComboBox::focusOutEvent(event);
}

void tevQComboBox::setVisible(bool visible) {
  QComboBox::setVisible(visible);
  if (label_) label_->setVisible(visible);
}

void tevQComboBox::moveEvent(QMoveEvent *event) {
  QComboBox::moveEvent(event);
  // The label is a sibling, so Qt does not move it along with the box.
  if (label_) tevq_moveBuddy(this, label_, event);
}

void tevQComboBox::changeEvent(QEvent *event) {
  // Also catches a change that comes from a parent rather than from a call on the box.
  if (event->type() == QEvent::EnabledChange && label_) label_->setEnabled(isEnabled());
  QComboBox::changeEvent(event);
}

void tevQComboBox::paintEvent(QPaintEvent *event) {
  const QRect area = tevq_comboBoxTextArea(this, rect());
  // Qt can draw the box itself when a line edit shows the text, nothing is selected or the text
  // fits. Otherwise, say 85 pixels of text in an area of 60, it is drawn here.
  if (isEditable() || currentIndex() < 0 ||
      fontMetrics().horizontalAdvance(currentText()) <= area.width()) {
    QComboBox::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  painter.drawComplexControl(QStyle::CC_ComboBox, opt);
  // The frame is drawn already; only the label gets the shortened text, ending in an ellipsis, and
  // the entry itself stays whole for the lookup in items_.
  opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideRight, area.width());
  painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}
