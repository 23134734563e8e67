// The run results of the working state: a new period made from the menu
// takes the vacation days taken and the insurance numbers from the results
// that the computing service returned.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "globals.h"
#include "ke_app_env.h"
#include "ke_by_hand.h"
#include "ke_err_messages.h"
#include "ke_fixture_company.h"
#include "ke_fixture_pack.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_personal.h"
#include "ke_xml_ret.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "personal_files.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_wr.h"
#include "tevQApplication.h"
#include "tevqKesaRet.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevqKesaZR.h"

namespace fs = std::filesystem;

namespace {

// Registered in the keyring by company() and used by results() as the default archive key. The two
// must agree for results to load.
constexpr const char *kRetKey = "0123456789abcdef0123456789abcdef";

// Drives the menu command for a new period against a spool filled by hand. A test calls company()
// first, then results(), selects the current period, and calls newPeriod(). It then reads the
// employee file written for the new period.
class StateRunResults : public ::testing::Test {
 protected:
  // The error stack is cleared before the state is built, so errors left by an earlier test are
  // not counted among this test's messages.
  StateRunResults() {
    app->setEstack(wd_err_anchor(), false);
    tev_err_clear(wd_err_anchor());
    state = ke_app_bare_state(env);
  }
  ~StateRunResults() override { tev_err_clear(wd_err_anchor()); }

  // Company 100 with employee 1 (U_LJ 30, U_VJ 2) in final periods
  // (year, month, SEQNR).
  void company(std::initializer_list<std::tuple<int, int, const char *>> periods) {
    keyringAddFirma(state->globals()->keyring, 100, kRetKey, "");
    KeFixtureCompany c(100, "Muster GmbH");
    c.addEmployee(1, "Meier", "Anna");
    for (const auto &[year, mo, seqnr] : periods) {
      ASSERT_EQ(c.writePeriod(*state->spool(), year, mo, st), 0) << st.text();
      auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
      ke_xml_set_text(&info->fkn, "100");
      ke_xml_set_text(&info->zr_year, std::to_string(year).c_str());
      ke_xml_set_text(&info->zr_mo, std::to_string(mo).c_str());
      ke_xml_set_text(&info->complete, "05.02.2025 10:00");
      ke_xml_set_text(&info->is_final, "1");
      // SEQNR is the run number of the period. results() archives under a run number of its own,
      // so a test can make the two match or differ.
      ke_xml_set_text(&info->seqnr, seqnr);
      ASSERT_EQ(state->spool()->wrInfo(100, year, mo, info, nullptr, st), 0) << st.text();
      ke_xml_info_free(info);
    }
    ASSERT_EQ(state->spool()->sync(), 0);
  }
  // The results of run n of a period: employee 1 with UGEN and SVNR.
  void results(int year, int mo, int n, const char *ugen, const char *svnr,
               const char *key = kRetKey) {
    KeTempDir dir;
    auto *ret = static_cast<ke_xml_ret *>(ke_xml_ret_new(nullptr, nullptr));
    auto *p = static_cast<ke_xml_ret_personal *>(ke_xml_ret_personal_new(nullptr, nullptr));
    p->pnr = tev_strdup("000001");
    p->ugen = tev_strdup(ugen);
    p->svnr = tev_strdup(svnr);
    // The list takes over p, so freeing ret below is enough.
    tev_xml2_el_list_append(&ret->personal_list, p);
    const std::string path = dir.file("ret.xml");
    ASSERT_EQ(tev_xml2_wr(path.c_str(), ret, ke_xml_ret_desc, 0, st), 0) << st.text();
    ke_xml_ret_free(ret);
    // An empty return means that the archive was not written. The file's content is passed on, not
    // its path, so the temporary directory is needed only during this call.
    ASSERT_FALSE(ke_fixture_archive_list(*state->spool(), 100, year, mo, n, "list_ret",
                                         ke_read_file(path), key, st)
                     .empty())
        << st.text();
  }
  // Makes the next period through the menu command.
  void newPeriod() {
    KeScriptedAnswers answers;
    // The handler has to be set before the menu command runs, since it answers the dialog opened
    // in there. Any dialog other than the period chooser fails the test and is answered with 0.
    answers.run([](QDialog *d) {
      auto *zr = qobject_cast<tevqKesaZR *>(d);
      EXPECT_NE(zr, nullptr);
      if (!zr) return 0;
      zr->init();
      EXPECT_TRUE(ke_click_shown(zr, "Anlegen"));
      return zr->result();
    });
    state->on_new_abrechnung();
  }
  // Employee 1 of a period (owned by the caller).
  ke_xml_personal *employee(int year, int mo) {
    const std::string path =
        tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, state->spool()->dirName(100, year, mo));
    ke_xml_personal *doc = personalParse(path.c_str(), 100, st);
    EXPECT_TRUE(doc && doc->personal) << path << st.text();
    return doc;
  }

