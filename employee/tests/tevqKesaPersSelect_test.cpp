// The employee chooser over three companies: two with a key-ring entry (the
// second with other employees) and one without.

#include "tevqKesaPersSelect.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QTreeWidgetItem>
#include <memory>
#include <string>
#include <vector>

#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_person_actions.h"
#include "ke_scripted_answers.h"
#include "ke_window_fit.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tevQItem.h"
#include "tevQLabel.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"

namespace {

class PersSelect : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    kesa.setCurrent(100, 2025, 2);
    kesa.setGlobals(globals.globals());
    globals.addCompanyKey(100, "Muster GmbH");
    globals.addCompanyKey(200, "Zweite GmbH");
    l_xml2_el_personal *p = a.addEmployee(3, "Cramer", "Carl");
    ke_xml_set_text(&p->ang_tt1_2010, "12345");
    p = a.addEmployee(1, "Zander", "Zoe");
    ke_xml_set_text(&p->ang_tt1_2010, "54321");
    p = a.addEmployee(2, "Albers", "Anna");  // left
    ke_xml_set_text(&p->ang_tt1_2010, "11111");
    ke_xml_set_text(&p->is_del, "1");
    a.addEmployee(4, "Berger", nullptr);     // no activity key
    p = a.addEmployee(5, "Ohne", "Gruppe");  // no person group
    ke_xml_set_text(&p->ang_tt1_2010, "22222");
    ke_xml_set_text(&p->psgrp, nullptr);
    b.addEmployee(7, "Bodo", "Bert");
    ASSERT_EQ(a.writePeriod(*kesa.spool(), 2024, 12, st), 0) << st.text();
    ASSERT_EQ(a.writePeriod(*kesa.spool(), 2025, 2, st), 0) << st.text();
    ASSERT_EQ(b.writePeriod(*kesa.spool(), 2025, 1, st), 0) << st.text();
    ASSERT_EQ(c.writePeriod(*kesa.spool(), 2025, 1, st), 0) << st.text();
    ASSERT_EQ(kesa.spool()->mkdir(kesa.spool()->dirName(400, 0, 0)), 0);  // no period
    ASSERT_EQ(kesa.spool()->sync(), 0);
    kesa.spool()->syncNames(0);
  }
  std::unique_ptr<tevqKesaPersSelect> open(int mode, int excluded) {
    auto dlg = std::make_unique<tevqKesaPersSelect>(&kesa, mode, excluded);
    QCoreApplication::processEvents();
    return dlg;
  }
  static std::vector<std::string> rows(const tevqKesaPersSelect &dlg) {
    std::vector<std::string> out;
    tevqKesaListView *lv = dlg.listView();
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
      out.push_back((lv->topLevelItem(i)->text(0) + QLatin1Char(' ') + lv->topLevelItem(i)->text(1))
                        .toStdString());
    return out;
  }
  static std::vector<std::string> firmen(const tevqKesaPersSelect &dlg) {
    std::vector<std::string> out;
    for (int i = 0; i < dlg.firmaBox()->count(); ++i)
      out.push_back(dlg.firmaBox()->itemText(i).simplified().toStdString());
    return out;
  }

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany a{100, "Muster GmbH"};
  KeFixtureCompany b{200, "Zweite GmbH"};
  KeFixtureCompany c{300, "Fremde GmbH"};
  KeFixtureStack st;
  KeErrMessages errs{ke_gui_app()};
  KeScriptedAnswers answers;
};

TEST_F(PersSelect, ActivityKeyModeListsActiveEmployeesWithKeyOfTheCurrentCompany) {
  kesa.setRunMode(TEVQ_KESA_RUN_INTERACTIVE);
  auto dlg = open(0, 1);
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("KesaOnline - Tätigkeitsschlüssel übernehmen"));
  EXPECT_FALSE(ke_can_change(dlg->firmaBox()));
  // Left (2), without activity key (4) and the excluded number (1) are not
  // offered; no person group reads as group 001. By name without settings.
  // The numbers in the six digits of the employee list.
  EXPECT_EQ(rows(*dlg), (std::vector<std::string>{"000003 Cramer, Carl", "000005 Ohne, Gruppe"}));
  EXPECT_EQ(dlg->selectedFkn(), 100);
  EXPECT_TRUE(dlg->takeButton()->isEnabled());
  ASSERT_NE(dlg->getSelected(), nullptr);
  EXPECT_STREQ(dlg->getSelected()->name, "Cramer");
  EXPECT_TRUE(errs.texts.empty());
}

