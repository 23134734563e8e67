#pragma once
// The layout of a row of widgets that stand on the columns of a list below
// or above them (the entry fields of "Lohn und Gehalt" above its wage list,
// the hours' total below its "Stunden" column): each widget starts where its
// column starts and ends where it ends, also when a column is resized or the
// font changes. A caption set above a column's widgets starts with them; a
// caption set before a widget ends just left of it. The row is as high as its
// captions and widgets need in their font.

#include <QLayout>
#include <QList>
#include <QPointer>

class QHeaderView;
class QLabel;
class QTreeView;

class tevqKesaPersLgColumnRow : public QLayout {
  Q_OBJECT

 public:
  tevqKesaPersLgColumnRow(QWidget *row, QTreeView *list);
  ~tevqKesaPersLgColumnRow() override;

  // w stands in column (from its start, width: 0 = to the column's end,
  // otherwise its own width and the next widget of the column after it).
  void addInColumn(QWidget *w, int column, int width = 0);
  // caption stands above the widgets of column.
  void addCaption(QLabel *caption, int column);
  // caption stands before the first widget of column, its text ending
  // just left of it.
  void addCaptionBefore(QLabel *caption, int column);

  // Where the start of column lies in the row's coordinates.
  int columnStart(int column) const;

  void addItem(QLayoutItem *item) override;
  QLayoutItem *itemAt(int index) const override;
  QLayoutItem *takeAt(int index) override;
  int count() const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect &rect) override;
  Qt::Orientations expandingDirections() const override { return {}; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  enum Kind { kField, kAbove, kBefore };
  struct Entry {
    QLayoutItem *item;
    int column;
    int width;
    Kind kind;
  };
  void add(QWidget *w, int column, int width, Kind kind);
  int captionHeight() const;
  int fieldHeight() const;
  void place();

  QPointer<QTreeView> list_;
  QList<Entry> entries_;
};
