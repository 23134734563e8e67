// Comparison of the update index with the installed files, the check of a
// downloaded file and its installation with a backup.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <openssl/evp.h>

#include "ke_version.h"
#include "tev_file_nofollow.h"
#include "ke_xml_ke_update.h"
#include "tevqKesaKeUpdate.h"
#include "tevqKesaLog.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"

namespace {

// A null text never matches, and neither does a text shorter than prefix, because the comparison
// reaches its end first: "data" does not start with "data/".
bool keupd_starts_nocase(const char *text, const char *prefix) {
  return text && strncasecmp(text, prefix, strlen(prefix)) == 0;
}

// Resolved form of the deepest existing folder on the way to path.
std::string keupd_resolved_parent(const std::string &path) {
  // The last component is cut off before the first realpath(), so path itself need not exist. For
  // "/srv/ke/new/a.txt" with "new" missing, "/srv/ke/new" fails with ENOENT and the next round
  // returns the resolved "/srv/ke".
  std::string p = path;
  for (;;) {
    size_t slash = p.find_last_of('/');
    if (slash == std::string::npos) return {};
    // Keeps the slash when it is the first character, so "/a" becomes "/" and not an empty string.
    p.resize(slash == 0 ? 1 : slash);
    char buffer[PATH_MAX];
    if (realpath(p.c_str(), buffer)) return buffer;
    // Only a missing component sends the walk one level up; another error, such as EACCES, ends it
    // with an empty result, which keupd_below() treats as outside.
    if (errno != ENOENT && errno != ENOTDIR) return {};
    // "/" has just been tried; without this exit the loop would repeat it endlessly.
    if (slash == 0) return {};
  }
}

bool keupd_below(const std::string &path, const char *root) {
  char rootBuffer[PATH_MAX];
  // The root must exist: a null or unresolvable one rejects the path.
  if (!root || !realpath(root, rootBuffer)) return false;
  std::string parent = keupd_resolved_parent(path);
  if (parent.empty()) return false;
  std::string r = rootBuffer;
  if (parent == r) return true;
  // The slash keeps siblings out: with root "/srv/ke" the prefix is "/srv/ke/", which "/srv/ke2"
  // does not match. The root itself has no such slash at its end, hence the separate equality test
  // before.
  if (r != "/") r += '/';
  return parent.compare(0, r.size(), r) == 0;
}

}  // namespace

// The result points to a buffer of the calling thread, 32 lower-case hex digits long. The next
// call in the same thread overwrites it, and the caller must not free it. On failure the result is
// null and an error is pushed.
const char *tevqKesaKeUpdate::getMd5(const char *path, tev_el_estack *estack) {
  thread_local char digestText[33];
  FILE *in = tev_nofollow_fopen_read(path, estack);
  if (!in) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fopen()"));
    return nullptr;
  }
  // OpenSSL's digest: the check reads every installed file.
  EVP_MD_CTX *ctx = EVP_MD_CTX_new();
  bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1;
  char block[65536];
  size_t n;
  while (ok && (n = fread(block, 1, sizeof block, in)) > 0)
    ok = EVP_DigestUpdate(ctx, block, n) == 1;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  ok = ok && EVP_DigestFinal_ex(ctx, digest, &len) == 1 && len == 16;
  EVP_MD_CTX_free(ctx);
  // fread() returns 0 at the end of the file and on a read error alike; without this test the
  // digest of a partly read file would pass as valid.
  if (ferror(in)) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("ferror()"));
    fclose(in);
    return nullptr;
  }
  if (fclose(in) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fclose()"));
    return nullptr;
  }
  if (!ok) {
    tev_err_push(estack, -1, "%s: %s; MD5 digest fails", TEV_LOC, path);
    return nullptr;
  }
  // Each round writes two digits and a null that the next round overwrites; the last null lands at
  // index 32, the end of the buffer. A byte of 10 gives "0a".
  for (int i = 0; i < 16; ++i) snprintf(digestText + 2 * i, 3, "%02x", digest[i]);
  return digestText;
}

