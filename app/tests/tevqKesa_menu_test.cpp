// The main window's menus, keys and navigation on the sample data directory,
// each run in a child process: the enabled entries follow the open windows,
// Ctrl+K in a page starts the control check, navigation numbers reach the
// company and employee windows, Alt+F opens the company window.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include "ke_app_env.h"
#include "ke_key_text.h"
#include "ke_xml_config_module.h"
#include "ke_main.h"
#include "ke_sample_child.h"
#include "ke_scripted_answers.h"
#include "tevqKesa.h"
#include "tevQDialog.h"
#include "tev_mem.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevqKesaKNav.h"
#include "tevqKesaNav.h"
#include "tevqKesaDialog.h"
#include "tevqKesaEventNav.h"
#include "tevqKesaState.h"
#include "tevqKesaLogin.h"
#include "ke_sample.h"
#include "ke_fixture_company.h"
#include "tevq_std.h"

namespace {

// The company window of the test: takes the navigation numbers 12 and 13.
class TestFirma : public tevqKesaDialog {
 public:
  // With this as the context object, Qt drops the connection when the window is destroyed, so a
  // closed company window no longer answers navigation events.
  TestFirma(QWidget *parent, tevqKesaIf *kesa) : tevqKesaDialog(parent, kesa, "firma") {
    connect(kesa, &tevqKesaIf::navigateToFirma, this, [this](tevqKesaEventNav *e) {
      fprintf(stderr, "firma got: %s\n", e->aw);
      // Setting taker is how a window reports that it accepts a number. For "77" the line above
      // still prints "firma got: 77", but taker stays as it was, which is the case of a number
      // that no page takes.
      if (!strcmp(e->aw, "12") || !strcmp(e->aw, "13")) e->taker = this;
    });
  }
};

// The factory is handed over as a plain function pointer, so it cannot capture anything. What a
// test window needs beyond parent and kesa has to come from globals such as g_firmaMayClose.
QWidget *makeFirma(QWidget *parent, tevqKesaIf *kesa) { return new TestFirma(parent, kesa); }

// A company window holding input: asked to close, it says whether it may.
bool g_firmaMayClose = false;
class HoldingFirma : public tevqKesaDialog {
 public:
  HoldingFirma(QWidget *parent, tevqKesaIf *kesa) : tevqKesaDialog(parent, kesa, "firma") {}
  bool closeOk() override {
    fprintf(stderr, "firma asked: %s\n", g_firmaMayClose ? "yes" : "no");
    // The answer is read afresh at each request, so the test can switch one and the same open
    // window from refusing to agreeing. The line printed before it shows in the expected output
    // that the window was really asked.
    return g_firmaMayClose;
  }
};

QWidget *makeHoldingFirma(QWidget *parent, tevqKesaIf *kesa) {
  return new HoldingFirma(parent, kesa);
}

bool enabled(tevqKesa *k, const char *name) {
  QAction *a = k->findChild<QAction *>(QString::fromLatin1(name));
  // A name that no action carries gives false, just like a disabled entry. An expected 0 therefore
  // does not prove that the entry exists; the tests pair it with a 1 for the same name at another
  // moment.
  return a && a->isEnabled();
}

void say(const char *fmt, const char *a = "", int n = 0) {
  // The arguments always go in the order string, number. A format that prints only a number must
  // therefore begin with %s to use up the string, as in "pers open: %s%d"; a bare %d would read
  // the pointer. A format with only %s is fine, as printf ignores surplus arguments.
  fprintf(stderr, fmt, a, n);
  fputc('\n', stderr);
}

class MainMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    // In the "fast" style the child is forked from the running test and goes straight on with the
    // statement. It sees env, prog and the hooks as the test has set them up, and what it changes
    // in memory never reaches the parent.
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_TRUE(env.writeSample());
  }
  KeAppEnv env;
  const std::string prog = KeAppEnv::programDir();
};

