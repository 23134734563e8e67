#include "tevqStyle.h"

#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <QTransform>

#include <cmath>

tevqStyle::tevqStyle() = default;

namespace {

// A frame that lies along its rectangle's outer pixels, under a scale of
// whole-pixel lines that is not a whole number.
bool framedOnPixels(QStyle::PrimitiveElement element, const QStyleOption *option,
                    const QPainter *painter) {
  if (element != QStyle::PE_Frame && element != QStyle::PE_FrameTabWidget) return false;
  if (!option || option->rect.isEmpty() || !painter) return false;
  const QTransform t = painter->deviceTransform();
  if (t.type() > QTransform::TxScale) return false;
  const qreal sx = t.m11();
  const qreal sy = t.m22();
  if (sx <= 0 || sy <= 0) return false;
  return std::abs(sx - std::round(sx)) > 1e-6 || std::abs(sy - std::round(sy)) > 1e-6;
}

}  // namespace

void tevqStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                              QPainter *painter, const QWidget *widget) const {
  if (!framedOnPixels(element, option, painter)) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // The frame at one device pixel a pixel, then scaled without smoothing:
  // every device pixel takes the colour of the pixel its centre lies in, as
  // the raster engine places a child widget's rectangle.
  const QRect r = option->rect;
  QImage frame(r.size(), QImage::Format_ARGB32_Premultiplied);
  frame.fill(Qt::transparent);
  {
    QPainter p(&frame);
    p.setFont(painter->font());
    p.translate(-r.topLeft());
    QProxyStyle::drawPrimitive(element, option, &p, widget);
  }
  painter->save();
  painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter->drawImage(r, frame);
  painter->restore();
}

QString tevqStyle::baseName(const QStyle *style) {
  if (!style) return QString();
  if (const auto *proxy = qobject_cast<const QProxyStyle *>(style); proxy && proxy->baseStyle())
    return baseName(proxy->baseStyle());
  return style->name();
}
