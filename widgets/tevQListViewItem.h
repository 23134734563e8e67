#pragma once
// A list-view row with a user-data pointer freed with the row, row colours
// and a case-insensitive sort order.

#include <QColor>
#include <QTreeWidgetItem>

class tevQListViewItem : public QTreeWidgetItem {
 public:
  using FreeFn = void (*)(void *);

  explicit tevQListViewItem(QTreeWidget *parent, const QStringList &texts = QStringList());
  tevQListViewItem(QTreeWidget *parent, QTreeWidgetItem *after,
                   const QStringList &texts = QStringList());
  explicit tevQListViewItem(QTreeWidgetItem *parent, const QStringList &texts = QStringList());
  tevQListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after,
                   const QStringList &texts = QStringList());
  ~tevQListViewItem() override;

  void setUserData(void *data, FreeFn freeFn);
  void *userData() const { return userData_; }
  FreeFn freeFn() const { return freeFn_; }
  // Text and highlight colour of the row; an invalid colour restores both.
  void setColor(const QColor &color);
  const QColor &textColor() const { return textColor_; }
  // The column's text in upper case.
  QString key(int column, bool ascending = true) const;
  bool operator<(const QTreeWidgetItem &other) const override;

 private:
  QColor textColor_;
  QColor highlightColor_;
  void *userData_ = nullptr;
  FreeFn freeFn_ = nullptr;
};
