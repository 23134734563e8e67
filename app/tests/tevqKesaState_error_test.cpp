// The main window's error routing: the error dialog with the report data of
// the working state on both routes, the report address kept on TLS, and an
// error met as a new user meets it (a damaged company file of the sample)
// leaving a report file in the mail folder.

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "http_transfer.h"
#include "ke_app_env.h"
#include "ke_gui_app.h"
#include "ke_start_params.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevQPushButton.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tevqKesaError.h"
#include "tevqKesaErrorReport.h"
#include "tevqKesaState.h"

namespace fs = std::filesystem;

namespace {

class ErrorRouting : public ::testing::Test {
 protected:
  // A state over a fresh data directory whose installation settings name
  // the transfer server by installation (empty: none).
  std::unique_ptr<tevqKesaState> make(const std::string &transferServer) {
    ke_gui_app();
    const std::string prog = env.dir().file("prog");
    fs::create_directories(prog + "/etc");
    ke_write_file(prog + "/etc/kesa.ini",
                  transferServer.empty()
                      ? std::string("[services]\n")
                      : "[services]\nTRANSFER_SERVER=" + transferServer +
                            "\nTRANSFER_SERVER_HTTP=http://plain.example\n"
                            "[transfer]\nCA_BUNDLE=ca.pem\n");
    for (const char *d : {"/etc", "/spool25", "/mail"}) fs::create_directories(env.dataDir() + d);
    ke_start_params p;
    p.ke_home = prog;
    p.ke_dat_home = env.dataDir();
    auto s = std::make_unique<tevqKesaState>(p, nullptr);
    bool missing, empty;
    QString text;
    EXPECT_EQ(s->setDatHome(QString::fromStdString(env.dataDir()), &missing, &empty, &text), 0);
    s->programLog().open(s->datHome());
    tev_el_estack *st = tev_err_new();
    EXPECT_EQ(s->loadSettings(st), 0);
    EXPECT_EQ(s->loadConfig(st), 0);
    tev_err_free(st);
    return s;
  }

  // Raises an error and hands the dialog shown to look.
  void raise(tevqKesaState *s, const std::function<void(tevqKesaError *)> &look) {
    KeScriptedAnswers answers;
    answers.run([&](QDialog *d) {
      auto *e = qobject_cast<tevqKesaError *>(d);
      EXPECT_NE(e, nullptr);
      if (e) look(e);
      d->done(0);
      return 0;
    });
    tev_el_estack *st = tev_err_new();
    tev_err_push(st, -1, "%s", "here[x.cpp#1]: something() fails");
    s->errMessage("Ooops! interner fehler bei:\nhere", st);
    tev_err_free(st);
    EXPECT_EQ(answers.shown().size(), 1u);
  }

  KeAppEnv env;
};

}  // namespace

TEST_F(ErrorRouting, PlainRouteCarriesTheStateAndKeepsReportsOnTls) {
  auto s = make("https://tr.example");
  // A configuration without feature modules: the plain route.
  s->replaceConfig(static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr)));
  ke_xml_config *c = s->config();
  ke_xml_set_text(&c->fl_dta_send_http_url_default, "0");
  ke_xml_set_text(&c->fl_dta_proxy, "1");
  ke_xml_set_text(&c->fl_dta_proxy_addresse, "proxy");
  ke_xml_set_text(&c->fl_dta_proxy_port, "8080");
  ke_xml_set_text(&c->fl_dta_proxy_username, "u");
  ke_xml_set_text(&c->dta_timeout, "5000");
  ke_xml_set_text(&c->fl_dta_tev_mail_reply, "lohn@muster.de");
  const struct {
    const char *configured;
    const char *used;
  } cases[] = {
      {"http://plain.example/ke/scripts/ke20_transfer.cgi",
       "https://tr.example/ke/scripts/ke20_transfer.cgi"},
      {"https://mine.example/x", "https://mine.example/x"},
  };
  for (const auto &k : cases) {
    ke_xml_set_text(&c->fl_dta_send_http_url, k.configured);
    raise(s.get(), [&](tevqKesaError *e) {
      EXPECT_EQ(e->url(), k.used);
      EXPECT_EQ(e->transfer(), nullptr);
      ASSERT_NE(e->proxyHost(), nullptr);
      EXPECT_EQ(*e->proxyHost(), "proxy");
      EXPECT_EQ(e->proxyPort(), 8080);
      EXPECT_EQ(e->proxyUser(), "u");
      EXPECT_EQ(e->timeout(), 5000);
      EXPECT_EQ(e->email(), "lohn@muster.de");
      EXPECT_EQ(e->reportDir(), env.dataDir() + "/mail");
      EXPECT_EQ(e->usersDir(), env.dataDir() + "/etc/users10");
      EXPECT_EQ(e->caFile(), env.dir().file("prog") + "/etc/ca.pem");
      EXPECT_NE(e->stackText().find("keDatHome: " + env.dataDir()), std::string::npos);
      EXPECT_EQ(e->shownText(), "Ein interner Fehler ist aufgetreten.");
    });
  }
  // The log dump for the report lies in the report folder.
  EXPECT_TRUE(fs::exists(env.dataDir() + "/mail/TEVQKESA_KE_LOG_DUMP.ZIP"));

  // Without an HTTPS address of the installation a plain address is not
  // used: nothing can be sent, the report is kept for mailing.
  auto bare = make("");
  bare->replaceConfig(static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr)));
  ke_xml_set_text(&bare->config()->fl_dta_send_http_url_default, "0");
  ke_xml_set_text(&bare->config()->fl_dta_send_http_url, "http://plain.example/x");
  raise(bare.get(), [](tevqKesaError *e) {
    EXPECT_EQ(e->url(), "");
    tevqKesaErrorReport rep(e);
    EXPECT_TRUE(rep.isValid());
    EXPECT_FALSE(rep.sendButton()->isEnabled());
  });
}

