#include "tevQGroupBox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMoveEvent>

#include <cstring>

#include "tevQLabel.h"
#include "tevq_text.h"
#include "tevq_widgets.h"

tevQGroupBox::tevQGroupBox(QWidget *parent, const char *name) : QGroupBox(parent) {
  if (name) setObjectName(tevq_l1(name));
}

void tevQGroupBox::setLabel(const char *text, QWidget *buddy) {
  delete label_;
  label_ = nullptr;
  if (!text || !*text) return;
  if (buddy && strchr(text, '&'))
    label_ = new tevQLabel(buddy, text, parentWidget());
  else
    label_ = new tevQLabel(text, parentWidget());
  // Without a buddy the "&" still shows its letter underlined, binding nothing.
  if (!buddy && strchr(text, '&')) tevq_setMnemonicText(label_, text);
  connect(label_, &QObject::destroyed, this, &tevQGroupBox::labelDestroyed);
  label_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  int w = QFontMetrics(label_->font()).horizontalAdvance(tevq_l1(text));
  label_->setGeometry(x() + 10, y() - 5, w + 8, 15);
  label_->setVisible(!isHidden());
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
  if (label_) tevq_moveBuddy(label_, event);
}

void tevQGroupBox::changeEvent(QEvent *event) {
  if (event->type() == QEvent::EnabledChange && label_) label_->setEnabled(isEnabled());
  QGroupBox::changeEvent(event);
}