TEST_F(MainMenus, EntriesFollowTheOpenWindowsAndCtrlKInAPageStartsTheCheck) {
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    // A window left open would keep the program running: end the child.
    QTimer::singleShot(60000, k, [] { _exit(9); });
    // The delay of 0 puts the steps off until the event loop runs, after the shown hook has
    // returned. Windows, key presses and the end of the program are then handled as in normal use.
    QTimer::singleShot(0, k, [k] {
      tevqKesaState *s = k->state();
      say("start: complete %s%d", "", enabled(k, "complete"));
      say("start: check %s%d", "", enabled(k, "on_k_check"));
      k->findChild<QAction *>(QStringLiteral("on_edit_personal"))->trigger();
      QTest::qWait(0);
      auto *pers = qobject_cast<QDialog *>(s->persWindow());
      say("pers open: %s%d", "", pers != nullptr);
      say("caption: %s", k->windowTitle().toLatin1().constData());
      say("open: complete %s%d", "", enabled(k, "complete"));
      // Beenden through the rules although its entry is disabled: refused.
      say("run complete: %s%d", "", k->runCommand(KE_CMD_COMPLETE));
      // The connection has to stand before the key press, or the signal would pass unseen. The
      // expected line "check started: 0 0 0" shows scope, pnr and mo as the signal delivers them.
      QObject::connect(s, &tevqKesaState::checkStarted, k,
                       [](int scope, int pnr, int mo) {
                         fprintf(stderr, "check started: %d %d %d\n", scope, pnr, mo);
                       });
      // Qt matches shortcuts against the active window. Without the activation and the wait,
      // Ctrl+K might not reach the shortcut, because the main window could still be the active
      // one.
      pers->activateWindow();
      (void)QTest::qWaitForWindowActive(pers);
      QTest::keyClick(pers, Qt::Key_K, Qt::ControlModifier);
      say("check window: %s%d", "", s->checkWindow() != nullptr);
      pers->close();
      QTest::qWait(0);
      say("pers closed: %s%d", "", s->persWindow() == nullptr);
      // The entry is enabled again only once the employee window is gone. That matters for the
      // next step too: trigger() does nothing on a disabled action, and the child would run on
      // until the timer ends it with code 9.
      say("closed: complete %s%d", "", enabled(k, "complete"));
      k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
    });
  };
  EXPECT_EXIT(
      {
        KeScriptedAnswers answers;
        ke_app_run_main({"-o", prog, "-O", env.dataDir()}, &h);
      },
      ::testing::ExitedWithCode(0),
      "start: complete 1\nstart: check 1\npers open: 1\n"
      "caption: t.e.v. KesaOnline - Bearbeiten 000100 / Muster GmbH 01.2025\n"
      "open: complete 0\nrun complete: 0\n"
      "check started: 0 0 0\ncheck window: 1\npers closed: 1\nclosed: complete 1");
}

