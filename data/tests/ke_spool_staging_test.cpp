// The start-up clean-up of the company folders: half-built periods go, a
// period an import had moved aside goes back when its successor is missing,
// and the atomic writer's temporary files left by a crash are removed.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>
#include <string>

#include "firma_files.h"
#include "ke_fixture_company.h"
#include "ke_programs.h"
#include "ke_spool_first_period.h"
#include "ke_xml_firma.h"
#include "tev_file_nofollow.h"
#include "ke_spool_staging.h"
#include "ke_tempdir.h"
#include "ke_xml_info.h"
#include "ke_xml_text_value.h"
#include "tevqKesaSpool.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFknSpoolStaging = 42;

class SpoolStaging : public ::testing::Test {
 protected:
  KeFixtureGlobals g;
  KeFixtureOwner owner;
  KeFixtureStack st;

  std::string company() { return owner.spool()->dirName(kFknSpoolStaging, 0, 0); }
  // A folder with a period info naming (year, mo).
  void periodInfo(const std::string &dir, int year, int mo) {
    fs::create_directories(dir);
    auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
    ke_xml_set_text(&info->fkn, "42");
    ke_xml_set_text(&info->zr_year, std::to_string(year).c_str());
    ke_xml_set_text(&info->zr_mo, std::to_string(mo).c_str());
    const std::string path = tevqKesaSpool::fileName(SPOOL_FT_INFO, 0, 0, 0, dir.c_str());
    ASSERT_EQ(owner.spool()->wrInfo(path.c_str(), info, nullptr, st), 0) << st.text();
    ke_xml_info_free(info);
  }
  std::string names(const std::string &dir) {
    std::string out;
    std::vector<std::string> v;
    for (const auto &e : fs::directory_iterator(dir)) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    for (const std::string &n : v) out += n + " ";
    return out;
  }
};

TEST_F(SpoolStaging, HalfBuiltPeriodsAndTemporaryFilesGo) {
  periodInfo(company() + "/202501", 2025, 1);
  ASSERT_TRUE(ke_write_file(company() + "/.newzr_Ab12Cd/0000010000p.xml", "half"));
  ASSERT_TRUE(ke_write_file(company() + "/.import_Xy98Zw/info.xml", "half"));
  ASSERT_TRUE(ke_write_file(company() + "/.deleted_Qq11Ww/0000010000p.xml", "half"));
  ASSERT_TRUE(ke_write_file(std::string(owner.spoolDir()) + "/.deleted_Ee22Rr/x", "half"));
  ASSERT_TRUE(ke_write_file(company() + "/202501/0000010000p.xml~q1W2e3", "half"));
  ASSERT_TRUE(ke_write_file(company() + "/notes.xml~Zz00Yy", "half"));
  ASSERT_TRUE(ke_write_file(std::string(owner.datHome()) + "/etc/users10/ke.keyring.xml~Aa11Bb",
                            "half"));
  // Names that only look alike stay.
  ASSERT_TRUE(ke_write_file(company() + "/202501/kept~1234567", "x"));
  ASSERT_TRUE(ke_write_file(std::string(owner.datHome()) + "/etc/config10.xml~", "x"));
  // A list import cut off in a run folder of the archive.
  const std::string run = owner.spool()->archiveDir(kFknSpoolStaging, 2025, 1, 1, false);
  ASSERT_TRUE(ke_write_file(run + "/list_sepa.ke2", "kept"));
  ASSERT_TRUE(ke_write_file(run + "/.ke_unpack_a1B2c3", ""));
  ASSERT_TRUE(ke_write_file(run + "/.ke_unpack_d4E5f6~G7h8I9", "half"));
  // A new company half built, and claims of new names a process ended with.
  ASSERT_TRUE(ke_write_file(std::string(owner.spoolDir()) + "/.newfirma_Tt33Yy/202501/info.xml",
                            "half"));
  ASSERT_TRUE(ke_write_file(std::string(owner.spoolDir()) + "/000043~new", ""));
  ASSERT_TRUE(ke_write_file(company() + "/202501/0000050000p.xml~new", ""));
  ASSERT_EQ(keSpoolRecoverStaging(owner.spool(), owner.datHome(), st), 0) << st.text();
  EXPECT_EQ(names(run), "list_sepa.ke2 ");
  EXPECT_EQ(names(owner.spoolDir()), "000042 ");
  EXPECT_EQ(names(company()), "202501 ");
  EXPECT_EQ(names(company() + "/202501"), "info.xml kept~1234567 ");
  EXPECT_EQ(names(std::string(owner.datHome()) + "/etc/users10"), "");
  EXPECT_EQ(names(std::string(owner.datHome()) + "/etc"), "config10.xml~ users10 ");
}

