// The list of wizards: which rows the employee and the company window get,
// the description of the current row, and that the chosen wizard runs and the
// list closes after it.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeWidgetItem>
#include <string>
#include <vector>

#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_xml_firma.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersSv23cWizard.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaWizardList.h"

namespace {

std::vector<int> g_wizardListRun;
void wizardListRecord(tevqKesaIf *, const tevq_kesa_wizard_list_row &row) {
  g_wizardListRun.push_back(row.id);
}

class WizardList : public ::testing::Test {
 protected:
  WizardList() {
    ke_gui_app();
    kesa.setCurrent(100, 2025, 3);
    g_wizardListRun.clear();
  }
  ~WizardList() override { tevqKesaWizardList::setRunner(nullptr); }
  static std::vector<std::string> captions(const tevqKesaWizardList &l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.listView()->topLevelItemCount(); ++i)
      out.push_back(l.listView()->topLevelItem(i)->text(0).toStdString());
    return out;
  }

  keFakeKesa kesa;
};

TEST_F(WizardList, RowsByWindowAndModule) {
  {
    tevqKesaWizardList l(nullptr, &kesa, false);
    EXPECT_EQ(captions(l), (std::vector<std::string>{"Firmenwagen zur privaten Nutzung",
                                                     "Jobfahrrad zur privaten Nutzung"}));
    EXPECT_EQ(l.listView()->currentItem(), l.listView()->topLevelItem(0));
    EXPECT_TRUE(l.descLabel()->text().contains(QStringLiteral("eines Firmenwagens")));
    l.listView()->setCurrentItem(l.listView()->topLevelItem(1));
    EXPECT_TRUE(l.descLabel()->text().contains(QStringLiteral("eines Jobrades")));
  }
  kesa.setModule("ass_ms", true);
  kesa.setModule("ass_23c", true);
  kesa.setModule("bav", true);
  {
    tevqKesaWizardList l(nullptr, &kesa, false);
    EXPECT_EQ(captions(l),
              (std::vector<std::string>{"BAV", "Firmenwagen zur privaten Nutzung",
                                        "Jobfahrrad zur privaten Nutzung", "Mutterschaftsgeld",
                                        "SV-pflichtiges Einkommen nach Par.23C"}));
  }
  tevqKesaWizardList company(nullptr, &kesa, true);
  EXPECT_EQ(captions(company), (std::vector<std::string>{"Kontierung"}));
  EXPECT_EQ(company.listView()->currentItem(), company.listView()->topLevelItem(0));
  // Descriptions with umlauts as the user reads them.
  EXPECT_TRUE(company.descLabel()->text().contains(QStringLiteral("ermöglicht die korrekte")))
      << company.descLabel()->text().toStdString();
}

TEST_F(WizardList, StartRunsTheChosenWizardAndClosesTheList) {
  tevqKesaWizardList::setRunner(wizardListRecord);
  {
    // The company-car wizard comes after its conditional notice.
    tevqKesaWizardList l(nullptr, &kesa, false);
    l.startButton()->click();
    EXPECT_EQ(g_wizardListRun, std::vector<int>{1});
    ASSERT_EQ(kesa.infos.size(), 1u);
    EXPECT_EQ(kesa.infos[0].first, TEVQ_KESA_CINFO_CAR_WIZARD);
    EXPECT_EQ(l.result(), QDialog::Accepted);
  }
  {
    // Return and double click start the current row like "Start".
    tevqKesaWizardList l(nullptr, &kesa, false);
    QTreeWidgetItem *bike = l.listView()->topLevelItem(1);
    l.listView()->setCurrentItem(bike);
    emit l.listView()->returnPressed(bike);
    emit l.listView()->itemDoubleClicked(bike, 0);
    EXPECT_EQ(g_wizardListRun, (std::vector<int>{1, 10, 10}));
    EXPECT_EQ(kesa.infos.size(), 1u);  // only the car wizard has the notice
  }
}

TEST_F(WizardList, TheSection23cWizardRunsFromTheList) {
  kesa.setModule("ass_23c", true);
  tevqKesaWizardList l(nullptr, &kesa, false);
  QTreeWidgetItem *item = l.listView()->findItems(
      QStringLiteral("SV-pflichtiges Einkommen nach Par.23C"), Qt::MatchExactly)[0];
  l.listView()->setCurrentItem(item);
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("Ende"));
  l.startButton()->click();
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaPersSv23cWizard"));
  EXPECT_EQ(l.result(), QDialog::Accepted);
  EXPECT_FALSE(l.isVisible());
}

