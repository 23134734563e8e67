#include "tev_file_atomic.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_file_share.h"
#include "tev_file_sync_batch.h"

namespace {

// Mode of the new file: that of a shared data directory, else that of the
// file it replaces, else new_mode.
mode_t target_mode(const std::string &path, mode_t new_mode) {
  if (tev_file_share_applies(path.c_str())) return tev_file_share_file_mode(path.c_str(), new_mode);
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  return new_mode;
}

thread_local tev_file_atomic_new *new_scope = nullptr;
thread_local tev_file_atomic_noted *noted_scope = nullptr;
void (*after_rename_hook)(const char *path) = nullptr;

}  // namespace

tev_file_atomic_noted::tev_file_atomic_noted(const char *path)
    : path_(path ? path : ""), before_(noted_scope) {
  noted_scope = this;
}

tev_file_atomic_noted::~tev_file_atomic_noted() { noted_scope = before_; }

tev_file_atomic_noted *tev_file_atomic_noted::find(const char *path) {
  if (!path) return nullptr;
  for (tev_file_atomic_noted *s = noted_scope; s; s = s->before_)
    if (s->path_ == path) return s;
  return nullptr;
}

void tev_file_atomic_noted::set(const tev_file_stamp &written) {
  written_ = written;
  taken_ = true;
}

void tev_file_atomic_set_after_rename_hook(void (*hook)(const char *path)) {
  after_rename_hook = hook;
}

tev_file_atomic_new::tev_file_atomic_new(const char *path)
    : path_(path ? path : ""), before_(new_scope) {
  new_scope = this;
}

tev_file_atomic_new::~tev_file_atomic_new() { new_scope = before_; }

bool tev_file_atomic_new::applies(const char *path) {
  if (!path) return false;
  for (const tev_file_atomic_new *s = new_scope; s; s = s->before_)
    if (s->path_ == path) return true;
  return false;
}

tev_file_atomic::~tev_file_atomic() { discard(); }

FILE *tev_file_atomic::open(const char *path, mode_t new_mode, tev_el_estack *estack) {
  discard();
  tev_nofollow_at at;
  if (tev_nofollow_parent(path, &at, estack) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path ? path : "", tev_err_errno_text("mkstemp()"));
    return nullptr;
  }
  // Below a shared data directory a link in place of the target is the
  // work of someone else: refused and named, not replaced.
  struct stat target;
  if (at.walked && fstatat(at.fd, at.name.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(target.st_mode)) {
    errno = ELOOP;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s", TEV_LOC, tev_nofollow_link_text(path).c_str());
    return nullptr;
  }
  // A staging file of a batch is written in place: nothing takes it as
  // written before the batch's commit, and a failed write removes it.
  const bool in_place = tev_file_sync_batch::defers(path);
  std::string tmp = at.name;
  int fd = -1;
  if (in_place) {
    fd = tev_nofollow_open_at(at, O_WRONLY | O_CREAT | O_EXCL, tev_file_share_own_file_mode(path),
                              nullptr);
    if (fd >= 0) {
      fchmod(fd, tev_file_share_file_mode(path, new_mode));
    } else if (errno == EEXIST) {
      fd = tev_nofollow_open_at(at, O_WRONLY | O_TRUNC, 0, estack);
    }
  } else {
    fd = tev_nofollow_mkstemp_at(at, (at.name + "~").c_str(), nullptr,
                                 tev_file_share_own_file_mode(path), &tmp, estack);
    if (fd >= 0) fchmod(fd, target_mode(path, new_mode));
  }
  if (fd < 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path,
                            tev_err_errno_text(in_place ? "open()" : "mkstemp()"));
    return nullptr;
  }
  FILE *fp = fdopen(fd, "wb");
  if (!fp) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fdopen()"));
    int e = errno;
    close(fd);
    unlinkat(at.fd, tmp.c_str(), 0);
    errno = e;
    return nullptr;
  }
  fp_ = fp;
  dir_fd_ = at.fd;
  at.fd = -1;
  path_ = path;
  name_ = at.name;
  tmp_ = tmp;
  in_place_ = in_place;
  new_only_ = tev_file_atomic_new::applies(path);
  return fp_;
}

