/*
 * Places a row's widgets by the header sections of a tree view instead of by their own widths. The
 * add methods only record entries; place() works out all geometry afresh from the header's current
 * state. It runs when the layout gets a rectangle, when the header reports a change, and when the
 * list or its header moves, resizes or is shown. Fields are placed in the order they were added,
 * and captions before them come last because they depend on the fields' positions.
 */
#include "tevqKesaPersLgColumnRow.h"

#include <algorithm>

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

namespace {

// Between a caption set before a widget and the widget, and between a
// field and the next column's field.
constexpr int kGap = 3;

}  // namespace

tevqKesaPersLgColumnRow::tevqKesaPersLgColumnRow(QWidget *row, QTreeView *list)
    : QLayout(row), list_(list) {
  setContentsMargins(0, 0, 0, 0);
  QHeaderView *h = list->header();
  const auto again = [this] { place(); };
  connect(h, &QHeaderView::sectionResized, this, again);
  connect(h, &QHeaderView::sectionMoved, this, again);
  connect(h, &QHeaderView::geometriesChanged, this, again);
  // The header's signals do not tell when the list itself moves in the window, yet that shifts
  // columnStart(); the event filter catches it.
  list->installEventFilter(this);
  h->installEventFilter(this);
}

tevqKesaPersLgColumnRow::~tevqKesaPersLgColumnRow() {
  // A layout has to delete its own items; deleting a QWidgetItem leaves the widget itself alone.
  for (Entry &e : entries_) delete e.item;
}

void tevqKesaPersLgColumnRow::add(QWidget *w, int column, int width, Kind kind) {
  addChildWidget(w);
  entries_.append({new QWidgetItem(w), column, width, kind});
  invalidate();
}

void tevqKesaPersLgColumnRow::addInColumn(QWidget *w, int column, int width) {
  add(w, column, width, kField);
}

void tevqKesaPersLgColumnRow::addCaption(QLabel *caption, int column) {
  add(caption, column, 0, kAbove);
}

void tevqKesaPersLgColumnRow::addCaptionBefore(QLabel *caption, int column) {
  add(caption, column, 0, kBefore);
}

void tevqKesaPersLgColumnRow::addItem(QLayoutItem *item) {
  // An item added the generic way becomes a field of column 0 that runs to the column's end.
  entries_.append({item, 0, 0, kField});
}

QLayoutItem *tevqKesaPersLgColumnRow::itemAt(int index) const {
  return index >= 0 && index < entries_.size() ? entries_[index].item : nullptr;
}

QLayoutItem *tevqKesaPersLgColumnRow::takeAt(int index) {
  if (index < 0 || index >= entries_.size()) return nullptr;
  // The caller now owns the item; out of entries_, the destructor no longer deletes it.
  return entries_.takeAt(index).item;
}

int tevqKesaPersLgColumnRow::count() const { return int(entries_.size()); }

int tevqKesaPersLgColumnRow::captionHeight() const {
  int h = 0;
  for (const Entry &e : entries_)
    if (e.kind == kAbove && e.item->widget())
      h = std::max(h, e.item->widget()->sizeHint().height());
  return h;
}

int tevqKesaPersLgColumnRow::fieldHeight() const {
  int h = 0;
  for (const Entry &e : entries_)
    if (e.kind != kAbove && e.item->widget())
      h = std::max(h, e.item->widget()->sizeHint().height());
  return h;
}

QSize tevqKesaPersLgColumnRow::minimumSize() const {
  const int above = captionHeight();
  // As wide as the list's columns it follows (the list as it can become
  // where it holds the last one): their captions and fields keep their room.
  int width = 0;
  if (list_) {
    const QHeaderView *h = list_->header();
    for (const Entry &e : entries_) {
      if (e.column == h->count() - 1) {
        width = std::max(width, list_->minimumWidth());
      } else if (e.column >= 0 && e.column < h->count()) {
        width = std::max(width, list_->frameWidth() + h->sectionPosition(e.column) +
                                    h->sectionSize(e.column));
      }
    }
  }
  // Captions of 15 and fields of 22 pixels give 15 + 1 + 22 = 38, without captions just 22.
  // place() uses the same one-pixel gap, so the two must change together.
  return {width, (above ? above + 1 : 0) + fieldHeight()};
}

QSize tevqKesaPersLgColumnRow::sizeHint() const { return minimumSize(); }

int tevqKesaPersLgColumnRow::columnStart(int column) const {
  QWidget *row = parentWidget();
  if (!list_ || !row) return 0;
  QHeaderView *h = list_->header();
  QWidget *top = row->window();
  // mapTo() needs an ancestor, and the header is not one of the row; the route therefore goes
  // through their common window.
  const QPoint at = h->mapTo(top, QPoint(h->sectionViewportPosition(column), 0));
  return row->mapFrom(top, at).x();
}

void tevqKesaPersLgColumnRow::setGeometry(const QRect &rect) {
  QLayout::setGeometry(rect);
  place();
}

void tevqKesaPersLgColumnRow::place() {
  QWidget *row = parentWidget();
  if (!list_ || !row) return;
  QHeaderView *h = list_->header();
  const int above = captionHeight();
  const int fieldY = above ? above + 1 : 0;
  const int fieldH = fieldHeight();
  const int rowWidth = row->width();
  for (int i = 0; i < entries_.size(); ++i) {
    const Entry &e = entries_[i];
    QWidget *w = e.item->widget();
    if (!w || e.kind == kBefore) continue;
    const int start = columnStart(e.column);
    int end = start + h->sectionSize(e.column);
    // The list's last column may reach past the row: the field ends with it.
    end = std::min(end, rowWidth);
    if (e.kind == kAbove) {
      w->setGeometry(start, 0, std::max(1, end - start - kGap), above);
      continue;
    }
    // After the widgets of its column before it.
    int x = start;
    // Only earlier entries count, and they already have their geometry from this pass. right() is
    // the last pixel inside: a field at 10 and 40 wide has right() 49, so the next one starts at
    // 49 + 1 + 2 = 52.
    for (int j = 0; j < i; ++j)
      if (entries_[j].kind == kField && entries_[j].column == e.column && entries_[j].item->widget())
        x = std::max(x, entries_[j].item->widget()->geometry().right() + 1 + 2);
    const int width = e.width > 0 ? e.width : std::max(1, end - x - kGap);
    w->setGeometry(x, fieldY, width, fieldH);
  }
  for (const Entry &e : entries_) {
    QWidget *w = e.item->widget();
    if (!w || e.kind != kBefore) continue;
    int first = columnStart(e.column);
    // The first field in the order of adding counts; a column without one leaves the caption
    // ending at the column's start.
    for (const Entry &f : entries_)
      if (f.kind == kField && f.column == e.column && f.item->widget()) {
        first = f.item->widget()->x();
        break;
      }
    const int need = w->sizeHint().width();
    // With first at 100 and 60 needed, x is 37 and the width 60. With first at 50, x stops at 0
    // and the caption is squeezed to 47.
    const int x = std::max(0, first - kGap - need);
    w->setGeometry(x, fieldY, first - kGap - x, fieldH);
  }
}

bool tevqKesaPersLgColumnRow::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
      event->type() == QEvent::Show)
    place();
  return QLayout::eventFilter(watched, event);
}
