// Starts that nobody watches: the built program in a run mode or without a
// display never waits on a box; it logs the failure and ends with its exit
// code. Also the command line's -m numbers, refused before anything is made.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ke_app_env.h"
#include "ke_instance_lock.h"
#include "ke_sample.h"
#include "tev_estack.h"
#include "tev_mem.h"

namespace fs = std::filesystem;

namespace {

class Unattended : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(env.writeCompany(123, "Muster GmbH", 2025, 1)); }
  KeAppRun run(const std::string &mode, const std::string &dataDir = {}) {
    return ke_app_run_program(
        {"-o", prog, "-O", dataDir.empty() ? env.dataDir() : dataDir, "-m", mode}, 30000);
  }
  std::string log() const { return ke_app_read(env.dataDir() + "/etc/ke.log"); }
  // Everything below the data directory's company tree.
  std::string tree() const {
    std::string t;
    for (const auto &e : fs::recursive_directory_iterator(env.dataDir() + "/spool25"))
      t += e.path().string() + "\n";
    return t;
  }
  KeAppEnv env;
  const std::string prog = KeAppEnv::programDir();
};

TEST_F(Unattended, FailuresOfTheStartEndWithTheirExitCodeInsteadOfWaiting) {
  const struct {
    const char *what;
    std::function<void(KeAppEnv &)> prepare;
    std::string mode, dataDir;
    int exitCode;
    const char *err;  // part of the standard error stream
  } rows[] = {
      {"missing data directory", nullptr, "R;123;02/2025;", env.dir().file("nowhere"), 1,
       "Das Datenverzeichnis"},
      {"damaged key ring",
       [](KeAppEnv &e) { ke_write_file(e.dataDir() + "/etc/users10/ke.keyring.xml", "<x"); },
       "R;123;02/2025;", "", 4, "keyringLoad() fails"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    KeAppEnv own;
    ASSERT_TRUE(own.writeCompany(123, "Muster GmbH", 2025, 1));
    if (row.prepare) row.prepare(own);
    KeAppRun r = ke_app_run_program(
        {"-o", prog, "-O", row.dataDir.empty() ? own.dataDir() : row.dataDir, "-m", row.mode},
        30000);
    EXPECT_NE(r.exitCode, -1) << "waited for an answer\n" << r.err;
    EXPECT_EQ(r.exitCode, row.exitCode) << r.err;
    EXPECT_NE(r.err.find(row.err), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("no user to answer"), std::string::npos) << r.err;
  }
}

TEST_F(Unattended, AdministratorWithAPasswordEndsTheRunModeWith4) {
  KeAppEnv own;
  {
    tev_el_estack *st = tev_err_new();
    ke_sample_writer w(own.dataDir(), KE_REFERENCE_DIR);
    ke_sample_company c = ke_sample_default_company();
    ASSERT_EQ(w.writeFolders(st) || w.writeCompany(c, st) ||
                  w.writeUser({"ke", "Administrator", "Eigenes-Kennwort", {c.fkn}}, st),
              0);
    tev_err_free(st);
  }
  KeAppRun r = ke_app_run_program(
      {"-o", prog, "-O", own.dataDir(), "-m", "R;100;02/2025;"}, 30000);
  EXPECT_EQ(r.exitCode, 4) << r.err;
  EXPECT_NE(r.err.find("Anmelden"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(own.dataDir() + "/spool25/000100/202502"));
}

// A calling program learns that its run did not happen: exit code 1, the
// reason on the standard error stream and in the program log; nothing is
// written. Each run mode alike.
TEST_F(Unattended, SecondInstanceInARunModeFailsWithTheReason) {
  ke_instance_lock first;
  tev_el_estack *st = tev_err_new();
  ASSERT_EQ(first.acquire(st), ke_instance_lock::ACQUIRED);
  tev_err_free(st);
  for (const char *mode : {"R;123;02/2025;", "E;123;01/2025"}) {
    SCOPED_TRACE(mode);
    const std::string before = tree();
    KeAppRun r = run(mode);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("bereits einmal"), std::string::npos) << r.err;
    EXPECT_EQ(tree(), before);
  }
  const std::string l = log();
  EXPECT_NE(l.find("E: run mode refused: another start of this user holds the instance lock"),
            std::string::npos)
      << l;
  EXPECT_NE(l.find("E: box without user"), std::string::npos) << l;
  EXPECT_NE(l.find("bereits einmal"), std::string::npos) << l;
}

// -m numbers that name no company or period (the whole table is the command
// line's test): refused with the reason, exit code 1, and no folder appears.
TEST_F(Unattended, InvalidRunModeNumbersAreRefusedBeforeAnythingIsWritten) {
  const std::string before = tree();
  KeAppRun r = run("E;0;99/99999");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  for (const char *reason : {"company number '0'", "month '99'", "year '99999'", "Usage:"})
    EXPECT_NE(r.err.find(reason), std::string::npos) << reason << "\n" << r.err;
  EXPECT_EQ(tree(), before);
}

}  // namespace
