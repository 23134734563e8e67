#include "tevqStyle.h"

#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <QTransform>

#include <cmath>

tevqStyle::tevqStyle() = default;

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
  if (element != CE_ShapedFrame || !onPartPixels(option, painter)) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  drawOnPixels(option->rect, painter, [&](QPainter *p) {
    QProxyStyle::drawControl(element, option, p, widget);
  });
}

QString tevqStyle::baseName(const QStyle *style) {
  if (!style) return QString();
  if (const auto *proxy = qobject_cast<const QProxyStyle *>(style); proxy && proxy->baseStyle())
    return baseName(proxy->baseStyle());
  return style->name();
}
