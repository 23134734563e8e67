// The run entry points over the main-window interface: the working state of
// the fake main window goes into the package, failures onto the
// application's error stack.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ke_cmp_file.h"
#include "ke_fake_kesa.h"
#include "ke_prepare_run.h"
#include "ke_prepare_run_adjust.h"
#include "ke_run_fixture.h"
#include "ke_xml_config.h"
#include "ke_xml_info.h"
#include "tev_estack.h"
#include "tev_mem.h"

namespace {

// Runs kePrepareRun twice against a fake main window, once for a period folder that exists and
// once for one that was not written, and checks the return value, the deciphered package and the
// log. The fake carries company, period, run mode, modules and period info into the run. Errors
// collect on the stack behind wd_err_anchor; anchor_text joins them into one string and clears the
// stack, so a second call does not return the same errors again.
std::string anchor_text() {
  char *t = tev_err_join(wd_err_anchor(), "\n");
  std::string s = t ? t : "";
  tev_free(t);
  tev_err_clear(wd_err_anchor());
  return s;
}

TEST(RunKesa, PackageOfTheMainWindowsCurrentPeriod) {
  KeRunFixture f;
  keFakeKesa fake;
  fake.setGlobals(f.g.globals());
  fake.setCurrent(KeRunFixture::kFkn, 2025, 2);
  fake.setRunMode(TEVQ_KESA_RUN_R);
  fake.setModule("itsg", true);
  fake.setModule("a1", true);
  ke_xml_info *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  info->seqnr = tev_strdup("7");
  fake.setCurrentInfo(info);
  // f.decrypt() uses the private key of the fixture's pair, so the fake's program directory needs
  // the matching public key before the run.
  std::filesystem::copy_file(f.programDir + "/etc/tev.pub",
                             std::string(fake.keHome()) + "/etc/tev.pub");
  f.company.addEmployee(1, "Meier", "Anna");
  ASSERT_EQ(f.company.writePeriod(*fake.spool(), 2025, 1, f.st), 0) << f.st.text();
  ASSERT_EQ(f.company.writePeriod(*fake.spool(), 2025, 2, f.st), 0) << f.st.text();

  const std::string path = fake.dir().file("out.ke2");
  ASSERT_EQ(kePrepareRun(&fake, path.c_str(), nullptr, 0, 0, true, true, false, nullptr, false,
                         nullptr, false, false),
            0)
      << anchor_text();
  const std::string plain = f.decrypt(path);
  // USERDATA shows the padding: company 123 becomes 000123 and month 2 becomes 02, while the 7 is
  // the seqnr set above.
  for (const char *want : {" USERDATA=\"run;000123;2025;02;7;\"", "<KE_TRANSFER>wd</KE_TRANSFER>",
                           "<IS_FINAL>1</IS_FINAL>", "<MOD>itsg</MOD>\n\t\t\t<MOD>a1</MOD>"})
    EXPECT_NE(plain.find(want), std::string::npos) << want << "\n" << plain;
  bool saved = false;
  for (const std::string &l : fake.log()->lines()) saved |= l == "file " + path + " saved";
  EXPECT_TRUE(saved);

  // A missing period folder: the failure lies on the application's stack.
  fake.setCurrent(KeRunFixture::kFkn, 2025, 5);
  EXPECT_EQ(kePrepareRun(&fake, path.c_str(), nullptr, 0, 0, true, true, false, nullptr, false,
                         nullptr, false, false),
            1);
  EXPECT_NE(anchor_text().find("opendir()"), std::string::npos);
  // The test owns info, so the fake must let go of the pointer before it is freed.
  fake.setCurrentInfo(nullptr);
  ke_xml_info_free(info);
}

}  // namespace
