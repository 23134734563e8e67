/*
 * Rows that may own a data pointer, released on destruction by a function the caller supplies, and
 * that carry one colour for text and highlight as item data. Sorting compares the upper-cased
 * texts of the view's sort column.
 */
#include "tevQListViewItem.h"

#include <QBrush>
#include <QTreeWidget>

tevQListViewItem::tevQListViewItem(QTreeWidget *parent, const QStringList &texts)
    : QTreeWidgetItem(parent, texts) {}

tevQListViewItem::tevQListViewItem(QTreeWidget *parent, QTreeWidgetItem *after,
                                   const QStringList &texts)
    : QTreeWidgetItem(parent, after) {
  // The base constructor that takes a preceding row accepts no texts, so they are set column by
  // column.
  for (int i = 0; i < texts.size(); ++i) setText(i, texts.at(i));
}

tevQListViewItem::tevQListViewItem(QTreeWidgetItem *parent, const QStringList &texts)
    : QTreeWidgetItem(parent, texts) {}

tevQListViewItem::tevQListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after,
                                   const QStringList &texts)
    : QTreeWidgetItem(parent, after) {
  for (int i = 0; i < texts.size(); ++i) setText(i, texts.at(i));
}

tevQListViewItem::~tevQListViewItem() {
  // Data set without a free function is only borrowed and outlives the row.
  if (userData_ && freeFn_) freeFn_(userData_);
}

void tevQListViewItem::setUserData(void *data, FreeFn freeFn) {
  // The former data is not freed, so setUserData(nullptr, nullptr) takes it out of the row's
  // ownership.
  userData_ = data;
  freeFn_ = freeFn;
}

void tevQListViewItem::setColor(const QColor &color) {
  textColor_ = color;
  highlightColor_ = color;
  int n = columnCount();
  // A row with two texts in a view of five columns gets all five cells coloured.
  if (QTreeWidget *tw = treeWidget()) n = std::max(n, tw->columnCount());
  for (int c = 0; c < n; ++c) {
    // An empty variant clears the role, so the cell falls back to the view's own colours.
    setData(c, Qt::ForegroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
    setData(c, HighlightRole, color.isValid() ? QVariant(color) : QVariant());
  }
}

QString tevQListViewItem::key(int column, bool) const { return text(column).toUpper(); }

bool tevQListViewItem::operator<(const QTreeWidgetItem &other) const {
  int column = treeWidget() ? treeWidget()->sortColumn() : 0;
  // Digits compare as characters, so "10" sorts before "9".
  return key(column) < other.text(column).toUpper();
}
