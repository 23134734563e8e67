// The tree walkers of backup and restore: copy or count a folder tree
// (tevqKesaBackup::cpDir) and remove one (tevqKesaRestoreWorker::rmDir), one
// progress step per file.

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tevqKesaBackup.h"
#include "tevqKesaBackupEvent.h"
#include "tevqKesaHasCanceled.h"
#include "tevqKesaRestoreWorker.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_file.h"

namespace {

struct backupTreeEntry {
  std::string name;
  bool dir = false;
};

// The folders and regular files of the folder at path whose names do not
// begin with ".", by name (case aside), into *out. The folder is opened
// without following a link (below a shared data directory walked from its
// top) and its entries are looked at by name there: a link is neither
// listed nor followed (the data directory has none, and an unpacked archive
// must not lead a copy outside its tree). false when path is no folder; a
// folder closed to the user lists nothing.
bool backupTreeList(const char *path, std::vector<backupTreeEntry> *out) {
  out->clear();
  const int fd = tev_nofollow_open_dir(path);
  DIR *d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!d) {
    const int err = errno;
    if (fd >= 0) close(fd);
    struct stat st;
    return err == EACCES && tev_nofollow_lstat(path, &st) == 0 && S_ISDIR(st.st_mode);
  }
  while (struct dirent *e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    struct stat st;
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))
      out->push_back({e->d_name, S_ISDIR(st.st_mode)});
  }
  closedir(d);
  std::sort(out->begin(), out->end(), [](const backupTreeEntry &a, const backupTreeEntry &b) {
    const int c = strcasecmp(a.name.c_str(), b.name.c_str());
    return c != 0 ? c < 0 : a.name < b.name;
  });
  return true;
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
  std::vector<backupTreeEntry> entries;
  const bool listed = backupTreeList(src, &entries);
  std::string target;
  if (dstParent) {
    const char *slash = strrchr(src, '/');
    target = std::string(dstParent) + "/" + (slash ? slash + 1 : src);
  }
  if (backupTreeCanceled(worker)) return 1;
  if (!listed) {
    // A link planted in the folder's place is named as such.
    if (const std::string refusal = tev_nofollow_refused_folder_text(src); !refusal.empty()) {
      errno = ELOOP;
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s", TEV_LOC, refusal.c_str());
    } else {
      tev_err_push(estack, -1, "%s: source path (%s) doesn't exist", TEV_LOC, src);
    }
    return 1;
  }
  if (dstParent) {
    struct stat st;
    if (tev_nofollow_lstat(target.c_str(), &st) == 0) {
      tev_err_push(estack, -1, "%s: destination path (%s) already exists", TEV_LOC,
                   target.c_str());
      return 1;
    }
    errno = 0;
    if (tev_mkdir(target.c_str(), static_cast<int>(dirMode), nullptr) != 0) {
      tev_err_push(estack, -1, "%s: mkdir(%s) failed: %s", TEV_LOC, target.c_str(),
                   backupTreeErrText());
      return 1;
    }
  }
  for (const backupTreeEntry &e : entries) {
    if (backupTreeCanceled(worker)) return 1;
    const std::string path = std::string(src) + "/" + e.name;
    if (e.dir) {
      if (cpDir(path.c_str(), dstParent ? target.c_str() : nullptr, count, worker, receiver,
                estack, dirMode) != 0)
        return 1;
      continue;
    }
    if (count) {
      ++*count;
      continue;
    }
    if (!dstParent) continue;
    const std::string to = target + "/" + e.name;
    errno = 0;
    if (tev_cp(path.c_str(), to.c_str(), nullptr) != 0) {
      tev_err_push(estack, -1, "%s: tev_cp(%s, %s) failed: %s", TEV_LOC, path.c_str(),
                   to.c_str(), backupTreeErrText());
      return 1;
    }
    tevqKesaBackupEvent::postProgress(receiver, -1);
  }
  return 0;
}

int tevqKesaRestoreWorker::rmDir(const char *path, bool progress, tev_el_estack *estack) {
  std::vector<backupTreeEntry> entries;
  backupTreeList(path, &entries);
  for (const backupTreeEntry &e : entries) {
    if (hasCanceled()) return 1;
    const std::string sub = std::string(path) + "/" + e.name;
    if (e.dir) {
      if (rmDir(sub.c_str(), progress, estack) != 0) return 1;
      continue;
    }
    errno = 0;
    if (tev_nofollow_unlink(sub.c_str()) != 0) {
      if (!progress) continue;  // the final removal below tries again
      tev_err_push(estack, -1, "%s: QDir::remove(%s) failed: %s", TEV_LOC, sub.c_str(),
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
