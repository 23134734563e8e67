// "Einstellungen" from the main window: the real settings dialog, every key it
// does not edit unchanged in the written configuration, the edited ones in
// the file after a restart of the working state.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <QPushButton>

#include "ke_app_env.h"
#include "ke_by_hand.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_start_params.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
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

// The font boxes of "Anzeige" as a clerk sees them: each names the font in
// force where none is chosen (the program's own, here the test font); a size
// chosen from the list is in the file and shown when the page opens again; a
// family stored blank shows the standard and stays unset. In a child process
// that ends with the number of differences: a window shown starts threads of
// the platform, and tests after this one fork.
[[noreturn]] void stateConfigDisplayPage(const KeAppEnv &env) {
  int differ = 0;
  auto expect = [&differ](const char *what, const std::string &seen, const std::string &want) {
    if (seen == want) return;
    ++differ;
    fprintf(stderr, "%s: '%s', expected '%s'\n", what, seen.c_str(), want.c_str());
  };
  auto text = [](const QString &t) { return t.toStdString(); };
  const std::string family = std::string("Standard (") + ke_test_family_name(KeTestFamily::DejaVu) + ")";
  const std::string size = "Standard (" + std::to_string(kTestFontPointSize) + ")";
  struct Seen {
    std::string size, family, stretch;
  };
  // Opens the settings, its page "Anzeige" with a click on the tab, notes
  // what the font boxes show, chooses the size (unless empty) and closes;
  // the number of windows shown.
  auto openDisplay = [&](tevqKesaState *s, const QString &choose, Seen *seen) {
    KeScriptedAnswers answers;
    answers.run([&](QDialog *d) {
      auto *dlg = qobject_cast<tevqKesaConfig *>(d);
      if (!dlg) return 0;
      tevqKesaConfigDisp *page = dlg->dispPage();
      const bool opened = ke_open_tabs_of(page->fontSize());
      expect("tab", text(dlg->tabWidget()->tabText(dlg->tabWidget()->currentIndex())),
             opened ? "Anzeige" : "(not opened)");
      *seen = {text(page->fontSize()->currentText()), text(page->fontFamily()->currentText()),
               text(page->fontStretch()->currentText())};
      if (!choose.isEmpty() && !ke_choose_in_combo(page->fontSize(), choose))
        expect("choice", "(not chosen)", text(choose));
      if (!ke_click_shown(dlg, QStringLiteral("Schließen"))) expect("close", "(no button)", "");
      return dlg->result();
    });
    answers.answer(0);  // the notice that a changed font applies at the next start
    s->on_config();
    return answers.shown().size();
  };
  Seen seen;
  {
    auto s = ke_app_logged_in_state(env, ke_start_params());
    ke_xml_set_text(&s->config()->disp_font_family, "");
    expect("write", std::to_string(s->wrConfig(true)), "0");
    expect("windows", std::to_string(openDisplay(s.get(), QStringLiteral("9"), &seen)), "2");
    expect("size", seen.size, size);
    expect("family", seen.family, family);
    expect("stretch", seen.stretch, "Standard (Normal)");
  }
  auto s = ke_app_logged_in_state(env, ke_start_params());
  expect("stored size", stateConfigVal(s->config()->disp_font_size), "9");
  expect("stored family", stateConfigVal(s->config()->disp_font_family), "(unset)");
  expect("stored stretch", stateConfigVal(s->config()->disp_font_stretch), "(unset)");
  // Unchanged: no notice.
  expect("windows again", std::to_string(openDisplay(s.get(), QString(), &seen)), "1");
  expect("size again", seen.size, "9");
  expect("family again", seen.family, family);
  fflush(stderr);
  _exit(differ);
}

TEST(StateConfig, DisplayPageShowsTheFontInForceAndKeepsAChosenSize) {
  GTEST_FLAG_SET(death_test_style, "fast");
  ke_gui_app();
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  EXPECT_EXIT(stateConfigDisplayPage(env), ::testing::ExitedWithCode(0), "");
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
