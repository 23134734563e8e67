#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "globals.h"
#include "ke_tempdir.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "ke_app_env.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_today.h"
#include "mx_const.h"
#include "ke_xml_config.h"
#include "ke_xml_config_module.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tev_xml2_desc.h"
#include "tevQApplication.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tev_estack.h"
#include "tev_mem.h"

namespace {

std::string rightsStackText(const tev_el_estack *s) {
  char *t = tev_err_join(s, "\n");
  std::string r = t ? t : "";
  tev_free(t);
  return r;
}

// A state with a configuration in memory and a logged-in user.
class Rights : public ::testing::Test {
 protected:
  Rights() {
    ke_start_params p;
    state = std::make_unique<tevqKesaState>(p, nullptr);
    Globals *g = newGlobals();
    g->keyring = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
    g->user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
    ke_xml_set_text(&g->user->name, "anna");
    state->setGlobals(g);
    state->replaceConfig(state->defaultConfig());
  }
  void restricted(int fkn, const char *flag) {
    keyringAddFirma(state->globals()->keyring, fkn, "00112233445566778899aabbccddeeff", "");
    ke_xml_key_firma *e = keyringGetFirma(state->globals()->keyring, fkn);
    ke_xml_set_text(&e->fl_restricted, flag);
  }
  void group(l_xml2_el_firma *f, const char *nr, std::initializer_list<const char *> users) {
    auto *g = static_cast<l_xml2_el_psgrp *>(l_xml2_el_psgrp_new(nullptr, nullptr));
    ke_xml_set_text(&g->nr, nr);
    for (const char *u : users) {
      auto *pu = static_cast<l_xml2_el_psgrp_user *>(l_xml2_el_psgrp_user_new(nullptr, nullptr));
      ke_xml_set_text(&pu->name, u);
      tev_xml2_el_list_append(&g->user_list, pu);
    }
    tev_xml2_el_list_append(&f->psgrp_list, g);
  }
  std::unique_ptr<tevqKesaState> state;
};

struct ModuleCase {
  const char *module;
  int current;      // current company
  int year;         // current year
  int asked;        // company asked
  bool expected;
};

TEST_F(Rights, ModuleRulesInTheirOrder) {
  ke_xml_config *c = state->config();
  ke_xml_config_module_enable(c, -1, "atz");
  ke_xml_config_module_enable(c, -1, "vbez");
  ke_xml_config_module_enable(c, 100, "itsg");
  ke_xml_config_module_enable(c, -1, "kunde_quellmark");
  ke_xml_config_module_enable(c, 200, "lv");
  const ModuleCase cases[] = {
      {"_nop_", 0, 0, -1, true},
      {"online_documents", 0, 0, -1, false},
      {"eau", 0, 2023, -1, true},
      {"eau", 0, 2022, -1, false},
      {"https", 0, 0, 4711, true},          // default configuration
      {"develop", 0, 0, -1, false},
      {"itsg", 799704, 0, 555, true},       // test company current, any company asked
      {"itsg", 100, 0, -1, true},
      {"itsg", 300, 0, -1, false},
      {"atz", 300, 0, -1, true},
      {"atz", 100, 0, -1, false},           // off while itsg is on
      {"atz", 799704, 0, 300, false},
      {"vbez", 300, 0, -1, true},
      {"vbez", 100, 0, -1, false},          // off while itsg is on
      {"bnv", 100, 0, -1, true},            // follows itsg
      {"fwkvpventg", 100, 0, -1, true},
      {"fwkvpventg", 300, 0, -1, false},
      {"kunde_quellmark", 300, 0, -1, true},
      {"kunde_quellmark", 799998, 0, -1, false},  // customer company
      {"lv", 0, 0, -1, true},               // "fkn" entry, no company: on
      {"lv", 200, 0, -1, true},
      {"lv", 300, 0, -1, false},
      {"lv", 300, 0, 200, true},
  };
  for (const ModuleCase &m : cases) {
    state->setCurrent(m.current, m.year, 1);
    EXPECT_EQ(state->isModuleActivate(m.module, m.asked), m.expected)
        << m.module << " current " << m.current << " asked " << m.asked;
  }
  // "disable_plenk" lifts the customer rule.
  ke_xml_config_module_enable(c, -1, "disable_plenk");
  state->setCurrent(799998, 0, 1);
  EXPECT_TRUE(state->isModuleActivate("kunde_quellmark"));
}

TEST_F(Rights, RunModesSwitchModulesOn) {
  ke_start_params p;
  p.run_mode = RUN_MODE_E;
  tevqKesaState s(p, nullptr);
  EXPECT_TRUE(s.isModuleActivate("develop"));   // no configuration needed
  EXPECT_FALSE(s.isModuleActivate("fkn_lock"));
  EXPECT_FALSE(s.isModuleActivate("dis_elster"));  // follows the configuration
  s.replaceConfig(s.defaultConfig());
  ke_xml_config_module_enable(s.config(), -1, "dis_elster");
  EXPECT_TRUE(s.isModuleActivate("dis_elster"));
  // Without a configuration the fixed rules still answer.
  ke_start_params q;
  tevqKesaState bare(q, nullptr);
  EXPECT_TRUE(bare.isModuleActivate("_nop_"));
  EXPECT_FALSE(bare.isModuleActivate("online_documents"));
  EXPECT_FALSE(bare.isModuleActivate("https"));
}

TEST_F(Rights, AccessRightsTable) {
  keyringAddFirma(state->globals()->keyring, 100, "00112233445566778899aabbccddeeff", "A");
  restricted(200, "0");  // present at all: restricted
  state->setCurrent(100, 2025, 1);
  struct {
    int right, fkn, psgrp;
    bool expected;
    int group;  // -1: not stored
  } cases[] = {
      {TEVQ_KESA_PERM_FKN, -1, -1, true, -1},
      {TEVQ_KESA_PERM_FKN, 300, -1, false, -1},
      {TEVQ_KESA_PERM_FKN, 200, -1, true, -1},
      {TEVQ_KESA_PERM_PSGRP, 100, -1, false, -1},   // group -1 never
      {TEVQ_KESA_PERM_PSGRP, 100, 5, true, 1},
      {TEVQ_KESA_PERM_PSGRP_ANY, 100, -1, true, 1},
      {TEVQ_KESA_PERM_K_ALL, 100, -1, true, -1},
      {TEVQ_KESA_PERM_RUN, 200, -1, false, -1},
      {TEVQ_KESA_PERM_LV, 300, -1, false, -1},
      {TEVQ_KESA_PERM_RESTRICTED, 100, -1, false, -1},
      {TEVQ_KESA_PERM_RESTRICTED, 200, -1, true, -1},
      {TEVQ_KESA_PERM_RESTRICTED, 300, -1, true, -1},
      {13, 100, -1, false, -1},
  };
  for (const auto &c : cases) {
    int group = -1;
    EXPECT_EQ(state->isPermitted(c.right, c.fkn, c.psgrp, &group), c.expected)
        << "right " << c.right << " fkn " << c.fkn;
    EXPECT_EQ(group, c.group) << "right " << c.right << " fkn " << c.fkn;
  }
  // The administrator holds every right.
  ke_xml_set_text(&state->globals()->user->name, "ke");
  EXPECT_TRUE(state->userIsRoot());
  EXPECT_TRUE(state->isPermitted(TEVQ_KESA_PERM_RUN, 300));
  EXPECT_TRUE(state->isPermitted(99, 300));
}

TEST_F(Rights, RestrictedUserSeesTheGroupsThatListHim) {
  restricted(100, "1");
  state->setCurrent(100, 2025, 1);
  l_xml2_el_firma *f = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  group(f, "3", {"bert"});
  group(f, "7", {"bert", "anna"});
  group(f, "9", {"anna"});
  state->setCurrentFirma(f);
  int g = -1;
  EXPECT_TRUE(state->isPermitted(TEVQ_KESA_PERM_PSGRP, -1, 9, &g));
  EXPECT_EQ(g, 9);
  EXPECT_FALSE(state->isPermitted(TEVQ_KESA_PERM_PSGRP, -1, 3, &g));
  // Any group: the first that lists the user.
  EXPECT_TRUE(state->isPermitted(TEVQ_KESA_PERM_PSGRP_ANY, -1, -1, &g));
  EXPECT_EQ(g, 7);
  EXPECT_FALSE(state->isPermitted(TEVQ_KESA_PERM_K_ALL));
}

TEST_F(Rights, ReadOnlyPeriodAndExtendedInput) {
  EXPECT_FALSE(state->isReadOnly());
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  state->setCurrentInfo(info);
  EXPECT_FALSE(state->isReadOnly());
  ke_xml_set_text(&info->complete, "1");
  EXPECT_TRUE(state->isReadOnly());
  EXPECT_TRUE(state->advInputEnabled());
  ke_xml_set_text(&state->config()->fl_in_dis_adv_input, "1");
  EXPECT_FALSE(state->advInputEnabled());
}

}  // namespace

