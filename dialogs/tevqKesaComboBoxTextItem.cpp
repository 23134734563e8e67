/*
 * Draws the row in the standard way first and then, for the row marked with NewEntryRole, a line
 * over it, so the row's background cannot cover the line.
 */
#include "tevqKesaComboBoxTextItem.h"

#include <QPainter>
#include <QPen>

tevqKesaComboBoxTextItem::tevqKesaComboBoxTextItem(int width, QObject *parent)
    : QStyledItemDelegate(parent), width_(width) {}

void tevqKesaComboBoxTextItem::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const {
  QStyledItemDelegate::paint(painter, option, index);
  if (!index.data(NewEntryRole).toBool()) return;
  painter->save();
  painter->setPen(QPen(QColor(180, 180, 180), 2));
  // A width of 0 or less takes the row's own.
  const int w = width_ > 0 ? width_ : option.rect.width();
  painter->drawLine(option.rect.left(), option.rect.top(), option.rect.left() + w,
                    option.rect.top());
  painter->restore();
}
