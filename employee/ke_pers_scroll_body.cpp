#include "ke_pers_scroll_body.h"

#include <QRect>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const char *const kScrollBodyName = "ke_pers_scroll";
// Room below and right of the lowest and rightmost widget.
constexpr int kScrollBodyMargin = 8;

// The body asks for the room its shown widgets take, wherever they were
// moved to since.
class PersScrollBodyWidget : public QWidget {
 public:
  QSize minimumSizeHint() const override {
    QRect used;
    for (QObject *o : children()) {
      auto *w = qobject_cast<QWidget *>(o);
      if (w && !w->isWindow() && !w->isHidden()) used |= w->geometry();
    }
    if (used.isNull()) return {};
    return {used.right() + 1 + kScrollBodyMargin, used.bottom() + 1 + kScrollBodyMargin};
  }
  QSize sizeHint() const override { return minimumSizeHint(); }
};

QScrollArea *scrollBodyArea(QWidget *page) {
  return page->findChild<QScrollArea *>(QString::fromLatin1(kScrollBodyName),
                                        Qt::FindDirectChildrenOnly);
}

}  // namespace

QWidget *kePersScrollBodyWrap(QWidget *page) {
  if (QScrollArea *area = scrollBodyArea(page)) return area->widget();
  auto *body = new PersScrollBodyWidget;
  const QObjectList kids = page->children();
  for (QObject *o : kids) {
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || w->isWindow()) continue;
    // Before the page is shown, a new parent keeps a widget's hidden state.
    const QRect g = w->geometry();
    w->setParent(body);
    w->setGeometry(g);
  }
  auto *area = new QScrollArea(page);
  area->setObjectName(QString::fromLatin1(kScrollBodyName));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setWidget(body);
  auto *lay = new QVBoxLayout(page);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(area);
  kePersScrollBodyFit(page);
  return body;
}

void kePersScrollBodyFit(QWidget *page) {
  QScrollArea *area = scrollBodyArea(page);
  if (area && area->widget()) area->widget()->updateGeometry();
}
