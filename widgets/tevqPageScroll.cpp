#include "tevqPageScroll.h"

#include <algorithm>

#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const char *const kAreaName = "tevqPageScroll";
const char *const kBodyName = "tevqPageScrollBody";

// The body asks for the room its shown widgets take where no layout places
// them (a layout's own asking comes first).
class PageBody : public QWidget {
 public:
  QSize minimumSizeHint() const override {
    if (layout()) return QWidget::minimumSizeHint();
    QRect used;
    for (QObject *o : children()) {
      auto *w = qobject_cast<QWidget *>(o);
      if (w && !w->isWindow() && !w->isHidden()) used |= w->geometry();
    }
    if (used.isNull()) return {};
    // As far from the right and lower edges as the first widget from the
    // left and upper ones.
    return {used.right() + 1 + std::max(used.left(), 0), used.bottom() + 1 + std::max(used.top(), 0)};
  }
  QSize sizeHint() const override {
    if (layout()) return QWidget::sizeHint();
    return minimumSizeHint().expandedTo(minimumSize());
  }
};

// The page's area: as wide as its body asks at least, with the scroll bar
// beside it; as tall as the body would like, a few rows at least.
class PageArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

  QSize minimumSizeHint() const override {
    const QSize least = QScrollArea::minimumSizeHint();
    return {bodyLeast().width() + aside(), least.height()};
  }
  QSize sizeHint() const override {
    const QWidget *body = widget();
    if (!body) return QScrollArea::sizeHint();
    const QSize hint = body->sizeHint().expandedTo(bodyLeast());
    return {hint.width() + aside(), hint.height() + 2 * frameWidth()};
  }

 private:
  QSize bodyLeast() const {
    const QWidget *body = widget();
    if (!body) return {};
    return body->minimumSizeHint().expandedTo(body->minimumSize());
  }
  // The frame and the scroll bar beside the body.
  int aside() const { return 2 * frameWidth() + verticalScrollBar()->sizeHint().width(); }
};

QScrollArea *areaOf(const QWidget *page) {
  return page ? page->findChild<QScrollArea *>(QString::fromLatin1(kAreaName),
                                               Qt::FindDirectChildrenOnly)
              : nullptr;
}

}  // namespace

namespace tevqPageScroll {

QWidget *wrap(QWidget *page) {
  if (!page) return nullptr;
  if (QWidget *body = bodyOf(page)) return body;
  auto *body = new PageBody;
  body->setObjectName(QString::fromLatin1(kBodyName));
  // The page's design (the size its code gave it, its least size) is the
  // body's now.
  const bool sized = page->testAttribute(Qt::WA_Resized);
  if (sized) body->resize(page->size());
  body->setMinimumSize(page->minimumSize());
  page->setMinimumSize(0, 0);
  // The layout first: a layout lets go of a widget that leaves its widget.
  if (QLayout *own = page->layout()) body->setLayout(own);
  const QObjectList kids = page->children();
  for (QObject *o : kids) {
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || w->isWindow()) continue;
    // Before the page is shown, a new parent keeps a widget's hidden state;
    // a shown one is shown again.
    const bool shown = page->isVisible() && !w->isHidden();
    const QRect g = w->geometry();
    w->setParent(body);
    w->setGeometry(g);
    if (shown) w->show();
  }
  auto *area = new PageArea(page);
  area->setObjectName(QString::fromLatin1(kAreaName));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidget(body);
  // (A scroll area gives a widget never sized its size hint: the body's
  // design is that of its widgets, as the page's was.)
  body->setAttribute(Qt::WA_Resized, sized);
  // The page's own background shows through (a scroll area fills its
  // widget's).
  area->viewport()->setAutoFillBackground(false);
  body->setAutoFillBackground(false);
  auto *lay = new QVBoxLayout(page);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(area);
  // The field that takes the focus comes into view, however it got it.
  QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget *, QWidget *now) {
    if (now && area->widget() && area->widget()->isAncestorOf(now)) area->ensureWidgetVisible(now);
  });
  return body;
}

QWidget *bodyOf(const QWidget *page) {
  const QScrollArea *area = areaOf(page);
  return area ? area->widget() : nullptr;
}

QWidget *pageOf(const QWidget *w) {
  if (!w || w->objectName() != QLatin1String(kBodyName)) return nullptr;
  // body -> viewport -> area -> page
  const QWidget *viewport = w->parentWidget();
  const QWidget *area = viewport ? viewport->parentWidget() : nullptr;
  QWidget *page = area ? area->parentWidget() : nullptr;
  return page && bodyOf(page) == w ? page : nullptr;
}

QWidget *content(QWidget *page) {
  QWidget *body = bodyOf(page);
  return body ? body : page;
}

void refit(QWidget *page) {
  if (QWidget *body = bodyOf(page)) body->updateGeometry();
}

}  // namespace tevqPageScroll
