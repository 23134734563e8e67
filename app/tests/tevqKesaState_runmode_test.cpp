// The preparation of a run-mode period in the working state, over a data
// directory written with the program's own writers and a logged-in user.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <QString>

#include "globals.h"
#include "ke_app_env.h"
#include "ke_gui_app.h"
#include "ke_xml_eau.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "personal_files.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"

namespace fs = std::filesystem;

namespace {

// The joined text is released with tev_free(), so it is copied into a string first. A null result
// becomes an empty string, which keeps the searches and failure messages below usable.
std::string appStack() {
  char *t = tev_err_join(wd_err_anchor(), "\n");
  std::string r = t ? t : "";
  tev_free(t);
  return r;
}

// Every file of a folder tree with its bytes.
std::map<std::string, std::string> snapshot(const std::string &dir) {
  // The map is ordered by path, so two snapshots compare equal whatever order the directory
  // iterator delivers. The keys are full paths, and only regular files are taken: an added empty
  // folder goes unnoticed.
  std::map<std::string, std::string> files;
  for (const auto &e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().string()] = ke_read_file(e.path().string());
  return files;
}

// std::string must not be built from a null pointer. Shown as "(null)", a missing element also
// stays distinct from one that holds an empty text.
std::string text(const char *s) { return s ? s : "(null)"; }

// Gives each test its own data directory with company 123 and its period 01/2025. A test builds
// one or more states over it with start(), calls prepareRunMode() and then checks the state, the
// files below period() and the error stack.
class RunModePeriod : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    // The stack behind wd_err_anchor() outlives the fixture. It is emptied here and in TearDown(),
    // so that a message left by one test cannot satisfy a search in the next.
    tev_err_clear(wd_err_anchor());
    // A fatal failure in SetUp() keeps GoogleTest from running the test body, so no test works on
    // a half-written company.
    ASSERT_TRUE(env.writeCompany(123, "Muster GmbH", 2025, 1));
  }
  void TearDown() override { tev_err_clear(wd_err_anchor()); }

  // A working state in run mode (mode, fkn, mm/yyyy) with the user "ke"
  // logged in and the company tree read.
  std::unique_ptr<tevqKesaState> start(int mode, int fkn, int mo, int year) {
    // run_fname is left at its default here; the package test that needs an output file fills its
    // own parameters.
    ke_start_params p;
    p.run_mode = mode;
    p.run_fkn = fkn;
    p.run_month = mo;
    p.run_year = year;
    return ke_app_logged_in_state(env, p);
  }
  std::string period(int fkn, int year, int mo) const {
    // For 123, 2025 and 2 the name is "/spool25/000123/202502": the company padded to six digits,
    // then year and two-digit month without a separator.
    char name[64];
    snprintf(name, sizeof name, "/spool25/%06d/%04d%02d", fkn, year, mo);
    return env.dataDir() + name;
  }
  std::string log() const { return ke_app_read(env.dataDir() + "/etc/ke.log"); }

  KeAppEnv env;
};

TEST_F(RunModePeriod, NewPeriodIsMadeFromThePreviousOneAndBecomesCurrent) {
  for (int mode : {RUN_MODE_E, RUN_MODE_R}) {
    SCOPED_TRACE(mode);
    // Without this the second mode would find the period the first one made, and the test would no
    // longer cover the creation.
    fs::remove_all(period(123, 2025, 2));
    auto s = start(mode, 123, 2, 2025);
    // Fatal on purpose: the checks below read the period this call makes current.
    ASSERT_EQ(s->prepareRunMode(), 0) << appStack();
    EXPECT_TRUE(s->spool()->exists(123, 2025, 2));
    for (const char *f : {"000000f.xml", "info.xml", "0000010000p.xml", "0000020000p.xml"})
      EXPECT_TRUE(fs::exists(period(123, 2025, 2) + "/" + f)) << f;
    EXPECT_EQ(s->currentFkn(), 123);
    EXPECT_EQ(s->currentYear(), 2025);
    EXPECT_EQ(s->currentMo(), 2);
    ASSERT_NE(s->currentFirma(), nullptr);
    EXPECT_EQ(text(s->currentFirma()->firma), "Muster GmbH");
    ASSERT_NE(s->currentInfo(), nullptr);
    // The info holds the month as a plain number, "2", while the folder name pads it to "02".
    EXPECT_EQ(text(s->currentInfo()->zr_mo), "2");
    EXPECT_EQ(text(s->currentInfo()->seqnr), "1");
    ASSERT_NE(s->currentInfo()->log_list, nullptr);
    // The head of the log list must be the creation itself, which shows that the new period starts
    // a history of its own.
    auto *h = static_cast<ke_xml_info_log *>(s->currentInfo()->log_list->v);
    EXPECT_EQ(text(h->action), "create");
    EXPECT_NE(s->currentConst(), nullptr);
  }
}

