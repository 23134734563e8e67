#include "tev_file_stamp.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_mem.h"
#include "tev_sha256.h"

namespace {

using identity = std::tuple<dev_t, ino_t, off_t, long long, long>;
using inode = std::pair<dev_t, ino_t>;

// The versions this process wrote: the last one of each inode, and the
// order they were noted in, so that the oldest is forgotten first.
struct own_store {
  struct entry {
    tev_file_stamp version;
    unsigned long long seq = 0;
  };
  std::map<inode, entry> by_inode;
  std::map<unsigned long long, inode> by_age;
  unsigned long long next = 0;
};

std::mutex own_mutex;
own_store &own_versions() {
  static own_store versions;
  return versions;
}

identity identity_of(const tev_file_stamp &s) {
  return {s.dev, s.ino, s.size, s.mtime_sec, s.mtime_nsec};
}

// The noted own version of the inode of version, when its identity is that
// of version.
bool find_own(const tev_file_stamp &version, tev_file_stamp *own) {
  if (!version.exists) return false;
  std::lock_guard<std::mutex> hold(own_mutex);
  const own_store &store = own_versions();
  const auto it = store.by_inode.find({version.dev, version.ino});
  if (it == store.by_inode.end() || identity_of(it->second.version) != identity_of(version))
    return false;
  *own = it->second.version;
  return true;
}

void fill(tev_file_stamp *stamp, const struct stat &st) {
  stamp->exists = true;
  stamp->dev = st.st_dev;
  stamp->ino = st.st_ino;
  stamp->size = st.st_size;
  stamp->mtime_sec = st.st_mtim.tv_sec;
  stamp->mtime_nsec = st.st_mtim.tv_nsec;
  stamp->owner = st.st_uid;
  stamp->mode = st.st_mode;
}

// The identity of the file's folder, open as dir_fd.
void fill_dir(tev_file_stamp *stamp, int dir_fd) {
  struct stat st;
  if (fstat(dir_fd, &st) != 0) return;
  stamp->has_dir = true;
  stamp->dir_dev = st.st_dev;
  stamp->dir_ino = st.st_ino;
  stamp->dir_owner = st.st_uid;
  stamp->dir_mtime_sec = st.st_mtim.tv_sec;
}

// "von Benutzer \"name\" am ... um ... Uhr" of an owner and a time.
std::string made_by(uid_t owner, long long when_sec) {
  std::string who;
  struct passwd pw, *found = nullptr;
  std::vector<char> buf(16384);
  if (getpwuid_r(owner, &pw, buf.data(), buf.size(), &found) == 0 && found && pw.pw_name)
    who = std::string("\"") + pw.pw_name + "\"";
  else
    who = "Nr. " + std::to_string(owner);
  const time_t t = static_cast<time_t>(when_sec);
  struct tm tm;
  char when[64] = "";
  if (localtime_r(&t, &tm)) strftime(when, sizeof when, "am %d.%m.%Y um %H:%M:%S Uhr", &tm);
  return "von Benutzer " + who + " " + when;
}

// Most bytes a reader takes into memory with the stamp (the parsers take an
// int length).
constexpr size_t kMaxBytes = size_t{1} << 30;

// The digest of what fd holds from its start, and those bytes in *bytes
// when bytes is set; 0, or 1 with a line pushed.
int digest_of(int fd, const char *path, unsigned char out[TEV_SHA256_DIGESTSIZE],
              std::string *bytes, tev_el_estack *estack) {
  tev_sha256 *ctx = tev_sha256_new(estack);
  if (!ctx) {
    tev_err_push(estack, -1, "%s: tev_sha256_new() fails", TEV_LOC);
    return 1;
  }
  std::vector<char> buf(64 * 1024);
  int rc = 0;
  for (;;) {
    const ssize_t n = read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("read()"));
      rc = 1;
      break;
    }
    if (n == 0) break;
    if (bytes) {
      if (bytes->size() + static_cast<size_t>(n) > kMaxBytes) {
        tev_err_push(estack, -1, "%s: %s; the file is larger than %zu bytes", TEV_LOC, path,
                     kMaxBytes);
        rc = 1;
        break;
      }
      bytes->append(buf.data(), static_cast<size_t>(n));
    }
    if (tev_sha256_update(ctx, buf.data(), static_cast<int>(n)) != 0) {
      tev_err_push(estack, -1, "%s: tev_sha256_update() fails", TEV_LOC);
      rc = 1;
      break;
    }
  }
  unsigned len = 0;
  if (rc == 0 && tev_sha256_final(ctx, out, &len) != 0) {
    tev_err_push(estack, -1, "%s: tev_sha256_final() fails", TEV_LOC);
    rc = 1;
  }
  tev_sha256_free(ctx);
  return rc;
}

}  // namespace

