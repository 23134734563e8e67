#include "ke_pers_section_title.h"

#include <QPainter>
#include <QStyle>

#include "tevqHeading.h"

namespace {
// Room between the end of the text and the line.
constexpr int kSectionTitleGap = 6;
// The least length of the line beside the text.
constexpr int kSectionTitleMinLine = 20;
}  // namespace

kePersSectionTitle::kePersSectionTitle(const QString &text, QWidget *parent)
    : QLabel(text, parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (!text.isEmpty()) tevqMakeHeading(this);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int kePersSectionTitle::lineStart() const {
  if (text().isEmpty()) return contentsRect().left();
  return contentsRect().left() + fontMetrics().horizontalAdvance(text()) + kSectionTitleGap;
}

QSize kePersSectionTitle::sizeHint() const { return minimumSizeHint(); }

QSize kePersSectionTitle::minimumSizeHint() const {
  // A title asks for its text, a section without one for its line.
  const QFontMetrics fm = fontMetrics();
  const int w = text().isEmpty() ? kSectionTitleMinLine : fm.horizontalAdvance(text()) + 1;
  return {w, fm.height() + 4};
}

void kePersSectionTitle::paintEvent(QPaintEvent *event) {
  QLabel::paintEvent(event);
  // A title stands alone; the line only parts sections without one.
  if (!text().isEmpty()) return;
  const QRect r = contentsRect();
  const int x0 = lineStart();
  if (x0 >= r.right()) return;
  QPainter p(this);
  const int y = r.top() + r.height() / 2;
  p.setPen(palette().color(QPalette::Dark));
  p.drawLine(x0, y, r.right(), y);
  p.setPen(palette().color(QPalette::Light));
  p.drawLine(x0, y + 1, r.right(), y + 1);
}
