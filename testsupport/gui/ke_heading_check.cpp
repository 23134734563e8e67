#include "ke_heading_check.h"

#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QPalette>
#include <QWidget>

namespace {

std::string name(const QWidget *w) {
  return std::string(w->metaObject()->className()) + " \"" +
         w->objectName().toStdString() + "\"";
}

bool isLine(const QFrame *f) {
  return f->frameShape() == QFrame::HLine || f->frameShape() == QFrame::VLine;
}

}  // namespace

std::string ke_heading_faults(QWidget *title) {
  if (!title) return "no heading\n";
  std::string out;
  if (!title->font().bold()) out += name(title) + ": not bold\n";
  // A line beside the title or right under it, in its window.
  QWidget *window = title->window();
  const QRect at(title->mapTo(window, QPoint()), title->size());
  const QRect band(0, at.top() - 2, window->width(), at.height() + 12);
  for (QFrame *f : window->findChildren<QFrame *>()) {
    if (!f->isVisible() || !isLine(f)) continue;
    const QRect line(f->mapTo(window, QPoint()), f->size());
    if (line.intersects(band) && line.right() >= at.left() - 20)
      out += name(title) + ": a line beside or under it\n";
  }
  return out;
}

std::string ke_separator_faults(QFrame *line) {
  if (!line) return "no separator\n";
  std::string out;
  if (line->frameShadow() != QFrame::Sunken) out += name(line) + ": not sunken\n";
  // Drawn: no pixel of it in the colour of the text (a black rule).
  const QImage img = line->grab().toImage();
  const QColor text = line->palette().color(QPalette::WindowText);
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) <= qGray(text.rgb()) + 30) ++dark;
  if (dark > 0) out += name(line) + ": drawn in the text's colour\n";
  return out;
}

std::string ke_frameless_box_faults(QGroupBox *box) {
  if (!box) return "no group box\n";
  const QImage img = box->grab().toImage();
  if (img.width() < 8 || img.height() < 8) return {};
  // The edges of the box, where a frame is drawn, less what its children
  // cover: everything there in the colour of the background.
  QImage bare(img.size(), QImage::Format_ARGB32);
  bare.fill(box->palette().color(box->backgroundRole()));
  QRegion children;
  for (QWidget *c : box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    if (c->isVisible()) children += c->geometry();
  const bool titled = !box->title().isEmpty();
  int frame = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const bool edge = x < 3 || x >= img.width() - 3 || y >= img.height() - 3 || (!titled && y < 3);
      if (!edge || children.contains(QPoint(x, y))) continue;
      if (img.pixel(x, y) != bare.pixel(x, y)) ++frame;
    }
  return frame > 0 ? name(box) + ": " + std::to_string(frame) + " pixels of a frame\n" : std::string();
}
