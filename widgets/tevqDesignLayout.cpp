#include "tevqDesignLayout.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QVariant>
#include <QWidgetItem>

#include <algorithm>
#include <map>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tevqColumnFit.h"
#include "tevqTextArea.h"

namespace {

constexpr const char *kLeftAlone = "tevq_design_left_alone";
constexpr const char *kPlacedAt = "tevq_design_placed_at";
constexpr const char *kRoomFor = "tevq_design_room_for";

QString without_mnemonics(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

int line_height(const QWidget *w) { return w->fontMetrics().height(); }

bool left_alone(const QWidget *w) { return w->property(kLeftAlone).toBool(); }

// The room a child needs in its own font to show its text whole; 0 where the
// child asks for nothing in that direction.
QSize text_need(QWidget *w, const QSize &design) {
  if (qobject_cast<QTabWidget *>(w) || qobject_cast<QStackedWidget *>(w) || w->layout())
    return w->minimumSizeHint().expandedTo(QSize(0, 0));
  if (auto *l = qobject_cast<QLabel *>(w)) {
    if (l->text().isEmpty()) return {};
    // A wrapped text takes the lines it needs at the width it was drawn with.
    if (l->wordWrap()) return {0, design.width() > 0 ? l->heightForWidth(design.width()) : 0};
    const QSize hint = l->sizeHint();
    const bool one_line = !l->text().contains(QLatin1Char('\n')) &&
                          !l->text().contains(QLatin1String("<br"), Qt::CaseInsensitive);
    // A rich text's line is as high as its document lays it out, which may
    // be more than the font's line.
    const bool rich = l->textFormat() == Qt::RichText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    return {hint.width(), one_line && !rich ? line_height(l) : hint.height()};
  }
  if (auto *b = qobject_cast<QPushButton *>(w)) {
    const QString text = without_mnemonics(b->text());
    if (text.isEmpty()) return {};
    const QStyle *s = b->style();
    int need = b->fontMetrics().horizontalAdvance(text) +
               2 * s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
               2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    if (!b->icon().isNull()) need += b->iconSize().width() + 4;
    return {need, line_height(b) + 2};
  }
  if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
    auto *b = static_cast<QAbstractButton *>(w);
    if (b->text().isEmpty()) return {};
    const bool check = qobject_cast<QCheckBox *>(w) != nullptr;
    const int indicator = b->style()->pixelMetric(
        check ? QStyle::PM_IndicatorHeight : QStyle::PM_ExclusiveIndicatorHeight, nullptr, b);
    return {b->sizeHint().width(), std::max(line_height(b), indicator)};
  }
  if (auto *g = qobject_cast<QGroupBox *>(w)) {
    const QString title = without_mnemonics(g->title());
    if (title.isEmpty()) return {};
    int need = g->fontMetrics().horizontalAdvance(title) + 16;
    if (g->isCheckable()) need += g->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, g) + 4;
    return {need, 0};
  }
  // A field shows its value whole: the value's advance (a pixel more for
  // the cursor after it) with what the field keeps around its text area.
  // A field given the room of a value of its form has that room even empty.
  if (auto *e = qobject_cast<QLineEdit *>(w)) {
    const QString value = e->displayText();
    const QString room = e->property(kRoomFor).toString();
    if ((value.isEmpty() && room.isEmpty()) || design.width() <= 0) return {0, line_height(w) + 4};
    const QRect rect(QPoint(), design);
    const int around = design.width() - tevq_lineEditTextArea(e, rect).width();
    const int advance = std::max(e->fontMetrics().horizontalAdvance(value),
                                 e->fontMetrics().horizontalAdvance(room));
    return {advance + 1 + around, line_height(w) + 4};
  }
  if (auto *b = qobject_cast<QComboBox *>(w)) {
    const QString value = b->currentText();
    if (b->isEditable() || value.isEmpty() || design.width() <= 0) return {0, line_height(w) + 4};
    const QRect rect(QPoint(), design);
    const int around = design.width() - tevq_comboBoxTextArea(b, rect).width();
    return {b->fontMetrics().horizontalAdvance(value) + around, line_height(w) + 4};
  }
  if (qobject_cast<QAbstractSpinBox *>(w)) return {0, line_height(w) + 4};
  return {};
}

