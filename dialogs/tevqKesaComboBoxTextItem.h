#pragma once
// Draws the entries of a page combo box's list; the entry marked as the "new"
// entry gets a grey separator line (width 2, colour 180,180,180) along its top.

#include <QStyledItemDelegate>

class tevqKesaComboBoxTextItem : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // The role that marks the "new" entry.
  static constexpr int NewEntryRole = Qt::UserRole + 1;

  tevqKesaComboBoxTextItem(int width, QObject *parent);
  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override;
  int width() const { return width_; }

 private:
  int width_;
};
