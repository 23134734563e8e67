#include "tev_file_share.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "tev_estack.h"

namespace fs = std::filesystem;

namespace {

constexpr mode_t kSharedFileMode = 0660;
constexpr mode_t kSharedDirMode = 02770;

struct ShareState {
  std::mutex lock;
  bool shared = false;
  std::string dir;        // absolute, lexically normal
  std::string canonical;  // the same with links resolved
};

ShareState &share_state() {
  static ShareState s;
  return s;
}

std::string absolute_normal(const char *path) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(path), ec);
  if (ec) return path;
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool below(const std::string &path, const std::string &dir) {
  if (dir.empty() || path.compare(0, dir.size(), dir) != 0) return false;
  return path.size() == dir.size() || path[dir.size()] == '/' || dir == "/";
}

// Whether an entry of this mode is as a shared data directory keeps it: the
// group has what the user has, others have nothing.
bool open_to_group(mode_t mode) {
  if (mode & 0007) return false;
  if (S_ISDIR(mode)) return (mode & 02070) == 02070;
  return (((mode & 0700) >> 3) & ~mode & 0070) == 0 && (mode & 0060) == 0060;
}

mode_t opened_mode(mode_t mode) {
  if (S_ISDIR(mode)) return kSharedDirMode;
  return kSharedFileMode | ((mode & 0100) ? 0110 : 0);
}

}  // namespace

int tev_file_share_set_dir(const char *dir, tev_el_estack *estack) {
  ShareState &s = share_state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.shared = false;
  s.dir.clear();
  s.canonical.clear();
  if (!dir || !*dir) return 0;
  struct stat st;
  if (stat(dir, &st) != 0 || !S_ISDIR(st.st_mode)) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, dir, tev_err_errno_text("stat()"));
    return 1;
  }
  s.dir = absolute_normal(dir);
  std::error_code ec;
  fs::path c = fs::canonical(fs::path(dir), ec);
  if (!ec) s.canonical = c.string();
  s.shared = (st.st_mode & S_IWGRP) != 0;
  return 0;
}

void tev_file_share_reset() {
  ShareState &s = share_state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.shared = false;
  s.dir.clear();
  s.canonical.clear();
}

bool tev_file_share_is_shared() {
  ShareState &s = share_state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.shared;
}

bool tev_file_share_applies(const char *path) {
  if (!path || !*path) return false;
  ShareState &s = share_state();
  std::string dir, canonical;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.shared) return false;
    dir = s.dir;
    canonical = s.canonical;
  }
  const std::string p = absolute_normal(path);
  return below(p, dir) || below(p, canonical);
}

mode_t tev_file_share_file_mode(const char *path, mode_t mode) {
  if (!tev_file_share_applies(path)) return mode;
  return kSharedFileMode | ((mode & 0100) ? 0110 : 0);
}

mode_t tev_file_share_dir_mode(const char *path, mode_t mode) {
  return tev_file_share_applies(path) ? kSharedDirMode : mode;
}

namespace {

// The modes of the program's own files and folders where no group shares
// them.
constexpr mode_t kPrivateFileMode = 0600;
constexpr mode_t kPrivateDirMode = 0700;

}  // namespace

mode_t tev_file_share_own_file_mode(const char *path) {
  return tev_file_share_file_mode(path, kPrivateFileMode);
}

mode_t tev_file_share_own_dir_mode(const char *path) {
  return tev_file_share_dir_mode(path, kPrivateDirMode);
}

namespace {

// The mode in a shared data directory of the entry at path with mode.
mode_t shared_mode(const char *path, mode_t mode) {
  return S_ISDIR(mode) ? kSharedDirMode : tev_file_share_file_mode(path, mode & 0700);
}

}  // namespace

int tev_file_share_fd(int fd, const char *path, tev_el_estack *estack) {
  if (!tev_file_share_applies(path)) return 0;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fstat()"));
    return 1;
  }
  const mode_t want = shared_mode(path, st.st_mode);
  if ((st.st_mode & 07777) == want) return 0;
  if (fchmod(fd, want) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fchmod()"));
    return 1;
  }
  return 0;
}

