/*
 * Marks the staging folder of a restore and, later, finishes or undoes a restore that was cut off.
 * The marker names the company, the MD5 of its new data key and the owner of the key ring.
 * Recovery compares it with the current key ring: if the ring already holds that key, the restored
 * copy replaces the live folder, otherwise a folder that was moved aside returns. The staging
 * folder is removed last, because it holds both the copy and the old data until then.
 */
#include "ke_restore_staging.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ke_xml_keyring.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_atomic.h"
#include "tev_file_share.h"
#include "tev_file_nofollow.h"

const char keRestoreStagingPrefix[] = ".restore-";

namespace {

bool restoreStagingIsDir(const std::string &path) {
  struct stat st;
  // lstat looks at the entry itself, so a symbolic link to a folder does not count as one.
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool restoreStagingExists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Names are collected before work starts, so recovery can rename and delete entries without an
// open directory scan. A parent that can't be opened gives an empty list.
std::vector<std::string> restoreStagingFolders(const std::string &dir) {
  std::vector<std::string> out;
  DIR *d = opendir(dir.c_str());
  if (!d) return out;
  while (dirent *e = readdir(d))
    if (strncmp(e->d_name, keRestoreStagingPrefix, strlen(keRestoreStagingPrefix)) == 0)
      out.push_back(e->d_name);
  closedir(d);
  return out;
}

bool restoreStagingFkn(const char *text) {
  if (strlen(text) != 6) return false;
  for (const char *p = text; *p; p++)
    if (*p < '0' || *p > '9') return false;
  return true;
}

}  // namespace

int keRestoreWriteStageKey(const char *stage, const char *fkn, const char *dataKey,
                           const char *user, tev_el_estack *estack) {
  // The marker is read back as fields separated by white space, so a blank in the user name would
  // cut it short and the owner would no longer match.
  if (!user || !*user || strpbrk(user, " \t\r\n")) {
    tev_err_push(estack, -1, "%s: %s: no user name for the key ring", TEV_LOC, stage);
    return 1;
  }
  // The line holds the digest of the data key, not the key; it is enough to tell later whether the
  // ring has the same one.
  const std::string text =
      std::string(fkn) + " " + tev_crypt_stream_md5_str(dataKey) + " " + user + "\n";
  const std::string path = std::string(stage) + "/.key";
  if (tev_file_write_atomic(path.c_str(), text.data(), text.size(),
                           tev_file_share_own_file_mode(path.c_str()), estack) != 0) {
    tev_err_push(estack, -1, "%s: %s; cannot be written", TEV_LOC, path.c_str());
    return 1;
  }
  return 0;
}

namespace {

// Reads "<stage>/.key": the company (six digits) and the MD5 of its key;
// user: the owner of the key ring the restore saved (empty in a marker
// without one). false when there is no readable marker.
bool restoreStagingReadKey(const char *stage, char fkn[7], std::string *md5, std::string *user) {
  fkn[0] = 0;
  FILE *in = tev_nofollow_fopen_read((std::string(stage) + "/.key").c_str(), nullptr);
  if (!in) return false;
  // Each width is one less than its buffer, which leaves room for the terminating zero.
  char f[16] = {0}, m[64] = {0}, u[256] = {0};
  const int n = fscanf(in, "%15s %63s %255s", f, m, u);
  fclose(in);
  // Two fields are enough for a readable marker, but with an empty user no key ring matches and
  // recovery leaves the folder in place.
  if (n < 2 || !restoreStagingFkn(f)) return false;
  // Seven bytes are the six digits checked above and the terminating zero.
  memcpy(fkn, f, 7);
  *md5 = m;
  *user = n == 3 ? u : "";
  return true;
}

// Whether keyring is the key ring the restore of stage committed to.
bool restoreStagingRingOwner(const std::string &user, ke_xml_keyring *keyring) {
  return keyring && keyring->user_name && !user.empty() && user == keyring->user_name;
}

}  // namespace

// True only when the marker is readable, the ring belongs to its user and the ring's key for that
// company has the same digest. Since fkn is filled by the first step, it can hold the company even
// when the result is false.
bool keRestoreStageCommitted(const char *stage, ke_xml_keyring *keyring, char fkn[7]) {
  std::string md5, user;
  if (!restoreStagingReadKey(stage, fkn, &md5, &user)) return false;
  if (!restoreStagingRingOwner(user, keyring)) return false;
  const char *f = fkn;
  const ke_xml_key_firma *e = keyringGetFirma(keyring, atoi(f));
  return e && e->data_key && md5 == tev_crypt_stream_md5_str(e->data_key);
}

// Works through both data trees. A failed folder sets the result to 1 and is left for another run,
// while the remaining folders are still handled.
int keRestoreRecoverStaging(const char *datHome, ke_xml_keyring *keyring, tev_el_estack *estack) {
  if (!datHome || !*datHome) return 0;
  int rc = 0;
  for (const char *kind : {"spool25", "archive"}) {
    const std::string parent = std::string(datHome) + "/" + kind;
    for (const std::string &name : restoreStagingFolders(parent)) {
      const std::string stage = parent + "/" + name;
      if (!restoreStagingIsDir(stage)) continue;
      char fkn[7];
      {
        // Only the key ring the restore saved can tell whether it got that
        // far: with another user's (or none) the folder waits untouched.
        std::string md5, user;
        if (restoreStagingReadKey(stage.c_str(), fkn, &md5, &user) &&
            !restoreStagingRingOwner(user, keyring))
          continue;
      }
      const bool committed = keRestoreStageCommitted(stage.c_str(), keyring, fkn);
      // Without a readable marker the number is empty, so no live folder can be named; the moves
      // are skipped and the staging folder is removed.
      if (fkn[0]) {
        const std::string live = parent + "/" + fkn;
        const std::string copy = stage + "/" + fkn;
        const std::string old = stage + "/old";
        // If the copy is gone although the key is committed, it has already been moved in, and
        // only the cleanup below remains.
        if (committed && restoreStagingIsDir(copy)) {
          // The key ring has the new key: the copy goes in.
          if (restoreStagingExists(live) && !restoreStagingExists(old) &&
              tev_nofollow_rename(live.c_str(), old.c_str(), nullptr) != 0) {
            tev_err_push(estack, -1, "%s: rename(%s) fails: %s", TEV_LOC, live.c_str(),
                         strerror(errno));
            rc = 1;
            continue;
          }
          // The live folder is still here only if "old" existed before, so the earlier set-aside
          // data is kept and this one is deleted to free the name for the copy.
          if (restoreStagingExists(live) && tev_rmdir(live.c_str(), estack) != 0) {
            rc = 1;
            continue;
          }
          // On failure the loop moves on without the cleanup, so the copy and "old" stay in the
          // staging folder.
          if (tev_nofollow_rename(copy.c_str(), live.c_str(), nullptr) != 0) {
            tev_err_push(estack, -1, "%s: rename(%s) fails: %s", TEV_LOC, copy.c_str(),
                         strerror(errno));
            rc = 1;
            continue;
          }
        } else if (!committed && !restoreStagingExists(live) && restoreStagingIsDir(old)) {
          // Cut off between moving the old folder aside and the key ring: back.
          if (tev_nofollow_rename(old.c_str(), live.c_str(), nullptr) != 0) {
            tev_err_push(estack, -1, "%s: rename(%s) fails: %s", TEV_LOC, old.c_str(),
                         strerror(errno));
            rc = 1;
            continue;
          }
        }
      }
      // Reached when the live folder is in its final state or needed no move. With an uncommitted
      // restore and a live folder present, this simply discards the copy.
      if (tev_rmdir(stage.c_str(), estack) != 0) rc = 1;
    }
  }
  return rc;
}
