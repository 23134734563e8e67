#include "tevqKesaBackupBottomRow.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>

#include "tevqKesaPushButton.h"

tevqKesaBackupBottomRow tevqKesaBackupMakeBottomRow(QWidget *dialog, int y) {
  tevqKesaBackupBottomRow r;
  auto *line = new QFrame(dialog);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(2, y, 396, 4);
  r.status = new QLabel(dialog);
  r.status->setGeometry(10, y + 5, 380, 20);
  r.status->hide();
  r.progress = new QProgressBar(dialog);
  r.progress->setGeometry(10, y + 30, 230, 20);
  r.progress->setRange(0, 1);
  r.progress->hide();
  r.pb_cancel = new tevqKesaPushButton("Abbrechen", dialog);
  r.pb_cancel->setObjectName(QStringLiteral(":pb_cancel"));
  r.pb_cancel->setGeometry(245, y + 25, 70, 25);
  r.pb_start = new tevqKesaPushButton("Starten", dialog);
  r.pb_start->setObjectName(QStringLiteral(":pb_start"));
  r.pb_start->setGeometry(320, y + 25, 70, 25);
  return r;
}