// An error shown from the process-wide stack is handled there: the stack
// is empty afterwards, so no later report shows the old lines again.
TEST_F(ErrorRouting, ShownStackIsCleared) {
  auto s = make("");
  for (bool constRoute : {false, true}) {
    SCOPED_TRACE(constRoute ? "copy" : "stack");
    KeScriptedAnswers answers;
    answers.answer(0);
    tev_err_push(wd_err_anchor(), -1, "%s", "zr[x.cpp#1]: newZr() fails");
    if (constRoute)
      s->errMessage(static_cast<const tev_el_estack *>(wd_err_anchor()));
    else
      s->errMessage("Der neue Abrechnungszeitraum wurde nicht angelegt.", wd_err_anchor());
    EXPECT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(wd_err_anchor()->count, 0);
  }
}

TEST_F(ErrorRouting, DocumentRouteGivesTheSharedTransferObjectTheReportUrl) {
  auto s = make("https://tr.example");
  ASSERT_EQ(s->activateModule("https", true, 0), 0);
  raise(s.get(), [&](tevqKesaError *e) {
    ASSERT_NE(e->transfer(), nullptr);
    EXPECT_EQ(e->transfer(), s->httpTransfer());
    EXPECT_EQ(e->url(), "https://tr.example/ke/scripts/ke20_transfer.cgi");
    EXPECT_EQ(s->httpTransfer()->url(), e->url());
  });
}

TEST_F(ErrorRouting, DamagedCompanyFileOfTheSampleLeavesAReportToMail) {
  ASSERT_TRUE(env.writeSample());
  ke_start_params p;
  auto s = ke_app_logged_in_state(env, p);
  ASSERT_NE(s->globals(), nullptr);
  // The company file of the sample's period, cut in the middle.
  std::string firma;
  for (const auto &e : fs::recursive_directory_iterator(env.dataDir() + "/spool25"))
    if (e.path().filename() == "000000f.xml") firma = e.path().string();
  ASSERT_FALSE(firma.empty());
  const std::string bytes = ke_read_file(firma);
  ke_write_file(firma, bytes.substr(0, bytes.size() / 2));

  KeScriptedAnswers answers;
  std::string report;
  answers.run([&](QDialog *d) {
    EXPECT_NE(qobject_cast<tevqKesaError *>(d), nullptr);
    // "Fehlerbericht senden" opens the report dialog, which is closed.
    EXPECT_TRUE(ke_press_button(d, QStringLiteral("Fehlerbericht senden")));
    return d->result();
  });
  answers.run([&](QDialog *d) {
    auto *rep = qobject_cast<tevqKesaErrorReport *>(d);
    EXPECT_NE(rep, nullptr);
    if (rep) report = rep->fileName();
    d->done(0);
    return 0;
  });
  // The application's errors reach the working state as in the main window.
  tevQApplication *app = tevQApplication::instance();
  app->setEmitErrMessage(true);
  auto conn = QObject::connect(app, &tevQApplication::errMessage, s.get(),
                               qOverload<const char *, tev_el_estack *>(&tevqKesaState::errMessage));
  s->setCurrent(100, 2025, 1);
  s->syncCurrent(true);
  QObject::disconnect(conn);
  app->setEmitErrMessage(false);
  ASSERT_GE(answers.shown().size(), 2u);
  EXPECT_EQ(fs::path(report).parent_path(), fs::path(env.dataDir() + "/mail"));
  const std::string text = ke_read_file(report);
  EXPECT_NE(text.find("\nErrorStack:\n"), std::string::npos) << text;
  EXPECT_NE(text.find("loadFirma() fails"), std::string::npos) << text;
}
