/*
 * Keeps a heading label beside a group box and makes it follow the box's position, visibility and
 * enabled state. The label is a child of the box's parent, so Qt passes none of these on by
 * itself.
 */
#include "tevQGroupBox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMoveEvent>

#include <algorithm>
#include <cstring>

#include "tevQLabel.h"
#include "tevqDesignLayout.h"
#include "tevqHeading.h"
#include "tevq_text.h"
#include "tevq_widgets.h"

tevQGroupBox::tevQGroupBox(QWidget *parent, const char *name) : QGroupBox(parent) {
  if (name) setObjectName(tevq_l1(name));
}

void tevQGroupBox::setTitle(const QString &title) {
  QGroupBox::setTitle(title);
  tevqMakeHeadingBox(this);
}

void tevQGroupBox::setLabel(const char *text, QWidget *buddy) {
  // The old label goes first, so null or empty text simply removes it.
  delete label_;
  label_ = nullptr;
  if (!text || !*text) return;
  if (buddy && strchr(text, '&'))
    label_ = new tevQLabel(buddy, text, parentWidget());
  else
    label_ = new tevQLabel(text, parentWidget());
  // Without a buddy the "&" still shows its letter underlined, binding nothing.
  if (!buddy && strchr(text, '&')) tevq_setMnemonicText(label_, text);
  // The parent may delete the label first; the slot then clears the pointer.
  connect(label_, &QObject::destroyed, this, &tevQGroupBox::labelDestroyed);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  tevqMakeHeading(label_);
  tevqDesignLayout::setLeftAlone(label_);
  placeLabel();
  // isHidden() is false for a box merely waiting for its window to be shown, so its label appears
  // with it.
  label_->setVisible(!isHidden());
}

// Where the upper edge was, at the box's left edge, as wide and high as its
// text needs.
void tevQGroupBox::placeLabel() {
  if (!label_) return;
  const QFontMetrics fm(label_->font());
  const int h = std::max(15, fm.height());
  const int w = fm.horizontalAdvance(label_->text()) + 2;
  // Extra height is split around the same centre: at y 100, a 15-pixel label starts at 95, a
  // 21-pixel one at 92.
  label_->setGeometry(x(), y() - 5 - (h - 15) / 2, w, h);
  label_->raise();
}

void tevQGroupBox::setBuddy(QWidget *buddy) {
  if (label_) label_->setBuddy(buddy);
}

void tevQGroupBox::labelDestroyed() { label_ = nullptr; }

void tevQGroupBox::setVisible(bool visible) {
  QGroupBox::setVisible(visible);
  if (label_) label_->setVisible(visible);
}

void tevQGroupBox::moveEvent(QMoveEvent *event) {
  QGroupBox::moveEvent(event);
  placeLabel();
}

void tevQGroupBox::changeEvent(QEvent *event) {
  if (event->type() == QEvent::EnabledChange && label_) label_->setEnabled(isEnabled());
  if (event->type() == QEvent::FontChange) placeLabel();
  QGroupBox::changeEvent(event);
}

