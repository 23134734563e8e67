#include "tev_file_share.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_atomic.h"
#include "tev_file_nofollow.h"

namespace fs = std::filesystem;

namespace {

constexpr mode_t kSharedFileMode = 0660;
constexpr mode_t kSharedDirMode = 02770;

struct ShareState {
  std::mutex lock;
  bool shared = false;
  gid_t gid = 0;          // the top folder's group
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
  // A folder the group may read, enter and write is open to it, with or
  // without the setgid bit (the program sets it on the folders it makes).
  if (S_ISDIR(mode)) return (mode & 0070) == 0070;
  return (((mode & 0700) >> 3) & ~mode & 0070) == 0 && (mode & 0060) == 0060;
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
  s.gid = st.st_gid;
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

bool tev_file_share_split(const char *path, std::string *top, std::string *rel) {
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
  const std::string *at = below(p, dir) ? &dir : below(p, canonical) ? &canonical : nullptr;
  if (!at) return false;
  if (top) *top = *at;
  if (rel) *rel = p.size() == at->size() ? std::string() : p.substr(*at == "/" ? 1 : at->size() + 1);
  return true;
}

bool tev_file_share_group(gid_t *gid) {
  ShareState &s = share_state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.shared) return false;
  if (gid) *gid = s.gid;
  return true;
}

bool tev_file_share_is_member() {
  gid_t gid;
  if (!tev_file_share_group(&gid)) return true;
  if (geteuid() == 0 || getegid() == gid) return true;
  const int n = getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(n));
  const int got = getgroups(n, groups.data());
  for (int i = 0; i < got; ++i)
    if (groups[static_cast<size_t>(i)] == gid) return true;
  return false;
}

bool tev_file_share_applies(const char *path) { return tev_file_share_split(path, nullptr, nullptr); }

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

namespace {

// fchown and fchmod, also of a descriptor opened with O_PATH (a file that
// its owner may not read): that one is changed through its /proc entry,
// which names the open inode and no path.
int chown_fd(int fd, gid_t gid) { return fchownat(fd, "", static_cast<uid_t>(-1), gid, AT_EMPTY_PATH); }

int chmod_fd(int fd, mode_t mode) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || !(flags & O_PATH)) return fchmod(fd, mode);
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  return fchmodat(AT_FDCWD, proc.c_str(), mode, 0);
}

}  // namespace

int tev_file_share_fd(int fd, const char *path, tev_el_estack *estack) {
  gid_t gid;
  if (!tev_file_share_group(&gid) || !tev_file_share_applies(path)) return 0;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fstat()"));
    return 1;
  }
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return 0;
  // A file with a second name may be another's file outside the data
  // directory: left as it is.
  if (S_ISREG(st.st_mode) && st.st_nlink != 1) {
    errno = ELOOP;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s", TEV_LOC, tev_nofollow_hardlink_text(path).c_str());
    return 1;
  }
  // Another account's entry keeps its mode and group, also for a program
  // run as root.
  if (st.st_uid != geteuid()) return 0;
  const mode_t want = shared_mode(path, st.st_mode);
  // The group first: a change of group takes the setgid bit away.
  const bool regroup = st.st_gid != gid;
  if (regroup && chown_fd(fd, gid) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fchown()"));
    return 1;
  }
  if (!regroup && (st.st_mode & 07777) == want) return 0;
  if (chmod_fd(fd, want) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fchmod()"));
    return 1;
  }
  return 0;
}

int tev_file_share_path(const char *path, tev_el_estack *estack) {
  return tev_nofollow_share(path, estack);
}

namespace {

// Whether an entry is as a shared data directory keeps it: its mode open to
// the group and its group that of the top folder.
bool kept_for_group(const struct stat &st, gid_t gid) {
  return open_to_group(st.st_mode) && st.st_gid == gid;
}

// Whether the group can use an entry that the repair may not change (another
// account's): its group that of the top folder, a folder the group may read,
// enter and write, a file it may read and write. What others may do with it
// is its owner's choice.
bool usable_by_group(const struct stat &st, gid_t gid) {
  const mode_t need = S_ISDIR(st.st_mode) ? 0070 : 0060;
  return st.st_gid == gid && (st.st_mode & need) == need;
}

struct TreeWalk {
  uid_t me = geteuid();
  gid_t gid = 0;
  tev_file_share_result *result = nullptr;
  tev_el_estack *estack = nullptr;
  int rc = 0;

