// The online help in the running program: a dialog's "Hilfe" button opens the
// main window's help viewer at the dialog's page of the data directory's help.

#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "ke_app_env.h"
#include "ke_by_hand.h"
#include "ke_gui_app.h"
#include "ke_sample.h"
#include "tev_estack.h"
#include "ke_start_params.h"
#include "tevqKesaDialog.h"
#include "tevqKesaFirmaNew.h"
#include "tevqKesaLV.h"
#include "tevqKesaPushButton.h"
#include "tevQTextBrowser.h"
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

// A data directory without help pages of its own (as "Datenverzeichnis
// anlegen" makes one, and every package installation had none) shows the
// program folder's: the lists window's "Hilfe" shows its page (it did
// nothing, and "? > Hilfe" was greyed); pages of the data directory's own
// come first.
TEST(StateHelp, WithoutPagesOfItsOwnTheProgramFoldersAreShown) {
  ke_gui_app();
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  std::filesystem::remove_all(env.dataDir() + "/etc/hilfe");
  auto s = ke_app_logged_in_state(env, ke_start_params());
  ASSERT_TRUE(s->hasOnlineHelp());
  {
    tevqKesaLV lv(s.get(), true, false);
    ASSERT_TRUE(lv.constructed());
    lv.show();
    QTest::qWait(10);
    ASSERT_TRUE(ke_click_shown(&lv, QStringLiteral("Hilfe")));
    tevqKesaOnlineHelp *h = stateHelpViewerShown();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->location(), QStringLiteral("list.html"));
    EXPECT_TRUE(h->browser()->toPlainText().contains(QStringLiteral("Öffnet die markierte Liste")))
        << h->browser()->toPlainText().toStdString();
    // The field texts of the page are the buttons' tool tips.
    EXPECT_TRUE(lv.openButton()->toolTip().contains(QStringLiteral("PDF-Betrachter")))
        << lv.openButton()->toolTip().toStdString();
  }
  s->resetOnlineHelp();
  // The office's own pages in the data directory.
  tev_el_estack *st = tev_err_new();
  ASSERT_EQ(ke_sample_write_help(env.dataDir(), st), 0);
  tev_err_free(st);
  tevqKesaDialog dlg(nullptr, s.get(), "psgrp_dialog");
  dlg.initOnlineHelp("psgrp");
  dlg.helpButton()->click();
  tevqKesaOnlineHelp *h = stateHelpViewerShown();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->location(), QStringLiteral("psgrp.html"));
  EXPECT_EQ(h->folder(), env.dataDir() + "/etc/hilfe/");
  s->resetOnlineHelp();
}

}  // namespace
