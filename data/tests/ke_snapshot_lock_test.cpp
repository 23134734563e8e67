#include "ke_snapshot_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// A reader on another thread is kept out while a writer (even a nested one)
// holds the lock, and gets in once the outermost writer lets go.
TEST(KeSnapshotLock, WriterKeepsReadersOutAndNests) {
  std::atomic<int> readerGot{-1};
  auto tryRead = [&] {
    std::thread t([&] {
      const bool got = keSnapshotLock().tryLockForRead();
      if (got) keSnapshotLock().unlock();
      readerGot = got ? 1 : 0;
    });
    t.join();
    return readerGot.load();
  };
  {
    QWriteLocker outer(&keSnapshotLock());
    {
      QWriteLocker inner(&keSnapshotLock());  // same thread: no deadlock
      EXPECT_EQ(tryRead(), 0);
    }
    EXPECT_EQ(tryRead(), 0);  // the outer writer still holds it
  }
  EXPECT_EQ(tryRead(), 1);
}
