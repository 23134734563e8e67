// The list of wizards: which rows the employee and the company window get,
// the description of the current row, and that the chosen wizard runs and the
// list closes after it.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTreeWidgetItem>
#include <string>
#include <vector>

#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_xml_firma.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_by_hand.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersSv23cWizard.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaWizardList.h"

namespace {

std::vector<int> g_wizardListRun;
void wizardListRecord(tevqKesaIf *, const tevq_kesa_wizard_list_row &row) {
  g_wizardListRun.push_back(row.id);
}

// Employee 1 of company 100 stored in the period's folder and selected, for
// the wizards whose guard reads the employee's master file.
struct StoredEmployee {
  explicit StoredEmployee(keFakeKesa &kesa) {
    globals.addCompanyKey(100, "Muster GmbH");
    company.addEmployee(1, "Albers", "Anna");
    KeFixtureStack st;
    kesa.setGlobals(globals.globals());
    kesa.setCurrentFirma(company.firma());
    EXPECT_EQ(company.writePeriod(*kesa.spool(), 2025, 3, st), 0) << st.text();
    kesa.setCurrentPnr(1);
  }
  KeFixtureGlobals globals;
  KeFixtureCompany company{100, "Muster GmbH"};
};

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

  // The list as the window shows it.
  static void show(tevqKesaWizardList &l) {
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
  }
  // A click on the row with this caption makes it the current one.
  static void clickRow(tevqKesaWizardList &l, const QString &caption) {
    const QList<QTreeWidgetItem *> items = l.listView()->findItems(caption, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << caption.toStdString();
    QTest::mouseClick(l.listView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      l.listView()->visualItemRect(items[0]).center());
    EXPECT_EQ(l.listView()->currentItem(), items[0]) << caption.toStdString();
  }
  // Shown, the row clicked (none: the first row stays current), "Start" clicked.
  static void start(tevqKesaWizardList &l, const QString &caption = QString()) {
    show(l);
    if (!caption.isEmpty()) clickRow(l, caption);
    EXPECT_TRUE(ke_click_shown(&l, QStringLiteral("Start")));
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
    show(l);
    clickRow(l, QStringLiteral("Jobfahrrad zur privaten Nutzung"));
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
    start(l);
    EXPECT_EQ(g_wizardListRun, std::vector<int>{1});
    ASSERT_EQ(kesa.infos.size(), 1u);
    EXPECT_EQ(kesa.infos[0].first, TEVQ_KESA_CINFO_CAR_WIZARD);
    EXPECT_EQ(l.result(), QDialog::Accepted);
  }
  {
    // Return and double click start the current row like "Start".
    const QString bike = QStringLiteral("Jobfahrrad zur privaten Nutzung");
    tevqKesaWizardList l(nullptr, &kesa, false);
    show(l);
    clickRow(l, bike);
    QTest::keyClick(l.listView(), Qt::Key_Return);
    EXPECT_EQ(l.result(), QDialog::Accepted);
    EXPECT_FALSE(l.isVisible());
    tevqKesaWizardList l2(nullptr, &kesa, false);
    show(l2);
    QTreeWidgetItem *row = l2.listView()->findItems(bike, Qt::MatchExactly).value(0);
    ASSERT_NE(row, nullptr);
    // A double click is a click and a second press at the same place.
    const QPoint at = l2.listView()->visualItemRect(row).center();
    QTest::mouseClick(l2.listView()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(l2.listView()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(l2.result(), QDialog::Accepted);
    EXPECT_EQ(g_wizardListRun, (std::vector<int>{1, 10, 10}));
    EXPECT_EQ(kesa.infos.size(), 1u);  // only the car wizard has the notice
  }
}

TEST_F(WizardList, TheSection23cWizardRunsFromTheList) {
  kesa.setModule("ass_23c", true);
  tevqKesaWizardList l(nullptr, &kesa, false);
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("Ende"));
  start(l, QStringLiteral("SV-pflichtiges Einkommen nach Par.23C"));
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaPersSv23cWizard"));
  EXPECT_EQ(l.result(), QDialog::Accepted);
  EXPECT_FALSE(l.isVisible());
}

TEST_F(WizardList, BenefitWizardsOpenOnlyForASelectedEmployee) {
  // No employee selected: the guard explains and neither wizard opens.
  for (int row : {0, 1}) {
    tevqKesaWizardList l(nullptr, &kesa, false);
    KeScriptedAnswers answers;
    answers.answer(0);
    start(l, l.listView()->topLevelItem(row)->text(0));
    ASSERT_EQ(answers.shown().size(), 1u) << row;
    EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Mitarbeiter"))) << row;
    EXPECT_EQ(l.result(), QDialog::Accepted);
  }
}

TEST_F(WizardList, TheCompanyPensionWizardRunsAfterItsGuard) {
  kesa.setModule("bav", true);
  tevqKesaWizardList l(nullptr, &kesa, false);
  KeScriptedAnswers answers;
  // No employee selected: a notice instead of the wizard.
  answers.answer(0);
  start(l, QStringLiteral("BAV"));
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_NE(answers.shown()[0].className, QStringLiteral("tevqKesaPersBavWizard"));

  // The guard reads the employee's master file of the period.
  StoredEmployee stored(kesa);
  tevqKesaWizardList l2(nullptr, &kesa, false);
  answers.press(QStringLiteral("Abbrechen"));
  start(l2, QStringLiteral("BAV"));
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_EQ(answers.shown()[1].className, QStringLiteral("tevqKesaPersBavWizard"));
  EXPECT_EQ(answers.shown()[1].title, QStringLiteral("BAV / Schritt 1 von 5"));
  EXPECT_EQ(l2.result(), QDialog::Accepted);
}

TEST_F(WizardList, TheMaternityWizardRunsAfterTheBenefitGuard) {
  kesa.setModule("ass_ms", true);
  const QString maternity = QStringLiteral("Mutterschaftsgeld");
  KeScriptedAnswers answers;
  // No employee selected: a notice instead of the wizard.
  answers.answer(0);
  tevqKesaWizardList l(nullptr, &kesa, false);
  start(l, maternity);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Mitarbeiter")));

  StoredEmployee stored(kesa);
  tevqKesaWizardList l2(nullptr, &kesa, false);
  answers.press(QStringLiteral("Abbrechen"));
  start(l2, maternity);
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
    start(l);
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_NE(answers.shown()[0].className, QStringLiteral("tevqKesaKrWizard"));
    EXPECT_EQ(l.result(), QDialog::Accepted);
  }
  l_xml2_el_firma *firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  kesa.setCurrentFirma(firma);
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("Abbrechen"));
  tevqKesaWizardList l(nullptr, &kesa, true);
  start(l);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaKrWizard"));
  EXPECT_EQ(answers.shown()[0].title, QStringLiteral("Kontierungsassistent"));
  EXPECT_EQ(l.result(), QDialog::Accepted);
  kesa.setCurrentFirma(nullptr);
  l_xml2_el_firma_free(firma);
}

}  // namespace
