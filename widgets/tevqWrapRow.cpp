/*
 * Lays out groups of widgets in lines that wrap. The size queries and the placing share wrapLeast
 * for the least width of an item, and heightForWidth and setGeometry both run arrange, so the
 * height promised for a width is the height the placed lines take. Items are stored by group,
 * while the QLayout interface counts them in one flat sequence. Items that report themselves
 * empty, such as hidden widgets, take neither room nor spacing.
 */
#include "tevqWrapRow.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

namespace {

// The least width of an item: a field's as much as its value takes.
int wrapLeast(const QLayoutItem *i) {
  int least = i->minimumSize().width();
  if (auto *e = qobject_cast<const QLineEdit *>(i->widget()); e && !e->text().isEmpty()) {
    QStyleOptionFrame o;
    o.initFrom(e);
    const int frame = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e);
    // The displayed text is measured, so a masked field counts its mask characters. A value 90
    // wide in a frame of 2 needs 90 + 4 + 6 = 100.
    least = std::max(least, e->fontMetrics().horizontalAdvance(e->displayText()) + 2 * frame + 6);
  }
  // A field's maximum width caps this even if the value is then cut, but the result never drops
  // below the item's minimum.
  return std::min(least, std::max(i->maximumSize().width(), i->minimumSize().width()));
}

}  // namespace

tevqWrapRow::tevqWrapRow() { setContentsMargins(0, 0, 0, 0); }

tevqWrapRow::~tevqWrapRow() {
  // The layout owns its items, not the widgets in them, which belong to their parent widget.
  for (Group &g : groups_)
    for (QLayoutItem *i : g.items) delete i;
}

void tevqWrapRow::addGroup(std::initializer_list<QWidget *> widgets) {
  Group g;
  for (QWidget *w : widgets) {
    addChildWidget(w);
    g.items.push_back(new QWidgetItem(w));
  }
  groups_.push_back(std::move(g));
  invalidate();
}

void tevqWrapRow::addItem(QLayoutItem *item) {
  // An item added singly forms a group of its own, so a line may break on either side of it.
  groups_.push_back(Group{{item}});
  invalidate();
}

QLayoutItem *tevqWrapRow::itemAt(int index) const {
  for (const Group &g : groups_) {
    // The index is reduced by the size of each group passed: with groups of 2 and 3 items, index 3
    // is item 1 of the second group.
    if (index < static_cast<int>(g.items.size())) return index >= 0 ? g.items[index] : nullptr;
    index -= static_cast<int>(g.items.size());
  }
  return nullptr;
}

QLayoutItem *tevqWrapRow::takeAt(int index) {
  for (auto g = groups_.begin(); g != groups_.end(); ++g) {
    if (index < static_cast<int>(g->items.size())) {
      if (index < 0) return nullptr;
      QLayoutItem *item = g->items[index];
      g->items.erase(g->items.begin() + index);
      // No empty group is left behind. Erasing invalidates g, so the loop must not go on after
      // this; the item now belongs to the caller.
      if (g->items.empty()) groups_.erase(g);
      invalidate();
      return item;
    }
    index -= static_cast<int>(g->items.size());
  }
  return nullptr;
}

int tevqWrapRow::count() const {
  int n = 0;
  for (const Group &g : groups_) n += static_cast<int>(g.items.size());
  return n;
}

int tevqWrapRow::spacingBetween() const {
  if (spacing() >= 0) return spacing();
  const QWidget *w = parentWidget();
  const int s = w ? w->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, w) : 6;
  // A style may answer -1 for a layout spacing it does not give as one number; 6 stands in for it.
  return s >= 0 ? s : 6;
}

int tevqWrapRow::spacingWithin() const { return spacingBetween(); }

