#include "ke_spool_bak.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <QString>

#include "tev_estack.h"
#include "tevqKesaSpool.h"
#include "tev_file_nofollow.h"

namespace {

// The file type of a copy's origin, or -1 for a name that is no copy of a
// company or employee file.
int spool_bak_origin_type(const std::string &name) {
  static const char suffix[] = ".bak";
  const size_t n = sizeof suffix - 1;
  if (name.size() <= n || name.compare(name.size() - n, n, suffix) != 0) return -1;
  const int type = tevqKesaSpool::fileType(QString::fromLocal8Bit(name.substr(0, name.size() - n)));
  if (type == SPOOL_FT_FIRMA || (type >= SPOOL_FT_PERSONAL && type <= SPOOL_FT_PERSONAL_BASE)) return type;
  return -1;
}

}  // namespace

int keSpoolRecoverBackups(const char *periodDir, tev_el_estack *estack) {
  const std::string dir = periodDir ? periodDir : "";
  std::vector<std::string> baks;
  bool interrupted = false;
  if (DIR *d = opendir(dir.c_str())) {
    while (struct dirent *e = readdir(d)) {
      const int type = spool_bak_origin_type(e->d_name);
      if (type < 0) continue;
      baks.emplace_back(e->d_name);
      if (type == SPOOL_FT_FIRMA) interrupted = true;
    }
    closedir(d);
  } else {
    tev_err_push(estack, -1, "%s: %s; cannot be read", TEV_LOC, dir.c_str());
    return 1;
  }
  // The company file's copy last: an interruption of this pass leaves it,
  // and the next pass puts back the rest.
  std::sort(baks.begin(), baks.end(), [](const std::string &a, const std::string &b) {
    const bool fa = spool_bak_origin_type(a) == SPOOL_FT_FIRMA, fb = spool_bak_origin_type(b) == SPOOL_FT_FIRMA;
    return fa != fb ? fb : a < b;
  });
  int rc = 0;
  for (const std::string &b : baks) {
    const std::string bak = dir + "/" + b, origin = bak.substr(0, bak.size() - 4);
    if (interrupted) {
      // rename(2) replaces the origin in one step.
      if (tev_nofollow_rename(bak.c_str(), origin.c_str(), nullptr) != 0) {
        tev_err_push(estack, -1, "%s: copying backup to its origin '%s' fails", TEV_LOC, origin.c_str());
        rc = 1;
      }
    } else if (tev_nofollow_unlink(bak.c_str()) != 0) {
      tev_err_push(estack, -1, "%s: removing backup '%s' fails", TEV_LOC, bak.c_str());
      rc = 1;
    }
  }
  return rc;
}