TEST_F(PersSelect, MasterDataModeOffersCompaniesByKeyRingInEveryRunMode) {
  ke_xml_config *cfg = kesa.defaultConfig();
  ke_xml_set_text(&cfg->disp_ma_sort, "pnr");
  kesa.replaceConfig(cfg);
  kesa.refusePsgrp(1);
  for (int runMode : {TEVQ_KESA_RUN_INTERACTIVE, TEVQ_KESA_RUN_A}) {
    kesa.setRunMode(runMode);
    auto dlg = open(1, 0);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("KesaOnline - Stammdaten übernehmen"));
    EXPECT_EQ(ke_can_change(dlg->firmaBox()), runMode == TEVQ_KESA_RUN_INTERACTIVE);
    const std::vector<std::string> f = firmen(*dlg);
    ASSERT_EQ(f.size(), 3u);  // 400 has no period
    EXPECT_NE(f[0].find("Muster GmbH"), std::string::npos);
    EXPECT_NE(f[1].find("Zweite GmbH"), std::string::npos);
    EXPECT_NE(f[2].find("keine Zugriffsberechtigung"), std::string::npos);
    // Person group 1 refused: only the employee who counts as 001 by default
    // is gone as well; left employees are offered; by number.
    EXPECT_TRUE(rows(*dlg).empty());
    kesa.refusePsgrp(2);
  }
}

TEST_F(PersSelect, ChoosingACompanyListsItsEmployeesOnceAndNoneWithoutKey) {
  kesa.setRunMode(TEVQ_KESA_RUN_INTERACTIVE);
  ke_xml_config *cfg = kesa.defaultConfig();
  ke_xml_set_text(&cfg->disp_ma_sort, "pnr");
  kesa.replaceConfig(cfg);
  auto dlg = open(1, 0);
  EXPECT_EQ(rows(*dlg),
            (std::vector<std::string>{"000001 Zander, Zoe", "000002 Albers, Anna",
                                      "000003 Cramer, Carl", "000004 Berger", "000005 Ohne, Gruppe"}));
  const int loads = dlg->loads();
  // The company chosen as a person does: the combo clicked open, its entry
  // picked with the arrow keys in the list that drops down, and Return.
  dlg->show();
  auto choose = [&](const char *key) {
    tevqKesaComboBox *box = dlg->firmaBox();
    ASSERT_TRUE(box->isVisible() && box->isEnabled());
    int index = -1;
    for (int i = 0; i < box->count(); ++i)
      if (box->itemText(i).startsWith(QString::fromLatin1(key))) index = i;
    ASSERT_GE(index, 0) << key;
    ke_choose_in_combo(box, index);
  };
  choose("000100");
  EXPECT_EQ(dlg->loads(), loads);  // the same company is not read again
  choose("000200");
  EXPECT_EQ(dlg->selectedFkn(), 200);
  EXPECT_EQ(rows(*dlg), (std::vector<std::string>{"000007 Bodo, Bert"}));
  choose("000300");
  EXPECT_EQ(dlg->selectedFkn(), 300);
  EXPECT_TRUE(rows(*dlg).empty());
  EXPECT_FALSE(dlg->takeButton()->isEnabled());
  EXPECT_EQ(dlg->getSelected(), nullptr);
}

// The caption "Firma:" stands inside the window above its combo, greyed
// with it, at the test font and at 11 pt; the window reads whole in both modes.
TEST_F(PersSelect, CompanyCaptionStandsAboveItsComboInEitherMode) {
  kesa.setRunMode(TEVQ_KESA_RUN_INTERACTIVE);
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(ke_window_fit_both([&] { return std::make_unique<tevqKesaPersSelect>(&kesa, mode, 0); }),
              "");
    auto dlg = open(mode, 0);
    dlg->show();
    QCoreApplication::processEvents();
    const tevQLabel *caption = nullptr;
    for (const tevQLabel *l : dlg->findChildren<tevQLabel *>())
      if (l->isVisible() && l->text() == QStringLiteral("Firma:")) caption = l;
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(dlg->rect().contains(caption->geometry()));
    EXPECT_LE(caption->geometry().bottom(), dlg->firmaBox()->geometry().top());
    // The company is chosen in one mode and shown, readable, in the other.
    EXPECT_TRUE(caption->isEnabled());
    EXPECT_TRUE(dlg->firmaBox()->isEnabled());
    EXPECT_EQ(ke_can_change(dlg->firmaBox()), mode == 1);
  }
}

}  // namespace
