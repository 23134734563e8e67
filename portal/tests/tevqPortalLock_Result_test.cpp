// The portal lock file against an injected clock, and the result tree with
// its two notices.

#include <gtest/gtest.h>

#include <QFile>

#include "ke_tempdir.h"
#include "tevqPortalLock.h"
#include "tevqPortalResult.h"

namespace {

QByteArray portalLockFileText(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

TEST(TevqPortalLock, LifetimeCountsFromTheStampInTheFile) {
  KeTempDir dir;
  const QString path = QString::fromStdString(dir.path()) + QStringLiteral("/portal.lock");
  const QDateTime start(QDate(2025, 3, 1), QTime(8, 0, 0));
  QDateTime now = start.addSecs(3600);  // an hour after program start
  tevqPortalLock lock(600, path, start);
  // Captures `now` by reference, so the lock reads the variable at each call.
  lock.setClock([&] { return now; });

  EXPECT_FALSE(lock.exists());
  EXPECT_FALSE(lock.isLocked());
  ASSERT_TRUE(lock.lock());
  // The stamp is the time of locking, not of program start.
  EXPECT_EQ(portalLockFileText(path), QByteArray("2025-03-01T09:00:00"));

  // The lifetime of 600 seconds is inclusive: stamped 09:00:00, the lock holds at 09:10:00 and has
  // lapsed at 09:10:01.
  struct Case {
    int age;
    bool locked;
  } cases[] = {{0, true}, {599, true}, {600, true}, {601, false}, {86400, false}};
  // A second object that never called lock(), so its answers can come only from the file.
  tevqPortalLock other(600, path, start);
  for (const Case &c : cases) {
    other.setClock([&] { return now.addSecs(c.age); });
    EXPECT_EQ(other.isLocked(), c.locked) << c.age;
    // time() gives the stamp, not the clock, and still does once the lock has lapsed: isLocked()
    // leaves a stale file in place.
    EXPECT_EQ(other.time(), now);
  }
  EXPECT_TRUE(lock.remove());
  EXPECT_FALSE(lock.exists());
  // With the file already gone, remove() reports false.
  EXPECT_FALSE(lock.remove());
}

TEST(TevqPortalLock, UnparsableFileIsNoLock) {
  KeTempDir dir;
  const QString path = QString::fromStdString(dir.path()) + QStringLiteral("/portal.lock");
  // Empty, no date at all, a month 13, and a blank where the "T" belongs.
  for (const char *content : {"", "garbage", "2025-13-01T09:00:00", "2025-03-01 09:00:00"}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    tevqPortalLock lock(600, path, QDateTime::currentDateTime());
    EXPECT_FALSE(lock.isLocked()) << content;
    EXPECT_EQ(lock.data(), QByteArray(content));
    // An unreadable stamp does not lock, yet the file stays and counts as existing.
    EXPECT_TRUE(lock.exists());
  }
  // Not writable: no lock.
  tevqPortalLock bad(600, QStringLiteral("/nonexistent-dir/portal.lock"), QDateTime());
  EXPECT_FALSE(bad.lock());
}

TEST(TevqPortalResult, SortedTreeAndNotices) {
  tevqPortalResult r;
  EXPECT_FALSE(r.hasCompanies());
  EXPECT_EQ(r.text(), QString());
  EXPECT_EQ(r.html(), QString());
  // Same company, year and month as the next call: the counts add up, 2 + 1 = 3.
  r.add(123456, 2024, 3, 2);
  r.add(123456, 2024, 3, 1);
  r.add(100000, 2024, 1, 4);
  // Added before 2023 and after March, to show that years and months are sorted as numbers.
  r.add(123456, 2024, 10, 1);
  r.add(123456, 2023, 12, 5);
  ASSERT_TRUE(r.hasCompanies());
  ASSERT_EQ(r.companies().size(), 2u);
  EXPECT_EQ(r.companies()[0]->fkn(), 100000);
  EXPECT_EQ(r.findFkn(123456)->findYear(2024)->findMonth(3)->count(), 3);
  EXPECT_EQ(r.findFkn(999999), nullptr);
  EXPECT_EQ(r.html(),
            QStringLiteral("<b>Neue Portaldokumente heruntergeladen für FKN <i>100000</i></b><br><br>"
                           "01.2024: 4 neue Dokumente<br>"
                           "<b>Neue Portaldokumente heruntergeladen für FKN <i>123456</i></b><br><br>"
                           "12.2023: 5 neue Dokumente<br>"
                           "03.2024: 3 neue Dokumente<br>"
                           "10.2024: 1 neue Dokumente<br>"));
  // Unlike the HTML, the plain text has no line end after its last line, and two blank lines part
  // the companies.
  EXPECT_EQ(r.text(),
            QStringLiteral("Neue Portaldokumente heruntergeladen für FKN 100000\n\n"
                           "01.2024: 4 neue Dokumente\n\n\n"
                           "Neue Portaldokumente heruntergeladen für FKN 123456\n\n"
                           "12.2023: 5 neue Dokumente\n"
                           "03.2024: 3 neue Dokumente\n"
                           "10.2024: 1 neue Dokumente"));
  // Pads to two digits without checking the range, so 0 and 13 come back as "00" and "13".
  EXPECT_EQ(tevqPortalResult::monthText(7), QStringLiteral("07"));
  EXPECT_EQ(tevqPortalResult::monthText(0), QStringLiteral("00"));
  EXPECT_EQ(tevqPortalResult::monthText(13), QStringLiteral("13"));
}

}  // namespace
