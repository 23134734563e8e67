#include "tevqKesaLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>

#include "common_xml.h"
#include "tev_base64.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_file_share.h"
#include "tev_locale_text.h"
#include "tev_zip.h"
#include "win32_registry.h"

namespace {

std::mutex g_app_name_lock;
std::string &app_name() {
  static std::string name = "-";
  return name;
}

// Headers whose values are secrets (compared without case, up to the colon).
const char *const kSecretHeaders[] = {"authorization", "proxy-authorization", "cookie",
                                      "set-cookie"};

bool is_secret_header(const std::string &line) {
  size_t colon = line.find(':');
  if (colon == std::string::npos) return false;
  std::string name = line.substr(0, colon);
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  for (const char *h : kSecretHeaders)
    if (strcasecmp(name.c_str(), h) == 0) return true;
  return false;
}

// The header block with the values of secret headers replaced by "***".
std::string mask_headers(const char *data, size_t size) {
  std::string in(data, size), out;
  size_t pos = 0;
  while (pos < in.size()) {
    size_t end = in.find('\n', pos);
    std::string line = in.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (is_secret_header(line)) {
      bool cr = !line.empty() && line.back() == '\r';
      line = line.substr(0, line.find(':') + 1) + " ***" + (cr ? "\r" : "");
    }
    out += line;
    if (end == std::string::npos) break;
    out += '\n';
    pos = end + 1;
  }
  return out;
}

const char *errno_text(int e) { return e ? strerror(e) : "-"; }

// The user's own log for a run whose data directory's log cannot be
// written: "$XDG_CACHE_HOME/kesa/ke.log" (else "~/.cache/kesa/ke.log"),
// private; else the standard error stream. *where names it.
FILE *ownStream(std::string *where) {
  const char *cache = getenv("XDG_CACHE_HOME");
  const char *home = getenv("HOME");
  std::string dir = cache && *cache ? std::string(cache) : home && *home ? std::string(home) + "/.cache" : "";
  if (!dir.empty()) {
    dir += "/kesa";
    tev_el_estack *st = tev_err_new();
    const bool made = tev_nofollow_mkdir_p(dir.c_str(), 0700, st) == 0;
    tev_err_free(st);
    const std::string path = dir + "/ke.log";
    const int fd = made ? open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600) : -1;
    FILE *f = fd >= 0 ? fdopen(fd, "a") : nullptr;
    if (f) {
      *where = path;
      return f;
    }
    if (fd >= 0) close(fd);
  }
  *where = "die Standardfehlerausgabe";
  const int err = dup(STDERR_FILENO);
  FILE *f = err >= 0 ? fdopen(err, "a") : nullptr;
  if (!f && err >= 0) close(err);
  return f;
}

// The log, opened for appending; a new one in a shared data directory is
// the group's as well (every clerk's program writes to it). A link there
// (another clerk may have put one in place of the log) is not followed, nor
// is anything else that is not the log's own file (a fifo, a socket, a
// folder, a file with a second name); a log closed to this user is not
// written either: *refusal says why, and the lines go to the user's own
// log.
FILE *openStream(const std::string &path, std::string *refusal) {
  refusal->clear();
  const int fd = tev_nofollow_open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0666, nullptr);
  if (fd < 0) {
    const int e = errno;
    std::string why;
    if (e == ELOOP) {
      why = tev_nofollow_refused_text(path.c_str());
      if (why.empty()) why = tev_nofollow_link_text(path.c_str());
    } else {
      why = "Das Programmprotokoll " + path + " kann nicht geschrieben werden (" +
            std::string(errno_text(e)) + ")" +
            (e == EACCES ? ": Ihnen fehlt das Recht zum Schreiben dieser Datei." : ".");
    }
    std::string where;
    FILE *f = ownStream(&where);
    *refusal = why + "\nDie Meldungen dieses Programms gehen bis dahin in " + where + ".";
    fprintf(stderr, "%s\n", refusal->c_str());
    return f;
  }
  // A private data directory's log is the user's alone.
  if (!tev_file_share_applies(path.c_str())) fchmod(fd, 0600);
  FILE *f = fdopen(fd, "a");
  if (!f) close(fd);
  return f;
}

// The log is UTF-8. Logs of earlier versions hold ISO-8859-1 lines: a
// line of this marker says where the UTF-8 lines begin, so that no reader
// meets a mix of both without a word.
constexpr const char *kEncodingMark = "--- ENCODING: UTF-8 ---";
constexpr long kEncodingScan = 16L << 20;