// Also on a file system that refuses renameat2's flags (a network share):
// the company is made all the same, and nothing of its building is left.
TEST_F(RunModePeriod, ModeEForAnUnknownCompanyCreatesIt) {
  // The refusal is a switch that stays on until it is reset. The result is therefore checked with
  // EXPECT, since a failing ASSERT would leave the test before the reset and spoil the tests after
  // it.
  tev_nofollow_refuse_rename_flags(true);
  auto shared = start(RUN_MODE_E, 556, 3, 2025);
  EXPECT_EQ(shared->prepareRunMode(), 0) << appStack();
  tev_nofollow_refuse_rename_flags(false);
  EXPECT_TRUE(shared->spool()->exists(556, 2025, 3));
  // Finished companies have six-digit folder names such as 000556. A leftover with a name of
  // another length fails here.
  for (const auto &e : fs::directory_iterator(env.dataDir() + "/spool25"))
    EXPECT_EQ(e.path().filename().string().size(), 6u) << e.path();

  auto s = start(RUN_MODE_E, 555, 3, 2025);
  ASSERT_EQ(s->prepareRunMode(), 0) << appStack();
  EXPECT_TRUE(s->spool()->exists(555, 2025, 3));
  ASSERT_NE(s->currentFirma(), nullptr);
  // The company file carries the number padded, "000555", while the info below carries it as
  // "555".
  EXPECT_EQ(text(s->currentFirma()->fkn), "000555");
  EXPECT_EQ(text(s->currentFirma()->firma), "(neu)");
  ASSERT_NE(s->currentInfo(), nullptr);
  EXPECT_EQ(text(s->currentInfo()->fkn), "555");
  EXPECT_EQ(text(s->currentInfo()->zr_year), "2025");
  EXPECT_EQ(text(s->currentInfo()->zr_mo), "3");
  EXPECT_EQ(text(s->currentInfo()->seqnr), "1");
  // For example "01.03.2025 09:05": ten characters of date, a space and five of time.
  EXPECT_EQ(text(s->currentInfo()->create).size(), 16u);  // "%d.%m.%Y %H:%M"
  ASSERT_NE(s->currentInfo()->log_list, nullptr);
  EXPECT_EQ(text(static_cast<ke_xml_info_log *>(s->currentInfo()->log_list->v)->action),
            "create");
  EXPECT_NE(log().find("I: file spool25/000555/202503/000000f.xml saved"), std::string::npos)
      << log();
}

TEST_F(RunModePeriod, ExistingPeriodKeepsItsFiles) {
  // Taken once before the loop, so each mode is measured against the original bytes and not
  // against what the mode before it left.
  const auto before = snapshot(period(123, 2025, 1));
  for (int mode : {RUN_MODE_E, RUN_MODE_A, RUN_MODE_R}) {
    SCOPED_TRACE(mode);
    auto s = start(mode, 123, 1, 2025);
    ASSERT_EQ(s->prepareRunMode(), 0) << appStack();
    EXPECT_EQ(snapshot(period(123, 2025, 1)), before);
    EXPECT_NE(s->currentInfo(), nullptr);
  }
}

