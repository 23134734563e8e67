// The start wizard: the choices offered by data directory and user, the
// choice handed back, Back never visible.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <memory>

#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_window_fit.h"
#include "tevqKesaRadioButton.h"
#include "tevqKesaSpool.h"
#include "tevqKesaStartWizard.h"
#include "tevqKesaStartWizardSelect.h"
#include "tevq_version.h"

namespace {

// The three rows separate the two conditions: with neither, the sample is off; an administrator
// without the sample folder may still choose it, and restoring depends on the user alone.
TEST(StartWizardTest, ChoicesDependOnSampleCompanyAndUser) {
  struct Case {
    bool sample, root;
  } cases[] = {{false, false}, {true, true}, {false, true}};
  ke_gui_app();
  for (const auto &c : cases) {
    keFakeKesa kesa;
    kesa.setRoot(c.root);
    if (c.sample) {
      ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(kesa.spool()->dirName(299998, 2025, 1))));
      // The folder was made without the spool's knowledge; sync() lets it find the sample company
      // before the wizard is built and decides what to offer.
      kesa.spool()->sync();
    }
    tevqKesaStartWizard w(&kesa);
    ASSERT_TRUE(w.constructed());
    tevqKesaStartWizardSelect *p = w.selectPage();
    // The administrator may have the sample written.
    EXPECT_EQ(p->rb_muster->isEnabled(), c.sample || c.root);
    EXPECT_EQ(p->rb_restore->isEnabled(), c.root);
    EXPECT_TRUE(p->rb_create->isChecked());
    EXPECT_EQ(p->descLabel()->text(), QStringLiteral("Neuanlage einer Firma zur Lohnabrechnung."));
    EXPECT_TRUE(w.backButton()->isHidden());
    EXPECT_EQ(w.title(p), QStringLiteral("Willkommen bei KesaOnline %1!").arg(QString::fromLatin1(ke_version())));
  }
}

TEST(StartWizardTest, NextAcceptsWithTheChoice) {
  struct Case {
    // Index into rb[] below. The choice numbers do not follow the order of the buttons: the
    // sample, button 1, gives choice 5, and import, button 2, gives 3.
    int button;  // 0 create, 1 sample, 2 import, 3 restore
    int choice;
  } cases[] = {{0, 1}, {1, 5}, {2, 3}, {3, 4}};
  ke_gui_app();
  for (const auto &c : cases) {
    keFakeKesa kesa;
    // Administrator and sample folder together make every one of the four buttons selectable, so
    // each can be clicked.
    kesa.setRoot(true);
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(kesa.spool()->dirName(299998, 2025, 1))));
    kesa.spool()->sync();
    tevqKesaStartWizard w(&kesa);
    w.show();
    tevqKesaStartWizardSelect *p = w.selectPage();
    tevqKesaRadioButton *rb[] = {p->rb_create, p->rb_muster, p->rb_import, p->rb_restore};
    ASSERT_TRUE(rb[c.button]->isVisible() && rb[c.button]->isEnabled());
    // On its round indicator (the button's middle may lie past its text).
    const int indicator = rb[c.button]->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth);
    // Half the indicator's width plus one: for a width of 16 the click lands at x = 9, at half the
    // button's height.
    QTest::mouseClick(rb[c.button], Qt::LeftButton, {}, QPoint(indicator / 2 + 1, rb[c.button]->height() / 2));
    ASSERT_TRUE(rb[c.button]->isChecked());
    EXPECT_FALSE(p->descLabel()->text().isEmpty());
    // Checking a button is not yet a choice; choice() stays 0 until "Weiter" accepts the dialog.
    EXPECT_EQ(w.choice(), 0);
    QPushButton *weiter = nullptr;
    for (QPushButton *b : w.findChildren<QPushButton *>())
      if (b->isVisible() && b->isEnabled() && b->text().remove(QLatin1Char('&')) == QStringLiteral("Weiter"))
        weiter = b;
    ASSERT_NE(weiter, nullptr);
    QTest::mouseClick(weiter, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.choice(), c.choice);
  }
}

// A person sees one "Weiter" button; clicking it (or pressing F4) goes on
// with the choice. The page fits its texts at the test font and at 11 pt.
TEST(StartWizardTest, OneWeiterButtonGoesOnWithTheChoice) {
  ke_gui_app();
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey);
    keFakeKesa kesa;
    kesa.setRoot(true);
    tevqKesaStartWizard w(&kesa);
    w.show();
    w.activateWindow();
    // A key press needs a focused widget, and focus needs an active window; without waiting, the
    // F4 round could send the key too early.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
    // Set up before the click, because the dialog may finish while the click is still being
    // handled.
    QSignalSpy done(&w, &QDialog::finished);
    QList<QPushButton *> weiter;
    for (QPushButton *b : w.findChildren<QPushButton *>())
      if (b->isVisible() && b->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Weiter")))
        weiter << b;
    ASSERT_EQ(weiter.size(), 1);
    ASSERT_TRUE(weiter.first()->isEnabled());
    QTest::mouseClick(w.selectPage()->rb_import, Qt::LeftButton);
    // The key goes to the focused widget as a real one would, or to the window if nothing has the
    // focus.
    if (byKey)
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_F4);
    else
      QTest::mouseClick(weiter.first(), Qt::LeftButton);
    // The count is tested first: wait() waits for a new signal and would time out if finished had
    // already come.
    ASSERT_TRUE(done.count() == 1 || done.wait(2000));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.choice(), 3);
  }
}

TEST(StartWizardTest, PageFitsItsTexts) {
  ke_gui_app();
  keFakeKesa kesa;
  // With the online help on, the window is measured with whatever the help adds to it.
  kesa.setOnlineHelp(true);
  // The helper gets a function that builds the window, not a finished one, so each measurement can
  // start from a new wizard. It returns the faults as text, empty if none.
  const std::string faults =
      ke_window_fit_both([&] { return std::make_unique<tevqKesaStartWizard>(&kesa); });
  EXPECT_TRUE(faults.empty()) << faults;
}

}  // namespace
