/*
 * Creates both buttons under the dialog, with object names to find them by, and leaves connecting
 * their clicked signals to the caller.
 */
#include "tevqKesaCancelOkButtons.h"

#include <QBoxLayout>

#include "tevqKesaPushButton.h"

tevqKesaCancelOkButtons tevqKesaAddCancelOkButtons(QBoxLayout *row, QWidget *dialog) {
  tevqKesaCancelOkButtons b;
  b.cancel = new tevqKesaPushButton("&Abbrechen", dialog);
  b.cancel->setObjectName(QStringLiteral(":pb_cancel"));
  b.ok = new tevqKesaPushButton("&Übernehmen", dialog);
  b.ok->setObjectName(QStringLiteral(":pb_ok"));
  row->addWidget(b.cancel);
  row->addWidget(b.ok);
  return b;
}
