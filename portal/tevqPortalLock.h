#pragma once
// The lock file "portal.lock" that keeps two installations sharing one data
// directory on a network share from fetching portal documents at the same
// time. It holds a time stamp ("yyyy-MM-ddTHH:mm:ss", local time, nothing
// else); a lock whose stamp is older than its lifetime is stale and may be
// broken. The main window makes one (only for an archive on a network path)
// and keeps it; the portal thread uses it during a pass.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

class tevqPortalLock {
 public:
  tevqPortalLock(int lifetime, const QString &path, const QDateTime &time);
  tevqPortalLock(const tevqPortalLock &) = delete;
  tevqPortalLock &operator=(const tevqPortalLock &) = delete;

  int lifetime() const { return lifetime_; }
  void setLifetime(int seconds) { lifetime_ = seconds; }
  const QString &path() const { return path_; }
  void setPath(const QString &path) { path_ = path; }
  const QDateTime &time() const { return time_; }
  void setTime(const QDateTime &time) { time_ = time; }
  QByteArray data() const { return data_; }
  void setData(const QByteArray &data) { data_ = data; }

  // time in the form of the lock file.
  QString timeText() const;
  // Stamps the current time (the clock) and writes it to the file, replacing
  // it; false when the file cannot be written.
  bool lock();
  // Reads the file into data and its stamp into time; false for a missing or
  // unreadable file or a stamp that is no valid date and time (time then
  // unchanged).
  bool read();
  // A valid stamp whose lifetime has not run out (stamp + lifetime >= now).
  bool isLocked();
  bool exists() const;
  // false when it could not be deleted (also when there was none).
  bool remove();

  // The clock of lock and isLocked (default: the current local time).
  void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
  QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

 private:
  int lifetime_;
  QString path_;
  QDateTime time_;
  QByteArray data_;
  std::function<QDateTime()> clock_;
};
