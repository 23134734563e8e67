/*
 * Exercises the error stack through its C interface: formatted pushes, joining, popping, copying,
 * lookups and printing. Most tests own a fresh stack through a guard that frees it at scope end.
 * The threaded test instead uses one anchor shared by all threads, so it clears it before and
 * after. The death tests expect the process to end with exit code 3.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tev_estack.h"
#include "tev_mem.h"

namespace {

struct Stack {
  tev_el_estack *s = tev_err_new();
  ~Stack() { tev_err_free(s); }
};

// The joined text is heap memory that the caller releases with tev_free. An empty stack joins to
// null, which becomes "<null>" here because a std::string can't be built from a null pointer.
std::string joined_estack(tev_el_estack *s, const char *sep) {
  char *t = tev_err_join(s, sep);
  std::string r = t ? t : "<null>";
  tev_free(t);
  return r;
}

TEST(ErrorStack, LocationText) {
  EXPECT_STREQ(tev_err_location("f()", 12, "a"), "f()[a#12]");
}

TEST(ErrorStack, JoinOrderAndCodes) {
  Stack st;
  EXPECT_EQ(joined_estack(st.s, "\n"), "<null>");
  tev_err_push(st.s, -1, "%s", "inner");
  tev_err_push(st.s, -1, "%s", "outer");
  EXPECT_EQ(joined_estack(st.s, "\n"), "outer\ninner\n");
  tev_err_clear(st.s);
  // A code other than -1 shows up in the joined text: 5 gives "a [5]", while the -1 entries above
  // carry no bracket. The separator follows the last entry too.
  tev_err_push(st.s, 5, "a");
  EXPECT_EQ(joined_estack(st.s, "|"), "a [5]|");
  EXPECT_EQ(st.s->count, 1);
}

TEST(ErrorStack, PopCopiesTextAndCode) {
  Stack st;
  char buf[8] = "xxxxxxx";
  int code = 42;
  EXPECT_EQ(tev_err_pop(st.s, buf, sizeof buf, &code), 0);
  EXPECT_STREQ(buf, "xxxxxxx");
  EXPECT_EQ(code, 42);

  tev_err_push(st.s, 7, "longer than the buffer");
  tev_err_push(st.s, 8, "z");
  // A size of 1 leaves room for the terminator alone, yet the entry is still removed and its code
  // delivered.
  ASSERT_EQ(tev_err_pop(st.s, buf, 1, &code), 1);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(code, 8);
  // Eight bytes hold seven characters and the terminator, so the text is cut to "longer " with its
  // trailing blank.
  ASSERT_EQ(tev_err_pop(st.s, buf, sizeof buf, nullptr), 1);
  EXPECT_STREQ(buf, "longer ");
  EXPECT_EQ(st.s->count, 0);
  EXPECT_EQ(st.s->top, nullptr);
}

TEST(ErrorStack, CopyIsIndependent) {
  Stack st;
  tev_err_set_name(st.s, "main");
  tev_el_estack *empty = tev_err_copy(st.s);
  EXPECT_EQ(empty->count, 0);
  EXPECT_STREQ(empty->name, "main");
  tev_err_free(empty);

  tev_err_push(st.s, 3, "one");
  tev_err_push(st.s, -1, "two");
  tev_el_estack *copy = tev_err_copy(st.s);
  EXPECT_EQ(joined_estack(copy, ";"), joined_estack(st.s, ";"));
  // Freed before the original is read again, so entries shared between the two would show up here.
  tev_err_free(copy);
  EXPECT_EQ(joined_estack(st.s, ";"), "two;one [3];");
}

TEST(ErrorStack, Tests) {
  Stack st;
  tev_err_push(st.s, -1, "x");
  tev_err_push(st.s, 77, "cipher");
  // count is 2, but no entry has code 2
  EXPECT_EQ(tev_err_has_code(st.s, 2), 0);
  EXPECT_EQ(tev_err_has_code(st.s, 77), 1);
  EXPECT_EQ(tev_err_has_msg(st.s, 77, "cipher"), 1);
  EXPECT_EQ(tev_err_has_msg(st.s, -1, "cipher"), 0);
  // The probe is never pushed: has_entry matches it by code and text, has_node only by address.
  tev_el_estack probe{};
  probe.code = -1;
  probe.text = const_cast<char *>("x");
  EXPECT_EQ(tev_err_has_entry(st.s, &probe), 1);
  EXPECT_EQ(tev_err_has_node(st.s, &probe), 0);
  EXPECT_EQ(tev_err_has_node(st.s, st.s->top), 1);
}

TEST(ErrorStack, LongestTextIsPushedWhole) {
  Stack st;
  std::string t(32767, 'a');
  tev_err_push(st.s, -1, "%s", t.c_str());
  EXPECT_EQ(strlen(st.s->top->text), 32767u);
}

TEST(ErrorStack, CallTexts) {
  EXPECT_STREQ(tev_err_win32_text("t", 0), "t (0; )");
  errno = 2;
  std::string e = tev_err_errno_text("open");
  EXPECT_EQ(e.rfind("open (2; ", 0), 0u);
  EXPECT_NE(e.find(')'), std::string::npos);
}

TEST(ErrorStack, PrintEmptiesTheStack) {
  Stack st;
  char *out = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&out, &len);
  tev_err_print(st.s, f);
  tev_err_push(st.s, -1, "b");
  tev_err_push(st.s, -1, "a");
  tev_err_print(st.s, f);
  // The memory stream guarantees out and len only after a flush or close; the buffer then belongs
  // to the caller.
  fclose(f);
  EXPECT_EQ(std::string(out, len), "a\nb\n");
  EXPECT_EQ(st.s->count, 0);
  free(out);
}

TEST(ErrorStack, AnchorIsSafeForWorkerThreads) {
  // Entries left by earlier tests would spoil the exact total of 4 * 250 = 1000.
  tev_err_clear(wd_err_anchor());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 250; ++i) wd_err_push(-1, "line %d", i);
    });
  for (auto &th : threads) th.join();
  EXPECT_EQ(wd_err_anchor()->count, 1000);
  tev_err_clear(wd_err_anchor());
}

using ErrorStackDeathTest = ::testing::Test;

TEST(ErrorStackDeathTest, BrokenInvariantExitsWithCode3) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(TEV_ASSERT(1 == 2), ::testing::ExitedWithCode(3), "Assertion failed: 1 == 2");
  // "toolong" needs 8 bytes with its terminator and buf has 4. The expected message is a regular
  // expression, hence the escaped parentheses.
  EXPECT_EXIT(
      {
        char buf[4];
        tev_sprintf(buf, sizeof buf, "%s", "toolong");
      },
      ::testing::ExitedWithCode(3), "buffer overflow \\(stack overflow possible!\\)");
  EXPECT_EXIT(
      {
        tev_el_estack *s = tev_err_new();
        std::string t(32768, 'a');
        tev_err_push(s, -1, "%s", t.c_str());
      },
      ::testing::ExitedWithCode(3), "buffer overflow");
}

}  // namespace
