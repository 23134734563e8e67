#include "tevqButtonRow.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "tevqDesignLayout.h"
#include "tevq_text.h"

namespace {

QString plain_text(const QPushButton *b) {
  QString t = b->text();
  t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  t.remove(QLatin1Char('&'));
  t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return t.trimmed();
}

// The room the button's text needs: its advance, the style's margins and
// the picture beside it.
int text_width(const QPushButton *b) {
  const QString text = plain_text(b);
  if (text.isEmpty()) return 0;
  const QStyle *s = b->style();
  int need = b->fontMetrics().horizontalAdvance(text) +
             2 * s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
             2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
  if (!b->icon().isNull()) need += b->iconSize().width() + 4;
  return need;
}

// A box that leaves the default button as the window's code set it: a
// QDialogButtonBox makes its first accepting button the default when it is
// shown, which would let Return close windows that take Return for moving
// from field to field.
class KeepDefaultBox : public QDialogButtonBox {
 public:
  explicit KeepDefaultBox(QWidget *parent) : QDialogButtonBox(parent) {}

 protected:
  bool event(QEvent *event) override {
    if (event->type() != QEvent::Show) return QDialogButtonBox::event(event);
    std::vector<std::pair<QPointer<QPushButton>, bool>> before;
    QWidget *w = window();
    for (QPushButton *b : w->findChildren<QPushButton *>()) before.emplace_back(b, b->isDefault());
    const bool handled = QDialogButtonBox::event(event);
    for (auto &[b, on] : before)
      if (b && b->isDefault() != on) b->setDefault(on);
    return handled;
  }
};

// The row follows where the window's code moves one of its buttons later
// (below a part it shows): the code speaks in the window's coordinates, which
// lie outside the row, while the row's own layout keeps the buttons in it.
class RowFollower : public QObject {
 public:
  RowFollower(QWidget *strip, const QRect &design)
      : QObject(strip), strip_(strip), design_(design) {}
  void follow(QPushButton *b) {
    offset_[b] = b->y() - design_.y();
    b->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() != QEvent::Move && e->type() != QEvent::Resize) return false;
    auto *b = static_cast<QPushButton *>(o);
    auto at = offset_.find(b);
    QWidget *holder = b->parentWidget();
    if (at == offset_.end() || !holder || holder->rect().contains(b->geometry())) return false;
    // A move within the row's height reads the button's place in the row
    // (its right neighbour's width): the row places it again.
    if (b->y() >= holder->height() && b->y() - at->second != design_.y()) {
      // The row keeps its width in the design: the window's code may have
      // given the window another since.
      design_ = tevqDesignLayout::designOf(strip_);
      design_.moveTop(b->y() - at->second);
      strip_->setGeometry(design_);
      if (QWidget *w = strip_->parentWidget(); w && w->layout()) w->layout()->invalidate();
    }
    // Back into the row.
    for (QWidget *w = holder; w; w = w == strip_ ? nullptr : w->parentWidget())
      if (w->layout()) w->layout()->invalidate();
    return false;
  }

 private:
  QWidget *strip_;
  QRect design_;
  std::map<QPushButton *, int> offset_;  // a button's top below the row's
};

}  // namespace

QDialogButtonBox::ButtonRole tevqButtonRowRole(const QPushButton *b, bool inRowWithOk,
                                               bool inRowWithCancel) {
  const QString t = plain_text(b).toLower();
  auto is = [&t](std::initializer_list<const char *> texts) {
    for (const char *s : texts)
      if (t == tevq_l1(s)) return true;
    return false;
  };
  if (is({"ok"})) return QDialogButtonBox::AcceptRole;
  if (is({"übernehmen"}))
    return inRowWithOk ? QDialogButtonBox::ApplyRole : QDialogButtonBox::AcceptRole;
  if (is({"speichern", "fertigstellen", "fertig", "auswerten"})) return QDialogButtonBox::AcceptRole;
  if (is({"schließen"}))
    return inRowWithCancel ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole;
  if (is({"abbrechen", "abbruch", "beenden", "ende"}))
    return QDialogButtonBox::RejectRole;
  if (is({"ja"})) return QDialogButtonBox::YesRole;
  if (is({"nein"})) return QDialogButtonBox::NoRole;
  if (is({"hilfe"})) return QDialogButtonBox::HelpRole;
  if (b->isDefault()) return QDialogButtonBox::AcceptRole;
  return QDialogButtonBox::ActionRole;
}

