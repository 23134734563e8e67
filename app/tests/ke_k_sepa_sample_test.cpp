// The control check's SEPA notice as a new user meets it, in a child process
// of the real main program: the sample company works with IBAN and BIC and
// gets no notice; a company not yet converted gets it, and its link "SEPA
// Assistenten" opens the conversion wizard; while the wizard cannot run, the
// link says why instead of doing nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>
#include <string>

#include "ke_app_env.h"
#include "ke_by_hand.h"
#include "ke_main.h"
#include "ke_sample.h"
#include "ke_sample_child.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_text_value.h"
#include "tevQLineEdit.h"
#include "tevQTextBrowser.h"
#include "tevqKesa.h"
#include "tevqKesaFirma.h"
#include "tevqKesaK.h"
#include "tevqKesaState.h"

namespace {

QString g_sepaSaid;
void sepaSay(const QString &text) { g_sepaSaid += text + QLatin1Char('\n'); }

// Clicks the middle of the first place where words stand in the browser.
bool sepaClickWords(QTextBrowser *tb, const QString &words) {
  QTextCursor found = tb->document()->find(words);
  if (found.isNull()) return false;
  QTextCursor mid(tb->document());
  mid.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
  tb->setTextCursor(mid);
  tb->ensureCursorVisible();
  const QPoint at = tb->cursorRect(mid).center();
  QTest::mouseClick(tb->viewport(), Qt::LeftButton, {}, at);
  QTest::qWait(0);
  return true;
}

// Opens the control check through its menu entry and clicks the notice's
// link; says what was shown.
void sepaCheckAndClick(tevqKesa *k, KeScriptedAnswers *answers) {
  QAction *check = k->findChild<QAction *>(QStringLiteral("on_k_check"));
  if (!check || !check->isEnabled()) _exit(7);
  check->trigger();
  QTest::qWait(0);
  auto *kw = qobject_cast<tevqKesaK *>(k->state()->checkWindow());
  if (!kw) _exit(8);
  for (int i = 0; i < 200 && kw->browser()->toPlainText().isEmpty(); ++i) QTest::qWait(10);
  const QString text = kw->browser()->toPlainText();
  sepaSay(QStringLiteral("notice 511: ") +
          (text.contains(QStringLiteral("511")) ? QStringLiteral("yes") : QStringLiteral("no")));
  if (!text.contains(QStringLiteral("511"))) return;
  if (!sepaClickWords(kw->browser(), QStringLiteral("SEPA Assistenten"))) _exit(6);
  for (const auto &shown : answers->shown()) sepaSay(QStringLiteral("shown: ") + shown.className);
}

TEST(KSepaSample, ConvertedCompanyGetsNoNotice) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const ke_main_hooks h = ke_sample_child_hooks([](tevqKesa *k) {
    auto *answers = new KeScriptedAnswers;
    sepaCheckAndClick(k, answers);
    fprintf(stderr, "%s", g_sepaSaid.toUtf8().constData());
    k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
  });
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0), "notice 511: no\n");
}

TEST(KSepaSample, NoticeLinkOpensTheConversionWizard) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const ke_main_hooks h = ke_sample_child_hooks([](tevqKesa *k) {
    // The sample company as one that has not been converted yet.
    ke_xml_set_text(&k->state()->currentFirma()->fl_sepa, nullptr);
    auto *answers = new KeScriptedAnswers;
    answers->run([](QDialog *d) {
      sepaSay(QStringLiteral("dialog: ") + QString::fromLatin1(d->metaObject()->className()));
      return 0;
    });
    sepaCheckAndClick(k, answers);
    fprintf(stderr, "%s", g_sepaSaid.toUtf8().constData());
    k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
  });
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
              "notice 511: yes\ndialog: tevqKesaSepaWizard\n");
}

TEST(KSepaSample, NoticeLinkWhileTheWizardCannotRunSaysWhy) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const ke_main_hooks h = ke_sample_child_hooks([](tevqKesa *k) {
    ke_xml_set_text(&k->state()->currentFirma()->fl_sepa, nullptr);
    // The company window is open: the wizard waits until it is closed.
    QWidget *firma = ke_sample_child_firma(k);
    auto *answers = new KeScriptedAnswers;
    sepaCheckAndClick(k, answers);
    for (const auto &shown : answers->shown())
      sepaSay(QStringLiteral("text: ") + shown.text.simplified());
    firma->close();
    QTest::qWait(0);
    fprintf(stderr, "%s", g_sepaSaid.toUtf8().constData());
    k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
  });
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
              "notice 511: yes\nshown: tevqKesaStdDialog\ntext: .*SEPA-Umstellungs-Assistent.*");
}

}  // namespace

namespace {

// Clicks the main window's tool button " Kontrolle " and waits for the list.
QString kToolbarCheck(tevqKesa *k) {
  QAbstractButton *b = ke_shown_button(k, QStringLiteral(" Kontrolle "));
  if (!b || !ke_click_button(b)) _exit(7);
  QTest::qWait(0);
  auto *kw = qobject_cast<tevqKesaK *>(k->state()->checkWindow());
  if (!kw) return QString();
  // A new window runs its first check once it is up.
  for (int i = 0; i < 200 && !kw->list(); ++i) QTest::qWait(10);
  return kw->browser()->toPlainText();
}

QString kSaid;

}  // namespace

