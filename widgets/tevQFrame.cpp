#include "tevQFrame.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMoveEvent>

#include "tevQLabel.h"
#include "tevq_text.h"
#include "tevq_widgets.h"

tevQFrame::tevQFrame(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QFrame(parent, flags) {
  if (name) setObjectName(tevq_l1(name));
}

void tevQFrame::setLabel(const QString &text) {
  moving_ = false;
  if (text.isEmpty()) {
    delete label_;
    label_ = nullptr;
    return;
  }
  if (!label_) {
    label_ = new tevQLabel(parentWidget());
    connect(label_, &QObject::destroyed, this, [this] { label_ = nullptr; });
  }
  label_->setText(QStringLiteral(" ") + text);
  int w = QFontMetrics(label_->font()).horizontalAdvance(label_->text()) + 5;
  label_->setGeometry(x() + 3, y() - 5, w, 15);
  label_->setVisible(isVisible() || !testAttribute(Qt::WA_WState_Hidden));
}

void tevQFrame::move(int nx, int ny) {
  if (label_) label_->move(label_->x() + nx - x(), label_->y() + ny - y());
  moving_ = true;
  QFrame::move(nx, ny);
  moving_ = false;
}

void tevQFrame::setVisible(bool visible) {
  if (label_) label_->setVisible(visible);
  QFrame::setVisible(visible);
}

void tevQFrame::moveEvent(QMoveEvent *event) {
  QFrame::moveEvent(event);
  if (label_ && !moving_) tevq_moveBuddy(label_, event);
}

void tevQFrame::changeEvent(QEvent *event) {
  if (event->type() == QEvent::EnabledChange && label_) label_->setEnabled(isEnabled());
  QFrame::changeEvent(event);
}
