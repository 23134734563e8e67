/*
 * Moves period and company folders in and out of place by rename and, at start, sorts out what a
 * process that ended left behind. keSpoolRecoverStaging first settles restores, then clears
 * temporary files in the data and archive folders, then treats the leftovers in the spool root,
 * and last goes through the companies and their periods. The name of a leftover decides its fate:
 * half-built folders are deleted, while replaced periods and cut-off renames are examined first,
 * since they may hold data still needed. Failures are collected in the return value and do not
 * stop the pass.
 */
#include "ke_spool_staging.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "globals.h"
#include "ke_restore_staging.h"
#include "ke_spool_bak.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_atomic.h"
#include "tev_file_stamp.h"
#include "tevqKesaSpool.h"
#include "tev_file_nofollow.h"
#include "tev_file_share.h"

// None of these prefixes begins another, so the order in which they are tested does not matter. A
// new kind of staging folder also needs a branch in keSpoolRecoverStaging, or its leftovers stay.
const char keSpoolNewZrStagingPrefix[] = ".newzr_";
const char keSpoolNewFirmaStagingPrefix[] = ".newfirma_";
const char keSpoolImportStagingPrefix[] = ".import_";
const char keSpoolReplacedStagingPrefix[] = ".replaced_";
const char keSpoolUnpackPrefix[] = ".ke_unpack_";
const char keSpoolDeletedPrefix[] = ".deleted_";

namespace {

// A name shorter than the prefix compares unequal, so ".new" does not match ".newzr_".
bool starts_with(const std::string &s, const char *prefix) {
  return s.compare(0, strlen(prefix), prefix) == 0;
}

// lstat keeps links out: sub_dirs, and with it the whole recovery, does not descend into a linked
// folder.
bool is_dir_spool_staging(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Sub-folders of dir, ascending.
std::vector<std::string> sub_dirs(const std::string &dir) {
  // A folder that cannot be opened gives an empty list, which callers treat like one without
  // sub-folders. The list is complete before it is returned, so callers may rename and delete
  // while they loop over it.
  std::vector<std::string> names;
  DIR *d = opendir(dir.c_str());
  if (!d) return names;
  while (struct dirent *e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != ".." && is_dir_spool_staging(dir + "/" + name)) names.push_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// Exactly six ASCII digits: "000123" passes, "000123N" and ".newzr_ab" do not. Period folders have
// names of the same form and are tested with it too.
bool is_company(const std::string &name) {
  return name.size() == 6 && std::all_of(name.begin(), name.end(), [](char c) {
           return c >= '0' && c <= '9';
         });
}

// Removes the files a list import was unpacking (".ke_unpack_*", made by
// the list package's unpacker before the rename into place). 0, or 1 when
// one stays.
int remove_unpack_leftovers(const std::string &dir) {
  int rc = 0;
  // The folder opened once, without following a link on the way: each
  // entry is looked at and removed by its name there.
  tev_nofollow_at at;
  at.fd = tev_nofollow_open_dir(dir.c_str());
  if (at.fd < 0) return 0;
  // closedir() closes the descriptor that fdopendir() took over; the duplicate keeps at.fd open
  // for the fstatat and unlinkat calls after the scan.
  const int fd = dup(at.fd);
  DIR *d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) close(fd);
    return 0;
  }
  // Names are gathered first and removed after the scan, so the folder does not change while it is
  // being read.
  std::vector<std::string> found;
  while (struct dirent *e = readdir(d))
    if (strncmp(e->d_name, keSpoolUnpackPrefix, strlen(keSpoolUnpackPrefix)) == 0)
      found.push_back(e->d_name);
  closedir(d);
  for (const std::string &name : found) {
    struct stat st;
    // Only regular files go; a link or folder with the prefix stays and does not count as a
    // failure. An entry that has vanished is passed over as well.
    if (fstatat(at.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        unlinkat(at.fd, name.c_str(), 0) != 0)
      rc = 1;
  }
  return rc;
}

// False also when the folder cannot be read, so restore_replaced then leaves it alone.
bool staging_is_empty_dir(const std::string &path) {
  DIR *d = opendir(path.c_str());
  if (!d) return false;
  bool empty = true;
  while (struct dirent *e = readdir(d)) {
    if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) {
      empty = false;
      break;
    }
  }
  closedir(d);
  return empty;
}

// Puts a replaced period back when its successor is not in its place.
int restore_replaced(tevqKesaSpool *spool, int fkn, const std::string &path,
                     tev_el_estack *estack) {
  // The folder's own name is random, so the period it belongs to is read from its info file. A
  // failed load is an expected case here, hence the throwaway stack.
  const std::string info_path = tevqKesaSpool::fileName(SPOOL_FT_INFO, 0, 0, 0, path.c_str());
  tev_el_estack *st = tev_err_new();
  ke_xml_info *info = spool->loadInfo(info_path.c_str(), st);
  tev_err_free(st);
  if (!info) {
    // Empty: made for the old period, which a crash kept from moving in.
    if (staging_is_empty_dir(path) && tev_nofollow_rmdir(path.c_str()) != 0) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("rmdir()"));
      return 1;
    }
    return 0;  // else nothing tells where it belongs: it stays
  }
  const int year = ke_xml_dec_value(info->zr_year), mo = ke_xml_dec_value(info->zr_mo);
  ke_xml_info_free(info);
  // A year or month out of range names no usable target; the folder stays and this is no error.
  if (year <= 0 || mo <= 0 || mo > 30) return 0;
  const std::string target = spool->dirName(fkn, year, mo);
  // The new period stands, so the import got past its second rename and the old one is surplus.
  if (is_dir_spool_staging(target)) {
    if (keSpoolRemoveAside(path.c_str(), estack) != 0) {
      tev_err_push(estack, -1, "%s: %s; keSpoolRemoveAside() fails", TEV_LOC, path.c_str());
      return 1;
    }
    return 0;
  }
  if (tev_nofollow_rename(path.c_str(), target.c_str(), nullptr) != 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("rename()"));
    return 1;
  }
  return 0;
}

}  // namespace

