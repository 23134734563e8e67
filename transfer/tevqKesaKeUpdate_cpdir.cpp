// The tree copy with a progress dialog: the updater moves the data directory
// with it.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QProgressDialog>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tevqKesaKeUpdate.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tevq_err.h"

namespace {

const char *kecp_err_text(int err) { return err ? strerror(err) : "-"; }

bool kecp_exists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Entry names of dir other than "." and "..", hidden ones included, sorted
// without regard to case; false when the folder cannot be read.
bool kecp_list(const std::string &dir, std::vector<std::string> *names) {
  DIR *d = opendir(dir.c_str());
  if (!d) return false;
  errno = 0;
  while (dirent *e = readdir(d)) {
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    names->emplace_back(e->d_name);
  }
  int err = errno;
  closedir(d);
  if (err) {
    errno = err;
    return false;
  }
  std::sort(names->begin(), names->end(), [](const std::string &a, const std::string &b) {
    int c = strcasecmp(a.c_str(), b.c_str());
    return c != 0 ? c < 0 : a < b;
  });
  return true;
}

// tev_rmdir / tev_cp with a stack of their own; errno of the failure kept.
int kecp_rmdir(const char *path) {
  tev_el_estack *st = tev_err_new();
  int r = tev_rmdir(path, st);
  int err = errno;
  tev_err_free(st);
  errno = err;
  return r;
}

int kecp_cp(const char *from, const char *to) {
  tev_el_estack *st = tev_err_new();
  int r = tev_cp(from, to, st);
  int err = errno;
  tev_err_free(st);
  errno = err;
  return r;
}

void kecp_copy_times(const std::string &to, const struct stat &st) {
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Removes what a failed copy made, newest first; folders are made writable
// first so that read-only copies can be emptied.
void kecp_remove_made(const std::vector<std::string> &made) {
  for (const std::string &p : made) {
    struct stat st;
    if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) chmod(p.c_str(), 0700);
  }
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    struct stat st;
    if (lstat(it->c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      kecp_rmdir(it->c_str());
    else
      unlink(it->c_str());
  }
}

}  // namespace

int tevqKesaKeUpdate::cpDirRec(const char *src, const char *dst, bool *cancelled,
                               QProgressDialog *progress, bool dst_exists,
                               std::vector<std::string> *made) {
  struct stat srcStat;
  if (stat(src, &srcStat) != 0) {
    tevq_err("%s: %s; %s", TEV_LOC, src, tev_err_errno_text("stat()"));
    return -1;
  }
  bool createdHere = false;
  if (progress && !dst_exists) {
    if (mkdir(dst, 0700) != 0) {
      tevq_err("%s: QDir::mkdir(%s) fails: %s", TEV_LOC, dst, kecp_err_text(errno));
      return -1;
    }
    createdHere = true;
    if (made) made->emplace_back(dst);
  }
  std::vector<std::string> names;
  if (!kecp_list(src, &names)) {
    tevq_err("%s: %s; %s", TEV_LOC, src, tev_err_errno_text("opendir()"));
    return -1;
  }
  int count = 0;
  for (const std::string &name : names) {
    std::string from = std::string(src) + "/" + name;
    std::string to = std::string(dst) + "/" + name;
    if (to.size() > size_t(kMaxPath)) {
      tevq_err("%s: %.200s...; path longer than %d characters", TEV_LOC, to.c_str(), kMaxPath);
      return -1;
    }
    struct stat st;
    if (lstat(from.c_str(), &st) != 0) {
      tevq_err("%s: %s; %s", TEV_LOC, from.c_str(), tev_err_errno_text("lstat()"));
      return -1;
    }
    if (S_ISDIR(st.st_mode)) {
      struct stat tst;
      bool exists = progress && stat(to.c_str(), &tst) == 0 && S_ISDIR(tst.st_mode);
      int n = cpDirRec(from.c_str(), to.c_str(), cancelled, progress, exists, made);
      if (n < 0) {
        tevq_err("%s: cpDirRec(%s, %s) fails: %s", TEV_LOC, from.c_str(), to.c_str(),
                 kecp_err_text(errno));
        return -1;
      }
      count += n;
      if (cancelled && *cancelled) return count;
    } else if (S_ISLNK(st.st_mode)) {
      if (progress) {
        std::vector<char> target(size_t(st.st_size) + 256);
        ssize_t len = readlink(from.c_str(), target.data(), target.size() - 1);
        if (len < 0) {
          tevq_err("%s: %s; %s", TEV_LOC, from.c_str(), tev_err_errno_text("readlink()"));
          return -1;
        }
        target[size_t(len)] = 0;
        if (symlink(target.data(), to.c_str()) != 0) {
          tevq_err("%s: %s; %s", TEV_LOC, to.c_str(), tev_err_errno_text("symlink()"));
          return -1;
        }
        if (made) made->push_back(to);
        kecp_copy_times(to, st);
      }
    } else if (S_ISREG(st.st_mode)) {
      if (progress) {
        bool existed = kecp_exists(to);
        if (access(from.c_str(), R_OK) != 0 || kecp_cp(from.c_str(), to.c_str()) != 0) {
          int err = errno;
          tevq_err("%s: tev_cp(%s, %s) fails: %s", TEV_LOC, from.c_str(), to.c_str(),
                   kecp_err_text(err));
          if (!existed && made && kecp_exists(to)) made->push_back(to);
          errno = err;
          return -1;
        }
        if (!existed && made) made->push_back(to);
        chmod(to.c_str(), st.st_mode & 07777);
        kecp_copy_times(to, st);
      }
    } else {
      continue;  // sockets, pipes and devices are not part of a data tree
    }
    ++count;
    if (progress) {
      progress->setValue(progress->value() + 1);
      if (progress->wasCanceled()) {
        if (cancelled) *cancelled = true;
        break;
      }
    }
  }
  if (createdHere) {
    chmod(dst, srcStat.st_mode & 07777);
    kecp_copy_times(dst, srcStat);
  }
  return count;
}

int tevqKesaKeUpdate::cpDir(const char *src, const char *dst, const char *what, bool *cancelled,
                            bool into_existing) {
  bool cancelledLocal = false;
  if (!cancelled) cancelled = &cancelledLocal;
  *cancelled = false;
  struct stat st;
  if (!src || stat(src, &st) != 0 || !S_ISDIR(st.st_mode)) {
    tevq_err("%s: source path (%s) doesn't exist", TEV_LOC, src ? src : "");
    return 1;
  }
  bool dstExists = kecp_exists(dst);
  if (dstExists && !into_existing) {
    tevq_err("%s: destination path (%s) already exists", TEV_LOC, dst);
    return 1;
  }
  std::string target = dstExists ? std::string(dst) : std::string(dst) + ".build";
  if (target.size() > size_t(kMaxPath)) {
    tevq_err("%s: %.200s...; path longer than %d characters", TEV_LOC, target.c_str(), kMaxPath);
    return 1;
  }
  if (!dstExists && kecp_exists(target)) {
    tevq_err("%s: destination path (%s) already exists", TEV_LOC, target.c_str());
    return 1;
  }
  errno = 0;
  int total = cpDirRec(src, target.c_str(), cancelled, nullptr, false);
  if (total < 0) {
    tevq_err("%s: cpDirRec(%s, %s) fails: %s", TEV_LOC, src, target.c_str(), kecp_err_text(errno));
    return 1;
  }
  auto progress = std::make_unique<QProgressDialog>(
      QStringLiteral("Kopiere KesaOnline Daten (%1) ...").arg(QString::fromLatin1(what ? what : "")),
      QStringLiteral("Abbrechen"), 0, total + 1);
  progress->setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Kopieren"));
  progress->setWindowModality(Qt::ApplicationModal);
  progress->setMinimumDuration(0);
  progress->setAutoReset(false);
  progress->setAutoClose(false);
  if (!QApplication::windowIcon().isNull()) progress->setWindowIcon(QApplication::windowIcon());
  progress->setValue(0);

  std::vector<std::string> made;
  int result = 0;
  errno = 0;
  int n = cpDirRec(src, target.c_str(), cancelled, progress.get(), dstExists, &made);
  if (n < 0) {
    tevq_err("%s: cpDirRec(%s, %s) fails: %s", TEV_LOC, src, target.c_str(), kecp_err_text(errno));
    result = 1;
  } else if (dstExists) {
    if (*cancelled) kecp_remove_made(made);
  } else if (rename(target.c_str(), dst) != 0) {
    tevq_err("%s: rename(%s, %s) fails: %s", TEV_LOC, target.c_str(), dst, kecp_err_text(errno));
    result = 1;
  }
  progress.reset();
  if (result == 1) {
    if (dstExists) {
      kecp_remove_made(made);
    } else if (kecp_exists(target)) {
      kecp_remove_made(made);
      if (kecp_exists(target) && kecp_rmdir(target.c_str()) != 0) {
        tevq_err("%s: tev_rmdir(%s) fails: %s", TEV_LOC, target.c_str(), kecp_err_text(errno));
      }
    }
  }
  return result;
}
