#pragma once
// List view of tevQListViewItem rows, with re-sorting by the rows' user data.

#include <QTreeWidget>

class tevQListViewItem;

class tevQListView : public QTreeWidget {
  Q_OBJECT

 public:
  using CompareFn = int (*)(const void *, const void *);
  using ItemMaker = tevQListViewItem *(*)(void *context, void *data);

  explicit tevQListView(QWidget *parent = nullptr, const char *name = nullptr);

  // Rebuilds the top-level rows in the order of their user data; the row
  // made for current's data becomes current.
  void sortUserdata(CompareFn compare, void *context, ItemMaker maker,
                    tevQListViewItem *current);
  void setToolTip(const QString &text) { QTreeWidget::setToolTip(text); }
  void setWhatsThis(const QString &key);
};