  // The entry name of the open folder dir_fd at path, its folders below it
  // as well. Nothing is followed: an entry is looked at with fstatat, changed
  // on a descriptor opened with O_NOFOLLOW.
  void entry(int dir_fd, const char *name, const std::string &path) {
    struct stat st;
    if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return;  // gone meanwhile
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("lstat()"));
      rc = 1;
      return;
    }
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return;  // links and the like
    if (!kept_for_group(st, gid)) {
      if (S_ISREG(st.st_mode) && st.st_nlink != 1) {
        // A second name may lie outside the data directory: never changed.
        if (result) result->linked.push_back(path);
      } else if (st.st_uid != me) {
        // Another account's, also for a program run as root.
        if (result && !usable_by_group(st, gid)) result->refused.push_back(path);
      } else if (tev_nofollow_share_at(dir_fd, name, path.c_str(), estack) != 0) {
        rc = 1;
      } else if (result) {
        ++result->changed;
      }
    }
    if (S_ISDIR(st.st_mode)) folder(dir_fd, name, path);
  }

  void folder(int dir_fd, const char *name, const std::string &path) {
    const int fd = openat(dir_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT || errno == EACCES) return;  // gone, or another user's closed folder
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("open()"));
      rc = 1;
      return;
    }
    DIR *d = fdopendir(fd);
    if (!d) {
      close(fd);
      return;
    }
    std::vector<std::string> names;
    errno = 0;
    while (struct dirent *e = readdir(d)) {
      if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
      errno = 0;
    }
    if (errno != 0) {
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("readdir()"));
      rc = 1;
    }
    for (const std::string &n : names) entry(dirfd(d), n.c_str(), path + "/" + n);
    closedir(d);
  }
};

}  // namespace

int tev_file_share_tree(const char *path, tev_file_share_result *result, tev_el_estack *estack) {
  TreeWalk walk;
  if (!tev_file_share_group(&walk.gid) || !tev_file_share_applies(path)) return 0;
  walk.result = result;
  walk.estack = estack;
  tev_nofollow_at at;
  if (tev_nofollow_parent(path, &at, estack) != 0) {
    if (errno == ENOENT) return 0;
    return 1;
  }
  walk.entry(at.fd, at.name.c_str(), path);
  return walk.rc;
}

namespace {

// The stamp of the repair of a whole shared data directory, and the version
// of that repair: a later version that repairs more raises it.
constexpr char kRepairStamp[] = "etc/kesa.share";
constexpr char kRepairVersion[] = "kesa share repair 2\n";

std::string repair_stamp() {
  ShareState &s = share_state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.shared ? s.dir + "/" + kRepairStamp : std::string();
}

}  // namespace

bool tev_file_share_repair_needed(std::string *refused) {
  if (refused) refused->clear();
  const std::string stamp = repair_stamp();
  if (stamp.empty()) return false;
  const int fd = tev_nofollow_open(stamp.c_str(), O_RDONLY, 0, nullptr);
  if (fd < 0 && errno == ELOOP) {
    // Planted in the stamp's place: named, neither replaced nor repaired around.
    if (refused) *refused = tev_nofollow_refused_text(stamp.c_str());
    return false;
  }
  if (fd < 0) return true;
  char buf[64];
  const ssize_t n = tev_read_all(fd, buf, sizeof buf);
  close(fd);
  return n != static_cast<ssize_t>(strlen(kRepairVersion)) ||
         memcmp(buf, kRepairVersion, strlen(kRepairVersion)) != 0;
}

int tev_file_share_repair_done(tev_el_estack *estack) {
  const std::string stamp = repair_stamp();
  if (stamp.empty()) return 0;
  return tev_file_write_atomic(stamp.c_str(), kRepairVersion, strlen(kRepairVersion), 0660, estack);
}

void tev_file_share_repair_request() {
  const std::string stamp = repair_stamp();
  // Only the program's own stamp goes (what another planted there stays).
  struct stat st;
  if (!stamp.empty() && tev_nofollow_lstat(stamp.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      st.st_nlink == 1)
    tev_nofollow_unlink(stamp.c_str());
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
