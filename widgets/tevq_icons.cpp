/*
 * Paints each message picture with QPainter onto a transparent pixmap: a filled shape first, then
 * a letter or a cross over it. The coordinates are fixed for the two sizes chosen at the start of
 * draw(), so changing a size means changing the shapes as well. Pictures need a running GUI
 * application, as QPixmap does.
 */
#include "tevq_icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {
// Leaves its font and pen set on the painter, so a shape drawn after it would have to set its own
// pen.
void glyph(QPainter &p, const QRectF &r, const QString &text, const QColor &color, qreal size) {
  QFont f(QStringLiteral("Sans Serif"));
  f.setBold(true);
  // A size in pixels keeps the sign in proportion to the fixed pixmap whatever the screen's
  // resolution.
  f.setPixelSize(static_cast<int>(size));
  p.setFont(f);
  p.setPen(color);
  p.drawText(r, Qt::AlignCenter, text);
}

QPixmap draw(tevq_icon_kind kind) {
  bool big = kind == tevq_icon_kind::Failure;
  QPixmap pm(big ? QSize(80, 76) : QSize(32, 32));
  // A new pixmap has undefined content; without the fill, the area around the shape could show
  // garbage.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Set in by one pixel on each side so that the 1.5 wide outline, half of which lies outside the
  // ellipse, is not clipped.
  QRectF r(1, 1, pm.width() - 2, pm.height() - 2);
  switch (kind) {
    case tevq_icon_kind::Warning: {
      QPolygonF tri;
      tri << QPointF(16, 2) << QPointF(30, 29) << QPointF(2, 29);
      p.setPen(QPen(QColor(90, 70, 0), 1.5));
      p.setBrush(QColor(255, 205, 0));
      p.drawPolygon(tri);
      // The box is centred at y 19, below the pixmap's middle at 16, because the triangle is wide
      // enough for the sign only lower down.
      glyph(p, QRectF(2, 9, 28, 20), QStringLiteral("!"), Qt::black, 18);
      break;
    }
    case tevq_icon_kind::Error:
      p.setPen(QPen(QColor(120, 0, 0), 1.5));
      p.setBrush(QColor(215, 30, 30));
      p.drawEllipse(r);
      p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(10, 10), QPointF(22, 22));
      p.drawLine(QPointF(22, 10), QPointF(10, 22));
      break;
    case tevq_icon_kind::Info:
      p.setPen(QPen(QColor(0, 50, 120), 1.5));
      p.setBrush(QColor(40, 110, 210));
      p.drawEllipse(r);
      glyph(p, r, QStringLiteral("i"), Qt::white, 22);
      break;
    case tevq_icon_kind::Question:
      p.setPen(QPen(QColor(0, 70, 40), 1.5));
      p.setBrush(QColor(40, 160, 90));
      p.drawEllipse(r);
      glyph(p, r, QStringLiteral("?"), Qt::white, 22);
      break;
    case tevq_icon_kind::Failure: {
      QPolygonF tri;
      tri << QPointF(40, 4) << QPointF(76, 70) << QPointF(4, 70);
      p.setPen(QPen(QColor(120, 0, 0), 3));
      p.setBrush(QColor(230, 60, 40));
      p.drawPolygon(tri);
      glyph(p, QRectF(4, 22, 72, 46), QStringLiteral("!"), Qt::white, 44);
      break;
    }
  }
  // Painting must be over before the pixmap is handed out.
  p.end();
  return pm;
}
}  // namespace

QPixmap tevq_icon(tevq_icon_kind kind) {
  // The question and failure pictures are made once per process.
  if (kind == tevq_icon_kind::Question) {
    static const QPixmap q = draw(kind);
    return q;
  }
  if (kind == tevq_icon_kind::Failure) {
    static const QPixmap f = draw(kind);
    return f;
  }
  return draw(kind);
}
