// The reload of the reference tables after an update: fresh tables, the same
// login, and the bank checks following the new bank list.

#include <gtest/gtest.h>

#include <memory>

#include "dc2_iban.h"
#include "globals.h"
#include "ke_app_env.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "tev_xml2_cel.h"
#include "tevqKesaLogin.h"
#include "tevqKesaState.h"

TEST(ReloadGlobals, SwapsTheTablesAndKeepsTheLogin) {
  ke_gui_app();
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  KeFixtureStack st;
  ke_start_params p;
  p.ke_home = KeAppEnv::programDir();
  tevqKesaState s(p, nullptr);
  bool missing, empty;
  QString text;
  ASSERT_EQ(s.setDatHome(QString::fromStdString(env.dataDir()), &missing, &empty, &text), 0);
  ASSERT_EQ(s.loadSettings(st), 0) << st.text();
  ASSERT_EQ(s.loadConfig(st), 0) << st.text();
  ASSERT_EQ(s.loadGlobalData(st), 0) << st.text();
  ASSERT_EQ(s.loadUserInfo(st), 0) << st.text();
  {
    // The inner block ends the login object before the reload. The keyring and user asserted below
    // have to be in place by then, because the test checks that they survive.
    tevqKesaLogin login(&s, s.userInfoList());
    ASSERT_TRUE(login.tryDefault());
  }
  Globals *g = s.globals();
  ASSERT_TRUE(g && g->banken && g->keyring && g->user);
  dc2_banken_list_set(g->banken->bank_list);
  // These old addresses serve only for comparison after the reload. Those of replaced tables must
  // not be dereferenced then.
  const auto *ring = g->keyring;
  const auto *user = g->user;
  const auto *cs = g->cs_rd;
  const auto *skr03 = g->skr03;
  const auto *banken = g->banken;
  const auto *kk = g->kk2_main;

  ASSERT_EQ(s.reloadGlobals(st), 0) << st.text();
  EXPECT_EQ(s.globals(), g);
  EXPECT_EQ(glob, g);
  EXPECT_EQ(g->keyring, ring);
  EXPECT_EQ(g->user, user);
  EXPECT_EQ(g->cs_rd, cs);
  EXPECT_EQ(g->skr03, skr03);
  ASSERT_TRUE(g->banken && g->kk2_main);
  // A changed address shows that the table was replaced, while the tables compared above must keep
  // theirs.
  EXPECT_NE(g->banken, banken);
  EXPECT_NE(g->kk2_main, kk);
  EXPECT_EQ(dc2_banken_list(), g->banken->bank_list);
  // The registered list is process-wide and outlives the local state, so it is reset to keep later
  // tests off this state's banks.
  dc2_banken_list_set(nullptr);
}
