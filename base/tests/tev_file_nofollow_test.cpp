#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "ke_account.h"
#include "ke_fuse_mount.h"
#include "ke_programs.h"
#include "ke_tempdir.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_atomic.h"
#include "tev_file_nofollow.h"
#include "tev_file_share.h"
#include "tev_mem.h"

namespace fs = std::filesystem;

namespace {

struct NoFollowStack {
  tev_el_estack *s = tev_err_new();
  ~NoFollowStack() { tev_err_free(s); }
  std::string text() const {
    char *t = tev_err_join(s, "; ");
    std::string out = t ? t : "";
    tev_free(t);
    return out;
  }
};

struct NoFollowEntry {
  mode_t mode = 0;
  gid_t gid = 0;
  bool exists = false;
};

NoFollowEntry nofollow_entry_of(const std::string &path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return {};
  return {st.st_mode & 07777, st.st_gid, true};
}

// A group other than the process's own, that it may give its files: as
// root "nogroup", else one of its supplementary groups. 0 when there is none.
gid_t nofollow_other_group() {
  if (geteuid() == 0) return 65534;
  gid_t groups[64];
  const int n = getgroups(64, groups);
  for (int i = 0; i < n; ++i)
    if (groups[i] != getegid()) return groups[i];
  return 0;
}

// A shared data directory "data" as an office sets it up (the top folder
// the office group's, 0770 without the setgid bit, umask 007), with a
// private file and folder of the user beside it ("home/secret",
// "home/private"), the data directory set for the test's length.
class NoFollowOffice {
 public:
  explicit NoFollowOffice(gid_t group) : top_(dir_.file("data")) {
    fs::create_directories(top_ + "/etc");
    fs::create_directories(dir_.file("home/private"));
    ke_write_file(dir_.file("home/secret"), "the user's own\n");
    chmod(dir_.file("home/secret").c_str(), 0600);
    chmod(dir_.file("home/private").c_str(), 0700);
    if (group) {
      chown(top_.c_str(), static_cast<uid_t>(-1), group);
      chown((top_ + "/etc").c_str(), static_cast<uid_t>(-1), group);
    }
    chmod(top_.c_str(), 0770);
    chmod((top_ + "/etc").c_str(), 0770);
    mask_ = umask(007);
    tev_file_share_set_dir(top_.c_str(), nullptr);
  }
  ~NoFollowOffice() {
    tev_file_share_reset();
    umask(mask_);
  }
  NoFollowOffice(const NoFollowOffice &) = delete;
  NoFollowOffice &operator=(const NoFollowOffice &) = delete;

  std::string data(const std::string &rel) const { return top_ + "/" + rel; }
  std::string home(const std::string &rel) const { return dir_.file("home/" + rel); }
  const std::string &top() const { return top_; }
  std::string outer() const { return dir_.str(); }
  // The private file and folder as the test began.
  void expect_home_untouched() const {
    EXPECT_EQ(ke_read_file(home("secret")), "the user's own\n");
    EXPECT_EQ(nofollow_entry_of(home("secret")).mode, 0600u);
    EXPECT_EQ(nofollow_entry_of(home("private")).mode, 0700u);
    EXPECT_TRUE(fs::is_empty(home("private")));
  }

 private:
  KeTempDir dir_;
  std::string top_;
  mode_t mask_ = 022;
};

}  // namespace