namespace {

// A period's year is its own: no stepping back to another year's constants.
// Without a period the calendar's year (tev_today) steps back to the latest
// year compiled in.
TEST(YearFallback, APeriodKeepsItsYearAndOnlyTheCalendarStepsBack) {
  ke_start_params p;
  tevqKesaState s(p, nullptr);
  tev_el_estack *st = tev_err_new();
  int year = 0, month = 0;
  s.setCurrent(1, 2030, 4);
  ASSERT_EQ(s.curYearMoFallback(&year, &month, st), 0);
  EXPECT_EQ(year, 2030);
  EXPECT_EQ(month, 4);
  s.setCurrent(1, 2024, 2);
  ASSERT_EQ(s.curYearMoFallback(&year, nullptr, st), 0);
  EXPECT_EQ(year, 2024);
  tev_err_free(st);
  // Without a current period the calendar gives year and month.
  ke_start_params q;
  tevqKesaState none(q, nullptr);
  tev_el_estack *st2 = tev_err_new();
  {
    KeToday today(2026, 12, 28);
    EXPECT_EQ(none.curYearMoFallback(&year, &month, st2), 0);
    EXPECT_EQ(year, 2025);
    EXPECT_EQ(month, 12);
  }
  {
    KeToday today(2024, 3, 1);
    EXPECT_EQ(none.curYearMoFallback(&year, &month, st2), 0);
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(month, 3);
  }
  {
    // Before the earliest compiled year: a clear failure, no endless loop.
    KeToday today(1990, 1, 1);
    EXPECT_EQ(none.curYearMoFallback(&year, &month, st2), 1);
    char *t = tev_err_join(st2, "\n");
    EXPECT_NE(std::string(t).find("no payroll constants at or before 1990"), std::string::npos) << t;
    tev_free(t);
  }
  tev_err_free(st2);
}

// The constants of a period whose year this version has none for: said once
// in German, no internal error, and no constants current (the check and the
// run then refuse the period); a year with constants loads them again.
TEST(YearFallback, APeriodWithoutConstantsIsSaidOnceAndGetsNone) {
  ke_gui_app();
  ke_start_params p;
  tevqKesaState s(p, nullptr);
  KeScriptedAnswers answers;
  answers.answer(0);
  s.setCurrent(1, 2026, 12);
  EXPECT_EQ(s.initMxConst(), 2);
  EXPECT_EQ(s.currentConst(), nullptr);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("keine Konstanten 2026")))
      << answers.shown()[0].text.toStdString();
  EXPECT_EQ(s.initMxConst(), 2);
  EXPECT_EQ(answers.shown().size(), 1u) << "said once";
  s.setCurrent(1, 2025, 1);
  ASSERT_EQ(s.initMxConst(), 0);
  ASSERT_NE(s.currentConst(), nullptr);
  EXPECT_EQ(s.currentConst()->year, 2025);
  tev_err_clear(wd_err_anchor());
}

