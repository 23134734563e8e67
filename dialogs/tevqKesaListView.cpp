#include "tevqKesaListView.h"

#include "tevqKesaFieldKeys.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>

#include "tevQLineEdit.h"
#include "tevQListViewItem.h"
#include "tevqColumnFit.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevq_text.h"

namespace {

// Gives the row its colour when it has another one. The caller keeps the
// model quiet while it colours many rows and repaints the list once after.
void recolor(QTreeWidgetItem *item, const QColor &color) {
  auto *row = dynamic_cast<tevQListViewItem *>(item);
  if (row && row->textColor() != color) row->setColor(color);
}

const QColor &grey() {
  static const QColor g(QStringLiteral("gray"));
  return g;
}

}  // namespace

tevqKesaListView::tevqKesaListView(QWidget *parent, const char *name) : tevQListView(parent, name) {
  tevq_keepColumnsFitted(this);
}

void tevqKesaListView::setColumnLines(bool on, int offset) {
  columnLines_ = on;
  columnLineOffset_ = offset;
  viewport()->update();
}

void tevqKesaListView::up() { simulateKey(Qt::Key_Up); }
void tevqKesaListView::down() { simulateKey(Qt::Key_Down); }
void tevqKesaListView::simulateKeyReturn() { simulateKey(Qt::Key_Return); }

void tevqKesaListView::simulateKey(int key) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
  keyPressEvent(&e);
}

void tevqKesaListView::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
    case Qt::Key_Insert:
      emit keyNew();
      event->ignore();
      return;
    case Qt::Key_Delete:
      emit keyDel();
      event->ignore();
      return;
    case Qt::Key_Home:
    case Qt::Key_End:
      // In a wizard or a tab dialog the list keeps them (its first and last
      // row); a selection window leaves by them.
      if (tevqKesaInPagedWindow(this)) {
        tevQListView::keyPressEvent(event);
        return;
      }
      if (event->key() == Qt::Key_Home)
        emit navJump();
      else
        emit navLeave();
      event->ignore();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (QTreeWidgetItem *row = currentItem()) {
        const bool own = returnTakesRow_;
        emit returnPressed(row);
        if (own) {
          event->accept();
          return;
        }
      }
      tevQListView::keyPressEvent(event);
      return;
    default:
      tevQListView::keyPressEvent(event);
  }
}

void tevqKesaListView::hdlAw(tevqKesaIf *, tevQLineEdit *edit,
                             bool (*match)(const char *text, void *userdata), const char *what) {
  const std::string text = edit->valLatin1();
  if (text.empty()) return;
  auto dataOf = [](QTreeWidgetItem *it) {
    auto *row = dynamic_cast<tevQListViewItem *>(it);
    void *userdata = row ? row->userData() : nullptr;
    TEVQ_ASSERT(userdata);
    return userdata;
  };
  if (QTreeWidgetItem *cur = currentItem(); cur && match(text.c_str(), dataOf(cur))) {
    emit returnPressed(cur);
    return;
  }
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem *it = topLevelItem(i);
    if (match(text.c_str(), dataOf(it))) {
      setCurrentItem(it);
      scrollToItem(it);
      return;
    }
  }
  if (!what) {
    edit->clear();
    return;
  }
  if (tevq_ask("&Ja, anlegen", "&Nein, Abbruch", nullptr, 1, "%s '%s' neu anlegen?", what,
               text.c_str()) == 10) {
    edit->clear();
    clearSelection();
    emit lvNew(text.c_str());
  }
}

void tevqKesaListView::markMatches(const QString &text) {
  {
    const QSignalBlocker quiet(model());
    for (int i = 0; i < topLevelItemCount(); ++i) {
      QTreeWidgetItem *row = topLevelItem(i);
      const bool hit = text.isEmpty() || row->text(0).contains(text, Qt::CaseInsensitive) ||
                       row->text(1).contains(text, Qt::CaseInsensitive);
      recolor(row, hit ? QColor() : grey());
    }
  }
  viewport()->update();
}

void tevqKesaListView::selectItem(QTreeWidgetItem *item) {
  setCurrentItem(item);
  scrollToItem(item);
  item->setSelected(true);
}

void tevqKesaListView::lookup(const QString &text) { lookupRows(text, nullptr, nullptr); }

void tevqKesaListView::lookupRows(const QString &text, const std::vector<QTreeWidgetItem *> *from,
                                  std::vector<QTreeWidgetItem *> *hits) {
  int bestPos = 9999;
  QTreeWidgetItem *best = nullptr;
  int found = 0;
  if (hits) hits->clear();
  {
    const QSignalBlocker quiet(model());
    const int columns = columnCount();
    auto visit = [&](QTreeWidgetItem *it) {
      int pos = -1;
      for (int c = 0; c < columns && pos < 0; ++c) pos = it->text(c).indexOf(text, 0, Qt::CaseInsensitive);
      recolor(it, pos < 0 ? grey() : QColor());
      if (pos >= 0) ++found;
      if (pos >= 0 && hits) hits->push_back(it);
      if (pos >= 0 && pos < bestPos) {
        bestPos = pos;
        best = it;
      }
    };
    if (from)
      for (QTreeWidgetItem *it : *from) visit(it);
    else
      for (int i = 0; i < topLevelItemCount(); ++i) visit(topLevelItem(i));
  }
  viewport()->update();
  lastHits_ = found;
  if (best) {
    selectItem(best);
    emit currentChanged(best);
  } else {
    // Nothing holds the text: no row is current either, so that Return or
    // a take-over button takes nothing.
    if (topLevelItemCount() > 0) scrollToItem(topLevelItem(0));
    clearSelection();
    setCurrentItem(nullptr);
    emit currentChanged(nullptr);
  }
}

void tevqKesaListView::setEmptyText(const QString &text) {
  emptyText_ = text;
  viewport()->update();
}

void tevqKesaListView::paintEvent(QPaintEvent *event) {
  if (autoResizeColumn_ >= 0 && autoResizeColumn_ < columnCount()) {
    int rest = viewport()->width();
    for (int c = 0; c < columnCount(); ++c)
      if (c != autoResizeColumn_) rest -= columnWidth(c);
    // Never narrower than its title and cells need (the list scrolls then).
    rest = std::max(rest, tevq_fittedColumnNeed(this, autoResizeColumn_));
    if (rest > 0 && columnWidth(autoResizeColumn_) != rest) setColumnWidth(autoResizeColumn_, rest);
  }
  tevQListView::paintEvent(event);
  if (topLevelItemCount() == 0 && !emptyText_.isEmpty()) {
    QPainter p(viewport());
    // Softer than a row's text, yet well readable.
    QColor pen = palette().color(QPalette::Text);
    pen.setAlpha(170);
    p.setPen(pen);
    const int m = fontMetrics().height();
    p.drawText(viewport()->rect().adjusted(m, m, -m, -m), Qt::AlignCenter | Qt::TextWordWrap,
               emptyText_);
  }
  if (!columnLines_) return;
  QPainter p(viewport());
  p.setPen(QPen(QColor(200, 200, 200), 1, Qt::SolidLine));
  int x = columnLineOffset_;
  for (int c = 0; c + 1 < columnCount(); ++c) {
    x += columnWidth(c);
    p.drawLine(x, 0, x, viewport()->height());
  }
}