// Whether the log at path needs the marker before this run's lines: what
// follows its last marker (or all of it) is not UTF-8 throughout.
bool needsEncodingMark(const std::string &path) {
  FILE *in = tev_nofollow_fopen_read(path.c_str(), nullptr);
  if (!in) return false;
  std::string text;
  if (fseek(in, 0, SEEK_END) == 0) {
    long size = ftell(in);
    long from = size > kEncodingScan ? size - kEncodingScan : 0;
    if (fseek(in, from, SEEK_SET) == 0) {
      char block[65536];
      size_t n;
      while ((n = fread(block, 1, sizeof block, in)) > 0) text.append(block, n);
    }
  }
  fclose(in);
  size_t mark = text.rfind(kEncodingMark);
  size_t from = mark == std::string::npos ? 0 : mark;
  return !tev_text_is_utf8(text.data() + from, text.size() - from);
}

}  // namespace

tevqKesaLog::tevqKesaLog(const char *datHome) { open(datHome); }

tevqKesaLog::~tevqKesaLog() {
  std::lock_guard<std::mutex> lock(mutex_);
  closeLocked();
}

void tevqKesaLog::setAppName(const char *name) {
  std::lock_guard<std::mutex> lock(g_app_name_lock);
  app_name() = name && *name ? name : "-";
}

void tevqKesaLog::closeLocked() {
  if (!stream_) return;
  lineLocked('I', "--- REF: %p --- END ---", static_cast<void *>(stream_));
  fclose(stream_);
  stream_ = nullptr;
}

int tevqKesaLog::open(const char *datHome) {
  std::lock_guard<std::mutex> lock(mutex_);
  closeLocked();
  path_.clear();
  datHome_.clear();
  prefixLen_ = -1;
  if (!datHome) return -1;
  datHome_ = datHome;
  path_ = datHome_ + "/etc/ke.log";
  const bool mark = needsEncodingMark(path_);
  stream_ = openStream(path_, &refusal_);
  if (stream_ && mark) lineLocked('I', "%s", kEncodingMark);
  if (stream_) {
    std::string app;
    {
      std::lock_guard<std::mutex> g(g_app_name_lock);
      app = app_name();
    }
    lineLocked('I', "--- REF: %p --- APP: %s --- OS: %s --- VERSION: %s ---",
               static_cast<void *>(stream_), app.c_str(), win32OsDescription(),
               KE_COMMON_RELEASE);
  }
  prefixLen_ = static_cast<int>(datHome_.size());
  return prefixLen_;
}

bool tevqKesaLog::isOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stream_ != nullptr;
}

std::string tevqKesaLog::path() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return path_;
}

std::string tevqKesaLog::refusal() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return refusal_;
}

// Formats and writes one line; the caller holds the lock.
void tevqKesaLog::vline(char mark, const char *fmt, va_list ap) {
  va_list copy;
  va_copy(copy, ap);
  char buffer[1024];
  vsnprintf(buffer, sizeof buffer, fmt, copy);
  va_end(copy);
  if (lines_.size() >= 1000) lines_.erase(lines_.begin(), lines_.begin() + 100);
  lines_.push_back(buffer);
  if (!stream_) return;
  char stamp[32];
  time_t now = time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  strftime(stamp, sizeof stamp, "%d.%m.%Y %H:%M:%S", &tm);
  // The whole text, however long, written as UTF-8 (tev_locale_text.h).
  std::string text;
  va_list sized;
  va_copy(sized, ap);
  int n = vsnprintf(nullptr, 0, fmt, sized);
  va_end(sized);
  if (n > 0) {
    text.resize(static_cast<size_t>(n) + 1);
    vsnprintf(text.data(), text.size(), fmt, ap);
    text.resize(static_cast<size_t>(n));
  }
  const std::string line = tev_text_utf8(text);
  fprintf(stream_, "%s %c: %s\n", stamp, mark, line.c_str());
  fflush(stream_);
}

void tevqKesaLog::lineLocked(char mark, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vline(mark, fmt, ap);
  va_end(ap);
}

#define KE_LOG_LEVEL(method, mark)                 \
  void tevqKesaLog::method(const char *fmt, ...) { \
    std::lock_guard<std::mutex> lock(mutex_);      \
    va_list ap;                                    \
    va_start(ap, fmt);                             \
    vline(mark, fmt, ap);                          \
    va_end(ap);                                    \
  }
KE_LOG_LEVEL(info, 'I')
KE_LOG_LEVEL(warning, 'W')
KE_LOG_LEVEL(error, 'E')
KE_LOG_LEVEL(fatal, 'F')
#undef KE_LOG_LEVEL

void tevqKesaLog::procedure(const char *name) { info("--- PROCEDURE: %s ---", name ? name : ""); }

