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
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "tevqDesignLayout.h"
#include "tevqPageScroll.h"
#include "tevq_widgets.h"

namespace {

const char *const kScrollsProperty = "tevqScrollsOnScreen";
// The frame a window was last fitted with, the size it had then, and the
// size it had before a fit made it smaller (what it asks when there is room).
const char *const kFittedFrame = "tevqFitFrame";
const char *const kFittedSize = "tevqFitSize";
const char *const kWantedSize = "tevqFitWanted";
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

// The frame assumed before the window system has framed a window of this
// program: a title bar and borders as large as a desktop's usually are.
constexpr QMargins kAssumedFrame(8, 32, 8, 8);

// The frame of the last window the window system framed (none there
// without a window manager), once one was.
QMargins g_knownFrame;
bool g_frameKnown = false;

// A window the window manager frames: neither a popup nor a frameless one.
bool fitIsFramed(const QWidget *w) {
  return fitIsWindow(w) && !(w->windowFlags() & Qt::FramelessWindowHint);
}

// The frame the window system has put around a shown window, null while it
// has not framed it yet (or frames nothing).
QMargins fitFrameOf(const QWidget *w) {
  if (const QWindow *h = w->windowHandle()) return h->frameMargins();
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

// A window of tab pages that is taller than the screen: each page scrolls
// up and down in its tab, the tabs and the buttons stay in view. True when
// the window has such pages.
bool fitScrollPages(QWidget *w) {
  auto *box = qobject_cast<QBoxLayout *>(w->layout());
  QTabWidget *tabs = nullptr;
  for (int i = 0; box && i < box->count(); ++i)
    if (auto *t = qobject_cast<QTabWidget *>(box->itemAt(i)->widget()); t && !t->isHidden()) tabs = t;
  if (!tabs || tabs->count() == 0) return false;
  for (int i = 0; i < tabs->count(); ++i) {
    tevqPageScroll::wrap(tabs->widget(i));
    tabs->widget(i)->updateGeometry();
  }
  // (The sizes the layouts above keep are taken again now.)
  tabs->updateGeometry();
  if (QLayout *l = w->layout()) {
    l->invalidate();
    l->activate();
  }
  return true;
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

// The widget of a top-level window of the window system.
QWidget *fitWidgetOf(const QObject *window) {
  for (QWidget *top : QApplication::topLevelWidgets())
    if (top->windowHandle() == window) return top;
  return nullptr;
}

class ScreenFitFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject *watched, QEvent *event) override {
    const QEvent::Type t = event->type();
    // Mapped (shown on the screen) or moved by the window manager: the
    // window's frame is known now.
    if (t == QEvent::Expose && watched->isWindowType()) {
      if (static_cast<QWindow *>(watched)->isExposed()) learnFrame(fitWidgetOf(watched));
      return false;
    }
    if (t == QEvent::Move && watched->isWidgetType()) {
      learnFrame(static_cast<QWidget *>(watched));
      return false;
    }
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
    fitSoon(w);
    return false;
  }

 private:
  // Fitted once the events of the moment are done.
  void fitSoon(QWidget *w) {
    if (pending_.contains(w)) return;
    pending_ << w;
    QPointer<QWidget> guard(w);
    QTimer::singleShot(0, this, [this, guard] {
      pending_.removeAll(nullptr);
      if (!guard) return;
      pending_.removeAll(guard.data());
      if (guard->isVisible()) tevq_fitOnScreen(guard);
    });
  }

  // The frame of a shown window is what the window system framed it with;
  // a window fitted with another frame (the assumed one, before the first
  // window was framed) is fitted again with it.
  void learnFrame(QWidget *w) {
    if (!w || !w->isVisible() || !fitIsFramed(w)) return;
    const QWindow *h = w->windowHandle();
    if (!h || !h->isExposed()) return;
    const QMargins m = fitFrameOf(w);
    g_knownFrame = m;
    g_frameKnown = true;
    const QVariant fitted = w->property(kFittedFrame);
    if (fitted.isValid() && fitted.value<QMargins>() != m) fitSoon(w);
  }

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
  if (window && window->isVisible()) {
    const QMargins m = fitFrameOf(window);
    if (!m.isNull() || !fitIsFramed(window)) return m;
  }
  if (window && !fitIsFramed(window)) return {};
  return g_frameKnown ? g_knownFrame : kAssumedFrame;
}

bool tevq_scrollsOnScreen(const QWidget *window) {
  return window && window->property(kScrollsProperty).toBool();
}

void tevq_fitOnScreen(QWidget *w) {
  if (!fitIsWindow(w)) return;
  const QRect area = tevq_screenArea(w);
  if (area.isEmpty()) return;
  const QMargins m = tevq_frameMargins(w);
  const QSize room = fitRoom(w, area);
  QSize least = fitLeast(w);
  // The size it asks: its own, unless a fit made it smaller and it kept
  // that size since; a window that scrolls now asks for its pages' room.
  QSize wanted = w->size();
  if (w->property(kFittedSize).toSize() == w->size() && w->property(kWantedSize).isValid()) {
    wanted = w->property(kWantedSize).toSize();
  } else if (!w->property(kWantedSize).isValid() && !w->findChildren<tevqDesignLayout *>().isEmpty()) {
    // A window of pages at fixed positions asks, as far as the screen has
    // room, for the room of its design with the texts of this font before
    // its fields give way: sized by Qt from its hint (which Qt keeps within
    // two thirds of the screen), the whole hint; sized by its code, the
    // hint's width.
    if (!w->testAttribute(Qt::WA_Resized))
      wanted = wanted.expandedTo(w->sizeHint());
    else
      wanted.setWidth(std::max(wanted.width(), w->sizeHint().width()));
  }
  // As wide as its title bar needs to show the title whole (a window
  // manager cuts it in the middle), where its width is not fixed.
  if (fitIsFramed(w) && w->minimumWidth() != w->maximumWidth())
    wanted.setWidth(std::max(wanted.width(), tevq_titleBarWidth(w)));
  if (least.height() > room.height() && least.width() <= room.width() && !tevq_scrollsOnScreen(w) &&
      fitScrollPages(w))
    least = fitLeast(w);
  if (least.width() > room.width() || least.height() > room.height()) {
    // Its pages whole in width beside the scroll bar they get.
    const int bar = least.height() > room.height()
                        ? w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w)
                        : 0;
    wanted = wanted.expandedTo(least + QSize(bar, 0));
    fitScroll(w);
  }
  const QSize size = wanted.boundedTo(room).boundedTo(w->maximumSize()).expandedTo(w->minimumSize());
  w->setProperty(kWantedSize, wanted);
  w->setProperty(kFittedSize, size);
  w->setProperty(kFittedFrame, QVariant::fromValue(m));
  if (size != w->size()) w->resize(size);
  // The frame within the area: moved as little as it takes. Until the
  // window system has framed the window, Qt places the window itself where
  // it is moved to and the frame goes around it.
  const bool framed = !fitFrameOf(w).isNull();
  const QPoint corner = framed ? QPoint() : QPoint(m.left(), m.top());
  const QRect frame(w->pos() - corner, QSize(size.width() + m.left() + m.right(),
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
  w->move(QPoint(x, y) + corner);
  if (!placed) w->setAttribute(Qt::WA_Moved, false);
}

void tevq_fitWindowsOnScreen() {
  static QPointer<ScreenFitFilter> filter;
  if (filter || !qApp) return;
  filter = new ScreenFitFilter(qApp);
  qApp->installEventFilter(filter);
}
