// The drive classification: a fake mount table with every kind and a broken
// table, and the real table compared with findmnt -T (util-linux).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "ke_drive_info.h"
#include "ke_fake_mounts.h"
#include "ke_tempdir.h"
#include "tev_estack.h"

namespace {

// An error stack for one test or one table row, freed when the scope ends. A copy would free the
// same stack twice, so pass it on by its pointer s.
struct DriveInfoStack {
  tev_el_estack *s = tev_err_new();
  ~DriveInfoStack() { tev_err_free(s); }
  std::string text() const {
    char *j = tev_err_join(s, "|");
    std::string out = j ? j : "";
    std::free(j);
    return out;
  }
};

TEST(DriveInfo, FakeTableEveryKind) {
  keFakeMounts f;
  // Each row is source, mount point and file system type; /mnt/nfs is listed twice on purpose, so
  // the row order matters.
  f.table = {{"/dev/vda", "/", "ext4"},
             {"//srv/daten", "/mnt/smb", "cifs"},
             {"//srv/neu", "/mnt/smb3", "smb3"},
             {"srv:/export", "/mnt/nfs", "nfs4"},
             {"u@host:/d", "/mnt/ssh", "fuse.sshfs"},
             {"/dev/sr0", "/media/cd", "iso9660"},
             {"/dev/sr1", "/media/dvd", "udf"},
             {"ramfs", "/mnt/ram", "ramfs"},
             {"/dev/sdb1", "/mnt/smb/lokal", "ext4"},
             {"tmpfs", "/mnt/smbx", "tmpfs"},
             {"//srv/ueber", "/mnt/nfs", "cifs"}};  // mounted over: the later one wins
  // The paths probe how a mount is chosen. The deepest mount point that holds the path wins, so
  // /mnt/smb/lokal/d is FIXED although /mnt/smb is REMOTE. Whole path components count, so
  // /mnt/smbx/d does not fall under /mnt/smb. A path below no other mount, such as
  // /ke_nirgends/daten, falls to "/". ramfs is expected as RAM DISK, tmpfs as FIXED.
  const struct {
    const char *path, *type, *drive, *unc, *refusal;
  } rows[] = {
      {"/ke_nirgends/daten", "FIXED", "/", "", ""},
      {"/mnt/smb/firma a/daten", "REMOTE", "/mnt/smb", "//srv/daten", ""},
      {"/mnt/smb3", "REMOTE", "/mnt/smb3", "//srv/neu", ""},
      {"/mnt/nfs/x", "REMOTE", "/mnt/nfs", "//srv/ueber", ""},
      {"/mnt/ssh/x", "REMOTE", "/mnt/ssh", "u@host:/d", ""},
      {"/media/cd/daten", "CD ROM", "/media/cd", "",
       "Ein Verzeichnis auf einer CD-ROM kann nicht verwendet werden."},
      {"/media/dvd", "CD ROM", "/media/dvd", "",
       "Ein Verzeichnis auf einer CD-ROM kann nicht verwendet werden."},
      {"/mnt/ram/d", "RAM DISK", "/mnt/ram", "",
       "Ein Verzeichnis auf einer RAM-DISK kann nicht verwendet werden."},
      {"/mnt/smb/lokal/d", "FIXED", "/mnt/smb/lokal", "", ""},
      {"/mnt/smbx/d", "FIXED", "/mnt/smbx", "", ""},
  };
  for (const auto &r : rows) {
    // A new stack per row keeps earlier messages out of this row's failure text.
    DriveInfoStack st;
    bool needs = false;
    QString type, drive, refusal, unc;
    const QString path = QString::fromUtf8(r.path);
    ASSERT_EQ(f.driveType(path, &needs, &type, &drive, &refusal, st.s), 0) << r.path << st.text();
    EXPECT_EQ(type.toStdString(), r.type) << r.path;
    EXPECT_EQ(drive.toStdString(), r.drive) << r.path;
    EXPECT_EQ(refusal.toStdString(), r.refusal) << r.path;
    // An empty unc in the row means that no universal name is needed; getUniversalName is asked
    // only when driveType reports the need.
    EXPECT_EQ(needs, *r.unc != 0) << r.path;
    if (needs) {
      ASSERT_EQ(f.getUniversalName(path, &unc, st.s), 0);
      EXPECT_EQ(unc.toStdString(), r.unc) << r.path;
    }
  }
}

TEST(DriveInfo, BrokenOrEmptyTableIsAnErrorNotACrash) {
  keFakeMounts f;
  f.broken = true;
  DriveInfoStack st;
  bool needs = true;
  QString type, drive, unc;
  EXPECT_EQ(f.driveType(QStringLiteral("/x"), &needs, &type, &drive, nullptr, st.s), 1);
  EXPECT_EQ(f.getUniversalName(QStringLiteral("/x"), &unc, st.s), 1);
  // Both failing calls were given the same stack; its text is searched before the empty-table call
  // can add to it.
  EXPECT_NE(st.text().find("mount table cannot be read"), std::string::npos) << st.text();
  f.broken = false;  // empty table: no mount holds anything
  EXPECT_EQ(f.driveType(QStringLiteral("/x"), &needs, &type, &drive, nullptr, st.s), 1);
}

TEST(DriveInfo, Unescape) {
  // Three octal digits after a backslash stand for one byte: 040 is a blank, 011 a tab, 134 the
  // backslash itself.
  EXPECT_EQ(keDriveInfo::unescape("/mnt/mit\\040Leer\\011zeichen\\134"),
            "/mnt/mit Leer\tzeichen\\");
  // Two digits are no complete escape, so the text stays as it is.
  EXPECT_EQ(keDriveInfo::unescape("\\04"), "\\04");
}

// The field of the mount findmnt finds for path (the last one listed: a
// mount stacked over another is the visible one). No shell: the path may
// hold quotes.
std::string findmntField(const std::string &path, const char *field) {
  QProcess p;
  p.start(QStringLiteral("findmnt"),
          {QStringLiteral("-n"), QStringLiteral("-T"), QString::fromStdString(path),
           QStringLiteral("-o"), QString::fromLatin1(field)});
  // Also reached when findmnt cannot start; "?" then makes the comparison fail instead of passing
  // as an empty field.
  if (!p.waitForFinished(10000)) return "?";
  const QStringList lines =
      QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return lines.isEmpty() ? std::string() : lines.back().trimmed().toStdString();
}

TEST(DriveInfo, AgreesWithFindmnt) {
  if (std::system("findmnt --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no findmnt";
  KeTempDir tmp;
  // A blank and a quote in the name show that the path reaches both sides unaltered.
  std::filesystem::create_directories(tmp.file("mit leer'zeichen"));
  std::vector<std::string> paths = {"/", "/proc", "/tmp", tmp.str(),
                                    tmp.file("mit leer'zeichen"), "/dev", "/sys"};
  if (std::filesystem::exists("/dev/shm")) paths.push_back("/dev/shm");
  const keDriveInfo *real = keDriveInfo::instance();
  for (const std::string &p : paths) {
    keMountEntry m;
    std::string error;
    ASSERT_TRUE(real->mountOf(QString::fromStdString(p), &m, &error)) << p << error;
    EXPECT_EQ(m.target, findmntField(p, "TARGET")) << p;
    EXPECT_EQ(m.fstype, findmntField(p, "FSTYPE")) << p;
    const std::string fsrc = findmntField(p, "SOURCE");
    // For bind mounts and subvolumes findmnt appends the directory in brackets to the source, so
    // only sources without a bracket are compared.
    if (fsrc.find('[') == std::string::npos) EXPECT_EQ(m.source, fsrc) << p;
    DriveInfoStack st;
    bool needs = false;
    QString type, drive;
    ASSERT_EQ(real->driveType(QString::fromStdString(p), &needs, &type, &drive, nullptr, st.s), 0);
    EXPECT_EQ(drive.toStdString(), findmntField(p, "TARGET"));
  }
}

}  // namespace
