// The data-directory check and the free space of its drive.

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_share.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"

namespace {

// Decides whether a folder is a usable data directory, derives the working paths from it and
// measures the space left on its drive. setDatHome() runs checkKeData() with creation switched on
// and takes over the paths after it succeeds, so a refused folder leaves the former paths in
// force. checkKeDataFreeSpace() works on keDatHome_ and therefore needs a successful setDatHome()
// before it. A query installed through setFreeSpaceQuery() takes the place of the system call for
// the whole program.
constexpr int kRelease = 25;
constexpr int kPrevRelease = 24;

// spool_name(25) gives "spool25". The seven characters matter, because checkKeData() looks for
// these names among entries of that length.
QString spool_name(int release) { return QStringLiteral("spool%1").arg(release); }

tevqKesaState::FreeSpaceQuery g_free_space_query = nullptr;

}  // namespace

// Passing nullptr goes back to statvfs().
void tevqKesaState::setFreeSpaceQuery(FreeSpaceQuery query) { g_free_space_query = query; }

int tevqKesaState::checkKeData(const QString &dir, bool *missing, bool *empty, QString *text,
                               bool create) const {
  *missing = false;
  *empty = true;
  text->clear();
  QDir d(dir);
  if (!d.exists()) {
    *missing = true;
    // A missing folder returns 1 with an empty text, so the caller has to look at *missing for the
    // reason.
    return 1;
  }
  bool etc = false, tmp = false, backup = false, mail = false, archive = false, tree = false;
  const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                              QDir::NoDotAndDotDot,
                                          QDir::Name | QDir::IgnoreCase);
  // Case is ignored, so "ETC" or "Spool25" on a shared drive is accepted too.
  auto is = [](const QString &name, const QString &what) {
    return name.compare(what, Qt::CaseInsensitive) == 0;
  };
  for (const QString &name : entries) {
    *empty = false;
    switch (name.size()) {
      case 3:
        if (is(name, QStringLiteral("etc"))) etc = true;
        else if (is(name, QStringLiteral("tmp"))) tmp = true;
        break;
      case 6: backup = backup || is(name, QStringLiteral("backup")); break;
      case 4: mail = mail || is(name, QStringLiteral("mail")); break;
      case 7:
        if (is(name, QStringLiteral("archive"))) archive = true;
        else if (is(name, spool_name(kRelease)) || is(name, spool_name(kPrevRelease))) tree = true;
        break;
      default: break;
    }
  }
  QString items;
  if (!etc) items += QStringLiteral("<li><i>etc</i></li>");
  // One of the two spool folders is enough; the item appears when both are absent.
  if (!tree)
    items += QStringLiteral("<li><i>%1</i> oder <i>%2</i></li>")
                 .arg(spool_name(kPrevRelease), spool_name(kRelease));
  // The working folders only in a data directory: a folder that is refused
  // (empty, damaged, another one's) is left as it was.
  if (create && items.isEmpty()) {
    // Entries marked present are skipped. "archive" counts as present in every run mode but
    // RUN_MODE_NONE, so it is created in that mode alone.
    const struct {
      bool present;
      const char *name;
    } work[] = {{tmp, "tmp"},
                {backup, "backup"},
                {mail, "mail"},
                {archive || runMode_ != RUN_MODE_NONE, "archive"}};
    for (const auto &w : work) {
      if (w.present) continue;
      QByteArray base = QFile::encodeName(dir);
      std::string path = base.toStdString() + "/" + w.name;
      // EEXIST is no failure: another program may have made the folder since the listing was read.
      if (tev_mkdir(path.c_str(), 0777, nullptr) != 0 && errno != EEXIST) {
        // Saved at once, since later calls may change errno.
        int e = errno;
        wd_err_push(-1, "%s: failed to create directory %s/%s: %s", TEV_LOC, base.constData(),
                    w.name, e ? strerror(e) : "-");
        return 1;
      }
    }
  }
  if (!items.isEmpty()) {
    *text = QStringLiteral("ist beschädigt. Es fehlen diese Ordner:<ul>") + items +
            QStringLiteral("</ul> ... samt Inhalt");
    return 1;
  }
  return 0;
}

int tevqKesaState::setDatHome(const QString &dir, bool *missing, bool *empty, QString *text) {
  // Whether the clerks of a group share it, before anything is made in it.
  tev_file_share_set_dir(QFile::encodeName(dir).constData(), nullptr);
  // The paths below are set after this check, so they never point into a refused folder.
  if (checkKeData(dir, missing, empty, text, true) != 0) return 1;
  keDatHome_ = QFile::encodeName(dir).toStdString();
  spoolDir_ = keDatHome_ + "/" + spool_name(kRelease).toStdString();
  usersDir_ = keDatHome_ + "/etc/users10";
  mailDir_ = keDatHome_ + "/mail";
  backupDir_ = keDatHome_ + "/backup";
  if (spool_) spool_->setSpoolDir(spoolDir_.c_str());
  return 0;
}

// Returns 0 when there is enough space and leaves both outputs alone. It returns 1 for too little
// space, with the outputs filled, and also when statvfs() fails, without filling them.
int tevqKesaState::checkKeDataFreeSpace(unsigned long long minBytes,
                                        unsigned long long *freeBytes,
                                        unsigned long long *totalMb) const {
  unsigned long long avail = 0, total = 0;
  if (g_free_space_query) {
    g_free_space_query(keDatHome_.c_str(), &avail, &total);
  } else {
    struct statvfs st;
    if (statvfs(keDatHome_.c_str(), &st) != 0) {
      wd_err_push(-1, "%s: GetDiskFreeSpace(%s) failed: %s", TEV_LOC, keDatHome_.c_str(),
                  strerror(errno));
      return 1;
    }
    // Blocks open to ordinary users times the fragment size, widened first so the product can't
    // overflow 32 bits: 2,000,000 * 4096 = 8,192,000,000 bytes.
    avail = static_cast<unsigned long long>(st.f_bavail) * st.f_frsize;
    total = static_cast<unsigned long long>(st.f_blocks) * st.f_frsize;
  }
  if (avail >= minBytes) return 0;
  if (freeBytes) *freeBytes = avail;
  // Shifting by 20 divides by 1,048,576 and drops the rest: 5,368,709,120 bytes become 5120.
  if (totalMb) *totalMb = total >> 20;
  return 1;
}
