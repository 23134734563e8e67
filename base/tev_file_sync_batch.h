#pragma once
// Many staging files written and made durable together. While a batch is
// open on a thread, the commits of the atomic writer (tev_file_atomic) on that
// thread whose target is a staging file of the batch (below one of its
// folders and, when the batch names one, with its name ending) leave out
// their fsync of the file and of its folder; commit() then makes everything
// written so far durable at once with one syncfs over each file system of
// the folders, which also reports any error that the write-back met since
// the batch took the folder in. Every other file (one written back in place
// while the staging reads it, say) is synced as always.
//
// Only for files that nothing takes as written before the batch's commit:
// staging copies that a later step (one rename of the tree, a key ring saved
// after the commit) puts in force.

#include <string>
#include <vector>

struct tev_el_estack;

class tev_file_sync_batch {
 public:
  // Opens the batch for the files whose names end with suffix (null: any).
  explicit tev_file_sync_batch(const char *suffix = nullptr);
  ~tev_file_sync_batch();  // ends the batch, without a sync after a failed staging
  tev_file_sync_batch(const tev_file_sync_batch &) = delete;
  tev_file_sync_batch &operator=(const tev_file_sync_batch &) = delete;

  // Takes in the files below dir, a folder that exists (commit fails
  // otherwise). Before the first file is written there.
  void add(const std::string &dir);

  // Makes every file written on the folders' file systems durable (syncfs)
  // and ends the leaving out: later commits sync again. 0, or 1 with a line
  // pushed (errno kept).
  int commit(tev_el_estack *estack);
  // After commit: one more syncfs, for renames that must be durable before
  // the next step (errors since the last one are reported). 0, or 1 with a
  // line pushed (errno kept).
  int sync(tev_el_estack *estack);

  // Whether the atomic writer leaves out the syncs of a commit to path: a
  // staging file of a batch open on this thread or joined by it.
  static bool defers(const char *path);

  // While one lives on a worker thread, the thread writes its staging files
  // into batch, open on the thread that started the worker: their syncs are
  // left out as well, and that thread's commit makes them durable (syncfs
  // covers the whole file system). The batch takes in no folder and is not
  // committed while workers are joined to it; they end before the commit.
  class join {
   public:
    explicit join(tev_file_sync_batch *batch);
    ~join();
    join(const join &) = delete;
    join &operator=(const join &) = delete;

   private:
    tev_file_sync_batch *before_;
  };

 private:
  void end();
  int sync_now(tev_el_estack *estack);

  std::string suffix_;
  std::vector<std::string> dirs_;  // each with a '/' at its end
  std::vector<int> fds_;           // one folder of each file system
  std::string failed_;             // a folder that would not open
  int errno_ = 0;                  // of that open
  bool open_ = false;
  tev_file_sync_batch *outer_ = nullptr;  // a batch this one is opened within
};
