#include "tev_file_nofollow.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <vector>

#include "tev_estack.h"
#include "tev_file_share.h"
#include "tev_mem.h"

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::string folder_of(const std::string &path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string &path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the failed openat of name below dir_fd met a link (O_NOFOLLOW
// gives ELOOP for the last component, ENOTDIR with O_DIRECTORY).
bool is_link_at(int dir_fd, const char *name) {
  struct stat st;
  return fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

void push_refused(tev_el_estack *estack, const std::string &text) {
  errno = ELOOP;
  TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s", TEV_LOC, text.c_str());
}

void push_link(tev_el_estack *estack, const std::string &path) {
  push_refused(estack, tev_nofollow_link_text(path.c_str()));
}

// The message for the entry st at path where a file of the program belongs
// (file_only) or a file or folder: empty when it may be opened.
std::string refusal_of(const struct stat &st, const std::string &path, bool file_only) {
  if (S_ISLNK(st.st_mode)) return tev_nofollow_link_text(path.c_str());
  if (S_ISREG(st.st_mode))
    return st.st_nlink == 1 ? std::string() : tev_nofollow_hardlink_text(path.c_str());
  if (S_ISDIR(st.st_mode) && !file_only) return {};
  return tev_nofollow_kind_text(path.c_str(), st.st_mode);
}

// Whether the failed openat of name below dir_fd met an entry that is no
// file of the program (a link, a fifo or socket without a reader, a
// folder): the refusal pushed, errno ELOOP.
bool refused_at(int dir_fd, const char *name, const std::string &path, bool file_only,
                tev_el_estack *estack) {
  struct stat st;
  if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISREG(st.st_mode)) return false;
  const std::string text = refusal_of(st, path, file_only);
  if (text.empty()) return false;
  push_refused(estack, text);
  return true;
}

// Opens the folder top/rel (rel of the components below the top, "a/b", or
// empty for the top) walking from the top without following a link below
// it. With make, missing folders are made with the data directory's mode
// and group. The descriptor, or -1 with a line pushed.
thread_local size_t walks = 0;

int walk(const std::string &top, const std::string &rel, bool make, mode_t mode,
         tev_el_estack *estack) {
  ++walks;
  int fd = open(top.c_str(), kFolderFlags);
  if (fd < 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, top.c_str(), tev_err_errno_text("open()"));
    return -1;
  }
  std::string at = top;
  size_t pos = 0;
  while (pos < rel.size()) {
    size_t end = rel.find('/', pos);
    if (end == std::string::npos) end = rel.size();
    const std::string part = rel.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;
    at += "/" + part;
    int next = openat(fd, part.c_str(), kFolderFlags | O_NOFOLLOW);
    if (next < 0 && errno == ENOENT && make) {
      if (mkdirat(fd, part.c_str(), tev_file_share_dir_mode(at.c_str(), mode)) == 0 ||
          errno == EEXIST) {
        next = openat(fd, part.c_str(), kFolderFlags | O_NOFOLLOW);
        if (next >= 0) tev_file_share_fd(next, at.c_str(), nullptr);
      }
    }
    if (next < 0) {
      int e = errno;
      struct stat st;
      if ((e == ELOOP || e == ENOTDIR || e == EEXIST) &&
          fstatat(fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode)) {
        // A link, a file, a fifo where a folder of the program belongs.
        push_refused(estack, tev_nofollow_folder_kind_text(at.c_str(), st.st_mode));
        e = ELOOP;
      } else {
        errno = e;
        TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, at.c_str(), tev_err_errno_text("open()"));
      }
      close(fd);
      errno = e;
      return -1;
    }
    close(fd);
    fd = next;
  }
  return fd;
}

// A name "<prefix>XXXXXX<suffix>" with six letters and digits of the random
// source.
bool random_name(const char *prefix, const char *suffix, std::string *name) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char rnd[6];
  if (getrandom(rnd, sizeof rnd, 0) != static_cast<ssize_t>(sizeof rnd)) return false;
  *name = prefix ? prefix : "";
  for (unsigned char c : rnd) *name += letters[c % (sizeof letters - 1)];
  *name += suffix ? suffix : "";
  return true;
}

