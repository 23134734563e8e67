// The recalculation window: the months it offers, the year navigation, the
// creation of a new calculation with its base and the run results, a
// cancelled question and a failure.

#include <filesystem>
#include <string>

#include <QTest>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_nb.h"
#include "ke_scripted_answers.h"
#include "ke_by_hand.h"
#include "ke_window_fit.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_ret.h"
#include "personal_files.h"
#include "tevQApplication.h"
#include "tevQLineEdit.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaListView.h"
#include "tevqKesaNb.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"

namespace {

// The company number is shared by the current period, the company fixture, file() and
// personalParse(). They have to agree, or the tests look in the folder of another company than the
// one that was written.
constexpr int kFknNb = 4711;

class TevqKesaNbTest : public ::testing::Test {
 protected:
  // The current period is 05/2025 and the files of months 1 to 5 are written, so months 1 to 4 are
  // the earlier ones the window can offer. The employee is added before the loop so that every
  // written period can contain it.
  void SetUp() override {
    ke_gui_app();
    kesa.setCurrent(kFknNb, 2025, 5);
    co.addEmployee(1, "Muster", "Max");
    for (int mo = 1; mo <= 5; ++mo)
      ASSERT_EQ(co.writePeriod(*kesa.spool(), 2025, mo, st), 0) << st.text();
    // The spool is synchronised after files were written behind its back. The tests repeat this
    // before they open a further window that has to see new files.
    ASSERT_EQ(kesa.spool()->sync(), 0);
  }
  // The error stack belongs to the application object, not to the fixture, so it is cleared here
  // to keep an error of one test out of the next.
  void TearDown() override { tev_err_clear(ke_gui_app()->estack()); }

  // The folder is that of 05/2025 for every call; month and year only go into the file name. A
  // back calculation for 12/2024 is therefore looked for in the folder of 05/2025. The employee is
  // fixed to number 1.
  std::string file(int kind, int mo, int year) const {
    std::string dir = kesa.spool()->dirName(kFknNb, 2025, 5);
    return tevqKesaSpool::fileName(kind, 1, mo, year, dir.c_str());
  }
  // "MM YYYY Art" of every row, top to bottom.
  static std::string rows(const tevqKesaNb &nb) {
    std::string s;
    for (int i = 0; i < nb.monthList()->topLevelItemCount(); ++i) {
      const QTreeWidgetItem *it = nb.monthList()->topLevelItem(i);
      s += (it->text(0) + u' ' + it->text(1) + u' ' + it->text(2) + u';').toStdString();
    }
    return s;
  }
  // The window as it is shown; a click on the month's row.
  static void show(tevqKesaNb &nb) {
    // A failed assertion leaves only this helper, not the calling test. The window has to be
    // exposed before the tests click buttons or rows in it.
    nb.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&nb));
  }
  // The month alone identifies a row because the list shows one year at a time. The click goes to
  // the viewport, since visualItemRect() gives viewport coordinates, and the last check proves
  // that the click really moved the selection.
  void select(tevqKesaNb &nb, const char *month) {
    auto found = nb.monthList()->findItems(QString::fromLatin1(month), Qt::MatchExactly, 0);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(nb.monthList()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      nb.monthList()->visualItemRect(found[0]).center());
    EXPECT_EQ(nb.monthList()->currentItem(), found[0]);
  }

  // Members are built in this order and destroyed in reverse, so the globals exist before the fake
  // main window and the company and outlive both.
  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany co{kFknNb, "Test GmbH"};
  KeFixtureStack st;
};

TEST_F(TevqKesaNbTest, WindowFitsItsTexts) {
  kesa.setOnlineHelp(true);
  // Both values of the flag are measured because it changes the texts in the list, as the year
  // navigation test shows with "Nachberechnung/Lohnsummen".
  for (const bool lsum : {false, true}) {
    SCOPED_TRACE(lsum);
    const std::string faults =
        ke_window_fit_both([&] { return std::make_unique<tevqKesaNb>(&kesa, 1, "Muster, Max", lsum); });
    EXPECT_TRUE(faults.empty()) << faults;
  }
}