// A link planted where a writer expects its own file or a folder on the way
// (another clerk may rename entries in every shared folder): every writer
// refuses it and names it, and what the link points at stays as it was.
TEST(FileNoFollow, RefusesALinkAtTheFileOrAFolderOnTheWay) {
  NoFollowOffice o(0);
  ASSERT_TRUE(ke_write_file(o.data("etc/src"), "copy me\n"));
  using Write = std::function<int(const std::string &, tev_el_estack *)>;
  auto opens = [](int flags) -> Write {
    return [flags](const std::string &p, tev_el_estack *st) {
      const int fd = tev_nofollow_open(p.c_str(), flags, 0660, st);
      if (fd >= 0) close(fd);
      return fd < 0 ? 1 : 0;
    };
  };
  const struct {
    const char *name;
    Write write;  // 0 when the write went through
  } writers[] = {
      {"append", opens(O_WRONLY | O_APPEND | O_CREAT)},
      {"truncate", opens(O_WRONLY | O_TRUNC)},
      {"create exclusively", opens(O_WRONLY | O_CREAT | O_EXCL)},
      {"copy",
       [&](const std::string &p, tev_el_estack *st) {
         return tev_cp(o.data("etc/src").c_str(), p.c_str(), st);
       }},
      {"fopen",
       [](const std::string &p, tev_el_estack *st) {
         FILE *f = tev_nofollow_fopen(p.c_str(), "ab", st);
         if (f) fclose(f);
         return f ? 0 : 1;
       }},
      {"mode and group", [](const std::string &p, tev_el_estack *st) { return tev_nofollow_share(p.c_str(), st); }},
  };
  // At the file itself: to the private file, and a dangling one into the
  // private folder.
  const std::string at = o.data("etc/ke.log");
  for (const auto &w : writers) {
    for (const std::string &target : {o.home("secret"), o.home("private/new")}) {
      SCOPED_TRACE(std::string(w.name) + " " + target);
      ASSERT_EQ(symlink(target.c_str(), at.c_str()), 0);
      NoFollowStack st;
      EXPECT_NE(w.write(at, st.s), 0);
      EXPECT_NE(st.text().find("symbolischer Verweis"), std::string::npos) << st.text();
      EXPECT_NE(st.text().find(at), std::string::npos) << st.text();
      unlink(at.c_str());
    }
  }
  // A folder on the way: "etc/users10" is a link to the private folder.
  const std::string users = o.data("etc/users10");
  ASSERT_EQ(symlink(o.home("private").c_str(), users.c_str()), 0);
  for (const auto &w : writers) {
    SCOPED_TRACE(w.name);
    NoFollowStack st;
    EXPECT_NE(w.write(users + "/ke.xml", st.s), 0);
    EXPECT_NE(st.text().find(users + " ein symbolischer"), std::string::npos) << st.text();
  }
  NoFollowStack st;
  EXPECT_NE(tev_file_write_atomic((users + "/ke.xml").c_str(), "x", 1, 0600, st.s), 0);
  EXPECT_NE(st.text().find("symbolischer Verweis"), std::string::npos) << st.text();
  EXPECT_NE(st.text().find(users), std::string::npos) << st.text();
  EXPECT_NE(tev_mkdir_p((users + "/a/b").c_str(), 0700, nullptr), 0);
  EXPECT_NE(tev_mkdir((users + "/a").c_str(), 0700, nullptr), 0);
  EXPECT_EQ(tev_tempnam(users.c_str(), "T_", nullptr), nullptr);
  EXPECT_EQ(tev_tempdir_new(users.c_str(), "T_", nullptr), nullptr);
  EXPECT_NE(tev_rename(o.data("etc/src").c_str(), (users + "/moved").c_str(), nullptr), 0);
  EXPECT_TRUE(fs::exists(o.data("etc/src")));
  // The repair leaves the links alone and never descends through one.
  tev_file_share_result r;
  EXPECT_EQ(tev_file_share_tree(o.top().c_str(), &r, nullptr), 0);
  o.expect_home_untouched();

  // The atomic writer refuses a link at its target, too: it is named, and
  // left as it is.
  unlink(users.c_str());
  const std::string config = o.data("etc/config10.xml");
  ASSERT_EQ(symlink(o.home("secret").c_str(), config.c_str()), 0);
  NoFollowStack cs;
  EXPECT_NE(tev_file_write_atomic(config.c_str(), "c", 1, 0600, cs.s), 0);
  EXPECT_NE(cs.text().find(config + " ein symbolischer Verweis"), std::string::npos) << cs.text();
  EXPECT_TRUE(fs::is_symlink(config));
  o.expect_home_untouched();
}

