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
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tevqKesaKeUpdate.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_nofollow.h"
#include "tev_file_share.h"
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

// The mode of a copied file or folder, set on a descriptor: in a shared data
// directory (the target of a data-directory move) no link is followed, and
// the copy takes the group's mode and group instead.
void kecp_chmod(const std::string &path, mode_t mode) {
  const int fd = tev_nofollow_open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0, nullptr);
  if (fd < 0) return;
  if (tev_file_share_applies(path.c_str()))
    tev_file_share_fd(fd, path.c_str(), nullptr);
  else
    fchmod(fd, mode);
  close(fd);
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
    if (tev_nofollow_mkdir(dst, 0700, nullptr) != 0) {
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
        kecp_chmod(to, st.st_mode & 07777);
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
    kecp_chmod(dst, srcStat.st_mode & 07777);
    kecp_copy_times(dst, srcStat);
  }
  return count;
}

namespace {

// Makes every folder below root (and root) writable by its owner and removes
// the tree; best effort (what stays is reported by the caller's check).
void kecp_remove_tree(const std::string &root) {
  if (!kecp_exists(root)) return;
  std::vector<std::string> dirs{root};
  for (size_t i = 0; i < dirs.size(); ++i) {
    chmod(dirs[i].c_str(), 0700);
    std::vector<std::string> names;
    if (!kecp_list(dirs[i], &names)) continue;
    for (const std::string &n : names) {
      std::string p = dirs[i] + "/" + n;
      struct stat st;
      if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) dirs.push_back(p);
    }
  }
  kecp_rmdir(root.c_str());
}

// A folder inside the folder path (on its file system, and where the one
// who may write in path may make it: the administrator's shared folder
// below a parent the clerk may not write) with a name of its own:
// "<path>/.kesa-<tag>-XXXXXX"; empty on failure (errno).
std::string kecp_inside(const std::string &path, const char *tag) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  std::string templ = p + (p == "/" ? "" : "/") + ".kesa-" + tag + "-XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!tev_nofollow_mkdtemp(buf.data(), tev_file_share_own_dir_mode(buf.data()), nullptr)) return std::string();
  return std::string(buf.data());
}

// One step of moving the staged copy into an existing target, undone in
// reverse order when a later step fails.
struct KecpStep {
  std::string from, to;  // rename(from, to) was done
};

// Moves the entries of the staged folder stage into target, keeping every
// entry of target it replaces in backup (its folders below are made on
// demand). Folders that
// exist in both are merged; an entry whose kind differs from the one it
// would replace (a folder against a file) is a failure. Every rename done is
// appended to steps. 0 or 1 (pushed).
int kecp_merge(const std::string &stage, const std::string &target, const std::string &backup,
               std::vector<KecpStep> *steps) {
  std::vector<std::string> names;
  if (!kecp_list(stage, &names)) {
    tevq_err("%s: %s; %s", TEV_LOC, stage.c_str(), tev_err_errno_text("opendir()"));
    return 1;
  }
  // Entries are taken out of the staged folder: it must be writable.
  chmod(stage.c_str(), 0700);
  bool backupMade = kecp_exists(backup);
  for (const std::string &name : names) {
    const std::string s = stage + "/" + name, t = target + "/" + name, b = backup + "/" + name;
    struct stat sst, tst;
    if (lstat(s.c_str(), &sst) != 0) {
      tevq_err("%s: %s; %s", TEV_LOC, s.c_str(), tev_err_errno_text("lstat()"));
      return 1;
    }
    if (lstat(t.c_str(), &tst) != 0) {
      if (tev_nofollow_rename(s.c_str(), t.c_str(), nullptr) != 0) {
        tevq_err("%s: rename(%s, %s) fails: %s", TEV_LOC, s.c_str(), t.c_str(),
                 kecp_err_text(errno));
        return 1;
      }
      steps->push_back({s, t});
      continue;
    }
    if (S_ISDIR(sst.st_mode) != S_ISDIR(tst.st_mode)) {
      tevq_err("%s: %s; a %s cannot replace the %s there", TEV_LOC, t.c_str(),
               S_ISDIR(sst.st_mode) ? "folder" : "file", S_ISDIR(tst.st_mode) ? "folder" : "file");
      return 1;
    }
    if (!backupMade) {
      if (mkdir(backup.c_str(), 0700) != 0) {
        tevq_err("%s: QDir::mkdir(%s) fails: %s", TEV_LOC, backup.c_str(), kecp_err_text(errno));
        return 1;
      }
      backupMade = true;
    }
    if (S_ISDIR(sst.st_mode)) {
      if (kecp_merge(s, t, b, steps) != 0) return 1;
      continue;
    }
    if (tev_nofollow_rename(t.c_str(), b.c_str(), nullptr) != 0) {
      tevq_err("%s: rename(%s, %s) fails: %s", TEV_LOC, t.c_str(), b.c_str(), kecp_err_text(errno));
      return 1;
    }
    steps->push_back({t, b});
    if (tev_nofollow_rename(s.c_str(), t.c_str(), nullptr) != 0) {
      tevq_err("%s: rename(%s, %s) fails: %s", TEV_LOC, s.c_str(), t.c_str(), kecp_err_text(errno));
      return 1;
    }
    steps->push_back({s, t});
  }
  return 0;
}