bool is_plain_container(const QWidget *w) {
  if (qobject_cast<const QGroupBox *>(w)) return true;
  if (w->inherits("tevQDialog") || w->inherits("tevQFrame")) return true;
  const char *cls = w->metaObject()->className();
  return strcmp(cls, "QWidget") == 0 || strcmp(cls, "QFrame") == 0;
}

bool has_placed_children(const QWidget *w) {
  for (QObject *o : w->children()) {
    auto *c = qobject_cast<QWidget *>(o);
    if (c && !c->isWindow() && !left_alone(c)) return true;
  }
  return false;
}

}  // namespace

void tevqDesignLayout::install(QWidget *w) {
  if (!w) return;
  if (!w->layout() && has_placed_children(w)) new tevqDesignLayout(w);
  for (QObject *o : w->children()) {
    auto *c = qobject_cast<QWidget *>(o);
    if (!c || c->isWindow()) continue;
    if (is_plain_container(c)) {
      install(c);
    } else if (auto *tabs = qobject_cast<QTabWidget *>(c)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (is_plain_container(tabs->widget(i))) install(tabs->widget(i));
    } else if (auto *stack = qobject_cast<QStackedWidget *>(c)) {
      for (int i = 0; i < stack->count(); ++i)
        if (is_plain_container(stack->widget(i))) install(stack->widget(i));
    } else if (auto *area = qobject_cast<QScrollArea *>(c)) {
      if (area->widget() && is_plain_container(area->widget())) install(area->widget());
    }
  }
}

void tevqDesignLayout::setLeftAlone(QWidget *child) {
  if (!child) return;
  child->setProperty(kLeftAlone, true);
  if (QWidget *p = child->parentWidget())
    if (auto *l = qobject_cast<tevqDesignLayout *>(p->layout())) {
      for (int i = 0; i < l->items_.size(); ++i)
        if (l->items_[i].item->widget() == child) {
          delete l->takeAt(i);
          break;
        }
    }
}

bool tevqDesignLayout::isLeftAlone(const QWidget *child) { return child && left_alone(child); }

void tevqDesignLayout::setRoomFor(QLineEdit *field, const QString &value) {
  if (!field) return;
  field->setProperty(kRoomFor, value);
  if (QWidget *p = field->parentWidget())
    if (QLayout *l = p->layout()) l->invalidate();
}

bool tevqDesignLayout::placedHere(const QWidget *w, const QPoint &pos) {
  const QVariant at = w->property(kPlacedAt);
  return at.isValid() && at.toPoint() == pos;
}

tevqDesignLayout::tevqDesignLayout(QWidget *parent) : QLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
  setSizeConstraint(QLayout::SetDefaultConstraint);
  if (parent->testAttribute(Qt::WA_Resized)) {
    design_ = parent->size();
  } else {
    const QRect r = parent->childrenRect();
    design_ = QSize(r.right() + 1 + std::max(r.left(), 0), r.bottom() + 1 + std::max(r.top(), 0));
  }
  // A window given a fixed size keeps it as its least size only: it grows
  // with its texts.
  const bool fixed = parent->minimumSize() == parent->maximumSize() && parent->minimumWidth() > 0;
  if (fixed) {
    // Kept fixed at the size the texts need (see setGeometry).
    fixed_ = true;
    lastFixed_ = parent->minimumSize();
  } else if (parent->minimumWidth() > 0 || parent->minimumHeight() > 0) {
    design_ = design_.expandedTo(parent->minimumSize());
    parent->setMinimumSize(0, 0);
  }
  for (QObject *o : parent->children())
    if (auto *c = qobject_cast<QWidget *>(o); c && !c->isWindow() && !left_alone(c)) adopt(c);
  // Pages laid out before this one follow its field columns too.
  for (tevqDesignLayout *s : pageSiblings()) s->invalidate();
}

tevqDesignLayout::~tevqDesignLayout() {
  for (Item &i : items_) delete i.item;
  items_.clear();
}