TEST_F(RunModePeriod, MissingPeriodsFailWithNothingCreated) {
  const struct {
    int mode, fkn, mo, year;
  } rows[] = {
      {RUN_MODE_R, 123, 1, 2024},  // no period before it: a run has nothing to send
      {RUN_MODE_R, 999, 1, 2025},  // unknown company
      {RUN_MODE_P, 123, 2, 2025},
      {RUN_MODE_A, 123, 2, 2025},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(::testing::Message() << r.mode << " " << r.fkn << " " << r.mo << "/" << r.year);
    auto s = start(r.mode, r.fkn, r.mo, r.year);
    // Failing is not enough: the rows also require that neither the period folder nor an entry in
    // the spool list appears.
    EXPECT_EQ(s->prepareRunMode(), 1);
    EXPECT_NE(appStack().find("nodatafound"), std::string::npos) << appStack();
    // Otherwise the "nodatafound" of this row would still be there to satisfy the search of the
    // next.
    tev_err_clear(wd_err_anchor());
    EXPECT_FALSE(fs::exists(period(r.fkn, r.year, r.mo)));
    EXPECT_FALSE(s->spool()->exists(r.fkn, r.year, r.mo));
  }
  // For the unknown company even the folder above the period must not have been made.
  EXPECT_FALSE(fs::exists(env.dataDir() + "/spool25/000999"));
}

TEST_F(RunModePeriod, PeriodWithoutItsInfoFails) {
  // The period folder and its other files stay, so this is a damaged period and not a missing one.
  fs::remove(period(123, 2025, 1) + "/info.xml");
  for (int mode : {RUN_MODE_A, RUN_MODE_E}) {
    SCOPED_TRACE(mode);
    auto s = start(mode, 123, 1, 2025);
    EXPECT_EQ(s->prepareRunMode(), 1);
    EXPECT_NE(appStack().find("000123 01/2025: no period info"), std::string::npos)
        << appStack();
    tev_err_clear(wd_err_anchor());
  }
  // Nor can the period after it be made.
  auto s = start(RUN_MODE_R, 123, 2, 2025);
  // 01/2025 is the period that 02/2025 would be made from, so its missing info stops the creation
  // as well, before a folder for 02/2025 exists.
  EXPECT_EQ(s->prepareRunMode(), 1);
  EXPECT_FALSE(fs::exists(period(123, 2025, 2)));
}

// The first P run sets the entered period aside under the suffix "_e" and makes it anew; a later P
// run finds that folder and leaves both as they are. The marker file, with a different text at
// each stage, tells the copies apart.
TEST_F(RunModePeriod, ModePKeepsThePeriodAsItWasOnlyTheFirstTime) {
  // The state is a temporary and is gone at the end of the statement, before the next start works
  // on the same folder.
  ASSERT_EQ(start(RUN_MODE_E, 123, 2, 2025)->prepareRunMode(), 0) << appStack();
  const std::string dir = period(123, 2025, 2), kept = dir + "_e";
  ASSERT_TRUE(ke_write_file(dir + "/marker.txt", "entered"));
  // Taken after the marker was written, so the marker counts among the files that must be kept.
  const auto entered = snapshot(dir);

  ASSERT_EQ(start(RUN_MODE_P, 123, 2, 2025)->prepareRunMode(), 0) << appStack();
  ASSERT_TRUE(fs::is_directory(kept));
  EXPECT_EQ(ke_read_file(kept + "/marker.txt"), "entered");
  // Made afresh from 01/2025.
  EXPECT_FALSE(fs::exists(dir + "/marker.txt"));
  EXPECT_TRUE(fs::exists(dir + "/0000010000p.xml"));

  ASSERT_TRUE(ke_write_file(dir + "/marker.txt", "checked"));
  auto s = start(RUN_MODE_P, 123, 2, 2025);
  ASSERT_EQ(s->prepareRunMode(), 0) << appStack();
  EXPECT_EQ(ke_read_file(dir + "/marker.txt"), "checked");
  EXPECT_EQ(ke_read_file(kept + "/marker.txt"), "entered");
  // Only the number of files is compared: the keys hold full paths, which differ by the "_e", so
  // the two maps could never be equal.
  EXPECT_EQ(snapshot(kept).size(), entered.size());
  EXPECT_EQ(s->currentMo(), 2);
  EXPECT_NE(s->currentInfo(), nullptr);
}