std::string tevqKesaLog::relative(const char *path) const {
  if (!path) return {};
  if (prefixLen_ <= 0) return path;
  auto strip = [](const std::string &p, const std::string &home, std::string *out) {
    if (home.empty() || p.compare(0, home.size(), home) != 0) return false;
    if (p.size() > home.size() && p[home.size()] == '/') {
      *out = p.substr(home.size() + 1);
      return true;
    }
    return false;
  };
  std::string out;
  if (strip(path, datHome_, &out)) return out;
  // The canonical forms, for paths reached through a link or "..".
  std::string home = win32LongPathName(datHome_.c_str());
  std::string p = win32LongPathName(path);
  if (strip(p, home, &out)) return out;
  return path;
}

void tevqKesaLog::fileLoaded(const char *path) {
  std::lock_guard<std::mutex> lock(mutex_);
  lineLocked('I', "file %s loaded", relative(path).c_str());
}

void tevqKesaLog::fileSaved(const char *path) {
  std::lock_guard<std::mutex> lock(mutex_);
  lineLocked('I', "file %s saved", relative(path).c_str());
}

std::vector<std::string> tevqKesaLog::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

void tevqKesaLog::dump(const QString &directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (path_.empty()) return;
  std::string archive = directory.toLocal8Bit().toStdString() + "/" + DUMP_NAME;
  std::string folder = datHome_ + "/etc";
  if (stream_) {
    lineLocked('I', "--- REF: %p --- END BEFORE DUMP ---", static_cast<void *>(stream_));
    if (fclose(stream_) != 0) {
      int e = errno;
      stream_ = nullptr;
      // Reopened below so that the failure itself is on record.
      stream_ = openStream(path_, &refusal_);
      lineLocked('E', "failed to close myself thus don't perform a dump of myself: %s",
                 errno_text(e));
      return;
    }
    stream_ = nullptr;
  }
  // The archive is packed relative to the log folder; the working directory
  // of the process is left alone.
  // A link in place of the log is never packed (it names another file).
  const int log = tev_nofollow_open(path_.c_str(), O_RDONLY, 0, nullptr);
  if (log >= 0) close(log);
  if (log < 0 && errno == ELOOP) {
    stream_ = openStream(path_, &refusal_);
    return;
  }
  tev_el_estack *estack = tev_err_new();
  tev_nofollow_unlink(archive.c_str());
  tev_zip_create2(archive.c_str(), folder.c_str(), "ke.log", estack);
  tev_file_share_path(archive.c_str(), nullptr);
  tev_err_free(estack);
  stream_ = openStream(path_, &refusal_);
  lineLocked('I', "--- REF: %p --- START AFTER DUMP ---", static_cast<void *>(stream_));
}

void tevqKesaLog::writeDumpBase64(const QString &directory, FILE *out) {
  std::string archive = directory.toLocal8Bit().toStdString() + "/" + DUMP_NAME;
  FILE *in = tev_nofollow_fopen_read(archive.c_str(), nullptr);
  if (!in || !out) {
    if (in) fclose(in);
    return;
  }
  tev_base64_stream *coder = tev_base64_stream_new(TEV_BASE64_ENCODE);
  long counter = 0;
  auto put = [&](const char *block, int len) {
    for (int i = 0; i < len; ++i) {
      fputc(block[i], out);
      if (++counter % 72 == 0) {
        fputc('\n', out);
        ++counter;
      }
    }
  };
  int c, len;
  while ((c = fgetc(in)) != EOF)
    if (const char *block = tev_base64_stream_push(coder, c, &len)) put(block, len);
  fclose(in);
  if (const char *block = tev_base64_stream_flush(coder, &len)) put(block, len);
  tev_base64_stream_free(coder);
}

int tevqKesaLog::curlDebugCallback(void *, int type, char *data, size_t size, void *logp) {
  auto *log = static_cast<tevqKesaLog *>(logp);
  if (!log) return 0;
  const char *format = nullptr;
  switch (type) {
    case 0: format = "** msg: %s%s"; break;
    case 1: format = "<< hdr: %s%s"; break;
    case 2: format = ">> hdr: %s%s"; break;
    case 3: format = "<< dat: %s%s"; break;
    case 4: format = ">> dat: %s%s"; break;
    case 7: format = "** end: %s%s"; break;
    default: return 0;
  }
  std::string text;
  size_t limit = 511;
  if (type == 4) {
    // Request bodies may carry sign-in data: only their size is logged.
    text = "(" + std::to_string(size) + " bytes)";
    size = text.size();
  } else if (data && size > 0) {
    text = (type == 1 || type == 2) ? mask_headers(data, size) : std::string(data, size);
    size = text.size();
    if (type == 3 && size > 32) limit = 32;
  }
  size_t count = size < limit ? size : limit;
  text.resize(count);
  for (char &ch : text)
    if (ch == '\r' || ch == '\n' || ch == '\t' || ch == '\0') ch = ' ';
  log->info(format, text.c_str(), count < size ? "..." : "");
  return 0;
}
