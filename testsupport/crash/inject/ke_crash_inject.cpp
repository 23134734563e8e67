// Fault injector for the crash tests, loaded into an unmodified program or
// tool with LD_PRELOAD. It counts the file-changing calls of the process that
// touch one folder and, at the N-th, ends the process at once (SIGKILL, no
// clean-up) or makes that call fail with ENOSPC or EIO.
//
// Settings (environment):
//   KE_CRASH_DIR    the folder whose files count (absolute); unset: nothing counts
//   KE_CRASH_AT     N, the call that faults (1 is the first); unset or 0: count only
//   KE_CRASH_MODE   "kill" (default), "enospc" or "eio"
//   KE_CRASH_TRACE  a file that gets one line per counted call: "<n> <call> <path>"
//                   (written before the call, so a killed process leaves its last)
//
// Counted calls, each on a path below KE_CRASH_DIR (other than a "*.log" file,
// the program's log) or a descriptor opened on one:
// open/openat/creat/fopen for writing (and mkstemp, mkostemp), mkdir,
// mkdtemp, rmdir, unlink, remove, rename, link, truncate; on such a
// descriptor write, pwrite, writev, fsync, fdatasync, syncfs and ftruncate. Streams
// (FILE) buffer their output inside the C library, whose own writes cannot be
// seen from here: a stream counts its first output call, each fflush and its
// fclose, the three points at which its data can first reach the file.
//
// A process that forks one child per run (ke_crash_op --serve) sets the
// settings of each child with ke_crash_inject_reset instead.
//
// The library itself is built without sanitizers; in a sanitizer build the
// driver sets ASAN_OPTIONS=verify_asan_link_order=0 so that it may come first.

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <type_traits>

