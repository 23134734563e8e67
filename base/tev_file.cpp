/*
 * Acts on files and folders by path or by open descriptor; failures of most path operations go as
 * lines on the caller's error stack, with errno kept for decisions such as the EXDEV test. Path
 * operations mostly resolve a path to an open descriptor of its folder plus a last name
 * (tev_nofollow_at), so that later steps stay in that folder even if the path changes meanwhile.
 * One mutex guards the text of the last folder that resisted removal and the cached environment
 * values. Temporary names are returned in per-thread buffers that the thread's next call of the
 * same function overwrites.
 */
#include "tev_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_file_share.h"
#include "tev_mem.h"

char *tev_rmdir_failed_dir = nullptr;

#define PUSH_KEEP_ERRNO TEV_ERR_PUSH_KEEP_ERRNO

namespace {

// Built on first use, so it also works for callers that run during static initialisation. The
// mutex is not recursive: code that holds it must not call note_failed_dir or cached_env.
std::mutex &file_lock() {
  static std::mutex m;
  return m;
}

// Replaces the text of an earlier failure, so one string at most is owned here. Whoever frees it
// must also null the pointer, or the next call frees it a second time.
void note_failed_dir(const std::string &dir) {
  std::lock_guard<std::mutex> lock(file_lock());
  tev_free(tev_rmdir_failed_dir);
  tev_rmdir_failed_dir = tev_strdup(dir.c_str());
}

}  // namespace

// Joins in place: "ab\" plus line feed gives used = 4, cut back to 2, and the next fgets writes
// from offset 2 over the terminator. A line longer than the buffer comes back in pieces, since a
// piece without a line feed ends the loop. With size 1 there is no room for a character and the
// result is null.
char *tev_fgets_cont(char *buffer, int size, FILE *in) {
  if (!buffer || size <= 0 || !in) return nullptr;
  buffer[0] = '\0';
  size_t used = 0;
  bool any = false;
  while (used + 1 < static_cast<size_t>(size)) {
    if (!fgets(buffer + used, size - static_cast<int>(used), in)) break;
    any = true;
    used += strlen(buffer + used);
    if (used >= 2 && buffer[used - 1] == '\n' && buffer[used - 2] == '\\') {
      buffer[used -= 2] = '\0';
      continue;
    }
    if (used >= 3 && buffer[used - 1] == '\n' && buffer[used - 2] == '\r' &&
        buffer[used - 3] == '\\') {
      buffer[used -= 3] = '\0';
      continue;
    }
    break;
  }
  // Tells end of file from an empty result: a last line of just a backslash and line feed joins to
  // "" and is still returned.
  return any ? buffer : nullptr;
}

// EINTR means that nothing was transferred, so repeating the call writes no byte twice. The result
// can still be less than count; tev_write_all handles that.
ssize_t tev_write_eintr(int fd, const void *buffer, size_t count) {
  ssize_t n;
  do n = write(fd, buffer, count);
  while (n < 0 && errno == EINTR);
  return n;
}

ssize_t tev_read_eintr(int fd, void *buffer, size_t count) {
  ssize_t n;
  do n = read(fd, buffer, count);
  while (n < 0 && errno == EINTR);
  return n;
}

