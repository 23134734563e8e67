#include "tevqKesaMoveOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void tevqKesaMoveOnScreen(QWidget *w) {
  if (!w) return;
  QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect desk = screen->availableVirtualGeometry();
  const QRect frame = w->frameGeometry();
  int x = frame.x(), y = frame.y();
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x + frame.width() > desk.right() + 1) x = desk.right() + 1 - frame.width();
  if (y >= 0 && y + frame.height() > desk.bottom() + 1) y = desk.bottom() + 1 - frame.height();
  if (x != frame.x() || y != frame.y()) w->move(x, y);
}
