#include "tevQFrame.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMoveEvent>

#include <algorithm>

#include "tevQLabel.h"
#include "tevqDesignLayout.h"
#include "tevqHeading.h"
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
    if (titleOnly_) {
      titleOnly_ = false;
      setFrameShape(QFrame::HLine);
      QFrame::setVisible(shown_);
    }
    return;
  }
  const bool shown = isVisible() || !testAttribute(Qt::WA_WState_Hidden);
  if (!label_) {
    label_ = new tevQLabel(parentWidget());
    connect(label_, &QObject::destroyed, this, [this] { label_ = nullptr; });
  }
  label_->setText(text);
  // A caption heads the part: a bold title where the frame or line was,
  // which is drawn no more.
  tevqMakeHeading(label_);
  if (frameShape() == QFrame::HLine && !titleOnly_) {
    // A titled line becomes its title: the title takes the line's row,
    // laid out as any text of the window, and the line is not shown.
    titleOnly_ = true;
    shown_ = shown;
    QFrame::setVisible(false);
  }
  setFrameShape(QFrame::NoFrame);
  if (!titleOnly_) tevqDesignLayout::setLeftAlone(label_);
  placeLabel(x(), y());
  label_->setVisible(titleOnly_ ? shown_ : shown);
}

// Where the upper border was, at the frame's left edge, as wide and high as
// its text needs; a titled line's title in the row of the line, one design
// row (15 pixels) high around it.
void tevQFrame::placeLabel(int fx, int fy) {
  if (!label_) return;
  const int w = QFontMetrics(label_->font()).horizontalAdvance(label_->text()) + 2;
  if (titleOnly_) {
    label_->setGeometry(fx, fy + height() / 2 - 7, w, 15);
    return;
  }
  const int h = std::max(15, QFontMetrics(label_->font()).height());
  label_->setGeometry(fx, fy - 5 - (h - 15) / 2, w, h);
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
  if (titleOnly_) {
    shown_ = visible;
    return;
  }
  QFrame::setVisible(visible);
}

void tevQFrame::moveEvent(QMoveEvent *event) {
  QFrame::moveEvent(event);
  if (!moving_ && !titleOnly_) placeLabel(x(), y());
}

void tevQFrame::changeEvent(QEvent *event) {
  if (event->type() == QEvent::EnabledChange && label_) label_->setEnabled(isEnabled());
  // A title of its own (titleOnly_) is laid out with the window's texts.
  if (event->type() == QEvent::FontChange && !titleOnly_) placeLabel(x(), y());
  QFrame::changeEvent(event);
}
