/*
 * Hands out item numbers from the shared counter next_ until it reaches limit_. A failure lowers
 * limit_ and lowest_, and failed reports the latter. That answer is final only after run has
 * joined its threads.
 */
#include "tev_work_share.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace {

void work_share_lower(std::atomic<size_t> &v, size_t to) {
  size_t cur = v.load();
  // A failed exchange reloads cur, so a lower value from another thread stays.
  while (to < cur && !v.compare_exchange_weak(cur, to)) {
  }
}

}  // namespace

bool tev_work_share::take(size_t *item) {
  // Items are handed out in order: every item below a failed one has been
  // taken before it and is finished by its thread.
  if (next_.load() >= limit_.load()) return false;
  const size_t i = next_++;
  if (i >= limit_.load()) return false;
  *item = i;
  return true;
}

void tev_work_share::fail(size_t item) {
  work_share_lower(lowest_, item);
  work_share_lower(limit_, item);
}

size_t tev_work_share::failed() const {
  // stop goes through fail(0), so lowest_ is 0 without item 0 having failed.
  if (stopped_) return n_;
  return std::min(lowest_.load(), n_);
}

unsigned tev_work_share::threads(size_t n, size_t from, unsigned cap) {
  if (n < from || cap <= 1) return 1;
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency gives 0 when unknown; that counts as one core.
  return std::max(1u, std::min(cap, cores ? cores : 1u));
}

void tev_work_share::run(unsigned threads, const std::function<void(unsigned)> &body) {
  std::vector<std::thread> others;
  for (unsigned k = 1; k < threads; ++k) {
    try {
      others.emplace_back(body, k);
    } catch (const std::system_error &) {
      break;
    }
  }
  body(0);
  for (std::thread &t : others) t.join();
}
