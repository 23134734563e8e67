/*
 * Both constructors fill the row through init before they insert it, and comparisons go through
 * key, so that these rows and rows of other types sort in one order.
 */
#include "tevqKesaCheckListItem.h"

#include <QTreeWidget>

#include "tevQListViewItem.h"

tevqKesaCheckListItem::tevqKesaCheckListItem(QTreeWidget *parent, const QString &text, int type,
                                             void *userdata)
    : QTreeWidgetItem(), userdata_(userdata) {
  init(text, type);
  // Rows built one after the other stand in reverse: A, then B, gives B, A until the tree is
  // sorted.
  if (parent) parent->insertTopLevelItem(0, this);
}

tevqKesaCheckListItem::tevqKesaCheckListItem(QTreeWidgetItem *parent, const QString &text, int type)
    : QTreeWidgetItem() {
  init(text, type);
  if (parent) parent->insertChild(0, this);
}

void tevqKesaCheckListItem::init(const QString &text, int type) {
  setText(0, text);
  if (type != Controller) {
    setFlags(flags() | Qt::ItemIsUserCheckable);
    setCheckState(0, Qt::Unchecked);
  }
}

tevqKesaCheckListItem::~tevqKesaCheckListItem() {
  // Data given only to the constructor has no freeFn_ and stays the caller's to free.
  if (userdata_ && freeFn_) freeFn_(userdata_);
}

void tevqKesaCheckListItem::setUserdata(void *data, FreeFn freeFn) {
  userdata_ = data;
  freeFn_ = freeFn;
}

QString tevqKesaCheckListItem::key(int column, bool) const {
  return QStringLiteral("ZZ") + text(column).toUpper();
}

bool tevqKesaCheckListItem::operator<(const QTreeWidgetItem &other) const {
  const int col = treeWidget() ? treeWidget()->sortColumn() : 0;
  QString theirs;
  // Example: "abc" here gives "ZZABC", which follows the "MILLER" of a plain row.
  if (auto *c = dynamic_cast<const tevqKesaCheckListItem *>(&other))
    theirs = c->key(col);
  else if (auto *r = dynamic_cast<const tevQListViewItem *>(&other))
    theirs = r->key(col);
  else
    theirs = other.text(col).toUpper();
  return key(col) < theirs;
}
