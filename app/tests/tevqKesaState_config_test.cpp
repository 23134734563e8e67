// "Einstellungen" from the main window: the real settings dialog, every key it
// does not edit unchanged in the written configuration, the edited ones in
// the file after a restart of the working state.

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <QAction>
#include <QFontInfo>
#include <QPushButton>

#include "ke_app_env.h"
#include "ke_by_hand.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_sample_child.h"
#include "ke_start_params.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevQApplication.h"
#include "tevqKesa.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaConfig.h"
#include "tevqKesaConfigDisp.h"
#include "tevqKesaConfigDta.h"
#include "tevqKesaConfigKeUpdate.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaState.h"
#include "http_transfer.h"

namespace {

std::string stateConfigVal(const char *v) { return v ? v : "(unset)"; }

TEST(StateConfig, SettingsDialogChangesReachTheFileAndKeepTheRest) {
  ke_gui_app();
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  KeScriptedAnswers answers;
  {
    auto s = ke_app_logged_in_state(env, ke_start_params());
    ke_xml_set_text(&s->config()->fl_in_lsum, "1");
    ke_xml_set_text(&s->config()->fl_dta_def_dir, "/srv/runs");
    answers.run([](QDialog *d) {
      auto *dlg = qobject_cast<tevqKesaConfig *>(d);
      if (!dlg) return 0;
      tevqKesaConfigDta *dta = dlg->dtaPage();
      dta->route()->setCurrentItem(1);
      dta->on_cbx_dta(1);
      tevqKesaConfigKeUpdate *upd = dlg->keUpdatePage();
      upd->urlDefault()->setChecked(false);
      upd->on_cb_ke_update_url_default();
      upd->url()->setVal("http://127.0.0.1:8/upd");
      dlg->applyButton()->click();
      return dlg->result();
    });
    s->on_config();
    EXPECT_EQ(answers.pending(), 0u);
  }
  auto s = ke_app_logged_in_state(env, ke_start_params());
  const ke_xml_config *c = s->config();
  EXPECT_EQ(stateConfigVal(c->fl_dta_send_www), "1");
  EXPECT_EQ(stateConfigVal(c->fl_dta_send_http), "(unset)");
  EXPECT_EQ(stateConfigVal(c->ke_update_url), "http://127.0.0.1:8/upd");
  EXPECT_EQ(stateConfigVal(c->fl_ke_update_url_default), "0");
  EXPECT_EQ(stateConfigVal(c->fl_in_lsum), "1");
  EXPECT_EQ(stateConfigVal(c->fl_dta_def_dir), "/srv/runs");
}

// The font boxes of "Anzeige" as a clerk sees them, opened through
// "Extras > Einstellungen" of the main program on the sample: each names the
// font in force where none is chosen (the program's own); a size chosen from
// the list is in the file and shown when the page opens again; a family
// stored blank shows the standard and stays unset. The child writes what the
// boxes show ("Standard (in force)" for the entry of the font in force) and
// how many windows came up.
ke_main_hooks stateConfigDisplayRun(bool blankFamily, const char *choose) {
  return ke_sample_child_hooks([blankFamily, choose](tevqKesa *k) {
    tevqKesaState *s = k->state();
    if (blankFamily) {
      ke_xml_set_text(&s->config()->disp_font_family, "");
      if (s->wrConfig(true) != 0) fprintf(stderr, "config not written\n");
    }
    const QFontInfo standard(tevQApplication::instance()->standardFont());
    auto shown = [](const QString &text, const QString &inForce) {
      const std::string t = text.toStdString();
      return text == QStringLiteral("Standard (%1)").arg(inForce) ? std::string("Standard (in force)")
                                                                  : t;
    };
    std::string said = "settings: not opened\n";
    auto *answers = new KeScriptedAnswers;
    answers->run([&](QDialog *d) {
      auto *dlg = qobject_cast<tevqKesaConfig *>(d);
      if (!dlg) return 0;
      tevqKesaConfigDisp *page = dlg->dispPage();
      said = ke_open_tabs_of(page->fontSize())
                 ? "tab: " + dlg->tabWidget()->tabText(dlg->tabWidget()->currentIndex()).toStdString()
                 : std::string("tab: not opened");
      said += "\nsize: " + shown(page->fontSize()->currentText(),
                                 QString::number(standard.pointSize())) +
              "\nfamily: " + shown(page->fontFamily()->currentText(), standard.family()) +
              "\nstretch: " + page->fontStretch()->currentText().toStdString() + "\n";
      if (choose && !ke_choose_in_combo(page->fontSize(), QString::fromLatin1(choose)))
        said += "size not chosen\n";
      if (!ke_click_shown(dlg, QStringLiteral("Schließen"))) said += "no Schließen\n";
      return dlg->result();
    });
    answers->answer(0);  // the notice that a changed font applies at the next start
    ke_sample_child_menu(k, "on_config");
    fprintf(stderr, "%swindows: %zu\n", said.c_str(), answers->shown().size());
    k->findChildren<QAction *>(QStringLiteral("complete")).last()->trigger();
  });
}

TEST(StateConfig, DisplayPageShowsTheFontInForceAndKeepsAChosenSize) {
  ke_gui_app();
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  EXPECT_EXIT(ke_sample_child_run(env, stateConfigDisplayRun(true, "9")),
              ::testing::ExitedWithCode(0),
              "tab: Anzeige\nsize: Standard \\(in force\\)\nfamily: Standard \\(in force\\)\n"
              "stretch: Standard \\(Normal\\)\nwindows: 2\n");
  {
    auto s = ke_app_logged_in_state(env, ke_start_params());
    EXPECT_EQ(stateConfigVal(s->config()->disp_font_size), "9");
    EXPECT_EQ(stateConfigVal(s->config()->disp_font_family), "(unset)");
    EXPECT_EQ(stateConfigVal(s->config()->disp_font_stretch), "(unset)");
  }
  // Unchanged: no notice.
  EXPECT_EXIT(ke_sample_child_run(env, stateConfigDisplayRun(false, nullptr)),
              ::testing::ExitedWithCode(0),
              "tab: Anzeige\nsize: 9\nfamily: Standard \\(in force\\)\n"
              "stretch: Standard \\(Normal\\)\nwindows: 1\n");
}

TEST(StateConfig, ChangedTransferSettingsReachTheTransferObject) {
  ke_gui_app();
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  auto s = ke_app_logged_in_state(env, ke_start_params());
  tevDocuments::HttpTransfer *t = nullptr;
  try {
    t = s->httpTransfer();
  } catch (const std::string &text) {
    FAIL() << text;
  }
  ke_xml_config *c = s->config();
  ke_xml_set_text(&c->fl_dta_send_http_url_default, "0");
  ke_xml_set_text(&c->fl_dta_send_http_url, "https://127.0.0.1:9/upload");
  ke_xml_set_text(&c->dta_timeout, "5000");
  ke_xml_set_text(&c->fl_dta_proxy, "1");
  ke_xml_set_text(&c->fl_dta_proxy_addresse, "127.0.0.1");
  ke_xml_set_text(&c->fl_dta_proxy_port, "3128");
  ASSERT_EQ(s->wrConfig(true), 0);
  EXPECT_EQ(t->url(), "https://127.0.0.1:9/upload");
  // Back to the standard address.
  ke_xml_set_text(&c->fl_dta_send_http_url_default, "1");
  ke_xml_set_text(&c->fl_dta_proxy, "0");
  ASSERT_EQ(s->wrConfig(true), 0);
  EXPECT_EQ(t->url(), s->defTransferUrl());
}

}  // namespace

