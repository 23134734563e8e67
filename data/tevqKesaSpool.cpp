/*
 * Turns company, period and employee numbers into paths below the spool root and the data
 * directory, and reads such numbers back out of file names. Building a path touches no disk; only
 * the temporary-file methods and mkdir create or delete anything. Results sit in thread-local
 * buffers, so threads don't disturb each other, while the temporary names handed out are collected
 * in one list per object under a mutex. That list is what cleanupOwnDatHomeTmpFiles later works
 * through. The data directory is asked from the owner at each call, but the spool root is fixed at
 * construction until setSpoolDir changes it.
 */
#include "tevqKesaSpool.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>

#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_share.h"
#include "tev_mem.h"
#include "tev_split.h"
#include "tevqKesaSpoolOwner.h"
#include "tev_file_nofollow.h"

namespace {

// Appends printf-style text to a path; any length (the data directory may
// lie deep, and the builders must not end the program for it).
__attribute__((format(printf, 2, 3))) void appendf(std::string &out, const char *format, ...) {
  char small[128];
  va_list ap;
  va_start(ap, format);
  int n = vsnprintf(small, sizeof small, format, ap);
  va_end(ap);
  TEV_ASSERT(n >= 0);
  // n excludes the terminator, so 127 characters still fit into small and 128 go the long way.
  if (static_cast<size_t>(n) < sizeof small) {
    out.append(small, static_cast<size_t>(n));
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  // The first vsnprintf used up ap, so it must be started again before the second pass.
  va_start(ap, format);
  vsnprintf(big.data(), big.size(), format, ap);
  va_end(ap);
  big.resize(static_cast<size_t>(n));
  out += big;
}

// Number of the temporary names given out by this process.
std::atomic<int> tmp_counter{0};

// The decimal number in the n characters at text[pos] as atoi reads them
// (digits up to the first other character); 0 when there are none.
int number_at(const char *text, size_t pos, size_t n) {
  size_t len = strlen(text);
  int v = 0;
  for (size_t i = pos; i < pos + n && i < len; ++i) {
    if (text[i] < '0' || text[i] > '9') break;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

// Follows links, so a link to a folder counts as one; a path that can't be examined counts as
// none.
bool is_dir_Spool(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

[[noreturn]] void unknown_kind(int kind, const char *function, int line) {
  wd_err_push(-1, "%s: unknown type '%d'", tev_err_location(function, line, __FILE_NAME__),
              kind);
  tev_assert_fail("known file kind", function, line, __FILE_NAME__);
}

}  // namespace

tevqKesaSpool::tevqKesaSpool(tevqKesaSpoolOwner *owner, const char *spoolDir)
    : owner_(owner) {
  if (spoolDir) {
    spoolDir_ = spoolDir;
  } else if (owner && owner->spoolDir()) {
    spoolDir_ = owner->spoolDir();
  }
  // The application object of the widget library announces debug(FILE*);
  // connect by name, this layer does not know its class.
  QCoreApplication *app = QCoreApplication::instance();
  // An application object without this signal, such as a plain QCoreApplication, is left
  // unconnected, as connecting by name to a missing signal would only fail at run time.
  if (app && app->metaObject()->indexOfSignal(
                 QMetaObject::normalizedSignature("debug(FILE*)").constData()) >= 0) {
    connect(app, SIGNAL(debug(FILE *)), this, SLOT(debug(FILE *)));
  }
}

tevqKesaSpool::~tevqKesaSpool() = default;

void tevqKesaSpool::setSpoolDir(const char *dir) { spoolDir_ = dir ? dir : ""; }

// Never null, because the builders put the result straight into a std::string.
const char *tevqKesaSpool::datHome() const {
  const char *d = owner_ ? owner_->datHome() : nullptr;
  return d ? d : "";
}

const char *tevqKesaSpool::fileName(int kind, int pnr, int mo, int year, const char *dir) {
  thread_local std::string buf;
  // The buffer is emptied before dir is read, so dir must not be an earlier result of fileName.
  buf.clear();
  if (dir) {
    buf = dir;
    buf += '/';
  }
  const char *suffix = nullptr;
  switch (kind) {
    case SPOOL_FT_PERSONAL:
      TEV_ASSERT(pnr >= 1);
      appendf(buf, "%06d0000%s", pnr, "p.xml");
      return buf.c_str();
    case SPOOL_FT_PERSONAL_NEU: suffix = "pe.xml"; break;
    case SPOOL_FT_PERSONAL_NACH: suffix = "pa.xml"; break;
    case SPOOL_FT_PERSONAL_BASE: suffix = "pb.xml"; break;
    case SPOOL_FT_PERSONAL_LSUM: suffix = "pl.xml"; break;
    case SPOOL_FT_FIRMA: buf += "000000f.xml"; return buf.c_str();
    case SPOOL_FT_INFO: buf += "info.xml"; return buf.c_str();
    case SPOOL_FT_NOTES: buf += "notes.xml"; return buf.c_str();
    case SPOOL_FT_LOCK: buf += "lock"; return buf.c_str();
    default: unknown_kind(kind, __func__, __LINE__);
  }
  TEV_ASSERT(pnr >= 1);
  TEV_ASSERT(mo >= 1);
  // For 2025 this gives 25, so employee 42 in month 3 with the suffix "pe.xml" becomes
  // "0000420325pe.xml". parseFileName relies on these fixed widths and adds 2000 to the two year
  // digits.
  int yy = year < 100 ? year : year % 1000;
  appendf(buf, "%06d%02d%02d%s", pnr, mo, yy, suffix);
  return buf.c_str();
}

int tevqKesaSpool::fileType(const QString &name) {
  static const struct {
    const char *ending;
    int kind;
  } endings[] = {
      {"p.xml", SPOOL_FT_PERSONAL},         {"f.xml", SPOOL_FT_FIRMA},
      {"pe.xml", SPOOL_FT_PERSONAL_NEU},    {"pa.xml", SPOOL_FT_PERSONAL_NACH},
      {"pb.xml", SPOOL_FT_PERSONAL_BASE},   {"pl.xml", SPOOL_FT_PERSONAL_LSUM},
      {"info.xml", SPOOL_FT_INFO},          {"notes.xml", SPOOL_FT_NOTES},
  };
  // Only the ending decides: nothing checks that digits stand before it, and "lock" has no entry,
  // so it comes out as SPOOL_FT_OTHER.
  for (const auto &e : endings) {
    if (name.endsWith(QLatin1String(e.ending), Qt::CaseInsensitive)) return e.kind;
  }
  if (name.size() == 6) {
    bool digits = true;
    for (QChar c : name) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits) return SPOOL_FT_FKN;
  }
  return SPOOL_FT_OTHER;
}

void tevqKesaSpool::parseFileName(const char *path, int *pnr, int *mo, int *year, int *kind) {
  if (pnr) *pnr = 0;
  if (mo) *mo = 0;
  if (year) *year = 0;
  if (!path) path = "";
  const char *name = path;
  for (const char *p = path; *p; ++p) {
    if (*p == '/' || *p == '\\') name = p + 1;
  }
  // Latin-1 maps each byte to one character, so any path bytes convert without loss of length.
  int k = fileType(QString::fromLatin1(name));
  if (kind) *kind = k;
  switch (k) {
    case SPOOL_FT_PERSONAL:
      if (pnr) *pnr = number_at(name, 0, 6);
      break;
    case SPOOL_FT_PERSONAL_NEU:
    case SPOOL_FT_PERSONAL_NACH:
    case SPOOL_FT_PERSONAL_BASE:
    case SPOOL_FT_PERSONAL_LSUM:
      if (pnr) *pnr = number_at(name, 0, 6);
      if (mo) *mo = number_at(name, 6, 2);
      if (year) *year = number_at(name, 8, 2) + 2000;
      break;
    default: break;
  }
}

const char *tevqKesaSpool::dirName(int fkn, int year, int mo) const {
  thread_local std::string buf;
  buf = spoolDir_;
  // A single non-zero value is enough for the period form; both must be 0 for the company folder.
  if (year || mo) {
    appendf(buf, "/%06d/%04d%02d", fkn, year, mo);
  } else {
    appendf(buf, "/%06d", fkn);
  }
  return buf.c_str();
}

const char *tevqKesaSpool::archiveDir(int fkn, int year, int mo, int n, bool kkpre) const {
  thread_local std::string buf;
  buf = std::string(datHome()) + "/archive";
  if (fkn < 0) return buf.c_str();
  appendf(buf, "/%06d", fkn);
  if (year < 0 || mo < 0) return buf.c_str();
  appendf(buf, "/%04d%02d", year, mo);
  // kkpre wins over n, and run number 0 is a valid folder: company 7, 2025/03, run 2 gives
  // "/archive/000007/202503/0002".
  if (kkpre) {
    buf += "/kkpre";
  } else if (n >= 0) {
    appendf(buf, "/%04d", n);
  }
  return buf.c_str();
}

const char *tevqKesaSpool::datHomeTmpDir() const {
  thread_local std::string buf;
  buf = std::string(datHome()) + "/tmp";
  return buf.c_str();
}

const char *tevqKesaSpool::docDir() const {
  thread_local std::string buf;
  buf = std::string(datHome()) + "/doc";
  return buf.c_str();
}

const char *tevqKesaSpool::datHomeTmpFname(const char *suffix) const {
  thread_local std::string buf;
  std::string dir = datHomeTmpDir();
  long pid = owner_ ? owner_->processId() : static_cast<long>(getpid());
  for (;;) {
    int i = tmp_counter.load();
    TEV_ASSERT(i < INT_MAX);
    // Fails when another thread took the number first, or spuriously; either way the loop reads
    // the counter again, so no two threads get the same number.
    if (!tmp_counter.compare_exchange_weak(i, i + 1)) continue;
    buf = dir;
    // The two numbers stand without a separator, so process 12 with 34 and process 123 with 4 both
    // give "1234"; the exclusive open settles that, and the loser tries its next number.
    appendf(buf, "/%ld%ld%s", pid, static_cast<long>(i + 1), suffix ? suffix : "");
    // Created exclusively: a name that exists already (or appears between two
    // calls) is never handed out twice.
    int fd = tev_nofollow_open(buf.c_str(), O_WRONLY | O_CREAT | O_EXCL,
                               tev_file_share_own_file_mode(buf.c_str()), nullptr);
    if (fd >= 0) {
      close(fd);
      const std::lock_guard<std::mutex> lock(ownTmpMutex_);
      ownTmp_.push_back(buf);
      return buf.c_str();
    }
    if (errno != EEXIST) {
      wd_err_push(-1, "%s: %s; %s", TEV_LOC, buf.c_str(), tev_err_errno_text("open()"));
      return nullptr;
    }
  }
}

void tevqKesaSpool::cleanupDatHomeTmpDir() const {
  // With an empty data directory the path would be "/tmp", the system's folder, and its files
  // would be deleted.
  if (!owner_ || !*datHome()) return;
  std::string dir = datHomeTmpDir();
  // A link in place of the folder is not followed: nothing elsewhere goes.
  const int fd = tev_nofollow_open(dir.c_str(), O_RDONLY | O_DIRECTORY, 0, nullptr);
  // On success d owns fd and closedir closes both; only a failed fdopendir leaves fd to be closed
  // here.
  DIR *d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) close(fd);
    return;
  }
  while (struct dirent *e = readdir(d)) {
    std::string path = dir + "/" + e->d_name;
    struct stat st;
    // Examining and deleting go through the open folder, not its path. Subfolders stay, and a link
    // is removed itself, not its target.
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) continue;
    if (unlinkat(dirfd(d), e->d_name, 0) == 0) continue;
    int err = errno;
    // Already gone or not permitted is passed over in silence; other errors are shown through the
    // owner and the loop goes on.
    if (err == ENOENT || err == EPERM || err == EACCES) continue;
    tev_el_estack *stack = tev_err_new();
    tev_err_push(stack, -1, "%s: %s; %s (%d/%d)", TEV_LOC, path.c_str(),
                 tev_err_errno_text("tev_unlink()"), err, 5);
    owner_->errMessage(stack);
    tev_err_free(stack);
  }
  closedir(d);
}

