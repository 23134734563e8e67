/*
 * Builds the worker's events on the heap through named factories, ready for postEvent, which takes
 * over ownership.
 */
#include "tevqKesaFileTransferEvent.h"

tevqKesaFileTransferEvent::tevqKesaFileTransferEvent(int type)
    : QEvent(static_cast<QEvent::Type>(type)) {}

tevqKesaFileTransferEvent *tevqKesaFileTransferEvent::finished(const char *errorText) {
  auto *e = new tevqKesaFileTransferEvent(Finished);
  if (errorText) {
    e->hasText_ = true;
    e->text_ = QString::fromLatin1(errorText);
  }
  return e;
}

tevqKesaFileTransferEvent *tevqKesaFileTransferEvent::progress(int done, int total) {
  auto *e = new tevqKesaFileTransferEvent(Progress);
  e->a_ = done;
  e->b_ = total;
  return e;
}

tevqKesaFileTransferEvent *tevqKesaFileTransferEvent::status(int status) {
  auto *e = new tevqKesaFileTransferEvent(Status);
  // a_ also carries the done figure of progress events, so kind() must be checked before reading
  // it.
  e->a_ = status;
  return e;
}
