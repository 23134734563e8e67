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

// A version whose time lies less than this before the moment it was looked
// at may share its time with a later write: FAT keeps two seconds, and the
// clock of a file server may differ from this computer's by a little.
constexpr long long kRacySeconds = 3;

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
  // Taken before the file is looked at: a version written after this moment
  // has a later time on a clock that agrees with this one.
  struct timespec seen;
  if (clock_gettime(CLOCK_REALTIME, &seen) == 0) {
    stamp->seen_sec = seen.tv_sec;
    stamp->seen_nsec = seen.tv_nsec;
  }
  struct stat st;
  if (lstat(path, &st) != 0) {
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
  // Read as every reader below the data directory reads (no link followed
  // on the way, nothing but a regular file of one name taken).
  const int fd = tev_nofollow_open_read(path, nullptr);
  if (fd < 0) {
    // Gone or replaced by a link since, or refused to every reader: the
    // identity alone tells.
    if (errno == ENOENT || errno == ELOOP) return 0;
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("open()"));
    return 1;
  }
  struct stat at;
  int rc = 0;
  if (fstat(fd, &at) != 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fstat()"));
    rc = 1;
  } else if (S_ISREG(at.st_mode)) {
    // Replaced between the two looks: the stamp is that of the file read.
    fill(stamp, at);
    if (bytes && at.st_size > 0) bytes->reserve(std::min(static_cast<size_t>(at.st_size), kMaxBytes));
    rc = digest_of(fd, path, stamp->digest, bytes, estack);
    stamp->has_digest = rc == 0;
    // Written to while it was read: its time tells a later check.
    struct stat after;
    if (rc == 0 && fstat(fd, &after) == 0) fill(stamp, after);
  }
  close(fd);
  if (rc != 0 && bytes) bytes->clear();
  return rc;
}

}  // namespace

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

bool tev_file_stamp_is_racy(const tev_file_stamp &stamp) {
  if (!stamp.exists) return false;
  const long long sec = stamp.mtime_sec + kRacySeconds;
  return sec > stamp.seen_sec || (sec == stamp.seen_sec && stamp.mtime_nsec >= stamp.seen_nsec);
}

int tev_file_stamp_check(const char *path, const tev_file_stamp &read, tev_file_stamp *now,
                         tev_el_estack *estack) {
  tev_file_stamp current;
  if (now) *now = tev_file_stamp();
  if (!read.taken) return 0;
  if (tev_file_stamp_take(path, false, &current, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_file_stamp_take() fails", TEV_LOC);
    return 1;
  }
  // The digest of the file as it is, taken once where one is needed.
  bool digested = false;
  auto agrees = [&](const unsigned char *digest, bool *same) {
    if (!digested) {
      tev_file_stamp bytes;
      if (tev_file_stamp_take(path, true, &bytes, estack) != 0) {
        tev_err_push(estack, -1, "%s: tev_file_stamp_take() fails", TEV_LOC);
        return 1;
      }
      current = bytes;
      digested = true;
    }
    *same = current.has_digest && memcmp(current.digest, digest, sizeof current.digest) == 0;
    return 0;
  };
  bool same = false;
  if (tev_file_stamp_same(read, current)) {
    // The same identity: the version read, unless its time was racy (then
    // the bytes tell).
    if (read.exists && read.has_digest && tev_file_stamp_is_racy(read)) {
      if (agrees(read.digest, &same) != 0) return 1;
    } else {
      same = true;
    }
  }
  tev_file_stamp own;
  if (!same && find_own(current, &own)) {
    if (own.has_digest && tev_file_stamp_is_racy(own)) {
      if (agrees(own.digest, &same) != 0) return 1;
    } else {
      same = true;
    }
  }
  // The same bytes under another identity (a version copied back).
  if (!same && read.exists && read.has_digest && current.exists && current.size == read.size &&
      agrees(read.digest, &same) != 0)
    return 1;
  if (now) *now = current;
  if (same) return 0;
  // A link in the file's place is no version of another program: refused
  // and named as a link, as every writer does.
  struct stat entry;
  if (current.exists && lstat(path, &entry) == 0 && S_ISLNK(entry.st_mode)) {
    errno = ELOOP;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s", TEV_LOC, tev_nofollow_link_text(path).c_str());
    return 1;
  }
  if (!current.exists) {
    // Its folder gone as well (a period removed or moved): nothing to keep,
    // and the write fails on its own with what is missing.
    const std::string p(path);
    const size_t slash = p.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0 && errno == ENOENT) return 0;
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
  std::string who;
  struct passwd pw, *found = nullptr;
  std::vector<char> buf(16384);
  if (getpwuid_r(now.owner, &pw, buf.data(), buf.size(), &found) == 0 && found && pw.pw_name)
    who = std::string("\"") + pw.pw_name + "\"";
  else
    who = "Nr. " + std::to_string(now.owner);
  const time_t t = static_cast<time_t>(now.mtime_sec);
  struct tm tm;
  char when[64] = "";
  if (localtime_r(&t, &tm)) strftime(when, sizeof when, "am %d.%m.%Y um %H:%M:%S Uhr", &tm);
  return "von Benutzer " + who + " " + when;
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
  if (!own.has_digest || !tev_file_stamp_is_racy(own)) return true;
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
  for (int attempt = 0; attempt < kTries; ++attempt) {
    int f = open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (f < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
      f = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // Not there (nothing to replace), a link or no right: no lock to take;
    // the writer reports what it cannot do.
    if (f < 0) return 0;
    struct stat st;
    if (fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(f);
      return 0;
    }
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
    if (lstat(path, &cur) == 0 && cur.st_dev == st.st_dev && cur.st_ino == st.st_ino) {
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