TEST_F(MainMenus, NavigationNumbersReachTheCompanyAndEmployeeWindows) {
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    // A window left open would keep the program running: end the child.
    QTimer::singleShot(60000, k, [] { _exit(9); });
    QTimer::singleShot(0, k, [k] {
      tevqKesaState *s = k->state();
      // The factory must be in place before the first event, since hdlNav() opens the company
      // window by itself. It is set on the class, not on the object s, so it holds for the rest of
      // this child process.
      tevqKesaState::setFirmaWindowFactory(&makeFirma);
      QObject::connect(s, &tevqKesaIf::navigateToPnr, k, [](tevqKesaEventNav *e) {
        fprintf(stderr, "pers got: %s %d\n", e->aw, e->pnr);
        // Address 1 is no object. It serves only as a value other than null that marks the number
        // as taken, so taker may be compared with null here but never dereferenced.
        if (!strcmp(e->aw, "5")) e->taker = reinterpret_cast<tevqKesaDialog *>(1);
      });
      // The number and the employee travel together in the event: "12" with 0 is expected at the
      // company window, while "3" with 1 further down arrives at the employee listener as "pers
      // got: 3 1".
      tevqKesaEventNav a("12", 0, -1);
      s->hdlNav(&a);
      say("firma after 12: %s%d", "", s->firmaWindow() != nullptr);
      tevqKesaEventNav b("77", 0, -1);
      s->hdlNav(&b);
      say("firma after 77: %s%d", "", s->firmaWindow() != nullptr);
      // A number no page takes leaves a company window opened for it open.
      qobject_cast<tevQDialog *>(s->firmaWindow())->close();
      // The wait lets the pending events of the close run, so that the next event meets a state
      // without the company window and has to open a new one.
      QTest::qWait(0);
      tevqKesaEventNav c("77", 0, -1);
      s->hdlNav(&c);
      QTest::qWait(0);
      say("firma after closed 77: %s%d", "", s->firmaWindow() != nullptr);
      // Nobody takes "3", as the listener above accepts only "5". The expected "pers after 3: 1"
      // says that the employee window opens all the same.
      tevqKesaEventNav d("3", 1, -1);
      s->hdlNav(&d);
      QTest::qWait(0);
      say("pers after 3: %s%d", "", s->persWindow() != nullptr);
      tevqKesaEventNav e("5", 2, -1);
      s->hdlNav(&e);
      say("pers after 5: %s%d", "", s->persWindow() != nullptr);
      // The printed value is the result of the comparison. The expected "pnr: 1" means that some
      // employee is selected, not that it is employee 1.
      say("pnr: %s%d", "", s->currentPnr() >= 0);
      // Alt+F in the main window: the company window (not the menu).
      qobject_cast<tevQDialog *>(s->persWindow())->close();
      QTest::qWait(0);
      k->activateWindow();
      (void)QTest::qWaitForWindowActive(k);
      QTest::keyClick(k, Qt::Key_F, Qt::AltModifier);
      say("alt+f: %s%d", "", s->firmaWindow() != nullptr);
      qobject_cast<tevQDialog *>(s->firmaWindow())->close();
      QTest::qWait(0);
      // A check-message path opens the employee window on its employee.
      auto *path = static_cast<tevqKesaKNav *>(tev_calloc(1, sizeof(tevqKesaKNav)));
      auto *s1 = static_cast<tevqKesaKNavEl *>(tev_calloc(1, sizeof(tevqKesaKNavEl)));
      auto *s2 = static_cast<tevqKesaKNavEl *>(tev_calloc(1, sizeof(tevqKesaKNavEl)));
      s1->tag = tev_strdup("PERSONAL");
      s2->tag = tev_strdup("PERSONAL");
      // Only the second element has a key. The path reads PERSONAL, then PERSONAL with key 2, and
      // the expected result is "path pnr: 2".
      s2->key = tev_strdup("2");
      s1->next = s2;
      path->first = s1;
      // The path still belongs to the test after the call, which is why the loop below frees it.
      // The wait comes first, so that events raised by the navigation are handled while the path
      // still exists.
      s->navigateTo(path);
      QTest::qWait(0);
      say("path pnr: %s%d", "", s->currentPnr());
      while (tevqKesaKNavEl *e = path->first) {
        // The head is moved on before the element is freed, because e->next cannot be read
        // afterwards.
        path->first = e->next;
        tev_free(e->tag);
        tev_free(e->key);
        tev_free(e);
      }
      tev_free(path);
      qobject_cast<tevQDialog *>(s->persWindow())->close();
      QTest::qWait(0);
      k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
    });
  };
  EXPECT_EXIT(
      {
        KeScriptedAnswers answers;
        ke_app_run_main({"-o", prog, "-O", env.dataDir()}, &h);
      },
      ::testing::ExitedWithCode(0),
      "firma got: 12\n.*firma after 12: 1\nfirma got: 77\nfirma after 77: 1\n"
      "firma got: 77\nfirma after closed 77: 1\n"
      "pers got: 3 1\n.*pers after 3: 1\npers got: 5 2\n.*pers after 5: 1\npnr: 1\n.*"
      "alt\\+f: 1\npath pnr: 2");
}