// Splits a template "<folder>/<prefix>XXXXXX" into the folder's entry and the
// prefix; false (EINVAL) without the six X.
bool split_template(const char *templ, std::string *prefix) {
  const size_t n = templ ? strlen(templ) : 0;
  if (n < 6 || strcmp(templ + n - 6, "XXXXXX") != 0) {
    errno = EINVAL;
    return false;
  }
  *prefix = base_of(std::string(templ, n - 6));
  return true;
}

}  // namespace

tev_nofollow_at::~tev_nofollow_at() { close(); }

void tev_nofollow_at::close() {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

const char tev_nofollow_link_mark[] = "Im Datenverzeichnis steht unter ";

namespace {

const char *kind_of(mode_t mode) {
  return S_ISFIFO(mode)   ? "eine Pipe (FIFO)"
         : S_ISSOCK(mode) ? "ein Socket"
         : S_ISCHR(mode) || S_ISBLK(mode) ? "eine Gerätedatei"
         : S_ISDIR(mode)  ? "ein Ordner"
         : S_ISREG(mode)  ? "eine Datei"
         : S_ISLNK(mode)  ? "ein symbolischer Verweis (Link)"
                          : "ein unbekannter Eintrag";
}

}  // namespace

std::string tev_nofollow_kind_text(const char *path, mode_t mode) {
  return std::string(tev_nofollow_link_mark) + (path ? path : "") + " " + kind_of(mode) +
         " statt einer Datei des Programms. Das Programm öffnet im Datenverzeichnis nur seine "
         "eigenen Dateien und hat dort nichts geändert; der Eintrag muss entfernt werden (ein "
         "anderes Benutzerkonto kann ihn angelegt haben).";
}

std::string tev_nofollow_folder_kind_text(const char *path, mode_t mode) {
  if (S_ISLNK(mode)) return tev_nofollow_link_text(path);
  return std::string(tev_nofollow_link_mark) + (path ? path : "") + " " + kind_of(mode) +
         " statt eines Ordners des Programms. Das Programm öffnet im Datenverzeichnis nur "
         "seine eigenen Ordner und hat dort nichts geändert; der Eintrag muss entfernt werden "
         "(ein anderes Benutzerkonto kann ihn angelegt haben).";
}

std::string tev_nofollow_hardlink_text(const char *path) {
  return std::string(tev_nofollow_link_mark) + (path ? path : "") +
         " eine Datei mit einem zweiten Namen (harter Verweis, Link), der auch außerhalb des "
         "Datenverzeichnisses liegen kann. Das Programm öffnet und ändert eine solche Datei im "
         "Datenverzeichnis nicht und hat nichts an ihr geändert; der Eintrag muss entfernt "
         "werden (ein anderes Benutzerkonto kann ihn angelegt haben).";
}

namespace {

// The message for what stands at path where the program expects its own
// file (folder false) or folder: empty when it is one, when nothing is
// there, or outside a shared data directory.
std::string refused_entry_text(const char *path, bool folder) {
  if (!tev_file_share_applies(path)) return {};
  tev_nofollow_at at;
  tev_el_estack *local = tev_err_new();
  std::string text;
  if (tev_nofollow_parent(path, &at, local) != 0) {
    text = tev_nofollow_refusal_on(local);
  } else {
    struct stat st;
    if (!at.name.empty() && fstatat(at.fd, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      text = !folder ? refusal_of(st, path, true)
             : S_ISDIR(st.st_mode) ? std::string()
                                   : tev_nofollow_folder_kind_text(path, st.st_mode);
  }
  tev_err_free(local);
  return text;
}

}  // namespace

std::string tev_nofollow_refused_text(const char *path) { return refused_entry_text(path, false); }

std::string tev_nofollow_refused_folder_text(const char *path) {
  return refused_entry_text(path, true);
}

std::string tev_nofollow_refusal_on(const tev_el_estack *estack) {
  char *lines = estack ? tev_err_join(estack, "\n") : nullptr;
  const char *mark = lines ? strstr(lines, tev_nofollow_link_mark) : nullptr;
  std::string text;
  if (mark) text.assign(mark, strcspn(mark, "\n"));
  tev_free(lines);
  return text;
}

std::string tev_nofollow_link_text(const char *path) {
  return std::string(tev_nofollow_link_mark) + (path ? path : "") +
         " ein symbolischer Verweis (Link) statt einer Datei oder eines Ordners des Programms. "
         "Das Programm folgt im Datenverzeichnis keinem Verweis und hat dort nichts geändert; "
         "der Verweis muss entfernt werden (ein anderes Benutzerkonto kann ihn angelegt haben).";
}

int tev_nofollow_flag(const char *path) { return tev_file_share_applies(path) ? O_NOFOLLOW : 0; }

namespace {

thread_local tev_nofollow_resolved *resolved_scope = nullptr;

}  // namespace

tev_nofollow_resolved::tev_nofollow_resolved(const char *path) : before_(resolved_scope) {
  tev_nofollow_at at;
  if (path && tev_nofollow_parent(path, &at, nullptr) == 0) {
    folder_ = folder_of(at.path);
    path_ = at.path;
    walked_ = at.walked;
    fd_ = at.fd;
    at.fd = -1;
  }
  resolved_scope = this;
}

tev_nofollow_resolved::~tev_nofollow_resolved() {
  resolved_scope = before_;
  if (fd_ >= 0) ::close(fd_);
}

bool tev_nofollow_resolved::lookup(const char *path, tev_nofollow_at *at) {
  if (!path || !*path) return false;
  const std::string folder = folder_of(path);
  for (const tev_nofollow_resolved *s = resolved_scope; s; s = s->before_) {
    if (s->fd_ < 0 || s->folder_ != folder) continue;
    // The folder itself, opened anew through the descriptor held.
    const int fd = openat(s->fd_, ".", kFolderFlags);
    if (fd < 0) return false;
    at->close();
    at->fd = fd;
    at->path = path;
    at->name = base_of(path);
    at->walked = s->walked_;
    return true;
  }
  return false;
}

int tev_nofollow_parent(const char *path, tev_nofollow_at *at, tev_el_estack *estack) {
  at->close();
  at->path = path ? path : "";
  at->walked = false;
  if (at->path.empty()) {
    errno = EINVAL;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: no file name", TEV_LOC);
    return 1;
  }
  // A folder resolved once for the operation this lookup is a step of.
  if (tev_nofollow_resolved::lookup(path, at)) return 0;
  std::string top, rel;
  if (tev_file_share_split(path, &top, &rel) && !rel.empty()) {
    at->fd = walk(top, folder_of(rel) == "." ? std::string() : folder_of(rel), false, 0, estack);
    if (at->fd < 0) return 1;
    at->name = base_of(rel);
    at->walked = true;
    return 0;
  }
  // Outside a shared data directory, or its top folder itself: by path.
  std::string p = at->path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const std::string folder = folder_of(p);
  at->fd = open(folder.c_str(), kFolderFlags);
  if (at->fd < 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, folder.c_str(), tev_err_errno_text("open()"));
    return 1;
  }
  at->name = base_of(p);
  return 0;
}

int tev_nofollow_open_dir(const char *path) {
  std::string top, rel;
  if (path && tev_file_share_split(path, &top, &rel)) return walk(top, rel, false, 0, nullptr);
  return path ? open(path, kFolderFlags) : -1;
}

namespace {

// open() of the entry of at; below a shared data directory with file_only
// nothing but a regular file of one link, else a folder as well.
int open_at(const tev_nofollow_at &at, int flags, mode_t mode, bool file_only,
            tev_el_estack *estack) {
  const char *name = at.name.c_str();
  if (!at.walked) {
    const int fd = openat(at.fd, name, flags | O_CLOEXEC, mode);
    if (fd < 0)
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, at.path.c_str(), tev_err_errno_text("open()"));
    return fd;
  }
  if (flags & (O_WRONLY | O_RDWR)) file_only = true;  // a folder is never written
  if (flags & O_DIRECTORY) file_only = false;
  // A new file is made exclusively (never an entry that is there); an entry
  // that is there is looked at before it is opened: a descriptor that only
  // names it (O_PATH) shows its kind without opening it, so that a fifo
  // waits for nobody, no device's driver is called, and a closed fifo or
  // socket of another account is named rather than refused for want of
  // rights. Only a regular file of one link (or a folder where one is
  // asked for) is then opened, through that descriptor. A file is
  // truncated only once it is known to be the program's.
  int fd = -1;
  bool made = false;
  int pfd = -1;
  for (int attempt = 0; attempt < 5 && fd < 0 && pfd < 0; ++attempt) {
    if (flags & O_CREAT) {
      fd = openat(at.fd, name, (flags & ~O_TRUNC) | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                  mode);
      if (fd >= 0) {
        made = true;
        break;
      }
      if (errno != EEXIST) break;
      if (flags & O_EXCL) {
        // The name is taken: what stands there is named when it is no file.
        refused_at(at.fd, name, at.path, file_only, estack);
        errno = EEXIST;
        return -1;
      }
    }
    pfd = openat(at.fd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (pfd < 0 && errno == ENOENT && (flags & O_CREAT)) continue;  // gone again: made anew
    break;
  }
  if (fd < 0 && pfd >= 0) {
    struct stat named;
    if (fstat(pfd, &named) != 0) {
      const int e = errno;
      close(pfd);
      errno = e;
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, at.path.c_str(), tev_err_errno_text("fstat()"));
      return -1;
    }
    if (const std::string text = refusal_of(named, at.path, file_only); !text.empty()) {
      close(pfd);
      push_refused(estack, text);
      return -1;
    }
    const int reopen = (flags & ~(O_CREAT | O_EXCL | O_TRUNC | O_NOFOLLOW)) | O_NOCTTY | O_CLOEXEC;
    const std::string proc = "/proc/self/fd/" + std::to_string(pfd);
    fd = open(proc.c_str(), reopen);
    if (fd < 0 && errno == ENOENT) {
      // No /proc: opened by its name without waiting, and taken only when
      // it is still the entry looked at.
      fd = openat(at.fd, name, reopen | O_NOFOLLOW | O_NONBLOCK);
      struct stat now;
      if (fd >= 0 && (fstat(fd, &now) != 0 || now.st_dev != named.st_dev ||
                      now.st_ino != named.st_ino)) {
        close(fd);
        fd = -1;
        errno = ENOENT;
      }
      if (fd >= 0 && !(flags & O_NONBLOCK)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    const int e = errno;
    close(pfd);
    errno = e;
  }
  if (fd < 0) {
    const int e = errno;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, at.path.c_str(), tev_err_errno_text("open()"));
    if (e == EACCES && (flags & (O_WRONLY | O_RDWR))) tev_file_share_repair_request();
    errno = e;
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    const int e = errno;
    close(fd);
    errno = e;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, at.path.c_str(), tev_err_errno_text("fstat()"));
    return -1;
  }
  if (const std::string text = refusal_of(st, at.path, file_only); !text.empty()) {
    close(fd);
    push_refused(estack, text);
    return -1;
  }
  if ((flags & O_TRUNC) && !made && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) {
    const int e = errno;
    close(fd);
    errno = e;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, at.path.c_str(), tev_err_errno_text("ftruncate()"));
    return -1;
  }
  // What the program makes or writes takes the group's access (another
  // clerk's file keeps what it has).
  if (made || (flags & (O_WRONLY | O_RDWR))) tev_file_share_fd(fd, at.path.c_str(), nullptr);
  return fd;
}

}  // namespace