QSize tevqWrapRow::sizeHint() const {
  int width = 0, height = 0, shown = 0;
  for (const Group &g : groups_)
    for (const QLayoutItem *i : g.items) {
      if (i->isEmpty()) continue;
      // The hint is for all groups on a single line; the gap is added before each shown item but
      // the first.
      width += i->sizeHint().width() + (shown++ > 0 ? spacingWithin() : 0);
      height = std::max(height, i->sizeHint().height());
    }
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize tevqWrapRow::minimumSize() const {
  int width = 0, height = 0;
  for (const Group &g : groups_) {
    int w = 0, shown = 0;
    for (const QLayoutItem *i : g.items) {
      if (i->isEmpty()) continue;
      w += wrapLeast(i) + (shown++ > 0 ? spacingWithin() : 0);
      height = std::max(height, i->minimumSize().height());
    }
    // The widest group sets the least width, because a group is never split. The height is that of
    // one line; further lines are accounted for by heightForWidth.
    width = std::max(width, w);
  }
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

Qt::Orientations tevqWrapRow::expandingDirections() const {
  if (stretch_) return Qt::Horizontal;
  Qt::Orientations o;
  for (const Group &g : groups_)
    for (const QLayoutItem *i : g.items) o |= i->expandingDirections() & Qt::Horizontal;
  return o;
}

int tevqWrapRow::heightForWidth(int width) const {
  const QMargins m = contentsMargins();
  // With place false nothing is moved and the rectangle's height is not used, so 0 will do.
  return arrange(QRect(0, 0, width - m.left() - m.right(), 0), false) + m.top() + m.bottom();
}

void tevqWrapRow::setGeometry(const QRect &rect) {
  QLayout::setGeometry(rect);
  arrange(rect.marginsRemoved(contentsMargins()), true);
}

int tevqWrapRow::arrange(const QRect &rect, bool place) const {
  // The lines: the groups with a shown item, as many a line as its width holds.
  std::vector<std::vector<const Group *>> lines;
  int used = 0;
  for (const Group &g : groups_) {
    int least = 0, shown = 0;
    for (const QLayoutItem *i : g.items)
      if (!i->isEmpty()) least += wrapLeast(i) + (shown++ > 0 ? spacingWithin() : 0);
    if (shown == 0) continue;
    // Lines break by least widths, not hints. In a width of 300 with a spacing of 6, groups of 120
    // and 140 take 266, and one of 100 would make 372, so it starts a new line. A group wider than
    // the row still gets a line to itself.
    if (lines.empty() || (used > 0 && used + spacingBetween() + least > rect.width())) {
      lines.emplace_back();
      used = 0;
    }
    used += (used > 0 ? spacingBetween() : 0) + least;
    lines.back().push_back(&g);
  }
  const QWidget *p = parentWidget();
  int down = p ? p->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, p) : 6;
  if (down < 0) down = 6;
  int y = rect.y();
  for (size_t l = 0; l < lines.size(); ++l) {
    std::vector<QLayoutItem *> items;
    int height = 0, taken = 0;
    for (const Group *g : lines[l]) {
      for (QLayoutItem *i : g->items) {
        if (i->isEmpty()) continue;
        taken += (items.empty() ? 0 : spacingWithin()) + wrapLeast(i);
        items.push_back(i);
        height = std::max(height, i->sizeHint().height());
      }
    }
    if (l > 0) y += down;
    if (place) {
      // Each at its least width, then toward the width it would like, then
      // the fields that grow share the rest.
      std::vector<int> widths;
      for (QLayoutItem *i : items) widths.push_back(wrapLeast(i));
      // This is negative when a lone group is wider than the row; both sharing loops are then
      // skipped and the items keep their least widths.
      int left = rect.width() - taken;
      for (size_t k = 0; k < items.size() && left > 0; ++k) {
        // Earlier items are served first: with 60 left, one that wants 40 more gets it all and the
        // next gets at most 20.
        const int more = std::min(left, std::max(items[k]->sizeHint().width() - widths[k], 0));
        widths[k] += more;
        left -= more;
      }
      if (!stretch_) {
        std::vector<size_t> growing;
        for (size_t k = 0; k < items.size(); ++k)
          if (items[k]->expandingDirections() & Qt::Horizontal) growing.push_back(k);
        for (size_t n = 0; n < growing.size() && left > 0; ++n) {
          const size_t k = growing[n];
          // Dividing what is left by the fields still to come passes on rounding and whatever a
          // field at its maximum could not take: 10 among three gives 3, 3 and 4.
          const int share = left / static_cast<int>(growing.size() - n);
          const int more = std::min(share, std::max(items[k]->maximumSize().width() - widths[k], 0));
          widths[k] += more;
          left -= more;
        }
      }
      int x = rect.x();
      for (size_t k = 0; k < items.size(); ++k) {
        if (k > 0) x += spacingWithin();
        const int h = std::min(height, std::max(items[k]->sizeHint().height(), items[k]->minimumSize().height()));
        // An item lower than its line is centred in it, so a caption lines up with the middle of
        // its field.
        items[k]->setGeometry(QRect(x, y + (height - h) / 2, widths[k], h));
        x += widths[k];
      }
    }
    y += height;
  }
  // The vertical gap is added only ahead of later lines, so this height ends at the bottom of the
  // last one, and is 0 when nothing is shown.
  return y - rect.y();
}