// What another clerk may plant in place of a file of the program: a fifo (a
// plain open waits on it for good), a socket, a folder, a link, and a second
// name of a file outside (a hard link). Every reader and writer refuses each
// at once with the German message that names it; the file outside keeps its
// bytes, mode and group.
TEST(FileNoFollow, TakesOnlyARegularFileOfOneLink) {
  NoFollowOffice o(0);
  ASSERT_TRUE(ke_write_file(o.data("etc/src"), "copy me\n"));
  const std::string at = o.data("etc/config10.xml"), secret = o.home("secret");
  using Use = std::function<int(tev_el_estack *)>;
  auto opens = [&](int flags) -> Use {
    return [&at, flags](tev_el_estack *st) {
      const int fd = tev_nofollow_open(at.c_str(), flags, 0660, st);
      if (fd >= 0) close(fd);
      return fd < 0 ? 1 : 0;
    };
  };
  const struct {
    const char *name;
    Use use;  // 0 when it went through
  } uses[] = {
      {"open to read", [&](tev_el_estack *st) {
         const int fd = tev_nofollow_open_read(at.c_str(), st);
         if (fd >= 0) close(fd);
         return fd < 0 ? 1 : 0;
       }},
      {"fopen to read", [&](tev_el_estack *st) {
         FILE *f = tev_nofollow_fopen_read(at.c_str(), st);
         if (f) fclose(f);
         return f ? 0 : 1;
       }},
      {"read text", [&](tev_el_estack *st) {
         std::string text;
         return tev_nofollow_read_text(at.c_str(), &text, st);
       }},
      {"append", opens(O_WRONLY | O_APPEND | O_CREAT)},
      {"truncate", opens(O_WRONLY | O_TRUNC)},
      {"copy onto", [&](tev_el_estack *st) { return tev_cp(o.data("etc/src").c_str(), at.c_str(), st); }},
      {"mode and group", [&](tev_el_estack *st) { return tev_nofollow_share(at.c_str(), st); }},
  };
  const struct {
    const char *kind;
    const char *said;
    std::function<int()> plant;
  } kinds[] = {
      {"fifo", "eine Pipe (FIFO)", [&] { return mkfifo(at.c_str(), 0660); }},
      {"socket", "ein Socket",
       [&] {
         const int s = socket(AF_UNIX, SOCK_STREAM, 0);
         struct sockaddr_un a {};
         a.sun_family = AF_UNIX;
         if (at.size() >= sizeof a.sun_path) return -1;
         memcpy(a.sun_path, at.c_str(), at.size() + 1);
         const int rc = bind(s, reinterpret_cast<struct sockaddr *>(&a), sizeof a);
         close(s);
         return rc;
       }},
      {"folder", "ein Ordner", [&] { return mkdir(at.c_str(), 0770); }},
      {"link", "ein symbolischer Verweis", [&] { return symlink(secret.c_str(), at.c_str()); }},
      {"hard link", "eine Datei mit einem zweiten Namen", [&] { return link(secret.c_str(), at.c_str()); }},
  };
  for (const auto &k : kinds) {
    ASSERT_EQ(k.plant(), 0) << k.kind;
    for (const auto &u : uses) {
      SCOPED_TRACE(std::string(u.name) + " at a " + k.kind);
      // Mode and group are set on a file or folder alone; anything else is
      // left as it is.
      if (strcmp(u.name, "mode and group") == 0 && strcmp(k.kind, "link") != 0 &&
          strcmp(k.kind, "hard link") != 0)
        continue;
      NoFollowStack st;
      EXPECT_NE(u.use(st.s), 0);
      EXPECT_NE(st.text().find("Im Datenverzeichnis steht unter " + at + " " + k.said),
                std::string::npos)
          << st.text();
    }
    if (strcmp(k.kind, "folder") == 0)
      rmdir(at.c_str());
    else
      unlink(at.c_str());
  }
  o.expect_home_untouched();
  // A file of the program's own is read, written and given its mode.
  ASSERT_TRUE(ke_write_file(at, "mine\n"));
  for (const auto &u : uses) {
    SCOPED_TRACE(u.name);
    NoFollowStack st;
    EXPECT_EQ(u.use(st.s), 0) << st.text();
  }
}

// The repair opens no file with a second name to the group: it lists it.
// A folder open to the group without the setgid bit counts as open.
TEST(FileNoFollow, TheRepairLeavesAFileWithASecondNameAlone) {
  NoFollowOffice o(0);
  const std::string linked = o.data("etc/linked.xml"), secret = o.home("secret");
  ASSERT_EQ(link(secret.c_str(), linked.c_str()), 0);
  fs::create_directories(o.data("spool25"));
  chmod(o.data("spool25").c_str(), 0770);
  tev_file_share_result r;
  EXPECT_EQ(tev_file_share_tree(o.top().c_str(), &r, nullptr), 0);
  EXPECT_EQ(r.linked, std::vector<std::string>{linked});
  EXPECT_TRUE(r.refused.empty());
  o.expect_home_untouched();
  // Nothing else was to change: the folders are open to the group.
  EXPECT_EQ(r.changed, 0);
  EXPECT_EQ(nofollow_entry_of(o.data("spool25")).mode, 0770u);
}