// Continues after short writes: if 60 of 100 bytes are taken, the next call starts at offset 60
// with 40 left. After a failure the caller does not learn how much was written, so success is
// tested by comparing the result with count.
ssize_t tev_write_all(int fd, const void *data, size_t count) {
  const char *p = static_cast<const char *>(data);
  size_t done = 0;
  while (done < count) {
    ssize_t n = tev_write_eintr(fd, p + done, count - done);
    if (n <= 0) return n;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(count);
}

// A result below size means end of file. An error after some data gives the negative result, and
// the number of bytes already read is not reported.
ssize_t tev_read_all(int fd, void *buffer, size_t size) {
  char *p = static_cast<char *>(buffer);
  size_t done = 0;
  while (done < size) {
    ssize_t n = tev_read_eintr(fd, p + done, size - done);
    if (n < 0) return n;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

int tev_unlink(const char *path, tev_el_estack *estack) {
  // The folders on the way below a shared data directory are not followed.
  int rc = tev_nofollow_unlink(path);
  if (rc != 0) PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("unlink()"));
  return rc;
}

int tev_mkdir(const char *path, int mode, tev_el_estack *estack) {
  return tev_nofollow_mkdir(path, static_cast<mode_t>(mode), estack);
}

int tev_mkdir_p(const char *path, int mode, tev_el_estack *estack) {
  return tev_nofollow_mkdir_p(path, static_cast<mode_t>(mode), estack);
}

int tev_cp(const char *from, const char *to, tev_el_estack *estack) {
  struct stat src, dst;
  const int in = tev_nofollow_open(from, O_RDONLY, 0, estack);
  if (in < 0) return 1;
  if (fstat(in, &src) != 0 || !S_ISREG(src.st_mode)) {
    PUSH_KEEP_ERRNO(estack, "%s: %s; not a regular file", TEV_LOC, from);
    close(in);
    return 1;
  }
  // The target is replaced where it stands (truncated, not followed below a
  // shared data directory), or made new.
  const int out = tev_nofollow_open(to, O_WRONLY | O_CREAT, tev_file_share_own_file_mode(to), estack);
  if (out < 0) {
    close(in);
    return 1;
  }
  // The target was opened without O_TRUNC so that this test comes before ftruncate: truncating
  // first would empty the source when both paths lead to one file. Device and inode match however
  // the paths are spelled.
  if (fstat(out, &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) {
    PUSH_KEEP_ERRNO(estack, "%s: %s; source and target are the same file", TEV_LOC, to);
    close(in);
    close(out);
    return 1;
  }
  int rc = 0;
  if (ftruncate(out, 0) != 0) {
    PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, to, tev_err_errno_text("ftruncate()"));
    rc = 1;
  }
  static constexpr size_t kBlock = 64 * 1024;
  char *block = static_cast<char *>(tev_malloc(kBlock));
  // Starts at 0 so that a skipped loop, after a failed ftruncate, is not taken for a read error
  // below.
  ssize_t n = 0;
  while (rc == 0 && (n = tev_read_eintr(in, block, kBlock)) > 0) {
    if (tev_write_all(out, block, static_cast<size_t>(n)) != n) {
      PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, to, tev_err_errno_text("write()"));
      rc = 1;
    }
  }
  tev_free(block);
  if (n < 0 && rc == 0) {
    PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, from, tev_err_errno_text("read()"));
    rc = 1;
  }
  close(in);
  // Some file systems report a delayed write error only at close, so its result counts as well.
  if (close(out) != 0 && rc == 0) {
    PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, to, tev_err_errno_text("close()"));
    rc = 1;
  }
  return rc;
}

// Across file systems: copy beside the target, flush, rename over it, then
// remove the source. The target is never missing in between. Below a shared
// data directory the copy is made and renamed in the target folder's
// descriptor.
static int rename_by_copy(const char *from, const char *to, tev_el_estack *estack) {
  tev_nofollow_at at;
  if (tev_nofollow_parent(to, &at, estack) != 0) return 1;
  const int in = tev_nofollow_open(from, O_RDONLY, 0, estack);
  if (in < 0) return 1;
  struct stat st;
  std::string tmp;
  int fd = -1;
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    PUSH_KEEP_ERRNO(estack, "%s: %s; not a regular file", TEV_LOC, from);
  } else {
    // Made in the target's own folder, which keeps the final renameat within one file system.
    fd = tev_nofollow_mkstemp_at(at, ".tev_rename_", nullptr, tev_file_share_own_file_mode(to),
                                 &tmp, estack);
  }
  int rc = fd < 0 ? 1 : 0;
  static constexpr size_t kBlock = 64 * 1024;
  char *block = rc == 0 ? static_cast<char *>(tev_malloc(kBlock)) : nullptr;
  ssize_t n = 0;
  while (rc == 0 && (n = tev_read_eintr(in, block, kBlock)) > 0)
    if (tev_write_all(fd, block, static_cast<size_t>(n)) != n) rc = 1;
  tev_free(block);
  close(in);
  if (rc == 0 && n < 0) rc = 1;
  // All this comes before the rename, so the target's name never passes to a file whose mode or
  // data is unfinished. The mask keeps the permission bits and drops the file type: 0100644
  // becomes 0644.
  if (rc == 0 && (fchmod(fd, tev_file_share_file_mode(to, st.st_mode & 07777)) != 0 ||
                  tev_file_share_fd(fd, to, estack) != 0 || fsync(fd) != 0))
    rc = 1;
  if (rc != 0 && fd >= 0)
    PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, to, tev_err_errno_text("copy"));
  // close stands before the test of rc so that the descriptor is also released after an earlier
  // failure.
  if (fd >= 0 && close(fd) != 0 && rc == 0) {
    PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, to, tev_err_errno_text("close()"));
    rc = 1;
  }
  if (rc == 0 && renameat(at.fd, tmp.c_str(), at.fd, at.name.c_str()) != 0) {
    PUSH_KEEP_ERRNO(estack, "%s: %s; %s; %s", TEV_LOC, tmp.c_str(), to, tev_err_errno_text("rename()"));
    rc = 1;
  }
  if (rc != 0) {
    // tmp is filled in only when the temporary file was made, so an empty name means there is
    // nothing to remove.
    if (!tmp.empty()) unlinkat(at.fd, tmp.c_str(), 0);
    PUSH_KEEP_ERRNO(estack, "%s: tev_cp() fails, '%s', '%s'", TEV_LOC, from, to);
    return 1;
  }
  tev_nofollow_unlink(from);
  return 0;
}