void tevqDesignLayout::adopt(QWidget *child) {
  QRect design = child->geometry();
  // A child never sized would have been given its size hint when shown.
  if (!child->testAttribute(Qt::WA_Resized)) {
    const QSize hint = child->sizeHint();
    if (hint.isValid()) design.setSize(hint);
  }
  items_.append(Item{new QWidgetItem(child), design, child->geometry()});
  if (auto *v = qobject_cast<QAbstractItemView *>(child)) tevq_keepColumnsFitted(v);
  // A value the code sets after the window is laid out asks for its room
  // too (setText clears the modified flag); what the user types scrolls as
  // in any field.
  if (auto *e = qobject_cast<QLineEdit *>(child))
    connect(e, &QLineEdit::textChanged, this, [this, e] {
      if (!e->isModified()) invalidate();
    });
  if (auto *b = qobject_cast<QComboBox *>(child))
    connect(b, &QComboBox::currentTextChanged, this, [this] { invalidate(); });
}

void tevqDesignLayout::adoptNewChildren() {
  QWidget *p = parentWidget();
  if (!p) return;
  for (QObject *o : p->children()) {
    auto *c = qobject_cast<QWidget *>(o);
    if (!c || c->isWindow() || left_alone(c)) continue;
    const bool known = std::any_of(items_.cbegin(), items_.cend(),
                                   [c](const Item &i) { return i.item->widget() == c; });
    if (!known) {
      adopt(c);
      linesValid_ = false;
    }
  }
}

void tevqDesignLayout::addItem(QLayoutItem *item) {
  QWidget *w = item->widget();
  items_.append(Item{item, w ? w->geometry() : QRect(), w ? w->geometry() : QRect()});
  invalidate();
}

QLayoutItem *tevqDesignLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_[index].item : nullptr;
}

QLayoutItem *tevqDesignLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  QLayoutItem *item = items_.takeAt(index).item;
  invalidate();
  return item;
}

int tevqDesignLayout::count() const { return static_cast<int>(items_.size()); }

void tevqDesignLayout::invalidate() {
  linesValid_ = false;
  columnsValid_ = false;
  QLayout::invalidate();
}

int tevqDesignLayout::Axis::map(int v, size_t placedLines) const {
  int shift = 0;
  for (size_t i = 0; i < std::min(placedLines, lines.size()) && lines[i] <= v; ++i)
    shift = shifts[i];
  return v + shift;
}

// One direction of the design: every left (upper) edge of a child is a
// line, and the design's width (height) is the last one. A line moves on as
// far as the children before it, each as wide as its text needs, ask, and
// never less far than the line before it: the columns (rows) keep their
// order and their alignment, and a row with no long text is left as drawn.
void tevqDesignLayout::computeAxis(Axis &axis, bool across, const std::map<int, int> *floors) const {
  axis.lines.clear();
  axis.shifts.clear();
  const int extent = across ? design_.width() : design_.height();
  struct Span {
    int from, to, need;
  };
  std::vector<Span> spans;
  for (const Item &i : items_) {
    QWidget *w = i.item->widget();
    if (!w || w->isHidden() || i.design.width() <= 0 || i.design.height() <= 0) continue;
    const QSize need = text_need(w, i.design.size());
    const int from = across ? i.design.x() : i.design.y();
    const int size = across ? i.design.width() : i.design.height();
    spans.push_back({from, from + size, across ? need.width() : need.height()});
    axis.lines.push_back(from);
  }
  axis.lines.push_back(extent);
  std::sort(axis.lines.begin(), axis.lines.end());
  axis.lines.erase(std::unique(axis.lines.begin(), axis.lines.end()), axis.lines.end());
  axis.shifts.assign(axis.lines.size(), 0);
  for (size_t l = 0; l < axis.lines.size(); ++l) {
    const int line = axis.lines[l];
    int shift = l > 0 ? axis.shifts[l - 1] : 0;
    // Only the lines before this one are placed yet.
    for (const Span &sp : spans) {
      if (sp.from >= line) continue;
      const int start = axis.map(sp.from, l);
      if (sp.to > line) {
        // A child drawn past the window's edge is cut there; only its text
        // moves the edge on.
        if (line == extent) shift = std::max(shift, start + sp.need - line);
        continue;
      }
      const int gap = line == extent ? line - sp.to : std::min(line - sp.to, 6);
      const int size = std::max({sp.need, sp.to - sp.from, axis.map(sp.to, l) - start});
      shift = std::max(shift, start + size + gap - line);
    }
    if (floors)
      if (auto f = floors->find(line); f != floors->end()) shift = std::max(shift, f->second);
    axis.shifts[l] = shift;
  }
}