// The administrator's link for the whole data directory (its own path, or a
// folder above it) keeps working, and so does a private data directory with
// links of its owner inside.
TEST(FileNoFollow, TheDataDirectorysOwnLinkKeepsWorking) {
  NoFollowOffice o(0);
  const std::string via = o.outer() + "/via";
  ASSERT_EQ(symlink(o.top().c_str(), via.c_str()), 0);
  const std::string above = o.outer() + "/above";
  ASSERT_EQ(symlink(o.outer().c_str(), above.c_str()), 0);
  for (const std::string &dir : {via, above + "/via", above + "/data"}) {
    SCOPED_TRACE(dir);
    ASSERT_EQ(tev_file_share_set_dir(dir.c_str(), nullptr), 0);
    NoFollowStack st;
    EXPECT_EQ(tev_mkdir_p((dir + "/spool25/c/d").c_str(), 0700, st.s), 0) << st.text();
    EXPECT_EQ(tev_file_write_atomic((dir + "/spool25/c/d/f").c_str(), "f", 1, 0600, st.s), 0)
        << st.text();
    const int fd = tev_nofollow_open((dir + "/etc/ke.log").c_str(), O_WRONLY | O_APPEND | O_CREAT,
                                     0666, st.s);
    EXPECT_GE(fd, 0) << st.text();
    if (fd >= 0) close(fd);
    EXPECT_EQ(nofollow_entry_of(o.data("spool25/c/d")).mode, 02770u);
    EXPECT_EQ(nofollow_entry_of(o.data("spool25/c/d/f")).mode, 0660u);
    EXPECT_EQ(nofollow_entry_of(o.data("etc/ke.log")).mode, 0660u);
    fs::remove_all(o.data("spool25"));
  }
  // Private: the owner's own link below the top is followed, as before.
  tev_file_share_reset();
  chmod(o.top().c_str(), 0700);
  ASSERT_EQ(symlink(o.home("private").c_str(), o.data("spool25").c_str()), 0);
  tev_file_share_set_dir(o.top().c_str(), nullptr);
  EXPECT_EQ(tev_file_write_atomic(o.data("spool25/f").c_str(), "f", 1, 0600, nullptr), 0);
  EXPECT_EQ(ke_read_file(o.home("private/f")), "f");
}

// A new file is made exclusively: a name that exists, or a link, is never
// taken over.
TEST(FileNoFollow, ExclusiveCreationTakesNoExistingName) {
  NoFollowOffice o(0);
  ASSERT_TRUE(ke_write_file(o.data("etc/kesa.lock"), "old"));
  errno = 0;
  EXPECT_LT(tev_nofollow_open(o.data("etc/kesa.lock").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0660,
                              nullptr), 0);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(ke_read_file(o.data("etc/kesa.lock")), "old");
  ASSERT_EQ(symlink(o.home("private/x").c_str(), o.data("etc/x").c_str()), 0);
  NoFollowStack st;
  EXPECT_LT(tev_nofollow_open(o.data("etc/x").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0660, st.s), 0);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_NE(st.text().find(o.data("etc/x")), std::string::npos) << st.text();
  // Without O_EXCL the file that exists is opened, not replaced.
  const int fd = tev_nofollow_open(o.data("etc/kesa.lock").c_str(), O_RDWR | O_CREAT, 0660, nullptr);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EQ(ke_read_file(o.data("etc/kesa.lock")), "old");
  // Two temporaries of one prefix never share a name.
  char a[512], b[512];
  snprintf(a, sizeof a, "%s", o.data("etc/t_XXXXXX").c_str());
  snprintf(b, sizeof b, "%s", a);
  const int fa = tev_nofollow_mkstemp(a, 0600, nullptr), fb = tev_nofollow_mkstemp(b, 0600, nullptr);
  EXPECT_GE(fa, 0);
  EXPECT_GE(fb, 0);
  EXPECT_STRNE(a, b);
  close(fa);
  close(fb);
  o.expect_home_untouched();
}