int tev_nofollow_open_at(const tev_nofollow_at &at, int flags, mode_t mode, tev_el_estack *estack) {
  return open_at(at, flags, mode, false, estack);
}

namespace {

// Moves the refusal among the lines of local (the line with the link mark)
// onto estack; errno kept.
void pass_refusal(tev_el_estack *local, tev_el_estack *estack) {
  const int e = errno;
  if (const std::string text = e == ELOOP ? tev_nofollow_refusal_on(local) : std::string();
      !text.empty())
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s", TEV_LOC, text.c_str());
  errno = e;
}

}  // namespace

int tev_nofollow_open_read_at(const tev_nofollow_at &at, tev_el_estack *estack) {
  if (!at.walked) return openat(at.fd, at.name.c_str(), O_RDONLY | O_CLOEXEC);
  // Only a refusal goes on the caller's stack: a missing or closed file is
  // the caller's to judge and to name.
  tev_el_estack *local = tev_err_new();
  const int fd = open_at(at, O_RDONLY, 0, true, local);
  if (fd < 0) pass_refusal(local, estack);
  tev_err_free(local);
  return fd;
}

int tev_nofollow_open_read(const char *path, tev_el_estack *estack) {
  if (!path) {
    errno = EINVAL;
    return -1;
  }
  // Outside a shared data directory: by its path, as ever.
  if (!tev_file_share_applies(path)) return open(path, O_RDONLY | O_CLOEXEC);
  tev_el_estack *local = tev_err_new();
  tev_nofollow_at at;
  const int rc = tev_nofollow_parent(path, &at, local);
  if (rc != 0) pass_refusal(local, estack);
  tev_err_free(local);
  return rc == 0 ? tev_nofollow_open_read_at(at, estack) : -1;
}