TEST_F(MainMenus, EveryWayToEndAsksTheOpenWindowsAndStaysWhenOneRefuses) {
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    QTimer::singleShot(60000, k, [] { _exit(9); });
    QTimer::singleShot(0, k, [k] {
      tevqKesaState *s = k->state();
      tevqKesaState::setFirmaWindowFactory(&makeHoldingFirma);
      // Both windows are open before the first attempt to end. The expected lines then read "main
      // 1 firma 1 pers 0" after every way: a refusal by the company window keeps the main window
      // and itself, but not the employee window.
      s->openFirmaWindow();
      s->on_edit_personal();
      QTest::qWait(0);
      auto stillOpen = [k, s](const char *way) {
        // Waiting before the print makes sure that a close still under way has finished; otherwise
        // a window about to vanish could be reported as open.
        QTest::qWait(0);
        fprintf(stderr, "after %s: main %d firma %d pers %d\n", way, k->isVisible(),
                s->firmaWindow() != nullptr, s->persWindow() != nullptr);
      };
      // "Beenden", "Pause", the navigation command "ende", the close button.
      k->complete();
      stillOpen("Beenden");
      k->pause();
      stillOpen("Pause");
      // "ende" uses the same field of the event as the navigation numbers, so this way to end runs
      // through hdlNav() and not through a menu entry.
      tevqKesaEventNav ende("ende", 0, -1);
      s->hdlNav(&ende);
      stillOpen("ende");
      // close() is what the button of the window frame leads to. A refusal has to stop the close
      // event, so isVisible() still gives 1 afterwards.
      k->close();
      stillOpen("close");
      // The window agrees now: both windows close and the program ends.
      g_firmaMayClose = true;
      // complete() is called as a method, as above, because trigger() on the menu entry would do
      // nothing while the entry is disabled. This time the window is asked once more, prints
      // "yes", and the child can end with code 0.
      k->complete();
    });
  };
  EXPECT_EXIT(
      {
        KeScriptedAnswers answers;
        ke_app_run_main({"-o", prog, "-O", env.dataDir()}, &h);
      },
      ::testing::ExitedWithCode(0),
      "firma asked: no\nafter Beenden: main 1 firma 1 pers 0\n"
      "firma asked: no\nafter Pause: main 1 firma 1 pers 0\n"
      "firma asked: no\nafter ende: main 1 firma 1 pers 0\n"
      "firma asked: no\nafter close: main 1 firma 1 pers 0\n"
      "firma asked: yes\n");
}

// The message and question boxes that lower layers ask for are the
// program's own, once the main window stands.
TEST_F(MainMenus, BoxesAskedByLowerLayersAreTheProgramsOwn) {
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    QTimer::singleShot(60000, k, [] { _exit(9); });
    QTimer::singleShot(0, k, [k] {
      int answer = 0;
      {
        KeScriptedAnswers answers;
        // The answers are laid down before the boxes open, since each call below returns only when
        // its box is closed. They are used in order: "Schließen" for the message, "Nein" for the
        // question.
        answers.press(QStringLiteral("Schließen")).press(QStringLiteral("Nein"));
        tevq_stdInfo("Die Liste wurde gespeichert.");
        answer = tevq_ask("Ja", "Nein", nullptr, 1, "Weiter?");
        // The class names tell the program's own dialogs from Qt's standard boxes, which would
        // show up here as QMessageBox.
        for (const KeScriptedAnswers::Shown &b : answers.shown())
          say("box: %s", b.className.toLatin1().constData());
      }
      // answer is declared outside the block so that it outlives the scripted answers. For "Nein",
      // the second text passed to tevq_ask(), the expected value is 11.
      say("answer: %s%d", "", answer);
      k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
    });
  };
  EXPECT_EXIT(
      {
        KeScriptedAnswers answers;
        ke_app_run_main({"-o", prog, "-O", env.dataDir()}, &h);
      },
      ::testing::ExitedWithCode(0),
      "box: tevqKesaStdDialog\nbox: tevqKesaAskDialog\nanswer: 11");
}

