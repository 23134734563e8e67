#pragma once
// A file replaced in one step: the new contents go to a temporary file beside
// the target ("<path>~XXXXXX", created exclusively), which is flushed (fsync)
// and renamed over the target only when complete; the folder is synced after.
// A staging file of a batch (tev_file_sync_batch.h) is written in place and
// synced with the batch's commit instead: a failed or abandoned one is removed.
// A failed or abandoned write leaves the old file as it was and no temporary
// behind. Every writer of data files, settings and documents goes through it.
// Below a shared data directory no link is followed: the folder is opened
// without following one (tev_file_nofollow.h), the temporary is made and
// renamed by name in that folder's descriptor.

#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/types.h>

#include "tev_file_stamp.h"

struct tev_el_estack;

class tev_file_atomic {
 public:
  tev_file_atomic() = default;
  ~tev_file_atomic();  // discards a file that was not committed
  tev_file_atomic(const tev_file_atomic &) = delete;
  tev_file_atomic &operator=(const tev_file_atomic &) = delete;

  // Creates the temporary file for path and opens it for writing. A new
  // target gets new_mode, a target that exists keeps its mode; in a shared
  // data directory the target gets the mode of its files
  // (tev_file_share.h). Null on
  // failure, with a line pushed (when a stack is given) and errno kept.
  FILE *open(const char *path, mode_t new_mode, tev_el_estack *estack);
  // Flushes, syncs and closes the temporary file and renames it over the
  // target. 0, or 1 with a line pushed (errno kept); the temporary is removed.
  int commit(tev_el_estack *estack);
  // Closes and removes the temporary file (nothing when none is open).
  void discard();

 private:
  FILE *fp_ = nullptr;
  int dir_fd_ = -1;       // the target's folder, owned
  std::string path_;
  std::string name_;      // the target's name in its folder
  std::string tmp_;       // the temporary's name there; the target's when written in place
  bool in_place_ = false; // a staging file of a batch
  bool new_only_ = false; // a new file, never replacing one (tev_file_atomic_new)
};

// While one lives on a thread, a commit of that thread's writer to path
// makes a new file and never replaces one that is there: a record that did
// not exist when the clerk began is written so, and one that another
// program made meanwhile stays (the commit fails with errno EEXIST and a
// line naming the file).
class tev_file_atomic_new {
 public:
  explicit tev_file_atomic_new(const char *path);
  ~tev_file_atomic_new();
  tev_file_atomic_new(const tev_file_atomic_new &) = delete;
  tev_file_atomic_new &operator=(const tev_file_atomic_new &) = delete;
  // Whether a commit to path is to make a new file.
  static bool applies(const char *path);

 private:
  std::string path_;
  tev_file_atomic_new *before_;
};

// While one lives on a thread, a commit of that thread's writer to path
// takes the stamp of the version it writes (identity and digest,
// tev_file_stamp.h) from the new file's own descriptor before the rename,
// and once the rename stands notes it as this process's own: a second
// writer that replaces the file right after the rename is never taken for
// this one.
class tev_file_atomic_noted {
 public:
  explicit tev_file_atomic_noted(const char *path);
  ~tev_file_atomic_noted();
  tev_file_atomic_noted(const tev_file_atomic_noted &) = delete;
  tev_file_atomic_noted &operator=(const tev_file_atomic_noted &) = delete;
  // Whether a commit to path stood, and the stamp of what it wrote.
  bool taken() const { return taken_; }
  const tev_file_stamp &written() const { return written_; }
  // The innermost scope of this thread for path, or null.
  static tev_file_atomic_noted *find(const char *path);
  void set(const tev_file_stamp &written);

 private:
  std::string path_;
  tev_file_stamp written_;
  bool taken_ = false;
  tev_file_atomic_noted *before_;
};

// For tests: called with the target's path right after a commit's rename
// (null: none), as another program that replaces the file at once would
// come.
void tev_file_atomic_set_after_rename_hook(void (*hook)(const char *path));

// Replaces path with the size bytes at data in one step (as above). 0, or 1
// with a line pushed (when a stack is given).
int tev_file_write_atomic(const char *path, const void *data, size_t size, mode_t new_mode,
                          tev_el_estack *estack);

// Whether name (a base name) is a temporary file of this writer:
// "<name>~XXXXXX", six letters or digits after the last '~'.
bool tev_file_atomic_is_temporary(const char *name);
// Removes the temporary files of this writer that a process ended mid-write
// left in the folder dir (not below it), and the claim entries of new names
// (tev_nofollow_renameat_new) that no program holds. Run at start, while no
// other writer works on dir. Returns how many were removed; -1 when dir cannot be
// read (a missing folder gives 0).
int tev_file_atomic_cleanup(const char *dir);
