#include "tevqScreenFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {

const char *const kScrollsProperty = "tevqScrollsOnScreen";
const char *const kScrollAreaName = "tevqScreenScroll";
// The least size a window that scrolls can be made.
constexpr int kLeastWidth = 240, kLeastHeight = 160;

bool fitIsWindow(const QWidget *w) {
  if (!w || !w->isWindow()) return false;
  switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
      return true;
    default:
      return false;
  }
}

QMargins fitMarginsOf(const QWidget *w) {
  const QRect f = w->frameGeometry(), g = w->geometry();
  return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// The room of the window itself (without its frame) on the area.
QSize fitRoom(const QWidget *w, const QRect &area) {
  const QMargins m = tevq_frameMargins(w);
  return {std::max(area.width() - m.left() - m.right(), kLeastWidth),
          std::max(area.height() - m.top() - m.bottom(), kLeastHeight)};
}

// The least size the window's layout and its own limits give it.
QSize fitLeast(const QWidget *w) {
  QSize least = w->minimumSize();
  if (const QLayout *l = w->layout()) least = least.expandedTo(l->totalMinimumSize());
  return least;
}

// The row along the bottom of a window of fixed positions: a direct child
// with buttons that ends at its bottom and reaches to its right edge or
// spans most of its width.
QWidget *fitBottomRow(QWidget *w) {
  QWidget *row = nullptr;
  for (QObject *o : w->children()) {
    auto *c = qobject_cast<QWidget *>(o);
    if (!c || c->isWindow() || c->isHidden()) continue;
    const QRect g = c->geometry();
    if (g.bottom() < w->height() - 16 || g.height() > 80) continue;
    // Along the bottom to the right edge (a row of buttons), or across it.
    if (g.right() < w->width() - 16 && g.width() < w->width() * 3 / 5) continue;
    if (!qobject_cast<QAbstractButton *>(c) && !c->findChild<QAbstractButton *>()) continue;
    if (!row || g.top() > row->geometry().top()) row = c;
  }
  return row;
}

QScrollArea *fitNewArea() {
  auto *area = new QScrollArea;
  area->setObjectName(QString::fromLatin1(kScrollAreaName));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  // The fields keep the focus; the area scrolls to the one that takes it.
  area->setFocusPolicy(Qt::NoFocus);
  return area;
}

// A window laid out in a box (wizards, tab dialogs): its largest part, the
// pages, goes into a scroll area at its place.
bool fitScrollBoxPart(QWidget *w, QBoxLayout *box) {
  QWidget *pages = nullptr;
  for (int i = 0; i < box->count(); ++i) {
    QWidget *c = box->itemAt(i)->widget();
    if (!c || c->isHidden()) continue;
    const QSize s = c->size().expandedTo(c->minimumSizeHint());
    if (!pages || s.width() * s.height() > pages->width() * pages->height()) pages = c;
  }
  if (!pages) return false;
  const bool shown = !pages->isHidden();
  QScrollArea *area = fitNewArea();
  delete box->replaceWidget(pages, area);
  area->setWidget(pages);
  if (shown) pages->show();
  return true;
}

// A window whose children stand at fixed positions (its own layout places
// them): they move into a body that scrolls, the row of buttons along the
// bottom stays below it.
void fitScrollBody(QWidget *w) {
  QWidget *row = fitBottomRow(w);
  auto *body = new QWidget;
  body->setObjectName(QStringLiteral("tevqScreenScrollBody"));
  QLayout *own = w->layout();
  // Without a layout the window's size is its design.
  if (!own) body->setMinimumSize(w->size());
  if (own) {
    if (row) own->removeWidget(row);
    body->setLayout(own);  // takes the layout and the widgets it places
  }
  const QObjectList kids = w->children();
  for (QObject *o : kids) {
    auto *c = qobject_cast<QWidget *>(o);
    if (!c || c->isWindow() || c == row) continue;
    const bool shown = !c->isHidden();
    const QRect g = c->geometry();
    c->setParent(body);
    c->setGeometry(g);
    if (shown) c->show();
  }
  QScrollArea *area = fitNewArea();
  area->setWidget(body);
  auto *rows = new QVBoxLayout(w);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  rows->addWidget(area, 1);
  if (row) rows->addWidget(row);
}

// The window's pages go into a scroll area; its least size becomes small.
void fitScroll(QWidget *w) {
  if (tevq_scrollsOnScreen(w) || qobject_cast<QMainWindow *>(w)) return;
  auto *box = qobject_cast<QBoxLayout *>(w->layout());
  if (!box || !fitScrollBoxPart(w, box)) fitScrollBody(w);
  w->setProperty(kScrollsProperty, true);
  w->setMinimumSize(kLeastWidth, kLeastHeight);
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (QLayout *l = w->layout()) l->activate();
}

// Every page of the window's stacks (tab pages, wizard steps) gets its
// layout before the window is laid out first: the window takes the size of
// its largest page at once and keeps it from page to page, instead of
// growing when a larger page is shown first.
void fitPolishPages(QWidget *w) {
  for (QStackedWidget *stack : w->findChildren<QStackedWidget *>())
    for (int i = 0; i < stack->count(); ++i)
      if (QWidget *page = stack->widget(i); page && !page->testAttribute(Qt::WA_WState_Polished)) {
        page->ensurePolished();
        // A page of fixed size takes the size its texts need now.
        if (QLayout *l = page->layout()) l->activate();
      }
}

class ScreenFitFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject *watched, QEvent *event) override {
    const QEvent::Type t = event->type();
    if ((t != QEvent::Show && t != QEvent::Resize && t != QEvent::Polish) || !watched->isWidgetType())
      return false;
    auto *w = static_cast<QWidget *>(watched);
    if (!fitIsWindow(w)) return false;
    if (t == QEvent::Polish) {
      fitPolishPages(w);
      return false;
    }
    if (t == QEvent::Show) {
      tevq_fitOnScreen(w);
      return false;
    }
    // A shown window that grew past its screen or its edge (a longer
    // value, a part shown): fitted once the growing is done.
    if (!w->isVisible() || pending_.contains(w)) return false;
    const QRect area = tevq_screenArea(w);
    if (area.contains(w->geometry().marginsAdded(tevq_frameMargins(w)))) return false;
    pending_ << w;
    QPointer<QWidget> guard(w);
    QTimer::singleShot(0, this, [this, guard] {
      pending_.removeAll(nullptr);
      if (!guard) return;
      pending_.removeAll(guard.data());
      if (guard->isVisible()) tevq_fitOnScreen(guard);
    });
    return false;
  }

 private:
  QList<QPointer<QWidget>> pending_;
};

}  // namespace