const char *tevqKesaKeUpdate::localPath(const ke_xml_ke_update_file *file, const char *ke_home,
                                        const char *ke_dat_home, tev_el_estack *estack) {
  const char *local = ke_xml_ke_update_file_local_fname(file, ke_home, ke_dat_home, estack);
  if (!local) return nullptr;
  if (strlen(local) > size_t(kMaxPath)) {
    tev_err_push(estack, -1, "%s: %.200s...; path longer than %d characters", TEV_LOC, local,
                 kMaxPath);
    return nullptr;
  }
  // The index name, not the local path, selects the folder that must contain the file: "Data/x" is
  // checked against ke_dat_home, "bin/x" against ke_home.
  const char *root = keupd_starts_nocase(file->fname, "data/") ? ke_dat_home : ke_home;
  if (!keupd_below(local, root)) {
    tev_err_push(estack, -1, "%s: %s; the file '%s' would lie outside %s", TEV_LOC, local,
                 file->fname, root ? root : "(no folder)");
    return nullptr;
  }
  return local;
}

// Marks entries by setting fl_upd, which hasUpdates() reads later. It stops at the first failure
// with 1, and the entries before that one are then already marked.
int tevqKesaKeUpdate::compareIndex(ke_xml_ke_update *index, bool main_program,
                                   const char *ke_home, const char *ke_dat_home,
                                   const char *own_version, bool *documents,
                                   tev_el_estack *estack) {
  if (documents) *documents = false;
  if (!index) {
    tev_err_push(estack, -1, "%s: no update index", TEV_LOC);
    return 1;
  }
  for (xml2_list *l = index->file_list; l; l = l->next) {
    auto *f = static_cast<ke_xml_ke_update_file *>(l->v);
    if (!f || !f->fname || !*f->fname) {
      tev_err_push(estack, -1, "%s: empty entry in the update index", TEV_LOC);
      return 1;
    }
    bool isData = keupd_starts_nocase(f->fname, "data/");
    if (isData && !main_program) continue;
    // Entries outside "data/" matter only when own_version is lower than the index version. A
    // skipped entry keeps its local_fname and fl_upd, since both are replaced further down.
    if (!isData && !ke_version_less(own_version, index->version ? index->version : "")) continue;
    const char *local = localPath(f, ke_home, ke_dat_home, estack);
    if (!local) return 1;
    tev_free(f->local_fname);
    f->local_fname = tev_strdup(local);
    tev_free(f->fl_upd);
    f->fl_upd = nullptr;
    struct stat st;
    bool exists = stat(f->local_fname, &st) == 0;
    bool update;
    // A deletion is due only while the file is still there, so a repeated comparison does not mark
    // it again.
    if (f->fl_del) {
      update = exists;
    } else if (!exists) {
      update = true;
    } else {
      const char *md5 = getMd5(f->local_fname, estack);
      if (!md5) {
        tev_err_push(estack, -1, "%s: %s; getMd5() fails", TEV_LOC, f->local_fname);
        return 1;
      }
      // Without an MD5 in the index nothing proves the file current, so it is marked. Letter case
      // is ignored because getMd5() writes lower case.
      update = !f->md5 || strcasecmp(md5, f->md5) != 0;
    }
    if (update) {
      f->fl_upd = tev_strdup("1");
      if (!f->fl_del && keupd_starts_nocase(f->fname, "data/doc/") && documents) *documents = true;
    }
  }
  return 0;
}

// Relies on the marks set by compareIndex(). In the main program a marked deletion alone does not
// count as an update; otherwise it does.
bool tevqKesaKeUpdate::hasUpdates(const ke_xml_ke_update *index, bool main_program) {
  if (!index) return false;
  for (const xml2_list *l = index->file_list; l; l = l->next) {
    auto *f = static_cast<const ke_xml_ke_update_file *>(l->v);
    if (!f || !f->fl_upd) continue;
    if (f->fl_del && main_program) continue;
    return true;
  }
  return false;
}

