// Creating a payroll period from the previous one: the folder with its
// copies and the period info, the January that follows a 13th month, the
// failure that leaves no half-made period behind, and the eAU archive marks.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_programs.h"
#include "ke_new_zr.h"
#include "ke_spool_staging.h"
#include "ke_tempdir.h"
#include "ke_xml_config_module.h"
#include "ke_xml_eau.h"
#include "ke_xml_info.h"
#include "ke_xml_personal.h"
#include "ke_xml_ret.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_mem.h"
#include "tev_xml2_wr.h"
#include "tevqKesaSpool.h"

namespace fs = std::filesystem;

namespace {

// Names in the company folder other than its periods and notes.
std::string leftovers(const std::string &companyDir) {
  std::string out;
  for (const auto &e : fs::directory_iterator(companyDir)) {
    const std::string n = e.path().filename().string();
    if (n.size() != 6 && n != "notes.xml") out += n + " ";
  }
  return out;
}

// A disk that fills after the first `budget` bytes of every document.
size_t g_budget = 0;
size_t full_disk(const void *data, size_t size, size_t count, FILE *f) {
  const size_t n = size * count;
  if (n > g_budget) {
    g_budget = 0;
    errno = ENOSPC;
    return 0;
  }
  g_budget -= n;
  return fwrite(data, size, count, f);
}

constexpr int kFkn = 123;

void set(char **f, const char *v) { ke_xml_set_text(f, v); }

class NewZr : public ::testing::Test {
 protected:
  KeFixtureGlobals g;
  keFakeKesa kesa;
  KeFixtureStack st;
  KeFixtureCompany company{kFkn, "Muster GmbH"};
  l_xml2_el_personal *anna = company.addEmployee(1, "Meier", "Anna");
  l_xml2_el_personal *bernd = company.addEmployee(2, "Schulz", "Bernd");

  NewZr() {
    g.addCompanyKey(kFkn, "Muster GmbH");
    kesa.setGlobals(g.globals());
  }

