// The program directory and the reference files of a build: every user of
// the installation starts the program, so each file is readable as far as
// the umask allows (a file kept to its owner stops every other user's start).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "ke_app_env.h"

namespace {

TEST(ProgramDirectory, FilesHaveTheModesTheUmaskAllows) {
  const mode_t mask = umask(0);
  umask(mask);
  const mode_t want = 0444 & ~mask;
  int files = 0;
  for (const std::string dir :
       {KeAppEnv::programDir() + "/etc", std::string(KE_REFERENCE_DIR) + "/etc"}) {
    for (const auto &e : std::filesystem::directory_iterator(dir)) {
      if (!e.is_regular_file()) continue;
      struct stat st;
      ASSERT_EQ(stat(e.path().c_str(), &st), 0) << e.path();
      EXPECT_EQ(st.st_mode & 0444, want)
          << e.path() << " has mode " << std::oct << (st.st_mode & 07777);
      ++files;
    }
  }
  EXPECT_GT(files, 10);
  EXPECT_TRUE(std::filesystem::exists(std::string(KE_REFERENCE_DIR) + "/etc/banken13.xml"));
}

}  // namespace