int tev_file_share_path(const char *path, tev_el_estack *estack) {
  if (!tev_file_share_applies(path)) return 0;
  struct stat st;
  if (lstat(path, &st) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("lstat()"));
    return 1;
  }
  if (S_ISLNK(st.st_mode)) return 0;
  const mode_t want = shared_mode(path, st.st_mode);
  if ((st.st_mode & 07777) == want) return 0;
  if (chmod(path, want) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("chmod()"));
    return 1;
  }
  return 0;
}

int tev_file_share_tree(const char *path, tev_file_share_result *result, tev_el_estack *estack) {
  if (!tev_file_share_applies(path)) return 0;
  int rc = 0;
  const uid_t me = geteuid();
  auto open_entry = [&](const fs::path &p) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0) {
      if (errno == ENOENT) return true;  // gone meanwhile
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, p.c_str(), tev_err_errno_text("lstat()"));
      rc = 1;
      return false;
    }
    if (S_ISLNK(st.st_mode) || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) return true;
    if (open_to_group(st.st_mode)) return true;
    if (me != 0 && st.st_uid != me) {
      if (result) result->refused.push_back(p.string());
      return false;
    }
    if (chmod(p.c_str(), opened_mode(st.st_mode)) != 0) {
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, p.c_str(), tev_err_errno_text("chmod()"));
      rc = 1;
      return false;
    }
    if (result) ++result->changed;
    return true;
  };
  open_entry(path);
  std::error_code ec;
  fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
  const fs::recursive_directory_iterator end;
  while (!ec && it != end) {
    open_entry(it->path());
    it.increment(ec);
  }
  if (ec && ec != std::errc::no_such_file_or_directory) {
    errno = ec.value();
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("readdir()"));
    rc = 1;
  }
  return rc;
}

bool tev_file_share_find_denied(const char *dir, const char *first, std::string *path,
                                int *missing) {
  if (!dir || !*dir) return false;
  auto denied = [&](const fs::path &p, bool folder) {
    const int need = folder ? (R_OK | W_OK | X_OK) : R_OK;
    int lack = 0;
    for (int right : {R_OK, W_OK, X_OK})
      if ((need & right) && faccessat(AT_FDCWD, p.c_str(), right, AT_EACCESS) != 0 &&
          errno == EACCES)
        lack |= right;
    if (!lack) return false;
    if (path) *path = p.string();
    if (missing) *missing = lack;
    return true;
  };
  struct stat st;
  if (stat(dir, &st) != 0) {
    // A folder above it closed to this user hides it: named as the folder.
    if (errno != EACCES) return false;
    if (path) *path = dir;
    if (missing) *missing = X_OK;
    return true;
  }
  if (denied(fs::path(dir), true)) return true;
  // The entry a failure named, and the folders on the way to it.
  if (first && *first) {
    const fs::path top = fs::path(dir).lexically_normal();
    const fs::path rel = fs::path(first).lexically_normal().lexically_relative(top);
    if (!rel.empty() && *rel.begin() != "..") {
      fs::path at = top;
      for (const fs::path &part : rel) {
        at /= part;
        struct stat e;
        if (lstat(at.c_str(), &e) != 0) break;
        if ((S_ISDIR(e.st_mode) || S_ISREG(e.st_mode)) && denied(at, S_ISDIR(e.st_mode)))
          return true;
      }
    }
  }
  std::error_code ec;
  fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec);
  const fs::recursive_directory_iterator end;
  while (!ec && it != end) {
    struct stat e;
    if (lstat(it->path().c_str(), &e) == 0 && (S_ISDIR(e.st_mode) || S_ISREG(e.st_mode))) {
      if (denied(it->path(), S_ISDIR(e.st_mode))) return true;
    }
    it.increment(ec);
  }
  return false;
}
