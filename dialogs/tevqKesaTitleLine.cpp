#include "tevqKesaTitleLine.h"

#include <QLabel>
#include <QWidget>

#include "tevqHeading.h"

void tevqKesaTitleLine(QWidget *title, int x0, int) {
  if (!title || !title->parentWidget()) return;
  tevqMakeHeading(title);
  if (auto *label = qobject_cast<QLabel *>(title))
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // As wide as its text in its font, where its part begins.
  title->setGeometry(x0, title->y(), title->sizeHint().width(), title->height());
}