void tevqKesaSpool::cleanupOwnDatHomeTmpFiles() const {
  std::vector<std::string> names;
  {
    const std::lock_guard<std::mutex> lock(ownTmpMutex_);
    // Taking the whole list under the lock lets the deletion run without holding it, and a second
    // call finds nothing left to do.
    names.swap(ownTmp_);
  }
  // By name, without following a link: a name gone already is no error.
  for (const std::string &name : names) tev_unlink(name.c_str(), nullptr);
}

int tevqKesaSpool::mkdir(const char *path, tev_el_estack *estack) const {
  if (!estack) estack = wd_err_anchor();
  if (!path) path = "";
  std::string current;
  const char *rest = path;
  const char *home = datHome();
  size_t home_len = strlen(home);
  // The character after the prefix must end a path part, else "/data2" would count as lying below
  // "/data". Folders above the data directory are then neither checked nor created.
  if (home_len && strncmp(path, home, home_len) == 0 &&
      (path[home_len] == '\0' || path[home_len] == '/')) {
    current = home;
    rest = path + home_len;
  }
  // Backslashes escape the next character in the splitter: only "/" separates.
  // No quote character: a folder name may hold an apostrophe.
  constexpr int kMaxParts = 32;
  char *parts[kMaxParts + 1] = {};
  std::string copy(rest);
  int count = tev_split2(copy.data(), nullptr, "/\\", parts, kMaxParts, 0, 0, estack);
  if (count < 0) {
    tev_err_push(estack, -1, "%s: tev_split() fails", TEV_LOC);
    return 1;
  }
  // Splitting loses the leading slash, so it is remembered here; without it "/a/b" would be
  // created relative to the working directory.
  bool absolute = current.empty() && rest[0] == '/';
  for (int i = 0; i < count; ++i) {
    if (!parts[i] || !*parts[i]) continue;  // "a//b" is "a/b"
    if (current.empty() && !absolute) {
      current = parts[i];
    } else {
      current += "/";
      current += parts[i];
    }
    if (current.back() == ':') continue;  // a drive letter
    if (is_dir_Spool(current)) continue;
    // Another process may create the folder between the check and this call, so EEXIST is a
    // success if a folder now stands there.
    if (tev_mkdir(current.c_str(), 0777, nullptr) != 0 && !(errno == EEXIST && is_dir_Spool(current))) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, current.c_str(),
                   tev_err_errno_text("mkdir()"));
      return 1;
    }
  }
  return 0;
}

// Prints the list as the last synchronisation left it, without looking at the disk.
void tevqKesaSpool::debug(FILE *f) {
  if (!f) return;
  fprintf(f, "%s:\n", TEV_LOC);
  for (const tevqKesaSpoolFkn &c : fknList_) {
    fprintf(f, "\t%d: '%s'\n", c.fkn, c.name.c_str());
    for (const tevqKesaSpoolZr &z : c.zr) fprintf(f, "\t\t%04d/%02d\n", z.year, z.mo);
  }
}
