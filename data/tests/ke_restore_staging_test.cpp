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
    if (c.withKeyFile) ASSERT_EQ(keRestoreWriteStageKey(stage.c_str(), "000042", kStagingNewKey, st), 0);
    auto *kr = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
    if (c.ringKey) keyringAddFirma(kr, 42, c.ringKey, "X");
    EXPECT_EQ(keRestoreRecoverStaging(dat.str().c_str(), kr, st), 0) << st.text();
    ke_xml_keyring_free(kr);
    EXPECT_EQ(ke_read_file(live + "/202501/f.xml"), c.want);
    EXPECT_FALSE(std::filesystem::exists(stage));
  }
}

}  // namespace
