/*
 * Hands all callers the same recursive lock, built on first use.
 */
#include "ke_snapshot_lock.h"

QReadWriteLock &keSnapshotLock() {
  static QReadWriteLock lock(QReadWriteLock::Recursive);
  return lock;
}