FILE *tev_nofollow_fopen_read(const char *path, tev_el_estack *estack) {
  const int fd = tev_nofollow_open_read(path, estack);
  if (fd < 0) return nullptr;
  FILE *f = fdopen(fd, "rb");
  if (!f) {
    const int e = errno;
    close(fd);
    errno = e;
  }
  return f;
}

int tev_nofollow_open(const char *path, int flags, mode_t mode, tev_el_estack *estack) {
  tev_nofollow_at at;
  if (tev_nofollow_parent(path, &at, estack) != 0) return -1;
  return tev_nofollow_open_at(at, flags, mode, estack);
}

FILE *tev_nofollow_fopen(const char *path, const char *mode, tev_el_estack *estack) {
  const bool plus = mode && strchr(mode, '+');
  int flags = 0;
  switch (mode ? mode[0] : 0) {
    case 'r': flags = plus ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default:
      errno = EINVAL;
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path ? path : "", tev_err_errno_text("fopen()"));
      return nullptr;
  }
  tev_nofollow_at at;
  if (tev_nofollow_parent(path, &at, estack) != 0) return nullptr;
  const int fd = open_at(at, flags, 0666, true, estack);
  if (fd < 0) return nullptr;
  FILE *f = fdopen(fd, mode);
  if (!f) {
    const int e = errno;
    close(fd);
    errno = e;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fdopen()"));
  }
  return f;
}