// Folders opened to the office group without the setgid bit (chmod -R
// g+rwX, as administrators do): what the program makes or replaces takes
// the top folder's group on its descriptor, files 0660 and folders 02770
// whatever the umask, and the repair gives the user's own entries the group
// as well as the mode.
TEST(FileNoFollow, WhatIsMadeTakesTheGroupOfTheTopFolder) {
  const gid_t office = nofollow_other_group();
  if (!office) GTEST_SKIP() << "needs a second group";
  NoFollowOffice o(office);
  ASSERT_EQ(nofollow_entry_of(o.data("etc")).mode & 02000, 0u) << "a folder without the setgid bit";
  NoFollowStack st;
  ASSERT_EQ(tev_file_write_atomic(o.data("etc/config10.xml").c_str(), "c", 1, 0600, st.s), 0)
      << st.text();
  ASSERT_EQ(tev_mkdir_p(o.data("spool25/000100/2025").c_str(), 0700, st.s), 0) << st.text();
  ASSERT_EQ(tev_mkdir(o.data("backup").c_str(), 0700, st.s), 0) << st.text();
  const int fd = tev_nofollow_open(o.data("etc/ke.log").c_str(), O_WRONLY | O_APPEND | O_CREAT,
                                   0666, st.s);
  ASSERT_GE(fd, 0) << st.text();
  close(fd);
  ASSERT_TRUE(ke_write_file(o.data("etc/src"), "s"));
  ASSERT_EQ(tev_cp(o.data("etc/src").c_str(), o.data("etc/copy").c_str(), st.s), 0) << st.text();
  const char *tmp = tev_tempdir_new(o.data("etc").c_str(), "T_", nullptr);
  ASSERT_NE(tmp, nullptr);
  const std::string tmpdir = tmp;
  const struct {
    std::string path;
    mode_t mode;
  } made[] = {
      {o.data("etc/config10.xml"), 0660}, {o.data("spool25"), 02770},
      {o.data("spool25/000100/2025"), 02770}, {o.data("backup"), 02770},
      {o.data("etc/ke.log"), 0660}, {o.data("etc/copy"), 0660}, {tmpdir, 02770},
  };
  for (const auto &m : made) {
    SCOPED_TRACE(m.path);
    EXPECT_EQ(nofollow_entry_of(m.path).mode, m.mode);
    EXPECT_EQ(nofollow_entry_of(m.path).gid, office);
  }
  // Written private and in the user's own group by an older version.
  chown(o.data("etc/config10.xml").c_str(), static_cast<uid_t>(-1), getegid());
  chmod(o.data("etc/config10.xml").c_str(), 0600);
  chown(o.data("spool25/000100").c_str(), static_cast<uid_t>(-1), getegid());
  chmod(o.data("spool25/000100").c_str(), 0700);
  tev_file_share_result r;
  EXPECT_EQ(tev_file_share_tree(o.top().c_str(), &r, nullptr), 0);
  EXPECT_EQ(nofollow_entry_of(o.data("etc/config10.xml")).mode, 0660u);
  EXPECT_EQ(nofollow_entry_of(o.data("etc/config10.xml")).gid, office);
  EXPECT_EQ(nofollow_entry_of(o.data("spool25/000100")).mode, 02770u);
  EXPECT_EQ(nofollow_entry_of(o.data("spool25/000100")).gid, office);
  EXPECT_GE(r.changed, 2);
  // The process belongs to the office group (root counts as a member of
  // every group), and so does an unprivileged account in it: as root the
  // account nobody, whose own group the office group then is.
  EXPECT_TRUE(tev_file_share_is_member());
  std::string why;
  EXPECT_TRUE(ke_unprivileged_run({}, [](std::string *w) {
    *w = "an account of the office group is not taken as a member";
    return tev_file_share_is_member();
  }, &why)) << why;
  // An account outside the group is not a member. Only root can give the
  // top folder a group that the account (nobody) is not in.
  if (geteuid() == 0) {
    chmod(fs::path(o.top()).parent_path().c_str(), 0755);
    ASSERT_EQ(chown(o.top().c_str(), static_cast<uid_t>(-1), 0), 0);
    EXPECT_TRUE(ke_unprivileged_run({}, [&](std::string *w) {
      *w = "an account outside root's group is taken as a member";
      return tev_file_share_set_dir(o.top().c_str(), nullptr) == 0 && tev_file_share_is_shared() &&
             !tev_file_share_is_member();
    }, &why)) << why;
    ASSERT_EQ(chown(o.top().c_str(), static_cast<uid_t>(-1), office), 0);
  }
}