namespace {

bool is_text(const QPushButton *b, std::initializer_list<const char *> texts) {
  const QString t = plain_text(b).toLower();
  for (const char *s : texts)
    if (t == tevq_l1(s)) return true;
  return false;
}

// What else the row holds, for the roles of its buttons.
struct RowContext {
  bool withOk = false, withCancel = false;
};
RowContext context_of(const std::vector<QPushButton *> &row) {
  RowContext c;
  for (const QPushButton *b : row) {
    c.withOk = c.withOk || is_text(b, {"ok"});
    c.withCancel = c.withCancel || is_text(b, {"abbrechen", "abbruch"});
  }
  return c;
}

// A line the window's code draws to part its buttons from the rest.
bool is_separator(const QWidget *w) {
  auto *f = qobject_cast<const QFrame *>(w);
  return f && f->frameShape() == QFrame::HLine;
}

// The button as the box takes it: as wide as drawn where its text fits,
// narrower than the style's least button only where it was drawn so.
void prepare(QPushButton *b) {
  b->setMinimumWidth(std::max({b->minimumWidth(), b->width(), text_width(b)}));
  b->setSizePolicy(QSizePolicy::Preferred, b->sizePolicy().verticalPolicy());
}

// Which of the row's buttons the window's code hid.
std::vector<bool> hidden_states(const std::vector<QPushButton *> &row) {
  std::vector<bool> hidden;
  for (const QPushButton *b : row) hidden.push_back(b->isHidden());
  return hidden;
}

// The last part of a window laid out from top to bottom, when it is a row
// of buttons and spaces only: its layout, and the widget that holds it when
// the row is a widget of its own.
struct LayoutRow {
  QBoxLayout *top = nullptr;
  int index = -1;         // of the row in top
  QBoxLayout *row = nullptr;
  QWidget *holder = nullptr;
};

bool buttons_only(QBoxLayout *row) {
  if (!row || (row->direction() != QBoxLayout::LeftToRight &&
               row->direction() != QBoxLayout::RightToLeft))
    return false;
  int buttons = 0;
  for (int i = 0; i < row->count(); ++i) {
    QLayoutItem *it = row->itemAt(i);
    if (it->spacerItem()) continue;
    if (!qobject_cast<QPushButton *>(it->widget())) return false;
    ++buttons;
  }
  return buttons > 0;
}

LayoutRow find_layout_row(QWidget *window) {
  LayoutRow r;
  auto *top = qobject_cast<QBoxLayout *>(window->layout());
  if (!top || top->direction() != QBoxLayout::TopToBottom) return r;
  for (int i = top->count() - 1; i >= 0; --i) {
    QLayoutItem *it = top->itemAt(i);
    if (it->spacerItem()) continue;
    if (auto *l = qobject_cast<QBoxLayout *>(it->layout()); buttons_only(l)) {
      r = {top, i, l, nullptr};
    } else if (QWidget *w = it->widget();
               w && !w->isHidden() && buttons_only(qobject_cast<QBoxLayout *>(w->layout()))) {
      // Only the row's buttons in it.
      bool alone = true;
      for (QWidget *c : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        alone = alone && w->layout()->indexOf(c) >= 0;
      if (alone) r = {top, i, qobject_cast<QBoxLayout *>(w->layout()), w};
    }
    return r;
  }
  return r;
}

QDialogButtonBox *gather_layout_row(QWidget *window) {
  const LayoutRow r = find_layout_row(window);
  if (!r.row) return nullptr;
  // The row's buttons, and which stand at its left end before its first
  // space.
  std::vector<QPushButton *> row;
  std::vector<bool> atLeft;
  bool beforeSpace = true;
  for (int i = 0; i < r.row->count(); ++i) {
    QLayoutItem *it = r.row->itemAt(i);
    if (it->spacerItem()) {
      beforeSpace = false;
      continue;
    }
    row.push_back(static_cast<QPushButton *>(it->widget()));
    atLeft.push_back(beforeSpace);
  }
  // A row without a space stands at the left as a whole: nothing of it is
  // told apart as the left end.
  if (beforeSpace) std::fill(atLeft.begin(), atLeft.end(), false);
  const RowContext ctx = context_of(row);
  QWidget *focus = window->focusWidget();
  QWidget *parent = r.holder ? r.holder : window;
  auto *box = new KeepDefaultBox(parent);
  auto *lay = new QHBoxLayout();
  lay->setContentsMargins(0, 0, 0, 0);
  while (QLayoutItem *it = r.row->takeAt(0)) delete it;
  // The box shows each button it takes and those it has: every one keeps the
  // state the window's code gave it.
  const std::vector<bool> hidden = hidden_states(row);
  for (size_t i = 0; i < row.size(); ++i) {
    QPushButton *b = row[i];
    prepare(b);
    const QDialogButtonBox::ButtonRole role = tevqButtonRowRole(b, ctx.withOk, ctx.withCancel);
    if (role == QDialogButtonBox::ActionRole && atLeft[i])
      lay->addWidget(b);
    else
      box->addButton(b, role);
  }
  for (size_t i = 0; i < row.size(); ++i) row[i]->setHidden(hidden[i]);
  lay->addWidget(box, 1);
  if (r.holder) {
    r.row->addLayout(lay);
  } else {
    QLayoutItem *old = r.top->takeAt(r.index);
    delete old->layout();
    r.top->insertLayout(r.index, lay);
  }
  // The line above the row goes, as in every window.
  for (int i = r.index - 1; i >= 0; --i) {
    QLayoutItem *it = r.top->itemAt(i);
    if (it->spacerItem()) continue;
    if (is_separator(it->widget())) it->widget()->hide();
    break;
  }
  tevqPlaceHelpAtRowStart(box);
  if (focus && std::find(row.cbegin(), row.cend(), focus) != row.cend()) focus->setFocus();
  return box;
}

// The box layout among layout's items (at any depth) that holds w, with w's
// index in it.
QBoxLayout *row_holding(QLayout *layout, const QWidget *w, int *index) {
  if (!layout) return nullptr;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem *it = layout->itemAt(i);
    if (it->widget() == w) {
      *index = i;
      return qobject_cast<QBoxLayout *>(layout);
    }
    if (QBoxLayout *in = row_holding(it->layout(), w, index)) return in;
  }
  return nullptr;
}

}  // namespace

