/*
 * Builds the first period of a company under a temporary name and shows it with one rename. The
 * target is checked first, then a folder is made beside the final place, the company file and the
 * info file are written into it and synced, and keSpoolPutNewInPlace renames it, after which newZr
 * registers the period. Whether the company folder exists on disk decides if the rename moves just
 * the period or a whole company folder with the period inside.
 */
#include "ke_spool_first_period.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "firma_files.h"
#include "ke_spool_staging.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_share.h"
#include "tevqKesaSpool.h"
#include "tev_file_nofollow.h"
#include "tev_file_stamp.h"

namespace {

// Uses lstat, so a link to a folder does not count as one.
bool first_period_is_dir(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes the names in dir durable as a best effort: a folder that cannot be opened or synced does
// not fail the caller.
void first_period_sync_dir(const std::string &dir) {
  const int fd = tev_nofollow_open_dir(dir.c_str());
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

int keSpoolFirstPeriod(tevqKesaSpool *spool, int fkn, int year, int mo, l_xml2_el_firma *firma,
                       ke_xml_info *info, tev_el_estack *estack) {
  const std::string target = spool->dirName(fkn, year, mo);
  const std::string company = spool->dirName(fkn, 0, 0);
  // What the clerk is told when another program made it meanwhile: the
  // company, where the caller's list had none, else the period.
  char what[64];
  // The spool's own view, used for the wording and for which folder is stamped; the layout to
  // build follows from new_company, which is read from disk.
  const bool listed = spool->exists(fkn, 0, 0);
  if (listed)
    snprintf(what, sizeof what, "Die Abrechnung %02d/%04d der Firma %06d", mo, year, fkn);
  else
    snprintf(what, sizeof what, "Die Firma %06d", fkn);
  tev_file_stamp made;
  if (first_period_is_dir(target) &&
      tev_file_stamp_take(listed ? target.c_str() : company.c_str(), false, &made, nullptr) == 0) {
    // The caller found no such period: another program made it since.
    tev_err_push(estack, TEV_ERR_FILE_CHANGED,
                 "%s wurde inzwischen in einem anderen Programm angelegt (%s)", what,
                 tev_file_stamp_change_text(made).c_str());
    tev_err_push(estack, -1, "%s: %s; the period exists", TEV_LOC, target.c_str());
    return 1;
  }
  const std::string period_name = target.substr(target.find_last_of('/') + 1);
  const bool new_company = !first_period_is_dir(company);
  // What is built (top, a folder of this program's own that nobody else
  // builds in) and the period folder inside it (built).
  std::string top, built;
  if (new_company) {
    top = std::string(spool->spoolDir()) + "/" + keSpoolNewFirmaStagingPrefix + "XXXXXX";
  } else {
    top = company + "/" + keSpoolNewZrStagingPrefix + "XXXXXX";
  }
  if (!tev_nofollow_mkdtemp(top.data(), tev_file_share_own_dir_mode(top.data()), estack)) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, top.c_str(), tev_err_errno_text("mkdtemp()"));
    return 1;
  }
  if (tev_file_share_path(top.c_str(), estack) != 0) {
    tev_nofollow_rmdir(top.c_str());
    return 1;
  }
  built = top;
  if (new_company) {
    // mkdtemp made the company level only; the period gets a level below it, so that renaming top
    // brings in both together.
    built = top + "/" + period_name;
    if (tev_nofollow_mkdir(built.c_str(), 0777, estack) != 0) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, built.c_str(), tev_err_errno_text("mkdir()"));
      tev_nofollow_rmdir(top.c_str());
      return 1;
    }
  }
  // Only what this program built goes.
  auto fail = [&]() {
    // Details of a failed removal go to a throwaway stack; the caller gets one line, after that of
    // the step that failed.
    tev_el_estack *st = tev_err_new();
    if (tev_nofollow_remove_all(top.c_str(), st) != 0)
      tev_err_push(estack, -1, "%s: %s; tev_rmdir() fails (removed at the next start)", TEV_LOC,
                   top.c_str());
    tev_err_free(st);
    return 1;
  };
  const std::string firma_path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, built.c_str());
  if (saveFirmaXML(firma, firma_path.c_str(), fkn, estack) != 0) {
    tev_err_push(estack, -1, "%s: saveFirmaXML() fails", TEV_LOC);
    return fail();
  }
  const std::string info_path = tevqKesaSpool::fileName(SPOOL_FT_INFO, 0, 0, 0, built.c_str());
  if (spool->wrInfo(info_path.c_str(), info, "create", estack) != 0) {
    tev_err_push(estack, -1, "%s: tevqKesaSpool::wrInfo() fails", TEV_LOC);
    return fail();
  }
  // The inner folder first, then the one that holds its name, both before the rename, so that the
  // final name does not appear ahead of its contents.
  first_period_sync_dir(built);
  if (new_company) first_period_sync_dir(top);
  const std::string place = new_company ? company : target;
  // Never over a company or period that another program made meanwhile.
  if (new_company) snprintf(what, sizeof what, "Die Firma %06d", fkn);
  if (keSpoolPutNewInPlace(top.c_str(), place.c_str(), what, estack) != 0) return fail();
  // The rename changes the parent folder, so that one is synced too.
  first_period_sync_dir(new_company ? std::string(spool->spoolDir()) : company);
  if (spool->newZr(fkn, year, mo, estack) != 0) {
    tev_err_push(estack, -1, "%s: newZr() fails", TEV_LOC);
    return 1;
  }
  return 0;
}
