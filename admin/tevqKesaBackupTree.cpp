// The tree walkers of backup and restore: copy or count a folder tree
// (tevqKesaBackup::cpDir) and remove one (tevqKesaRestoreWorker::rmDir), one
// progress step per file.

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "tevqKesaBackup.h"
#include "tevqKesaBackupEvent.h"
#include "tevqKesaHasCanceled.h"
#include "tevqKesaRestoreWorker.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_file.h"

namespace {

// Folders, files and drives, without hidden and system entries; symbolic
// links are not followed (the data directory has none, and an unpacked
// archive must not lead a copy outside its tree).
QFileInfoList backupTreeList(const QString &path) {
  QDir dir(path);
  return dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoSymLinks,
                           QDir::Name | QDir::IgnoreCase);
}

const char *backupTreeErrText() { return errno ? strerror(errno) : "-"; }

bool backupTreeCanceled(tevqKesaHasCanceled *worker) { return worker && worker->hasCanceled(); }

// Removes a tree on a stack of its own: 0, or 1 (lines dropped).
int backupTreeRmdir(const char *path) {
  tev_el_estack *own = tev_err_new();
  const int rc = tev_rmdir(path, own);
  tev_err_free(own);
  return rc;
}

}  // namespace

int tevqKesaBackup::cpDir(const char *src, const char *dstParent, int *count,
                          tevqKesaHasCanceled *worker, QObject *receiver, tev_el_estack *estack,
                          unsigned dirMode) {
  const QString source = QFile::decodeName(src);
  const QFileInfoList entries = backupTreeList(source);
  QString target;
  if (dstParent) target = QFile::decodeName(dstParent) + u'/' + QFileInfo(source).fileName();
  if (backupTreeCanceled(worker)) return 1;
  if (!QFileInfo(source).isDir()) {
    tev_err_push(estack, -1, "%s: source path (%s) doesn't exist", TEV_LOC, src);
    return 1;
  }
  const QByteArray targetName = QFile::encodeName(target);
  if (dstParent) {
    if (QFileInfo::exists(target)) {
      tev_err_push(estack, -1, "%s: destination path (%s) already exists", TEV_LOC,
                   targetName.constData());
      return 1;
    }
    errno = 0;
    if (tev_mkdir(targetName.constData(), static_cast<int>(dirMode), nullptr) != 0) {
      tev_err_push(estack, -1, "%s: mkdir(%s) failed: %s", TEV_LOC, targetName.constData(),
                   backupTreeErrText());
      return 1;
    }
  }
  for (const QFileInfo &fi : entries) {
    if (backupTreeCanceled(worker)) return 1;
    const QString name = fi.fileName();
    if (name == QStringLiteral(".") || name == QStringLiteral("..")) continue;
    const QByteArray path = QFile::encodeName(source + u'/' + name);
    if (fi.isDir()) {
      if (cpDir(path.constData(), dstParent ? targetName.constData() : nullptr, count, worker,
                receiver, estack, dirMode) != 0)
        return 1;
      continue;
    }
    if (count) {
      ++*count;
      continue;
    }
    if (!dstParent) continue;
    const QByteArray to = QFile::encodeName(target + u'/' + name);
    errno = 0;
    if (tev_cp(path.constData(), to.constData(), nullptr) != 0) {
      tev_err_push(estack, -1, "%s: tev_cp(%s, %s) failed: %s", TEV_LOC, path.constData(),
                   to.constData(), backupTreeErrText());
      return 1;
    }
    tevqKesaBackupEvent::postProgress(receiver, -1);
  }
  return 0;
}

int tevqKesaRestoreWorker::rmDir(const char *path, bool progress, tev_el_estack *estack) {
  const QString root = QFile::decodeName(path);
  const QFileInfoList entries = backupTreeList(root);
  for (const QFileInfo &fi : entries) {
    if (hasCanceled()) return 1;
    const QString name = fi.fileName();
    if (name == QStringLiteral(".") || name == QStringLiteral("..")) continue;
    const QByteArray sub = QFile::encodeName(root + u'/' + name);
    // A link is removed as a link, never followed into what it names.
    if (fi.isDir() && !fi.isSymLink()) {
      if (rmDir(sub.constData(), progress, estack) != 0) return 1;
      continue;
    }
    errno = 0;
    if (tev_nofollow_unlink(sub.constData()) != 0) {
      if (!progress) continue;  // the final removal below tries again
      tev_err_push(estack, -1, "%s: QDir::remove(%s) failed: %s", TEV_LOC, sub.constData(),
                   backupTreeErrText());
      return 1;
    }
    if (progress) tevqKesaBackupEvent::postProgress(receiver(), -1);
  }
  if (backupTreeRmdir(path) != 0) {
    if (!progress) return 0;
    tev_err_push(estack, -1, "%s: tev_rmdir(%s) fails", TEV_LOC, path);
    return 1;
  }
  return 0;
}
