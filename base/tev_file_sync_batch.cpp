/*
 * Keeps a chain of open batches for each thread, so that a writer can ask by path whether to leave
 * out its own fsync, and makes up for that with one syncfs for each file system. Folders are added
 * before files are written there; commit() first takes the batch off the chain, then syncs. The
 * folder descriptors stay open until destruction, so sync() still works after commit().
 */
#include "tev_file_sync_batch.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tev_estack.h"

namespace {

// The innermost batch of this thread; outer_ leads to the enclosing ones. A new thread starts with
// null and defers nothing until a join or a batch of its own sets it.
thread_local tev_file_sync_batch *sync_batch_current = nullptr;

}  // namespace

tev_file_sync_batch::tev_file_sync_batch(const char *suffix) : suffix_(suffix ? suffix : "") {
  outer_ = sync_batch_current;
  sync_batch_current = this;
  open_ = true;
}

tev_file_sync_batch::~tev_file_sync_batch() {
  end();
  for (int fd : fds_) ::close(fd);
}

void tev_file_sync_batch::add(const std::string &dir) {
  std::string d = dir;
  // The closing slash makes defers() match whole folder names: "/d/new" is kept as "/d/new/",
  // which "/d/new2/x" does not begin with.
  if (d.empty() || d.back() != '/') d += '/';
  dirs_.push_back(d);
  // Opened before the files are written: syncfs reports the write-back
  // errors since the open.
  const int fd = dir.empty() ? (errno = ENOENT, -1) : ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat st{};
  if (fd < 0 || fstat(fd, &st) != 0) {
    // The first failure is kept for sync_now() to report; errno is saved before close() can change
    // it.
    if (failed_.empty()) {
      failed_ = dir;
      errno_ = errno;
    }
    if (fd >= 0) ::close(fd);
    return;
  }
  for (int other : fds_) {
    struct stat o{};
    // syncfs covers a whole file system, so one descriptor for each device is enough; the folder
    // stays in dirs_ for defers().
    if (fstat(other, &o) == 0 && o.st_dev == st.st_dev) {
      ::close(fd);
      return;
    }
  }
  fds_.push_back(fd);
}

void tev_file_sync_batch::end() {
  if (!open_) return;
  open_ = false;
  // Batches end in the reverse order of their opening; one ended early
  // leaves the chain.
  for (tev_file_sync_batch **p = &sync_batch_current; *p; p = &(*p)->outer_) {
    if (*p == this) {
      *p = outer_;
      break;
    }
  }
}

int tev_file_sync_batch::sync_now(tev_el_estack *estack) {
  if (!failed_.empty()) {
    errno = errno_;
    TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: %s; %s", TEV_LOC, failed_.c_str(),
                            tev_err_errno_text("open()"));
    return 1;
  }
  for (size_t i = 0; i < fds_.size(); ++i) {
    if (::syncfs(fds_[i]) != 0) {
      TEV_ERR_PUSH_KEEP_ERRNO(estack, "%s: the files below %s; %s", TEV_LOC, dirs_.empty() ? "-" : dirs_[0].c_str(),
                              tev_err_errno_text("syncfs()"));
      return 1;
    }
  }
  return 0;
}

int tev_file_sync_batch::commit(tev_el_estack *estack) {
  end();
  return sync_now(estack);
}

tev_file_sync_batch::join::join(tev_file_sync_batch *batch) : before_(sync_batch_current) {
  // The batch's own chain (the batches it was opened within) comes along:
  // the worker defers what its starter would.
  if (batch && batch->open_) sync_batch_current = batch;
}

tev_file_sync_batch::join::~join() { sync_batch_current = before_; }

int tev_file_sync_batch::sync(tev_el_estack *estack) { return sync_now(estack); }

bool tev_file_sync_batch::defers(const char *path) {
  if (!path) return false;
  const size_t len = strlen(path);
  for (const tev_file_sync_batch *b = sync_batch_current; b; b = b->outer_) {
    // The length test keeps the comparison from starting before the path.
    if (len < b->suffix_.size() || strcmp(path + len - b->suffix_.size(), b->suffix_.c_str()) != 0)
      continue;
    for (const std::string &d : b->dirs_)
      if (len > d.size() && strncmp(path, d.c_str(), d.size()) == 0) return true;
  }
  return false;
}