  // Writes a period with the period info's SEQNR (null: none).
  void period(int year, int mo, const char *seqnr) {
    ASSERT_EQ(company.writePeriod(*kesa.spool(), year, mo, st), 0) << st.text();
    auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
    set(&info->fkn, "123");
    set(&info->seqnr, seqnr);
    ASSERT_EQ(kesa.spool()->wrInfo(kFkn, year, mo, info, nullptr, st), 0) << st.text();
    ke_xml_info_free(info);
    ASSERT_EQ(kesa.spool()->sync(), 0);
  }
  int create(int fromYear, int fromMo, int year, int mo, const ke_xml_ret *cur = nullptr) {
    kesa.setCurrent(kFkn, fromYear, fromMo);
    keNewZrArgs a;
    a.year = year;
    a.mo = mo;
    a.curRet = cur;
    return keCreateNewZr(&kesa, a, st);
  }
  std::string dir(int year, int mo) { return kesa.spool()->dirName(kFkn, year, mo); }
  ke_xml_info *info(int year, int mo) {
    ke_xml_info *i = kesa.spool()->loadInfo(kFkn, year, mo, st);
    EXPECT_NE(i, nullptr) << st.text();
    return i;
  }
};

TEST_F(NewZr, FebruaryFromJanuary) {
  period(2025, 1, "4");
  ASSERT_EQ(create(2025, 1, 2025, 2), 0) << st.text();
  const std::string d = dir(2025, 2);
  for (const char *name : {"000000f.xml", "0000010000p.xml", "0000020000p.xml", "info.xml"})
    EXPECT_TRUE(fs::exists(d + "/" + name)) << name;
  EXPECT_TRUE(kesa.spool()->exists(kFkn, 2025, 2));
  ke_xml_info *i = info(2025, 2);
  ASSERT_NE(i, nullptr);
  EXPECT_STREQ(i->fkn, "123");
  EXPECT_STREQ(i->zr_year, "2025");
  EXPECT_STREQ(i->zr_mo, "2");
  EXPECT_STREQ(i->seqnr, "5");
  EXPECT_STREQ(i->seqnr_prev, "4");
  ASSERT_NE(i->log_list, nullptr);
  EXPECT_STREQ(static_cast<ke_xml_info_log *>(i->log_list->v)->action, "create");
  EXPECT_NE(i->create, nullptr);
  ke_xml_info_free(i);
  ke_xml_personal *p = personalParse((d + "/0000020000p.xml").c_str(), kFkn, st);
  ASSERT_NE(p, nullptr) << st.text();
  EXPECT_STREQ(p->personal->name, "Schulz");
  EXPECT_EQ(p->personal->ums_list, nullptr);  // one-off payments stay in January
  ke_xml_personal_free(p);
}

TEST_F(NewZr, FirstNumberWithoutPreviousNumber) {
  period(2025, 1, nullptr);
  ASSERT_EQ(create(2025, 1, 2025, 2), 0) << st.text();
  ke_xml_info *i = info(2025, 2);
  ASSERT_NE(i, nullptr);
  EXPECT_STREQ(i->seqnr, "1");
  EXPECT_EQ(i->seqnr_prev, nullptr);
  ke_xml_info_free(i);
}

TEST_F(NewZr, JanuaryFollowsTheThirteenthMonth) {
  period(2024, 12, "2");
  set(&anna->stkl, "4");
  period(2024, 13, "3");
  ASSERT_EQ(create(2024, 13, 2025, 1), 0) << st.text();
  ke_xml_info *i = info(2025, 1);
  ASSERT_NE(i, nullptr);
  EXPECT_STREQ(i->seqnr_prev, "3");
  ke_xml_info_free(i);
  ke_xml_personal *p =
      personalParse((dir(2025, 1) + "/0000010000p.xml").c_str(), kFkn, st);
  ASSERT_NE(p, nullptr) << st.text();
  EXPECT_STREQ(p->personal->stkl, "4");
  ke_xml_personal_free(p);
}

TEST_F(NewZr, FailingEmployeeCopyLeavesNoPeriod) {
  period(2025, 1, "1");
  ke_write_file(dir(2025, 1) + "/0000020000p.xml", "<broken");
  EXPECT_EQ(create(2025, 1, 2025, 2), 1);
  EXPECT_NE(st.text().find("copyPersonalXML() fails (Personalnummer 2)"), std::string::npos)
      << st.text();
  EXPECT_FALSE(fs::exists(dir(2025, 2)));
  EXPECT_FALSE(kesa.spool()->exists(kFkn, 2025, 2));
  EXPECT_TRUE(kesa.spool()->exists(kFkn, 2025, 1));
  EXPECT_EQ(leftovers(kesa.spool()->dirName(kFkn, 0, 0)), "");
}

// The period is built beside its place and renamed there last: whatever
// stops it on the way, no period folder without its info is left.
TEST_F(NewZr, FullDiskGivesOneErrorNamingTheCauseAndNoPeriod) {
  period(2025, 1, "1");
  // Full at once, and after the company file (the employees' copies fail).
  for (size_t budget : {size_t(0), size_t(3000)}) {
    g_budget = budget;
    tev_xml2_wr_set_write_hook(full_disk);
    tev_err_clear(st);
    const int rc = create(2025, 1, 2025, 2);
    tev_xml2_wr_set_write_hook(nullptr);
    EXPECT_EQ(rc, 1) << budget;
    EXPECT_NE(st.text().find("Der Abrechnungszeitraum 02/2025 wurde nicht angelegt: No space left "
                             "on device"),
              std::string::npos)
        << st.text();
    EXPECT_TRUE(kesa.errors.empty()) << kesa.errors.front();  // no box on the way
    EXPECT_FALSE(fs::exists(dir(2025, 2)));
    EXPECT_FALSE(kesa.spool()->exists(kFkn, 2025, 2));
    EXPECT_EQ(leftovers(kesa.spool()->dirName(kFkn, 0, 0)), "");
  }
  ASSERT_EQ(create(2025, 1, 2025, 2), 0) << st.text();
  EXPECT_TRUE(fs::exists(dir(2025, 2) + "/info.xml"));
}

// A staging folder that a crash left behind is removed at start, and the
// period can be created then.
TEST_F(NewZr, StagingFolderLeftByACrashIsRemovedAtStart) {
  period(2025, 1, "1");
  const std::string company = kesa.spool()->dirName(kFkn, 0, 0);
  const std::string staging = company + "/" + keSpoolNewZrStagingPrefix + "a1b2c3";
  ASSERT_TRUE(ke_write_file(staging + "/0000010000p.xml", "half"));
  ASSERT_EQ(kesa.spool()->sync(), 0);
  EXPECT_FALSE(kesa.spool()->exists(kFkn, 2025, 2));
  ASSERT_EQ(keSpoolRecoverStaging(kesa.spool(), kesa.datHome(), st), 0) << st.text();
  EXPECT_EQ(leftovers(company), "");
  ASSERT_EQ(create(2025, 1, 2025, 2), 0) << st.text();
  EXPECT_TRUE(fs::exists(dir(2025, 2) + "/info.xml"));
}

// An entry of the period being left that is no file of the program (a link
// to a file outside, a fifo, a socket, a folder, a file with a second name
// outside the data directory) stops the new period by name, before
// anything is made; the employee is never left out or copied without a
// word.
TEST_F(NewZr, AnEntryThatIsNoFileOfTheProgramStopsTheNewPeriodByName) {
  period(2025, 1, "1");
  KeTempDir outside;
  ASSERT_TRUE(ke_write_file(outside.file("own"), "kept"));
  const std::string at = dir(2025, 1) + "/0000030000p.xml";
  const struct {
    const char *kind;
    const char *said;
    std::function<bool()> plant;
  } cases[] = {
      {"link", "ein symbolischer Verweis", [&] { return symlink(outside.file("own").c_str(), at.c_str()) == 0; }},
      {"fifo", "eine Pipe (FIFO)", [&] { return mkfifo(at.c_str(), 0600) == 0; }},
      {"socket", "ein Socket",
       [&] {
         const int s = socket(AF_UNIX, SOCK_STREAM, 0);
         struct sockaddr_un addr {};
         addr.sun_family = AF_UNIX;
         snprintf(addr.sun_path, sizeof addr.sun_path, "%s", at.c_str());
         const bool ok = s >= 0 && bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
         if (s >= 0) close(s);
         return ok;
       }},
      {"folder", "ein Ordner", [&] { return fs::create_directory(at); }},
      {"hard link", "eine Datei mit einem zweiten Namen",
       [&] { return link(outside.file("own").c_str(), at.c_str()) == 0; }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(c.plant());
    tev_err_clear(st);
    EXPECT_EQ(create(2025, 1, 2025, 2), 1);
    EXPECT_NE(st.text().find("Im Datenverzeichnis steht unter " + at + " " + c.said),
              std::string::npos)
        << st.text();
    EXPECT_NE(st.text().find("Der Abrechnungszeitraum 02/2025 wurde nicht angelegt."),
              std::string::npos)
        << st.text();
    EXPECT_FALSE(fs::exists(dir(2025, 2)));
    EXPECT_EQ(leftovers(kesa.spool()->dirName(kFkn, 0, 0)), "");
    fs::remove(at);
  }
  EXPECT_EQ(ke_read_file(outside.file("own")), "kept");
  ASSERT_EQ(create(2025, 1, 2025, 2), 0) << st.text();
}

// On a file system without renameat2's RENAME_NOREPLACE (a network share):
// the period is made, and of four programs making it at once one makes it,
// the others are told, and nothing of theirs is left.
TEST_F(NewZr, ThePeriodIsMadeOnceWithoutTheRenameFlag) {
  period(2025, 1, "1");
  tev_nofollow_refuse_rename_flags(true);
  const std::vector<int> codes = ke_run_programs(4, [&](int) {
    return create(2025, 1, 2025, 2) == 0 ? 0
           : st.text().find("exists already") != std::string::npos ||
                   st.text().find("Die Abrechnung 02/2025 der Firma 000123 wurde inzwischen in "
                                  "einem anderen Programm angelegt (von Benutzer") !=
                       std::string::npos
               ? 1
               : 2;
  });
  const long made = std::count(codes.begin(), codes.end(), 0);
  const long told = std::count(codes.begin(), codes.end(), 1);
  tev_nofollow_refuse_rename_flags(false);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(told, 3);
  for (const char *name : {"000000f.xml", "0000010000p.xml", "0000020000p.xml", "info.xml"})
    EXPECT_TRUE(fs::exists(dir(2025, 2) + "/" + name)) << name;
  EXPECT_EQ(leftovers(kesa.spool()->dirName(kFkn, 0, 0)), "");
}

TEST_F(NewZr, NoPreviousPeriodOrAnExistingOne) {
  period(2025, 3, "1");
  EXPECT_EQ(create(2025, 3, 2025, 2), 1);
  EXPECT_NE(st.text().find("getPrevZr(); nodatafound"), std::string::npos) << st.text();
  EXPECT_FALSE(fs::exists(dir(2025, 2)));
  period(2025, 4, "1");
  const std::string before = ke_read_file(dir(2025, 4) + "/0000010000p.xml");
  EXPECT_EQ(create(2025, 3, 2025, 4), 1);
  EXPECT_TRUE(fs::exists(dir(2025, 4)));
  EXPECT_EQ(ke_read_file(dir(2025, 4) + "/0000010000p.xml"), before);
}

TEST_F(NewZr, DatedFixedWageTypeSwitchesTheModuleOnOnce) {
  ke_fixture_add_la2(anna, "300", "10.00", "01.03.2025", nullptr);
  period(2025, 1, "1");
  ASSERT_EQ(create(2025, 1, 2025, 2), 0) << st.text();
  EXPECT_TRUE(ke_xml_config_module_is_active(kesa.config(), 0, "dat_fix_la"));
  EXPECT_EQ(kesa.wrConfigCalls, 1);
  ASSERT_EQ(create(2025, 2, 2025, 3), 0) << st.text();
  EXPECT_EQ(kesa.wrConfigCalls, 1);
}

TEST_F(NewZr, EauArchiveMarks) {
  auto query = [](l_xml2_el_personal *p, const char *seqnr) {
    auto *q = static_cast<l_xml2_el_eau_abfrage *>(l_xml2_el_eau_abfrage_new(nullptr, nullptr));
    set(&q->seqnr, seqnr);
    set(&q->fl_meld_archiviert, "x");
    tev_xml2_el_list_append(&p->eau_abfrage_list, q);
  };
  query(anna, "1");
  query(anna, "2");
  query(anna, "3");
  query(bernd, "1");
  period(2025, 5, "1");
  auto *ret = static_cast<ke_xml_ret *>(ke_xml_ret_new(nullptr, nullptr));
  auto *rp = static_cast<ke_xml_ret_personal *>(ke_xml_ret_personal_new(nullptr, nullptr));
  set(&rp->pnr, "1");
  tev_xml2_el_list_append(&ret->personal_list, rp);
  auto answer = [&](const char *seqnr, const char *datum) {
    auto *a = static_cast<l_xml2_el_eau_antwort *>(l_xml2_el_eau_antwort_new(nullptr, nullptr));
    set(&a->seqnr, seqnr);
    set(&a->datum, datum);
    tev_xml2_el_list_append(&rp->eau_antwort_list, a);
  };
  answer("1", "15.02.2025");  // before 03/2025: archived
  answer("2", "01.03.2025");  // the limit month itself: not yet
  answer("3", "01.01.2025");
  answer("3", nullptr);  // the last answer has no date
  ASSERT_EQ(create(2025, 5, 2025, 6, ret), 0) << st.text();
  ke_xml_ret_free(ret);
  std::string marks;
  for (int pnr : {1, 2}) {
    ke_xml_personal *p = personalParse(
        tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, dir(2025, 6).c_str()), kFkn, st);
    ASSERT_NE(p, nullptr) << st.text();
    for (const xml2_list *lp = p->personal->eau_abfrage_list; lp; lp = lp->next)
      marks += std::string(static_cast<l_xml2_el_eau_abfrage *>(lp->v)->fl_meld_archiviert) + " ";
    ke_xml_personal_free(p);
  }
  EXPECT_EQ(marks, "on off off x ");  // employee 2 has no answers: kept

  int y = 0, m = 0;
  keNewZrEauLimit(2025, 1, &y, &m);
  EXPECT_EQ(y * 100 + m, 202411);
  keNewZrEauLimit(2025, 2, &y, &m);
  EXPECT_EQ(y * 100 + m, 202412);
  keNewZrEauLimit(2025, 13, &y, &m);
  EXPECT_EQ(y * 100 + m, 202511);
}

}  // namespace
