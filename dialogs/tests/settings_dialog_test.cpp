// The settings dialog with its pages over the fake main window: every way of
// closing saves, the saved configuration keeps the keys no page edits (an
// unchanged configuration is written byte for byte as before), defaults,
// the font-restart notice; the data-exchange and online-update pages.

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common_xml.h"
#include "dialogs_fixture.h"
#include "ke_by_hand.h"
#include "ke_scripted_answers.h"
#include "tevQLabel.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaConfig.h"
#include "tevqKesaConfigDta.h"
#include "tevqKesaConfigKeUpdate.h"
#include "tevqKesaConfigProg.h"
#include "tevqKesaConnectionTestIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"

namespace {

// Runs the settings dialog against the fake main window and checks what closing it leaves in the
// configuration. The fixture seeds a used configuration; a test then adjusts keys with setConfig,
// builds tevqKesaConfig, works its widgets and reads the result back through kesa->config(). Keys
// have to be set before the dialog is built, because the pages show what was stored at that time.
// Answers to message boxes are queued in the scripted answers before the action that opens the
// box. settingsVal makes a missing key readable as "(unset)", which keeps it distinct from a key
// stored as empty text.
std::string settingsVal(const char *v) { return v ? v : "(unset)"; }

// Writes the configuration to config10.xml in the given directory and returns the text of the file
// without its changing parts, so that two saves can be compared as strings. A write that fails
// yields a marker text, which shows up in the comparison with a good write.
std::string settingsWritten(const ke_xml_config *c, const std::filesystem::path &dir,
                            tev_el_estack *estack) {
  const std::string path = (dir / "config10.xml").string();
  if (commonWriteXML(path.c_str(), const_cast<ke_xml_config *>(c), ke_xml_config_desc,
                     KE_COMMON_READWRITE_PARSE_FKN_CONFIG, 0, estack) != 0)
    return "(write failed)";
  // Binary mode keeps the line ends as they were written, so the comparison really covers the
  // bytes.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // The time stamp and the authentication code differ from write to write.
  static const std::regex volatileParts(
      "CREATED=\"[^\"]*\"|CRYPTINFO=\"[^\"]*\"|<TEV_XML2_CRYPT_MAC[^<]*</TEV_XML2_CRYPT_MAC>");
  // The matched parts are cut out whole, attribute name included. Each pattern stops at the next
  // quote or angle bracket, so a match cannot run on into the neighbouring data.
  return std::regex_replace(ss.str(), volatileParts, "");
}

// Takes the place of the real connection tests: it opens no connection and keeps what the pages
// hand over. The counter tells one call from several, which the stored values alone could not.
struct SettingsTestRecorder : tevqKesaConnectionTestIf {
  void testTransfer(QWidget *, tevqKesaIf *, const tevqKesaConnectionTestSettings &s) override {
    // Copied, because the test looks at the values after the call has returned.
    transfer = s;
    ++transfers;
  }
  // The string takes its own copy of the text; url must not be null here.
  void testUpdateServer(QWidget *, tevqKesaIf *, const char *url) override { update = url; }
  tevqKesaConnectionTestSettings transfer;
  int transfers = 0;
  std::string update;
};

// Gives each test the same seeded configuration and a scratch directory. The base set-up runs
// first and the base tear-down last, so the additions here live entirely within the time the base
// fixture is ready.
class SettingsDialogTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    // The process id keeps test programs running side by side out of each other's files. Tests of
    // one process share the name, which is why TearDown removes the directory.
    dir = std::filesystem::temp_directory_path() /
          ("ke_settings_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A configuration as it is stored after use, with keys no page edits.
    setConfig(&ke_xml_config::ke_version, "25.0.4");
    setConfig(&ke_xml_config::uuid, "{0000-1111}");
    setConfig(&ke_xml_config::tevlohn, "tl");
    setConfig(&ke_xml_config::fl_in_lsum, "1");
    setConfig(&ke_xml_config::develop_https_passwd, "secret");
    // The direct route is on and its default address off, so the data-exchange page starts with
    // the address stored below and an editable field.
    setConfig(&ke_xml_config::fl_dta_send_http, "1");
    setConfig(&ke_xml_config::fl_dta_send_http_url_default, "0");
    setConfig(&ke_xml_config::fl_dta_send_http_url, "https://127.0.0.1:1/up");
    setConfig(&ke_xml_config::fl_dta_def_dir, "/tmp/runs");
    setConfig(&ke_xml_config::fl_dta_send_www_url, "http://www.example/");
    setConfig(&ke_xml_config::dta_timeout, "300000");
    setConfig(&ke_xml_config::fl_dta_proxy_userpwd, "pw");
    // The default is ticked and ke_update_url is left unset; tests that need an own update address
    // first have to untick the box.
    setConfig(&ke_xml_config::fl_ke_update_url_default, "1");
    setConfig(&ke_xml_config::fl_dta_live_update, "1");
    setConfig(&ke_xml_config::disp_font_size, "10");
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    DialogsTest::TearDown();
  }
  std::filesystem::path dir;
  // shown() goes on counting over the whole test, so expected counts include boxes of earlier
  // steps.
  KeScriptedAnswers answers;
};