// The path must not end in a slash: the part up to the last slash is where the new folder is made,
// so "000123/.replaced_ab" moves to "000123/.deleted_XXXXXX" in the same company folder.
int keSpoolRemoveAside(const char *path, tev_el_estack *estack) {
  const std::string p = path;
  const std::string aside =
      p.substr(0, p.find_last_of('/') + 1) + keSpoolDeletedPrefix + "XXXXXX";
  std::string made = aside;
  // rename(2) moves the folder over the empty one of our own name.
  if (!tev_nofollow_mkdtemp(made.data(), tev_file_share_own_dir_mode(made.data()), nullptr)) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, aside.c_str(), tev_err_errno_text("mkdtemp()"));
    return 1;
  }
  // The error line is pushed before the rmdir, which could change errno. The folder at path is
  // untouched in this case.
  if (tev_nofollow_rename(p.c_str(), made.c_str(), nullptr) != 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, p.c_str(), tev_err_errno_text("rename()"));
    tev_nofollow_rmdir(made.c_str());
    return 1;
  }
  // The path is already free here, so a return of 1 from this step does not mean that the folder
  // still stands under its old name.
  if (tev_rmdir(made.c_str(), estack) != 0) {
    tev_err_push(estack, -1, "%s: %s; tev_rmdir() fails", TEV_LOC, made.c_str());
    return 1;
  }
  return 0;
}

int keSpoolPutNewInPlace(const char *built, const char *place, const char *what,
                         tev_el_estack *estack) {
  if (tev_nofollow_rename_new(built, place, nullptr) == 0) return 0;
  // The calls below may overwrite errno, and it decides which message fits.
  const int e = errno;
  tev_file_stamp now;
  if (const std::string refused = tev_nofollow_refused_folder_text(place);
      e == EEXIST && !refused.empty()) {
    // No company or period of another program: something planted there.
    errno = ELOOP;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s", TEV_LOC, refused.c_str());
  } else if (e == EEXIST && tev_file_stamp_take(place, false, &now, nullptr) == 0 && now.exists) {
    tev_err_push(estack, TEV_ERR_FILE_CHANGED,
                 "%s wurde inzwischen in einem anderen Programm angelegt (%s)", what,
                 tev_file_stamp_change_text(now).c_str());
  }
  // Brings back the error of the rename, so that this last line, pushed for every failure, does
  // not report the ELOOP set above.
  errno = e;
  TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s; %s", TEV_LOC, built, place,
                          tev_err_errno_text("rename()"));
  return 1;
}

int keSpoolCheckPeriodEntries(const char *dir, tev_el_estack *estack) {
  tev_nofollow_at at;
  at.fd = tev_nofollow_open_dir(dir);
  if (at.fd < 0) {
    const std::string refused = tev_nofollow_refused_folder_text(dir);
    if (!refused.empty()) {
      errno = ELOOP;
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s", TEV_LOC, refused.c_str());
    } else {
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, dir, tev_err_errno_text("open()"));
    }
    return 1;
  }
  const int fd = dup(at.fd);
  DIR *d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!d) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, dir, tev_err_errno_text("opendir()"));
    if (fd >= 0) close(fd);
    return 1;
  }
  std::vector<std::string> names;
  while (struct dirent *e = readdir(d))
    if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  closedir(d);
  // Sorted, so that the same entry is named on each run, whatever order readdir() gives.
  std::sort(names.begin(), names.end());
  for (const std::string &name : names) {
    struct stat st;
    if (fstatat(at.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
    // A link count above one means the same file has a second name, and writing to it here would
    // change it there too.
    if (S_ISREG(st.st_mode) && st.st_nlink == 1) continue;
    const std::string path = std::string(dir) + "/" + name;
    // Set by hand, since no system call failed; the macro keeps it for the caller to read.
    errno = ELOOP;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s", TEV_LOC,
                            S_ISLNK(st.st_mode)   ? tev_nofollow_link_text(path.c_str()).c_str()
                            : S_ISREG(st.st_mode) ? tev_nofollow_hardlink_text(path.c_str()).c_str()
                                                  : tev_nofollow_kind_text(path.c_str(), st.st_mode).c_str());
    return 1;
  }
  return 0;
}