namespace {

int take(const char *path, bool digest, std::string *bytes, tev_file_stamp *stamp,
         tev_el_estack *estack) {
  TEV_ASSERT(path && stamp);
  *stamp = tev_file_stamp();
  if (bytes) bytes->clear();
  struct timespec seen;
  if (clock_gettime(CLOCK_REALTIME, &seen) == 0) {
    stamp->seen_sec = seen.tv_sec;
    stamp->seen_nsec = seen.tv_nsec;
  }
  // The file's folder, looked up once for the operation (no link followed
  // on the way below a shared data directory); the file by name in it.
  tev_nofollow_at at;
  tev_el_estack *local = tev_err_new();
  if (tev_nofollow_parent(path, &at, local) != 0) {
    const int e = errno;
    int rc = 0;
    if (e == ENOENT || e == ENOTDIR) {
      stamp->taken = true;  // no folder: no file
    } else {
      tev_err_move(estack, local);
      errno = e;
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("open()"));
      rc = 1;
    }
    tev_err_free(local);
    return rc;
  }
  tev_err_free(local);
  fill_dir(stamp, at.fd);
  struct stat st;
  if (fstatat(at.fd, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      stamp->taken = true;
      return 0;
    }
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("lstat()"));
    return 1;
  }
  fill(stamp, st);
  stamp->taken = true;
  if (!digest || !S_ISREG(st.st_mode)) return 0;
  // Read as every reader below the data directory reads (nothing but a
  // regular file of one name taken).
  const int fd = tev_nofollow_open_read_at(at, nullptr);
  if (fd < 0) {
    // Gone or replaced by a link since, or refused to every reader: the
    // identity alone tells.
    if (errno == ENOENT || errno == ELOOP) return 0;
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("open()"));
    return 1;
  }
  int rc = 0;
  if (!bytes) {
    rc = tev_file_stamp_of_fd(fd, at.fd, true, stamp, estack);
  } else {
    // The bytes digested are the bytes the caller gets: one read.
    struct stat opened;
    if (fstat(fd, &opened) != 0) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fstat()"));
      rc = 1;
    } else {
      fill(stamp, opened);  // replaced between the two looks: the file read
      if (opened.st_size > 0) bytes->reserve(std::min(static_cast<size_t>(opened.st_size), kMaxBytes));
      rc = digest_of(fd, path, stamp->digest, bytes, estack);
      stamp->has_digest = rc == 0;
      struct stat after;
      if (rc == 0 && fstat(fd, &after) == 0) fill(stamp, after);
    }
    if (rc != 0) bytes->clear();
  }
  close(fd);
  return rc;
}

}  // namespace

int tev_file_stamp_of_fd(int fd, int dir_fd, bool digest, tev_file_stamp *stamp,
                         tev_el_estack *estack) {
  TEV_ASSERT(stamp);
  const tev_file_stamp before = *stamp;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("fstat()"));
    return 1;
  }
  fill(stamp, st);
  stamp->taken = true;
  if (dir_fd >= 0) fill_dir(stamp, dir_fd);
  stamp->seen_sec = before.seen_sec;
  stamp->seen_nsec = before.seen_nsec;
  if (!digest || !S_ISREG(st.st_mode)) return 0;
  if (lseek(fd, 0, SEEK_SET) != 0) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("lseek()"));
    return 1;
  }
  tev_el_estack *local = estack ? nullptr : tev_err_new();
  const int rc = digest_of(fd, "-", stamp->digest, nullptr, estack ? estack : local);
  tev_err_free(local);
  if (rc != 0) return 1;
  stamp->has_digest = true;
  // Written to while it was read: its time tells a later check.
  struct stat after;
  if (fstat(fd, &after) == 0) fill(stamp, after);
  return 0;
}

