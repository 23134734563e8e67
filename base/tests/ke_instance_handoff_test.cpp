// The files a second start hands to the running program: what is sent is
// what is received, byte for byte; a request nobody takes is withdrawn; and
// nothing but a request of this user in a folder of this user is read.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ke_instance_handoff.h"
#include "ke_tempdir.h"
#include "tev_estack.h"
#include "tev_mem.h"

namespace {

namespace fs = std::filesystem;

// The messages on the stack as one string, one per line. The joined text is copied before it is
// freed here, and a null join gives "", so the result can always be streamed or searched.
std::string handoffText(tev_el_estack *st) {
  char *t = tev_err_join(st, "\n");
  std::string s = t ? t : "";
  tev_free(t);
  return s;
}

// The user's runtime folder of the test: a private folder of its own.
class Handoff : public ::testing::Test {
 protected:
  void SetUp() override {
    chmod(run.str().c_str(), 0700);
    // Has to be set before folder() is called: the folder is expected directly below this
    // directory.
    setenv("KE_TEST_INSTANCE_LOCK_DIR", run.str().c_str(), 1);
    folder = ke_instance_handoff::folder(st);
    ASSERT_FALSE(folder.empty()) << handoffText(st);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a later test would otherwise inherit this
    // test's directory.
    unsetenv("KE_TEST_INSTANCE_LOCK_DIR");
    tev_err_free(st);
  }
  // Names come in the order the file system gives them, so the tests compare only with an empty
  // folder or a single name.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    return names;
  }

  KeTempDir run;
  tev_el_estack *st = tev_err_new();
  std::string folder;
};

TEST_F(Handoff, WhatIsSentIsReceivedInOrderAndTheRequestIsGone) {
  struct stat sb;
  // lstat does not follow a link, so a link in the folder's place would show its own mode here and
  // not that of its target.
  ASSERT_EQ(lstat(folder.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0700u);
  EXPECT_EQ(fs::path(folder).parent_path(), run.path());
  // Names a desktop hands over: blanks, ";" (the command line's own
  // separator), a line feed, quotes and bytes of another character set.
  const std::vector<std::string> first = {"/home/a/Lohn Januar; 2026.ke2", "/tmp/x\ny.ke2",
                                          "/tmp/\"q'\xe4\xc3\xb6.ke2"};
  const std::vector<std::string> second = {"/tmp/second.ke2"};
  std::string r1, r2;
  ASSERT_EQ(ke_instance_handoff::send(folder, first, &r1, st), 0) << handoffText(st);
  ASSERT_EQ(ke_instance_handoff::send(folder, second, &r2, st), 0) << handoffText(st);
  ASSERT_EQ(lstat(r1.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0600u);
  // Starts at -1 so that the 0 expected below shows that receive() really wrote the count.
  int refused = -1;
  const auto got = ke_instance_handoff::receive(folder, st, &refused);
  EXPECT_EQ(refused, 0) << handoffText(st);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], first);
  EXPECT_EQ(got[1], second);
  EXPECT_TRUE(entries().empty());
  // The request file is already gone, which counts as taken even though the wait begins after
  // receive().
  EXPECT_TRUE(ke_instance_handoff::awaitTaken(r1, 1000));
  EXPECT_TRUE(ke_instance_handoff::receive(folder, st).empty());
}

TEST_F(Handoff, ARequestNobodyTakesIsWithdrawnAndNeverImported) {
  std::string r;
  ASSERT_EQ(ke_instance_handoff::send(folder, {"/tmp/a.ke2"}, &r, st), 0);
  // The failed wait does the withdrawing itself: no other call stands between send() and the empty
  // folder, so a later receive() finds nothing to import.
  EXPECT_FALSE(ke_instance_handoff::awaitTaken(r, 100));
  EXPECT_TRUE(entries().empty());
  EXPECT_TRUE(ke_instance_handoff::receive(folder, st).empty());
}

