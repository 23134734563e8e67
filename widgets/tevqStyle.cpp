#include "tevqStyle.h"

#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <QTransform>

#include <cmath>

tevqStyle::tevqStyle(const QString &base) : QProxyStyle(base) {}

namespace {

// A scale that is not a whole number, under which the frame of the option is
// drawn.
bool onPartPixels(const QStyleOption *option, const QPainter *painter) {
  if (!option || option->rect.isEmpty() || !painter) return false;
  const QTransform t = painter->deviceTransform();
  if (t.type() > QTransform::TxScale) return false;
  const qreal sx = t.m11();
  const qreal sy = t.m22();
  if (sx <= 0 || sy <= 0) return false;
  return std::abs(sx - std::round(sx)) > 1e-6 || std::abs(sy - std::round(sy)) > 1e-6;
}

// Draws a frame at one device pixel a pixel, then lays it on the painter's
// device scaled without smoothing: every device pixel takes the colour of
// the pixel its centre lies in, as the raster engine places a child
// widget's rectangle.
template <typename Draw>
void drawOnPixels(const QRect &r, QPainter *painter, Draw draw) {
  QImage frame(r.size(), QImage::Format_ARGB32_Premultiplied);
  frame.fill(Qt::transparent);
  {
    QPainter p(&frame);
    p.setFont(painter->font());
    p.translate(-r.topLeft());
    draw(&p);
  }
  painter->save();
  painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter->drawImage(r, frame);
  painter->restore();
}

}  // namespace

void tevqStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                              QPainter *painter, const QWidget *widget) const {
  if ((element != PE_Frame && element != PE_FrameTabWidget) || !onPartPixels(option, painter)) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  drawOnPixels(option->rect, painter, [&](QPainter *p) {
    QProxyStyle::drawPrimitive(element, option, p, widget);
  });
}

void tevqStyle::drawControl(ControlElement element, const QStyleOption *option,
                            QPainter *painter, const QWidget *widget) const {
  // A frame of a QFrame: box, panel, styled panel, line.
  const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
  if (element != CE_ShapedFrame || !frame) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  QStyleOptionFrame o(*frame);
  shadeVisibly(&o);
  if (!onPartPixels(&o, painter)) {
    QProxyStyle::drawControl(element, &o, painter, widget);
    return;
  }
  drawOnPixels(o.rect, painter, [&](QPainter *p) { QProxyStyle::drawControl(element, &o, p, widget); });
}

void tevqStyle::shadeVisibly(QStyleOptionFrame *o) {
  if (o->frameShape != QFrame::Panel && o->frameShape != QFrame::WinPanel) return;
  if (!(o->state & (State_Sunken | State_Raised))) return;
  // The light lines of a shaded panel in the palette's light colour (white),
  // which on a window or tab page of a light grey does not show: the panel
  // would read as two lines. The light side takes the lightest colour of the
  // palette that shows there; the dark side stays darker, so it reads as
  // sunken (or raised) still.
  auto shows = [](const QColor &a, const QColor &b) {
    return qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue()))) >=
           kShownContrast;
  };
  const QColor window = o->palette.color(QPalette::Window);
  // A tab page is drawn lighter than the window.
  const QColor page = window.lighter(105);
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const QColor light = o->palette.color(g, QPalette::Light);
    if (shows(light, window) && shows(light, page)) continue;
    for (QPalette::ColorRole r : {QPalette::Midlight, QPalette::Mid}) {
      const QColor c = o->palette.color(g, r);
      if (shows(c, window) && shows(c, page)) {
        o->palette.setColor(g, QPalette::Light, c);
        break;
      }
    }
  }
}

QString tevqStyle::baseName(const QStyle *style) {
  if (!style) return QString();
  if (const auto *proxy = qobject_cast<const QProxyStyle *>(style); proxy && proxy->baseStyle())
    return baseName(proxy->baseStyle());
  return style->name();
}