int tev_file_stamp_take(const char *path, bool digest, tev_file_stamp *stamp,
                        tev_el_estack *estack) {
  return take(path, digest, nullptr, stamp, estack);
}

int tev_file_stamp_read(const char *path, std::string *bytes, tev_file_stamp *stamp,
                        tev_el_estack *estack) {
  TEV_ASSERT(bytes);
  return take(path, true, bytes, stamp, estack);
}

bool tev_file_stamp_same(const tev_file_stamp &a, const tev_file_stamp &b) {
  if (a.exists != b.exists) return false;
  return !a.exists || identity_of(a) == identity_of(b);
}

int tev_file_stamp_check(const char *path, const tev_file_stamp &read, tev_file_stamp *now,
                         tev_el_estack *estack) {
  if (now) *now = tev_file_stamp();
  if (!read.taken) return 0;
  // The file as it is, with its digest (records are small): the bytes
  // tell whatever the times on a file server say.
  tev_file_stamp current;
  if (tev_file_stamp_take(path, true, &current, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_file_stamp_take() fails", TEV_LOC);
    return 1;
  }
  auto agrees = [&current](const tev_file_stamp &version) {
    return !version.has_digest ||
           (current.has_digest && memcmp(current.digest, version.digest, sizeof current.digest) == 0);
  };
  // The version read (same identity and bytes), a version this process
  // wrote itself, or the bytes read under another identity (copied back).
  bool same = tev_file_stamp_same(read, current) && (!read.exists || agrees(read));
  tev_file_stamp own;
  if (!same && find_own(current, &own)) same = agrees(own);
  if (!same && read.exists && read.has_digest && current.exists && current.size == read.size)
    same = agrees(read);
  if (now) *now = current;
  if (same) return 0;
  // A link in the file's place is no version of another program: refused
  // and named as a link, as every writer does.
  if (current.exists && S_ISLNK(current.mode)) {
    errno = ELOOP;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s", TEV_LOC, tev_nofollow_link_text(path).c_str());
    return 1;
  }
  // Its folder gone as well (a period removed or moved): nothing to keep,
  // and the write fails on its own with what is missing.
  if (!current.exists && !current.has_dir) return 0;
  const std::string p(path);
  const size_t slash = p.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
  if (read.has_dir && current.has_dir &&
      (read.dir_dev != current.dir_dev || read.dir_ino != current.dir_ino)) {
    // Not this file: its folder was put in place of the one read from (an
    // import, a restore, another clerk's program).
    tev_err_push(estack, TEV_ERR_FILE_CHANGED,
                 "Der Ordner %s wurde seit dem Lesen der Datei %s in einem anderen Programm durch "
                 "einen anderen ersetzt (%s)",
                 dir.c_str(), p.substr(slash + 1).c_str(),
                 made_by(current.dir_owner, current.dir_mtime_sec).c_str());
    return 1;
  }
  if (!current.exists)
    tev_err_push(estack, TEV_ERR_FILE_CHANGED,
                 "Die Datei %s wurde seit dem Lesen in einem anderen Programm gelöscht", path);
  else if (!read.exists)
    tev_err_push(estack, TEV_ERR_FILE_CHANGED,
                 "Die Datei %s wurde inzwischen in einem anderen Programm angelegt (%s)", path,
                 tev_file_stamp_change_text(current).c_str());
  else
    tev_err_push(estack, TEV_ERR_FILE_CHANGED,
                 "Die Datei %s wurde seit dem Lesen in einem anderen Programm geändert (%s)",
                 path, tev_file_stamp_change_text(current).c_str());
  return 1;
}

std::string tev_file_stamp_change_text(const tev_file_stamp &now) {
  if (!now.exists) return "gelöscht";
  return made_by(now.owner, now.mtime_sec);
}

std::string tev_file_stamp_changed_line(const tev_el_estack *estack) {
  for (const tev_el_estack *e = estack ? estack->top : nullptr; e; e = e->next)
    if (e->code == TEV_ERR_FILE_CHANGED && e->text) return e->text;
  return {};
}

void tev_file_stamp_note_own(const tev_file_stamp &written) {
  if (!written.exists) return;
  std::lock_guard<std::mutex> hold(own_mutex);
  own_store &store = own_versions();
  const inode key{written.dev, written.ino};
  const auto it = store.by_inode.find(key);
  if (it != store.by_inode.end()) {
    store.by_age.erase(it->second.seq);
    store.by_inode.erase(it);
  }
  while (store.by_inode.size() >= tev_file_stamp_own_max && !store.by_age.empty()) {
    store.by_inode.erase(store.by_age.begin()->second);
    store.by_age.erase(store.by_age.begin());
  }
  const unsigned long long seq = store.next++;
  store.by_inode[key] = {written, seq};
  store.by_age[seq] = key;
}

bool tev_file_stamp_is_own(const tev_file_stamp &version) {
  tev_file_stamp own;
  if (!find_own(version, &own)) return false;
  if (!own.has_digest) return true;
  return version.has_digest && memcmp(version.digest, own.digest, sizeof own.digest) == 0;
}

size_t tev_file_stamp_own_count() {
  std::lock_guard<std::mutex> hold(own_mutex);
  return own_versions().by_inode.size();
}

int tev_file_stamp_lock(const char *path, int *fd, tev_el_estack *estack) {
  TEV_ASSERT(path && fd);
  *fd = -1;
  // About five seconds for another program's save, then a clear refusal.
  constexpr int kTries = 250;
  constexpr useconds_t kPause = 20000;
  // The file by name in its folder, looked up once for the save; looked at
  // before it is opened (a fifo or a file with a second name is no file to
  // lock: the writer refuses it by name).
  tev_nofollow_at at;
  if (tev_nofollow_parent(path, &at, nullptr) != 0) return 0;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const int named = openat(at.fd, at.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (named < 0) return 0;  // not there: nothing to replace
    if (fstat(named, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
      close(named);
      return 0;
    }
    const std::string proc = "/proc/self/fd/" + std::to_string(named);
    int f = open(proc.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (f < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
      f = open(proc.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    close(named);
    // No right to it: no lock to take; the writer reports what it cannot do.
    if (f < 0) return 0;
    // A lock of the open file (not of the process), which network file
    // systems carry to the other computers as the data directory's lock.
    struct flock whole;
    memset(&whole, 0, sizeof whole);
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fcntl(f, F_OFD_SETLK, &whole) != 0) {
      const int e = errno;
      close(f);
      // Opened read-only (no right to write it: EBADF), or a file system
      // without locks: written without one. EAGAIN or EACCES: another
      // program holds it.
      if (e != EAGAIN && e != EACCES && e != EINTR) return 0;
      usleep(kPause);
      continue;
    }
    // Replaced while the lock was awaited: the lock of the file now there.
    struct stat cur;
    if (fstatat(at.fd, at.name.c_str(), &cur, AT_SYMLINK_NOFOLLOW) == 0 &&
        cur.st_dev == st.st_dev && cur.st_ino == st.st_ino) {
      *fd = f;
      return 0;
    }
    close(f);
  }
  tev_err_push(estack, -1,
               "%s: Die Datei %s wird gerade von einem anderen Programm gespeichert; bitte "
               "versuchen Sie es gleich noch einmal.",
               TEV_LOC, path);
  return 1;
}

void tev_file_stamp_unlock(int fd) {
  // Closing the descriptor releases the lock of the open file.
  if (fd >= 0) close(fd);
}
