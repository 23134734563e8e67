// The start-up clean-up of what killed runs left in a data directory (the
// unpacked copy of a backup or restore in tmp, a partial archive in the
// backup folder): it runs at every start that holds the data directory
// alone, plain or in a run mode, and never beside another program.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ke_app_env.h"
#include "ke_dat_home_lock.h"
#include "ke_start_params.h"
#include "ke_xml_config_module.h"
#include "tevqKesaState.h"

namespace fs = std::filesystem;

namespace {

class StartCleanup : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(env.writeCompany(123, "Muster GmbH", 2025, 1)); }
  // What a backup killed a moment ago leaves: its tree in tmp (young, no
  // lock of a program in it) and its partial archive.
  void leaveKilledBackup() {
    ASSERT_TRUE(ke_write_file(tree + "/spool25/000123/202501/000000f.xml", "Kopie"));
    ASSERT_TRUE(ke_write_file(tree + "/keyring.xml", "Schlüsselbund"));
    ASSERT_TRUE(ke_write_file(partial, "PK halb"));
  }
  std::unique_ptr<tevqKesaState> start(int runMode) {
    ke_start_params p;
    p.run_mode = runMode;
    if (runMode != RUN_MODE_NONE) {
      p.run_fkn = 123;
      p.run_month = 1;
      p.run_year = 2025;
    }
    return ke_app_logged_in_state(env, p);
  }
  KeAppEnv env;
  const std::string tree = env.dataDir() + "/tmp/TEVQKESA_Ab12Cd.dir";
  const std::string partial = env.dataDir() + "/backup/backup-191225-1010.ke2~Q1w2E3";
};

TEST_F(StartCleanup, KilledBackupLeftoversGoAtEveryStartThatHoldsTheDataDirectoryAlone) {
  for (int mode : {RUN_MODE_NONE, RUN_MODE_E, RUN_MODE_R}) {
    SCOPED_TRACE(mode);
    leaveKilledBackup();
    auto s = start(mode);
    EXPECT_TRUE(s->startedAlone());
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_FALSE(fs::exists(partial));
    // Its own lock is shared now: another program can start beside it.
    keDatHomeLock other;
    EXPECT_FALSE(other.acquire(env.dataDir().c_str(), 0));
    EXPECT_TRUE(other.held());
  }
}

// Another clerk's program works on the data directory: its backup may be
// writing that tree and that archive right now.
TEST_F(StartCleanup, BesideAnotherProgramNothingIsRemoved) {
  keDatHomeLock other;
  ASSERT_TRUE(other.acquire(env.dataDir().c_str()));
  other.share();
  leaveKilledBackup();
  const std::string staging = env.dataDir() + "/spool25/000123/.newzr_Xy12Ab/000000f.xml";
  ASSERT_TRUE(ke_write_file(staging, "halb"));
  auto s = start(RUN_MODE_NONE);
  EXPECT_FALSE(s->startedAlone());
  for (const std::string &p : {tree, partial, staging}) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_NE(ke_app_read(env.dataDir() + "/etc/ke.log").find("data directory in use by another"),
            std::string::npos);
  s.reset();
  other.release();
  // The next start alone takes it all.
  s = start(RUN_MODE_NONE);
  for (const std::string &p : {tree, partial, staging}) EXPECT_FALSE(fs::exists(p)) << p;
}

// With the module "dat_home_tmp" the start empties the data directory's tmp
// folder, but not beside another clerk's program: the list it shows and the
// run it sends lie there.
TEST_F(StartCleanup, TheTmpFolderOfTheModuleIsEmptiedOnlyByAStartAlone) {
  const std::string list = env.dataDir() + "/tmp/43121.pdf";
  for (const bool alone : {false, true}) {
    SCOPED_TRACE(alone ? "alone" : "beside another program");
    keDatHomeLock other;
    if (!alone) {
      ASSERT_TRUE(other.acquire(env.dataDir().c_str()));
      other.share();
    }
    ASSERT_TRUE(ke_write_file(list, "%PDF Lohnabrechnung"));
    auto s = start(RUN_MODE_NONE);
    ASSERT_EQ(s->startedAlone(), alone);
    ke_xml_config_module_enable(s->config(), -1, "dat_home_tmp");
    s->cleanupTmpAtStart();
    EXPECT_EQ(fs::exists(list), !alone);
  }
}

}  // namespace
