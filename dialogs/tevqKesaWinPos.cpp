#include "tevqKesaWinPos.h"

#include <QWidget>

#include "tevqKesaIf.h"

namespace {
bool storable(QWidget *w, tevqKesaIf *kesa) {
  const QString n = w->objectName();
  return kesa && !n.isEmpty() && n != QLatin1String("unnamed");
}
}  // namespace

void tevqKesaSaveWinPos(QWidget *w, tevqKesaIf *kesa) {
  if (!storable(w, kesa)) return;
  kesa->saveWinPos(w->objectName().toLatin1().constData(), w->pos(), w->size());
}

void tevqKesaRestoreWinPos(QWidget *w, tevqKesaIf *kesa) {
  if (!storable(w, kesa)) return;
  QRect r;
  if (kesa->getWinPos(w->objectName().toLatin1().constData(), &r)) w->move(r.topLeft());
}
