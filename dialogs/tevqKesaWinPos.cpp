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

// Gives a resizable window its stored size when it is shown first: the
// window's own constructor sets its size after the position was restored.
class SizeOnFirstShow : public QObject {
 public:
  SizeOnFirstShow(QWidget *w, QSize size) : QObject(w), size_(size) { w->installEventFilter(this); }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::Show || watched != parent()) return false;
    auto *w = static_cast<QWidget *>(watched);
    w->removeEventFilter(this);
    if (w->minimumSize() != w->maximumSize() && size_.isValid()) {
      w->setGeometry(QRect(w->geometry().topLeft(), size_));
      // A size stored on a larger screen keeps to this one.
      tevqKesaMoveOnScreen(w);
    }
    deleteLater();
    return false;
  }

 private:
  QSize size_;
};

}  // namespace

void tevqKesaSaveWinPos(QWidget *w, tevqKesaIf *kesa) {
  if (!storable(w, kesa)) return;
  const QRect inner = tevqKesaInnerGeometry(w);
  kesa->saveWinPos(w->objectName().toLatin1().constData(), inner.topLeft(), inner.size());
}

void tevqKesaRestoreWinPos(QWidget *w, tevqKesaIf *kesa) {
  QRect r;
  if (storable(w, kesa) && kesa->getWinPos(w->objectName().toLatin1().constData(), &r)) {
    tevqKesaSetInnerGeometry(w, QRect(r.topLeft(), w->size()));
    new SizeOnFirstShow(w, r.size());
  } else {
    new CentreOnFirstShow(w);
  }
}

QRect tevqKesaInnerGeometry(const QWidget *w) { return w->geometry(); }

void tevqKesaSetInnerGeometry(QWidget *w, const QRect &r) {
  // The inner rectangle is what Qt places without knowing the frame: a
  // window that is not yet shown has no frame margins, and a window system
  // that draws the frame later would otherwise move it by the frame's height.
  w->setGeometry(r);
}