// The logout entry names the user logged in, also after a change of user.
TEST_F(MainMenus, TheLogoutEntryNamesTheUserWhoLoggedInLast) {
  // Both users are written by the parent before the fork. The child finds them in the data
  // directory when it starts, so the first login already offers both.
  ke_sample_writer w(env.dataDir(), KE_REFERENCE_DIR);
  KeFixtureStack st;
  ASSERT_EQ(w.writeUser({"ke", "Administrator", "Kennwort-von-ke-2025", {100}}, st), 0)
      << st.text();
  ASSERT_EQ(w.writeUser({"anna", "Anna Muster", "Sommer-Regen-2025-xyz", {100}}, st), 0)
      << st.text();
  // loginAs and answers are static so that the hook lambda can use them without capturing them.
  // The inner lambda keeps only the two pointers, which is enough because the callers pass string
  // literals.
  static auto loginAs = [](const char *user, const char *password) {
    return [user, password](QDialog *d) {
      auto *dlg = qobject_cast<tevqKesaLogin *>(d);
      // For a dialog of another class the function returns 0 and touches nothing.
      if (!dlg) return 0;
      // The blank after the name makes the match exact: "ke " fits the entry of user ke, but not
      // one of a longer name that merely begins with "ke".
      for (int i = 0; i < dlg->userBox()->count(); ++i)
        if (dlg->userBox()->itemText(i).startsWith(QString::fromLatin1(user) + QLatin1Char(' ')))
          dlg->userBox()->setCurrentIndex(i);
      dlg->passwordField()->setText(QString::fromLatin1(password));
      EXPECT_TRUE(ke_press_button(d, QStringLiteral("Anmelden")));
      return d->result();
    };
  };
  static KeScriptedAnswers *answers = nullptr;
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    QTimer::singleShot(60000, k, [] { _exit(9); });
    QTimer::singleShot(0, k, [k] {
      QAction *a = k->findChild<QAction *>(QStringLiteral("on_logout"));
      say("entry: %s", a ? a->text().toLatin1().constData() : "none");
      // The second login is scripted before the entry is triggered, because the login dialog is
      // answered while trigger() is still running. The same action is read again afterwards, so
      // its text has to change in place.
      answers->run(loginAs("anna", "Sommer-Regen-2025-xyz"));
      if (a && a->isEnabled()) a->trigger();
      say("entry: %s", a ? a->text().toLatin1().constData() : "none");
      k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
    });
  };
  EXPECT_EXIT(
      {
        KeScriptedAnswers scripted;
        answers = &scripted;
        scripted.run(loginAs("ke", "Kennwort-von-ke-2025"));
        ke_app_run_main({"-o", prog, "-O", env.dataDir()}, &h);
      },
      ::testing::ExitedWithCode(0),
      "entry: Benutzer 'ke' abmelden\nentry: Benutzer 'anna' abmelden");
}

TEST_F(MainMenus, NotesInfoAndBankDirectoryOpenFromTheirEntries) {
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    QTimer::singleShot(60000, k, [] { _exit(9); });
    QTimer::singleShot(0, k, [k] {
      for (const char *entry : {"on_show_notes", "about", "on_edit_banken"}) {
        QAction *a = k->findChild<QAction *>(QString::fromLatin1(entry));
        // The line is printed before the trigger, so in the output each entry stands ahead of the
        // "dialog:" line that it causes. A missing entry prints 0 and is not triggered.
        fprintf(stderr, "%s: %d\n", entry, a && a->isEnabled());
        if (a) a->trigger();
      }
      k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
    });
  };
  EXPECT_EXIT(
      {
        KeAppPrintingAnswers answers;
        ke_app_run_main({"-o", prog, "-O", env.dataDir()}, &h);
      },
      ::testing::ExitedWithCode(0),
      "on_show_notes: 1\ndialog: tevqKesaNoteView: .*"
      "about: 1\ndialog: tevqKesaAbout: .*"
      "on_edit_banken: 1\ndialog: tevqKesaBanken: ");
}

// A settings change builds the menus anew: a look-up by name finds the one
// entry of the new menus, the one the menu bar shows, and it acts.
// The menu that holds the entry, opened from the menu bar by a click.
QMenu *openMenuOf(tevqKesa *k, const char *entry) {
  QAction *a = k->findChild<QAction *>(QString::fromLatin1(entry));
  for (QAction *top : k->menuBar()->actions()) {
    QMenu *m = top->menu();
    // Only the direct entries of a menu are compared, not those of submenus. If the name is
    // unknown, a is null, no menu contains it, and the function returns null without a click.
    if (!m || !m->actions().contains(a)) continue;
    QTest::mouseClick(k->menuBar(), Qt::LeftButton, {}, k->menuBar()->actionGeometry(top).center());
    QTest::qWait(0);
    return m;
  }
  return nullptr;
}

