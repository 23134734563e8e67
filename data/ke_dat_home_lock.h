#pragma once
// Who works on a data directory: every program that opens one holds a lock
// on its file "etc/kesa.lock" (an open-file-description lock of fcntl, which
// network file systems carry to the other computers). A start takes it
// exclusively when no other program holds it: that start holds the data
// directory alone, and only then does it clean up what crashed runs left
// (half-built periods, temporary files of the atomic writer, unpacked
// copies in tmp), since a temporary of another program's write looks the
// same as one a crash left. After the clean-up the lock turns shared in
// one step, so that other programs can start beside it.

#include <string>

struct tev_el_estack;

extern const char keDatHomeLockName[];  // "kesa.lock" in the etc folder

class keDatHomeLock {
 public:
  keDatHomeLock() = default;
  ~keDatHomeLock();
  keDatHomeLock(const keDatHomeLock &) = delete;
  keDatHomeLock &operator=(const keDatHomeLock &) = delete;

  // Takes the lock of the data directory datHome: exclusively when no other
  // program holds it, else shared (waiting up to waitMs while a start holds
  // it exclusively for its clean-up; after that the program goes on without
  // it). Returns whether this program now holds the data directory alone.
  // A lock file that cannot be made or opened for writing (a folder of
  // another user) counts as not alone.
  bool acquire(const char *datHome, int waitMs = 10000);
  // Whether the lock is held exclusively.
  bool alone() const { return fd_ >= 0 && alone_; }
  // Whether the lock is held at all.
  bool held() const { return fd_ >= 0; }
  // The lock file when the last acquire found a link in its place (not
  // followed: the program then works without the lock); else empty.
  const std::string &refusedLink() const { return refusedLink_; }
  // Exclusive becomes shared, without a moment in between in which another
  // start could take it exclusively.
  void share();
  void release();

 private:
  int fd_ = -1;  // owned
  bool alone_ = false;
  std::string refusedLink_;
};
