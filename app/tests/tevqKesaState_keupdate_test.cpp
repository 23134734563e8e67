// The clean-up of update leftovers at start over a real data directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QString>

#include "ke_app_env.h"
#include "ke_tempdir.h"
#include "tevqKesaState.h"

namespace fs = std::filesystem;

namespace {

TEST(KeUpdateCleanupAtStart, RemovesLeftoversButNotCompanyData) {
  KeAppEnv env;
  const std::string dat = env.dataDir();
  fs::create_directories(dat + "/etc");
  fs::create_directories(dat + "/spool25");
  ke_start_params p;
  p.ke_home = KeAppEnv::programDir();
  auto s = std::make_unique<tevqKesaState>(p, nullptr);
  bool missing, empty;
  QString text;
  ASSERT_EQ(s->setDatHome(QString::fromStdString(dat), &missing, &empty, &text), 0);
  ke_write_file(dat + "/etc/kk15.xml.dl", "x");
  ke_write_file(dat + "/tmp/TEVQKESA_1.KEUPDATE/kk15.xml.dlbk", "x");
  ke_write_file(dat + "/spool25/keep.dl", "x");
  EXPECT_EQ(s->keUpdateCleanup(), 0);
  EXPECT_FALSE(fs::exists(dat + "/etc/kk15.xml.dl"));
  EXPECT_FALSE(fs::exists(dat + "/tmp/TEVQKESA_1.KEUPDATE/kk15.xml.dlbk"));
  EXPECT_TRUE(fs::exists(dat + "/spool25/keep.dl"));
}

}  // namespace
