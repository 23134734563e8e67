// Clean-up of what earlier installations left behind: downloads (".dl",
// ".dlgz") and backups (".dlbk").

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tevqKesaKeUpdate.h"
#include "tevqKesaLog.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tevq_err.h"

namespace {

bool keclean_ends_nocase(const std::string &name, const char *suffix) {
  size_t n = strlen(suffix);
  return name.size() > n && strcasecmp(name.c_str() + name.size() - n, suffix) == 0;
}

bool keclean_leftover(const std::string &name) {
  return keclean_ends_nocase(name, ".dl") || keclean_ends_nocase(name, ".dlgz") ||
         keclean_ends_nocase(name, ".dlbk");
}

int keclean_rmdir(const char *path) {
  tev_el_estack *st = tev_err_new();
  int r = tev_rmdir(path, st);
  tev_err_free(st);
  return r;
}

int keclean_walk(const std::string &dir, bool in_data_dir, tevqKesaLog *log) {
  DIR *d = opendir(dir.c_str());
  if (!d) {
    // A folder this user may not read (the file system's "lost+found" at
    // the top of a mounted data directory, a colleague's private folder)
    // holds nothing the user's updates left: passed over, as one gone
    // meanwhile.
    const int err = errno;
    if (err == EACCES || err == EPERM || err == ENOENT) {
      if (log) log->info("%s: %s not looked into: %s", TEV_LOC, dir.c_str(), strerror(err));
      return 0;
    }
    tevq_err("%s: %s; %s", TEV_LOC, dir.c_str(), tev_err_errno_text("opendir()"));
    return 1;
  }
  std::vector<std::string> names;
  while (dirent *e = readdir(d)) {
    if (e->d_name[0] == '.') continue;  // ".", ".." and hidden entries
    names.emplace_back(e->d_name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  for (const std::string &name : names) {
    std::string path = dir + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;  // gone meanwhile
    if (S_ISDIR(st.st_mode)) {
      if (strncasecmp(name.c_str(), "spool", 5) == 0 || strncasecmp(name.c_str(), "archive", 7) == 0)
        continue;
      if (!in_data_dir && strcasecmp(name.c_str(), "data") == 0) continue;
      if (keclean_leftover(name)) {
        if (log) log->info("%s: removing %s ...", TEV_LOC, path.c_str());
        if (keclean_rmdir(path.c_str()) != 0) {
          tevq_err("%s: tev_rmdir() fails", TEV_LOC);
          return 1;
        }
        continue;
      }
      if (keclean_walk(path, in_data_dir, log) != 0) {
        tevq_err("%s: cleanup() fails", TEV_LOC);
        return 1;
      }
      continue;
    }
    // Files and links (a link is removed as a link, never followed).
    if (!keclean_leftover(name)) continue;
    if (log) log->info("%s: removing %s ...", TEV_LOC, path.c_str());
    if (unlink(path.c_str()) != 0) {
      int err = errno;
      if (log) log->error("... failed: %s", strerror(err));
      if (err != ENOENT && err != EPERM && err != EACCES) {
        errno = err;
        tevq_err("%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("tev_unlink()"));
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace

int tevqKesaKeUpdate::cleanup(bool in_data_dir, const char *ke_home, const char *ke_dat_home,
                              tevqKesaLog *log) {
  if (log) log->procedure("tevqKesaKeUpdate::cleanup()");
  const char *root = in_data_dir ? ke_dat_home : ke_home;
  if (!root || !*root) {
    tevq_err("%s: no folder to clean up", TEV_LOC);
    return 1;
  }
  if (keclean_walk(root, in_data_dir, log) != 0) {
    tevq_err("%s: cleanup() fails", TEV_LOC);
    return 1;
  }
  return 0;
}