int tev_nofollow_read_text(const char *path, std::string *text, tev_el_estack *estack) {
  text->clear();
  const int fd = tev_nofollow_open_read(path, estack);
  if (fd < 0) return 1;
  char block[65536];
  ssize_t n;
  while ((n = read(fd, block, sizeof block)) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      close(fd);
      errno = e;
      return 1;
    }
    text->append(block, static_cast<size_t>(n));
  }
  close(fd);
  return 0;
}

int tev_nofollow_mkstemp_at(const tev_nofollow_at &at, const char *prefix, const char *suffix,
                            mode_t mode, std::string *name, tev_el_estack *estack) {
  const int nofollow = at.walked ? O_NOFOLLOW : 0;
  const std::string folder = folder_of(at.path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string n;
    if (!random_name(prefix, suffix, &n)) break;
    const int fd = openat(at.fd, n.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | nofollow, mode);
    if (fd >= 0) {
      if (at.walked) tev_file_share_fd(fd, (folder + "/" + n).c_str(), nullptr);
      if (name) *name = n;
      return fd;
    }
    if (errno != EEXIST) break;
  }
  TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, folder.c_str(), tev_err_errno_text("mkstemp()"));
  return -1;
}

int tev_nofollow_mkstemp(char *templ, mode_t mode, tev_el_estack *estack) {
  std::string prefix, name;
  if (!split_template(templ, &prefix)) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, templ ? templ : "", tev_err_errno_text("mkstemp()"));
    return -1;
  }
  tev_nofollow_at at;
  if (tev_nofollow_parent(templ, &at, estack) != 0) return -1;
  const int fd = tev_nofollow_mkstemp_at(at, prefix.c_str(), nullptr, mode, &name, estack);
  if (fd >= 0) memcpy(templ + strlen(templ) - 6, name.c_str() + prefix.size(), 6);
  return fd;
}

