// The program directory and the reference files of a build: every user of
// the installation starts the program, so each file is readable as far as
// the umask allows (a file kept to its owner stops every other user's start).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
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

// The release of each reference table as the info window shows it: German,
// and a period in it names a month there is.
TEST(ProgramDirectory, ReferenceTablesNameTheirReleaseInGerman) {
  const std::regex tag("<(RELEASE|VERSION)>([^<]*)</(RELEASE|VERSION)>");
  const std::regex period("(^|[^0-9.])([0-9]{2})\\.[0-9]{4}");
  for (const char *name : {"kk15.xml", "bg11.xml", "bv13.xml", "famt16.xml"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(KE_REFERENCE_DIR) + "/etc/" + name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, tag));
    const std::string release = m[2];
    for (const char *english : {"stand-in", "sample", "test table", "not official"})
      EXPECT_EQ(release.find(english), std::string::npos) << release;
    for (std::sregex_iterator i(release.begin(), release.end(), period), end; i != end; ++i) {
      const int month = std::stoi((*i)[2]);
      EXPECT_TRUE(month >= 1 && month <= 12) << release;
    }
  }
}

}  // namespace
