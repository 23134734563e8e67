// The main window's portal polling over the fake main window and the
// loopback portal: the settings table, the status button after new
// documents, a refused login and an unreachable portal, polling on request,
// and the stop during a stalled transfer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "KePortalFixtures.h"
#include "KePortalStandIn.h"
#include "globals.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_config.h"
#include "ke_xml_keyring.h"
#include "ke_xml_listpack.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tevQApplication.h"
#include "tevqKesaInfoDialog.h"
#include "tevqKesaPortal.h"
#include "tevqKesaPortalState.h"
#include "tevqPortalThread.h"

namespace fs = std::filesystem;

namespace {

// Key ring entry, portal role and offered documents must all name this company. The list spec in
// offerPackage and the archive path in the last test spell the number out as text, so a change
// here has to be made there too.
constexpr int kPollFkn = 345678;

// Fixture that joins the polling object to a fake main window, a key ring holding one company and
// a loopback portal that knows the same user. The tests call the polling slots directly and read
// the outcome from status, button and timers.
class PortalPollingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = ke_gui_app();
    // The stack belongs to the application object and not to the fixture, so leftovers of an
    // earlier test would spoil the check for an empty stack.
    tev_err_clear(app->estack());
    // Has to come before setLogin, which writes into the key ring entry made here. The returned
    // key is kept for packing documents.
    key = globals.addCompanyKey(kPollFkn, "Polling AG");
    setLogin("puser", kePortalFixturePassword());
    kesa.setGlobals(globals.globals());
    portal.addUser("puser", kePortalFixturePassword());
    portal.addRole("puser", kePortalFixtureRole("role3", kPollFkn));
    ASSERT_TRUE(portal.start());
    kesa.setPortalUrl(portal.url());
    setConfig("1", "60000");
    ke_xml_set_text(&kesa.config()->dta_timeout, "5000");
    windowOwner = std::make_unique<QWidget>();
    button = new QToolButton(windowOwner.get());
    // The callback records the last visibility asked for the button; polling itself gets plain
    // pointers to window and button.
    polling = std::make_unique<tevqKesaPortal>(&kesa, windowOwner.get(), button,
                                               [this](bool on) { shown = on; });
  }
  void TearDown() override {
    // Polling goes before the window because it was given plain pointers to the window and to the
    // button, which is deleted with its parent.
    polling.reset();
    windowOwner.reset();
    tev_err_clear(app->estack());
  }
  void setLogin(const char *user, const std::string &pass) {
    ke_xml_key_firma *kf = keyringGetFirma(globals.globals()->keyring, kPollFkn);
    ke_xml_set_text(&kf->portal_user, user);
    ke_xml_set_text(&kf->portal_pass, pass.c_str());
  }
  // A null interval is passed on as it is; the settings table uses it for the unset case.
  void setConfig(const char *on, const char *interval) {
    ke_xml_set_text(&kesa.config()->fl_dta_portal, on);
    ke_xml_set_text(&kesa.config()->dta_portal_poll_interval, interval);
  }
  // Packs a one-line list with the company's key and puts the result on the portal as document
  // did. The number is part of both file names, so several packages in one test do not overwrite
  // each other.
  void offerPackage(int did) {
    const std::string in = dir.file("list" + std::to_string(did));
    std::ofstream(in) << "Liste";
    // Year 2025 and month 5 in this spec come back in the notification as "05.2025: 1 neue
    // Dokumente".
    const std::string spec = in + ":list_a;345678;2025;5;1";
    const char *files[] = {spec.c_str(), nullptr};
    const std::string out = dir.file("p" + std::to_string(did) + ".ke2");
    KeFixtureStack st;
    ASSERT_EQ(process_pack(out.c_str(), "listpack", key.c_str(), true, 1, 0, files, st), 0);
    std::ifstream f(out, std::ios::binary);
    KePortalDocument d;
    d.did = did;
    d.fkn = kPollFkn;
    d.afn = 1;
    d.data = std::string(std::istreambuf_iterator<char>(f), {});
    portal.addDocument(d);
  }
  // One poll: the pass runs to its end, then the collect timer's work.
  void pollOnce() {
    polling->on_portal();
    // Waiting blocks this thread without running its event loop, so no timer can fire meanwhile
    // and the collecting is called by hand afterwards.
    ASSERT_TRUE(polling->thread()->wait(20000));
    polling->on_portal_finished();
  }

  tevQApplication *app = nullptr;
  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KePortalStandIn portal;
  KeTempDir dir;
  std::string key;
  std::unique_ptr<QWidget> windowOwner;
  QWidget &window() { return *windowOwner; }
  QToolButton *button = nullptr;
  bool shown = false;
  std::unique_ptr<tevqKesaPortal> polling;
};