TEST_F(RunModePeriod, UnknownRunModeIsRefused) {
  auto s = start(RUN_MODE_NONE, 123, 1, 2025);
  EXPECT_EQ(s->prepareRunMode(), 1);
  EXPECT_NE(appStack().find("unknown run_mode 0"), std::string::npos) << appStack();
}

TEST_F(RunModePeriod, WithoutAnOutputFileNoPackageIsWritten) {
  auto s = start(RUN_MODE_R, 123, 1, 2025);
  ASSERT_EQ(s->prepareRunMode(), 0) << appStack();
  // Taken after prepareRunMode(), so that a difference could only come from writeRunModePackage().
  const auto before = snapshot(env.dataDir() + "/spool25");
  EXPECT_EQ(s->writeRunModePackage(), 0) << appStack();
  EXPECT_EQ(snapshot(env.dataDir() + "/spool25"), before);
}

// The package of a period before 2023 carries its eAU queries unsent, and the
// files keep them so.
TEST_F(RunModePeriod, PackageBefore2023LeavesTheQueriesUnsent) {
  ASSERT_TRUE(env.writeCompany(124, "Vorjahr GmbH", 2022, 12));
  ke_start_params p;
  p.run_mode = RUN_MODE_R;
  p.run_fkn = 124;
  p.run_month = 12;
  p.run_year = 2022;
  p.run_fname = env.dir().file("out.ke2");
  auto s = ke_app_logged_in_state(env, p);
  ASSERT_EQ(s->prepareRunMode(), 0) << appStack();
  const std::string file =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, period(124, 2022, 12).c_str());
  // Reads the file anew at each call. It gives the status, "(none)" for an employee without a
  // query, or "" when parsing fails. ASSERT needs a function that returns void, hence EXPECT with
  // a return of its own.
  auto status = [&]() -> std::string {
    ke_xml_personal *doc = personalParse(file.c_str(), 124, wd_err_anchor());
    EXPECT_NE(doc, nullptr) << appStack();
    if (!doc) return "";
    auto *q = doc->personal->eau_abfrage_list
                  ? static_cast<l_xml2_el_eau_abfrage *>(doc->personal->eau_abfrage_list->v)
                  : nullptr;
    std::string r = q ? text(q->fl_status) : "(none)";
    ke_xml_personal_free(doc);
    return r;
  };
  {
    // Puts one query with status "0" into the employee file before the package is written.
    ke_xml_personal *doc = personalParse(file.c_str(), 124, wd_err_anchor());
    ASSERT_NE(doc, nullptr) << appStack();
    auto *q = static_cast<l_xml2_el_eau_abfrage *>(l_xml2_el_eau_abfrage_new(nullptr, nullptr));
    ke_xml_set_text(&q->seqnr, "1");
    ke_xml_set_text(&q->fl_status, "0");
    tev_xml2_el_list_append(&doc->personal->eau_abfrage_list, q);
    ASSERT_EQ(savePersonalXML(doc->personal, file.c_str(), 124, "KE_PERSONAL", wd_err_anchor()), 0)
        << appStack();
    ke_xml_personal_free(doc);
  }
  EXPECT_EQ(s->writeRunModePackage(), 0) << appStack();
  EXPECT_TRUE(fs::exists(p.run_fname));
  // The package exists by now, so an unchanged "0" shows that writing it did not mark the query as
  // sent.
  EXPECT_EQ(status(), "0");
}

}  // namespace
