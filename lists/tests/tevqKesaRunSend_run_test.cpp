// A final run through the run dialog, sent by the run transmission to the
// loopback transfer server on the plain route and on the document route;
// the period records the send only after the upload succeeded.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "http_transfer.h"
#include "keRunSend.h"
#include "ke_document_server.h"
#include "ke_fake_kesa.h"
#include "ke_http_server.h"
#include "ke_run_fixture.h"
#include "ke_scripted_answers.h"
#include "ke_by_hand.h"
#include "ke_xml_config.h"
#include "ke_xml_info.h"
#include "ke_xml_text_value.h"
#include "ke_zr_dialog_fixture.h"
#include "tevqKesaRun.h"
#include "tevqKesaRunSend.h"
#include "tevqKesaSpool.h"

namespace fs = std::filesystem;

namespace {

class RunEndKesa : public keFakeKesa {
 public:
  std::string url;
  std::unique_ptr<tevDocuments::HttpTransfer> transfer;
  std::string defTransferUrl() const override { return url; }
  std::string defTransferUrlHttp() const override { return url; }
  tevDocuments::HttpTransfer *httpTransfer() override {
    if (!transfer) {
      fs::create_directories(std::string(datHome()) + "/etc/users10");
      transfer = std::make_unique<tevDocuments::HttpTransfer>(
          std::string(datHome()) + "/etc/users10", std::string(keHome()) + "/etc", false, false);
    }
    return transfer.get();
  }
};

// The run dialog with a clean control check.
class RunEndDialog : public tevqKesaRun {
 public:
  explicit RunEndDialog(tevqKesaIf *kesa) : tevqKesaRun(nullptr, kesa) {}

 protected:
  void runCheck() override { setCheckResult(0, 0, 0, QStringLiteral("geprüft"), QString()); }
};

std::vector<std::string> runEndKeys(const std::string &target) {
  std::vector<std::string> keys;
  const std::string query = target.substr(target.find('?') + 1);
  for (size_t at = 0; at < query.size();) {
    size_t amp = query.find('&', at);
    if (amp == std::string::npos) amp = query.size();
    keys.push_back(query.substr(at, query.find('=', at) - at));
    at = amp + 1;
  }
  return keys;
}

// The transmission window as it is shown: "Übertragung starten" clicked.
int runEndStart(QDialog *d) {
  auto *rs = qobject_cast<tevqKesaRunSend *>(d);
  EXPECT_NE(rs, nullptr);
  if (!rs) return 0;
  rs->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(rs));
  EXPECT_TRUE(ke_click_shown(rs, QStringLiteral("Übertragung starten")));
  return rs->result();
}

// The run dialog shown, the final run chosen and "Auswerten" clicked.
void runEndFinal(RunEndDialog &d) {
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  ASSERT_TRUE(ke_click_shown(&d, QStringLiteral("endgültige Abrechnung für diesen Monat (einmalig)")));
  ASSERT_TRUE(d.finalButton()->isChecked());
  ASSERT_TRUE(ke_click_shown(&d, QStringLiteral("Auswerten")));
}

}  // namespace

class RunSentEndToEnd : public KeZrAppTest {};

TEST_F(RunSentEndToEnd, FinalRunReachesTheServerOnBothRoutes) {
  KeRunFixture f;
  RunEndKesa kesa;
  KeHttpServer server;
  KeDocumentServer docs(server);
  kesa.url = server.url("/ke/scripts/ke20_transfer.cgi");
  kesa.setGlobals(f.g.globals());
  fs::copy_file(f.programDir + "/etc/tev.pub", std::string(kesa.keHome()) + "/etc/tev.pub");
  f.company.addEmployee(1, "Meier", "Anna");
  ke_xml_config *c = kesa.config();
  ke_xml_set_text(&c->fl_dta_send_http, "1");
  ke_xml_set_text(&c->fl_dta_send_www, "0");
  ke_xml_set_text(&c->uuid, "inst-7");
  ke_xml_set_text(&c->fl_dta_tev_mail_reply, "lohn@muster.de");
  keRunSend *previous = keRunSendInstall(nullptr);
  tevqKesaRunSendInstall();
  for (bool https : {false, true}) {
    SCOPED_TRACE(https ? "document route" : "plain route");
    const int mo = https ? 3 : 2;
    keZrWritePeriod(kesa, f.company, f.st, 2025, mo, nullptr, nullptr, nullptr, "1");
    kesa.spool()->syncNames(0);
    kesa.setCurrent(KeRunFixture::kFkn, 2025, mo);
    kesa.setModule("https", https);
    ke_xml_info *info = kesa.spool()->loadInfo(KeRunFixture::kFkn, 2025, mo, f.st);
    ASSERT_NE(info, nullptr) << f.st.text();
    kesa.setCurrentInfo(info);
    {
      KeScriptedAnswers answers;
      answers.run(runEndStart);
      answers.run([](QDialog *d) { return d->exec(); });  // the upload dialog
      RunEndDialog d(&kesa);
      QTest::qWait(0);
      runEndFinal(d);
      EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    kesa.setCurrentInfo(nullptr);
    ke_xml_info_free(info);
    EXPECT_TRUE(errMessages.empty()) << errMessages[0];
    ASSERT_EQ(docs.uploads().size(), https ? 2u : 1u);
    const auto up = docs.uploads().back();
    EXPECT_EQ(up.hadFilename, https);
    const std::vector<std::string> expected =
        https ? std::vector<std::string>{"type", "email", "uuid", "fkn", "datalen"}
              : std::vector<std::string>{"type", "email", "fkn", "datalen", "uuid"};
    EXPECT_EQ(runEndKeys(up.target), expected) << up.target;
    EXPECT_EQ(up.query.at("email"), "lohn@muster.de");
    EXPECT_EQ(up.content.rfind("0" + std::to_string(mo) + ".2025\n000123\nMuster GmbH\n", 0), 0u)
        << up.content.substr(0, 64);
    ke_xml_info *stored = kesa.spool()->loadInfo(KeRunFixture::kFkn, 2025, mo, f.st);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored->complete, nullptr);
    EXPECT_STREQ(stored->is_final, "1");
    ke_xml_info_free(stored);
  }
  // A refused upload leaves the period as it was.
  keZrWritePeriod(kesa, f.company, f.st, 2025, 4, nullptr, nullptr, nullptr, "1");
  kesa.setCurrent(KeRunFixture::kFkn, 2025, 4);
  kesa.setModule("https", false);
  ke_xml_info *info = kesa.spool()->loadInfo(KeRunFixture::kFkn, 2025, 4, f.st);
  ASSERT_NE(info, nullptr);
  kesa.setCurrentInfo(info);
  server.failNext(200, "error\n");
  {
    KeScriptedAnswers answers;
    answers.run(runEndStart);
    answers.run([](QDialog *d) { return d->exec(); });
    RunEndDialog d(&kesa);
    QTest::qWait(0);
    runEndFinal(d);
    EXPECT_NE(d.result(), QDialog::Accepted);
  }
  kesa.setCurrentInfo(nullptr);
  ke_xml_info_free(info);
  ke_xml_info *stored = kesa.spool()->loadInfo(KeRunFixture::kFkn, 2025, 4, f.st);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->complete, nullptr);
  ke_xml_info_free(stored);
  errMessages.clear();
  keRunSendInstall(previous);
}