bool tevqDesignLayout::isGridField(const QWidget *w) {
  return qobject_cast<const QComboBox *>(w) || qobject_cast<const QLineEdit *>(w) ||
         qobject_cast<const QAbstractSpinBox *>(w);
}

QList<tevqDesignLayout *> tevqDesignLayout::pageSiblings() const {
  QList<tevqDesignLayout *> all;
  QWidget *page = parentWidget();
  auto *stack = page ? qobject_cast<QStackedWidget *>(page->parentWidget()) : nullptr;
  if (!stack) return all;
  for (int i = 0; i < stack->count(); ++i) {
    QWidget *w = stack->widget(i);
    if (w == page) continue;
    if (auto *l = qobject_cast<tevqDesignLayout *>(w->layout())) all.append(l);
  }
  return all;
}

const std::map<int, int> &tevqDesignLayout::fieldColumns() const {
  if (columnsValid_) return fieldColumns_;
  Axis alone;
  computeAxis(alone, true);
  fieldColumns_.clear();
  for (const Item &i : items_) {
    const QWidget *w = i.item->widget();
    if (!w || w->isHidden() || !isGridField(w) || left_alone(w) || i.design.width() <= 0) continue;
    fieldColumns_[i.design.x()] = alone.map(i.design.x()) - i.design.x();
  }
  columnsValid_ = true;
  return fieldColumns_;
}

void tevqDesignLayout::computeLines() const {
  if (linesValid_) return;
  computeAxis(down_, false);
  // A column of fields that other pages of the window start on the same
  // line starts as far on as the furthest of them.
  std::map<int, int> floors;
  const std::map<int, int> &own = fieldColumns();
  for (const tevqDesignLayout *s : pageSiblings())
    for (const auto &[line, shift] : s->fieldColumns())
      if (own.count(line)) floors[line] = std::max(floors[line], shift);
  computeAxis(across_, true, floors.empty() ? nullptr : &floors);
  linesValid_ = true;
}

QSize tevqDesignLayout::minimumSize() const {
  computeLines();
  QSize size(across_.map(design_.width()), down_.map(design_.height()));
  // The design counts from the widget's corner; Qt adds the widget's own
  // margins (a group box's title) to what a layout asks for.
  if (const QWidget *p = parentWidget()) {
    const QMargins m = p->contentsMargins();
    size -= QSize(m.left() + m.right(), m.top() + m.bottom());
  }
  return size.expandedTo(QSize(0, 0));
}

QSize tevqDesignLayout::sizeHint() const { return minimumSize(); }

QRect tevqDesignLayout::placed(const QRect &d, const QSize &need) const {
  const int x = across_.map(d.x()), y = down_.map(d.y());
  int w = std::max({need.width(), d.width(), across_.map(d.x() + d.width()) - x});
  int h = std::max({need.height(), d.height(), down_.map(d.y() + d.height()) - y});
  // Drawn past the window's edge: cut at the edge, which its text moved on.
  if (d.x() < design_.width() && d.x() + d.width() > design_.width())
    w = std::max(need.width(), across_.map(design_.width()) - x);
  if (d.y() < design_.height() && d.y() + d.height() > design_.height())
    h = std::max(need.height(), down_.map(design_.height()) - y);
  return QRect(x, y, std::max(w, 1), std::max(h, 1));
}

