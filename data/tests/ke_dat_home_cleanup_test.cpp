// The lock of a data directory shared by several programs, and the clean-up
// of the atomic writer's temporaries where archives and exports are written.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ke_dat_home_cleanup.h"
#include "ke_dat_home_lock.h"
#include "ke_tempdir.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"

namespace fs = std::filesystem;

namespace {

TEST(DatHomeLock, OnlyAStartWithoutOthersHoldsTheDataDirectoryAlone) {
  KeTempDir dir;
  fs::create_directories(dir.file("etc"));
  const std::string home = dir.str();
  keDatHomeLock first, second;
  ASSERT_TRUE(first.acquire(home.c_str()));
  EXPECT_TRUE(first.alone());
  // While the first cleans up, another start waits; in vain here.
  EXPECT_FALSE(second.acquire(home.c_str(), 50));
  EXPECT_FALSE(second.held());
  first.share();
  EXPECT_FALSE(first.alone());
  EXPECT_TRUE(first.held());
  // Beside a running program: shared, not alone, and the first cannot take
  // it exclusively again.
  EXPECT_FALSE(second.acquire(home.c_str()));
  EXPECT_TRUE(second.held());
  keDatHomeLock third;
  EXPECT_FALSE(third.acquire(home.c_str()));
  first.release();
  second.release();
  third.release();
  EXPECT_TRUE(first.acquire(home.c_str()));
  // The users of a shared data directory open the same lock file: its mode
  // is the one the umask allows.
  const mode_t mask = umask(0);
  umask(mask);
  struct stat sb;
  ASSERT_EQ(stat(dir.file("etc/kesa.lock").c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0666u & ~mask);
  // Without a data directory there is nothing to hold.
  EXPECT_FALSE(second.acquire(dir.file("nowhere").c_str()));
  EXPECT_FALSE(second.held());
}

TEST(DatHomeCleanup, TemporariesGoWhereArchivesAndExportsAreWritten) {
  KeTempDir dir;
  const std::string home = dir.file("data"), outside = dir.file("outside");
  auto touch = [](const std::string &p) { ASSERT_TRUE(ke_write_file(p, "x")); };
  // The backup folder of the data directory, the configured backup and
  // export folders, and an archive written to a folder of its own.
  const std::string gone[] = {
      home + "/backup/backup-191225-1010.ke2~Q1w2E3", outside + "/sich/alt.ke2~Ab12Cd",
      outside + "/export/Lohn-000100.csv~Zz99Yy", outside + "/mail/run.ke2~Mm11Nn",
      outside + "/usb/eins.ke2~Aa11Bb"};
  const std::string kept[] = {
      home + "/backup/backup-181225-1010.ke2", outside + "/sich/brief.odt~Ab12Cd",
      outside + "/usb/zwei.ke2~Bb22Cc", outside + "/usb/eins.ke2",
      outside + "/anderswo/alt.ke2~Cc33Dd"};
  for (const std::string &p : gone) touch(p);
  for (const std::string &p : kept) touch(p);
  // A backup into usb killed while it wrote: its mark stays behind.
  const pid_t child = fork();
  if (child == 0) {
    keArchiveWriteMark mark;
    _exit(mark.set(home.c_str(), (outside + "/usb/eins.ke2").c_str(), nullptr) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  int marks = 0;
  for (const auto &e : fs::directory_iterator(home + "/backup"))
    marks += e.path().filename().string().rfind(keArchiveMarkPrefix, 0) == 0;
  EXPECT_EQ(marks, 1);

  auto *c = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  ke_xml_set_text(&c->backup_dir, (outside + "/sich/").c_str());
  ke_xml_set_text(&c->fl_dta_dir, (outside + "/export").c_str());
  ke_xml_set_text(&c->fl_dta_def_dir, (outside + "/mail").c_str());
  tev_el_estack *st = tev_err_new();
  EXPECT_EQ(keDatHomeCleanupWriteFolders(home.c_str(), c, st), 5);
  EXPECT_EQ(st->count, 0);
  tev_err_free(st);
  ke_xml_config_free(c);
  for (const std::string &p : gone) EXPECT_FALSE(fs::exists(p)) << p;
  for (const std::string &p : kept) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_EQ(std::distance(fs::directory_iterator(home + "/backup"), fs::directory_iterator()), 1);

  // A backup that finishes takes its mark away; one into the backup folder
  // needs none.
  {
    keArchiveWriteMark mark;
    ASSERT_EQ(mark.set(home.c_str(), (outside + "/usb/drei.ke2").c_str(), nullptr), 0);
    keArchiveWriteMark inBackup;
    ASSERT_EQ(inBackup.set(home.c_str(), (home + "/backup/b.ke2").c_str(), nullptr), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(home + "/backup"), fs::directory_iterator()), 2);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(home + "/backup"), fs::directory_iterator()), 1);
}

}  // namespace
