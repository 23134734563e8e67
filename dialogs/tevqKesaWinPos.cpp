#include "tevqKesaWinPos.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "tevqKesaIf.h"
#include "tevqKesaMoveOnScreen.h"

namespace {

bool storable(QWidget *w, tevqKesaIf *kesa) {
  const QString n = w->objectName();
  return kesa && !n.isEmpty() && n != QLatin1String("unnamed");
}

// Centres its window over the active window once, when it is shown first
// (the show event comes before the window is mapped: it opens there); a
// window with a parent is centred over it by Qt itself.
class CentreOnFirstShow : public QObject {
 public:
  explicit CentreOnFirstShow(QWidget *w) : QObject(w) { w->installEventFilter(this); }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::Show || watched != parent()) return false;
    auto *w = static_cast<QWidget *>(watched);
    w->removeEventFilter(this);
    // Without an active window (no window manager activates one) the
    // program's main window, the visible main window among the windows.
    QWidget *over = QApplication::activeWindow();
    if (!over)
      for (QWidget *top : QApplication::topLevelWidgets())
        if (top != w && top->isVisible() && top->inherits("QMainWindow")) over = top;
    if (w->isWindow() && !w->parentWidget() && !w->testAttribute(Qt::WA_Moved) && over &&
        over != w) {
      QRect frame = w->frameGeometry();
      frame.moveCenter(over->frameGeometry().center());
      w->move(frame.topLeft());
      tevqKesaMoveOnScreen(w);
    }
    deleteLater();
    return false;
  }
};

}  // namespace

void tevqKesaSaveWinPos(QWidget *w, tevqKesaIf *kesa) {
  if (!storable(w, kesa)) return;
  kesa->saveWinPos(w->objectName().toLatin1().constData(), w->pos(), w->size());
}

void tevqKesaRestoreWinPos(QWidget *w, tevqKesaIf *kesa) {
  QRect r;
  if (storable(w, kesa) && kesa->getWinPos(w->objectName().toLatin1().constData(), &r))
    w->move(r.topLeft());
  else
    new CentreOnFirstShow(w);
}