int tev_file_atomic::commit(tev_el_estack *estack) {
  if (!fp_) {
    errno = EBADF;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: no file open for writing", TEV_LOC);
    return 1;
  }
  bool ok = true;
  // A staging file of a batch is synced with the whole batch at its commit.
  const bool sync = !in_place_;
  in_place_ = false;
  if (fflush(fp_) != 0 || ferror(fp_)) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path_.c_str(), tev_err_errno_text("ferror()"));
    ok = false;
  }
  if (ok && sync && fsync(fileno(fp_)) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path_.c_str(), tev_err_errno_text("fsync()"));
    ok = false;
  }
  int e = errno;
  // The version written, from the new file itself before it takes its name.
  tev_file_atomic_noted *noted = ok ? tev_file_atomic_noted::find(path_.c_str()) : nullptr;
  tev_file_stamp written;
  if (noted && tev_file_stamp_of_fd(fileno(fp_), dir_fd_, true, &written, nullptr) != 0)
    noted = nullptr;  // not taken: the caller finds none
  if (fclose(fp_) != 0 && ok) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path_.c_str(), tev_err_errno_text("fclose()"));
    ok = false;
    e = errno;
  }
  fp_ = nullptr;
  // Both names in the folder's descriptor: a folder on the way renamed
  // meanwhile moves nothing elsewhere.
  if (ok && sync && new_only_) {
    // A new file: one that another program made meanwhile stays.
    if (tev_nofollow_renameat_new(dir_fd_, tmp_.c_str(), dir_fd_, name_.c_str()) != 0) {
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s/%s; %s", TEV_LOC, tmp_.c_str(), path_.c_str(),
                              tev_err_errno_text("renameat2()"));
      ok = false;
      e = errno;
    }
  } else if (ok && sync && renameat(dir_fd_, tmp_.c_str(), dir_fd_, name_.c_str()) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s/%s; %s", TEV_LOC, tmp_.c_str(), path_.c_str(),
                    tev_err_errno_text("tev_rename()"));
    ok = false;
    e = errno;
  }
  new_only_ = false;
  if (!ok) {
    unlinkat(dir_fd_, tmp_.c_str(), 0);  // the temporary file only (a staging file in place)
    tmp_.clear();
    close(dir_fd_);
    dir_fd_ = -1;
    errno = e;
    return 1;
  }
  tmp_.clear();
  if (noted) {
    tev_file_stamp_note_own(written);
    noted->set(written);
  }
  if (after_rename_hook) after_rename_hook(path_.c_str());
  if (sync) fsync(dir_fd_);
  close(dir_fd_);
  dir_fd_ = -1;
  return 0;
}

void tev_file_atomic::discard() {
  if (fp_) {
    fclose(fp_);
    fp_ = nullptr;
  }
  if (!tmp_.empty() && dir_fd_ >= 0) unlinkat(dir_fd_, tmp_.c_str(), 0);
  tmp_.clear();
  if (dir_fd_ >= 0) close(dir_fd_);
  dir_fd_ = -1;
}

int tev_file_write_atomic(const char *path, const void *data, size_t size, mode_t new_mode,
                          tev_el_estack *estack) {
  tev_file_atomic file;
  FILE *fp = file.open(path, new_mode, estack);
  if (!fp) return 1;
  if (size && fwrite(data, 1, size, fp) != size) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fwrite()"));
    return 1;  // the destructor removes the temporary file
  }
  return file.commit(estack);
}

bool tev_file_atomic_is_temporary(const char *name) {
  if (!name) return false;
  const char *tilde = strrchr(name, '~');
  if (!tilde || tilde == name || strlen(tilde + 1) != 6) return false;
  for (const char *p = tilde + 1; *p; ++p) {
    const char c = *p;
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

int tev_file_atomic_cleanup(const char *dir) {
  // The folder opened once without following a link on the way below a
  // shared data directory; its entries looked at and removed by name there.
  tev_nofollow_at at;
  at.fd = tev_nofollow_open_dir(dir);
  if (at.fd < 0) return errno == ENOENT ? 0 : -1;
  const int fd = dup(at.fd);
  DIR *d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) close(fd);
    return -1;
  }
  std::vector<std::string> found, claims;
  const size_t claim_len = strlen(tev_nofollow_claim_suffix);
  while (struct dirent *e = readdir(d)) {
    const size_t len = strlen(e->d_name);
    const bool claim = len > claim_len &&
                       strcmp(e->d_name + len - claim_len, tev_nofollow_claim_suffix) == 0;
    if (!claim && !tev_file_atomic_is_temporary(e->d_name)) continue;
    struct stat st;
    if (fstatat(at.fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      (claim ? claims : found).push_back(e->d_name);
  }
  closedir(d);
  int n = 0;
  for (const std::string &name : found)
    if (unlinkat(at.fd, name.c_str(), 0) == 0) ++n;
  // A claim of a new name that a process ended with: removed unless a
  // program holds it (its lock).
  for (const std::string &name : claims) {
    const int fd = openat(at.fd, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct flock whole;
    memset(&whole, 0, sizeof whole);
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const bool held = fcntl(fd, F_OFD_SETLK, &whole) != 0 && (errno == EAGAIN || errno == EACCES);
    if (!held && unlinkat(at.fd, name.c_str(), 0) == 0) ++n;
    close(fd);
  }
  return n;
}