TEST_F(MainMenus, AnOpenedMenuShowsTheEntriesAsTheyAreNow) {
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    QTimer::singleShot(60000, k, [] { _exit(9); });
    QTimer::singleShot(0, k, [k] {
      tevqKesaState *s = k->state();
      k->show();
      // Navigation on: its window opens with an empty field, which keeps
      // the data directory where it is.
      ke_xml_set_text(&s->config()->fl_in_nav, "1");
      // Changing the configuration text alone opens nothing; this call tells the main window about
      // it. The wait then gives the navigation window time to appear before it is looked up.
      s->wrConfig(true);
      QTest::qWait(0);
      auto *nav = qobject_cast<tevqKesaNav *>(s->navWindow());
      say("nav open: %s%d", "", nav != nullptr);
      if (QMenu *m = openMenuOf(k, "on_mv_data")) {
        say("empty field: mv_data %s%d", "", enabled(k, "on_mv_data"));
        // An open menu is a popup that takes the keyboard input, so it is closed before the test
        // goes on to the field.
        m->close();
      }
      // Something typed into the field: the entry is there once the menu opens.
      nav->awField()->setFocus();
      QTest::keyClicks(nav->awField(), QStringLiteral("1"));
      // The state is read only after the menu has been opened again, since opening it is the
      // moment at which the entry has to be up to date.
      if (QMenu *m = openMenuOf(k, "on_mv_data")) {
        say("typed: mv_data %s%d", "", enabled(k, "on_mv_data"));
        m->close();
      }
      k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
    });
  };
  EXPECT_EXIT(
      {
        KeScriptedAnswers answers;
        ke_app_run_main({"-o", prog, "-O", env.dataDir()}, &h);
      },
      ::testing::ExitedWithCode(0), "nav open: 1\n.*empty field: mv_data 0\n.*typed: mv_data 1");
}

TEST_F(MainMenus, ASettingsChangeLeavesOneEntryOfEachName) {
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    QTimer::singleShot(60000, k, [] { _exit(9); });
    QTimer::singleShot(0, k, [k] {
      for (int round = 0; round < 3; ++round) {
        if (round > 0) k->state()->wrConfig(true);  // tells the main window
        // Round 0 counts the menus as first built, rounds 1 and 2 after a rebuild. If old actions
        // stayed behind as children of the window, the count would grow to 2 and 3.
        const QList<QAction *> found = k->findChildren<QAction *>(QStringLiteral("about"));
        // The action found by name must also be the one in the visible menu. value(0) gives null
        // for an empty list, so a missing entry prints 0 and does not read past the end.
        bool onTheBar = false;
        for (QAction *top : k->menuBar()->actions())
          if (QMenu *m = top->menu()) onTheBar = onTheBar || m->actions().contains(found.value(0));
        fprintf(stderr, "round %d: %d entry, on the bar %d\n", round,
                static_cast<int>(found.size()), onTheBar);
      }
      k->findChild<QAction *>(QStringLiteral("about"))->trigger();
      k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
    });
  };
  EXPECT_EXIT(
      {
        KeAppPrintingAnswers answers;
        ke_app_run_main({"-o", prog, "-O", env.dataDir()}, &h);
      },
      ::testing::ExitedWithCode(0),
      "round 0: 1 entry, on the bar 1\nround 1: 1 entry, on the bar 1\n"
      "round 2: 1 entry, on the bar 1\n.*dialog: tevqKesaAbout: ");
}


// A period whose year this version has no constants for (12/2026): after the
// one message of the start, "Bearbeiten > Firma" and "Bearbeiten > Personal"
// say in German that the window does not open for the period, and none opens.
TEST(MenusWithoutConstants, TheCompanyAndEmployeeWindowsRefuseAPeriodWithoutConstants) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeCompany(100, "Muster GmbH", 2026, 12));
  const ke_main_hooks h = ke_sample_child_hooks([](tevqKesa *k) {
    auto *answers = new KeScriptedAnswers;  // kept until the child ends
    tevqKesaState *s = k->state();
    // Each row pairs a menu entry with the window name in the message and with the getter that
    // tells whether that window is open. The getter is a pointer to a member function, called
    // below as (s->*r.open)().
    const struct {
      const char *entry, *window;
      QWidget *(tevqKesaState::*open)() const;
    } rows[] = {{"Firma", "Firma", &tevqKesaState::firmaWindow},
                {"Personal", "Personal", &tevqKesaState::persWindow}};
    for (const auto &r : rows) {
      // The list of shown boxes keeps growing, so the count before the click marks where the boxes
      // of this entry begin. The message for "Firma" can then not pass as the one for "Personal".
      const size_t before = answers->shown().size();
      ke_sample_child_menu_entry(k, QStringLiteral("Bearbeiten"), QString::fromLatin1(r.entry));
      QTest::qWait(0);
      bool said = false;
      for (size_t i = before; i < answers->shown().size(); ++i) {
        // The box's text as the clerk reads it (its rich text rendered).
        const QString t = QTextDocumentFragment::fromHtml(answers->shown()[i].text).toPlainText();
        // Both phrases must stand in the same box: the year without constants and the name of the
        // window. Once a box has matched, later ones cannot reset said.
        said = said ||
               (t.contains(QString::fromLatin1("Für das Jahr 2026 enthält diese "
                                               "Programmversion")) &&
                t.contains(QStringLiteral(u"Das Fenster \u201e") + QString::fromLatin1(r.window) +
                           QStringLiteral(u"\u201c wird f\u00fcr diesen Abrechnungszeitraum "
                                          u"nicht ge\u00f6ffnet.")));
      }
      fprintf(stderr, "%s: said %d, shown %d, open %d\n", r.entry, said,
              static_cast<int>(answers->shown().size() - before), (s->*r.open)() != nullptr);
    }
    k->findChildren<QAction *>(QStringLiteral("complete")).last()->trigger();
  });
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
              "Firma: said 1, shown 1, open 0\n.*Personal: said 1, shown 1, open 0\n");
}

