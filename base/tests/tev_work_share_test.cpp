/*
 * Checks how threads share numbered work items, how a failure or a stop ends the handing out, and
 * how error lines move between stacks. Workers loop on take and report a bad item with fail; the
 * caller then reads the lowest failing index, or the item count if none failed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_work_share.h"

namespace {

// Worked off on four threads, every item before the lowest failing one is
// done, that one counts, and nothing is done twice.
TEST(WorkShare, LowestFailureCountsAndEveryItemBeforeItIsDone) {
  struct Case {
    size_t n;
    std::set<size_t> failing;
    size_t expected;
  };
  const Case cases[] = {{1000, {}, 1000}, {1000, {700, 300, 900}, 300}, {1000, {0}, 0}, {0, {}, 0}};
  for (const Case &c : cases) {
    tev_work_share share(c.n);
    std::mutex m;
    std::multiset<size_t> done;
    tev_work_share::run(4, [&](unsigned) {
      // No break after fail: take must end the loop itself. If 700 fails first, the items below
      // 300 still have to be handed out.
      for (size_t i; share.take(&i);) {
        {
          std::lock_guard<std::mutex> g(m);
          done.insert(i);
        }
        if (c.failing.count(i)) share.fail(i);
      }
    });
    EXPECT_EQ(share.failed(), c.expected) << c.n;
    for (size_t i = 0; i < c.expected; ++i) EXPECT_EQ(done.count(i), 1u) << i;
    for (size_t i : done) EXPECT_EQ(done.count(i), 1u) << i;
  }
}

TEST(WorkShare, StopTakesNothingMoreAndIsNoFailure) {
  tev_work_share share(100);
  size_t i = 0;
  ASSERT_TRUE(share.take(&i));
  share.stop();
  EXPECT_FALSE(share.take(&i));
  EXPECT_TRUE(share.stopped());
  EXPECT_EQ(share.failed(), 100u);
  // Ten items against 300 give one thread. The exact number for 300 is left open between one and
  // the cap of four.
  EXPECT_EQ(tev_work_share::threads(10, 300, 4), 1u);
  EXPECT_GE(tev_work_share::threads(300, 300, 4), 1u);
  EXPECT_LE(tev_work_share::threads(300, 300, 4), 4u);
}

// A worker's lines go on top of the caller's stack in their order.
TEST(WorkShare, ErrorLinesMoveInTheirOrder) {
  tev_el_estack *to = tev_err_new(), *from = tev_err_new();
  tev_err_push(to, -1, "a");
  tev_err_push(from, -1, "b");
  tev_err_push(from, 77, "c");
  tev_err_move(to, from);
  EXPECT_EQ(to->count, 3);
  EXPECT_EQ(from->count, 0);
  EXPECT_EQ(from->top, nullptr);
  char *text = tev_err_join(to, "|");
  ASSERT_TRUE(text);
  // rfind at position 0 tests for a prefix. The newest line comes first, and code -1 prints no
  // number.
  EXPECT_EQ(std::string(text).rfind("c [77]|b|a", 0), 0u) << text;
  EXPECT_TRUE(tev_err_has_code(to, 77));
  tev_free(text);
  tev_err_free(to);
  tev_err_free(from);
}

}  // namespace
