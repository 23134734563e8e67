/*
 * Builds the lower strip of a dialog and drives it from the events its worker thread posts. The
 * widgets are children of the dialog, so Qt frees them with it and the returned struct owns
 * nothing. Showing the row starts a run; events then move bar and status until the finishing one
 * calls done.
 */
#include "tevqKesaBackupBottomRow.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QThread>

#include "tevqKesaBackupEvent.h"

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

void tevqKesaBackupBottomRowShow(QLabel *status, QProgressBar *progress) {
  progress->setValue(0);
  progress->show();
  status->show();
}

bool tevqKesaBackupBottomRowEvent(QEvent *e, QLabel *status, QProgressBar *progress, int extra,
                                  QThread *worker, const std::function<void(int code)> &done) {
  const int type = static_cast<int>(e->type());
  // The downcast below relies on this check: only types 1001 to 1003 pass.
  if (type < tevqKesaBackupEvent::Finished || type > tevqKesaBackupEvent::Status) return false;
  auto *be = static_cast<tevqKesaBackupEvent *>(e);
  switch (type) {
    case tevqKesaBackupEvent::Progress: {
      const int v = be->value();
      // With a total of 40 and extra 64 the range becomes 0 to 104; a step of -1 then raises the
      // value by one.
      if (v >= 0)
        progress->setRange(0, v + extra);
      else
        progress->setValue(progress->value() - v);
      break;
    }
    case tevqKesaBackupEvent::Status:
      status->setText(QString::fromLatin1((be->text() + " ...").c_str()));
      break;
    case tevqKesaBackupEvent::Finished: {
      const int code = be->data() ? be->value() : 0;
      // The worker posts this event from inside run(), so the thread may still be ending; done
      // must not find it running.
      worker->wait();
      progress->setValue(progress->maximum());
      status->clear();
      done(code);
      break;
    }
  }
  return true;
}
