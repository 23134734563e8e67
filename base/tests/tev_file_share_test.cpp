#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ke_tempdir.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_atomic.h"
#include "tev_file_share.h"

namespace fs = std::filesystem;

namespace {

mode_t share_mode_of(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The data directory below a temporary folder, with the top folder's mode,
// set as the program's data directory for the test's length; the umask of
// the test in force meanwhile.
class ShareDir {
 public:
  ShareDir(mode_t top, mode_t mask) : data_(dir_.file("data")), outside_(dir_.file("outside")) {
    fs::create_directories(data_);
    fs::create_directories(outside_);
    chmod(data_.c_str(), top);
    old_mask_ = umask(mask);
    tev_file_share_set_dir(data_.c_str(), nullptr);
  }
  ~ShareDir() {
    tev_file_share_reset();
    umask(old_mask_);
  }
  ShareDir(const ShareDir &) = delete;
  ShareDir &operator=(const ShareDir &) = delete;
  std::string data(const std::string &rel) const { return data_ + "/" + rel; }
  std::string outside(const std::string &rel) const { return outside_ + "/" + rel; }
  const std::string &top() const { return data_; }

 private:
  KeTempDir dir_;
  std::string data_, outside_;
  mode_t old_mask_ = 022;
};

// What the writers below the data directory make: a new file and a replaced
// one of the atomic writer (asked for 0600, as the data files are), folders
// of tev_mkdir_p and tev_mkdir, a temporary folder of tev_tempdir_new. The
// same writes beside the data directory keep the modes asked for.
TEST(FileShare, WritersTakeTheModeOfTheDataDirectory) {
  const struct {
    mode_t top, mask;
    bool shared;
  } cases[] = {
      {0700, 077, false}, {0755, 022, false}, {0750, 007, false},
      {02770, 077, true}, {02770, 022, true}, {0770, 007, true}, {02775, 002, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << "top " << c.top << " umask " << c.mask);
    ShareDir d(c.top, c.mask);
    EXPECT_EQ(tev_file_share_is_shared(), c.shared);
    const mode_t file = c.shared ? 0660 : 0600;
    const mode_t folder = c.shared ? 02770 : 0777 & ~c.mask;

    ASSERT_EQ(tev_mkdir_p(d.data("spool25/000100/2025_01").c_str(), 0777, nullptr), 0);
    for (const char *f : {"spool25", "spool25/000100", "spool25/000100/2025_01"})
      EXPECT_EQ(share_mode_of(d.data(f)), folder) << f;
    ASSERT_EQ(tev_mkdir(d.data("backup").c_str(), 0700, nullptr), 0);
    EXPECT_EQ(share_mode_of(d.data("backup")), c.shared ? 02770 : 0700 & ~c.mask);

    const std::string data = d.data("spool25/000100/2025_01/pers.xml");
    ASSERT_EQ(tev_file_write_atomic(data.c_str(), "a", 1, 0600, nullptr), 0);
    EXPECT_EQ(share_mode_of(data), file);
    // An older version's private file is replaced by one of the group.
    chmod(data.c_str(), 0600);
    ASSERT_EQ(tev_file_write_atomic(data.c_str(), "b", 1, 0600, nullptr), 0);
    EXPECT_EQ(share_mode_of(data), file);

    const char *tmp = tev_tempdir_new(d.data("backup").c_str(), "TEST_", nullptr);
    ASSERT_NE(tmp, nullptr);
    EXPECT_EQ(share_mode_of(tmp), c.shared ? 02770 : 0700);

    // The program's own files and folders: the group's where it is shared.
    EXPECT_EQ(tev_file_share_own_file_mode(data.c_str()), file);
    EXPECT_EQ(tev_file_share_own_dir_mode(d.data("tmp").c_str()), c.shared ? 02770 : 0700);
    EXPECT_EQ(tev_file_share_own_file_mode(d.outside("x").c_str()), 0600);
    EXPECT_EQ(tev_file_share_own_dir_mode(d.outside("x").c_str()), 0700);

    // Beside the data directory nothing changes.
    const std::string beside = d.outside("registry.ini");
    ASSERT_EQ(tev_file_write_atomic(beside.c_str(), "r", 1, 0600, nullptr), 0);
    EXPECT_EQ(share_mode_of(beside), 0600);
    ASSERT_EQ(tev_mkdir_p(d.outside("run/kesa").c_str(), 0700, nullptr), 0);
    EXPECT_EQ(share_mode_of(d.outside("run/kesa")), 0700 & ~c.mask);
    // Nor through a name that only starts like the data directory.
    const std::string lookalike = d.top() + "2";
    EXPECT_FALSE(tev_file_share_applies(lookalike.c_str()));
    EXPECT_EQ(tev_file_share_applies((d.top() + "/../data/etc").c_str()), c.shared);
  }
}

// A shared data directory written private by an older version: what is the
// user's own is opened to the group (the count says how much), what is
// already open stays as it is, what is open to others is closed to them.
TEST(FileShare, TreeOpensWhatIsOnlyTheUsersOwn) {
  ShareDir d(02770, 077);
  ASSERT_EQ(mkdir(d.data("etc").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(d.data("etc/users10").c_str(), 0700), 0);
  ASSERT_TRUE(ke_write_file(d.data("etc/config10.xml"), "c"));
  ASSERT_TRUE(ke_write_file(d.data("etc/users10/ke.xml"), "u"));
  ASSERT_TRUE(ke_write_file(d.data("etc/help.xml"), "h"));
  ASSERT_TRUE(ke_write_file(d.data("tmp/TEVQKESA_1.dir/a"), "unpacked"));
  for (const char *f : {"etc/config10.xml", "etc/users10/ke.xml"})
    chmod(d.data(f).c_str(), 0600);
  chmod(d.data("etc/help.xml").c_str(), 0660);
  // As an archive unpacks: open to others.
  chmod(d.data("tmp").c_str(), 02770);
  chmod(d.data("tmp/TEVQKESA_1.dir").c_str(), 0775);
  chmod(d.data("tmp/TEVQKESA_1.dir/a").c_str(), 0664);
  // A link to a file of the user's outside the data directory.
  ASSERT_TRUE(ke_write_file(d.outside("mine"), "m"));
  chmod(d.outside("mine").c_str(), 0644);
  symlink(d.outside("mine").c_str(), d.data("etc/link").c_str());

  tev_file_share_result r;
  tev_el_estack *st = tev_err_new();
  EXPECT_EQ(tev_file_share_tree(d.top().c_str(), &r, st), 0);
  tev_err_free(st);
  EXPECT_EQ(r.changed, 6);  // three folders, three files
  EXPECT_TRUE(r.refused.empty());
  EXPECT_EQ(share_mode_of(d.data("etc")), 02770);
  EXPECT_EQ(share_mode_of(d.data("etc/users10")), 02770);
  EXPECT_EQ(share_mode_of(d.data("etc/config10.xml")), 0660);
  EXPECT_EQ(share_mode_of(d.data("etc/users10/ke.xml")), 0660);
  EXPECT_EQ(share_mode_of(d.data("etc/help.xml")), 0660);
  EXPECT_EQ(share_mode_of(d.data("tmp/TEVQKESA_1.dir")), 02770);
  EXPECT_EQ(share_mode_of(d.data("tmp/TEVQKESA_1.dir/a")), 0660);
  EXPECT_EQ(share_mode_of(d.outside("mine")), 0644);

  // A second pass finds nothing to do.
  tev_file_share_result again;
  EXPECT_EQ(tev_file_share_tree(d.top().c_str(), &again, nullptr), 0);
  EXPECT_EQ(again.changed, 0);

  // A private data directory is never touched.
  tev_file_share_reset();
  chmod(d.data("etc/config10.xml").c_str(), 0600);
  EXPECT_EQ(tev_file_share_tree(d.top().c_str(), &again, nullptr), 0);
  EXPECT_EQ(share_mode_of(d.data("etc/config10.xml")), 0600);
}

// The entry a user cannot use, as another user than the owner finds it:
// as root the check runs in a child of the user "nobody".
std::string denied_as_other(const std::string &dir, int *missing, const char *first = nullptr) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    std::string path;
    int m = 0;
    const bool found = tev_file_share_find_denied(dir.c_str(), first, &path, &m);
    const std::string out = found ? std::to_string(m) + " " + path : "-";
    if (write(fds[1], out.data(), out.size()) < 0) _exit(3);
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  if (out == "-" || out.empty()) return out;
  const size_t sp = out.find(' ');
  *missing = std::stoi(out.substr(0, sp));
  return out.substr(sp + 1);
}

TEST(FileShare, FindsTheFirstEntryClosedToTheUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs a second user: runs as root, the check as nobody";
  KeTempDir dir;
  chmod(dir.str().c_str(), 0755);
  const std::string data = dir.file("data");
  ASSERT_TRUE(ke_write_file(data + "/etc/config10.xml", "c"));
  ASSERT_TRUE(ke_write_file(data + "/spool25/000100/firma.xml", "f"));
  for (const std::string &f : {data, data + "/etc", data + "/spool25", data + "/spool25/000100"})
    chmod(f.c_str(), 0777);
  chmod((data + "/etc/config10.xml").c_str(), 0666);
  chmod((data + "/spool25/000100/firma.xml").c_str(), 0666);
  int missing = 0;
  EXPECT_EQ(denied_as_other(data, &missing), "-");

  // A data file of the owner alone: the right to read it.
  chmod((data + "/spool25/000100/firma.xml").c_str(), 0600);
  EXPECT_EQ(denied_as_other(data, &missing), data + "/spool25/000100/firma.xml");
  EXPECT_EQ(missing, R_OK);
  // Each case below has one entry closed: which of two a walk meets first is
  // the file system's order.
  chmod((data + "/spool25/000100/firma.xml").c_str(), 0666);
  // The file a failure named comes first, and the folders on its way.
  ASSERT_TRUE(ke_write_file(data + "/etc/users10/ke.xml", "u"));
  chmod((data + "/etc/users10").c_str(), 0777);
  chmod((data + "/etc/users10/ke.xml").c_str(), 0600);
  const std::string named = data + "/etc/users10/ke.xml";
  EXPECT_EQ(denied_as_other(data, &missing, named.c_str()), named);
  EXPECT_EQ(missing, R_OK);
  chmod((data + "/etc/users10").c_str(), 0711);
  EXPECT_EQ(denied_as_other(data, &missing, named.c_str()), data + "/etc/users10");
  EXPECT_EQ(missing, R_OK | W_OK);
  // One outside the data directory is not looked at.
  EXPECT_EQ(denied_as_other(data, &missing, "/etc/shadow"), data + "/etc/users10");
  chmod((data + "/etc/users10").c_str(), 0777);
  chmod((data + "/etc/users10/ke.xml").c_str(), 0666);
  // A folder that others may read but not write: the right to write it.
  chmod((data + "/etc").c_str(), 0755);
  EXPECT_EQ(denied_as_other(data, &missing), data + "/etc");
  EXPECT_EQ(missing, W_OK);
  // A private top folder: all three, before anything inside it.
  chmod(data.c_str(), 0700);
  EXPECT_EQ(denied_as_other(data, &missing), data);
  EXPECT_EQ(missing, R_OK | W_OK | X_OK);
  // Its folder closed above it: the data directory named all the same.
  chmod(dir.str().c_str(), 0700);
  EXPECT_EQ(denied_as_other(data, &missing), data);
  EXPECT_EQ(missing, X_OK);
  chmod(dir.str().c_str(), 0755);
}

}  // namespace