// Every close path saves; after the first open and close the configuration
// is stable: opening and closing again writes the same bytes.
TEST_F(SettingsDialogTest, EveryClosePathSavesAndKeepsForeignKeys) {
  // Each entry closes the open dialog in a different way. An ASSERT leaves just the lambda, not
  // the test, so after a failed click the checks below still run and report too.
  const std::vector<std::function<void(tevqKesaConfig &)>> closers = {
      [](tevqKesaConfig &d) { ASSERT_TRUE(ke_click_button(d.applyButton())); },
      [](tevqKesaConfig &d) { ASSERT_TRUE(ke_press_key(&d, Qt::Key_F4)); },
      [](tevqKesaConfig &d) { ASSERT_TRUE(ke_press_key(&d, Qt::Key_F12)); },
      [](tevqKesaConfig &d) { d.close(); },  // the window's close box
  };
  std::string first;
  for (size_t i = 0; i < closers.size(); ++i) {
    SCOPED_TRACE(i);
    // Kept for its address alone: closing is expected to put another configuration object in
    // place, so this pointer is compared later and not read through.
    ke_xml_config *before = kesa->config();
    {
      // The inner block destroys the dialog before the configuration is examined, so the checks
      // see the state that outlives it.
      tevqKesaConfig dlg(kesa);
      EXPECT_EQ(dlg.tabWidget()->count(), 7);
      EXPECT_EQ(dlg.tabWidget()->tabText(5), QStringLiteral("Module"));
      EXPECT_EQ(dlg.tabWidget()->tabText(6), QStringLiteral("Programme"));
      EXPECT_EQ(dlg.applyButton()->text(), QStringLiteral("Schließen"));
      closers[i](dlg);
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    // Has to be fetched again, since the save replaced the object.
    ke_xml_config *c = kesa->config();
    EXPECT_NE(c, before);
    EXPECT_EQ(settingsVal(c->ke_version), "25.0.4");
    EXPECT_EQ(settingsVal(c->uuid), "{0000-1111}");
    EXPECT_EQ(settingsVal(c->tevlohn), "tl");
    EXPECT_EQ(settingsVal(c->fl_in_lsum), "1");
    EXPECT_EQ(settingsVal(c->develop_https_passwd), "secret");
    EXPECT_EQ(settingsVal(c->fl_dta_def_dir), "/tmp/runs");
    EXPECT_EQ(settingsVal(c->fl_dta_send_www_url), "http://www.example/");
    EXPECT_EQ(settingsVal(c->fl_dta_send_http_url), "https://127.0.0.1:1/up");
    EXPECT_EQ(settingsVal(c->dta_timeout), "300000");
    EXPECT_EQ(settingsVal(c->fl_dta_proxy_userpwd), "pw");
    // With the default ticked, closing must not store the default's address as if it had been
    // entered by hand.
    EXPECT_EQ(settingsVal(c->ke_update_url), "(unset)");
    const std::string bytes = settingsWritten(c, dir, app->estack());
    // Round 0 may still add keys that the seed lacks, so its result is the baseline; rounds 1 to
    // 3, each closed in another way, must reproduce it.
    if (i == 0)
      first = bytes;
    else
      EXPECT_EQ(bytes, first);
  }
  EXPECT_TRUE(answers.shown().empty());  // no font notice for an unchanged font
}

// "Schließen" (which saves) is the window's one closing button: no "OK"
// beside it that a clerk would take for the only one that keeps the changes.
TEST_F(SettingsDialogTest, SchliessenIsTheOneClosingButton) {
  tevqKesaConfig dlg(kesa);
  // isVisible() is false for children of a window that is not shown, so without this step the list
  // below would be empty.
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QStringList shown;
  // findChildren searches the whole tree, pages included, so buttons below the tab widget are
  // sorted out. Removing the ampersand leaves the label as the user reads it.
  for (auto *b : dlg.findChildren<QPushButton *>())
    if (b->isVisible() && !dlg.tabWidget()->isAncestorOf(b))
      shown << QString(b->text()).remove(QLatin1Char('&'));
  // The help button depends on the online help being installed and is no closing button, so it is
  // left out either way.
  shown.removeAll(QStringLiteral("Hilfe"));
  // Makes the comparison independent of the order in which the buttons were created.
  shown.sort();
  EXPECT_EQ(shown.join(QStringLiteral(" | ")).toLatin1().toStdString(),
            "Schließen | Standardwerte...");
}

// The notice depends on the font values written at closing differing from the stored ones. The
// first dialog closes over a stored stretch of "100" and must stay silent; the second meets a
// foreign family and must show one box.
TEST_F(SettingsDialogTest, FontChangeGivesOneNoticeAndStretch100CountsAsUnset) {
  setConfig(&ke_xml_config::disp_font_stretch, "100");
  {
    tevqKesaConfig dlg(kesa);
    ASSERT_TRUE(ke_click_in_tabs(dlg.applyButton()));
  }
  EXPECT_TRUE(answers.shown().empty());
  {
    // Built before the stored family is altered; a dialog built afterwards would start from the
    // altered value.
    tevqKesaConfig dlg(kesa);
    // The stored family differs from what the page will write.
    ke_xml_set_text(&kesa->config()->disp_font_family, "NoSuchFamily");
    // Queued before the click, because the notice opens while the click is still being handled.
    answers.answer(0);
    ASSERT_TRUE(ke_click_in_tabs(dlg.applyButton()));
  }
  // An ASSERT, since the next line reads element 0.
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Neustart")));
}

// Follows the defaults through both stages: a refused question changes nothing, a confirmed one
// changes the widgets, and the stored configuration follows when the dialog is closed. The box
// count is 1 for the refusal plus 2 for the confirmed run, together 3.
TEST_F(SettingsDialogTest, DefaultsOnlyWhenConfirmedAndOnlyStoredOnSave) {
  answers.press(QStringLiteral("Nein"));
  tevqKesaConfig dlg(kesa);
  dlg.defaults();
  EXPECT_TRUE(dlg.keUpdatePage()->startCheck()->isChecked());
  // The first answer picks the button of the question by its label; the second serves the box that
  // follows.
  answers.press(QStringLiteral("Ja, Zurücksetzen")).answer(0);
  dlg.defaults();
  ASSERT_EQ(answers.shown().size(), 3u);
  EXPECT_FALSE(dlg.keUpdatePage()->startCheck()->isChecked());  // the fake's defaults are empty
  EXPECT_EQ(settingsVal(kesa->config()->fl_dta_live_update), "1");
  ASSERT_TRUE(ke_click_in_tabs(dlg.applyButton()));
  // An unticked box is stored as "0" and does not drop the key.
  EXPECT_EQ(settingsVal(kesa->config()->fl_dta_live_update), "0");
  // A key without a widget survives even a reset to the defaults.
  EXPECT_EQ(settingsVal(kesa->config()->tevlohn), "tl");
}

TEST_F(SettingsDialogTest, HelpButtonOnlyWithOnlineHelp) {
  tevqKesaConfig dlg(kesa);
  // Compares both sides instead of expecting a fixed result, so the check holds whichever way the
  // fake is set up.
  EXPECT_EQ(dlg.pbHelp() != nullptr, kesa->hasOnlineHelp());
  ASSERT_TRUE(ke_click_in_tabs(dlg.applyButton()));
}

// --- data-exchange page ---------------------------------------------------------

TEST_F(SettingsDialogTest, DtaRouteChoiceAndAddressKeys) {
  // The two flags to store and the route then expected. The first case also has the direct flag
  // from SetUp, so all three are set and the browser wins. The last case has none left, and the
  // direct route is the fallback.
  struct Case {
    const char *www, *mail;
    const char *route;
  } cases[] = {
      {"1", "1", "WebBrowser (z.B. Internet Explorer, Firefox, usw.)"},
      {nullptr, "1", "E-Mail"},
      {nullptr, nullptr, "Internet (Direktübertragung)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.route);
    // A null value takes the key out; what the previous round saved would otherwise carry over.
    setConfig(&ke_xml_config::fl_dta_send_www, c.www);
    setConfig(&ke_xml_config::fl_dta_send_mail, c.mail);
    tevqKesaConfig dlg(kesa);
    EXPECT_EQ(dlg.dtaPage()->route()->currentText().toLatin1().toStdString(), c.route);
    ASSERT_TRUE(ke_click_in_tabs(dlg.applyButton()));
    const ke_xml_config *n = kesa->config();
    // Saving must leave exactly one route flag, whatever was there: the first case goes from three
    // flags to one, the last from none to one.
    const int routes = (n->fl_dta_send_www != nullptr) + (n->fl_dta_send_mail != nullptr) +
                       (n->fl_dta_send_http != nullptr);
    EXPECT_EQ(routes, 1);
  }
}

TEST_F(SettingsDialogTest, DtaManualRouteSwitchUsesDefaultAddress) {
  tevqKesaConfig dlg(kesa);
  tevqKesaConfigDta *p = dlg.dtaPage();
  EXPECT_EQ(p->address()->valLatin1(), "https://127.0.0.1:1/up");
  EXPECT_TRUE(ke_can_change(p->address()));
  p->route()->setCurrentItem(2);
  // The handler is called with the same index, so the test does not depend on a selection made
  // from code triggering it.
  p->on_cbx_dta(2);
  EXPECT_TRUE(p->addressDefault()->isChecked());
  EXPECT_FALSE(ke_can_change(p->address()));
  EXPECT_TRUE(p->address()->isEnabled()) << "the default is drawn greyed out";
  EXPECT_EQ(p->address()->valLatin1(), kesa->mailDir());
  EXPECT_FALSE(p->addressButton()->isEnabled());
  EXPECT_FALSE(p->timeout()->isEnabled());
  ASSERT_TRUE(ke_click_in_tabs(dlg.applyButton()));
  const ke_xml_config *n = kesa->config();
  EXPECT_EQ(settingsVal(n->fl_dta_send_mail), "1");
  EXPECT_EQ(settingsVal(n->fl_dta_send_http), "(unset)");
  // The choice of the default is stored as a flag and the seeded directory is dropped. While the
  // direct route was in use, the same directory was left alone.
  EXPECT_EQ(settingsVal(n->fl_dta_def_dir_default), "1");
  EXPECT_EQ(settingsVal(n->fl_dta_def_dir), "(unset)");
  // The other route's address stays for a later switch back.
  EXPECT_EQ(settingsVal(n->fl_dta_send_http_url), "https://127.0.0.1:1/up");
}

// An address left empty shows the default the program then uses; the
// default, once chosen, shows as the field's value.
TEST_F(SettingsDialogTest, DtaEmptyAddressShowsTheDefaultItStandsFor) {
  setConfig(&ke_xml_config::fl_dta_send_http_url, nullptr);
  tevqKesaConfig dlg(kesa);
  tevqKesaConfigDta *p = dlg.dtaPage();
  ASSERT_FALSE(p->addressDefault()->isChecked());
  EXPECT_TRUE(p->address()->text().isEmpty());
  // With an empty default the comparisons below would hold even if the field showed nothing.
  ASSERT_FALSE(kesa->defTransferUrl().empty());
  EXPECT_EQ(p->address()->placeholderText().toStdString(), kesa->defTransferUrl());
  ASSERT_TRUE(ke_click_in_tabs(p->addressDefault()));
  EXPECT_EQ(p->address()->valLatin1(), kesa->defTransferUrl());
  EXPECT_TRUE(p->address()->isEnabled()) << "the default is drawn greyed out";
  EXPECT_FALSE(ke_can_change(p->address()));
}

// An installation that names no transfer or update server has no default:
// the fields say so, whether the default is chosen or the address left
// empty.
TEST_F(SettingsDialogTest, DtaNoServerOfTheInstallationIsSaid) {
  kesa->noTransferServer = true;
  kesa->noUpdateServer = true;
  // Runs the same checks with the default ticked and with it off; the first character of the text
  // decides which state the boxes must show.
  for (const char *fromDefault : {"1", "0"}) {
    SCOPED_TRACE(fromDefault);
    setConfig(&ke_xml_config::fl_dta_send_http_url_default, fromDefault);
    setConfig(&ke_xml_config::fl_dta_send_http_url, nullptr);
    setConfig(&ke_xml_config::fl_ke_update_url_default, fromDefault);
    setConfig(&ke_xml_config::ke_update_url, nullptr);
    tevqKesaConfig dlg(kesa);
    tevqKesaConfigDta *p = dlg.dtaPage();
    EXPECT_EQ(p->addressDefault()->isChecked(), fromDefault[0] == '1');
    tevqKesaConfigKeUpdate *u = dlg.keUpdatePage();
    EXPECT_EQ(u->urlDefault()->isChecked(), fromDefault[0] == '1');
    // The casts give the braced list one element type, so both fields go through the same checks.
    for (QLineEdit *address : {static_cast<QLineEdit *>(p->address()),
                               static_cast<QLineEdit *>(u->url())}) {
      EXPECT_TRUE(address->text().isEmpty());
      EXPECT_TRUE(address->placeholderText().startsWith(QStringLiteral("kein Server eingerichtet")));
      EXPECT_TRUE(address->isEnabled()) << "read-only under Standard, never greyed";
    }
    // Nothing to test without an address: both "Test" buttons are greyed.
    EXPECT_FALSE(p->addressButton()->isEnabled());
    EXPECT_FALSE(u->testButton()->isEnabled());
  }
  // Once an address is typed, the transfer test takes it; the portal's test
  // likewise once the portal is used and has its address.
  tevqKesaConfig dlg(kesa);
  tevqKesaConfigDta *p = dlg.dtaPage();
  // The last round left the default off and no address stored, so this dialog opens with an empty
  // field that accepts text.
  ASSERT_FALSE(p->addressDefault()->isChecked());
  p->address()->setVal("https://127.0.0.1:1/up");
  EXPECT_TRUE(p->addressButton()->isEnabled());
  p->address()->setVal("");
  EXPECT_FALSE(p->addressButton()->isEnabled());
  // The built-in address belongs to the class and outlives the dialog, so it is remembered here
  // and put back at the end for the tests that follow.
  const std::string builtIn = tevqKesaConfigDta::builtInPortalUrl();
  // Emptied before the portal is ticked, because ticking fills the field with the built-in address
  // and the test button would then be enabled.
  tevqKesaConfigDta::setBuiltInPortalUrl("");
  ASSERT_TRUE(ke_click_in_tabs(p->portal()));
  EXPECT_FALSE(p->portalTest()->isEnabled());
  p->portalUrl()->setVal("https://127.0.0.1:9/api");
  EXPECT_TRUE(p->portalTest()->isEnabled());
  tevqKesaConfigDta::setBuiltInPortalUrl(builtIn);
}

TEST_F(SettingsDialogTest, DtaTimeValuesShownAndSavedBack) {
  // The stored value, the entry shown for it and the value saved back. A missing value and "999"
  // both end as the standard 60000, while 120000 is kept and shown as 120000 / 60000 = 2 minutes.
  struct Case {
    const char *stored, *shown, *saved;
  } cases[] = {
      {"60000", "1 Minute (Standard)", "60000"},
      {nullptr, "1 Minute (Standard)", "60000"},
      {"999", "1 Minute (Standard)", "60000"},
      {"120000", "2 Minuten", "120000"}, {"-1", "manuell", "-1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(settingsVal(c.stored));
    setConfig(&ke_xml_config::dta_portal_poll_interval, c.stored);
    tevqKesaConfig dlg(kesa);
    EXPECT_EQ(dlg.dtaPage()->pollInterval()->currentText().toLatin1().toStdString(), c.shown);
    ASSERT_TRUE(ke_click_in_tabs(dlg.applyButton()));
    EXPECT_EQ(settingsVal(kesa->config()->dta_portal_poll_interval), c.saved);
  }
  // The value is found from the label without its "(Standard)" suffix as well; the way back yields
  // the full label.
  EXPECT_STREQ(tevqKesaConfigDta::dtaTimeValue("1 Minute"), "60000");
  EXPECT_STREQ(tevqKesaConfigDta::dtaTimeLabel("60000"), "1 Minute (Standard)");
}

// A value the list does not offer is shown in place of the first entry; the
// defaults loaded afterwards (no value set) bring the first entry back, so
// that the default is saved, not the earlier value.
TEST_F(SettingsDialogTest, DtaDefaultsAfterAnOwnTimeValueShowAndSaveTheDefault) {
  setConfig(&ke_xml_config::dta_portal_poll_interval, "120000");
  setConfig(&ke_xml_config::dta_timeout, "-1");
  tevqKesaConfig dlg(kesa);
  auto shown = [&](tevqKesaComboBox *c) { return c->currentText().toLatin1().toStdString(); };
  ASSERT_EQ(shown(dlg.dtaPage()->pollInterval()), "2 Minuten");
  ASSERT_EQ(shown(dlg.dtaPage()->timeout()), "manuell");
  answers.press(QStringLiteral("Ja, Zurücksetzen")).answer(0);
  ASSERT_TRUE(ke_click_in_tabs(dlg.defaultsButton()));
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_EQ(shown(dlg.dtaPage()->pollInterval()), "1 Minute (Standard)");
  EXPECT_EQ(shown(dlg.dtaPage()->timeout()), "1 Minute (Standard)");
  // The extra entry has to be gone from the list, not just deselected; findText gives -1 for a
  // text that is absent.
  EXPECT_EQ(dlg.dtaPage()->pollInterval()->findText(QStringLiteral("2 Minuten")), -1);
  ASSERT_TRUE(ke_click_in_tabs(dlg.applyButton()));
  EXPECT_EQ(settingsVal(kesa->config()->dta_portal_poll_interval), "60000");
  EXPECT_EQ(settingsVal(kesa->config()->dta_timeout), "60000");
}

TEST_F(SettingsDialogTest, DtaPortalProxyAndReplyAddress) {
  // Set before the portal is ticked, since the click copies it into the address field.
  tevqKesaConfigDta::setBuiltInPortalUrl("https://127.0.0.1:9/api");
  tevqKesaConfig dlg(kesa);
  tevqKesaConfigDta *p = dlg.dtaPage();
  ASSERT_FALSE(p->portal()->isChecked());
  ASSERT_TRUE(ke_click_in_tabs(p->portal()));
  EXPECT_EQ(p->portalUrl()->valLatin1(), "https://127.0.0.1:9/api");
  EXPECT_TRUE(p->portalDefault()->isChecked());
  EXPECT_FALSE(ke_can_change(p->portalUrl()));
  EXPECT_TRUE(p->portalUrl()->isEnabled()) << "the default is drawn greyed out";
  // The blanks and the tab around the address are expected to be trimmed on saving.
  p->mailReply()->setText(QStringLiteral("  a@b.de \t"));
  p->proxyHost()->setVal("proxy.local");  // proxy box off: kept anyway
  EXPECT_FALSE(p->proxyHost()->isEnabled());
  ASSERT_TRUE(ke_click_in_tabs(dlg.applyButton()));
  const ke_xml_config *n = kesa->config();
  EXPECT_EQ(settingsVal(n->fl_dta_tev_mail_reply), "a@b.de");
  EXPECT_EQ(settingsVal(n->fl_dta_proxy), "0");
  EXPECT_EQ(settingsVal(n->fl_dta_proxy_addresse), "proxy.local");
  // Here the default address itself is stored, unlike ke_update_url, which stays unset while its
  // default is ticked.
  EXPECT_EQ(settingsVal(n->dta_portal_url), "https://127.0.0.1:9/api");
  EXPECT_EQ(settingsVal(n->fl_dta_portal), "1");
}

TEST_F(SettingsDialogTest, TestButtonsHandThePageValuesToTheConnectionTests) {
  SettingsTestRecorder rec;
  // The recorder lives on the stack, so the object installed before has to be back in place when
  // the test ends.
  tevqKesaConnectionTestIf *old = tevqKesaConnectionTestIf::installed();
  tevqKesaConnectionTestIf::install(&rec);
  {
    tevqKesaConfig dlg(kesa);
    tevqKesaConfigDta *p = dlg.dtaPage();
    // The box is ticked first, as the host field is disabled while it is off.
    p->proxy()->setChecked(true);
    p->proxyHost()->setVal("127.0.0.1");
    p->proxyPort()->setVal("3128");
    ASSERT_TRUE(ke_click_in_tabs(p->addressButton()));
    EXPECT_EQ(rec.transfers, 1);
    EXPECT_EQ(rec.transfer.url, "https://127.0.0.1:1/up");
    EXPECT_EQ(rec.transfer.proxyHost, "127.0.0.1");
    EXPECT_EQ(rec.transfer.proxyPort, 3128);
    // The page's timeout travels along: this is the dta_timeout seeded in SetUp, handed over as a
    // number.
    EXPECT_EQ(rec.transfer.timeoutMs, 300000);

    tevqKesaConfigKeUpdate *u = dlg.keUpdatePage();
    EXPECT_TRUE(u->url()->isEnabled()) << "the address in force is drawn greyed out";
    EXPECT_FALSE(ke_can_change(u->url()));
    EXPECT_EQ(u->url()->valLatin1(), kesa->defKeUpdateUrl());
    ASSERT_TRUE(u->urlDefault()->isChecked());
    // This click unticks the default and opens the field for an own address.
    ASSERT_TRUE(ke_click_in_tabs(u->urlDefault()));
    u->url()->setVal("http://127.0.0.1:2/upd");
    ASSERT_TRUE(ke_click_in_tabs(u->testButton()));
    EXPECT_EQ(rec.update, "http://127.0.0.1:2/upd");
    u->url()->setVal("");
    EXPECT_FALSE(u->testButton()->isEnabled());
    // Entered again, so that the save below has an address to store.
    u->url()->setVal("http://127.0.0.1:2/upd");
    ASSERT_TRUE(ke_click_in_tabs(dlg.applyButton()));
  }
  tevqKesaConnectionTestIf::install(old);
  EXPECT_EQ(settingsVal(kesa->config()->fl_ke_update_url_default), "0");
  EXPECT_EQ(settingsVal(kesa->config()->ke_update_url), "http://127.0.0.1:2/upd");
}

// --- programs page -------------------------------------------------------------

TEST_F(SettingsDialogTest, ProgKeysAlwaysWrittenHiddenBrowserKept) {
  setConfig(&ke_xml_config::fl_prog_browser, "/usr/bin/firefox");
  tevqKesaConfig dlg(kesa);
  tevqKesaConfigProg *p = dlg.progPage();
  // isVisibleTo asks whether the field would show if the page did, so the answer does not depend
  // on the dialog being open or on the tab in front.
  EXPECT_FALSE(p->browser()->isVisibleTo(p));
  EXPECT_TRUE(p->pdfViewer()->isVisibleTo(p));
  answers.answer(QDialog::Rejected);  // the chooser cancelled
  ASSERT_TRUE(ke_click_in_tabs(p->pdfViewerChooser()));
  EXPECT_EQ(p->pdfViewer()->valLatin1(), "");
  p->pdfViewerParams()->setVal("-p 1");
  ASSERT_TRUE(ke_click_in_tabs(dlg.applyButton()));
  const ke_xml_config *n = kesa->config();
  // The field is hidden, yet its value must pass through the save unchanged.
  EXPECT_EQ(settingsVal(n->fl_prog_browser), "/usr/bin/firefox");
  // Expects empty text, not "(unset)": these keys are written even when nothing was entered, and
  // the cancelled chooser left the field empty.
  EXPECT_EQ(settingsVal(n->fl_prog_pdf_viewer), "");
  EXPECT_EQ(settingsVal(n->fl_prog_pdf_viewer_params), "-p 1");
  EXPECT_EQ(settingsVal(n->fl_prog_team_viewer), "");
}

}  // namespace
