/*
 * Removes temporaries that interrupted writes left behind, and opens a shared data directory to
 * its group. An archive written outside the backup folder is announced by a mark, a small file in
 * the backup folder holding the target's path. keArchiveWriteMark::set creates it before the
 * writing and clear removes it afterwards. A mark that outlives its writer leads
 * keDatHomeCleanupWriteFolders to the folder where a temporary may remain. That function also
 * searches the backup folder and the configured output folders.
 */
#include "ke_dat_home_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "ke_xml_config.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_atomic.h"
#include "tev_file_nofollow.h"
#include "tev_file_share.h"
#include "tev_mem.h"
#include "tevqKesaLog.h"

// Used both to create marks and to find them again, so a changed prefix leaves existing marks
// unnoticed.
const char keArchiveMarkPrefix[] = ".archive_";

namespace {

// The kinds of file the program writes into folders of the user's choice.
bool cleanup_own_kind(const std::string &name) {
  static const char *const kinds[] = {".ke2", ".zip", ".csv", ".pdf", ".xml", ".txt", ".dta"};
  // The part from the last tilde on is cut off to get the target's name: "lohn.PDF~a1B2c3" becomes
  // "lohn.PDF", whose ending ".pdf" is in the list. A name without a dot is never the program's
  // own.
  const size_t tilde = name.rfind('~');
  const std::string target = tilde == std::string::npos ? name : name.substr(0, tilde);
  const size_t dot = target.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = target.substr(dot);
  for (char &c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const char *k : kinds)
    if (ext == k) return true;
  return false;
}

bool cleanup_regular_file(const std::string &path) {
  struct stat st;
  // lstat looks at the entry itself, so a symbolic link does not count as a regular file even when
  // it points to one.
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The temporaries in dir whose target is named base (any target when base is
// empty; only the program's kinds when ownKinds). -1 when dir cannot be read.
// A folder below a shared data directory is opened without following a
// link (one in place of the folder is named on estack and skipped: -2).
int cleanup_remove_temporaries(const std::string &dir, const std::string &base, bool ownKinds,
                               tev_el_estack *estack = nullptr) {
  const int fd = tev_nofollow_open(dir.c_str(), O_RDONLY | O_DIRECTORY, 0, nullptr);
  if (fd < 0) {
    if (errno == ELOOP) {
      tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_nofollow_link_text(dir.c_str()).c_str());
      return -2;
    }
    // A folder that does not exist has nothing to remove and counts as 0, not as an error.
    return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
  }
  // On success the stream owns the descriptor and closedir closes it; only on failure must it be
  // closed by hand.
  DIR *d = fdopendir(fd);
  if (!d) {
    close(fd);
    return -1;
  }
  // Names are collected first and removed after the walk, because changing a directory during
  // readdir leaves open which entries are still returned.
  std::vector<std::string> found;
  while (struct dirent *e = readdir(d)) {
    const std::string name = e->d_name;
    if (!tev_file_atomic_is_temporary(name.c_str())) continue;
    // The suffix of a temporary is seven characters long. For the base "a.zip" a match has twelve
    // characters and begins with "a.zip", so the temporary of "a.zip.old" is not taken.
    const bool ofBase = name.size() == base.size() + 7 && name.compare(0, base.size(), base) == 0;
    if (!base.empty() && !ofBase) continue;
    if (ownKinds && !cleanup_own_kind(name)) continue;
    struct stat st;
    if (fstatat(dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      found.push_back(name);
  }
  int n = 0;
  // Works relative to the opened directory, so the names refer to the folder that was listed even
  // if its path is renamed meanwhile. Files that cannot be removed are just not counted.
  for (const std::string &name : found) n += unlinkat(dirfd(d), name.c_str(), 0) == 0;
  closedir(d);
  return n;
}

// "/data//" becomes "/data", while "/" stays. Without this the same folder could be searched
// twice, and the prefix test in cleanup_inside would fail on a root with a trailing slash.
std::string cleanup_normal_dir(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// The character after the prefix must be a slash: "/data/ke/backup" lies inside "/data/ke", but
// "/data/ke2" does not.
bool cleanup_inside(const std::string &path, const std::string &root) {
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

std::string cleanup_backup_folder(const char *datHome) { return std::string(datHome) + "/backup"; }

// The target path a mark holds (a mark is small); empty when unreadable.
std::string cleanup_read_mark(const std::string &path) {
  const int fd = tev_nofollow_open(path.c_str(), O_RDONLY | O_NOFOLLOW, 0, nullptr);
  if (fd < 0) return {};
  // At most 4096 bytes are taken; a longer path would come back cut off.
  char buf[4097];
  const ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

}  // namespace

// Returns the number of files removed, or -1 when some folder could not be read. Such a folder
// does not stop the others from being cleaned.
int keDatHomeCleanupWriteFolders(const char *datHome, const ke_xml_config *config,
                                 tev_el_estack *estack) {
  if (!datHome || !*datHome) return 0;
  const std::string home = cleanup_normal_dir(datHome), backup = cleanup_backup_folder(datHome);
  int removed = 0;
  bool failed = false;
  auto count = [&](int n, const std::string &dir) {
    if (n == -2) return;  // a link in place of the folder: named, left alone
    if (n < 0) {
      tev_err_push(estack, -1, "%s: %s; cannot be read", TEV_LOC, dir.c_str());
      failed = true;
    } else {
      removed += n;
    }
  };
  // The marks of archives written elsewhere: their targets' temporaries.
  const int backupFd = tev_nofollow_open(backup.c_str(), O_RDONLY | O_DIRECTORY, 0, nullptr);
  DIR *d = backupFd >= 0 ? fdopendir(backupFd) : nullptr;
  // A backup folder that cannot be opened is no error at this point, as the loop over dirs below
  // meets it again and reports it if need be.
  if (!d && backupFd >= 0) close(backupFd);
  if (d) {
    std::vector<std::string> marks;
    while (struct dirent *e = readdir(d))
      if (strncmp(e->d_name, keArchiveMarkPrefix, strlen(keArchiveMarkPrefix)) == 0)
        marks.push_back(backup + "/" + e->d_name);
    closedir(d);
    for (const std::string &mark : marks) {
      if (!cleanup_regular_file(mark)) continue;
      const std::string target = cleanup_read_mark(mark);
      const size_t slash = target.rfind('/');
      // Needs a folder and a file name on one line. "/mnt/usb/a.zip" splits into "/mnt/usb" and
      // "a.zip"; for "/a.zip" the slash is at 0 and the folder is "/". Other content is ignored,
      // but its mark is still removed.
      if (slash != std::string::npos && slash + 1 < target.size() &&
          target.find('\n') == std::string::npos) {
        const std::string dir = slash ? target.substr(0, slash) : "/";
        const std::string base = target.substr(slash + 1);
        // Outside the data directory only the program's own file kinds are touched, since other
        // programs may keep similar names there.
        count(cleanup_remove_temporaries(dir, base, !cleanup_inside(dir, home)), dir);
      }
      // Goes whatever the outcome, so each mark leads to one attempt.
      tev_nofollow_unlink(mark.c_str());
    }
  }
  // A set, so a folder configured for several purposes is searched once.
  std::set<std::string> dirs{backup};
  if (config)
    for (const char *d : {config->backup_dir, config->fl_dta_dir, config->fl_dta_def_dir})
      if (d && *d) dirs.insert(cleanup_normal_dir(d));
  for (const std::string &dir : dirs)
    count(cleanup_remove_temporaries(dir, {}, !cleanup_inside(dir, home), estack), dir);
  return failed ? -1 : removed;
}

// True means that the repair was attempted, not that it succeeded; problems appear only in the
// log.
bool keDatHomeOpenToGroup(const char *datHome, tevqKesaLog &log, std::string *refused) {
  std::string stamp;
  const bool needed = datHome && *datHome && tev_file_share_repair_needed(&stamp);
  if (refused) *refused = stamp;
  if (!stamp.empty()) log.warning("%s", stamp.c_str());
  if (!needed) return false;
  tev_file_share_result r;
  tev_el_estack *st = tev_err_new();
  const int rc = tev_file_share_tree(datHome, &r, st);
  if (r.changed > 0)
    log.info("shared data directory: %d files and folders opened to the group", r.changed);
  for (const std::string &p : r.refused)
    log.warning("shared data directory: %s is another user's and closed to the group", p.c_str());
  for (const std::string &p : r.linked)
    log.warning("shared data directory: %s has a second name (a hard link) and is left as it is",
                p.c_str());
  if (rc != 0) {
    char *lines = tev_err_join(st, "; ");
    log.warning("shared data directory: not all opened to the group: %s", lines ? lines : "");
    tev_free(lines);
  }
  // Emptied so that a later message holds only the lines of tev_file_share_repair_done.
  tev_err_clear(st);
  // Recorded as done only when there was no error, no refused path and no hard link left over.
  if (rc == 0 && r.refused.empty() && r.linked.empty() && tev_file_share_repair_done(st) != 0) {
    char *lines = tev_err_join(st, "; ");
    log.warning("shared data directory: %s", lines ? lines : "");
    tev_free(lines);
  }
  tev_err_free(st);
  return true;
}

int keArchiveWriteMark::set(const char *datHome, const char *target, tev_el_estack *estack) {
  // An object stands for one mark at most, so an earlier one is removed even if the new target
  // needs none.
  clear();
  if (!datHome || !*datHome || !target || !*target) return 0;
  std::string t = target;
  // The cleanup may run from another working directory, where a relative path would lead
  // elsewhere.
  if (t[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) t = std::string(cwd) + "/" + t;
  }
  // Only files directly in this folder are exempt: "backup/a.zip" gets no mark, but
  // "backup/old/a.zip" does, because the cleanup does not descend into subfolders.
  const std::string backup = cleanup_backup_folder(datHome);
  // The backup folder itself is cleaned at every start anyway.
  if (t.compare(0, backup.size() + 1, backup + "/") == 0 &&
      t.find('/', backup.size() + 1) == std::string::npos)
    return 0;
  // The X characters are replaced in place when the file is created, so path then holds the real
  // name.
  std::string path = backup + "/" + keArchiveMarkPrefix + "XXXXXX";
  if (tev_mkdir_p(backup.c_str(), 0777, estack) != 0) return 1;
  // In a shared data directory the group's: another clerk's start removes it.
  const int fd = tev_nofollow_mkstemp(path.data(), tev_file_share_own_file_mode(path.c_str()), estack);
  if (fd < 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("mkstemp()"));
    return 1;
  }
  // The mark is flushed to disk before 0 is returned, so it is there before the caller starts on
  // the archive.
  const bool ok = tev_write_all(fd, t.data(), t.size()) == static_cast<ssize_t>(t.size()) &&
                  fsync(fd) == 0;
  close(fd);
  if (!ok) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("write()"));
    // A cut-off path could name a different target, so a half-written mark must not stay.
    tev_nofollow_unlink(path.c_str());
    return 1;
  }
  // Set only on success, so clear never removes a file that this object did not complete.
  path_ = path;
  return 0;
}

// Can be called repeatedly: with an empty path nothing is removed.
void keArchiveWriteMark::clear() {
  if (!path_.empty()) tev_nofollow_unlink(path_.c_str());
  path_.clear();
}
