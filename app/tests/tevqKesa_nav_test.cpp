// The navigation window of the main program, in a child process: it comes
// with the configuration's switch, and closing it switches navigation off.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <QTimer>
#include <QWidget>

#include "ke_app_env.h"
#include "ke_gui_app.h"
#include "ke_main.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevqKesa.h"
#include "tevqKesaState.h"

TEST(NavWindow, FollowsTheConfigurationAndClosingItSwitchesNavigationOff) {
  GTEST_FLAG_SET(death_test_style, "fast");
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const std::string prog = KeAppEnv::programDir();
  EXPECT_EXIT(
      {
        ke_main_hooks h;
        h.shown = [](tevqKesa *k) {
          QTimer::singleShot(0, k, [k] {
            tevqKesaState *s = k->state();
            bool before = s->navWindow() != nullptr;
            ke_xml_set_text(&s->config()->fl_in_nav, "1");
            s->wrConfig(true);
            QWidget *nav = s->navWindow();
            bool shown = nav && nav->isVisible();
            if (nav) nav->close();
            QTimer::singleShot(50, k, [k, before, shown] {
              tevqKesaState *s = k->state();
              const char *flag = s->config()->fl_in_nav;
              fprintf(stderr, "nav: before=%d shown=%d after=%d flag=%s\n", before, shown,
                      s->navWindow() != nullptr, flag ? flag : "-");
              k->complete();
            });
          });
        };
        ke_app_run_main({"-o", prog, "-O", env.dataDir()}, &h);
      },
      ::testing::ExitedWithCode(0), "nav: before=0 shown=1 after=0 flag=-");
}
