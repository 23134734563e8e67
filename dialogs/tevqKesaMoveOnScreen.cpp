/*
 * Fits a window on its screen, ignoring null and child widgets.
 */
#include "tevqKesaMoveOnScreen.h"

#include <QWidget>

#include "tevqScreenFit.h"

void tevqKesaMoveOnScreen(QWidget *w) {
  if (w && w->isWindow()) tevq_fitOnScreen(w);
}
