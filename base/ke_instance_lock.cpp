/*
 * Guards against a second running instance with a non-blocking flock on a file in a folder private
 * to the user. acquire finds the folder, opens the file and tries the lock once; acquireWaiting
 * repeats that until a time limit. The open descriptor fd_ is the lock's only state, and release,
 * also run by the destructor, gives it up.
 */
#include "ke_instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tev_estack.h"
#include "tev_file.h"

namespace {

// The home folder of the user id from the password database (not $HOME,
// which su, sudo and service managers set differently).
std::string home_of(uid_t uid, tev_el_estack *estack) {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  struct passwd pw, *found = nullptr;
  int rc;
  while ((rc = getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found)) == ERANGE)
    buffer.resize(buffer.size() * 2);
  if (rc != 0 || !found || !found->pw_dir || !*found->pw_dir) {
    // getpwuid_r returns its error code instead of setting errno, which the message text is made
    // from.
    if (rc != 0) errno = rc;
    tev_err_push(estack, -1, "%s: user id %u: no home folder in the password database%s%s",
                 TEV_LOC, static_cast<unsigned>(uid), rc != 0 ? "; " : "",
                 rc != 0 ? tev_err_errno_text("getpwuid_r()") : "");
    return {};
  }
  return found->pw_dir;
}

}  // namespace

ke_instance_lock::~ke_instance_lock() { release(); }

bool ke_instance_lock::isPrivateFolder(const std::string &dir) {
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0) return false;
  // The mask covers all group and other bits: 0700 passes, 0750 leaves 050 and is refused.
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

std::string ke_instance_lock::folder(tev_el_estack *estack) {
#ifdef KE_INSTANCE_LOCK_TEST_ENV
  // Test builds only: every test program gets a lock of its own.
  if (const char *t = getenv(KE_INSTANCE_LOCK_TEST_ENV); t && *t && isPrivateFolder(t)) return t;
#endif
  const uid_t uid = geteuid();
  std::string run = "/run/user/" + std::to_string(uid);
  if (isPrivateFolder(run)) return run;
  std::string home = home_of(uid, estack);
  if (home.empty()) return {};
  std::string dir = home + "/.cache/kesa";
  if (tev_mkdir_p(dir.c_str(), 0700, estack) != 0) return {};
  // A folder that already existed may have a wider mode, so it is narrowed once; the test after it
  // still refuses a link or another user's folder.
  if (!isPrivateFolder(dir) && chmod(dir.c_str(), 0700) != 0) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("chmod()"));
    return {};
  }
  if (!isPrivateFolder(dir)) {
    tev_err_push(estack, -1, "%s: %s is not a private folder", TEV_LOC, dir.c_str());
    return {};
  }
  return dir;
}

ke_instance_lock::Result ke_instance_lock::acquire(tev_el_estack *estack) {
  // Calling acquire again gives up a lock already held before trying anew.
  release();
  std::string dir = folder(estack);
  if (dir.empty()) return FAILED;
  char host[256] = "";
  gethostname(host, sizeof host - 1);
  path_ = dir + "/tevKesaOnlineMutex-" + host + ".lock";
  // O_CLOEXEC keeps programs started from here from inheriting the descriptor, which would hold
  // the lock beyond this process.
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("open()"));
    return FAILED;
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    ::close(fd_);
    fd_ = -1;
    if (e == EWOULDBLOCK) return ALREADY_RUNNING;
    errno = e;
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("flock()"));
    return FAILED;
  }
  return ACQUIRED;
}

ke_instance_lock::Result ke_instance_lock::acquireWaiting(int timeoutMs,
                                                          tev_el_estack *estack) {
  constexpr int kStepMs = 50;
  // Only ALREADY_RUNNING is retried. A timeout of 120 means tries at about 0, 50, 100 and 150 ms;
  // 0 means a single try.
  for (int waited = 0;; waited += kStepMs) {
    const Result r = acquire(estack);
    if (r != ALREADY_RUNNING || waited >= timeoutMs) return r;
    usleep(kStepMs * 1000);
  }
}

// The lock file stays on disk: if it were deleted, a process holding the old file and one creating
// a new file could both have a lock.
void ke_instance_lock::release() {
  if (fd_ < 0) return;
  flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}
