// Memory for key material: blocks on pages kept out of core dumps, wiped when
// freed by either free function, kept there by a reallocation; what the
// area cannot serve comes from the heap and is still freed and wiped.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "ke_memory_scan.h"
#include "tev_mem.h"
#include "tev_secret_mem.h"

namespace {

// True when bytes [from, n) of p are all zero.
bool zeroFrom(const void *p, size_t from, size_t n) {
  const auto *b = static_cast<const unsigned char *>(p);
  for (size_t i = from; i < n; ++i)
    if (b[i]) return false;
  return true;
}

TEST(SecretMemory, BlocksLieOnPagesKeptOutOfDumpsAndAreWipedWhenFreed) {
  void *plain = tev_malloc(64);
  EXPECT_FALSE(tev_secret_owns(plain));
  EXPECT_FALSE(ke_memory_not_dumped(plain));
  tev_free(plain);
  for (size_t n : {size_t(1), size_t(16), size_t(33), size_t(512), size_t(513), size_t(4096),
                   size_t(65536)}) {
    for (bool viaTevFree : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + (viaTevFree ? " tev_free" : " tev_secret_free"));
      void *p = tev_secret_malloc(n);
      ASSERT_TRUE(tev_secret_owns(p));
      EXPECT_TRUE(ke_memory_not_dumped(p));
      EXPECT_TRUE(ke_memory_not_dumped(static_cast<char *>(p) + n - 1));
      ASSERT_GE(tev_secret_size(p), n);
      EXPECT_TRUE(zeroFrom(p, 0, n));
      memset(p, 'k', n);
      if (viaTevFree)
        tev_free(p);
      else
        tev_secret_free(p);
      // Kept for the next block of its size: wiped but for the link in front.
      EXPECT_TRUE(zeroFrom(p, sizeof(void *), n));
      void *again = tev_secret_malloc(n);
      EXPECT_EQ(again, p);
      EXPECT_TRUE(zeroFrom(again, 0, n));
      tev_secret_free(again);
    }
  }
  // Larger than the area's blocks: the heap, freed by both.
  void *large = tev_secret_malloc(size_t(1) << 17);
  EXPECT_FALSE(tev_secret_owns(large));
  EXPECT_TRUE(zeroFrom(large, 0, size_t(1) << 17));
  tev_secret_free(large);
  tev_secret_free(nullptr);
}

TEST(SecretMemory, TextsAndReallocationsStayInTheArea) {
  char *text = tev_secret_strdup("00112233445566778899aabbccddeeff");
  ASSERT_TRUE(tev_secret_owns(text));
  EXPECT_STREQ(text, "00112233445566778899aabbccddeeff");
  EXPECT_EQ(tev_secret_strdup(nullptr), nullptr);
  char *longer = static_cast<char *>(tev_realloc(text, 200));
  ASSERT_TRUE(tev_secret_owns(longer));
  EXPECT_STREQ(longer, "00112233445566778899aabbccddeeff");
  char *shorter = static_cast<char *>(tev_realloc(longer, 8));
  ASSERT_TRUE(tev_secret_owns(shorter));
  EXPECT_EQ(memcmp(shorter, "00112233", 8), 0);
  tev_free(shorter);
  // A text of the heap is wiped and freed by tev_secret_free as well.
  tev_secret_free(tev_strdup("Geheim"));
}

TEST(SecretMemory, ThreadsTakeAndGiveBackAtOnce) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      std::vector<void *> held;
      for (int i = 0; i < 2000; ++i) {
        held.push_back(tev_secret_malloc(static_cast<size_t>(16 + (i * 7 + t) % 300)));
        if (i % 3 == 2) {
          tev_free(held.front());
          held.erase(held.begin());
        }
      }
      for (void *p : held) {
        EXPECT_TRUE(tev_secret_owns(p));
        tev_secret_free(p);
      }
    });
  for (std::thread &t : threads) t.join();
}

}  // namespace
