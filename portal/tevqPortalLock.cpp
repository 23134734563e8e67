#include "tevqPortalLock.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>

#include "tev_file_nofollow.h"
#include "tev_file_share.h"
#include "tev_file_atomic.h"

namespace {
const QString kPortalLockTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
}  // namespace

tevqPortalLock::tevqPortalLock(int lifetime, const QString &path, const QDateTime &time)
    : lifetime_(lifetime), path_(path), time_(time) {}

QString tevqPortalLock::timeText() const { return time_.toString(kPortalLockTimeFormat); }

bool tevqPortalLock::lock() {
  // The stamp is the moment of locking: a stamp from program start would make
  // a lock taken later in a long run look stale to the other installations.
  time_ = now();
  // Replaced in one step by the atomic writer, which follows no link in a
  // shared data directory and gives the file its group there.
  const QByteArray text = timeText().toLatin1();
  const QByteArray path = QFile::encodeName(path_);
  return tev_file_write_atomic(path.constData(), text.constData(), static_cast<size_t>(text.size()),
                               tev_file_share_own_file_mode(path.constData()), nullptr) == 0;
}

bool tevqPortalLock::read() {
  // Below a shared data directory no link is followed, and nothing but the
  // lock's own file is read.
  const int fd = tev_nofollow_open_read(QFile::encodeName(path_).constData(), nullptr);
  QFile f;
  if (fd < 0) return false;
  if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  data_ = f.readAll();
  f.close();
  const QDateTime t = QDateTime::fromString(QString::fromLatin1(data_), kPortalLockTimeFormat);
  if (!t.isValid()) return false;
  time_ = t;
  return true;
}

bool tevqPortalLock::isLocked() {
  if (!read()) return false;
  return time_.addSecs(lifetime_) >= now();
}

bool tevqPortalLock::exists() const {
  // The entry by its name in its folder, no link followed on the way.
  struct stat st;
  return tev_nofollow_lstat(QFile::encodeName(path_).constData(), &st) == 0;
}

bool tevqPortalLock::remove() {
  // By its name in its folder: a link on the way leads no removal elsewhere.
  return tev_nofollow_unlink(QFile::encodeName(path_).constData()) == 0;
}
