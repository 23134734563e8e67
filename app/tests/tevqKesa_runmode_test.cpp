// The run modes of the main program end to end: the built program started
// with -m as a calling program does, and the modes with a user in a child
// process with scripted answers.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QAction>
#include <QTimer>

#include "ke_app_env.h"
#include "ke_main.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_crypt.h"
#include "tevqKesa.h"

namespace fs = std::filesystem;

namespace {

struct Stack {
  tev_el_estack *s = tev_err_new();
  ~Stack() { tev_err_free(s); }
  std::string text() const {
    char *t = tev_err_join(s, "\n");
    std::string r = t ? t : "";
    tev_free(t);
    return r;
  }
};

class RunModes : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_TRUE(env.writeCompany(123, "Muster GmbH", 2025, 1));
  }
  std::string period(int year, int mo) const {
    char name[32];
    snprintf(name, sizeof name, "/spool25/000123/%04d%02d", year, mo);
    return env.dataDir() + name;
  }
  std::string log() const { return ke_app_read(env.dataDir() + "/etc/ke.log"); }
  KeAppEnv env;
  const std::string prog = KeAppEnv::programDir();
};

TEST_F(RunModes, ModeRMakesTheNextPeriodWritesItsPackageAndEndsWith0) {
  const std::string out = env.dir().file("out/out.ke2");
  fs::create_directories(env.dir().file("out"));
  KeAppRun r = ke_app_run_program(
      {"-o", prog, "-O", env.dataDir(), "-m", "R;123;02/2025;" + out});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // The period with its company and employee files and its info.
  for (const char *f : {"000000f.xml", "0000010000p.xml", "0000020000p.xml", "info.xml"})
    EXPECT_TRUE(fs::exists(period(2025, 2) + "/" + f)) << f;
  // The package opens with the service's private key.
  Stack st;
  const std::string plain = env.dir().file("out/plain.xml");
  const std::string key = std::string("rsakey:") + prog + "/tev.key";
  ASSERT_EQ(tev_xml2_decrypt(out.c_str(), plain.c_str(), key.c_str(), 0, 0, nullptr, 0, st.s), 0)
      << st.text();
  const std::string text = ke_read_file(plain);
  EXPECT_NE(text.find(" TYPE=\"KE_PACK\""), std::string::npos) << text.substr(0, 400);
  // The new period's info travels in the package: its run number, its
  // history with the "create" entry.
  const size_t at = text.find("<SEQNR>"), end = text.find("</SEQNR>");
  ASSERT_TRUE(at != std::string::npos && end != std::string::npos) << text.substr(0, 1500);
  const std::string seq = text.substr(at + 7, end - at - 7);
  EXPECT_EQ(seq, "1");
  EXPECT_NE(text.find("<ACTION>create</ACTION>"), std::string::npos) << text.substr(0, 1500);
  EXPECT_NE(text.find(" USERDATA=\"run;000123;2025;02;" + seq + ";\""), std::string::npos)
      << text.substr(0, 400);
  EXPECT_NE(text.find("<IS_FINAL>1</IS_FINAL>"), std::string::npos);
  EXPECT_NE(log().find("out.ke2 saved"), std::string::npos) << log();
}

TEST_F(RunModes, ModeRWithoutDataEndsNonZeroWithItsMessage) {
  const struct {
    const char *spec;
    const char *folder;
  } rows[] = {
      {"R;123;01/2024;", "spool25/000123/202401"},
      {"R;777;02/2025;", "spool25/000777"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.spec);
    const std::string out = env.dir().file("out.ke2");
    KeAppRun r = ke_app_run_program(
        {"-o", prog, "-O", env.dataDir(), "-m", std::string(row.spec) + out});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.exitCode, -1) << "did not end by itself";
    EXPECT_NE(r.err.find("nodatafound"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("prepareRunMode() fails"), std::string::npos) << r.err;
    EXPECT_NE(log().find("nodatafound"), std::string::npos);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(env.dataDir() + "/" + row.folder));
  }
}

TEST_F(RunModes, ModeAForAMissingPeriodShowsTheErrorAndEndsWith1) {
  EXPECT_EXIT(
      {
        KeAppPrintingAnswers answers;
        ke_app_run_main({"-o", prog, "-O", env.dataDir(), "-m", "A;123;03/2025"}, nullptr);
      },
      ::testing::ExitedWithCode(1),
      "nodatafound.*dialog: FailureDialog: .*prepareRunMode\\(\\) fails");
  EXPECT_NE(log().find("nodatafound"), std::string::npos);
}

TEST_F(RunModes, ModeEPreparesTheNewCompanyAndBeendenEndsWith0) {
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    QTimer::singleShot(0, k, [k] {
      fprintf(stderr, "caption: %s\n", k->windowTitle().toLatin1().constData());
      k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
    });
  };
  EXPECT_EXIT(
      {
        KeAppPrintingAnswers answers;
        ke_app_run_main({"-o", prog, "-O", env.dataDir(), "-m", "E;456;04/2025"}, &h);
      },
      ::testing::ExitedWithCode(0), "caption: t.e.v. KesaOnline - Erfassen 000456 / .*04.2025");
  EXPECT_TRUE(fs::exists(env.dataDir() + "/spool25/000456/202504/000000f.xml"));
}

}  // namespace
