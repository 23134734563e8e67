#include "tevqKesaTitleLine.h"

#include <QWidget>

#include "tevQFrame.h"

namespace {

constexpr int kTitleLineGap = 4, kTitleLineHeight = 4;

void titleLinePiece(QWidget *parent, int x0, int x1, int y) {
  if (x1 - x0 < kTitleLineGap) return;
  auto *line = new tevQFrame(parent, nullptr);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setGeometry(x0, y, x1 - x0, kTitleLineHeight);
}

}  // namespace

void tevqKesaTitleLine(QWidget *title, int x0, int x1) {
  if (!title || !title->parentWidget()) return;
  // The title is as wide as its text in its font, so the line comes up to it.
  title->resize(title->sizeHint().width(), title->height());
  const int y = title->y() + (title->height() - kTitleLineHeight) / 2;
  titleLinePiece(title->parentWidget(), x0, title->x() - kTitleLineGap, y);
  titleLinePiece(title->parentWidget(), title->x() + title->width() + kTitleLineGap, x1, y);
}