// The check window stays open while the clerk mends the data: "Kontrolle" in
// the tool bar runs the check again on what changed, and a scope chosen in the
// window runs it for that scope.
TEST(KSepaSample, ToolBarCheckAndAChosenScopeRunTheCheckAgain) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const ke_main_hooks h = ke_sample_child_hooks([](tevqKesa *k) {
    KeScriptedAnswers answers;
    auto say = [](const char *what, const QString &text) {
      kSaid += QString::fromLatin1(what) +
               (text.contains(QStringLiteral("511")) ? QStringLiteral(" 511\n")
                                                     : QStringLiteral(" clean\n"));
    };
    say("first:", kToolbarCheck(k));
    auto *firma = k->state()->currentFirma();
    const std::string sepa = firma->fl_sepa ? firma->fl_sepa : "";
    ke_xml_set_text(&firma->fl_sepa, nullptr);
    say("changed:", kToolbarCheck(k));
    ke_xml_set_text(&firma->fl_sepa, sepa.c_str());
    auto *kw = qobject_cast<tevqKesaK *>(k->state()->checkWindow());
    ke_choose_in_combo(kw->scopeBox(), QStringLiteral("Firma"));
    QTest::qWait(0);
    say("scope Firma:", kw->browser()->toPlainText());
    fprintf(stderr, "%s", kSaid.toUtf8().constData());
    kw->close();
    k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
  });
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
              "first: clean\nchanged: 511\nscope Firma: clean\n");
}

// In a period already sent the menu entry of the whole check is greyed, but
// the tool bar's "Kontrolle" is offered: its click runs the check (before,
// it only beeped and left an open check window as it was).
TEST(KSepaSample, ToolBarCheckRunsInAPeriodAlreadySent) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const ke_main_hooks h = ke_sample_child_hooks([](tevqKesa *k) {
    KeScriptedAnswers answers;
    // The period as the final run leaves it (marked as sent).
    ke_xml_set_text(&k->state()->currentInfo()->ke_export, "1");
    emit k->state()->currentSynced();
    QAction *menu = k->findChild<QAction *>(QStringLiteral("on_k_check"));
    fprintf(stderr, "menu entry: %d\n", menu && menu->isEnabled());
    const QString text = kToolbarCheck(k);
    (void)text;
    auto *kw = qobject_cast<tevqKesaK *>(k->state()->checkWindow());
    // The status line says what the run found; it stays empty until one ran.
    fprintf(stderr, "checked: %d\n", kw && kw->list() && !kw->statusLine()->text().isEmpty());
    if (QWidget *kw = k->state()->checkWindow()) kw->close();
    QTest::qWait(0);
    k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
  });
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
              "menu entry: 0\nchecked: 1\n");
}

namespace {

QString kMendSaid;
void kMendSay(const QString &text) { kMendSaid += text + QLatin1Char('\n'); }

}  // namespace

// The clerk's way through a message: "Kontrolle" in the tool bar lists the
// tax number's error; its link opens the company window with the focus in
// the field; the clerk types the right number and presses "OK"; back in the
// list (the window manager makes it the active window again) the check has
// run anew and the error is gone (the list used to show the old error until
// "Kontrolle neu starten").
TEST(KCheckSample, AMessageMendedThroughItsLinkLeavesTheListCurrent) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const ke_main_hooks h = ke_sample_child_hooks([](tevqKesa *k) {
    KeScriptedAnswers answers;
    auto *firma = k->state()->currentFirma();
    ke_xml_set_text(&firma->famt->stnr, "181/815/0815");
    if (k->state()->saveFirmaXML(0) != 0) _exit(5);
    const QString first = kToolbarCheck(k);
    kMendSay(QStringLiteral("first: ") +
             (first.contains(QStringLiteral("Steuernummer")) ? QStringLiteral("039") : first));
    auto *kw = qobject_cast<tevqKesaK *>(k->state()->checkWindow());
    if (!kw || !sepaClickWords(kw->browser(), QStringLiteral("Steuernummer"))) _exit(6);
    QTest::qWait(0);
    QWidget *fw = k->state()->firmaWindow();
    if (!fw) _exit(7);
    QApplication::setActiveWindow(fw);
    QTest::qWaitForWindowActive(fw, 1000);
    QWidget *field = QApplication::focusWidget();
    auto *le = qobject_cast<QLineEdit *>(field);
    kMendSay(QStringLiteral("focus: ") + (le ? le->text() : QStringLiteral("none")));
    if (!le) _exit(8);
    QTest::keyClick(le, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(le, QStringLiteral("181/815/08155"));
    if (!ke_click_shown(fw, QStringLiteral("OK"))) _exit(9);
    QTest::qWait(10);
    QApplication::setActiveWindow(kw);
    QTest::qWaitForWindowActive(kw, 1000);
    QTest::qWait(50);
    const QString after = kw->browser()->toPlainText();
    kMendSay(QStringLiteral("after: ") +
             (after.contains(QStringLiteral("Steuernummer")) ? QStringLiteral("039")
                                                             : kw->statusLine()->text()));
    fprintf(stderr, "%s", kMendSaid.toUtf8().constData());
    kw->close();
    k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
  });
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
              "first: 039\nfocus: 181/815/0815\nafter: keine Fehler oder Hinweise gefunden\n");
}
