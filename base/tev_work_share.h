#pragma once
// A list of n items worked off by several threads, as one thread would work
// it off in order: each thread takes the next item; once an item fails, no
// item after it is taken any more, while every item before it is still done.
// The failure that counts is then the one of the lowest item, as in the
// single-threaded order.

#include <atomic>
#include <cstddef>
#include <functional>

class tev_work_share {
 public:
  explicit tev_work_share(size_t n) : n_(n), limit_(n) {}
  tev_work_share(const tev_work_share &) = delete;
  tev_work_share &operator=(const tev_work_share &) = delete;

  // The next item to do, false when none is left (all taken, or one before
  // failed or the work was stopped).
  bool take(size_t *item);
  // Item failed: no item after it is taken from now on.
  void fail(size_t item);
  // Nothing more is taken (a cancel).
  void stop() { fail(0); stopped_ = true; }
  bool stopped() const { return stopped_; }

  // The lowest failed item, or n.
  size_t failed() const;
  size_t size() const { return n_; }

  // The number of threads for n items: one below from items, otherwise the
  // machine's cores up to cap.
  static unsigned threads(size_t n, size_t from, unsigned cap);
  // Runs body(0) on the calling thread and body(1) .. body(threads - 1) on
  // threads of their own, and waits for them. A thread that cannot be
  // started is left out: the others do its share.
  static void run(unsigned threads, const std::function<void(unsigned)> &body);

 private:
  const size_t n_;
  std::atomic<size_t> next_{0};
  std::atomic<size_t> limit_;   // items from here on are not taken
  std::atomic<size_t> lowest_{static_cast<size_t>(-1)};
  std::atomic<bool> stopped_{false};
};