char *tev_nofollow_mkdtemp(char *templ, mode_t mode, tev_el_estack *estack) {
  std::string prefix;
  if (!split_template(templ, &prefix)) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, templ ? templ : "", tev_err_errno_text("mkdtemp()"));
    return nullptr;
  }
  tev_nofollow_at at;
  if (tev_nofollow_parent(templ, &at, estack) != 0) return nullptr;
  const mode_t dir_mode = tev_file_share_dir_mode(templ, mode);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name;
    if (!random_name(prefix.c_str(), nullptr, &name)) break;
    if (mkdirat(at.fd, name.c_str(), dir_mode) == 0) {
      memcpy(templ + strlen(templ) - 6, name.c_str() + prefix.size(), 6);
      if (at.walked) tev_nofollow_share_at(at.fd, name.c_str(), templ, nullptr);
      return templ;
    }
    if (errno != EEXIST) break;
  }
  TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, templ, tev_err_errno_text("mkdtemp()"));
  return nullptr;
}

int tev_nofollow_mkdir(const char *path, mode_t mode, tev_el_estack *estack) {
  tev_nofollow_at at;
  if (tev_nofollow_parent(path, &at, estack) != 0) return -1;
  if (mkdirat(at.fd, at.name.c_str(), tev_file_share_dir_mode(path, mode)) != 0) {
    const int e = errno;
    if (e == EEXIST && at.walked && is_link_at(at.fd, at.name.c_str())) {
      push_link(estack, path);
    } else {
      errno = e;
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("mkdir()"));
    }
    errno = e;
    return -1;
  }
  if (at.walked && tev_nofollow_share_at(at.fd, at.name.c_str(), path, estack) != 0) return -1;
  return 0;
}

int tev_nofollow_mkdir_p(const char *path, mode_t mode, tev_el_estack *estack) {
  std::string top, rel;
  if (tev_file_share_split(path, &top, &rel)) {
    const int fd = walk(top, rel, true, mode, estack);
    if (fd < 0) return 1;
    close(fd);
    return 0;
  }
  std::string dir = path ? path : "";
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i != dir.size() && dir[i] != '/') continue;
    if (dir[i - 1] == '/') continue;  // "a//b" is "a/b"
    const std::string part = dir.substr(0, i);
    struct stat st;
    if (stat(part.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    // The data directory's top folder itself, or a folder below it once the
    // top is there.
    if (tev_file_share_applies(part.c_str())) return tev_nofollow_mkdir_p(path, mode, estack);
    if (mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, part.c_str(), tev_err_errno_text("mkdir()"));
      return 1;
    }
  }
  return 0;
}

int tev_nofollow_rename_at(const tev_nofollow_at &from, const tev_nofollow_at &to,
                           tev_el_estack *estack) {
  if (renameat(from.fd, from.name.c_str(), to.fd, to.name.c_str()) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s; %s", TEV_LOC, from.path.c_str(), to.path.c_str(),
                            tev_err_errno_text("rename()"));
    return -1;
  }
  return 0;
}

int tev_nofollow_rename(const char *from, const char *to, tev_el_estack *estack) {
  tev_nofollow_at a, b;
  if (tev_nofollow_parent(from, &a, estack) != 0 || tev_nofollow_parent(to, &b, estack) != 0)
    return -1;
  return tev_nofollow_rename_at(a, b, estack);
}

