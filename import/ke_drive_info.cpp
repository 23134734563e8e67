/*
 * Finds which mount a folder lies on and judges from the file system type what kind of drive that
 * is. mounts() parses the kernel's table, mountOf() resolves a path and picks the entry that holds
 * it, and driveType() and getUniversalName() translate that entry for their callers. Because both
 * go through the virtual mounts(), a subclass that overrides it changes their answers too. Nothing
 * is cached, so each query reads the table again.
 */
#include "ke_drive_info.h"

#include <fstream>
#include <sstream>

#include <QDir>
#include <QFileInfo>

#include "tev_estack.h"

namespace {

// Null selects the built-in instance; a pointer set here is not owned and must outlive its use.
const keDriveInfo *driveInfoInstalled = nullptr;

bool driveInfoIn(const std::string &fs, std::initializer_list<const char *> names) {
  for (const char *n : names)
    if (fs == n) return true;
  return false;
}

// path lies at or below target (component-wise).
bool driveInfoBelow(const std::string &path, const std::string &target) {
  // The general test would look for a slash after the leading "/" and so reject "/home".
  if (target == "/") return !path.empty() && path[0] == '/';
  if (path.compare(0, target.size(), target) != 0) return false;
  // Target "/mnt/a" holds "/mnt/a" and "/mnt/a/b" but not "/mnt/ab".
  return path.size() == target.size() || path[target.size()] == '/';
}

}  // namespace

std::string keDriveInfo::unescape(const std::string &field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // The first digit ends at 3 so that the value fits one byte; an incomplete escape is copied as
    // it stands.
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
        field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
      // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                               (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

int keDriveInfo::mounts(std::vector<keMountEntry> *out, std::string *error) const {
  out->clear();
  std::ifstream in("/proc/self/mountinfo");
  if (!in) {
    *error = "/proc/self/mountinfo cannot be read";
    return 1;
  }
  std::string line;
  while (std::getline(in, line)) {
    // id parent major:minor root mount-point options [optional...] - fstype source super
    std::istringstream ls(line);
    std::vector<std::string> f;
    for (std::string w; ls >> w;) f.push_back(w);
    // The number of optional fields varies, so the columns behind them are counted from the lone
    // "-".
    size_t dash = 0;
    while (dash < f.size() && f[dash] != "-") ++dash;
    // A line without a mount point or without two fields after the dash is skipped and does not
    // fail the read.
    if (f.size() < 5 || dash + 2 >= f.size()) continue;
    // Decoding has to follow the split, or a decoded blank would cut a path in two.
    out->push_back({unescape(f[dash + 2]), unescape(f[4]), unescape(f[dash + 1])});
  }
  return 0;
}

bool keDriveInfo::mountOf(const QString &path, keMountEntry *entry, std::string *error) const {
  std::vector<keMountEntry> table;
  if (mounts(&table, error) != 0) return false;
  // The canonical path of the folder; for a folder that does not exist (yet)
  // that of its nearest existing parent with the rest appended.
  QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  QString tail, canon;
  // With only /data existing, "/data/new/x" ends as abs "/data" and tail "/new/x".
  for (;;) {
    canon = QFileInfo(abs).canonicalFilePath();
    if (!canon.isEmpty() || abs == QStringLiteral("/") || abs.isEmpty()) break;
    const qsizetype slash = abs.lastIndexOf(QLatin1Char('/'));
    tail = abs.mid(slash) + tail;
    abs = slash > 0 ? abs.left(slash) : QStringLiteral("/");
  }
  if (canon.isEmpty()) canon = abs;
  // Under the root the join gives "//new", which cleanPath reduces to "/new".
  canon = QDir::cleanPath(canon + tail);
  const std::string p = QFile::encodeName(canon).toStdString();
  const keMountEntry *best = nullptr;
  for (const keMountEntry &m : table)
    if (driveInfoBelow(p, m.target) && (!best || m.target.size() >= best->target.size()))
      best = &m;
  if (!best) {
    *error = "no mount holds " + p;
    return false;
  }
  *entry = *best;
  return true;
}

int keDriveInfo::driveType(const QString &path, bool *needsUniversalName, QString *typeText,
                           QString *drive, QString *refusal, tev_el_estack *estack) const {
  *needsUniversalName = false;
  typeText->clear();
  drive->clear();
  if (refusal) refusal->clear();
  keMountEntry m;
  std::string error;
  if (!mountOf(path, &m, &error)) {
    tev_err_push(estack, -1, "%s: drive of %s: %s", TEV_LOC, QFile::encodeName(path).constData(),
                error.c_str());
    return 1;
  }
  *drive = QFile::decodeName(m.target.c_str());
  const std::string &fs = m.fstype;
  if (driveInfoIn(fs, {"cifs", "smb3", "smbfs", "nfs", "nfs4", "fuse.sshfs", "sshfs"})) {
    *typeText = QStringLiteral("REMOTE");
    *needsUniversalName = true;
  } else if (driveInfoIn(fs, {"iso9660", "udf"})) {
    *typeText = QStringLiteral("CD ROM");
    if (refusal)
      *refusal = QStringLiteral("Ein Verzeichnis auf einer CD-ROM kann nicht verwendet werden.");
  } else if (fs == "ramfs") {
    *typeText = QStringLiteral("RAM DISK");
    if (refusal)
      *refusal = QStringLiteral("Ein Verzeichnis auf einer RAM-DISK kann nicht verwendet werden.");
  } else {
    *typeText = QStringLiteral("FIXED");
  }
  return 0;
}

int keDriveInfo::getUniversalName(const QString &path, QString *name,
                                  tev_el_estack *estack) const {
  keMountEntry m;
  std::string error;
  if (!mountOf(path, &m, &error)) {
    tev_err_push(estack, -1, "%s: no net or bad path: %s (%s)", TEV_LOC,
                QFile::encodeName(path).constData(), error.c_str());
    return 1;
  }
  *name = QFile::decodeName(m.source.c_str());
  return 0;
}

const keDriveInfo *keDriveInfo::instance() {
  static const keDriveInfo real;
  // The function-local static is built on the first call.
  return driveInfoInstalled ? driveInfoInstalled : &real;
}

void keDriveInfo::setInstance(const keDriveInfo *info) { driveInfoInstalled = info; }