int tevqKesaKeUpdate::checkDownload(const char *path, const ke_xml_ke_update_file *file,
                                    tev_el_estack *estack) {
  struct stat st;
  if (stat(path, &st) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("stat()"));
    return 1;
  }
  // An absent or empty size skips this test and leaves the decision to the MD5. A wrong size is
  // reported before the file is read for its digest.
  if (file->size && *file->size) {
    char *end = nullptr;
    errno = 0;
    long long want = strtoll(file->size, &end, 10);
    // The whole text must be a number: "120x" leaves end at the "x" and fails, as do a negative
    // value and one that overflows.
    if (errno || !end || *end || want < 0 || want != (long long)st.st_size) {
      tev_err_push(estack, -1, "%s: %s; size %lld, the index says '%s'", TEV_LOC, path,
                   (long long)st.st_size, file->size);
      return 1;
    }
  }
  const char *md5 = getMd5(path, estack);
  if (!md5) return 1;
  // A missing MD5 is a failure here, whereas compareIndex() takes it as a reason to update.
  if (!file->md5 || strcasecmp(md5, file->md5) != 0) {
    tev_err_push(estack, -1, "%s: %s; MD5 %s, the index says '%s'", TEV_LOC, path, md5,
                 file->md5 ? file->md5 : "");
    return 1;
  }
  return 0;
}

// The file is renamed to backup, not deleted, so that installFile() can put it back. A file that
// does not exist counts as success.
int tevqKesaKeUpdate::removeFile(const char *local_path, const char *backup, tevqKesaLog *log,
                                 tev_el_estack *estack) {
  struct stat st;
  if (lstat(local_path, &st) != 0 && errno == ENOENT) return 0;
  if (log) log->info("%s: moving %s to %s ...", TEV_LOC, local_path, backup);
  if (rename(local_path, backup) == 0) return 0;
  if (errno == ENOENT) return 0;
  // Saved because the second attempt may change errno, and the message is to report the first
  // rename() error. EXDEV means that the two paths lie on different file systems, which rename()
  // cannot bridge.
  int err = errno;
  if (err == EXDEV && tev_rename(local_path, backup, estack) == 0) return 0;
  errno = err;
  TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s; %s", TEV_LOC, local_path, backup,
                          tev_err_errno_text("rename()"));
  return 1;
}

int tevqKesaKeUpdate::installFile(const char *source, const char *local_path, const char *backup,
                                  tevqKesaLog *log, tev_el_estack *estack) {
  struct stat st;
  // lstat() also counts a link as an old file, even a dangling one, so it is moved to backup and
  // restored like a regular file. Its mode is not copied to source, though.
  bool hadOld = lstat(local_path, &st) == 0;
  // The new file keeps the permissions of the one it replaces: an updated
  // program stays executable.
  if (hadOld && S_ISREG(st.st_mode)) chmod(source, st.st_mode & 07777);
  if (removeFile(local_path, backup, log, estack)) return 1;
  if (log) log->info("%s: moving %s to %s ...", TEV_LOC, source, local_path);
  if (tev_rename(source, local_path, estack) == 0) return 0;
  tev_err_push(estack, -1, "%s: %s; %s; rename() fails", TEV_LOC, source, local_path);
  // Without an old file there is nothing to move back. The result is 1 even when the old file is
  // restored, since the new one was not installed.
  if (hadOld) {
    if (log) log->info("%s: moving %s back to %s ...", TEV_LOC, backup, local_path);
    if (tev_rename(backup, local_path, estack) != 0)
      tev_err_push(estack, -1, "%s: %s; the old file stays in %s", TEV_LOC, local_path, backup);
  }
  return 1;
}
