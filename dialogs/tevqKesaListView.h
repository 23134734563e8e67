#pragma once
// The list of the pages: navigation keys (Insert, Delete, Home, End as
// signals that the window sees too; in a wizard or a tab dialog Home and End
// stay the list's), selection of a row by a number typed in
// a selection field, a text search that greys the rows without the text, a
// column that takes the width left over, vertical column lines, and columns
// never narrower than their titles and cells (tevqColumnFit.h).

#include <vector>

#include "tevQListView.h"

class QTreeWidgetItem;
class tevQLineEdit;
class tevqKesaIf;

class tevqKesaListView : public tevQListView {
  Q_OBJECT

 public:
  tevqKesaListView(QWidget *parent, const char *name = nullptr);

  void setColumnLines(bool on, int offset);
  // Selects a row by the text of a selection field; match tells whether a
  // text denotes a row's user data; what names the kind for the question
  // whether to create a new entry (null: the field is only cleared).
  void hdlAw(tevqKesaIf *kesa, tevQLineEdit *edit, bool (*match)(const char *text, void *userdata),
             const char *what);
  // Greys the top-level rows whose first two columns both lack the text.
  void markMatches(const QString &text);
  void selectItem(QTreeWidgetItem *item);
  // lookup() over the rows of from alone (list order; null: every row); the
  // rows outside keep their colour. hits (may be null) gets the rows that
  // hold the text, in list order. A list whose rows stay as they are searches
  // a longer text among the hits of a shorter one it contains.
  void lookupRows(const QString &text, const std::vector<QTreeWidgetItem *> *from,
                  std::vector<QTreeWidgetItem *> *hits);
  // How many rows held the text of the last lookup (when nothing holds it,
  // no row is current).
  int lastHits() const { return lastHits_; }
  // What the list says in its middle while it holds no row (empty: nothing).
  void setEmptyText(const QString &text);
  const QString &emptyText() const { return emptyText_; }
  // With on, Return on a row is that row's own key: returnPressed, and the
  // key goes no further, so that the window's default button is not pressed
  // as well (a list whose Return opens or moves its row).
  void setReturnTakesRow(bool on) { returnTakesRow_ = on; }

 public slots:
  void up();
  void down();
  void simulateKeyReturn();
  void simulateKey(int key);
  void setAutoResizeColumn(int column) { autoResizeColumn_ = column; }
  int autoResizeColumn() const { return autoResizeColumn_; }
  void lookup(const QString &text);

 signals:
  void navLeave();
  void navJump();
  void keyDel();
  void keyNew();
  void lvNew(const char *text);
  // Return on a row, or a row taken by its typed number.
  void returnPressed(QTreeWidgetItem *item);
  // The current row chosen by the text search (null: none).
  void currentChanged(QTreeWidgetItem *item);

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  int autoResizeColumn_ = -1;
  int lastHits_ = 0;
  bool columnLines_ = false;
  int columnLineOffset_ = 0;
  QString emptyText_;
  bool returnTakesRow_ = false;
};
