/*
 * Carries a worker's result, progress or status text to the dialog's thread through Qt's event
 * queue, which deletes each event, and with it the payload, after delivery.
 */
#include "tevqKesaBackupEvent.h"

#include <QCoreApplication>

tevqKesaBackupEvent::tevqKesaBackupEvent(int type, void *data)
    : QEvent(static_cast<QEvent::Type>(type)), data_(data) {}

tevqKesaBackupEvent::~tevqKesaBackupEvent() {
  // The type alone tells how the untyped payload was allocated, so type and payload must match at
  // construction.
  if (static_cast<int>(type()) == Status)
    delete static_cast<std::string *>(data_);
  else
    delete static_cast<int *>(data_);
}

std::string tevqKesaBackupEvent::text() const {
  if (static_cast<int>(type()) != Status || !data_) return {};
  return *static_cast<std::string *>(data_);
}

void tevqKesaBackupEvent::postFinished(QObject *receiver, int code) {
  if (!receiver) return;
  // Code 0 travels as a null payload, which value() reads back as 0.
  QCoreApplication::postEvent(receiver,
                              new tevqKesaBackupEvent(Finished, code ? new int(code) : nullptr));
}

void tevqKesaBackupEvent::postProgress(QObject *receiver, int value) {
  if (!receiver) return;
  QCoreApplication::postEvent(receiver, new tevqKesaBackupEvent(Progress, new int(value)));
}

void tevqKesaBackupEvent::postStatus(QObject *receiver, const std::string &text) {
  if (!receiver) return;
  QCoreApplication::postEvent(receiver, new tevqKesaBackupEvent(Status, new std::string(text)));
}