TEST_F(Handoff, RequestsThatAreNoneAreRemovedUnread) {
  // A well-formed request: the header line, then each path ended by a zero byte. The zero is added
  // as a char because a string built from a plain literal stops at the first one. Since this
  // content is valid, the link and the second name below can only be refused for the kind of entry
  // they are.
  const std::string body = std::string("KESA-IMPORT 1\n/tmp/a.ke2") + '\0';
  const std::string target = run.file("target");
  ASSERT_TRUE(ke_write_file(target, body));
  const struct {
    const char *name;
    std::string content;  // empty: made below
  } cases[] = {
      {"req-1-link", ""},
      {"req-2-fifo", ""},
      {"req-3-hardlink", ""},
      {"req-4-header", std::string("KESA-IMPORT 2\n/tmp/a.ke2") + '\0'},
      {"req-5-relative", std::string("KESA-IMPORT 1\na.ke2") + '\0'},
      {"req-6-unterminated", "KESA-IMPORT 1\n/tmp/a.ke2"},
      {"req-7-empty", "KESA-IMPORT 1\n"},
  };
  for (const auto &c : cases) {
    const std::string path = folder + "/" + c.name;
    if (!c.content.empty()) ASSERT_TRUE(ke_write_file(path, c.content));
  }
  fs::create_symlink(target, folder + "/req-1-link");
  // A plain blocking open for reading would wait here for a writer that never comes, so receive()
  // must turn the entry away without hanging.
  ASSERT_EQ(mkfifo((folder + "/req-2-fifo").c_str(), 0600), 0);
  // Gives the target a link count of 2; under this name it is otherwise a regular file of the same
  // user.
  ASSERT_EQ(link(target.c_str(), (folder + "/req-3-hardlink").c_str()), 0);
  // One good request among them.
  std::string good;
  ASSERT_EQ(ke_instance_handoff::send(folder, {"/tmp/good.ke2"}, &good, st), 0);

  int refused = 0;
  const auto got = ke_instance_handoff::receive(folder, st, &refused);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], std::vector<std::string>{"/tmp/good.ke2"});
  // Each row of the table counts once, 7 in all, and the good request is not among them.
  EXPECT_EQ(refused, static_cast<int>(std::size(cases)));
  EXPECT_NE(handoffText(st).find("req-"), std::string::npos);
  EXPECT_TRUE(entries().empty());
  // What a link or a second name pointed at is left as it was.
  EXPECT_EQ(ke_read_file(target), body);
}

TEST_F(Handoff, AFolderOpenToOthersOrALinkIsRefused) {
  const std::string dir = folder;
  // Emptied before each attempt so that the message found afterwards comes from that attempt.
  tev_err_clear(st);
  chmod(dir.c_str(), 0755);
  EXPECT_TRUE(ke_instance_handoff::folder(st).empty());
  EXPECT_NE(handoffText(st).find("not a private folder"), std::string::npos) << handoffText(st);
  // Removes only an empty directory, which holds as nothing was sent; the name must be free for
  // the link.
  fs::remove(dir);
  const std::string elsewhere = run.file("elsewhere");
  fs::create_directory(elsewhere);
  // The link's target is itself private and owned by this user, so only the link can be the reason
  // for refusal.
  chmod(elsewhere.c_str(), 0700);
  fs::create_directory_symlink(elsewhere, dir);
  tev_err_clear(st);
  EXPECT_TRUE(ke_instance_handoff::folder(st).empty());
  EXPECT_NE(handoffText(st).find("not a private folder"), std::string::npos) << handoffText(st);
}

TEST_F(Handoff, OnlyAbsolutePathsAndAtMostThirtyFilesAreSent) {
  std::string r;
  // One path more than the limit. The other lists are empty, hold a relative path or hold an empty
  // name; each must return 1 and leave no file behind.
  const std::vector<std::string> many(ke_instance_handoff::kMaxFiles + 1, "/tmp/a.ke2");
  for (const auto &files : {std::vector<std::string>{}, std::vector<std::string>{"a.ke2"},
                            std::vector<std::string>{""}, many}) {
    EXPECT_EQ(ke_instance_handoff::send(folder, files, &r, st), 1);
    EXPECT_TRUE(entries().empty());
  }
  // Exactly the limit passes, and the repeated path comes back as often as it was sent: duplicates
  // are not merged.
  const std::vector<std::string> most(ke_instance_handoff::kMaxFiles, "/tmp/a.ke2");
  ASSERT_EQ(ke_instance_handoff::send(folder, most, &r, st), 0);
  const auto got = ke_instance_handoff::receive(folder, st);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], most);
}

TEST_F(Handoff, RequestsLeftClaimedByAnEndedProgramAreCleared) {
  ASSERT_TRUE(ke_write_file(folder + "/taken-1", "KESA-IMPORT 1\n"));
  // A request still waiting must survive the clearing, which removes only the claimed entry beside
  // it.
  ASSERT_TRUE(ke_write_file(folder + "/req-9", std::string("KESA-IMPORT 1\n/tmp/a") + '\0'));
  ke_instance_handoff::clearClaimed(folder);
  EXPECT_EQ(entries(), std::vector<std::string>{"req-9"});
}

}  // namespace