namespace {

void place_help(QDialogButtonBox *box) {
  if (!box->parentWidget()) return;
  int at = -1;
  QBoxLayout *row = row_holding(box->parentWidget()->layout(), box, &at);
  if (!row || (row->direction() != QBoxLayout::LeftToRight &&
               row->direction() != QBoxLayout::RightToLeft))
    return;
  QList<QAbstractButton *> help;
  for (QAbstractButton *b : box->buttons())
    if (box->buttonRole(b) == QDialogButtonBox::HelpRole) help.append(b);
  if (help.isEmpty()) return;
  QWidget *focus = box->window() ? box->window()->focusWidget() : nullptr;
  // The box shows every button it lays out again: each keeps its state.
  std::vector<std::pair<QAbstractButton *, bool>> hidden;
  for (QAbstractButton *b : box->buttons()) hidden.emplace_back(b, b->isHidden());
  for (qsizetype i = help.size() - 1; i >= 0; --i) {
    QAbstractButton *b = help[i];
    box->removeButton(b);
    b->setParent(box->parentWidget());
    row->insertWidget(0, b);
  }
  for (auto &[b, off] : hidden) b->setHidden(off);
  if (focus && help.contains(focus)) focus->setFocus();
}

// A help button the window's code gives the box later goes to the row's
// start too. Its role is known only once the box has taken it (and a button
// the box makes itself is no button yet when it becomes the box's child):
// the place is looked at once the code is done.
class HelpKeeper : public QObject {
 public:
  explicit HelpKeeper(QDialogButtonBox *box) : QObject(box), box_(box) {
    box->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (o == box_ && e->type() == QEvent::ChildAdded && !pending_) {
      pending_ = true;
      QTimer::singleShot(0, this, [this] {
        pending_ = false;
        place_help(box_);
      });
    }
    return false;
  }

 private:
  bool pending_ = false;
  QDialogButtonBox *box_;
};

}  // namespace

void tevqPlaceHelpAtRowStart(QDialogButtonBox *box) {
  if (!box) return;
  if (!box->property("tevq_help_kept").toBool()) {
    box->setProperty("tevq_help_kept", true);
    new HelpKeeper(box);
  }
  place_help(box);
}