TEST_F(SpoolStaging, ReplacedPeriodGoesBackWhenItsSuccessorIsMissing) {
  // Cut off between the import's two renames: the old period stands aside.
  periodInfo(company() + "/.replaced_Q1w2E3", 2025, 3);
  ASSERT_TRUE(ke_write_file(company() + "/.replaced_Q1w2E3/0000010000p.xml", "old"));
  // Cut off after them: the new period stands, the old copy is left over.
  periodInfo(company() + "/202504", 2025, 4);
  periodInfo(company() + "/.replaced_R4t5Y6", 2025, 4);
  // Nothing tells where this one belongs: it stays.
  ASSERT_TRUE(ke_write_file(company() + "/.replaced_U7i8O9/x", "?"));
  // Made for an old period that a crash kept from moving in: it goes.
  ASSERT_EQ(::mkdir((company() + "/.replaced_E5m6T7").c_str(), 0700), 0);
  ASSERT_EQ(keSpoolRecoverStaging(owner.spool(), owner.datHome(), st), 0) << st.text();
  EXPECT_EQ(names(company()), ".replaced_U7i8O9 202503 202504 ");
  EXPECT_EQ(ke_read_file(company() + "/202503/0000010000p.xml"), "old");
  ASSERT_EQ(owner.spool()->sync(), 0);
  EXPECT_TRUE(owner.spool()->exists(kFknSpoolStaging, 2025, 3));
}

}  // namespace

// Four programs make one new company at once on a file system without
// renameat2's RENAME_NOREPLACE (a network share): each builds in a folder of
// its own, one company is made, the others are told who made it and remove
// only what they built.
TEST_F(SpoolStaging, OneNewCompanyOfFourProgramsAtOnce) {
  constexpr int kNew = 555;
  g.addCompanyKey(kNew);
  tev_nofollow_refuse_rename_flags(true);
  const std::vector<int> codes = ke_run_programs(4, [&](int i) {
    l_xml2_el_firma *firma = firmaNewDefault(nullptr);
    ke_xml_set_text(&firma->fkn, "000555");
    ke_xml_set_text(&firma->firma, ("Programm " + std::to_string(i)).c_str());
    auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
    ke_xml_set_text(&info->fkn, "555");
    const int rc = keSpoolFirstPeriod(owner.spool(), kNew, 2025, 3, firma, info, st);
    const std::string why = st.text();
    return rc == 0 ? 0
           : why.find("Die Firma 000555 wurde inzwischen in einem anderen Programm angelegt "
                      "(von Benutzer") != std::string::npos ||
                   why.find("the period exists") != std::string::npos
               ? 1
               : 2;
  });
  const long made = std::count(codes.begin(), codes.end(), 0);
  const long told = std::count(codes.begin(), codes.end(), 1);
  tev_nofollow_refuse_rename_flags(false);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(told, 3);
  EXPECT_EQ(names(owner.spoolDir()), "000555 ");
  const std::string period = owner.spool()->dirName(kNew, 2025, 3);
  EXPECT_EQ(names(period), "000000f.xml info.xml ");
  ke_xml_firma *f = parseFirma((period + "/000000f.xml").c_str(), kNew, st);
  ASSERT_TRUE(f && f->firma) << st.text();
  EXPECT_EQ(std::string(f->firma->firma).compare(0, 9, "Programm "), 0);
  ke_xml_firma_free(f);
}
