#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <QString>

#include "ke_app_env.h"
#include "tev_estack.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"

namespace fs = std::filesystem;

namespace {

class TmpFiles : public ::testing::Test {
 protected:
  // A state over a fresh data directory (etc, spool25; tmp is made).
  std::unique_ptr<tevqKesaState> make(bool dataDir = true) {
    fs::create_directories(env.dataDir() + "/etc");
    fs::create_directories(env.dataDir() + "/spool25");
    ke_start_params p;
    p.ke_home = KeAppEnv::programDir();
    auto s = std::make_unique<tevqKesaState>(p, nullptr);
    if (dataDir) {
      bool missing, empty;
      QString text;
      EXPECT_EQ(s->setDatHome(QString::fromStdString(env.dataDir()), &missing, &empty, &text), 0);
    }
    return s;
  }
  std::string tmp() const { return env.dataDir() + "/tmp"; }
  static void touch(const std::string &path) { fclose(fopen(path.c_str(), "w")); }
  KeAppEnv env;
};

TEST_F(TmpFiles, NamesAreUniqueInTheProgramsOwnFolderAndGoAtClose) {
  auto s = make();
  std::string a = s->newTmpFile(".csv", nullptr);
  std::string b = s->newTmpFile(".csv", nullptr);
  std::string c = s->newTmpFile(nullptr, "LISTE_");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  const std::string dir = s->instanceTmpDir();
  EXPECT_EQ(fs::path(dir).parent_path(), fs::path(tmp()));
  EXPECT_EQ(fs::path(dir).filename().string().rfind("TEVQKESA_", 0), 0u) << dir;
  struct stat sb;
  ASSERT_EQ(stat(dir.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0700u);
  for (const std::string &f : {a, b, c}) {
    EXPECT_EQ(fs::path(f).parent_path(), fs::path(dir)) << f;
    EXPECT_TRUE(fs::exists(f)) << f;  // created, so no one else gets the name
  }
  EXPECT_EQ(fs::path(a).filename().string().rfind("TEVQKESA_", 0), 0u);
  EXPECT_EQ(fs::path(a).extension(), ".csv");
  EXPECT_EQ(fs::path(c).filename().string().rfind("LISTE_", 0), 0u);
  // A caller may turn its name into a folder; it goes as well.
  fs::remove(b);
  fs::create_directories(b + "/inner");

  s->cleanTmpFiles(false);
  for (const std::string &f : {a, b, c}) EXPECT_FALSE(fs::exists(f)) << f;
  EXPECT_FALSE(fs::exists(dir));
  // A name asked for afterwards lies in a new folder of its own.
  std::string d = s->newTmpFile(nullptr, nullptr);
  EXPECT_NE(fs::path(d).parent_path(), fs::path(dir));
  std::string dir2 = s->instanceTmpDir();
  s.reset();  // the window closes
  EXPECT_FALSE(fs::exists(dir2));
}

TEST_F(TmpFiles, SweepRemovesWhatEndedProgramsLeftAndNothingOfARunningOne) {
  auto running = make();
  std::string busy = running->newTmpFile(".pdf", nullptr);
  // A program that ended without clean-up.
  const std::string dead = tmp() + "/TEVQKESA_dead01";
  fs::create_directories(dead + "/sub");
  touch(dead + "/.instance");
  touch(dead + "/sub/liste.pdf");
  // Loose names of both prefixes, and a file of someone else.
  const std::string looseA = tmp() + "/TEV_abc123.xml", looseB = tmp() + "/TEVQKESA_x.csv";
  const std::string foreign = tmp() + "/keep.txt";
  for (const std::string &f : {looseA, looseB, foreign}) touch(f);
  // A folder without lock: a program that is starting now, and one that
  // died while starting long ago.
  const std::string starting = tmp() + "/TEVQKESA_start1", stale = tmp() + "/TEVQKESA_stale1";
  fs::create_directories(starting);
  fs::create_directories(stale);
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(2));

  auto next = make();
  next->cleanTmpFiles(true);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(busy));
  EXPECT_TRUE(fs::exists(starting));
  // Loose names might be the running program's: they stay.
  for (const std::string &f : {looseA, looseB, stale, foreign}) EXPECT_TRUE(fs::exists(f)) << f;

  running.reset();
  fs::last_write_time(starting, fs::file_time_type::clock::now() - std::chrono::hours(2));
  next->cleanTmpFiles(true);
  EXPECT_FALSE(fs::exists(busy));
  for (const std::string &f : {looseA, looseB, stale, starting}) EXPECT_FALSE(fs::exists(f)) << f;
  EXPECT_TRUE(fs::exists(foreign));
}

// The files the program names in the data directory's tmp folder (the lists
// of the module "dat_home_tmp", deciphered among them) go when it closes,
// with its own folder; a file another program of a shared data directory
// made there stays.
TEST_F(TmpFiles, FilesNamedInTheDataDirectorysTmpFolderGoAtClose) {
  auto s = make();
  tev_el_estack *st = tev_err_new();
  ASSERT_EQ(s->openSpool(st), 0);
  tev_err_free(st);
  std::vector<std::string> lists;
  for (const char *suffix : {".pdf", ".ke2"}) {
    const char *made = s->spool()->datHomeTmpFname(suffix);
    ASSERT_NE(made, nullptr);
    lists.push_back(made);
  }
  fs::remove(lists[1]);  // taken away already
  const std::string other = tmp() + "/99991.pdf";
  touch(other);
  const std::string own = s->newTmpFile(".csv", nullptr);
  s->closeCleanup();
  for (const std::string &f : lists) EXPECT_FALSE(fs::exists(f)) << f;
  EXPECT_FALSE(fs::exists(own)) << own;
  EXPECT_TRUE(fs::exists(other));
}

TEST_F(TmpFiles, WithoutDataDirectoryTheSystemFolderIsUsed) {
  const std::string sys = env.dir().file("systmp");
  fs::create_directories(sys);
  const char *old = getenv("TMPDIR");
  std::string saved = old ? old : "";
  setenv("TMPDIR", sys.c_str(), 1);
  {
    auto s = make(false);
    std::string a = s->newTmpFile(".txt", nullptr);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(fs::path(a).parent_path().parent_path(), fs::path(sys)) << a;
  }
  EXPECT_TRUE(fs::is_empty(sys));
  if (old)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

}  // namespace
