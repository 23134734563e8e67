// The connection tests of both routes, driven through the entry points of
// the settings pages against the loopback stand-in and its faults: Ok,
// Fehler with its details, Timeout and Abbruch, and no temporary file left.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProgressBar>
#include <QPushButton>

#include <cstdarg>
#include <cstdio>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "http_transfer.h"
#include "http_transfer_binary.h"
#include "http_transfer_test.h"
#include "ke_document_server.h"
#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_http_server.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_tinyproxy.h"
#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tevQPushButton.h"
#include "tev_estack.h"
#include "tevqKesaConnectionTests.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaTransferTest.h"
#include "tevq_err.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"

namespace fs = std::filesystem;

namespace {

// Delivers events until done() holds (at most 10 s).
void ctWait(const std::function<bool()> &done) {
  // Running out of time is not reported: the caller goes on with the condition unmet, so the
  // expectations after a call have to notice it. The limit must stay above the longest delay armed
  // in the tests, 5000 ms.
  QDeadlineTimer deadline(10000);
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

// Lets the next document-route test dialog run to its result, kept in *state.
void ctResultOf(KeScriptedAnswers &answers, int *state) {
  // The pointer is copied into the script, so the int behind it must live until the dialog has
  // closed. Values 0 to 3 count as a result; anything else, such as the -1 the callers start with,
  // keeps the wait going.
  answers.run([state](QDialog *d) {
    auto *dlg = qobject_cast<tevDocuments::HttpTransferTest *>(d);
    ctWait([&] { return dlg->state() >= 0 && dlg->state() < 4; });
    *state = dlg->state();
    return 0;
  });
}

// The fake main window with the shared transfer object of a test.
class CtKesa : public keFakeKesa {
 public:
  // Stays null until a test sets the pointer, as the tests of the plain route never do. The window
  // does not own the object; the tests keep it as a local variable.
  tevDocuments::HttpTransfer *httpTransfer() override { return transfer; }
  tevDocuments::HttpTransfer *transfer = nullptr;
};

// Every test gets its own window and servers, but the error stack behind wd_err_anchor() is
// shared. It is therefore cleared before and after a test, so that a leftover entry cannot upset
// the count a later test checks.
class ConnectionTests : public ::testing::Test {
 protected:
  ConnectionTests() {
    app = ke_gui_app();
    app->setEstack(wd_err_anchor(), false);
    tev_err_clear(wd_err_anchor());
    // The company number comes back in the uploads checked below: as fkn=4711 on the document
    // route and padded to six digits, fkn=004711, on the plain one.
    kesa.setCurrent(4711, 2025, 5);
    // Must come before any use of tevqKesaConnectionTestIf::installed(), through which the tests
    // reach the entry points.
    tevqKesaConnectionTestsInstall();
  }
  ~ConnectionTests() override { tev_err_clear(wd_err_anchor()); }

  // Counts regular files at any depth; is_regular_file() adds 1 or 0, so empty directories left
  // behind do not matter. The iterator throws if the tmp directory does not exist.
  size_t tmpFiles() const {
    size_t n = 0;
    for (const auto &e : fs::recursive_directory_iterator(std::string(kesa.datHome()) + "/tmp"))
      n += e.is_regular_file();
    return n;
  }

  tevQApplication *app;
  CtKesa kesa;
  // Has to stay ahead of docs and cgi: members are initialised in the order of their declaration,
  // and both of those are built from the server.
  KeHttpServer server;
  KeDocumentServer docs{server};
  const std::string cgi = server.url("/ke/scripts/ke20_transfer.cgi");
};

// Shared by the whole program run, so a test has to empty it before it counts entries.
std::vector<std::string> ctFailures;
// Takes the place of tevq_err as the error function handed to a dialog, which makes the message
// readable in ctFailures. Text beyond 4095 characters is cut off, and the caller gets a null stack
// back.
tev_el_estack *ctFailure(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  char buffer[4096];
  vsnprintf(buffer, sizeof buffer, fmt, ap);
  va_end(ap);
  ctFailures.push_back(buffer);
  return nullptr;
}

// One row of a fault table: arm prepares the server for the coming request, timeoutMs goes into
// the page settings, and cancel makes the script press the cancel button. Rows that do not test
// the time limit leave timeoutMs at 0.
struct CtFault {
  const char *name;
  std::function<void(KeHttpServer &)> arm;
  int timeoutMs;
  bool cancel;
};

}  // namespace

TEST_F(ConnectionTests, DocumentRouteResults) {
  KeTempDir users;
  tevDocuments::HttpTransfer t(users.str(), users.str(), false, false);
  // The program's own address stays; the test goes to the page's.
  const std::string own = server.url("/eigene");
  t.setUrl(own.c_str());
  kesa.transfer = &t;
  // The flag picks the route: with "https" on, testTransfer opens an HttpTransferTest, with it off
  // a tevqKesaTransferTest. The proxy test below switches between the two this way.
  kesa.setModule("https", true);
  // Rows pair with expected[] by index, and the checks on i == 1 and i == 2 below rely on the same
  // order. The 201 row sends the right sentence, so there the status alone makes it a Fehler. In
  // the time-out row the answer takes 3000 ms against a limit of 300 ms, so the limit is reached
  // first.
  const CtFault faults[] = {
      {"ok", [](KeHttpServer &) {}, 0, false},
      {"201", [](KeHttpServer &s) { s.failNext(201, "test ok: The quick brown fox jumps over the lazy dog"); }, 0, false},
      {"wrong answer", [](KeHttpServer &s) { s.bodyNext("ok\n", "text/plain"); }, 0, false},
      {"time-out", [](KeHttpServer &s) { s.delayNext(3000); }, 300, false},
      {"cancel", [](KeHttpServer &s) { s.delayNext(5000); }, 0, true},
  };
  const int expected[] = {tevDocuments::HttpTransferTest::Ok, tevDocuments::HttpTransferTest::Fehler,
                          tevDocuments::HttpTransferTest::Fehler,
                          tevDocuments::HttpTransferTest::Timeout,
                          tevDocuments::HttpTransferTest::Abbruch};
  for (size_t i = 0; i < std::size(faults); ++i) {
    const CtFault &f = faults[i];
    SCOPED_TRACE(f.name);
    f.arm(server);
    kesa.errors.clear();
    KeScriptedAnswers answers;
    std::string testFile;
    // Registered before testTransfer opens the dialog, and run while that call is still active.
    // The references to f, i and testFile are therefore valid, and testFile can be checked for
    // removal afterwards.
    answers.run([&](QDialog *d) {
      auto *dlg = qobject_cast<tevDocuments::HttpTransferTest *>(d);
      EXPECT_NE(dlg, nullptr);
      testFile = dlg->testFile();
      EXPECT_FALSE(testFile.empty());
      EXPECT_TRUE(fs::exists(testFile));
      // The button states differ during and after the transfer, so the script first waits for
      // Transferring, then for its end. The cancel click falls between the two, while the answer
      // is held back for 5000 ms.
      ctWait([&] { return dlg->state() == tevDocuments::HttpTransferTest::Transferring; });
      EXPECT_FALSE(dlg->closeButton()->isEnabled());
      EXPECT_FALSE(dlg->cancelButton()->isHidden());
      if (f.cancel) dlg->cancelButton()->click();
      ctWait([&] { return dlg->state() != tevDocuments::HttpTransferTest::Transferring; });
      EXPECT_EQ(dlg->state(), expected[i]);
      EXPECT_TRUE(dlg->closeButton()->isEnabled());
      EXPECT_TRUE(dlg->cancelButton()->isHidden());
      // Ok and Abbruch offer no details. For Fehler and Timeout the script opens them before
      // closing, and the checks below count on exactly one entry in kesa.errors for these two and
      // none for the others.
      EXPECT_EQ(dlg->detailsButton()->isHidden(),
                !(expected[i] == tevDocuments::HttpTransferTest::Fehler ||
                  expected[i] == tevDocuments::HttpTransferTest::Timeout));
      if (!dlg->detailsButton()->isHidden()) dlg->detailsButton()->click();
      dlg->closeButton()->click();
      return d->result();
    });
    tevqKesaConnectionTestSettings s;
    s.url = cgi;
    s.timeoutMs = f.timeoutMs;
    tevqKesaConnectionTestIf::installed()->testTransfer(nullptr, &kesa, s);
    EXPECT_EQ(answers.shown().size(), 1u);
    EXPECT_FALSE(fs::exists(testFile));
    EXPECT_EQ(t.url(), own);
    const bool failure = expected[i] == tevDocuments::HttpTransferTest::Fehler ||
                         expected[i] == tevDocuments::HttpTransferTest::Timeout;
    // An ASSERT, because kesa.errors[0] is read next; a failure here ends the whole test, not just
    // this row.
    ASSERT_EQ(kesa.errors.size(), failure ? 1u : 0u);
    if (failure) {
      const std::string &e = kesa.errors[0];
      // rfind with position 0 is a test for the beginning of the text: it gives 0 if the message
      // starts with the sentence and npos otherwise.
      EXPECT_EQ(e.rfind(expected[i] == tevDocuments::HttpTransferTest::Fehler
                            ? "Es ist ein Fehler aufgetreten."
                            : "Es ist ein Timeout eingetreten.",
                        0),
                0u)
          << e;
      // Matched only up to the '#', so whatever follows it in the message may change.
      EXPECT_NE(e.find("HttpTransferTest::on_completed[http_transfer_test#"), std::string::npos) << e;
      if (i == 2) {
        EXPECT_NE(e.find("internal error: unexpected server response: 'ok"), std::string::npos) << e;
      }
      if (i == 1) EXPECT_NE(e.find("http code: 201"), std::string::npos) << e;
    }
    // Nothing of the test stays on the application's error stack.
    EXPECT_EQ(wd_err_anchor()->count, 0);
  }
  // The upload test sent the test file with the company's query.
  ASSERT_FALSE(docs.uploads().empty());
  // Entry 0 stems from the "ok" row, the first transfer of this test.
  EXPECT_EQ(docs.uploads()[0].query.at("type"), "test");
  EXPECT_EQ(docs.uploads()[0].query.at("fkn"), "4711");
  EXPECT_NE(docs.uploads()[0].content.find("\n4711.0.815\n"), std::string::npos);
}

TEST_F(ConnectionTests, DocumentRouteUpdateServerAndBusyObject) {
  KeTempDir users;
  tevDocuments::HttpTransfer t(users.str(), users.str(), false, false);
  kesa.transfer = &t;
  kesa.setModule("online_documents", true);
  // Both rounds transfer without error; the content decides. An index with TEV_XML2_MAIN gives
  // state 0, one without it gives 1. The test file name is empty because a download has nothing to
  // send.
  for (bool listed : {true, false}) {
    docs.setDownload("/ke/update/.index.xml", listed ? "<TEV_XML2_MAIN/>\n" : "<other/>\n");
    KeScriptedAnswers answers;
    int state = -1;
    answers.run([&](QDialog *d) {
      auto *dlg = qobject_cast<tevDocuments::HttpTransferTest *>(d);
      EXPECT_TRUE(dlg->testFile().empty());
      ctWait([&] { return dlg->state() >= 0 && dlg->state() < 4; });
      state = dlg->state();
      return 0;
    });
    // The caller passes the directory only; the request checked below shows that "/.index.xml" is
    // appended to it.
    tevqKesaConnectionTestIf::installed()->testUpdateServer(nullptr, &kesa,
                                                            server.url("/ke/update").c_str());
    EXPECT_EQ(state, listed ? 0 : 1);
    EXPECT_EQ(server.last().path, "/ke/update/.index.xml");
  }

  // Another transfer runs on the shared object: reported as Fehler, its URL
  // and its request left alone.
  server.delayNext(1000);
  ctFailures.clear();
  // The transfer starts in the constructor, without exec(), as the isRunning() check right after
  // it shows. The answer is held back for 1000 ms so that it is still under way when the second
  // dialog is built.
  tevDocuments::HttpTransferTest first(nullptr, &t, {}, ctFailure, cgi.c_str(), nullptr, nullptr,
                                       nullptr, nullptr, 0, "type=test", nullptr, true);
  ASSERT_TRUE(t.isRunning());
  {
    // The result is there without any event being delivered, since the busy object is noticed in
    // the constructor. The inner scope destroys this dialog while the first transfer is open, so
    // the checks after it also cover that its destructor leaves the object alone.
    tevDocuments::HttpTransferTest second(nullptr, &t, {}, ctFailure, "http://127.0.0.1:1/x",
                                          nullptr, nullptr, nullptr, nullptr, 0, "type=test",
                                          nullptr, true);
    EXPECT_EQ(second.state(), tevDocuments::HttpTransferTest::Fehler);
    EXPECT_TRUE(second.testFile().empty());
    ASSERT_EQ(ctFailures.size(), 1u);
    EXPECT_NE(ctFailures[0].find("HttpTransferTest"), std::string::npos);
  }
  EXPECT_EQ(t.url(), cgi);
  ctWait([&] { return first.state() >= 0 && first.state() < 4; });
  EXPECT_EQ(first.state(), tevDocuments::HttpTransferTest::Ok);
}

TEST_F(ConnectionTests, PlainRouteUploadResults) {
  const CtFault faults[] = {
      {"ok", [](KeHttpServer &) {}, 0, false},
      {"other sentence", [](KeHttpServer &s) { s.bodyNext("test ok: another text\n", "text/plain"); }, 0, false},
      {"only ok", [](KeHttpServer &s) { s.bodyNext("ok\n", "text/plain"); }, 0, false},
      {"time-out", [](KeHttpServer &s) { s.delayNext(3000); }, 300, false},
      {"cancel", [](KeHttpServer &s) { s.delayNext(5000); }, 0, true},
  };
  // 0 is a pass and 1 a failure; unlike the document route, a time-out has no value of its own.
  // The -1 is never compared, because the cancelled row checks for the dialog's rejected result
  // instead.
  const int expected[] = {0, 1, 1, 1, -1};
  for (size_t i = 0; i < std::size(faults); ++i) {
    const CtFault &f = faults[i];
    SCOPED_TRACE(f.name);
    f.arm(server);
    kesa.errors.clear();
    KeScriptedAnswers answers;
    // -2 is no value a finished dialog is expected to give, so a script that never ran shows up in
    // the comparison.
    int result = -2, steps = 0;
    bool details = false;
    answers.run([&](QDialog *d) {
      auto *dlg = qobject_cast<tevqKesaTransferTest *>(d);
      EXPECT_NE(dlg, nullptr);
      EXPECT_TRUE(fs::exists(dlg->testFile()));
      if (f.cancel) {
        // A progress above 0 shows that the transfer has begun, so the click cancels a running
        // one.
        ctWait([&] { return dlg->progressBar()->value() > 0; });
        QPushButton *cancel = nullptr;
        // The button is found by its label, so a change of that text has to be made here too.
        for (auto *b : dlg->findChildren<QPushButton *>())
          if (b->text() == QStringLiteral("Abbrechen")) cancel = b;
        cancel->click();
        result = dlg->result();
        return dlg->result();
      }
      ctWait([&] { return dlg->testResult() >= 0; });
      result = dlg->testResult();
      steps = dlg->progressBar()->value();
      details = !dlg->detailsButton()->isHidden();
      if (details) dlg->detailsButton()->click();
      dlg->closeButton()->click();
      return dlg->result();
    });
    tevqKesaConnectionTestSettings s;
    s.url = cgi;
    s.timeoutMs = f.timeoutMs;
    tevqKesaConnectionTestIf::installed()->testTransfer(nullptr, &kesa, s);
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaTransferTest"));
    if (f.cancel) {
      EXPECT_EQ(result, 0);  // rejected
    } else {
      EXPECT_EQ(result, expected[i]);
      EXPECT_GT(steps, 0);
      EXPECT_LE(steps, 6);
    }
    // Details only for a checked answer, not for a transfer failure.
    EXPECT_EQ(details, i == 1 || i == 2);
    if (details) {
      ASSERT_EQ(kesa.errors.size(), 1u);
      EXPECT_EQ(kesa.errors[0].rfind("Beim Verbindungstest ist ein Fehler aufgetreten.\n", 0), 0u);
      EXPECT_NE(kesa.errors[0].find("invalid response '"), std::string::npos) << kesa.errors[0];
    }
    EXPECT_EQ(tmpFiles(), 0u);
  }
  ASSERT_FALSE(docs.uploads().empty());
  // Compares the query from the '?' on, including the order of its parameters.
  EXPECT_EQ(docs.uploads()[0].target.substr(docs.uploads()[0].target.find('?')),
            "?type=test&fkn=004711");
  EXPECT_EQ(docs.uploads()[0].content,
            "01.2010\n999999\ntest\n\test.dat\n25.0.4\nservice@kesa-online.example\n"
            "The quick brown fox jumps over the lazy dog\n");
}

TEST_F(ConnectionTests, PlainRouteDownloadAndInvalidUrl) {
  const struct {
    const char *content;
    // The first content leaves its element open and still passes: the check looks for the text
    // TEV_XML2_MAIN and does not parse XML. The second arrives just as well but lacks the text,
    // which gives result 1.
    bool ok;
  } cases[] = {{"<?xml?>\n<TEV_XML2_MAIN>\n", true}, {"<other/>\n", false}};
  for (const auto &c : cases) {
    docs.setDownload("/ke/update/.index.xml", c.content);
    KeScriptedAnswers answers;
    int result = -2;
    answers.run([&](QDialog *d) {
      auto *dlg = qobject_cast<tevqKesaTransferTest *>(d);
      ctWait([&] { return dlg->testResult() >= 0; });
      result = dlg->testResult();
      if (!c.ok) dlg->detailsButton()->click();
      return 1;
    });
    kesa.errors.clear();
    tevqKesaConnectionTestIf::installed()->testUpdateServer(nullptr, &kesa,
                                                            server.url("/ke/update").c_str());
    EXPECT_EQ(result, c.ok ? 0 : 1);
    if (!c.ok) {
      ASSERT_EQ(kesa.errors.size(), 1u);
      EXPECT_NE(kesa.errors[0].find("reponse doesn't contain 'TEV_XML2_MAIN' response: '<other/>...'"),
                std::string::npos)
          << kesa.errors[0];
    }
    EXPECT_EQ(tmpFiles(), 0u);
  }
  // A download without an expected text passes whenever the transfer does.
  {
    docs.setDownload("/ke/update/x", "irgendwas");
    // The fourth argument is false for a download; the two dialogs below pass true for an upload.
    // Without exec() the transfer still runs, as long as ctWait delivers events.
    tevqKesaTransferTest dlg(nullptr, &kesa, server.url("/ke/update/x").c_str(), false, 0, nullptr,
                             0, nullptr, nullptr, nullptr);
    ASSERT_TRUE(dlg.isValid());
    ctWait([&] { return dlg.testResult() >= 0; });
    EXPECT_EQ(dlg.testResult(), 0);
  }
  // An invalid URL: the sentence with the error icon, no details.
  tevqKesaTransferTest bad(nullptr, &kesa, "no url", true, 0, nullptr, 0, nullptr, nullptr, nullptr);
  // The dialog stays valid so that it can show the sentence. Its result is set by the constructor,
  // so no wait is needed.
  EXPECT_TRUE(bad.isValid());
  EXPECT_EQ(bad.testResult(), 1);
  // fromLatin1 makes one character of each byte, so the encoding of this source file takes part in
  // the comparison.
  EXPECT_EQ(bad.resultLabel()->text(), QString::fromLatin1("Ungültige URL 'no url'."));
  EXPECT_TRUE(bad.detailsButton()->isHidden());
  EXPECT_TRUE(bad.closeButton()->isEnabled());
  // Closed before its transfer ended: the files go with the dialog.
  server.delayNext(5000);
  std::string test, answer;
  {
    tevqKesaTransferTest early(nullptr, &kesa, cgi.c_str(), true, 0, nullptr, 0, nullptr, nullptr,
                               nullptr);
    // The paths are copied out because the dialog is gone when they are checked. The wait below
    // makes sure that it is destroyed in the middle of a transfer, not before one.
    test = early.testFile();
    answer = early.answerFile();
    EXPECT_TRUE(fs::exists(test));
    ctWait([&] { return early.progressBar()->value() > 0; });
  }
  EXPECT_FALSE(fs::exists(test));
  EXPECT_FALSE(fs::exists(answer));
}

TEST_F(ConnectionTests, ProxySettingsOfThePageOnBothRoutes) {
  KeTinyproxy proxy("u", "geheim");
  ASSERT_TRUE(proxy.ok());
  KeTempDir users;
  tevDocuments::HttpTransfer t(users.str(), users.str(), false, false);
  kesa.transfer = &t;
  for (bool document : {true, false}) {
    kesa.setModule("https", document);
    for (const char *password : {"geheim", "falsch"}) {
      SCOPED_TRACE(std::string(document ? "document " : "plain ") + password);
      const bool good = std::string(password) == "geheim";
      KeScriptedAnswers answers;
      bool ok = false;
      answers.run([&](QDialog *d) {
        // One script serves both routes: the cast tells which dialog was opened, and the two kinds
        // of result are reduced to ok.
        if (auto *dlg = qobject_cast<tevDocuments::HttpTransferTest *>(d)) {
          ctWait([&] { return dlg->state() >= 0 && dlg->state() < 4; });
          ok = dlg->state() == tevDocuments::HttpTransferTest::Ok;
        } else if (auto *plain = qobject_cast<tevqKesaTransferTest *>(d)) {
          ctWait([&] { return plain->testResult() >= 0; });
          ok = plain->testResult() == 0;
        }
        return 0;
      });
      tevqKesaConnectionTestSettings s;
      s.url = cgi;
      s.proxy = true;
      s.proxyHost = "127.0.0.1";
      s.proxyPort = proxy.port();
      s.proxyUser = "u";
      s.proxyPassword = password;
      const size_t before = server.count();
      tevqKesaConnectionTestIf::installed()->testTransfer(nullptr, &kesa, s);
      EXPECT_EQ(ok, good);
      // With the wrong password the request ends at the proxy and the count stays the same; with
      // the right one it rises by exactly one.
      EXPECT_EQ(server.count(), before + (good ? 1u : 0u));
    }
  }
  // The page's proxy box off: the proxy fields are not used.
  tevqKesaConnectionTestSettings off;
  // Port 1 is the dead proxy address of these tests: had the fields been used, the transfer would
  // have failed, so Ok proves a direct connection.
  off.url = cgi;
  off.proxyHost = "127.0.0.1";
  off.proxyPort = 1;
  KeScriptedAnswers answers;
  int state = -1;
  ctResultOf(answers, &state);
  kesa.setModule("https", true);
  tevqKesaConnectionTestIf::installed()->testTransfer(nullptr, &kesa, off);
  EXPECT_EQ(state, tevDocuments::HttpTransferTest::Ok);
}

// A test with what the clerk typed on a settings page that is then cancelled:
// the program's shared transfer object sends its next upload with its own
// address, proxy and time-out again, not with the test's.
TEST_F(ConnectionTests, TheSharedObjectSendsWithItsOwnSettingsAfterATest) {
  KeTempDir users;
  tevDocuments::HttpTransfer t(users.str(), users.str(), false, false);
  t.setUrl(cgi.c_str());
  kesa.transfer = &t;
  kesa.setModule("https", true);
  // Both rounds use the same transfer object, so the second also starts from whatever the first
  // left in it.
  for (bool update : {false, true}) {
    SCOPED_TRACE(update ? "update server" : "transfer server");
    KeScriptedAnswers answers;
    int state = -1;
    ctResultOf(answers, &state);
    if (update) {
      // testUpdateServer gets no page settings, so the proxy is put into the window's
      // configuration. The switch is taken back right after the test, before the upload below.
      ke_xml_set_text(&kesa.config()->fl_dta_proxy, "1");
      ke_xml_set_text(&kesa.config()->fl_dta_proxy_addresse, "127.0.0.1");
      ke_xml_set_text(&kesa.config()->fl_dta_proxy_port, "1");
      tevqKesaConnectionTestIf::installed()->testUpdateServer(nullptr, &kesa,
                                                              server.url("/anderswo").c_str());
      ke_xml_set_text(&kesa.config()->fl_dta_proxy, nullptr);
    } else {
      // A proxy that refuses every connection, and another address.
      tevqKesaConnectionTestSettings s;
      s.url = server.url("/anderswo");
      s.proxy = true;
      s.proxyHost = "127.0.0.1";
      s.proxyPort = 1;
      s.timeoutMs = 900;
      tevqKesaConnectionTestIf::installed()->testTransfer(nullptr, &kesa, s);
    }
    // The failure shows that the test did go to the dead proxy; without it, the upload below would
    // prove nothing about settings being put back.
    EXPECT_EQ(state, tevDocuments::HttpTransferTest::Fehler);
    EXPECT_EQ(t.url(), cgi);

    KeTempDir dir;
    ke_write_file(dir.file("report"), "bericht\n");
    const size_t before = docs.uploads().size();
    // The proof by use: a proxy left over from the test would make this upload fail, and a
    // leftover address would miss the document server, whose count must rise by one.
    tevDocuments::HttpTransferBinary upload(nullptr, &t, tevq_err, 4711, nullptr, "", "", 6, 2025,
                                            5, dir.file("report").c_str());
    EXPECT_EQ(upload.exec(), 1) << t.internalError();
    EXPECT_EQ(docs.uploads().size(), before + 1);
  }
}
