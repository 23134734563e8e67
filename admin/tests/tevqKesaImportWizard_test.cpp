// The import wizard: one "Weiter" a page; it, Return in a filled field and a
// chosen file all report that the import is not implemented; the chooser
// keeps its folder.

#include <gtest/gtest.h>

#include <QApplication>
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

// The visible push buttons of the wizard with the text (mnemonic left out).
QList<QPushButton *> import_wizard_buttons(QWidget *w, const QString &text) {
  QList<QPushButton *> out;
  for (QPushButton *b : w->findChildren<QPushButton *>())
    if (b->isVisible() && b->text().remove(QLatin1Char('&')) == text) out << b;
  return out;
}

// Types into the field that has the focus, as a person does.
void import_wizard_type(const QString &text, Qt::Key key = Qt::Key_unknown) {
  QWidget *focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  if (!text.isEmpty()) QTest::keyClicks(focus, text);
  if (key != Qt::Key_unknown) QTest::keyClick(focus, key);
}

TEST(ImportWizardTest, OneWeiterAPageAndEveryAttemptReportsNotImplemented) {
  ke_gui_app();
  keFakeKesa kesa;
  tevqKesaImportWizard w(&kesa);
  ASSERT_TRUE(w.constructed());
  KeScriptedAnswers answers;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
  ASSERT_EQ(QApplication::focusWidget(), w.fnamePage()->le_fname);
  EXPECT_TRUE(import_wizard_buttons(&w, QStringLiteral("Zurück")).isEmpty());
  QList<QPushButton *> weiter = import_wizard_buttons(&w, QStringLiteral("Weiter"));
  ASSERT_EQ(weiter.size(), 1);
  EXPECT_FALSE(weiter[0]->isEnabled());
  const int before = import_wizard_reports(answers);
  import_wizard_type(QString(), Qt::Key_Return);  // empty: nothing
  EXPECT_EQ(import_wizard_reports(answers), before);
  import_wizard_type(QStringLiteral("a"));
  ASSERT_TRUE(weiter[0]->isEnabled());
  import_wizard_type(QString(), Qt::Key_Return);
  EXPECT_EQ(import_wizard_reports(answers), before + 1);
  QTest::mouseClick(weiter[0], Qt::LeftButton);
  EXPECT_EQ(import_wizard_reports(answers), before + 2);
  EXPECT_EQ(w.currentPage(), w.fnamePage());  // stays on the file page
  ASSERT_TRUE(w.isVisible());

  // The key page, which no button reaches while the import is missing (the
  // file page stays), shown as the program would show it: its one "Weiter"
  // is the last step's and goes on as the file page's does, it does not
  // close the wizard.
  w.showPage(w.keyPage());
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), w.keyPage()->le_key);
  weiter = import_wizard_buttons(&w, QStringLiteral("Weiter"));
  ASSERT_EQ(weiter.size(), 1);
  EXPECT_FALSE(weiter[0]->isEnabled());
  import_wizard_type(QStringLiteral("k"));
  ASSERT_TRUE(weiter[0]->isEnabled());
  QTest::mouseClick(weiter[0], Qt::LeftButton);
  EXPECT_EQ(import_wizard_reports(answers), before + 3);
  ASSERT_TRUE(w.isVisible());
  const QList<QPushButton *> back = import_wizard_buttons(&w, QStringLiteral("Zurück"));
  ASSERT_EQ(back.size(), 1);
  ASSERT_TRUE(back[0]->isEnabled());
  QTest::mouseClick(back[0], Qt::LeftButton);
  EXPECT_EQ(w.currentPage(), w.fnamePage());
  EXPECT_EQ(import_wizard_buttons(&w, QStringLiteral("Weiter")).size(), 1);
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
    w.show();
    const int before = import_wizard_reports(answers);
    // The search picture beside the file name.
    QPushButton *search = w.fnamePage()->pb_fname;
    ASSERT_TRUE(search->isVisible() && search->isEnabled());
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(w.fnamePage()->le_fname->text(), QStringLiteral("/data/in/paket.ke2"));
    EXPECT_EQ(import_wizard_reports(answers), before + 1);
  }
  tevqKesaImportWizardFname::setChooser(nullptr);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0], QString::fromLocal8Bit(kesa.mailDir()));
  EXPECT_EQ(starts[1], QStringLiteral("/data/in"));
}

}  // namespace
