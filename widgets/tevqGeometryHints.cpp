/*
 * Keeps window rectangles in a linked list that is filled from a text file when the store is made
 * and goes back to disk when write() is called. The constructor settles the desktop size before
 * read(), which builds the path from it and moves stored positions onto that desktop. entry()
 * hands out pointers into the list, valid until the store is destroyed; a rectangle set through
 * them stays in memory until the next write().
 */
#include "tevqGeometryHints.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <unistd.h>

#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tevq_err.h"
#include "tevq_paths.h"
#include "tevq_text.h"

void tevqGeometryHint::setRect(const QRect &rect) {
  // An entry still unset takes even a rectangle equal to the default one, so that its flag is
  // cleared.
  if (!unset_ && rect == rect_) return;
  rect_ = rect;
  unset_ = false;
}

tevqGeometryHints::tevqGeometryHints(const char *name, QSize desktop)
    : name_(name ? name : ""), desktop_(desktop) {
  if (!desktop_.isValid()) {
    QScreen *screen = QGuiApplication::primaryScreen();
    desktop_ = screen ? screen->size() : QSize(1024, 768);
  }
  read();
}

tevqGeometryHints::~tevqGeometryHints() {
  while (entries_) {
    tevqGeometryHint *n = entries_->next_;
    delete entries_;
    entries_ = n;
  }
}

void tevqGeometryHints::fail(const std::string &line) {
  tevq_err("%s", line.c_str());
  tevq_internalError(TEV_LOC);
}

// A key ends at the first colon of its line when it is read back, so it must not contain one.
tevqGeometryHint *tevqGeometryHints::entry(const char *key) {
  const char *k = key ? key : "";
  for (tevqGeometryHint *e = entries_; e; e = e->next_)
    if (strcmp(e->key_.c_str(), k) == 0) return e;
  tevqGeometryHint *e = new tevqGeometryHint;
  e->key_ = k;
  e->owner_ = this;
  e->next_ = entries_;
  entries_ = e;
  return e;
}

namespace {
// Largest coordinate or extent taken from the file: far beyond any screen,
// small enough that no sum of two overflows.
constexpr long long kMaxCoord = 1 << 24;

// Parses " <int>" at *p; false when the blank is missing. A number beyond
// kMaxCoord either way is taken as kMaxCoord.
bool read_number(const char *&p, int *value) {
  if (*p != ' ') return false;
  ++p;
  long long v = strtoll(p, nullptr, 10);
  *value = static_cast<int>(v > kMaxCoord ? kMaxCoord : v < -kMaxCoord ? -kMaxCoord : v);
  while (*p == '-' || *p == '+') ++p;
  while (*p >= '0' && *p <= '9') ++p;
  return true;
}

// The far edge is fitted first and the near edge last, so a window larger than the desktop starts
// at 0: position 1800 with extent 400 on 1920 becomes 1520, with extent 2500 it becomes -580 and
// then 0.
int clamp_pos(int pos, int extent, int desktop) {
  long long p = pos;
  if (p + extent > desktop) p = static_cast<long long>(desktop) - extent;
  if (p < 0) p = 0;
  return static_cast<int>(p);
}
}  // namespace

// invalid_ starts out true and is cleared on the two ways out that succeed: no file yet, or a file
// read to its end. path_ is filled once the directory exists; without it write() returns 1.
void tevqGeometryHints::read() {
  const char *where = "tevqGeometryHints::tevGeometryHints()";
  QString dir = tevq_configDir() + QStringLiteral("/geometry_hints/%1_%2")
                                       .arg(desktop_.width())
                                       .arg(desktop_.height());
  std::error_code ec;
  std::filesystem::create_directories(tevq_std(dir), ec);
  if (ec) {
    errno = ec.value();
    fail(std::string(tev_err_location(where, __LINE__, __FILE_NAME__)) + ": " +
         tevq_std(dir) + "; " + tev_err_errno_text("mkdir()"));
    return;
  }
  path_ = tevq_std(dir) + "/" + name_;
  QFile file;
  if (!QFile::exists(tevq_l1(path_))) {
    invalid_ = false;
    return;
  }
  // Below a shared data directory nothing but the file itself is read.
  const int fd = tev_nofollow_open_read(path_.c_str(), nullptr);
  // After a successful open the QFile closes fd; after a failed one it is closed by hand.
  if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    if (fd >= 0) ::close(fd);
    errno = EACCES;
    fail(std::string(tev_err_location(where, __LINE__, __FILE_NAME__)) + ": " + path_ + "; " +
         tev_err_errno_text("fopen()"));
    return;
  }
  int lineNo = 0;
  while (!file.atEnd()) {
    QByteArray raw = file.readLine(512);
    ++lineNo;
    // A longer line is read on in pieces; the rest of it is skipped.
    if (!raw.endsWith('\n') && !file.atEnd()) {
      char c;
      while (file.getChar(&c) && c != '\n') {
      }
    }
    while (raw.endsWith('\n') || raw.endsWith('\r')) raw.chop(1);
    if (raw.isEmpty() || raw.startsWith('#')) continue;
    std::string line = raw.toStdString();
    size_t colon = line.find(':');
    int x = 0, y = 0, w = 0, h = 0;
    bool ok = colon != std::string::npos;
    if (ok) {
      const char *p = line.c_str() + colon + 1;
      ok = read_number(p, &x) && read_number(p, &y) && read_number(p, &w) &&
           read_number(p, &h);
    }
    if (!ok) {
      char num[16];
      snprintf(num, sizeof num, "%d", lineNo);
      fail(std::string(tev_err_location(where, __LINE__, __FILE_NAME__)) + ": " + path_ + "#" +
           num + "; format error");
      return;
    }
    // A key that occurs twice keeps one entry, and the later line wins.
    tevqGeometryHint *e = entry(line.substr(0, colon).c_str());
    x = clamp_pos(x, w, desktop_.width());
    y = clamp_pos(y, h, desktop_.height());
    e->rect_ = QRect(x, y, w, h);
    e->unset_ = false;
  }
  file.close();
  invalid_ = false;
}

int tevqGeometryHints::write() {
  if (path_.empty()) return 1;
  // QSaveFile replaces the old file in commit(), which also reports errors of the writes before
  // it, so a failure leaves the stored rectangles as they were.
  QSaveFile file(tevq_l1(path_));
  if (!file.open(QIODevice::WriteOnly)) {
    errno = EACCES;
    fail(std::string(TEV_LOC) + ": " + path_ + "; " + tev_err_errno_text("fopen()"));
    return 1;
  }
  for (tevqGeometryHint *e = entries_; e; e = e->next_) {
    char buf[64];
    // Four ints of at most 11 characters, the colon, four blanks, the line end and the terminator
    // make 51 bytes, which fit into buf.
    snprintf(buf, sizeof buf, ": %d %d %d %d\n", e->rect_.left(), e->rect_.top(),
             e->rect_.width(), e->rect_.height());
    file.write(e->key_.c_str());
    file.write(buf);
  }
  if (!file.commit()) {
    errno = EIO;
    fail(std::string(TEV_LOC) + ": " + path_ + "; " + tev_err_errno_text("fclose()"));
    return 1;
  }
  return 0;
}
