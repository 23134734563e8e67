#include "tevqKesaTitleLine.h"

#include <QWidget>

#include "tevqHeading.h"

void tevqKesaTitleLine(QWidget *title, int, int) {
  if (!title || !title->parentWidget()) return;
  tevqMakeHeading(title);
  // As wide as its text in its font.
  title->resize(title->sizeHint().width(), title->height());
}
