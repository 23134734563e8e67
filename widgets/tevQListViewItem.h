#pragma once
// A list-view row with a user-data pointer freed with the row, row colours
// and a case-insensitive sort order.

#include <QColor>
#include <QTreeWidgetItem>

class tevQListViewItem : public QTreeWidgetItem {
 public:
  using FreeFn = void (*)(void *);
  // Item role that carries the row's highlight colour to the view's delegate.
  static constexpr int HighlightRole = Qt::UserRole + 0x7e1;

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
  const QColor &highlightColor() const { return highlightColor_; }
  // The column's text in upper case.
  QString key(int column, bool ascending = true) const;
  bool operator<(const QTreeWidgetItem &other) const override;

 private:
  QColor textColor_;
  QColor highlightColor_;
  void *userData_ = nullptr;
  FreeFn freeFn_ = nullptr;
};