namespace {

// A test's stand-in for a network share: every rename with a flag fails
// as NFS, SMB and FUSE answer it.
std::atomic<bool> rename_flags_refused{false};

// How long a new name waits for another program that claims it.
constexpr int kClaimTries = 250;
constexpr useconds_t kClaimPause = 20000;

// Holds the claim of the entry to_name of the folder to_fd: the write lock
// of the open file (F_OFD_SETLK) of its claim entry "<to_name>~new", which
// the kernel (or the file server) gives back when the process ends. The
// claim entry is the one the name now holds, not one removed meanwhile.
// On a file system without locks the claim is the claim entry made here
// exclusively. The claim entry's descriptor, or -1 with errno kept: ELOOP
// for a claim entry that is no regular file of one link, EBUSY when
// another program keeps the name claimed.
int claim(int to_fd, const std::string &claim_name) {
  for (int attempt = 0; attempt < kClaimTries; ++attempt) {
    if (attempt) usleep(kClaimPause);
    bool made = true;
    int fd = openat(to_fd, claim_name.c_str(),
                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
      made = false;
      fd = openat(to_fd, claim_name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd < 0 && errno == ENOENT) continue;  // its holder is done with it
    }
    if (fd < 0) return -1;
    struct stat st;
    const bool looked = fstat(fd, &st) == 0;
    if (looked && S_ISREG(st.st_mode) && st.st_nlink == 0) {
      close(fd);  // removed by its holder since it was opened
      continue;
    }
    if (!looked || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
      close(fd);
      errno = ELOOP;
      return -1;
    }
    struct flock whole;
    memset(&whole, 0, sizeof whole);
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_SETLK, &whole) != 0) {
      const int e = errno;
      if (e == EAGAIN || e == EACCES || e == EINTR) {  // another program holds it
        close(fd);
        continue;
      }
      // No locks on this file system: the claim entry made here is the claim.
      if (made) return fd;
      close(fd);
      continue;
    }
    struct stat now;
    if (fstatat(to_fd, claim_name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        now.st_dev == st.st_dev && now.st_ino == st.st_ino)
      return fd;
    close(fd);  // removed or replaced by its holder meanwhile
  }
  errno = EBUSY;
  return -1;
}

}  // namespace

void tev_nofollow_refuse_rename_flags(bool refuse) { rename_flags_refused = refuse; }

size_t tev_nofollow_walk_count() { return walks; }

const char tev_nofollow_claim_suffix[] = "~new";

