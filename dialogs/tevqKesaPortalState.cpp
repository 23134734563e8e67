#include "tevqKesaPortalState.h"

#include <QMutexLocker>

bool tevqKesaPortalState::isRunning() const {
  QMutexLocker guard(&mutex_);
  return running_;
}

void tevqKesaPortalState::setRunning(bool on) {
  QMutexLocker guard(&mutex_);
  running_ = on;
  stop_ = !on;
}

bool tevqKesaPortalState::isImporting() const {
  QMutexLocker guard(&mutex_);
  return importing_;
}

void tevqKesaPortalState::setImporting(bool on) {
  QMutexLocker guard(&mutex_);
  importing_ = on;
}
