#include "tevqDesignLayout.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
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
#include <cmath>
#include <cstring>

namespace {

constexpr const char *kLeftAlone = "tevq_design_left_alone";
constexpr const char *kPlacedAt = "tevq_design_placed_at";
// No text asks for more than this; beyond it a text is cut rather than a
// window blown up by one overlong line.
constexpr double kMaxFactor = 3.0;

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
QSize text_need(QWidget *w) {
  if (qobject_cast<QTabWidget *>(w) || qobject_cast<QStackedWidget *>(w) || w->layout())
    return w->minimumSizeHint().expandedTo(QSize(0, 0));
  if (auto *l = qobject_cast<QLabel *>(w)) {
    if (l->text().isEmpty() || l->wordWrap()) return {};
    const QSize hint = l->sizeHint();
    const bool one_line = !l->text().contains(QLatin1Char('\n')) &&
                          !l->text().contains(QLatin1String("<br"), Qt::CaseInsensitive);
    return {hint.width(), one_line ? line_height(l) : hint.height()};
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
  if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
      qobject_cast<QAbstractSpinBox *>(w))
    return {0, line_height(w) + 4};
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
    parent->setMinimumSize(0, 0);
    parent->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (parent->isWindow()) setSizeConstraint(QLayout::SetFixedSize);
  } else if (parent->minimumWidth() > 0 || parent->minimumHeight() > 0) {
    design_ = design_.expandedTo(parent->minimumSize());
    parent->setMinimumSize(0, 0);
  }
  for (QObject *o : parent->children())
    if (auto *c = qobject_cast<QWidget *>(o); c && !c->isWindow() && !left_alone(c)) adopt(c);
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
  items_.append(Item{new QWidgetItem(child), design, child->geometry(), false});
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
      factorsValid_ = false;
    }
  }
}

void tevqDesignLayout::addItem(QLayoutItem *item) {
  QWidget *w = item->widget();
  items_.append(Item{item, w ? w->geometry() : QRect(), w ? w->geometry() : QRect(), false});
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
  factorsValid_ = false;
  QLayout::invalidate();
}

void tevqDesignLayout::computeFactors() const {
  if (factorsValid_) return;
  double fx = 1.0, fy = 1.0;
  for (const Item &i : items_) {
    QWidget *w = i.item->widget();
    if (!w || w->isHidden() || i.design.width() <= 0 || i.design.height() <= 0) continue;
    const QSize need = text_need(w);
    if (need.width() > i.design.width())
      fx = std::max(fx, static_cast<double>(need.width()) / i.design.width());
    if (need.height() > i.design.height())
      fy = std::max(fy, static_cast<double>(need.height()) / i.design.height());
  }
  fx_ = std::min(fx, kMaxFactor);
  fy_ = std::min(fy, kMaxFactor);
  factorsValid_ = true;
}

double tevqDesignLayout::factorX() const {
  computeFactors();
  return fx_;
}

double tevqDesignLayout::factorY() const {
  computeFactors();
  return fy_;
}

QSize tevqDesignLayout::minimumSize() const {
  computeFactors();
  QSize size(static_cast<int>(std::lround(design_.width() * fx_)),
             static_cast<int>(std::lround(design_.height() * fy_)));
  // The design counts from the widget's corner; Qt adds the widget's own
  // margins (a group box's title) to what a layout asks for.
  if (const QWidget *p = parentWidget()) {
    const QMargins m = p->contentsMargins();
    size -= QSize(m.left() + m.right(), m.top() + m.bottom());
  }
  return size.expandedTo(QSize(0, 0));
}

QSize tevqDesignLayout::sizeHint() const { return minimumSize(); }

QRect tevqDesignLayout::scaled(const QRect &r, double fx, double fy, const QPoint &origin) const {
  const long x0 = std::lround(r.x() * fx), x1 = std::lround((r.x() + r.width()) * fx);
  const long y0 = std::lround(r.y() * fy), y1 = std::lround((r.y() + r.height()) * fy);
  return QRect(origin.x() + static_cast<int>(x0), origin.y() + static_cast<int>(y0),
               static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
}

void tevqDesignLayout::setGeometry(const QRect &rect) {
  QLayout::setGeometry(rect);
  if (placing_) return;
  placing_ = true;
  adoptNewChildren();
  computeFactors();
  double px = fx_, py = fy_;
  // A container inside a window stretches its design to the room it gets, so
  // that it scales as the window around it does; a window keeps its scale
  // when a person makes it larger.
  QWidget *p = parentWidget();
  if (p && !p->isWindow() && design_.width() > 0 && design_.height() > 0) {
    px = std::max(px, static_cast<double>(p->width()) / design_.width());
    py = std::max(py, static_cast<double>(p->height()) / design_.height());
  }
  // Design rectangles count from the widget's corner, not from its contents.
  const QPoint origin(0, 0);
  for (Item &i : items_) {
    QWidget *w = i.item->widget();
    if (!w) continue;
    // Moved or resized by the window's own code since the last placing: that
    // is its design now.
    if (w->geometry() != i.seen) {
      const QRect g = w->geometry();
      if (i.placed) {
        i.design = QRect(static_cast<int>(std::lround(g.x() / lastX_)),
                         static_cast<int>(std::lround(g.y() / lastY_)),
                         static_cast<int>(std::lround(g.width() / lastX_)),
                         static_cast<int>(std::lround(g.height() / lastY_)));
      } else {
        i.design = g;
      }
    }
    const QRect target = scaled(i.design, px, py, origin);
    if (w->geometry() != target) {
      w->setProperty(kPlacedAt, target.topLeft());
      w->setGeometry(target);
    }
    i.seen = w->geometry();
    i.placed = true;
  }
  lastX_ = px;
  lastY_ = py;
  placing_ = false;
}