  // Members are destroyed in reverse order, so the state goes before the environment it was built
  // on. The message recorder needs app to be set first.
  tevQApplication *app = ke_gui_app();
  KeErrMessages shown{app};
  KeAppEnv env;
  KeFixtureStack st;
  std::unique_ptr<tevqKesaState> state;
};

}  // namespace

TEST_F(StateRunResults, NewJanuaryTakesTheVacationDaysOfTheLatestRunOfTheYearLeft) {
  // December's SEQNR is 3, but only run 2 has results, so the search has to step back from 3 to 2.
  company({{2024, 11, "1"}, {2024, 12, "3"}});
  results(2024, 12, 2, "12", "12010180M001");  // run 3 has no results file
  state->setCurrent(100, 2024, 12);
  state->syncCurrent(false);
  newPeriod();
  // Month 1 after month 12 shows that the new period crossed into the next year and became the
  // current one.
  ASSERT_EQ(state->currentMo(), 1) << st.text();
  ke_xml_personal *doc = employee(2025, 1);
  ASSERT_TRUE(doc && doc->personal);
  // 2 carried + 30 of the year - 12 taken.
  EXPECT_STREQ(doc->personal->u_vj, "20.00");
  ke_xml_personal_free(doc);
  // The absent results of run 3 are no error for the user.
  EXPECT_TRUE(shown.texts.empty());
}

TEST_F(StateRunResults, NewMonthTakesTheInsuranceNumberOfTheCurrentResults) {
  // SEQNR 2 of January matches the archived run 2, so the current month's results load directly,
  // without a step back to an older run.
  company({{2024, 12, "1"}, {2025, 1, "2"}});
  results(2025, 1, 2, "3", "12010180M001");
  state->setCurrent(100, 2025, 1);
  state->syncCurrent(false);
  ASSERT_NE(state->currentMoRet(), nullptr);
  EXPECT_TRUE(state->currentMoRet()->isLoaded());
  EXPECT_FALSE(state->currentRet()->isLoaded());  // no SEQNR_PREV
  newPeriod();
  ASSERT_EQ(state->currentMo(), 2) << st.text();
  ke_xml_personal *doc = employee(2025, 2);
  ASSERT_TRUE(doc && doc->personal);
  EXPECT_STREQ(doc->personal->svnr, "12010180M001");
  ke_xml_personal_free(doc);
}

TEST_F(StateRunResults, WronglyKeyedResultsAreShownAsAFailureAndNothingIsLoaded) {
  company({{2026, 1, "2"}});
  // The archive is written with a key other than the one company() put in the keyring, so it
  // exists under the right run number but cannot be opened.
  results(2026, 1, 2, "3", "12010180M001", "ffeeddccbbaa99887766554433221100");
  state->setCurrent(100, 2026, 1);
  // The steps are called singly here instead of through syncCurrent(), so that the result of
  // loading can be checked by itself.
  ASSERT_EQ(state->loadCurrentInfo(), 0);
  EXPECT_FALSE(state->ldCurrentMoRet());
  ASSERT_EQ(shown.texts.size(), 1u);
  EXPECT_NE(shown.texts[0].find("sync() fails"), std::string::npos) << shown.texts[0];
}