int keSpoolRecoverStaging(tevqKesaSpool *spool, const char *datHome, tev_el_estack *estack) {
  // Goes from 0 to 1 and not back; later steps run whatever failed before, so one bad folder does
  // not keep the others from being recovered.
  int rc = 0;
  // A restore cut off: its company folders go in or back first.
  if (keRestoreRecoverStaging(datHome, glob ? glob->keyring : nullptr, estack) != 0) rc = 1;
  // A negative result has two meanings: a refused folder is reported but leaves rc as it is, an
  // unreadable one sets it to 1.
  auto clean = [&](const std::string &dir) {
    if (tev_file_atomic_cleanup(dir.c_str()) >= 0) return;
    // A folder planted as a link (or anything but a folder) is left alone
    // and named; the start goes on.
    if (const std::string refused = tev_nofollow_refused_folder_text(dir.c_str()); !refused.empty()) {
      errno = ELOOP;
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s", TEV_LOC, refused.c_str());
      return;
    }
    tev_err_push(estack, -1, "%s: %s; cannot be read", TEV_LOC, dir.c_str());
    rc = 1;
  };
  if (datHome && *datHome) {
    clean(std::string(datHome) + "/etc");
    clean(std::string(datHome) + "/etc/" KE_USERS_DIR);
    // Packages for the computing service are written into mail.
    clean(std::string(datHome) + "/mail");
    // The run folders of the archive: "<archive>/<company>/<period>/<run>".
    const std::string archive = std::string(datHome) + "/archive";
    for (const std::string &company : sub_dirs(archive)) {
      if (!is_company(company)) continue;
      for (const std::string &period : sub_dirs(archive + "/" + company)) {
        const std::string pdir = archive + "/" + company + "/" + period;
        for (const std::string &run : sub_dirs(pdir)) {
          const std::string dir = pdir + "/" + run;
          clean(dir);
          if (remove_unpack_leftovers(dir) != 0) {
            tev_err_push(estack, -1, "%s: %s; cannot be cleaned", TEV_LOC, dir.c_str());
            rc = 1;
          }
        }
      }
    }
  }
  const std::string root = spool->spoolDir();
  // Claims of new company numbers that a process ended with.
  clean(root);
  // Company renames cut off: "<new>N" is the unfinished new folder, and
  // "<old>R<new>" the old one while the new one is put in place.
  for (const std::string &name : sub_dirs(root)) {
    // For example "000456N" is deleted as an unfinished new folder, while "000123R000456" is
    // handed on as a rename from 123 to 456.
    const std::string path = root + "/" + name;
    if ((name.size() == 7 && name[6] == 'N' && is_company(name.substr(0, 6))) ||
        starts_with(name, keSpoolDeletedPrefix) || starts_with(name, keSpoolNewFirmaStagingPrefix)) {
      if (tev_rmdir(path.c_str(), estack) != 0) {
        tev_err_push(estack, -1, "%s: %s; tev_rmdir() fails", TEV_LOC, path.c_str());
        rc = 1;
      }
    } else if (name.size() == 13 && name[6] == 'R' && is_company(name.substr(0, 6)) &&
               is_company(name.substr(7))) {
      if (spool->recoverRenameFKN(atoi(name.substr(0, 6).c_str()), atoi(name.substr(7).c_str()),
                                  estack) != 0)
        rc = 1;
    }
  }
  // Read anew after the loop above, because a recovered rename can bring a company folder back or
  // put a new one in place.
  for (const std::string &company : sub_dirs(root)) {
    if (!is_company(company)) continue;
    const int fkn = atoi(company.c_str());
    const std::string dir = root + "/" + company;
    clean(dir);
    for (const std::string &name : sub_dirs(dir)) {
      const std::string path = dir + "/" + name;
      if (starts_with(name, keSpoolNewZrStagingPrefix) ||
          starts_with(name, keSpoolImportStagingPrefix) ||
          starts_with(name, keSpoolDeletedPrefix)) {
        if (tev_rmdir(path.c_str(), estack) != 0) {
          tev_err_push(estack, -1, "%s: %s; tev_rmdir() fails", TEV_LOC, path.c_str());
          rc = 1;
        }
      } else if (starts_with(name, keSpoolReplacedStagingPrefix)) {
        // Not deleted outright like the folders above: after a crash between the two renames of an
        // import it holds the period itself.
        if (restore_replaced(spool, fkn, path, estack) != 0) rc = 1;
      } else if (is_company(name)) {
        clean(path);
        // A rewrite of the whole period cut off puts its ".bak" copies back.
        if (keSpoolRecoverBackups(path.c_str(), estack) != 0) rc = 1;
      }
    }
  }
  return rc;
}