namespace {

// "Ja, ändern" when a clerk picked another folder for an export: the folder
// is the export's start folder from then on, also after a restart.
TEST(StateConfig, ChangedExportFolderIsKeptAfterARestart) {
  ke_gui_app();
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const std::string folder = env.dir().file("exporte");
  KeScriptedAnswers answers;
  {
    auto s = ke_app_logged_in_state(env, ke_start_params());
    ASSERT_EQ(stateConfigVal(s->config()->fl_dta_dir_expimp_default), "1");
    answers.press(QStringLiteral("Ja, ändern"));
    s->askConfigDirPermanent("den Datenexport", &s->config()->fl_dta_dir_expimp_default,
                             &s->config()->fl_dta_dir, folder.c_str());
    EXPECT_EQ(answers.pending(), 0u);
  }
  auto s = ke_app_logged_in_state(env, ke_start_params());
  const ke_xml_config *c = s->config();
  EXPECT_NE(stateConfigVal(c->fl_dta_dir_expimp_default), "1");
  EXPECT_EQ(stateConfigVal(c->fl_dta_dir), folder);
}

}  // namespace

namespace {

// Module "profile" ("erweiterte Protokollierung"): from the next start the
// run's timings are in etc/profile.txt of the data directory, the reference
// data's loading among them, until the program ends. In a shared data
// directory a link planted at that name is not followed: what it points at
// stays as it was, and the program goes on without the profile.
TEST(StateConfig, ProfileModuleWritesTheRunsTimingsIntoTheDataDirectory) {
  ke_gui_app();
  for (const bool planted : {false, true}) {
    SCOPED_TRACE(planted ? "a link at the name" : "plain");
    KeAppEnv env;
    ASSERT_TRUE(env.writeSample());
    const std::string profile = env.dataDir() + "/etc/profile.txt";
    {
      auto s = ke_app_logged_in_state(env, ke_start_params());
      EXPECT_EQ(s->activateModule("profile", true, 0), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(profile));
    const std::string victim = env.dir().file("victim.txt");
    if (planted) {
      ASSERT_EQ(chmod(env.dataDir().c_str(), 02770), 0);
      {
        std::ofstream(victim) << "kept\n";
      }
      std::filesystem::create_symlink(victim, profile);
    }
    KeAppPrintingAnswers answers;  // "Ooops! ..." for the refused link
    {
      auto s = ke_app_logged_in_state(env, ke_start_params());
      if (!planted) {
        const std::string text = ke_app_read(profile);
        EXPECT_NE(text.find("add tevqKesa::loadConfig()"), std::string::npos) << text;
        EXPECT_EQ(text.find("del tevqKesa::loadConfig()"), std::string::npos) << text;
      }
    }
    if (planted) {
      EXPECT_EQ(ke_app_read(victim), "kept\n");
      EXPECT_TRUE(std::filesystem::is_symlink(profile));
    } else {
      EXPECT_NE(ke_app_read(profile).find("del tevqKesa::loadConfig()"), std::string::npos);
    }
  }
}

}  // namespace

namespace {

// The company lock ("Datenspeicherung auf Netzwerklaufwerk") is taken as it
// was at the start: a change of it is said to apply after a restart, at
// every change of the configuration until then; other changes say nothing.
TEST(StateConfig, ChangedCompanyLockModuleIsSaidToApplyAfterARestart) {
  ke_gui_app();
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const ke_main_hooks h = ke_sample_child_hooks([](tevqKesa *k) {
    KeScriptedAnswers answers;
    tevqKesaState *s = k->state();
    auto said = [&answers] {
      int n = 0;
      for (const auto &b : answers.shown())
        n += b.text.contains(QStringLiteral("erst nach Neustart von KesaOnline aktiv"));
      return n;
    };
    s->activateModule("lv", true, 0);
    fprintf(stderr, "other module: %d\n", said());
    s->activateModule("fkn_lock", true, 0);
    fprintf(stderr, "lock module: %d\n", said());
    if (s->wrConfig(true) != 0) fprintf(stderr, "config not written\n");
    fprintf(stderr, "next change: %d\n", said());
    k->findChildren<QAction *>(QStringLiteral("complete")).last()->trigger();
  });
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
              "other module: 0\nlock module: 1\nnext change: 2\n");
}

}  // namespace
