/*
 * Checks that an atomic write either replaces the target whole or leaves it as it was, with no
 * temporary file staying behind. The data goes to a temporary in the target's folder, and a rename
 * puts it in place on commit. Each test works in its own temporary folder and reads failure texts
 * from an error stack.
 */
#include "tev_file_atomic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "ke_tempdir.h"
#include "tev_estack.h"

namespace fs = std::filesystem;

namespace {

struct Stack {
  tev_el_estack *s = tev_err_new();
  ~Stack() { tev_err_free(s); }
  std::string top() const { return s->top && s->top->text ? s->top->text : ""; }
};

// Names in the folder other than the given one: left-over temporary files.
int others(const std::string &dir, const std::string &keep) {
  int n = 0;
  for (const auto &e : fs::directory_iterator(dir))
    if (e.path().filename() != keep) n++;
  return n;
}

mode_t mode_of(const std::string &path) {
  // Zeroed first, so a path that stat can't read yields mode 0. The mask drops the file type bits.
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(FileAtomic, WritesNewFilesAndKeepsTheModeOfOldOnes) {
  KeTempDir dir;
  Stack st;
  std::string path = dir.file("a.xml");
  ASSERT_EQ(tev_file_write_atomic(path.c_str(), "one", 3, 0600, st.s), 0) << st.top();
  EXPECT_EQ(ke_read_file(path), "one");
  EXPECT_EQ(mode_of(path), 0600u);
  // Differs from the 0600 passed next, so finding 0640 afterwards shows that the argument applies
  // to new files only.
  chmod(path.c_str(), 0640);
  ASSERT_EQ(tev_file_write_atomic(path.c_str(), "", 0, 0600, st.s), 0) << st.top();
  EXPECT_EQ(ke_read_file(path), "");
  EXPECT_EQ(mode_of(path), 0640u);
  EXPECT_EQ(others(dir.str(), "a.xml"), 0);
  EXPECT_EQ(st.s->count, 0);
}

TEST(FileAtomic, AbandonedOrFailedWritesKeepTheOldFile) {
  KeTempDir dir;
  Stack st;
  std::string path = dir.file("a.xml");
  ke_write_file(path, "old");
  {
    tev_file_atomic f;
    FILE *fp = f.open(path.c_str(), 0600, st.s);
    ASSERT_NE(fp, nullptr);
    fputs("half", fp);
    // The one other name is the temporary, still present while the writer is open.
    EXPECT_EQ(others(dir.str(), "a.xml"), 1);
  }  // not committed
  EXPECT_EQ(ke_read_file(path), "old");
  EXPECT_EQ(others(dir.str(), "a.xml"), 0);

  // The target is a folder: the rename fails, the temporary goes.
  std::string folder = dir.file("sub");
  fs::create_directory(folder);
  fs::create_directory(folder + "/x");
  EXPECT_EQ(tev_file_write_atomic(folder.c_str(), "new", 3, 0600, st.s), 1);
  EXPECT_NE(st.top().find("tev_rename()"), std::string::npos) << st.top();
  EXPECT_EQ(others(dir.str(), "a.xml"), 1);  // only the folder

  // With no folder to hold the temporary, the failure comes at its creation, before any rename.
  EXPECT_EQ(tev_file_write_atomic(dir.file("missing/a.xml").c_str(), "new", 3, 0600, st.s), 1);
  EXPECT_NE(st.top().find("mkstemp()"), std::string::npos) << st.top();
  tev_file_atomic f;
  // A commit with no file opened reports failure.
  EXPECT_EQ(f.commit(st.s), 1);
}

}  // namespace
