#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tev_xml2_expat_mem.h"

namespace {

// Blocks keep their bytes through every change of size: within a size class,
// from one class to another, into and out of the general allocator.
TEST(Xml2ExpatMemory, ResizedBlocksKeepTheirBytes) {
  const XML_Memory_Handling_Suite *m = tev_xml2_expat_memory();
  const size_t sizes[] = {1, 16, 17, 100, 512, 513, 4000, 700, 200, 3, 0, 48};
  std::string expect;
  void *p = m->malloc_fcn(8);
  memcpy(p, "abcdefgh", 8);
  expect = "abcdefgh";
  for (size_t n : sizes) {
    p = m->realloc_fcn(p, n);
    ASSERT_TRUE(p != nullptr || n == 0);
    const size_t keep = expect.size() < n ? expect.size() : n;
    ASSERT_EQ(std::string(static_cast<char *>(p), keep), expect.substr(0, keep)) << n;
    expect.resize(keep);
    for (size_t i = keep; i < n; ++i) {
      static_cast<char *>(p)[i] = static_cast<char>('a' + i % 26);
      expect += static_cast<char>('a' + i % 26);
    }
  }
  m->free_fcn(p);
  m->free_fcn(nullptr);
}

// Blocks handed back are handed out again, never twice at once, and a block
// may be given back by another thread than the one that took it.
TEST(Xml2ExpatMemory, BlocksAreReusedOnceAndMayChangeThreads) {
  const XML_Memory_Handling_Suite *m = tev_xml2_expat_memory();
  std::vector<void *> blocks;
  for (int i = 0; i < 100; ++i) {
    blocks.push_back(m->malloc_fcn(40));
    memset(blocks.back(), i, 40);
  }
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(static_cast<unsigned char *>(blocks[i])[39], static_cast<unsigned char>(i));
  for (void *b : blocks) m->free_fcn(b);
  std::vector<void *> again;
  for (int i = 0; i < 100; ++i) again.push_back(m->malloc_fcn(33));
  std::sort(again.begin(), again.end());
  EXPECT_EQ(std::adjacent_find(again.begin(), again.end()), again.end());
  std::thread other([&] {
    for (void *b : again) m->free_fcn(b);
  });
  other.join();
}

}  // namespace