TEST_F(TevqKesaNbTest, ListsTheEarlierMonthsOfThePeriodsYear) {
  tevqKesaNb nb(&kesa, 1, "Muster, Max", false);
  EXPECT_EQ(nb.windowTitle(), QStringLiteral("Neu-/Nachberechnung 0001 Muster, Max"));
  // The newest month comes first. 05 is missing because it is the current period itself.
  EXPECT_EQ(rows(nb),
            "04 2025 Neuberechnung;03 2025 Neuberechnung;02 2025 Neuberechnung;"
            "01 2025 Neuberechnung;");
  // The newest month is preselected, so "Anlegen" can work without a click in the list. The
  // pointer is asserted first because the next line uses it.
  ASSERT_NE(nb.monthList()->currentItem(), nullptr);
  EXPECT_EQ(nb.monthList()->currentItem()->text(0), QStringLiteral("04"));
  EXPECT_TRUE(nb.processButton()->isEnabled());
  // Without the module "mx2" there is no year navigation.
  EXPECT_TRUE(nb.backButton()->isHidden());
  EXPECT_TRUE(nb.yearField()->isHidden());
  // The kind stays at none until a calculation has been created; a caller can tell from it that
  // nothing was done.
  EXPECT_EQ(nb.kind(), KE_NB_KIND_NONE);

  // A month that already holds a recalculation file is not offered.
  ASSERT_TRUE(ke_write_file(file(SPOOL_FT_PERSONAL_NACH, 2, 2025), "x"));
  // The content "x" is no valid XML: the existence of the file is enough to take the month out.
  // One file is a back calculation for 02, the other a wage sum file for 04, so both kinds block a
  // month.
  ASSERT_TRUE(ke_write_file(file(SPOOL_FT_PERSONAL_LSUM, 4, 2025), "x"));
  ASSERT_EQ(kesa.spool()->sync(), 0);
  tevqKesaNb again(&kesa, 1, "Muster, Max", true);
  // Of 04, 03, 02 and 01 the blocked 04 and 02 drop out. With the flag set, months of the period's
  // own year still read plain "Neuberechnung".
  EXPECT_EQ(rows(again), "03 2025 Neuberechnung;01 2025 Neuberechnung;");
}

TEST_F(TevqKesaNbTest, YearNavigationStaysBetween2021AndThePeriodsYear) {
  // The module is switched on before the window is built; the window of the previous test, built
  // without it, hides the navigation.
  kesa.setModule("mx2", true);
  tevqKesaNb nb(&kesa, 1, "Muster, Max", true);
  show(nb);
  EXPECT_FALSE(nb.backButton()->isHidden());
  EXPECT_EQ(nb.yearField()->text(), QStringLiteral("2025"));
  EXPECT_TRUE(nb.backButton()->isEnabled());
  // The window opens on the period's own year, which is also the upper limit, so there is nothing
  // to go forward to.
  EXPECT_FALSE(nb.forwardButton()->isEnabled());

  EXPECT_TRUE(ke_click_shown(&nb, QStringLiteral("<<")));
  EXPECT_EQ(nb.yearField()->text(), QStringLiteral("2024"));
  // All twelve months of 2024 lie before 05/2025. The list is refilled on each change of year, and
  // the newest month, now 12, is selected again.
  EXPECT_EQ(nb.monthList()->topLevelItemCount(), 12);
  EXPECT_EQ(nb.monthList()->currentItem()->text(0), QStringLiteral("12"));
  EXPECT_EQ(nb.monthList()->currentItem()->text(2), QStringLiteral("Nachberechnung/Lohnsummen"));
  EXPECT_TRUE(nb.forwardButton()->isEnabled());

  // Three more steps lead from 2024 over 2023 and 2022 to the lower limit 2021.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ke_click_shown(&nb, QStringLiteral("<<")));
  EXPECT_EQ(nb.yearField()->text(), QStringLiteral("2021"));
  EXPECT_FALSE(nb.backButton()->isEnabled());
  // A click on the disabled button goes no further.
  QTest::mouseClick(ke_shown_button(&nb, QStringLiteral("<<")), Qt::LeftButton);
  EXPECT_EQ(nb.yearField()->text(), QStringLiteral("2021"));

  // Four steps lead from 2021 back to 2025, where the list shrinks from twelve rows to the four
  // earlier months again.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(ke_click_shown(&nb, QStringLiteral(">>")));
  EXPECT_EQ(nb.yearField()->text(), QStringLiteral("2025"));
  EXPECT_FALSE(nb.forwardButton()->isEnabled());
  QTest::mouseClick(ke_shown_button(&nb, QStringLiteral(">>")), Qt::LeftButton);
  EXPECT_EQ(nb.yearField()->text(), QStringLiteral("2025"));
  EXPECT_EQ(nb.monthList()->topLevelItemCount(), 4);
}

