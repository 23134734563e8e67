#include "ke_dat_home_lock.h"
#include "tev_file_nofollow.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

const char keDatHomeLockName[] = "kesa.lock";

namespace {

// One lock over the whole file; false with errno set when it is not granted.
bool set_dat_home_lock(int fd, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;
  return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool lock_refused(int e) { return e == EAGAIN || e == EACCES; }

}  // namespace

keDatHomeLock::~keDatHomeLock() { release(); }

bool keDatHomeLock::acquire(const char *datHome, int waitMs) {
  release();
  if (!datHome || !*datHome) return false;
  const std::string path = std::string(datHome) + "/etc/" + keDatHomeLockName;
  // Readable and writable as the umask allows: the other users of a shared
  // data directory open the same file.
  bool writable = true;
  // In a shared data directory it is the group's, whatever the umask
  // (another user's file stays as it is). A link in its place, or in place
  // of the etc folder, is not followed.
  refusedLink_.clear();
  fd_ = tev_nofollow_open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0666, nullptr);
  if (fd_ < 0 && errno != ELOOP) {
    writable = false;
    fd_ = tev_nofollow_open(path.c_str(), O_RDONLY | O_NOFOLLOW, 0, nullptr);
  }
  if (fd_ < 0) {
    if (errno == ELOOP) refusedLink_ = path;
    return false;
  }
  if (writable && set_dat_home_lock(fd_, F_WRLCK)) {
    alone_ = true;
    return true;
  }
  // Others work here (or one is cleaning up at its start): shared.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    if (set_dat_home_lock(fd_, F_RDLCK)) return false;
    if (!lock_refused(errno) || std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Without the lock the program still works; it only cleans up nothing.
  release();
  return false;
}

void keDatHomeLock::share() {
  if (fd_ < 0 || !alone_) return;
  // Converting a lock of fcntl is one step.
  if (set_dat_home_lock(fd_, F_RDLCK)) alone_ = false;
}

void keDatHomeLock::release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  alone_ = false;
}
