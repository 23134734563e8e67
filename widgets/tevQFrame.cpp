#include "tevQFrame.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMoveEvent>

#include <algorithm>

#include "tevQLabel.h"
#include "tevqDesignLayout.h"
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
  // The caption covers the frame's line where it sits on it.
  label_->setAutoFillBackground(true);
  tevqDesignLayout::setLeftAlone(label_);
  placeLabel(x(), y());
  label_->setVisible(isVisible() || !testAttribute(Qt::WA_WState_Hidden));
}

// On the upper border, 3 pixels in, as wide and high as its text needs.
void tevQFrame::placeLabel(int fx, int fy) {
  if (!label_) return;
  const QFontMetrics fm(label_->font());
  const int h = std::max(15, fm.height());
  const int w = fm.horizontalAdvance(label_->text()) + 5;
  label_->setGeometry(fx + 3, fy - 5 - (h - 15) / 2, w, h);
  label_->raise();
}

void tevQFrame::move(int nx, int ny) {
  placeLabel(nx, ny);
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
  if (!moving_) placeLabel(x(), y());
}

void tevQFrame::changeEvent(QEvent *event) {
  if (event->type() == QEvent::EnabledChange && label_) label_->setEnabled(isEnabled());
  if (event->type() == QEvent::FontChange) placeLabel(x(), y());
  QFrame::changeEvent(event);
}
