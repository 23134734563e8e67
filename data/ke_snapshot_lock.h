#pragma once
// The lock between the writers of the key ring, the user file and the
// configuration and the background readers of them.
//
// The portal thread does not read Globals (key ring, user) or the
// configuration while it works: at the start of each pass it copies what it
// needs (companies with data key and portal login, proxy, feature modules)
// under a read lock. Everything that changes those records in memory or
// rewrites their files (the key-ring entry dialog, the user administration,
// the settings dialog, restore) does so under the write lock:
//
//   {
//     QWriteLocker guard(&keSnapshotLock());
//     ... change glob->keyring / the configuration, keyringSave(...) ...
//   }
//
// The lock is recursive for writers: a writer may call another writer on the
// same thread. A thread holding the write lock must not ask for the read
// lock. Hold it only around the change and its save, never across a dialog's
// exec() or another event loop.

#include <QReadWriteLock>

QReadWriteLock &keSnapshotLock();