namespace {

constexpr int kMaxFd = 4096;

struct State {
  bool ready = false;
  char dir[PATH_MAX] = "";
  size_t dirLen = 0;
  long at = 0;
  int err = 0;  // 0: kill
  int traceFd = -1;
};

State state;
std::atomic<long> counter{0};
std::atomic<unsigned char> tracked[kMaxFd];     // descriptors opened below the folder
std::atomic<unsigned char> streamWrote[kMaxFd]; // a stream on it has counted its first output

// A function's name as a template argument.
template <size_t N>
struct InjectName {
  char text[N];
  constexpr InjectName(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

// The next definition (the C library's) of the function Name, of the type
// of its interposer Self; looked up once.
template <InjectName Name, auto Self>
auto next_fn() {
  using F = decltype(Self);
  static const F fn = reinterpret_cast<F>(dlsym(RTLD_NEXT, Name.text));
  return fn;
}

// The body of an interposer: when the fault hit the call (faulted; errno is
// set then) it fails with failed, else it goes on to the next definition.
template <InjectName Name, auto Self, typename... A>
auto pass_on(bool faulted, std::invoke_result_t<decltype(Self), A...> failed, A... args) {
  if (faulted) return failed;
  return next_fn<Name, Self>()(args...);
}

ssize_t raw_write(int fd, const void *buf, size_t n) {
  return next_fn<"write", ::write>()(fd, buf, n);
}

// The settings that init and ke_crash_inject_reset take alike.
void set_dir(const char *dir) {
  state.dir[0] = 0;
  state.dirLen = 0;
  if (dir && *dir && strlen(dir) < sizeof state.dir) {
    strcpy(state.dir, dir);
    state.dirLen = strlen(state.dir);
    while (state.dirLen > 1 && state.dir[state.dirLen - 1] == '/') state.dir[--state.dirLen] = 0;
  }
}

void set_mode(const char *mode) {
  state.err = 0;
  if (mode && strcmp(mode, "enospc") == 0) state.err = ENOSPC;
  if (mode && strcmp(mode, "eio") == 0) state.err = EIO;
}

void open_trace(const char *trace) {
  if (trace && *trace)
    state.traceFd = next_fn<"open", ::open>()(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

void init() {
  if (state.ready) return;
  set_dir(getenv("KE_CRASH_DIR"));
  const char *at = getenv("KE_CRASH_AT");
  state.at = at ? atol(at) : 0;
  set_mode(getenv("KE_CRASH_MODE"));
  open_trace(getenv("KE_CRASH_TRACE"));
  state.ready = true;
}

// The absolute form of path (relative to dirfd), without resolving links.
void absolute(int dirfd, const char *path, char *out, size_t size) {
  out[0] = 0;
  if (!path) return;
  if (path[0] == '/') {
    snprintf(out, size, "%s", path);
    return;
  }
  char base[PATH_MAX] = "";
  if (dirfd == AT_FDCWD) {
    if (!getcwd(base, sizeof base)) return;
  } else {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
    ssize_t n = readlink(link, base, sizeof base - 1);
    if (n <= 0) return;
    base[n] = 0;
  }
  snprintf(out, size, "%s/%s", base, path);
}

bool below(int dirfd, const char *path) {
  init();
  if (!state.dirLen || !path) return false;
  char abs[PATH_MAX];
  absolute(dirfd, path, abs, sizeof abs);
  const size_t len = strlen(abs);
  // The program's log is no data: its lines do not count.
  if (len > 4 && strcmp(abs + len - 4, ".log") == 0) return false;
  return strncmp(abs, state.dir, state.dirLen) == 0 &&
         (abs[state.dirLen] == '/' || abs[state.dirLen] == 0);
}

bool is_tracked(int fd) { return fd >= 0 && fd < kMaxFd && tracked[fd].load(); }

void track(int fd, bool on) {
  if (fd < 0 || fd >= kMaxFd) return;
  tracked[fd] = on ? 1 : 0;
  streamWrote[fd] = 0;
}

void fd_path(int fd, char *out, size_t size) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, out, size - 1);
  out[n > 0 ? n : 0] = 0;
}

// One counted call: traced, then the fault when it is the N-th. True when
// the call is to fail (errno is set then).
bool hit(const char *call, const char *path) {
  init();
  const long n = ++counter;
  if (state.traceFd >= 0) {
    char line[PATH_MAX + 64];
    int len = snprintf(line, sizeof line, "%ld %s %s\n", n, call, path ? path : "-");
    if (len > 0) raw_write(state.traceFd, line, static_cast<size_t>(len) < sizeof line ? len : sizeof line - 1);
  }
  if (state.at <= 0 || n != state.at) return false;
  if (!state.err) {
    kill(getpid(), SIGKILL);
    for (;;) pause();
  }
  errno = state.err;
  return true;
}

bool hit_path(const char *call, int dirfd, const char *path) {
  if (!below(dirfd, path)) return false;
  char abs[PATH_MAX];
  absolute(dirfd, path, abs, sizeof abs);
  return hit(call, abs);
}

bool hit_fd(const char *call, int fd) {
  if (!is_tracked(fd)) return false;
  char p[PATH_MAX];
  fd_path(fd, p, sizeof p);
  return hit(call, p);
}

bool writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0; }

bool mode_writes(const char *mode) { return mode && (strpbrk(mode, "wa+") != nullptr); }

int do_open(const char *call, int dirfd, const char *path, int flags, mode_t mode) {
  const bool in = below(dirfd, path);
  if (in && writes(flags) && hit_path(call, dirfd, path)) return -1;
  int fd = next_fn<"openat", ::openat>()(dirfd, path, flags, mode);
  if (fd >= 0) track(fd, in);
  return fd;
}

// The mode argument of open and openat: only there with O_CREAT or O_TMPFILE.
mode_t open_mode(int flags, va_list ap) {
  return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0;
}

// A rename counts when either name is below the folder; traced with the new.
bool hit_rename(int fd1, const char *from, int fd2, const char *to) {
  if (!below(fd1, from) && !below(fd2, to)) return false;
  char abs[PATH_MAX];
  absolute(fd2, to, abs, sizeof abs);
  return hit("rename", abs);
}

// A stream's output: its first call counts.
bool stream_out(FILE *f) {
  int fd = f ? fileno(f) : -1;
  if (!is_tracked(fd)) return false;
  if (streamWrote[fd].exchange(1)) return false;
  return hit_fd("fwrite", fd);
}

}  // namespace

extern "C" {

// New settings for this process (a forked child): counting starts afresh.
// dir null or empty: nothing counts.
__attribute__((visibility("default"))) void ke_crash_inject_reset(const char *dir, long at,
                                                                  const char *mode,
                                                                  const char *trace) {
  init();
  set_dir(dir);
  state.at = at;
  set_mode(mode);
  if (state.traceFd >= 0) next_fn<"close", ::close>()(state.traceFd);
  state.traceFd = -1;
  open_trace(trace);
  counter = 0;
  for (int i = 0; i < kMaxFd; ++i) {
    tracked[i] = 0;
    streamWrote[i] = 0;
  }
}

int open(const char *path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = open_mode(flags, ap);
  va_end(ap);
  return do_open("open", AT_FDCWD, path, flags, mode);
}
// The same interposers serve the 64-bit names (the flags go on unchanged).
int open64(const char *path, int flags, ...) __attribute__((alias("open")));
int openat(int dirfd, const char *path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = open_mode(flags, ap);
  va_end(ap);
  return do_open("open", dirfd, path, flags, mode);
}
int openat64(int dirfd, const char *path, int flags, ...) __attribute__((alias("openat")));
int creat(const char *path, mode_t mode) {
  return do_open("open", AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}
int creat64(const char *path, mode_t mode) { return creat(path, mode); }

int close(int fd) {
  track(fd, false);
  return next_fn<"close", close>()(fd);
}

int mkostemps(char *templ, int suffixlen, int flags) {
  const bool in = below(AT_FDCWD, templ);
  if (in && hit_path("open", AT_FDCWD, templ)) return -1;
  int fd = next_fn<"mkostemps", mkostemps>()(templ, suffixlen, flags);
  if (fd >= 0) track(fd, in);
  return fd;
}
int mkstemp(char *templ) { return mkostemps(templ, 0, 0); }
int mkstemp64(char *templ) { return mkostemps(templ, 0, 0); }
int mkostemp(char *templ, int flags) { return mkostemps(templ, 0, flags); }
int mkstemps(char *templ, int suffixlen) { return mkostemps(templ, suffixlen, 0); }

char *mkdtemp(char *templ) {
  return pass_on<"mkdtemp", mkdtemp>(hit_path("mkdir", AT_FDCWD, templ), nullptr, templ);
}

FILE *fopen(const char *path, const char *mode) {
  const bool in = below(AT_FDCWD, path);
  if (in && mode_writes(mode) && hit_path("open", AT_FDCWD, path)) return nullptr;
  FILE *f = next_fn<"fopen", fopen>()(path, mode);
  if (f) track(fileno(f), in);
  return f;
}
FILE *fopen64(const char *path, const char *mode) { return fopen(path, mode); }

FILE *fdopen(int fd, const char *mode) {
  const bool in = is_tracked(fd);
  FILE *f = next_fn<"fdopen", fdopen>()(fd, mode);
  if (f && in) track(fd, true);
  return f;
}

size_t fwrite(const void *p, size_t size, size_t n, FILE *f) {
  return pass_on<"fwrite", fwrite>(stream_out(f), 0, p, size, n, f);
}
int fputs(const char *s, FILE *f) {
  return pass_on<"fputs", fputs>(stream_out(f), EOF, s, f);
}
int fputc(int c, FILE *f) {
  return pass_on<"fputc", fputc>(stream_out(f), EOF, c, f);
}
int putc(int c, FILE *f) { return fputc(c, f); }
int vfprintf(FILE *f, const char *fmt, va_list ap) {
  return pass_on<"vfprintf", vfprintf>(stream_out(f), -1, f, fmt, ap);
}
int fprintf(FILE *f, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = vfprintf(f, fmt, ap);
  va_end(ap);
  return r;
}
int fflush(FILE *f) {
  return pass_on<"fflush", fflush>(f && hit_fd("fflush", fileno(f)), EOF, f);
}
int fclose(FILE *f) {
  const int fd = f ? fileno(f) : -1;
  const bool fail = hit_fd("fclose", fd);
  const int e = errno;
  track(fd, false);
  int r = next_fn<"fclose", fclose>()(f);
  if (fail) {
    errno = e;
    return EOF;
  }
  return r;
}

ssize_t write(int fd, const void *buf, size_t n) {
  return pass_on<"write", write>(hit_fd("write", fd), -1, fd, buf, n);
}
ssize_t pwrite(int fd, const void *buf, size_t n, off_t off) {
  return pass_on<"pwrite", pwrite>(hit_fd("write", fd), -1, fd, buf, n, off);
}
ssize_t pwrite64(int fd, const void *buf, size_t n, off64_t off) {
  return pass_on<"pwrite64", pwrite64>(hit_fd("write", fd), -1, fd, buf, n, off);
}
ssize_t writev(int fd, const struct iovec *iov, int n) {
  return pass_on<"writev", writev>(hit_fd("write", fd), -1, fd, iov, n);
}
int fsync(int fd) {
  return pass_on<"fsync", fsync>(hit_fd("fsync", fd), -1, fd);
}
int fdatasync(int fd) {
  return pass_on<"fdatasync", fdatasync>(hit_fd("fsync", fd), -1, fd);
}
int syncfs(int fd) {
  return pass_on<"syncfs", syncfs>(hit_fd("syncfs", fd), -1, fd);
}
int ftruncate(int fd, off_t len) {
  return pass_on<"ftruncate", ftruncate>(hit_fd("ftruncate", fd), -1, fd, len);
}
int ftruncate64(int fd, off64_t len) {
  return pass_on<"ftruncate64", ftruncate64>(hit_fd("ftruncate", fd), -1, fd, len);
}
int truncate(const char *path, off_t len) {
  return pass_on<"truncate", truncate>(hit_path("ftruncate", AT_FDCWD, path), -1, path, len);
}

int rename(const char *from, const char *to) {
  return pass_on<"rename", rename>(hit_rename(AT_FDCWD, from, AT_FDCWD, to), -1, from, to);
}
int renameat(int fd1, const char *from, int fd2, const char *to) {
  return pass_on<"renameat", renameat>(hit_rename(fd1, from, fd2, to), -1, fd1, from, fd2, to);
}
int renameat2(int fd1, const char *from, int fd2, const char *to, unsigned flags) {
  return pass_on<"renameat2", renameat2>(hit_rename(fd1, from, fd2, to), -1, fd1, from, fd2, to,
                                         flags);
}
int link(const char *from, const char *to) {
  return pass_on<"link", link>(hit_path("link", AT_FDCWD, to), -1, from, to);
}
int linkat(int fd1, const char *from, int fd2, const char *to, int flags) {
  return pass_on<"linkat", linkat>(hit_path("link", fd2, to), -1, fd1, from, fd2, to, flags);
}
int unlink(const char *path) {
  return pass_on<"unlink", unlink>(hit_path("unlink", AT_FDCWD, path), -1, path);
}
int unlinkat(int dirfd, const char *path, int flags) {
  const char *call = (flags & AT_REMOVEDIR) ? "rmdir" : "unlink";
  return pass_on<"unlinkat", unlinkat>(hit_path(call, dirfd, path), -1, dirfd, path, flags);
}
int remove(const char *path) {
  return pass_on<"remove", remove>(hit_path("unlink", AT_FDCWD, path), -1, path);
}
int mkdir(const char *path, mode_t mode) {
  return pass_on<"mkdir", mkdir>(hit_path("mkdir", AT_FDCWD, path), -1, path, mode);
}
int mkdirat(int dirfd, const char *path, mode_t mode) {
  return pass_on<"mkdirat", mkdirat>(hit_path("mkdir", dirfd, path), -1, dirfd, path, mode);
}
int rmdir(const char *path) {
  return pass_on<"rmdir", rmdir>(hit_path("rmdir", AT_FDCWD, path), -1, path);
}

}  // extern "C"
