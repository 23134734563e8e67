#include "ke_instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tev_estack.h"
#include "tev_file.h"

namespace {

// A folder that only this user can reach.
bool private_folder(const std::string &dir) {
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

ke_instance_lock::~ke_instance_lock() { release(); }

std::string ke_instance_lock::folder(tev_el_estack *estack) {
  if (const char *run = getenv("XDG_RUNTIME_DIR"); run && *run && private_folder(run)) return run;
  const char *home = getenv("HOME");
  if (!home || !*home) {
    tev_err_push(estack, -1, "%s: neither XDG_RUNTIME_DIR nor HOME is set", TEV_LOC);
    return {};
  }
  std::string dir = std::string(home) + "/.cache/kesa";
  if (tev_mkdir_p(dir.c_str(), 0700, estack) != 0) return {};
  if (!private_folder(dir) && chmod(dir.c_str(), 0700) != 0) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("chmod()"));
    return {};
  }
  if (!private_folder(dir)) {
    tev_err_push(estack, -1, "%s: %s is not a private folder", TEV_LOC, dir.c_str());
    return {};
  }
  return dir;
}

ke_instance_lock::Result ke_instance_lock::acquire(tev_el_estack *estack) {
  release();
  std::string dir = folder(estack);
  if (dir.empty()) return FAILED;
  char host[256] = "";
  gethostname(host, sizeof host - 1);
  path_ = dir + "/tevKesaOnlineMutex-" + host + ".lock";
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

void ke_instance_lock::release() {
  if (fd_ < 0) return;
  flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}
