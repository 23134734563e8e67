// The online help in the running program: a dialog's "Hilfe" button opens the
// main window's help viewer at the dialog's page of the data directory's help.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "ke_app_env.h"
#include "ke_gui_app.h"
#include "ke_start_params.h"
#include "tevqKesaDialog.h"
#include "tevqKesaFirmaNew.h"
#include "tevqKesaOnlineHelp.h"
#include "tevqKesaState.h"

namespace {

tevqKesaOnlineHelp *stateHelpViewerShown() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *h = qobject_cast<tevqKesaOnlineHelp *>(w); h && h->isVisible()) return h;
  return nullptr;
}

TEST(StateHelp, ADialogsHelpButtonShowsItsPage) {
  ke_gui_app();
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  auto s = ke_app_logged_in_state(env, ke_start_params());
  ASSERT_TRUE(s->hasOnlineHelp());
  EXPECT_EQ(stateHelpViewerShown(), nullptr);

  tevqKesaDialog dlg(nullptr, s.get(), "psgrp_dialog");
  dlg.initOnlineHelp("psgrp:le_nr");
  ASSERT_NE(dlg.helpButton(), nullptr);
  EXPECT_FALSE(dlg.helpButton()->isHidden());
  dlg.helpButton()->click();

  tevqKesaOnlineHelp *h = stateHelpViewerShown();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->location().contains(QStringLiteral("psgrp"))) << h->location().toStdString();
  s->resetOnlineHelp();
  EXPECT_EQ(stateHelpViewerShown(), nullptr);
}

// The wizards' "Hilfe": the new-company wizard's pages have no key of their
// own; the button opens the viewer at the wizard's key (its start page when
// the help has no page for it).
TEST(StateHelp, AWizardsHelpButtonShowsTheHelp) {
  ke_gui_app();
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  auto s = ke_app_logged_in_state(env, ke_start_params());
  ASSERT_TRUE(s->hasOnlineHelp());
  tevqKesaFirmaNew wiz(s.get());
  ASSERT_TRUE(wiz.isOk());
  wiz.show();
  QTest::qWait(10);
  QPushButton *help = nullptr;
  for (QPushButton *b : wiz.findChildren<QPushButton *>())
    if (b->isVisible() && b->isEnabled() && b->text() == QStringLiteral("Hilfe")) help = b;
  ASSERT_NE(help, nullptr);
  QTest::mouseClick(help, Qt::LeftButton);
  tevqKesaOnlineHelp *h = stateHelpViewerShown();
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(h->location().isEmpty());
  s->resetOnlineHelp();
}

}  // namespace
