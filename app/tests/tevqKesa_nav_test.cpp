// The navigation window of the main program, in a child process: it comes
// with the configuration's switch, and closing it switches navigation off.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include <unistd.h>

#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "ke_app_env.h"
#include "ke_by_hand.h"
#include "ke_gui_app.h"
#include "ke_main.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "ke_scripted_answers.h"
#include "tevQTabDialog.h"
#include "tevqKesa.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaNav.h"
#include "tevqKesaState.h"

namespace {

// The main program on the sample in a child process: step runs once the
// window is shown, with the navigation switched on in the settings first.
class NavWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_TRUE(env.writeSample());
  }
  [[noreturn]] void runWithNavigation(std::function<void(tevqKesa *, bool navBefore)> step) {
    ke_main_hooks h;
    h.shown = [step](tevqKesa *k) {
      QTimer::singleShot(0, k, [k, step] {
        tevqKesaState *s = k->state();
        const bool before = s->navWindow() != nullptr;
        ke_xml_set_text(&s->config()->fl_in_nav, "1");
        s->wrConfig(true);
        step(k, before);
      });
    };
    KeScriptedAnswers answers;
    ke_app_run_main({"-o", prog, "-O", env.dataDir()}, &h);
  }
  KeAppEnv env;
  const std::string prog = KeAppEnv::programDir();
};

}  // namespace

TEST_F(NavWindow, FollowsTheConfigurationAndClosingItSwitchesNavigationOff) {
  EXPECT_EXIT(runWithNavigation([](tevqKesa *k, bool before) {
                QWidget *nav = k->state()->navWindow();
                bool shown = nav && nav->isVisible();
                if (nav) nav->close();
                QTimer::singleShot(50, k, [k, before, shown] {
                  tevqKesaState *s = k->state();
                  const char *flag = s->config()->fl_in_nav;
                  fprintf(stderr, "nav: before=%d shown=%d after=%d flag=%s\n", before, shown,
                          s->navWindow() != nullptr, flag ? flag : "-");
                  k->complete();
                });
              }),
              ::testing::ExitedWithCode(0), "nav: before=0 shown=1 after=0 flag=-");
}

// A selection the company window's pages do not take ("11", sent as 10, and
// 12, 14, 41): typed into the navigation window with Return, it opens the
// company window, which stays open at its first page.
TEST_F(NavWindow, AJumpNoPageTakesLeavesTheCompanyWindowOpen) {
  EXPECT_EXIT(
      runWithNavigation([](tevqKesa *k, bool) {
        tevqKesaState *s = k->state();
        auto *nav = qobject_cast<tevqKesaNav *>(s->navWindow());
        if (!nav) _exit(8);
        for (const char *aw : {"11", "12", "14", "41"}) {
          if (QWidget *f = s->firmaWindow()) {
            f->close();
            QTest::qWait(50);
          }
          nav->activateWindow();
          ke_type_into(nav->awField(), QString::fromLatin1(aw));
          QTest::keyClick(nav->awField(), Qt::Key_Return);
          QTest::qWait(200);
          auto *firma = qobject_cast<tevQTabDialog *>(s->firmaWindow());
          fprintf(stderr, "%s: open=%d page=%d\n", aw, firma && firma->isVisible(),
                  firma ? firma->tabWidget()->currentIndex() : -1);
        }
        if (QWidget *f = s->firmaWindow()) f->close();
        QTest::qWait(50);
        k->complete();
      }),
      ::testing::ExitedWithCode(0),
      "11: open=1 page=0\n.*12: open=1 page=0\n.*14: open=1 page=0\n.*41: open=1 page=0\n");
}
