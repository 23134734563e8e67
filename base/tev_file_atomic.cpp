#include "tev_file_atomic.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "tev_estack.h"
#include "tev_file_share.h"
#include "tev_file_sync_batch.h"

namespace {

// Mode of the new file: that of a shared data directory, else that of the
// file it replaces, else new_mode.
mode_t target_mode(const std::string &path, mode_t new_mode) {
  if (tev_file_share_applies(path.c_str())) return tev_file_share_file_mode(path.c_str(), new_mode);
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  return new_mode;
}

void sync_folder(const std::string &path) {
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

}  // namespace

tev_file_atomic::~tev_file_atomic() { discard(); }

FILE *tev_file_atomic::open(const char *path, mode_t new_mode, tev_el_estack *estack) {
  discard();
  if (!path || !*path) {
    errno = EINVAL;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: no file name", TEV_LOC);
    return nullptr;
  }
  // A staging file of a batch is written in place: nothing takes it as
  // written before the batch's commit, and a failed write removes it.
  const bool in_place = tev_file_sync_batch::defers(path);
  std::string tmp = std::string(path) + (in_place ? "" : "~XXXXXX");
  int fd = -1;
  if (in_place) {
    fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, tev_file_share_own_file_mode(path));
    if (fd >= 0) fchmod(fd, tev_file_share_file_mode(path, new_mode));
    else if (errno == EEXIST) fd = ::open(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
  } else {
    fd = mkstemp(tmp.data());
    if (fd >= 0) fchmod(fd, target_mode(path, new_mode));
  }
  if (fd < 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path,
                            tev_err_errno_text(in_place ? "open()" : "mkstemp()"));
    return nullptr;
  }
  FILE *fp = fdopen(fd, "wb");
  if (!fp) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fdopen()"));
    int e = errno;
    close(fd);
    unlink(tmp.c_str());
    errno = e;
    return nullptr;
  }
  fp_ = fp;
  path_ = path;
  tmp_ = tmp;
  in_place_ = in_place;
  return fp_;
}

int tev_file_atomic::commit(tev_el_estack *estack) {
  if (!fp_) {
    errno = EBADF;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: no file open for writing", TEV_LOC);
    return 1;
  }
  bool ok = true;
  // A staging file of a batch is synced with the whole batch at its commit.
  const bool sync = !in_place_;
  in_place_ = false;
  if (fflush(fp_) != 0 || ferror(fp_)) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path_.c_str(), tev_err_errno_text("ferror()"));
    ok = false;
  }
  if (ok && sync && fsync(fileno(fp_)) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path_.c_str(), tev_err_errno_text("fsync()"));
    ok = false;
  }
  int e = errno;
  if (fclose(fp_) != 0 && ok) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path_.c_str(), tev_err_errno_text("fclose()"));
    ok = false;
    e = errno;
  }
  fp_ = nullptr;
  if (ok && sync && rename(tmp_.c_str(), path_.c_str()) != 0) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s/%s; %s", TEV_LOC, tmp_.c_str(), path_.c_str(),
                    tev_err_errno_text("tev_rename()"));
    ok = false;
    e = errno;
  }
  if (!ok) {
    unlink(tmp_.c_str());  // the temporary file only (a staging file in place)
    tmp_.clear();
    errno = e;
    return 1;
  }
  tmp_.clear();
  if (sync) sync_folder(path_);
  return 0;
}

void tev_file_atomic::discard() {
  if (fp_) {
    fclose(fp_);
    fp_ = nullptr;
  }
  if (!tmp_.empty()) {
    unlink(tmp_.c_str());
    tmp_.clear();
  }
}

int tev_file_write_atomic(const char *path, const void *data, size_t size, mode_t new_mode,
                          tev_el_estack *estack) {
  tev_file_atomic file;
  FILE *fp = file.open(path, new_mode, estack);
  if (!fp) return 1;
  if (size && fwrite(data, 1, size, fp) != size) {
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fwrite()"));
    return 1;  // the destructor removes the temporary file
  }
  return file.commit(estack);
}

bool tev_file_atomic_is_temporary(const char *name) {
  if (!name) return false;
  const char *tilde = strrchr(name, '~');
  if (!tilde || tilde == name || strlen(tilde + 1) != 6) return false;
  for (const char *p = tilde + 1; *p; ++p) {
    const char c = *p;
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

int tev_file_atomic_cleanup(const char *dir) {
  DIR *d = opendir(dir);
  if (!d) return errno == ENOENT ? 0 : -1;
  std::vector<std::string> found;
  while (struct dirent *e = readdir(d)) {
    if (!tev_file_atomic_is_temporary(e->d_name)) continue;
    std::string path = std::string(dir) + "/" + e->d_name;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) found.push_back(path);
  }
  closedir(d);
  int n = 0;
  for (const std::string &path : found)
    if (unlink(path.c_str()) == 0) ++n;
  return n;
}