// Undoes the renames of a failed merge, newest first. 0, or 1 when one could
// not be undone (pushed).
int kecp_undo(const std::vector<KecpStep> &steps) {
  int rc = 0;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    if (tev_nofollow_rename(it->to.c_str(), it->from.c_str(), nullptr) != 0) {
      tevq_err("%s: rename(%s, %s) fails: %s", TEV_LOC, it->to.c_str(), it->from.c_str(),
               kecp_err_text(errno));
      rc = 1;
    }
  }
  return rc;
}

}  // namespace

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
  // The counting pass checks every final path.
  errno = 0;
  int total = cpDirRec(src, dst, cancelled, nullptr, false);
  if (total < 0) {
    tevq_err("%s: cpDirRec(%s, %s) fails: %s", TEV_LOC, src, dst, kecp_err_text(errno));
    return 1;
  }
  // A new destination is built as dst + ".build" and renamed into place; an
  // existing one gets a complete copy staged inside it first, which is
  // moved into its place only once it is whole, so that a failed copy
  // changes nothing.
  std::string target;
  // The staging folder goes into the real folder, on its file system, also
  // when dst is reached through a link.
  std::string real = dst;
  if (dstExists) {
    if (char *rp = realpath(dst, nullptr)) {
      real = rp;
      free(rp);
    }
    target = kecp_inside(real, "copy");
    if (target.empty()) {
      tevq_err("%s: QDir::mkdir(%s) fails: %s", TEV_LOC, dst, kecp_err_text(errno));
      return 1;
    }
  } else {
    target = std::string(dst) + ".build";
    if (target.size() > size_t(kMaxPath)) {
      tevq_err("%s: %.200s...; path longer than %d characters", TEV_LOC, target.c_str(), kMaxPath);
      return 1;
    }
    if (kecp_exists(target)) {
      tevq_err("%s: destination path (%s) already exists", TEV_LOC, target.c_str());
      return 1;
    }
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
    if (!*cancelled) {
      const std::string backup = kecp_inside(real, "replaced");
      std::vector<KecpStep> steps;
      if (backup.empty()) {
        tevq_err("%s: QDir::mkdir(%s) fails: %s", TEV_LOC, dst, kecp_err_text(errno));
        result = 1;
      } else if (kecp_merge(target, real, backup, &steps) != 0) {
        tevq_err("%s: the copy could not be moved into %s", TEV_LOC, dst);
        if (kecp_undo(steps) != 0)
          tevq_err("%s: what the copy replaced in %s is kept in %s", TEV_LOC, dst, backup.c_str());
        else
          kecp_remove_tree(backup);
        result = 1;
      } else {
        kecp_remove_tree(backup);
      }
    }
    kecp_remove_tree(target);
  } else if (tev_nofollow_rename(target.c_str(), dst, nullptr) != 0) {
    tevq_err("%s: rename(%s, %s) fails: %s", TEV_LOC, target.c_str(), dst, kecp_err_text(errno));
    result = 1;
  }
  progress.reset();
  if (result == 1 && !dstExists && kecp_exists(target)) {
    kecp_remove_made(made);
    if (kecp_exists(target) && kecp_rmdir(target.c_str()) != 0) {
      tevq_err("%s: tev_rmdir(%s) fails: %s", TEV_LOC, target.c_str(), kecp_err_text(errno));
    }
  }
  return result;
}