// An override file of the constants that holds another year's is refused:
// the period is not paid with that year's figures.
TEST(YearFallback, OverrideFileOfAnotherYearIsRefused) {
  ke_gui_app();
  KeTempDir home;
  ASSERT_TRUE(std::filesystem::create_directories(home.file("etc")));
  std::string other;
  for (const mx_const_xml_entry *e = mx_const_xml_tab; e->year; ++e)
    if (e->year == 2024) other.assign(e->xml, static_cast<size_t>(*e->length));
  ASSERT_FALSE(other.empty());
  ASSERT_TRUE(ke_write_file(home.file("etc/mx_const_2025.xml"), other));
  ke_start_params p;
  p.ke_home = home.path().string();
  tevqKesaState s(p, nullptr);
  s.replaceConfig(s.defaultConfig());
  ke_xml_config_module_enable(s.config(), -1, "lconst_ext");
  s.setCurrent(1, 2025, 1);
  EXPECT_EQ(s.initMxConst(), 1);
  EXPECT_EQ(s.currentConst(), nullptr);
  tev_el_estack *app = tevQApplication::instance()->estack();
  const std::string said = rightsStackText(app);
  EXPECT_NE(said.find("mxConst year 2024 doesnt match  2025"), std::string::npos) << said;
  tev_err_clear(app);
}

// Before a person group is deleted: the first employee of the period in it
// (by file name), none for an unused group, "internal error" when an
// employee file cannot be read.
TEST(PersonGroupUse, NamesTheFirstEmployeeOfTheGroup) {
  ke_gui_app();
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  auto s = ke_app_logged_in_state(env, ke_start_params());
  s->setCurrent(100, 2025, 1);
  tev_el_estack *st = tev_err_new();
  const std::string dir = s->currentZrDir();
  auto setGroup = [&](int pnr, const char *psgrp) {
    const std::string path =
        tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, dir.c_str());
    ke_xml_personal *doc = personalParse(path.c_str(), 100, st);
    ASSERT_NE(doc, nullptr) << rightsStackText(st);
    ke_xml_set_text(&doc->personal->psgrp, psgrp);
    ke_xml_set_text(&doc->personal->pnr, pnr == 1 ? "000001" : "000002");
    ASSERT_EQ(savePersonalXML(doc->personal, path.c_str(), 100, KE_PERSONAL_TYPE, st), 0)
        << rightsStackText(st);
    ke_xml_personal_free(doc);
  };
  setGroup(1, "3");
  setGroup(2, "3");
  EXPECT_EQ(s->isPsgrpUsed(3), "000001 Mustermann, Max");
  setGroup(1, "4");
  EXPECT_EQ(s->isPsgrpUsed(3), "000002 Beispiel, Erika");
  EXPECT_EQ(s->isPsgrpUsed(4), "000001 Mustermann, Max");
  EXPECT_EQ(s->isPsgrpUsed(5), "");
  // An employee file that cannot be read refuses the deletion.
  KeScriptedAnswers answers;
  answers.answer(0);
  ASSERT_TRUE(ke_write_file(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 2, 0, 0, dir.c_str()),
                            "kaputt"));
  EXPECT_EQ(s->isPsgrpUsed(5), "internal error");
  EXPECT_EQ(answers.shown().size(), 1u);
  tev_err_free(st);
  tev_err_clear(tevQApplication::instance()->estack());
}

}  // namespace