TEST_F(TevqKesaNbTest, NewCalculationWithItsBaseTakesTheRunResults) {
  // The run results are built by hand: net pay 123.45 and one automatic wage type 200 with 50.00.
  // The strings are heap copies because the tree frees them, and after the append the wage type
  // belongs to the tree too, so a single free at the end is enough.
  auto *ret = static_cast<ke_xml_ret_personal_mo *>(ke_xml_ret_personal_mo_new(nullptr, nullptr));
  ret->netto = tev_strdup("123.45");
  auto *la = static_cast<ke_xml_ret_personal_mo_auto_la *>(
      ke_xml_ret_personal_mo_auto_la_new(nullptr, nullptr));
  la->la = tev_strdup("200");
  la->betrag = tev_strdup("50.00");
  tev_xml2_el_list_append(&ret->auto_la_list, la);

  tevqKesaNb nb(&kesa, 1, "Muster, Max", false);
  show(nb);
  int asked = 0;
  // The source lends its result: the window gets a const pointer and the test keeps ownership. The
  // tree must therefore live until the click on "Anlegen" has returned, and it is freed right
  // after that.
  nb.setRetSource([&](int pnr, int mo, int year) -> const ke_xml_ret_personal_mo * {
    ++asked;
    EXPECT_EQ(pnr, 1);
    EXPECT_EQ(mo, 3);
    EXPECT_EQ(year, 2025);
    return ret;
  });
  // 04 is preselected, so the row 03 has to be clicked for the source to be asked about month 3.
  select(nb, "03");
  KeScriptedAnswers answers;
  // The answer is queued before the click because the question opens and is answered while the
  // click is still being handled.
  answers.press(QStringLiteral("Ja, anlegen"));
  EXPECT_TRUE(ke_click_shown(&nb, QStringLiteral("Anlegen")));
  ke_xml_ret_personal_mo_free(ret);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_NE(answers.shown()[0].text.indexOf(
                QStringLiteral("Neurechnung Personalnummer 0001 für Monat 03/2025 anlegen?")),
            -1)
      << answers.shown()[0].text.toStdString();
  // One creation asks the source once, although two files are written from the result.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(nb.result(), QDialog::Accepted);
  EXPECT_EQ(nb.kind(), KE_NB_KIND_NEU);
  EXPECT_EQ(nb.createdFile(), file(SPOOL_FT_PERSONAL_NEU, 3, 2025));
  ASSERT_TRUE(std::filesystem::exists(file(SPOOL_FT_PERSONAL_BASE, 3, 2025)));

  // The new calculation and its base hold the net pay and the automatic wage type.
  for (int kind : {SPOOL_FT_PERSONAL_NEU, SPOOL_FT_PERSONAL_BASE}) {
    // The loop flattens the payments into "type=amount;" text, with "-" for a missing value, so
    // that a failure prints the whole list. The text is a copy, which is why the parsed file can
    // be freed before the checks.
    ke_xml_personal *p = personalParse(file(kind, 3, 2025).c_str(), kFknNb, st);
    ASSERT_NE(p, nullptr) << st.text();
    std::string pay;
    for (xml2_list *lp = p->personal->ums_list; lp; lp = lp->next) {
      auto *u = static_cast<l_xml2_el_personal_ums *>(lp->v);
      pay += std::string(u->la ? u->la : "-") + "=" + (u->betrag ? u->betrag : "-") + ";";
    }
    ke_xml_personal_free(p);
    // The net pay reappears under wage type 080, while the automatic wage type keeps its own
    // number 200. Searching instead of comparing the whole text allows further payments in the
    // file.
    EXPECT_NE(pay.find("080=123.45;"), std::string::npos) << kind << " " << pay;
    EXPECT_NE(pay.find("200=50.00;"), std::string::npos) << kind << " " << pay;
  }
  ASSERT_EQ(kesa.spool()->sync(), 0);
  // A second window proves that the new files take effect: 03 is no longer offered.
  tevqKesaNb after(&kesa, 1, "Muster, Max", false);
  EXPECT_EQ(rows(after),
            "04 2025 Neuberechnung;02 2025 Neuberechnung;01 2025 Neuberechnung;");
}

TEST_F(TevqKesaNbTest, CancelledQuestionAndFailureKeepTheWindowOpen) {
  kesa.setModule("mx2", true);
  tevqKesaNb nb(&kesa, 1, "Muster, Max", false);
  show(nb);
  // 2024: nothing calculated, a back calculation
  EXPECT_TRUE(ke_click_shown(&nb, QStringLiteral("<<")));
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("Nein, Abbruch"));
  // Return in the list asks the same kind of question as "Anlegen", here for the preselected month
  // 12/2024.
  QTest::keyClick(nb.monthList(), Qt::Key_Return);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].buttons,
            (QStringList{QStringLiteral("Ja, anlegen"), QStringLiteral("Nein, Abbruch")}));
  EXPECT_NE(answers.shown()[0].text.indexOf(QStringLiteral("Nachberechnung Personalnummer 0001")),
            -1);
  // Declining leaves no trace: no kind, no accepted result and no file.
  EXPECT_EQ(nb.kind(), KE_NB_KIND_NONE);
  EXPECT_NE(nb.result(), QDialog::Accepted);
  EXPECT_FALSE(std::filesystem::exists(file(SPOOL_FT_PERSONAL_NACH, 12, 2024)));

  // An employee without a master file: the internal error, the window stays.
  tevqKesaNb none(&kesa, 9, "Niemand", false);
  // Employee 9 was never added to the company, so the spool has no file to start the calculation
  // from.
  show(none);
  answers.answer(QDialog::Accepted);
  EXPECT_TRUE(ke_click_shown(&none, QStringLiteral("Anlegen")));
  // The answers object collects the dialogs of both windows. Entry 0 is the declined question and
  // entry 1 the error, so the second window failed without asking first.
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_NE(answers.shown()[1].text.indexOf(QStringLiteral("Ooops! interner fehler bei:")), -1);
  EXPECT_NE(answers.shown()[1].text.indexOf(QStringLiteral("process() fails")), -1)
      << answers.shown()[1].text.toStdString();
  EXPECT_EQ(none.kind(), KE_NB_KIND_NONE);
  EXPECT_NE(none.result(), QDialog::Accepted);
}

}  // namespace