// The repair of the whole directory runs once: until its stamp is there, and
// again when a program asked for it.
TEST(FileNoFollow, TheRepairRunsOnceUntilAskedAgain) {
  NoFollowOffice o(0);
  EXPECT_TRUE(tev_file_share_repair_needed());
  ASSERT_EQ(tev_file_share_repair_done(nullptr), 0);
  EXPECT_FALSE(tev_file_share_repair_needed());
  EXPECT_EQ(nofollow_entry_of(o.data("etc/kesa.share")).mode, 0660u);
  tev_file_share_repair_request();
  EXPECT_TRUE(tev_file_share_repair_needed());
  // A private data directory needs none.
  tev_file_share_reset();
  chmod(o.top().c_str(), 0700);
  tev_file_share_set_dir(o.top().c_str(), nullptr);
  EXPECT_FALSE(tev_file_share_repair_needed());
}

// Removals and renames below a shared data directory work from the folder's
// descriptor: a tree with links in it goes without what they point at, a
// folder on the way that became a link leads no removal, clean-up or rename
// elsewhere, and a rename for a new entry never replaces one made meanwhile.
TEST(FileNoFollow, RemovalsAndNewNamesWorkFromTheFoldersDescriptor) {
  NoFollowOffice o(0);
  fs::create_directories(o.home("outside"));
  ASSERT_TRUE(ke_write_file(o.home("outside/keep"), "kept\n"));
  ASSERT_TRUE(ke_write_file(o.home("outside/x~Ab12Cd"), "kept\n"));
  fs::create_directories(o.data("spool25/tree/sub"));
  ASSERT_TRUE(ke_write_file(o.data("spool25/tree/sub/file"), "x"));
  fs::create_directory_symlink(o.home("outside"), o.data("spool25/tree/folder-link"));
  fs::create_symlink(o.home("secret"), o.data("spool25/tree/file-link"));
  NoFollowStack st;
  EXPECT_EQ(tev_nofollow_remove_all(o.data("spool25/tree").c_str(), st.s), 0) << st.text();
  EXPECT_FALSE(fs::exists(fs::symlink_status(o.data("spool25/tree"))));
  EXPECT_EQ(tev_nofollow_remove_all(o.data("spool25/tree").c_str(), st.s), 0);  // gone: done

  fs::create_directory_symlink(o.home("outside"), o.data("spool25/moved"));
  const std::string through = o.data("spool25/moved/keep");
  EXPECT_NE(tev_nofollow_remove_all(through.c_str(), st.s), 0);
  EXPECT_NE(st.text().find(o.data("spool25/moved") + " ein symbolischer Verweis"),
            std::string::npos)
      << st.text();
  EXPECT_EQ(tev_nofollow_unlink(through.c_str()), -1);
  EXPECT_EQ(tev_nofollow_rmdir(o.data("spool25/moved/sub").c_str()), -1);
  EXPECT_EQ(tev_file_atomic_cleanup(o.data("spool25/moved").c_str()), -1);
  EXPECT_EQ(ke_read_file(o.home("outside/keep")), "kept\n");
  EXPECT_EQ(ke_read_file(o.home("outside/x~Ab12Cd")), "kept\n");

  ASSERT_TRUE(ke_write_file(o.data("etc/mine"), "mine"));
  ASSERT_TRUE(ke_write_file(o.data("etc/theirs"), "theirs"));
  EXPECT_EQ(tev_nofollow_rename_new(o.data("etc/mine").c_str(), o.data("etc/theirs").c_str(), st.s),
            -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(ke_read_file(o.data("etc/theirs")), "theirs");
  EXPECT_EQ(ke_read_file(o.data("etc/mine")), "mine");
  EXPECT_EQ(tev_nofollow_rename_new(o.data("etc/mine").c_str(), o.data("etc/new").c_str(), st.s), 0);
  EXPECT_EQ(ke_read_file(o.data("etc/new")), "mine");
  o.expect_home_untouched();
}

namespace {

// Where a new name is made: a plain folder whose file system refuses the
// flag (the seam), or a FUSE mount, which refuses it as NFS and SMB do.
struct NewNameWhere {
  const char *what;
  bool fuse;
};

// A folder "spool25" to make new names in, on the file system of where.
class NewNameFolder {
 public:
  explicit NewNameFolder(const NewNameWhere &where)
      : mount_(where.fuse ? std::make_unique<KeFuseMount>(dir_.file("store"), dir_.file("share"))
                          : nullptr) {
    fs::create_directories(dir_.file("store/spool25"));
    if (!where.fuse) tev_nofollow_refuse_rename_flags(true);
  }
  ~NewNameFolder() { tev_nofollow_refuse_rename_flags(false); }
  NewNameFolder(const NewNameFolder &) = delete;
  NewNameFolder &operator=(const NewNameFolder &) = delete;
  // Why the folder cannot be had here (a FUSE mount that cannot be made).
  std::string why() const { return mount_ && !mount_->mounted() ? mount_->why() : std::string(); }
  std::string at(const std::string &name) const {
    return dir_.file((mount_ ? "share/spool25/" : "store/spool25/") + name);
  }

 private:
  KeTempDir dir_;
  std::unique_ptr<KeFuseMount> mount_;
};

}  // namespace

// A new file or folder where the file system refuses renameat2's
// RENAME_NOREPLACE (NFS, SMB, FUSE): made when its name is free, refused
// with EEXIST when it is taken (what is there stays), never two names and
// no claim left; of several programs making one name at once exactly one
// makes it.
TEST(FileNoFollow, ANewNameIsMadeWithoutTheRenameFlag) {
  for (const NewNameWhere &where : {NewNameWhere{"seam", false}, NewNameWhere{"FUSE", true}}) {
    SCOPED_TRACE(where.what);
    NewNameFolder f(where);
    if (!f.why().empty()) {
      std::cout << "[ SKIPPED  ] on FUSE: " << f.why() << "\n";
      continue;
    }
    for (const bool folder : {false, true}) {
      SCOPED_TRACE(folder ? "folder" : "file");
      const std::string mine = f.at(folder ? "mine-dir" : "mine"), theirs = f.at("theirs"),
                        fresh = f.at(folder ? "fresh-dir" : "fresh");
      if (folder) {
        fs::create_directories(mine + "/202501");
      } else {
        ASSERT_TRUE(ke_write_file(mine, "mine"));
      }
      ASSERT_TRUE(ke_write_file(theirs, "theirs"));
      NoFollowStack st;
      errno = 0;
      EXPECT_EQ(tev_nofollow_rename_new(mine.c_str(), theirs.c_str(), st.s), -1) << st.text();
      EXPECT_EQ(errno, EEXIST);
      EXPECT_EQ(ke_read_file(theirs), "theirs");
      EXPECT_TRUE(fs::exists(mine));
      EXPECT_EQ(tev_nofollow_rename_new(mine.c_str(), fresh.c_str(), st.s), 0) << st.text();
      EXPECT_FALSE(fs::exists(mine));
      EXPECT_EQ(folder ? fs::is_directory(fresh + "/202501") : ke_read_file(fresh) == "mine", true);
      if (!folder) EXPECT_EQ(fs::hard_link_count(fresh), 1u);
      EXPECT_FALSE(fs::exists(fresh + tev_nofollow_claim_suffix));
      EXPECT_FALSE(fs::exists(theirs + tev_nofollow_claim_suffix));
      fs::remove(theirs);
    }
    // Eight programs make one new company folder at once.
    constexpr int kPrograms = 8;
    const std::string company = f.at("000101");
    for (int i = 0; i < kPrograms; ++i) {
      const std::string own = f.at("built" + std::to_string(i));
      fs::create_directories(own + "/202501");
      ASSERT_TRUE(ke_write_file(own + "/202501/who", std::to_string(i)));
    }
    const std::vector<int> codes = ke_run_programs(kPrograms, [&](int i) {
      const std::string own = f.at("built" + std::to_string(i));
      const int rc = tev_nofollow_rename_new(own.c_str(), company.c_str(), nullptr);
      return rc == 0 ? 0 : errno == EEXIST ? 1 : 2;
    });
    const int made = static_cast<int>(std::count(codes.begin(), codes.end(), 0));
    const int told = static_cast<int>(std::count(codes.begin(), codes.end(), 1));
    const int winner = static_cast<int>(std::find(codes.begin(), codes.end(), 0) - codes.begin());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(told, kPrograms - 1);
    EXPECT_EQ(ke_read_file(company + "/202501/who"), std::to_string(winner));
    for (int i = 0; i < kPrograms; ++i)
      if (i != winner) EXPECT_TRUE(fs::exists(f.at("built" + std::to_string(i) + "/202501/who")));
    EXPECT_FALSE(fs::exists(company + tev_nofollow_claim_suffix));
  }
}
