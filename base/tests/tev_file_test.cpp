/*
 * Checks the file helpers against the real file system: rename, recursive removal, temporary
 * names, copying, line reading, folder creation and the atomic writer. The file tests work below a
 * KeTempDir and mostly pass a StackFile's error stack, so a failing call is judged by its return
 * value and by the message it left on top. Helpers such as tev_rename, tev_rmdir and tev_cp report
 * failure as 1, while tev_unlink and tev_mkdir return a negative value and leave the reason in
 * errno. The environment test changes variables of the whole process.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "ke_tempdir.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_atomic.h"
#include "tev_mem.h"

namespace fs = std::filesystem;

namespace {

// Owns one error stack for a test and frees it on leaving. With nothing pushed, top() gives an
// empty string instead of reading through a null entry, so it can be searched or printed at any
// point.
struct StackFile {
  tev_el_estack *s = tev_err_new();
  ~StackFile() { tev_err_free(s); }
  std::string top() const { return s->top && s->top->text ? s->top->text : ""; }
};

TEST(FileRename, ReplacesTheTargetInOneStep) {
  KeTempDir dir;
  StackFile st;
  std::string from = dir.file("a.xml"), to = dir.file("b.xml");
  ke_write_file(from, "new");
  ke_write_file(to, "old");
  struct stat before;
  ASSERT_EQ(stat(to.c_str(), &before), 0);
  ASSERT_EQ(tev_rename(from.c_str(), to.c_str(), st.s), 0);
  EXPECT_EQ(ke_read_file(to), "new");
  EXPECT_FALSE(fs::exists(from));
  EXPECT_EQ(st.s->count, 0);

  EXPECT_EQ(tev_rename(dir.file("missing").c_str(), to.c_str(), st.s), 1);
  EXPECT_EQ(ke_read_file(to), "new") << "a failed rename leaves the target alone";
  EXPECT_NE(st.top().find("; rename() ("), std::string::npos) << st.top();
}

// rename(2) cannot move a file between file systems, so this takes the path where the content is
// copied and the source removed afterwards.
TEST(FileRename, AcrossFileSystemsCopiesBesideTheTarget) {
  // /dev/shm is a separate tmpfs on the machines we build on; skip where not.
  KeTempDir dir;
  // The process id keeps test runs going on at the same time apart, as this name lies outside the
  // temporary folder.
  std::string shm = "/dev/shm/tev_rename_test_" + std::to_string(getpid());
  if (!ke_write_file(shm, "moved")) GTEST_SKIP() << "no /dev/shm";
  struct stat a, b;
  stat(shm.c_str(), &a);
  stat(dir.str().c_str(), &b);
  // Equal device numbers mean a plain rename would do and the copy would go untested. The source
  // has to be removed by hand before the skip, because KeTempDir does not cover /dev/shm.
  if (a.st_dev == b.st_dev) {
    unlink(shm.c_str());
    GTEST_SKIP() << "same file system";
  }
  StackFile st;
  std::string to = dir.file("target");
  ke_write_file(to, "old");
  ASSERT_EQ(tev_rename(shm.c_str(), to.c_str(), st.s), 0) << st.top();
  EXPECT_EQ(ke_read_file(to), "moved");
  EXPECT_FALSE(fs::exists(shm));
  // One entry means the target alone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
      << "no temporary file left";
}

// Links inside the tree go as links, both to a folder and to a file, and what they point to in the
// second temporary folder must survive.
TEST(FileRmdir, RemovesTreeButNeverFollowsLinks) {
  KeTempDir dir, outside;
  StackFile st;
  ke_write_file(outside.file("keep/precious.txt"), "x");
  ke_write_file(dir.file("tree/a/b/c.txt"), "1");
  ke_write_file(dir.file("tree/d.txt"), "2");
  fs::create_directory_symlink(outside.file("keep"), dir.file("tree/a/link"));
  fs::create_symlink(outside.file("keep/precious.txt"), dir.file("tree/file_link"));
  ASSERT_EQ(tev_rmdir(dir.file("tree").c_str(), st.s), 0) << st.top();
  EXPECT_FALSE(fs::exists(dir.file("tree")));
  EXPECT_EQ(ke_read_file(outside.file("keep/precious.txt")), "x");

  // A link to a directory as the root is refused, not followed.
  fs::create_directory_symlink(outside.file("keep"), dir.file("root_link"));
  EXPECT_EQ(tev_rmdir(dir.file("root_link").c_str(), st.s), 1);
  EXPECT_NE(st.top().find("; not a directory"), std::string::npos) << st.top();
  EXPECT_TRUE(fs::exists(outside.file("keep/precious.txt")));

  ke_write_file(dir.file("plain"), "f");
  EXPECT_EQ(tev_rmdir(dir.file("plain").c_str(), st.s), 1);
  // The part before the first colon is taken from the message itself, so only the rest is
  // compared: the path and the reason.
  EXPECT_EQ(st.top(), std::string(st.top()).substr(0, st.top().find(':')) + ": " +
                          dir.file("plain") + "; not a directory");
}

TEST(FileTemp, NamesAreCreatedExclusively) {
  KeTempDir dir;
  std::string a = tev_tempnam(dir.str().c_str(), nullptr, ".xml");
  std::string b = tev_tempnam(dir.str().c_str(), "KE_", nullptr);
  EXPECT_NE(a, b);
  // Without a prefix the name starts with TEV_; a given one such as KE_ takes its place.
  EXPECT_EQ(a.rfind(dir.str() + "/TEV_", 0), 0u) << a;
  EXPECT_EQ(a.substr(a.size() - 4), ".xml");
  EXPECT_EQ(b.rfind(dir.str() + "/KE_", 0), 0u) << b;
  EXPECT_TRUE(fs::is_regular_file(a)) << "the name is taken by a new empty file";
  EXPECT_EQ(fs::file_size(a), 0u);
  EXPECT_STREQ(tev_tmpdir(dir.str().c_str()), dir.str().c_str());
  // A folder name of 600 characters gives null, as does a folder that is missing, so callers must
  // check before using the name.
  std::string long_dir(600, 'x');
  EXPECT_EQ(tev_tempnam(long_dir.c_str(), nullptr, nullptr), nullptr);
  EXPECT_EQ(tev_tempnam(dir.file("missing").c_str(), nullptr, nullptr), nullptr);

  const char *d = tev_tempdir_new(dir.str().c_str(), "TEVQKESA_", ".KEUPDATE.0");
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(fs::is_directory(d));
  EXPECT_TRUE(std::string(d).find(".KEUPDATE.0") != std::string::npos);
  const char *t = tev_tmpnam();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(fs::exists(t));
  // No folder was passed to tev_tmpnam, so the file is removed here and not left to KeTempDir.
  unlink(t);
}

TEST(FileCopyAndUnlink, ErrorsAndSameFile) {
  KeTempDir dir;
  StackFile st;
  std::string bytes(100000, '\0');
  // As 7 is odd, 256 consecutive bytes take on 256 different values (i = 37 gives 259, stored as
  // 3). NUL bytes and line ends are among them, so a copy that treated the data as text would
  // show.
  for (size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<char>(i * 7);
  ke_write_file(dir.file("src"), bytes);
  ASSERT_EQ(tev_cp(dir.file("src").c_str(), dir.file("dst").c_str(), st.s), 0);
  EXPECT_EQ(ke_read_file(dir.file("dst")), bytes);

  // Opening the target for writing would truncate the source, so the same file has to be noticed
  // before that.
  EXPECT_EQ(tev_cp(dir.file("src").c_str(), dir.file("src").c_str(), st.s), 1);
  EXPECT_EQ(ke_read_file(dir.file("src")), bytes) << "copying onto itself must not empty the file";
  EXPECT_EQ(tev_cp(dir.file("none").c_str(), dir.file("dst").c_str(), nullptr), 1);
  EXPECT_EQ(tev_cp(dir.file("src").c_str(), dir.file("no/dir/x").c_str(), st.s), 1);
  EXPECT_NE(st.top().find("open() ("), std::string::npos) << st.top();

  // The failed copies above left their messages; cleared here, the count of 1 below belongs to
  // tev_unlink alone.
  tev_err_clear(st.s);
  EXPECT_LT(tev_unlink(dir.file("none").c_str(), st.s), 0);
  EXPECT_EQ(errno, ENOENT) << "errno stays for the caller";
  EXPECT_EQ(st.s->count, 1);
  EXPECT_EQ(tev_unlink(dir.file("dst").c_str(), nullptr), 0);
  EXPECT_EQ(tev_mkdir(dir.file("new").c_str(), 0775, st.s), 0);
  EXPECT_LT(tev_mkdir(dir.file("new").c_str(), 0775, st.s), 0);
  EXPECT_EQ(errno, EEXIST);
}

TEST(FileLines, ContinuedLinesAndFullReads) {
  KeTempDir dir;
  // A backslash before LF or CR LF joins the next line: "a ", "b" and "c" become "a bc" with its
  // line end. The last line is continued into the end of the file, so it comes back as "last"
  // without one.
  ke_write_file(dir.file("f"), "a \\\nb\\\r\nc\nlast\\\n");
  FILE *in = fopen(dir.file("f").c_str(), "rb");
  ASSERT_NE(in, nullptr);
  char buf[64];
  ASSERT_NE(tev_fgets_cont(buf, sizeof buf, in), nullptr);
  EXPECT_STREQ(buf, "a bc\n");
  ASSERT_NE(tev_fgets_cont(buf, sizeof buf, in), nullptr);
  EXPECT_STREQ(buf, "last");
  EXPECT_EQ(tev_fgets_cont(buf, sizeof buf, in), nullptr);
  fclose(in);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(tev_write_all(fds[1], "hello", 5), 5);
  // tev_read_all asks for 16 bytes and only 5 are there; it can stop short only at end of file,
  // which a pipe reports once its write end is closed.
  close(fds[1]);
  char r[16];
  EXPECT_EQ(tev_read_all(fds[0], r, sizeof r), 5);
  close(fds[0]);
}

TEST(Environment, KeptFromTheFirstRead) {
  setenv("WD_HOME", "/opt/first", 1);
  // Compared with what the first call here returned, not with "/opt/first": an earlier read in the
  // same process may already have fixed the value.
  std::string first = wd_home();
  setenv("WD_HOME", "/opt/second", 1);
  EXPECT_EQ(std::string(wd_home()), first);
  unsetenv("LOHN_HOME");
  // Unset gives null, and that answer is not kept: the value set next is seen.
  EXPECT_EQ(wd_lohn_home(), nullptr);
  setenv("LOHN_HOME", "/l", 1);
  EXPECT_STREQ(wd_lohn_home(), "/l");
}

}  // namespace

namespace {

TEST(FileMkdirP, CreatesMissingParentsOnly) {
  KeTempDir dir;
  StackFile st;
  // The doubled slash must not count as a folder with an empty name.
  std::string deep = dir.file("a/b//c");
  ASSERT_EQ(tev_mkdir_p(deep.c_str(), 0700, st.s), 0) << st.top();
  EXPECT_TRUE(fs::is_directory(dir.file("a/b/c")));
  EXPECT_EQ(tev_mkdir_p(deep.c_str(), 0700, st.s), 0) << "existing folders are fine";
  ke_write_file(dir.file("a/file"), "x");
  // A regular file stands where a parent folder is needed, so mkdir() fails, leaving one message.
  EXPECT_EQ(tev_mkdir_p(dir.file("a/file/d").c_str(), 0700, st.s), 1);
  EXPECT_NE(st.top().find("mkdir()"), std::string::npos) << st.top();
  EXPECT_EQ(st.s->count, 1);
}

}  // namespace

namespace {

// Names in the folder other than the given one: left-over temporary files.
int others(const std::string &dir, const std::string &keep) {
  int n = 0;
  for (const auto &e : fs::directory_iterator(dir))
    if (e.path().filename() != keep) n++;
  return n;
}

// Permission bits including setuid, setgid and sticky; 0 if stat() fails, since the struct starts
// zeroed.
mode_t mode_of(const std::string &path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(FileAtomic, WritesNewFilesAndKeepsTheModeOfOldOnes) {
  KeTempDir dir;
  StackFile st;
  std::string path = dir.file("a.xml");
  ASSERT_EQ(tev_file_write_atomic(path.c_str(), "one", 3, 0600, st.s), 0) << st.top();
  EXPECT_EQ(ke_read_file(path), "one");
  EXPECT_EQ(mode_of(path), 0600u);
  // The mode argument counts for new files only: the rewrite asks for 0600, yet the file keeps
  // 0640.
  chmod(path.c_str(), 0640);
  ASSERT_EQ(tev_file_write_atomic(path.c_str(), "", 0, 0600, st.s), 0) << st.top();
  EXPECT_EQ(ke_read_file(path), "");
  EXPECT_EQ(mode_of(path), 0640u);
  EXPECT_EQ(others(dir.str(), "a.xml"), 0);
  EXPECT_EQ(st.s->count, 0);
}

TEST(FileAtomic, AbandonedOrFailedWritesKeepTheOldFile) {
  KeTempDir dir;
  StackFile st;
  std::string path = dir.file("a.xml");
  ke_write_file(path, "old");
  {
    // Until commit the text goes to a temporary beside the target; leaving the block without one
    // removes it.
    tev_file_atomic f;
    FILE *fp = f.open(path.c_str(), 0600, st.s);
    ASSERT_NE(fp, nullptr);
    fputs("half", fp);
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

  // The temporary is made in the target's folder, which is not created on demand, so the failure
  // already comes from mkstemp().
  EXPECT_EQ(tev_file_write_atomic(dir.file("missing/a.xml").c_str(), "new", 3, 0600, st.s), 1);
  EXPECT_NE(st.top().find("mkstemp()"), std::string::npos) << st.top();
  tev_file_atomic f;
  // A commit with no file opened before it is an error, not an empty success.
  EXPECT_EQ(f.commit(st.s), 1);
}

}  // namespace
