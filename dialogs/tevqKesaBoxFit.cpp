#include "tevqKesaBoxFit.h"

#include <algorithm>
#include <memory>

#include <QTextDocument>
#include <QTextEdit>

#include "tevqScreenFit.h"

namespace {

// The height text's text needs at the box's width grown by dw.
int boxTextHeight(const QTextEdit *text, int dw) {
  std::unique_ptr<QTextDocument> doc(text->document()->clone());
  doc->setDefaultFont(text->font());
  doc->setDocumentMargin(text->document()->documentMargin());
  doc->setDefaultTextOption(text->document()->defaultTextOption());
  const int frame = 2 * text->frameWidth();
  doc->setTextWidth(text->width() + dw - frame);
  // A line's rounding and the cursor's pixel below the last line.
  return static_cast<int>(doc->size().height() + 0.999) + frame + 2;
}

}  // namespace

QSize tevq_boxTextGrowth(QTextEdit *text) {
  // The font of its class (a desktop's font for fields) it gets once polished.
  text->ensurePolished();
  const QWidget *box = text->window();
  const QRect area = tevq_screenArea(box);
  const QMargins frame = tevq_frameMargins(box);
  const int roomW = std::max(0, area.width() - frame.left() - frame.right() - box->width());
  const int roomH = std::max(0, area.height() - frame.top() - frame.bottom() - box->height());
  // Lower first; wider in steps where the area is not high enough.
  constexpr int kStep = 40;
  for (int dw = 0;; dw = std::min(roomW, dw + kStep)) {
    const int dh = std::max(0, boxTextHeight(text, dw) - text->height());
    if (dh <= roomH) {
      // Whole: no scroll bar that a narrower moment of the layout left.
      text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      return {dw, dh};
    }
    if (dw == roomW) return {dw, roomH};
  }
}