// Fields that end on one line in the design keep ending on one line: one
// that grew for its value takes the others of that edge with it (the lines
// to the right of the edge moved on as far as the widest asked).
void tevqDesignLayout::alignRightEdges() {
  auto isField = [](const QWidget *w) { return isGridField(w); };
  std::map<int, int> rightOf;  // design right edge: the right edge placed furthest
  for (const Item &i : items_) {
    const QWidget *w = i.item->widget();
    if (!w || w->isHidden() || !isField(w) || left_alone(w)) continue;
    const int edge = i.design.x() + i.design.width();
    auto [it, fresh] = rightOf.emplace(edge, w->geometry().right());
    if (!fresh) it->second = std::max(it->second, w->geometry().right());
  }
  for (Item &i : items_) {
    QWidget *w = i.item->widget();
    if (!w || w->isHidden() || !isField(w) || left_alone(w)) continue;
    const int right = rightOf[i.design.x() + i.design.width()];
    if (right <= w->geometry().right()) continue;
    QRect g = w->geometry();
    g.setRight(right);
    w->setGeometry(g);
    i.seen = g;
  }
}

// A line under a heading spans its column: a text below it in the
// column's width that grew past the line's end keeps within it.
void tevqDesignLayout::extendLines() {
  for (Item &line : items_) {
    auto *f = qobject_cast<QFrame *>(line.item->widget());
    if (!f || f->isHidden() || f->frameShape() != QFrame::HLine) continue;
    int right = f->geometry().right();
    for (const Item &o : items_) {
      const QWidget *w = o.item->widget();
      if (!w || w == f || w->isHidden() || left_alone(w)) continue;
      if (o.design.y() < line.design.y() || o.design.x() < line.design.x() ||
          o.design.x() >= line.design.x() + line.design.width())
        continue;
      right = std::max(right, w->geometry().right());
    }
    // Never into what stands beside it in its row (a caption on the line).
    const QRect at = f->geometry();
    for (const Item &o : items_) {
      const QWidget *w = o.item->widget();
      if (!w || w == f || w->isHidden() || w->geometry().left() <= at.right()) continue;
      if (w->geometry().intersects(QRect(at.topLeft(), QPoint(right, at.bottom()))))
        right = std::min(right, w->geometry().left() - 1);
    }
    if (right <= at.right()) continue;
    QRect g = at;
    g.setRight(right);
    f->setGeometry(g);
    line.seen = g;
  }
}

void tevqDesignLayout::setGeometry(const QRect &rect) {
  QLayout::setGeometry(rect);
  if (placing_) return;
  placing_ = true;
  adoptNewChildren();
  // Moved or resized by the window's own code since the last placing: the
  // code speaks in design coordinates, as when it built the window.
  for (Item &i : items_) {
    QWidget *w = i.item->widget();
    if (!w || w->geometry() == i.seen) continue;
    i.design = w->geometry();
    linesValid_ = false;
  }
  // A window of fixed size that its code gives another one (a part shown or
  // hidden): that is its design size now.
  QWidget *p = parentWidget();
  if (fixed_ && p && p->minimumSize() == p->maximumSize() && p->minimumSize() != lastFixed_) {
    design_ = p->minimumSize();
    linesValid_ = false;
  }
  computeLines();
  // The other pages follow where this one's field columns start now.
  if (fieldColumns() != published_) {
    published_ = fieldColumns();
    for (tevqDesignLayout *s : pageSiblings()) s->invalidate();
  }
  for (Item &i : items_) {
    QWidget *w = i.item->widget();
    if (!w) continue;
    const QSize need = w->isHidden() ? QSize() : text_need(w, i.design.size());
    const QRect target = placed(i.design, need);
    if (w->geometry() != target) {
      w->setProperty(kPlacedAt, target.topLeft());
      w->setGeometry(target);
    }
    i.seen = w->geometry();
  }
  alignRightEdges();
  extendLines();
  placing_ = false;
  if (fixed_ && p) {
    const QMargins m = p->contentsMargins();
    lastFixed_ = minimumSize() + QSize(m.left() + m.right(), m.top() + m.bottom());
    if (p->minimumSize() != lastFixed_ || p->maximumSize() != lastFixed_) p->setFixedSize(lastFixed_);
  }
}