// The first try gets no stack: EXDEV is not yet a failure, and the copy may still succeed. errno
// from that try decides between copying and reporting.
int tev_rename(const char *from, const char *to, tev_el_estack *estack) {
  // A file moved into a shared data directory is opened to its group (best
  // effort: one of another user keeps its mode).
  if (tev_nofollow_rename(from, to, nullptr) == 0) {
    tev_nofollow_share(to, nullptr);
    return 0;
  }
  if (errno == EXDEV) return rename_by_copy(from, to, estack);
  PUSH_KEEP_ERRNO(estack, "%s: %s; %s; %s", TEV_LOC, from, to, tev_err_errno_text("rename()"));
  return 1;
}

// Removes the directory name below parent_fd with everything in it. Every step
// works on descriptors opened without following links.
static int rm_tree_at(int parent_fd, const char *name, const std::string &path,
                      tev_el_estack *estack) {
  int fd = openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("open()"));
    return 1;
  }
  // On success the stream owns fd and closedir closes it; only a failed fdopendir leaves it to be
  // closed here. Each level of the recursion keeps one descriptor open.
  DIR *dir = fdopendir(fd);
  if (!dir) {
    PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("fdopendir()"));
    close(fd);
    return 1;
  }
  int rc = 0;
  for (;;) {
    // readdir returns null both at the end and on error, and only errno tells them apart. The loop
    // body can change errno, so it is cleared on each pass.
    errno = 0;
    struct dirent *e = readdir(dir);
    if (!e) {
      if (errno != 0) {
        PUSH_KEEP_ERRNO(estack, "%s: %s", TEV_LOC, tev_err_errno_text("readdir()"));
        rc = 1;
      }
      break;
    }
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    std::string child = path + "/" + e->d_name;
    struct stat st;
    // Looks at the entry itself, so a link to a folder is unlinked below rather than entered.
    if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, child.c_str(), tev_err_errno_text("lstat()"));
      rc = 1;
      break;
    }
    if (S_ISDIR(st.st_mode)) {
      if (rm_tree_at(fd, e->d_name, child, estack) != 0) {
        PUSH_KEEP_ERRNO(estack, "%s: tev_rmdir() fails", TEV_LOC);
        rc = 1;
        break;
      }
    } else if (unlinkat(fd, e->d_name, 0) != 0) {
      // Notes the folder that holds the entry, not the entry: if /a/b/c cannot be unlinked, the
      // text is /a/b.
      note_failed_dir(path);
      PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, child.c_str(), tev_err_errno_text("unlink()"));
      rc = 1;
      break;
    }
  }
  closedir(dir);
  if (rc) return rc;
  if (unlinkat(parent_fd, name, AT_REMOVEDIR) != 0) {
    // Both codes mean that the folder is not empty, for example because an entry was added after
    // the loop had read it.
    if (errno == ENOTEMPTY || errno == EEXIST) note_failed_dir(path);
    PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("rmdir()"));
    return 1;
  }
  return 0;
}

int tev_rmdir(const char *path, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(path);
  struct stat st;
  if (lstat(path, &st) != 0) {
    PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("lstat()"));
    return 1;
  }
  if (!S_ISDIR(st.st_mode)) {
    PUSH_KEEP_ERRNO(estack, "%s: %s; not a directory", TEV_LOC, path);
    return 1;
  }
  // From the folder that holds it, opened without following a link below a
  // shared data directory: a folder on the way that another clerk replaced
  // by a link never leads the removal elsewhere.
  tev_nofollow_at at;
  if (tev_nofollow_parent(path, &at, estack) != 0) return 1;
  return rm_tree_at(at.fd, at.name.c_str(), path, estack);
}