TEST_F(WizardList, BenefitWizardsOpenOnlyForASelectedEmployee) {
  // No employee selected: the guard explains and neither wizard opens.
  for (int row : {0, 1}) {
    tevqKesaWizardList l(nullptr, &kesa, false);
    l.listView()->setCurrentItem(l.listView()->topLevelItem(row));
    KeScriptedAnswers answers;
    answers.answer(0);
    l.startButton()->click();
    ASSERT_EQ(answers.shown().size(), 1u) << row;
    EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Mitarbeiter"))) << row;
    EXPECT_EQ(l.result(), QDialog::Accepted);
  }
}

TEST_F(WizardList, TheCompanyPensionWizardRunsAfterItsGuard) {
  kesa.setModule("bav", true);
  tevqKesaWizardList l(nullptr, &kesa, false);
  QTreeWidgetItem *item =
      l.listView()->findItems(QStringLiteral("BAV"), Qt::MatchExactly)[0];
  l.listView()->setCurrentItem(item);
  KeScriptedAnswers answers;
  // No employee selected: a notice instead of the wizard.
  answers.answer(0);
  l.startButton()->click();
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_NE(answers.shown()[0].className, QStringLiteral("tevqKesaPersBavWizard"));

  kesa.setCurrentPnr(1);
  tevqKesaWizardList l2(nullptr, &kesa, false);
  l2.listView()->setCurrentItem(
      l2.listView()->findItems(QStringLiteral("BAV"), Qt::MatchExactly)[0]);
  answers.press(QStringLiteral("Abbrechen"));
  l2.startButton()->click();
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_EQ(answers.shown()[1].className, QStringLiteral("tevqKesaPersBavWizard"));
  EXPECT_EQ(answers.shown()[1].title, QStringLiteral("BAV / Schritt 1 von 5"));
  EXPECT_EQ(l2.result(), QDialog::Accepted);
}

TEST_F(WizardList, TheMaternityWizardRunsAfterTheBenefitGuard) {
  kesa.setModule("ass_ms", true);
  const auto choose = [](tevqKesaWizardList &l) {
    l.listView()->setCurrentItem(
        l.listView()->findItems(QStringLiteral("Mutterschaftsgeld"), Qt::MatchExactly)[0]);
  };
  KeScriptedAnswers answers;
  // No employee selected: a notice instead of the wizard.
  answers.answer(0);
  tevqKesaWizardList l(nullptr, &kesa, false);
  choose(l);
  l.startButton()->click();
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Mitarbeiter")));

  KeFixtureGlobals globals;
  globals.addCompanyKey(100, "Muster GmbH");
  KeFixtureCompany company{100, "Muster GmbH"};
  company.addEmployee(1, "Albers", "Anna");
  KeFixtureStack st;
  kesa.setGlobals(globals.globals());
  kesa.setCurrentFirma(company.firma());
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 3, st), 0) << st.text();
  kesa.setCurrentPnr(1);
  tevqKesaWizardList l2(nullptr, &kesa, false);
  choose(l2);
  answers.press(QStringLiteral("Abbrechen"));
  l2.startButton()->click();
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_EQ(answers.shown()[1].className, QStringLiteral("tevqKesaPersMsWizard"));
  EXPECT_EQ(answers.shown()[1].title, QStringLiteral("Mutterschaftsgeld-Assistent / 1 von 5"));
}

}  // namespace

namespace {

TEST_F(WizardList, TheAccountAssignmentWizardRunsFromTheCompanyList) {
  // No company record: the wizard does not open.
  {
    KeScriptedAnswers answers;
    answers.answer(0);
    tevqKesaWizardList l(nullptr, &kesa, true);
    l.startButton()->click();
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_NE(answers.shown()[0].className, QStringLiteral("tevqKesaKrWizard"));
    EXPECT_EQ(l.result(), QDialog::Accepted);
  }
  l_xml2_el_firma *firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  kesa.setCurrentFirma(firma);
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("Abbrechen"));
  tevqKesaWizardList l(nullptr, &kesa, true);
  l.startButton()->click();
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaKrWizard"));
  EXPECT_EQ(answers.shown()[0].title, QStringLiteral("Kontierungsassistent"));
  EXPECT_EQ(l.result(), QDialog::Accepted);
  kesa.setCurrentFirma(nullptr);
  l_xml2_el_firma_free(firma);
}

}  // namespace