QRect tevq_screenArea(const QWidget *window) {
  QScreen *screen = nullptr;
  if (window) {
    const QWidget *top = window->window();
    screen = QGuiApplication::screenAt(top->frameGeometry().center());
    if (!screen) screen = top->screen();
  }
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QMargins tevq_frameMargins(const QWidget *window) {
  if (window && window->isVisible()) return fitMarginsOf(window);
  for (const QWidget *top : QApplication::topLevelWidgets())
    if (top != window && top->isVisible() && fitIsWindow(top)) {
      const QMargins m = fitMarginsOf(top);
      if (!m.isNull()) return m;
    }
  return {};
}

bool tevq_scrollsOnScreen(const QWidget *window) {
  return window && window->property(kScrollsProperty).toBool();
}

void tevq_fitOnScreen(QWidget *w) {
  if (!fitIsWindow(w)) return;
  const QRect area = tevq_screenArea(w);
  if (area.isEmpty()) return;
  const QSize room = fitRoom(w, area);
  const QSize least = fitLeast(w);
  if (least.width() > room.width() || least.height() > room.height()) fitScroll(w);
  const QSize size = w->size().boundedTo(room).expandedTo(w->minimumSize());
  if (size != w->size()) w->resize(size);
  // The frame within the area: moved as little as it takes.
  const QMargins m = tevq_frameMargins(w);
  const QRect frame(w->pos(), QSize(size.width() + m.left() + m.right(),
                                    size.height() + m.top() + m.bottom()));
  int x = frame.x(), y = frame.y();
  if (frame.right() > area.right()) x = area.right() + 1 - frame.width();
  if (frame.bottom() > area.bottom()) y = area.bottom() + 1 - frame.height();
  x = std::max(x, area.left());
  y = std::max(y, area.top());
  if (x == frame.x() && y == frame.y()) return;
  // A window nobody placed yet is still placed as it would be (over the
  // window the clerk works in): only kept on the screen.
  const bool placed = w->testAttribute(Qt::WA_Moved);
  w->move(x, y);
  if (!placed) w->setAttribute(Qt::WA_Moved, false);
}

void tevq_fitWindowsOnScreen() {
  static QPointer<ScreenFitFilter> filter;
  if (filter || !qApp) return;
  filter = new ScreenFitFilter(qApp);
  qApp->installEventFilter(filter);
}
