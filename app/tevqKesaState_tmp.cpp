// Temporary files of the program. Each running program has a folder of its
// own inside the data directory's tmp ("TEVQKESA_" and six random
// characters, mode 0700, made exclusively) and holds an flock on the file
// ".instance" in it while it runs; every temporary name it hands out lies in
// that folder and is created exclusively. At close the folder goes; the
// sweep at start removes the folders whose program no longer runs (their
// lock can be taken) and never touches a running program's files; a start
// that holds the data directory alone removes every leftover.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_nofollow.h"
#include "tev_file_share.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevq_err.h"

namespace {

constexpr const char *kOwnPrefix = "TEVQKESA_";
constexpr const char *kBasePrefix = "TEV_";
constexpr const char *kInstanceLock = ".instance";
// A folder of a starting program has no lock file for a moment: the sweep
// leaves such folders alone while they are this young.
constexpr time_t kStartingSeconds = 60;

bool starts_with(const char *s, const char *prefix) {
  return strncmp(s, prefix, strlen(prefix)) == 0;
}

bool is_dir(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removal failures are not reported: the next sweep takes what stayed.
void remove_tree(const std::string &path) {
  tev_el_estack *discarded = tev_err_new();
  tev_rmdir(path.c_str(), discarded);
  tev_err_free(discarded);
}

void remove_entry(const std::string &path) {
  if (is_dir(path))
    remove_tree(path);
  else
    tev_unlink(path.c_str(), nullptr);
}

}  // namespace

std::string tevqKesaState::tmpRoot() const {
  return keDatHome_.empty() ? std::string(tev_tmpdir(nullptr)) : keDatHome_ + "/tmp";
}

bool tevqKesaState::openInstanceTmpDir() {
  if (!instanceTmpDir_.empty()) return true;
  std::string root = tmpRoot();
  for (int attempt = 0; attempt < 5; ++attempt) {
    const char *made = tev_tempdir_new(root.c_str(), kOwnPrefix, nullptr);
    if (!made) {
      tevq_err("%s: %s; %s", TEV_LOC, root.c_str(), tev_err_errno_text("tev_tempdir_new()"));
      return false;
    }
    std::string dir = made;
    // In a shared data directory the start of another clerk sweeps it once
    // this program has ended: tev_tempdir_new gave it the group's mode.
    std::string lock = dir + "/" + kInstanceLock;
    int fd = tev_nofollow_open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL,
                               tev_file_share_own_file_mode(lock.c_str()), nullptr);
    if (fd < 0) continue;  // swept away by a starting program: a new folder
    struct stat held, named;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &held) != 0 ||
        lstat(lock.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
      close(fd);
      continue;
    }
    instanceTmpDir_ = dir;
    instanceLockFd_ = fd;
    return true;
  }
  tevq_err("%s: %s; no folder of its own for temporary files", TEV_LOC, root.c_str());
  return false;
}

std::string tevqKesaState::newTmpFile(const char *suffix, const char *prefix) {
  if (!openInstanceTmpDir()) return {};
  const char *name = tev_tempnam(instanceTmpDir_.c_str(), prefix ? prefix : kOwnPrefix, suffix);
  if (!name) {
    tevq_err("%s: %s; %s", TEV_LOC, instanceTmpDir_.c_str(), tev_err_errno_text("tev_tempnam()"));
    return {};
  }
  tmpFiles_.insert(tmpFiles_.begin(), name);
  return name;
}

void tevqKesaState::cleanupTmpAtStart() {
  if (!isModuleActivate("dat_home_tmp", 0)) {
    cleanTmpFiles(true);
    return;
  }
  if (!spool_) return;
  if (startedAlone_)
    spool_->cleanupDatHomeTmpDir();
  else
    log_.info("data directory in use by another program: its tmp folder is left as it is");
}

void tevqKesaState::cleanTmpFiles(bool sweep) {
  if (sweep) {
    sweepTmpDir();
    return;
  }
  for (const std::string &f : tmpFiles_) {
    struct stat st;
    if (lstat(f.c_str(), &st) == 0) remove_entry(f);
  }
  tmpFiles_.clear();
  if (!instanceTmpDir_.empty()) {
    remove_tree(instanceTmpDir_);
    instanceTmpDir_.clear();
  }
  if (instanceLockFd_ >= 0) {
    close(instanceLockFd_);
    instanceLockFd_ = -1;
  }
  tev_free(tev_rmdir_failed_dir);
  tev_rmdir_failed_dir = nullptr;
}

void tevqKesaState::sweepTmpDir(bool alone) {
  std::string root = tmpRoot();
  // A link in place of the tmp folder is not followed (and named).
  const int rootFd = tev_nofollow_open(root.c_str(), O_RDONLY | O_DIRECTORY, 0, nullptr);
  if (rootFd < 0 && errno == ELOOP) {
    const std::string text = tev_nofollow_link_text(root.c_str());
    fprintf(stderr, "%s\n", text.c_str());
    log_.error("%s", text.c_str());
  }
  DIR *d = rootFd >= 0 ? fdopendir(rootFd) : nullptr;
  if (!d) {
    if (rootFd >= 0) close(rootFd);
    return;
  }
  std::vector<std::string> loose;
  bool othersRun = false;
  time_t now = time(nullptr);
  while (struct dirent *e = readdir(d)) {
    if (!starts_with(e->d_name, kOwnPrefix) && !starts_with(e->d_name, kBasePrefix)) continue;
    std::string path = root + "/" + e->d_name;
    if (path == instanceTmpDir_) continue;
    if (!is_dir(path)) {
      loose.push_back(path);
      continue;
    }
    std::string lock = path + "/" + kInstanceLock;
    int fd = tev_nofollow_open(lock.c_str(), O_RDWR | O_NOFOLLOW, 0, nullptr);
    if (fd < 0) {
      struct stat st;
      // Alone, no program is starting: a folder without a lock (the unpacked
      // copy of a backup or restore that was killed) goes at once.
      if (!alone && errno == ENOENT && stat(path.c_str(), &st) == 0 &&
          now - st.st_mtime < kStartingSeconds && starts_with(e->d_name, kOwnPrefix))
        othersRun = true;  // a program that is just starting
      else
        loose.push_back(path);
      continue;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // Its program has ended: the folder goes while the lock is ours.
      remove_tree(path);
    } else {
      othersRun = true;
    }
    close(fd);
  }
  closedir(d);
  // Loose names of either prefix may belong to a running program: they go
  // only while no other program uses the folder.
  if (!othersRun || alone)
    for (const std::string &p : loose) remove_entry(p);
  tev_free(tev_rmdir_failed_dir);
  tev_rmdir_failed_dir = nullptr;
}
