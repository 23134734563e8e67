/*
 * Paints onto a pixmap cleared first, since its content is undefined until filled: a ring and a
 * thicker handle.
 */
#include "tevqKesaSearchPixmap.h"

#include <QPainter>
#include <QPen>

QPixmap tevqKesaSearchPixmap() {
  QPixmap pm(20, 20);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 2));
  p.drawEllipse(3, 3, 10, 10);
  p.setPen(QPen(QColor(40, 40, 40), 3));
  p.drawLine(12, 12, 17, 17);
  return pm;
}