TEST_F(PortalPollingTest, SettingsDecideTimerAndButton) {
  struct Case {
    const char *on, *interval;
    // polls is both the return value and the state of the timer, visible the last value given to
    // the callback. With "-1" the button stays while the timer is off; "-2", an unset interval or
    // the switch at "0" takes both away.
    bool polls, visible;
  } cases[] = {{"1", "60000", true, true}, {"1", "0", true, true},   {"1", "-1", false, true},
               {"1", "-2", false, false},  {"0", "60000", false, false}, {"1", nullptr, false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.on) + "/" + (c.interval ? c.interval : "unset"));
    setConfig(c.on, c.interval);
    // Preset to the opposite of what is expected, so a row passes only if the callback is really
    // called: for "1" and "-1" it starts as false and must become true.
    shown = !c.visible;
    EXPECT_EQ(polling->initPortalPolling(), c.polls);
    EXPECT_EQ(shown, c.visible);
    EXPECT_EQ(polling->pollTimer()->isActive(), c.polls);
    // The first poll comes after 3 seconds whatever the setting says, with "0" as well as with
    // "60000".
    if (c.polls) EXPECT_EQ(polling->pollTimer()->interval(), 3000);
  }
  // After the first poll the configured interval.
  setConfig("1", "60000");
  polling->create();
  EXPECT_EQ(polling->collectTimer()->interval(), 2000);
  polling->initPortalPolling();
  pollOnce();
  EXPECT_EQ(polling->pollTimer()->interval(), 60000);
  EXPECT_TRUE(polling->pollTimer()->isActive());
}

TEST_F(PortalPollingTest, NewDocumentsAreShownOnce) {
  offerPackage(4);
  polling->create();
  polling->initPortalPolling();
  pollOnce();
  EXPECT_EQ(polling->portalStatus(), 1);
  EXPECT_EQ(button->text(), QStringLiteral("Portalabruf erfolgreich"));
  EXPECT_TRUE(button->isEnabled());
  KeScriptedAnswers answers;
  button->click();
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].title, QStringLiteral("Portal-Benachrichtigungen"));
  EXPECT_NE(answers.shown()[0].text.indexOf(QStringLiteral("05.2025: 1 neue Dokumente")), -1);
  // The click also acknowledges: the status falls from 1 back to 0 and polling goes on.
  EXPECT_EQ(polling->portalStatus(), 0);
  EXPECT_TRUE(polling->pollTimer()->isActive());
  // Nothing new: the next poll and click show nothing.
  pollOnce();
  button->click();
  // Still the one dialog of the first click, although another poll and another click followed.
  EXPECT_EQ(answers.shown().size(), 1u);
}

