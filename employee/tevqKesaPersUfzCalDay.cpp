/*
 * Paints one day of the absence calendar into a pixmap and turns a left press on it into a signal
 * and a status menu. The setters only store state and repaint on request, so several changes can
 * share one repaint; redraw() then rebuilds the whole picture from that state. An absence type and
 * an unknown code exclude each other, as setting one clears the other.
 */
#include "tevqKesaPersUfzCalDay.h"

#include <cstring>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>

#include "mx_const_ufz_xgen.h"
#include "tevqKesaPersUfzMonth.h"
#include "tevq_text.h"

namespace {

const QColor kCalDayMarked(255, 0, 255);  // a stored code without absence type

bool calDayHalf(const mx_const_ufz *t) {
  return t && (t->id == MX_CONST_UFZ_ID_U_HALB || t->id == MX_CONST_UFZ_ID_LFZ_HALB);
}

}  // namespace

tevqKesaPersUfzCalDay::tevqKesaPersUfzCalDay(QWidget *parent) : QLabel(parent) {
  pic_ = QPixmap(kWidth, kHeight);
  pic_.fill(Qt::white);
  setFixedSize(kWidth, kHeight);
  setPixmap(pic_);
}

void tevqKesaPersUfzCalDay::setDay(int day, bool redraw) {
  day_ = day;
  if (redraw) this->redraw();
}

void tevqKesaPersUfzCalDay::setFlags(int flags, bool redraw) {
  flags_ = flags;
  if (redraw) this->redraw();
}

void tevqKesaPersUfzCalDay::setStatus(const mx_const_ufz *type, bool redraw) {
  status_ = type;
  unknown_ = 0;
  if (redraw) this->redraw();
}

void tevqKesaPersUfzCalDay::setUnknownCode(char code, bool redraw) {
  status_ = nullptr;
  unknown_ = code;
  if (redraw) this->redraw();
}

void tevqKesaPersUfzCalDay::redraw() {
  using namespace tevqKesaPersUfzMonth;
  QColor fill(Qt::white);
  if (status_ && status_->ke_color) fill = QColor(QString::fromLatin1(status_->ke_color));
  if (unknown_) fill = kCalDayMarked;
  // A colour name Qt cannot parse gives an invalid colour, shown as white.
  if (!fill.isValid()) fill = Qt::white;
  pic_.fill(fill);
  QPainter p(&pic_);
  if (calDayHalf(status_)) {
    p.setPen(Qt::white);
    p.setBrush(Qt::white);
    // Covers the upper left half in white, so a half day keeps its colour only at the lower right.
    const QPoint tri[3] = {QPoint(kWidth - 2, 0), QPoint(0, kHeight - 2), QPoint(0, 0)};
    p.drawPolygon(tri, 3);
  }
  if (day_ > 0) {
    // The application's font (the user's display font), at the cell's sizes.
    QFont f = QApplication::font();
    // Start size for the loop below, which goes down in half points until the widest text fits and
    // ends at 6 even if it still does not.
    f.setPointSize(10);
    f.setBold(true);
    // The holiday mark and the day number both inside the cell, whatever
    // the font and screen: neither runs into the next cell.
    for (qreal pt = 10; pt > 6 && QFontMetrics(f).horizontalAdvance(QStringLiteral("FT 30")) >
                                      kWidth - 8;
         pt -= 0.5)
      f.setPointSizeF(pt - 0.5);
    p.setFont(f);
    QColor pen(Qt::black);
    // Red is tested first, so a holiday outside the month is red, not grey.
    if (flags_ & (kNonWorking | kHoliday))
      pen = QColor(255, 0, 0);
    else if (flags_ & (kOutside | kReadOnly))
      pen = QColor(200, 200, 200);
    p.setPen(pen);
    // The day at the cell's right edge and the mark right before it, on one
    // line: at the cell's left edge the mark would stand nearer the number
    // of the day before than its own.
    const QRect line(3, 0, kWidth - 6, 32 + p.fontMetrics().descent());
    const QString number = QString::number(day_);
    p.drawText(line, Qt::AlignRight | Qt::AlignBottom, number);
    if (flags_ & kHoliday) {
      const QFontMetrics fm = p.fontMetrics();
      QRect mark = line;
      mark.setRight(line.right() - fm.horizontalAdvance(number) - fm.horizontalAdvance(QLatin1Char(' ')));
      p.drawText(mark, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("FT"));
    }
  }
  if (status_ || unknown_) {
    p.setPen(Qt::black);
    QFont small = QApplication::font();
    small.setPointSize(7);
    p.setFont(small);
    std::string tag;
    if (unknown_)
      tag = std::string("? ") + unknown_;
    else if (status_->tag_name)
      tag = status_->tag_name;
    // Searches for a backslash followed by the letter n, not a line break: a\nb in the constant
    // puts a on the first line and b on the second, hence the skip of two characters.
    const size_t br = tag.find("\\n");
    std::string first = br == std::string::npos ? tag : tag.substr(0, br);
    if (first.size() > 127) first.resize(127);
    p.drawText(3, 10, tevq_l1(first));
    if (br != std::string::npos) p.drawText(3, 19, tevq_l1(tag.substr(br + 2)));
  }
  // Painting has to end before the label takes the pixmap.
  p.end();
  setPixmap(pic_);
  update();
}

void tevqKesaPersUfzCalDay::mousePressEvent(QMouseEvent *event) {
  using namespace tevqKesaPersUfzMonth;
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  if (flags_ & (kOutside | kReadOnly)) return;
  // Directly connected slots run here, before the menu opens, so the page can know which cell the
  // choice is for.
  emit clicked(this);
  if (menu_) {
    // True on days off, where the two vacation entries are disabled; they are set on each press
    // because the actions keep their previous state.
    const bool free = (flags_ & (kNonWorking | kHoliday)) != 0;
    for (QAction *a : menu_->actions()) {
      const QByteArray name = a->text().toLatin1();
      const mx_const_ufz *t =
          ufzList_ ? mx_const_ufz_lookup_short_name(ufzList_, name.constData()) : nullptr;
      if (t && (t->id == MX_CONST_UFZ_ID_U || t->id == MX_CONST_UFZ_ID_U_HALB))
        a->setEnabled(!free);
    }
  }
  QLabel::mousePressEvent(event);
  // Blocks until the menu closes, so the redraw after it shows a status set meanwhile.
  if (menu_) menu_->exec(mapToGlobal(QPoint(0, 0)));
  redraw();
}