int tev_nofollow_renameat_new(int from_fd, const char *from_name, int to_fd, const char *to_name) {
  if (rename_flags_refused) {
    errno = EINVAL;
  } else if (renameat2(from_fd, from_name, to_fd, to_name, RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
  // A file system without the flag (NFS, SMB, FUSE): the new name is
  // claimed first, then checked free and renamed to. The entry never has
  // two names (link() would give a file a second one for a moment, and no
  // file system takes it for a folder).
  const std::string claim_name = std::string(to_name) + tev_nofollow_claim_suffix;
  const int held = claim(to_fd, claim_name);
  if (held < 0) return -1;
  struct stat st;
  int rc = -1, e = 0;
  if (fstatat(to_fd, to_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
    e = EEXIST;
  } else if (errno != ENOENT) {
    e = errno;
  } else if (renameat(from_fd, from_name, to_fd, to_name) == 0) {
    rc = 0;
  } else {
    e = errno;
  }
  // The claim entry goes while it is held. One that stays (a removal the
  // file server refused) does no harm: the next claim of the name takes it
  // over, and the clean-up at the next start removes it.
  const bool gone = unlinkat(to_fd, claim_name.c_str(), 0) == 0 || errno == ENOENT;
  (void)gone;
  close(held);
  errno = e;
  return rc;
}

int tev_nofollow_rename_new(const char *from, const char *to, tev_el_estack *estack) {
  tev_nofollow_at a, b;
  if (tev_nofollow_parent(from, &a, estack) != 0 || tev_nofollow_parent(to, &b, estack) != 0)
    return -1;
  if (tev_nofollow_renameat_new(a.fd, a.name.c_str(), b.fd, b.name.c_str()) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s; %s", TEV_LOC, from, to,
                            tev_err_errno_text("renameat2()"));
    return -1;
  }
  return 0;
}

int tev_nofollow_lstat(const char *path, struct stat *st) {
  tev_nofollow_at at;
  if (tev_nofollow_parent(path, &at, nullptr) != 0) return -1;
  return fstatat(at.fd, at.name.c_str(), st, AT_SYMLINK_NOFOLLOW);
}

int tev_nofollow_unlink(const char *path) {
  tev_nofollow_at at;
  if (tev_nofollow_parent(path, &at, nullptr) != 0) return -1;
  return unlinkat(at.fd, at.name.c_str(), 0);
}

int tev_nofollow_rmdir(const char *path) {
  tev_nofollow_at at;
  if (tev_nofollow_parent(path, &at, nullptr) != 0) return -1;
  return unlinkat(at.fd, at.name.c_str(), AT_REMOVEDIR);
}

int tev_nofollow_remove_all_at(int dir_fd, const char *name, const char *path,
                               tev_el_estack *estack) {
  struct stat st;
  if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return 0;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("lstat()"));
    return 1;
  }
  if (!S_ISDIR(st.st_mode)) {
    if (unlinkat(dir_fd, name, 0) == 0 || errno == ENOENT) return 0;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("unlink()"));
    return 1;
  }
  const int fd = openat(dir_fd, name, kFolderFlags | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return 0;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("open()"));
    return 1;
  }
  DIR *dir = fdopendir(fd);
  if (!dir) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fdopendir()"));
    close(fd);
    return 1;
  }
  std::vector<std::string> names;
  while (struct dirent *e = readdir(dir))
    if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  int rc = 0;
  for (const std::string &n : names)
    if (tev_nofollow_remove_all_at(fd, n.c_str(), (std::string(path) + "/" + n).c_str(), estack) != 0)
      rc = 1;
  closedir(dir);
  if (rc != 0) return 1;
  if (unlinkat(dir_fd, name, AT_REMOVEDIR) == 0 || errno == ENOENT) return 0;
  TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("rmdir()"));
  return 1;
}

int tev_nofollow_remove_all(const char *path, tev_el_estack *estack) {
  tev_nofollow_at at;
  if (tev_nofollow_parent(path, &at, nullptr) != 0) {
    if (errno == ENOENT) return 0;  // its folder gone: nothing to remove
    return tev_nofollow_parent(path, &at, estack) != 0 ? 1 : 0;
  }
  return at.fd >= 0 ? tev_nofollow_remove_all_at(at.fd, at.name.c_str(), path, estack) : 0;
}

int tev_nofollow_share_at(int dir_fd, const char *name, const char *path, tev_el_estack *estack) {
  if (!tev_file_share_applies(path)) return 0;
  // Changed through a descriptor that only names the entry: nothing is
  // opened (a fifo waits for nobody, a file its owner may not read is
  // reached all the same).
  const int fd = openat(dir_fd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    if (e == ELOOP && is_link_at(dir_fd, name)) {
      push_link(estack, path);
    } else {
      errno = e;
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("open()"));
    }
    return 1;
  }
  struct stat st;
  int rc = 0;
  if (fstat(fd, &st) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fstat()"));
    rc = 1;
  } else if (S_ISLNK(st.st_mode)) {
    push_link(estack, path);
    rc = 1;
  } else if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
    rc = tev_file_share_fd(fd, path, estack);
  }
  close(fd);
  return rc;
}

int tev_nofollow_share(const char *path, tev_el_estack *estack) {
  if (!tev_file_share_applies(path)) return 0;
  tev_nofollow_at at;
  if (tev_nofollow_parent(path, &at, estack) != 0) return 1;
  return tev_nofollow_share_at(at.fd, at.name.c_str(), path, estack);
}
