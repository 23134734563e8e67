#include "tevqPortalLock.h"

#include <QFile>
#include <QSaveFile>

#include "tev_file_share.h"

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
  QSaveFile f(path_);
  if (!f.open(QIODevice::WriteOnly)) return false;
  const QByteArray text = timeText().toLatin1();
  if (f.write(text) != text.size()) {
    f.cancelWriting();
    return false;
  }
  if (!f.commit()) return false;
  tev_file_share_path(QFile::encodeName(path_).constData(), nullptr);
  return true;
}

bool tevqPortalLock::read() {
  QFile f(path_);
  if (!f.open(QIODevice::ReadOnly)) return false;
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

bool tevqPortalLock::exists() const { return QFile::exists(path_); }

bool tevqPortalLock::remove() { return QFile::remove(path_); }
