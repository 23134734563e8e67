#include "ke_frame_edges.h"

#include <QFrame>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QWidget>
#include <QtMath>

#include "tevqStyle.h"

namespace {

// The part of the window, in its units, that the containers of w show.
QRect frameShown(const QWidget *window, const QWidget *w) {
  QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
  for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
    shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
  return shown & window->rect();
}

// Whether a sibling (or a sibling of a container) drawn after w lies over r.
bool frameCovered(const QWidget *window, const QWidget *w, const QRect &r) {
  for (const QWidget *c = w; c && c != window; c = c->parentWidget()) {
    const QWidget *p = c->parentWidget();
    if (!p) break;
    bool after = false;
    for (QObject *o : p->children()) {
      if (o == c) {
        after = true;
        continue;
      }
      auto *s = qobject_cast<QWidget *>(o);
      if (!after || !s || s->isWindow() || !s->isVisible()) continue;
      if (QRect(s->mapTo(window, QPoint(0, 0)), s->size()).intersects(r)) return true;
    }
  }
  return false;
}

}  // namespace

bool ke_frame_along_rect(const QWidget *w) {
  if (auto *e = qobject_cast<const QLineEdit *>(w)) return e->hasFrame();
  auto *f = qobject_cast<const QFrame *>(w);
  if (!f || f->frameWidth() <= 0) return false;
  switch (f->frameShape()) {
    case QFrame::Box:
    case QFrame::Panel:
    case QFrame::WinPanel:
    case QFrame::StyledPanel:
      return true;
    default:
      return false;
  }
}

QStringList ke_frame_missing_edges(const QImage &picture, qreal dpr, const QWidget *window,
                                   const QWidget *w) {
  QStringList out;
  if (!window || !w || !w->isVisible() || dpr <= 0) return out;
  const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
  const QRect shown = frameShown(window, w);
  // A frame partly scrolled or clipped out of its containers is not judged:
  // where the widget's device origin falls between pixels, what remains of
  // it says nothing certain of its lines.
  if (!shown.contains(r)) return out;
  // The device pixels of the widget: the raster engine rounds each edge.
  const int left = qRound(r.left() * dpr);
  const int top = qRound(r.top() * dpr);
  const int right = qRound((r.right() + 1) * dpr) - 1;
  const int bottom = qRound((r.bottom() + 1) * dpr) - 1;
  // Rounded corners and the frame's own lines keep off the ends of an edge;
  // the inside is looked at past two lines of the frame.
  const int corner = qCeil(4 * dpr);
  const int inward = qCeil(2 * dpr) + 1;
  if (right - left < 2 * corner + 2 || bottom - top < 2 * corner + 2) return out;
  const QRect device(0, 0, picture.width(), picture.height());
  struct Edge {
    const char *name;
    bool across;  // runs along x
    int at;       // the outer device line
    int in;       // the step inwards
    QRect logical;  // the edge's pixel line in the window's units
  };
  const Edge edges[] = {
      {"top", true, top, 1, QRect(r.left(), r.top(), r.width(), 1)},
      {"bottom", true, bottom, -1, QRect(r.left(), r.bottom(), r.width(), 1)},
      {"left", false, left, 1, QRect(r.left(), r.top(), 1, r.height())},
      {"right", false, right, -1, QRect(r.right(), r.top(), 1, r.height())},
  };
  auto pixel = [&](const Edge &e, int along, int k) -> int {
    const QPoint p = e.across ? QPoint(along, e.at + k * e.in) : QPoint(e.at + k * e.in, along);
    return device.contains(p) ? int(picture.pixel(p) & 0xffffff) : -1;
  };
  // The colour inside the frame: the one most of the lines past its four
  // edges show (a text or a row drawn at one edge is not the inside).
  QHash<int, int> counts;
  for (const Edge &e : edges)
    for (int a = (e.across ? left : top) + corner; a <= (e.across ? right : bottom) - corner; ++a)
      ++counts[pixel(e, a, inward)];
  int inside = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (inside < 0 || it.value() > counts.value(inside)) inside = it.key();
  for (const Edge &e : edges) {
    if (!shown.contains(e.logical) || frameCovered(window, w, e.logical)) continue;
    const int from = (e.across ? left : top) + corner;
    const int to = (e.across ? right : bottom) - corner;
    auto px = [&](int along, int k) { return pixel(e, along, k); };
    // Two colours a person tells apart (a pixel off the picture from any).
    auto apart = [](int a, int b) {
      if (a < 0 || b < 0) return true;
      int most = 0;
      for (int shift : {0, 8, 16}) most = qMax(most, qAbs(((a >> shift) & 0xff) - ((b >> shift) & 0xff)));
      return most >= tevqStyle::kShownContrast;
    };
    int missing = 0;
    for (int a = from; a <= to; ++a) {
      const int beyond = px(a, -1);
      const int outer = px(a, 0);
      const int next = px(a, 1);
      // What lies beyond may be a line itself: the frame of a widget that
      // touches this one.
      const bool beyondIsLine = apart(beyond, px(a, -2));
      const bool drawn = (apart(outer, inside) && (apart(outer, beyond) || beyondIsLine)) ||
                         (!apart(outer, beyond) && apart(next, beyond) && apart(next, inside));
      if (!drawn) ++missing;
    }
    // A line that the picture shows for the most part (a scroll bar's arrow
    // or a selected row may touch it at places).
    if (missing * 4 > to - from + 1) out << QString::fromLatin1(e.name);
  }
  return out;
}