TEST_F(PortalPollingTest, RefusedLoginAndUnreachablePortal) {
  // The markup in the user name must reach the error text escaped, or the name would be rendered
  // as formatting.
  setLogin("<b>puser</b>", "falsch");
  polling->create();
  polling->initPortalPolling();
  pollOnce();
  EXPECT_EQ(polling->portalStatus(), 2);
  EXPECT_EQ(button->text(), QStringLiteral("Probleme beim Portalabruf"));
  EXPECT_NE(polling->errorText().indexOf(QStringLiteral("&lt;b&gt;puser&lt;/b&gt;")), -1);
  EXPECT_EQ(polling->errorText().indexOf(QStringLiteral("<b>puser")), -1);
  // The same failure again is told once.
  const QString once = polling->errorText();
  pollOnce();
  EXPECT_EQ(polling->errorText(), once);
  // Handled here: nothing is left on the process-wide stack for a later
  // report or the end of the program to show again.
  char *stack = tev_err_join(app->estack(), "\n");
  EXPECT_EQ(std::string(stack ? stack : ""), "");
  tev_free(stack);
  // Emptied so that the count below comes from the click alone.
  kesa.errors.clear();
  button->click();
  ASSERT_EQ(kesa.errors.size(), 1u);
  EXPECT_EQ(polling->portalStatus(), 0);

  // Unreachable: the connection notice with the portal's address.
  const std::string closed =
      "http://127.0.0.1:" + std::to_string(KePortalStandIn::closedPort()) + "/api";
  kesa.setPortalUrl(closed);
  pollOnce();
  // A missing connection is not an error status: the status stays 0 and reachable() carries the
  // news.
  EXPECT_EQ(polling->portalStatus(), 0);
  EXPECT_FALSE(polling->reachable());
  EXPECT_EQ(button->text(), QStringLiteral("Portalverbindung nicht möglich"));
  button->click();
  // Looked up after click() has returned, so the notice stays open without blocking the caller.
  auto *info = window().findChild<tevqKesaInfoDialog *>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->objectName(), QStringLiteral("Portal-Benachrichtigungen"));
  EXPECT_NE(info->findChild<QTextEdit *>()->toPlainText().indexOf(QString::fromStdString(closed)), -1);
}

TEST_F(PortalPollingTest, PollOnRequest) {
  offerPackage(2);
  setConfig("1", "-1");
  polling->create();
  EXPECT_FALSE(polling->initPortalPolling());
  EXPECT_TRUE(shown);
  button->click();
  EXPECT_EQ(button->text(), QStringLiteral("Bitte warten..."));
  EXPECT_FALSE(button->isEnabled());
  QElapsedTimer t;
  t.start();
  // Events are processed so that the thread can get going after the click. isFinished() covers a
  // pass that starts and ends between two checks, and 5 seconds bound the loop.
  while (!polling->thread()->isRunning() && !polling->thread()->isFinished() && t.elapsed() < 5000)
    QApplication::processEvents();
  ASSERT_TRUE(polling->thread()->wait(20000));
  EXPECT_FALSE(polling->pollTimer()->isActive());
  polling->on_portal_finished();
  EXPECT_EQ(polling->portalStatus(), 1);
  EXPECT_TRUE(button->isEnabled());
}

TEST_F(PortalPollingTest, CloseDuringStalledTransfer) {
  KePortalFaults f;
  f.delayMs = 3000;
  portal.setFaults(f);
  polling->create();
  polling->initPortalPolling();
  polling->on_portal();
  // Puts the stop inside the stall: 200 of the 3000 ms are over, so a stop that sat out the delay
  // would need about 2800 ms and miss the 1500 ms limit below.
  QThread::msleep(200);
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(polling->stop(10000));
  EXPECT_LT(t.elapsed(), 1500);
  EXPECT_FALSE(kesa.portalState()->isRunning());
  EXPECT_FALSE(polling->pollTimer()->isActive());
  const fs::path data = fs::path(kesa.datHome()) / "archive" / "345678" / "portal.data";
  // An interrupted pass may leave no file or one of exactly 4 bytes; a partly written document
  // would show as another size.
  EXPECT_TRUE(!fs::exists(data) || fs::file_size(data) == 4);
}

}  // namespace
