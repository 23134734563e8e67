// The import wizard: Next, Return in a filled field and a chosen file all
// report that the import is not implemented; the chooser keeps its folder.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tevqKesaImportWizard.h"
#include "tevqKesaImportWizardFname.h"
#include "tevqKesaImportWizardKey.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButtonPixmap.h"

namespace {

// Error dialogs shown that name the missing import.
int import_wizard_reports(const KeScriptedAnswers &answers) {
  int n = 0;
  for (const auto &s : answers.shown())
    if (s.text.contains(QStringLiteral("not yet implemented()"))) n++;
  return n;
}

TEST(ImportWizardTest, EveryAttemptReportsNotImplemented) {
  ke_gui_app();
  keFakeKesa kesa;
  tevqKesaImportWizard w(&kesa);
  ASSERT_TRUE(w.constructed());
  tevqKesaImportWizardFname *p = w.fnamePage();
  KeScriptedAnswers answers;
  EXPECT_TRUE(w.backButton()->isHidden());
  EXPECT_FALSE(w.nextButton()->isEnabled());
  const int before = import_wizard_reports(answers);
  QTest::keyClick(p->le_fname, Qt::Key_Return);  // empty: nothing
  EXPECT_EQ(import_wizard_reports(answers), before);
  QTest::keyClicks(p->le_fname, QStringLiteral("a"));
  EXPECT_TRUE(w.nextButton()->isEnabled());
  QTest::keyClick(p->le_fname, Qt::Key_Return);
  EXPECT_EQ(import_wizard_reports(answers), before + 1);
  QMetaObject::invokeMethod(&w, "next");
  EXPECT_EQ(import_wizard_reports(answers), before + 2);
  EXPECT_EQ(w.currentPage(), p);  // stays on the file page
}

TEST(ImportWizardTest, ChooserReportsAndRemembersItsFolder) {
  ke_gui_app();
  keFakeKesa kesa;
  std::vector<QString> starts;
  tevqKesaImportWizardFname::setChooser([&](QWidget *, const QString &start, const QString &filter) {
    starts.push_back(start);
    EXPECT_EQ(filter, QStringLiteral("*.ke2;;*.*"));
    return QStringLiteral("/data/in/paket.ke2");
  });
  KeScriptedAnswers answers;
  for (int i = 0; i < 2; i++) {
    tevqKesaImportWizard w(&kesa);
    const int before = import_wizard_reports(answers);
    w.fnamePage()->pb_fname->click();
    EXPECT_EQ(w.fnamePage()->le_fname->text(), QStringLiteral("/data/in/paket.ke2"));
    EXPECT_EQ(import_wizard_reports(answers), before + 1);
  }
  tevqKesaImportWizardFname::setChooser(nullptr);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0], QString::fromLocal8Bit(kesa.mailDir()));
  EXPECT_EQ(starts[1], QStringLiteral("/data/in"));
}

}  // namespace