// The texts of the menus' keys are German from the start, with or without
// Qt's translations.
TEST(MenuKeys, KeyTextsAreGerman) {
  const struct {
    const char *key, *shown;
  } rows[] = {{"Ctrl+F", "Strg+F"},  {"Alt+N", "Alt+N"},           {"F2", "F2"},
              {"Ctrl+Shift+X", "Strg+Umschalt+X"}, {"Del", "Entf"}, {"", ""}};
  // The key is added to the failure text because all rows share one line of code, and it tells
  // which row failed.
  for (const auto &r : rows)
    EXPECT_EQ(ke_key_text(r.key), QString::fromUtf8(r.shown)) << r.key;
}

// A clerk switches the import and export modules on for all companies, ends
// the program and starts it again: "Bearbeiten" shows their entries at once,
// the keys beside the entries in German.
TEST_F(MainMenus, ModuleEntriesAndGermanKeysRightAfterARestart) {
  ke_main_hooks first;
  first.shown = [](tevqKesa *k) {
    QTimer::singleShot(60000, k, [] { _exit(9); });
    QTimer::singleShot(0, k, [k] {
      tevqKesaState *s = k->state();
      for (const char *m : {"dls_imp", "imp", "exp"}) ke_xml_config_module_enable(s->config(), -1, m);
      // The modules are switched on in memory first and written once. The second child shares only
      // the data directory with this one, so without this call it would start with the old
      // settings.
      s->wrConfig(true);
      k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
    });
  };
  EXPECT_EXIT(
      {
        KeScriptedAnswers answers;
        ke_app_run_main({"-o", prog, "-O", env.dataDir()}, &first);
      },
      ::testing::ExitedWithCode(0), "");
  ke_main_hooks again;
  again.shown = [](tevqKesa *k) {
    QTimer::singleShot(60000, k, [] { _exit(9); });
    QTimer::singleShot(0, k, [k] {
      k->show();
      for (QAction *top : k->menuBar()->actions()) {
        // The title is compared with its ampersand, which marks the access key and is part of
        // text().
        if (top->text() != QStringLiteral("&Bearbeiten")) continue;
        QTest::mouseClick(k->menuBar(), Qt::LeftButton, {},
                          k->menuBar()->actionGeometry(top).center());
        QTest::qWait(0);
        // Separators and hidden entries are left out, so the list is what the clerk sees. The
        // expected lines follow each other without a gap, so an extra entry between them fails the
        // test.
        for (QAction *a : top->menu()->actions())
          if (!a->isSeparator() && a->isVisible())
            fprintf(stderr, "entry: %s\n", a->text().toUtf8().constData());
        top->menu()->close();
      }
      k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
    });
  };
  // The key text is part of the entry's own text, after a tab, which Qt shows in the key column of
  // the menu. The plus sign is escaped because it is an operator in the regular expression.
  EXPECT_EXIT(
      {
        KeScriptedAnswers answers;
        ke_app_run_main({"-o", prog, "-O", env.dataDir()}, &again);
      },
      ::testing::ExitedWithCode(0),
      "entry: &Firma\tStrg\\+F\nentry: &Personal\tStrg\\+P\nentry: &Bankenverzeichnis\n"
      "entry: &DLS Import\nentry: Datenimport\nentry: Datenexport\tStrg\\+X\n");
}

}  // namespace
