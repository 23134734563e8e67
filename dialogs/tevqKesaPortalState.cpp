/*
 * Guards the flags shared between threads with one mutex, and uses a wait condition so that hold
 * can wait for endPass. Each successful beginPass needs its endPass, and each hold its release.
 */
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

bool tevqKesaPortalState::beginPass() {
  QMutexLocker guard(&mutex_);
  if (held_) return false;
  inPass_ = true;
  return true;
}

void tevqKesaPortalState::endPass() {
  QMutexLocker guard(&mutex_);
  inPass_ = false;
  passEnded_.wakeAll();
}

bool tevqKesaPortalState::hold(int ms) {
  QMutexLocker guard(&mutex_);
  held_ = true;
  // The wait gives up the mutex so that endPass can get in, while held_ already turns new passes
  // away. After a timeout held_ stays set, so release is needed even when the result is false.
  if (inPass_) passEnded_.wait(&mutex_, QDeadlineTimer(ms));
  return !inPass_;
}

void tevqKesaPortalState::release() {
  QMutexLocker guard(&mutex_);
  held_ = false;
}
