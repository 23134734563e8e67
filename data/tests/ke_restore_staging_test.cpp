// The start finishes or undoes a restore cut off: with the staged key in the
// key ring the copy goes in, else the old folder goes back; the staging
// folder goes either way.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ke_fixture_company.h"
#include "ke_restore_staging.h"
#include "ke_tempdir.h"
#include "ke_xml_keyring.h"
#include "tev_mem.h"

namespace {

constexpr const char *kStagingNewKey = "11111111111111111111111111111111";
constexpr const char *kStagingOldKey = "22222222222222222222222222222222";

TEST(RestoreStagingTest, CommittedGoesInOtherwiseTheOldComesBack) {
  const struct {
    const char *ringKey;  // the key ring's key of the company (null: none)
    bool liveMovedAside;  // cut off after the live folder went aside
    bool withKeyFile;     // the copy was complete
    const char *want;     // content of the live folder's file afterwards
  } cases[] = {
      {kStagingNewKey, false, true, "neu"},  {kStagingNewKey, true, true, "neu"},
      {kStagingOldKey, false, true, "alt"},  {kStagingOldKey, true, true, "alt"},
      {nullptr, false, true, "alt"},         {kStagingNewKey, false, false, "alt"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.ringKey ? c.ringKey : "-") + (c.liveMovedAside ? " aside" : "") +
                 (c.withKeyFile ? "" : " no key"));
    KeTempDir dat;
    const std::string live = dat.file("spool25/000042");
    const std::string stage = dat.file("spool25/.restore-abc123");
    ke_write_file(stage + "/000042/202501/f.xml", "neu");
    if (c.liveMovedAside)
      ke_write_file(stage + "/old/202501/f.xml", "alt");
    else
      ke_write_file(live + "/202501/f.xml", "alt");
    KeFixtureStack st;
    if (c.withKeyFile) ASSERT_EQ(keRestoreWriteStageKey(stage.c_str(), "000042", kStagingNewKey, "ke", st), 0);
    auto *kr = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
    kr->user_name = tev_strdup("ke");
    if (c.ringKey) keyringAddFirma(kr, 42, c.ringKey, "X");
    EXPECT_EQ(keRestoreRecoverStaging(dat.str().c_str(), kr, st), 0) << st.text();
    ke_xml_keyring_free(kr);
    EXPECT_EQ(ke_read_file(live + "/202501/f.xml"), c.want);
    EXPECT_FALSE(std::filesystem::exists(stage));
  }
}

// The restore saved root's key ring; when another user (or nobody) logs in
// first, that key ring cannot say whether the copy went in: both the live
// folder and the staging folder stay as they are until root comes.
TEST(RestoreStagingTest, AnotherUsersKeyRingLeavesTheStagingFolderAlone) {
  for (const char *owner : std::initializer_list<const char *>{"anna", "", nullptr}) {
    SCOPED_TRACE(owner ? owner : "no key ring");
    for (bool aside : {false, true}) {
      KeTempDir dat;
      const std::string live = dat.file("spool25/000042");
      const std::string stage = dat.file("spool25/.restore-abc123");
      ke_write_file(stage + "/000042/202501/f.xml", "neu");
      ke_write_file((aside ? stage + "/old" : live) + "/202501/f.xml", "alt");
      KeFixtureStack st;
      ASSERT_EQ(keRestoreWriteStageKey(stage.c_str(), "000042", kStagingNewKey, "ke", st), 0);
      ke_xml_keyring *kr = nullptr;
      if (owner) {
        kr = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
        if (*owner) kr->user_name = tev_strdup(owner);
        keyringAddFirma(kr, 42, kStagingOldKey, "X");
      }
      EXPECT_EQ(keRestoreRecoverStaging(dat.str().c_str(), kr, st), 0) << st.text();
      if (kr) ke_xml_keyring_free(kr);
      EXPECT_EQ(ke_read_file(stage + "/000042/202501/f.xml"), "neu");
      EXPECT_EQ(ke_read_file((aside ? stage + "/old" : live) + "/202501/f.xml"), "alt");
      EXPECT_EQ(std::filesystem::exists(live), !aside);
      // Root's key ring then finishes it.
      auto *root = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
      root->user_name = tev_strdup("ke");
      keyringAddFirma(root, 42, kStagingNewKey, "X");
      EXPECT_EQ(keRestoreRecoverStaging(dat.str().c_str(), root, st), 0) << st.text();
      ke_xml_keyring_free(root);
      EXPECT_EQ(ke_read_file(live + "/202501/f.xml"), "neu");
      EXPECT_FALSE(std::filesystem::exists(stage));
    }
  }
}

}  // namespace