// An empty argument or an empty TMPDIR counts as not given. Trailing slashes go, so "/tmp//"
// becomes "/tmp", but a lone "/" stays.
const char *tev_tmpdir(const char *directory) {
  thread_local char buf[512];
  const char *dir = directory;
  if (!dir || !*dir) dir = getenv("TMPDIR");
  if (!dir || !*dir) dir = "/tmp";
  size_t n = strlen(dir);
  while (n > 1 && dir[n - 1] == '/') n--;  // no trailing separator
  // A folder cut to 511 characters leaves no room for a name, so temp_template fails with
  // ENAMETOOLONG instead of using the shortened folder.
  if (n >= sizeof buf) n = sizeof buf - 1;
  memcpy(buf, dir, n);
  buf[n] = '\0';
  return buf;
}

namespace {

// "<folder>/<prefix>XXXXXX<suffix>", or false when it does not fit 512 bytes.
bool temp_template(char *buf, size_t size, const char *directory, const char *prefix,
                   const char *suffix) {
  int n = snprintf(buf, size, "%s/%sXXXXXX%s", tev_tmpdir(directory), prefix ? prefix : "TEV_",
                   suffix ? suffix : "");
  // snprintf returns the length it needed without the terminator: with size 512, 511 fits and 512
  // does not.
  if (n < 0 || static_cast<size_t>(n) >= size) {
    errno = ENAMETOOLONG;
    return false;
  }
  return true;
}

}  // namespace

const char *tev_tempnam(const char *directory, const char *prefix, const char *suffix) {
  thread_local char buf[512];
  if (!temp_template(buf, sizeof buf, directory, prefix, suffix)) return nullptr;
  tev_nofollow_at at;
  if (tev_nofollow_parent(buf, &at, nullptr) != 0) return nullptr;
  std::string name;
  const int fd = tev_nofollow_mkstemp_at(at, prefix ? prefix : "TEV_", suffix,
                                         tev_file_share_own_file_mode(buf), &name, nullptr);
  if (fd < 0) return nullptr;
  close(fd);
  // The random name is as long as the template's, since both use the same prefix default and
  // suffix, so it is laid over it in place. For "/tmp/TEV_XXXXXX", 15 - 10 = 5 is where the name
  // starts.
  const size_t folder = strlen(buf) - at.name.size();
  memcpy(buf + folder, name.c_str(), name.size());
  return buf;
}

const char *tev_tmpnam() { return tev_tempnam(nullptr, nullptr, nullptr); }

const char *tev_tempdir_new(const char *directory, const char *prefix, const char *suffix) {
  thread_local char buf[512];
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; attempt++) {
    if (!temp_template(buf, sizeof buf, directory, prefix, suffix)) return nullptr;
    // Points at the first X: for "/tmp/TEV_XXXXXX" that is 4 + 1 + 4 = 9. The prefix default must
    // match the one in temp_template.
    char *x = buf + strlen(tev_tmpdir(directory)) + 1 + strlen(prefix ? prefix : "TEV_");
    unsigned char rnd[6];
    if (getrandom(rnd, sizeof rnd, 0) != sizeof rnd) return nullptr;
    // The array size less its terminator is 62, so a byte of 200 gives index 14, the letter o.
    for (int i = 0; i < 6; i++) x[i] = letters[rnd[i] % (sizeof letters - 1)];
    tev_nofollow_at at;
    if (tev_nofollow_parent(buf, &at, nullptr) != 0) return nullptr;
    if (mkdirat(at.fd, at.name.c_str(), tev_file_share_own_dir_mode(buf)) == 0)
      return tev_nofollow_share_at(at.fd, at.name.c_str(), buf, nullptr) == 0 ? buf : nullptr;
    // mkdirat fails if the name exists in any form, so success means that the folder is new. Only
    // a taken name is worth another try.
    if (errno != EEXIST) return nullptr;
  }
  errno = EEXIST;
  return nullptr;
}

// Keeps a copy, because a later change of the environment may invalidate getenv's pointer. An
// unset variable is not cached and is looked up again next time. Each name needs its own cache
// pointer; the copy is not freed here, so callers may hold on to the result.
static const char *cached_env(const char *name, char **cache) {
  std::lock_guard<std::mutex> lock(file_lock());
  if (!*cache) {
    const char *v = getenv(name);
    if (v) *cache = tev_strdup(v);
  }
  return *cache;
}

const char *wd_home() {
  static char *cache = nullptr;
  return cached_env("WD_HOME", &cache);
}

const char *wd_lohn_home() {
  static char *cache = nullptr;
  return cached_env("LOHN_HOME", &cache);
}
