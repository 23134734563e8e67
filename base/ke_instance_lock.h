#pragma once
// One running main program per user and computer: an exclusive flock on the
// lock file "tevKesaOnlineMutex-<host>.lock" in a folder found from the
// effective user id alone, so that every start of the user (desktop, cron,
// su, ssh) finds the same lock: the user's runtime folder /run/user/<uid>
// when it exists and is private to the user, else <home>/.cache/kesa
// (mode 0700) with the home folder from the password database. No
// environment variable moves it (a build with tests only lets the test
// programs give each test a folder of its own through
// KE_TEST_INSTANCE_LOCK_DIR). The lock goes with the process, also when
// it ends abnormally.

#include <string>

struct tev_el_estack;

class ke_instance_lock {
 public:
  enum Result { ACQUIRED = 0, ALREADY_RUNNING = 1, FAILED = 2 };

  ke_instance_lock() = default;
  ~ke_instance_lock();
  ke_instance_lock(const ke_instance_lock &) = delete;
  ke_instance_lock &operator=(const ke_instance_lock &) = delete;

  // Takes the lock. FAILED pushes a line naming the failed call.
  Result acquire(tev_el_estack *estack);
  // The same, waiting up to timeoutMs for a running main program to end
  // (the updater, which the main program starts just before it closes).
  Result acquireWaiting(int timeoutMs, tev_el_estack *estack);
  void release();
  // The lock file used (empty before acquire).
  const std::string &path() const { return path_; }

  // The folder of the lock file; empty (with a line pushed) when there is no
  // private folder.
  static std::string folder(tev_el_estack *estack);
  // A folder (not a link) of this user that nobody else may enter.
  static bool isPrivateFolder(const std::string &dir);

 private:
  int fd_ = -1;
  std::string path_;
};