QDialogButtonBox *tevqGatherButtonRow(QWidget *window) {
  if (!window) return nullptr;
  if (window->layout()) return gather_layout_row(window);
  std::vector<QPushButton *> buttons;
  std::vector<QWidget *> others;
  for (QObject *o : window->children()) {
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || w->isWindow() || tevqDesignLayout::isLeftAlone(w)) continue;
    if (auto *b = qobject_cast<QPushButton *>(w))
      buttons.push_back(b);
    else
      others.push_back(w);
  }
  // The lowest shown button gives the row; the others of its height join it,
  // hidden ones too (shown later, they stand in the row).
  QPushButton *lowest = nullptr;
  for (QPushButton *b : buttons)
    if (!b->isHidden() && (!lowest || b->y() > lowest->y())) lowest = b;
  if (!lowest) return nullptr;
  const int top = lowest->y(), bottom = lowest->geometry().bottom();
  int rowLeft = INT_MAX;
  for (QPushButton *b : buttons)
    if (!b->isHidden() && b->y() <= bottom && b->geometry().bottom() >= top)
      rowLeft = std::min(rowLeft, b->x());
  // Check boxes beside the row at its left, within a button's height of it,
  // stay where they are; every other part lies above the row.
  const int reach = bottom - top + 1;
  auto beside = [&](const QWidget *w) {
    const QRect g = w->geometry();
    return qobject_cast<const QAbstractButton *>(w) && g.right() < rowLeft &&
           g.top() >= top - reach && g.bottom() <= bottom + reach;
  };
  int othersBottom = INT_MIN, hiddenBottom = INT_MIN, partsBottom = INT_MIN;
  for (QWidget *w : others) {
    const QRect g = w->geometry();
    if (beside(w)) continue;
    if (w->isHidden()) {
      hiddenBottom = std::max(hiddenBottom, g.bottom());
    } else {
      othersBottom = std::max(othersBottom, g.bottom());
      if (!is_separator(w)) partsBottom = std::max(partsBottom, g.bottom());
    }
  }
  if (lowest->y() <= othersBottom) return nullptr;
  // A window that shows a part below or beside its buttons later moves them
  // itself.
  if (hiddenBottom >= lowest->y()) return nullptr;
  // So does a window of fixed size that holds a hidden part below its shown
  // ones: it changes its size and moves its buttons when it shows it. (A
  // part shown in the place of another, a drill-down table, moves nothing.)
  if (hiddenBottom > partsBottom && window->minimumSize() == window->maximumSize())
    return nullptr;
  std::vector<QPushButton *> row;
  for (QPushButton *b : buttons) {
    if (b->y() > bottom || b->geometry().bottom() < top) continue;
    // A shown button that reaches up beside the fields is not of the row.
    if (!b->isHidden() && b->y() <= othersBottom) return nullptr;
    row.push_back(b);
  }
  std::stable_sort(row.begin(), row.end(),
                   [](const QPushButton *a, const QPushButton *b) { return a->x() < b->x(); });
  // The line between the fields and the row goes, as in every window: the
  // lines below every other shown part.
  int fieldsBottom = INT_MIN;
  for (QWidget *w : others)
    if (!w->isHidden() && !is_separator(w) && !beside(w) && w->y() < top)
      fieldsBottom = std::max(fieldsBottom, w->geometry().bottom());
  for (QWidget *w : others)
    if (!w->isHidden() && is_separator(w) && w->y() > fieldsBottom && w->y() < top) w->hide();

  // The window's design size, as its layout will take it.
  QSize design = window->size();
  if (!window->testAttribute(Qt::WA_Resized)) {
    const QRect r = window->childrenRect();
    design = QSize(r.right() + 1 + std::max(r.left(), 0), r.bottom() + 1 + std::max(r.top(), 0));
    window->resize(design);
  }
  int left = INT_MAX, right = INT_MIN, rowTop = INT_MAX, rowBottom = INT_MIN;
  for (QPushButton *b : row) {
    left = std::min(left, b->x());
    right = std::max(right, b->geometry().right());
    if (b->isHidden()) continue;
    rowTop = std::min(rowTop, b->y());
    rowBottom = std::max(rowBottom, b->geometry().bottom());
  }
  const RowContext ctx = context_of(row);

  // Moving a button takes the focus from it: it goes back where it was.
  QWidget *focus = window->focusWidget();

  auto *strip = new QWidget(window);
  strip->setObjectName(QStringLiteral("tevq_button_row"));
  tevqDesignLayout::setReachesRightEdge(strip);
  auto *lay = new QHBoxLayout(strip);
  lay->setContentsMargins(0, 0, std::max(0, design.width() - 1 - right), 0);
  auto *box = new KeepDefaultBox(strip);
  const QRect at(left, rowTop, std::max(1, design.width() - left), rowBottom - rowTop + 1);
  auto *follower = new RowFollower(strip, at);
  const std::vector<bool> hidden = hidden_states(row);
  for (QPushButton *b : row) {
    follower->follow(b);
    prepare(b);
    const QDialogButtonBox::ButtonRole role = tevqButtonRowRole(b, ctx.withOk, ctx.withCancel);
    const bool leftHalf = b->x() + b->width() / 2 < design.width() / 2;
    if (role == QDialogButtonBox::ActionRole && leftHalf) {
      b->setParent(strip);
      lay->addWidget(b);
    } else {
      box->addButton(b, role);
    }
  }
  for (size_t i = 0; i < row.size(); ++i) row[i]->setHidden(hidden[i]);
  lay->addWidget(box, 1);
  tevqPlaceHelpAtRowStart(box);
  if (focus && std::find(row.cbegin(), row.cend(), focus) != row.cend()) focus->setFocus();
  strip->setGeometry(at);
  return box;
}
