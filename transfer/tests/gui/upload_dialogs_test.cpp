// The two upload dialogs against the loopback stand-in: the plain upload's
// query and answer rule, its time-out, cancel and invalid set-ups; the
// document-server upload dialog's result, failure text, cancel and progress.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <cstdarg>
#include <cstdlib>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "http_transfer.h"
#include "http_transfer_binary.h"
#include "ke_document_server.h"
#include "ke_gui_app.h"
#include "ke_http_server.h"
#include "ke_tempdir.h"
#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaTransfer.h"

namespace {

// The tests run both upload dialogs modally against a loopback server that can be told to fail or
// delay its next answer, and compare the dialog's result with what the server received and which
// errors were recorded. Timers set before exec() press the cancel button from inside its event
// loop. For the plain upload, exec() tells only whether the dialog ran to its end, and succeeded()
// tells whether the answer was accepted; the document route reports failure through exec() itself.
// Errors of the plain upload are read from the shared error stack through udStack(), so tests
// clear it between cases.
std::string udStack() {
  char *joined = tev_err_join(wd_err_anchor(), "\n");
  std::string out = joined ? joined : "";
  tev_free(joined);
  return out;
}

class UploadDialogs : public ::testing::Test {
 protected:
  // The application is pointed at the shared error stack, which is emptied here and again in the
  // destructor, so entries do not pass from one test to the next. The data file has 2000 bytes,
  // the length that plain() announces.
  UploadDialogs() {
    app = ke_gui_app();
    app->setEstack(wd_err_anchor(), false);
    tev_err_clear(wd_err_anchor());
    ke_write_file(dir.file("data"), std::string(2000, 'd'));
  }
  ~UploadDialogs() override { tev_err_clear(wd_err_anchor()); }

  // A plain upload of the data file; answer file "answer".
  std::unique_ptr<tevqKesaTransfer> plain(const char *email, int timeoutMs = 0,
                                          const std::string &url = "") {
    // Without an address of its own the upload goes to the fixture server; a test passes one to
    // reach a closed port or to give an invalid URL.
    const std::string target = url.empty() ? server.url("/ke/scripts/ke20_transfer.cgi") : url;
    return std::make_unique<tevqKesaTransfer>(nullptr, target.c_str(), dir.file("data").c_str(),
                                              "abr_raw", "u-1", email, 4711,
                                              dir.file("answer").c_str(), 2000, nullptr, 0,
                                              nullptr, nullptr, timeoutMs);
  }

  tevQApplication *app;
  KeTempDir dir;
  KeHttpServer server;
  // Declared after the server because its initializer uses it, and members are initialized in the
  // order of their declaration.
  KeDocumentServer docs{server};
};

}  // namespace

TEST_F(UploadDialogs, QueryKeysInTheirOrderWithEncodedValues) {
  // The table fixes when a key appears: a null uuid or e-mail drops it, an empty one keeps it
  // without a value, and a zero fkn or length drops it. fkn is padded to six digits, so 4711
  // becomes 004711 and 12 becomes 000012.
  struct Case {
    const char *kind, *uuid, *email;
    int fkn;
    long datalen;
    std::string query;
  } cases[] = {
      {"report", nullptr, "lohn@muster.de", 4711, 2000,
       "type=report&email=lohn%40muster.de&fkn=004711&datalen=2000"},
      {"abr_raw", "", "", 0, 0, "type=abr_raw&email=&uuid="},
      {"abr_raw", nullptr, nullptr, 12, 73, "type=abr_raw&fkn=000012&datalen=73"},
      {"abr_raw", "u 1", "a&fkn=1#b@x.de", 1, 1,
       "type=abr_raw&email=a%26fkn%3D1%23b%40x.de&fkn=000001&datalen=1&uuid=u%201"},
  };
  for (const Case &c : cases) {
    std::string q;
    EXPECT_TRUE(tevqKesaTransfer::buildQuery(c.kind, c.uuid, c.email, c.fkn, c.datalen, &q));
    EXPECT_EQ(q, c.query);
  }
  // An e-mail address that overflows the protocol's buffer is refused.
  std::string q = "x";
  // The address alone would fit into 1023 bytes, but the query does not: 19 characters before it
  // and 28 after it make 1047. q starts as "x" to show that a refusal empties it.
  EXPECT_FALSE(
      tevqKesaTransfer::buildQuery("abr_raw", "u", std::string(1000, 'a').c_str(), 1, 1, &q));
  EXPECT_EQ(q, "");
  auto d = plain(std::string(1100, 'a').c_str());
  EXPECT_FALSE(d->isValid());
  EXPECT_NE(udStack().find("longer than 1023 bytes"), std::string::npos) << udStack();
  EXPECT_EQ(server.count(), 0u);

  // On the wire the server decodes every value as it was given.
  tev_err_clear(wd_err_anchor());
  auto sent = plain("a&fkn=1#b@x.de");
  ASSERT_TRUE(sent->isValid());
  // The 1 means that the upload ran to its end; a rejected answer gives it too, so succeeded() has
  // to be asked as well.
  EXPECT_EQ(sent->exec(), 1);
  EXPECT_TRUE(sent->succeeded()) << udStack();
  ASSERT_EQ(docs.uploads().size(), 1u);
  const auto up = docs.uploads()[0];
  EXPECT_EQ(up.query.at("email"), "a&fkn=1#b@x.de");
  EXPECT_EQ(up.query.at("fkn"), "004711");
  EXPECT_EQ(up.query.at("uuid"), "u-1");
  // An unencoded "&fkn=1" in the e-mail address would reach the server as a second fkn.
  EXPECT_EQ(up.allQuery.count("fkn"), 1u);
  EXPECT_EQ(up.content, std::string(2000, 'd'));
  EXPECT_FALSE(std::filesystem::exists(dir.file("answer")));  // cleaned up
}

TEST_F(UploadDialogs, AnswerMustBeginWithOk) {
  // The first line must begin with "ok" in lower case and without a space before it; what follows
  // does not matter. A rejected line is quoted without its line break, as in 'server error'.
  struct Case {
    int status;
    std::string body;
    bool ok;
    std::string reason;
  } cases[] = {
      {200, "ok\n", true, ""},
      {200, "ok more\nsecond line\n", true, ""},
      {200, "OK\n", false, "invalid response 'OK'"},
      {200, " ok\n", false, "invalid response ' ok'"},
      {200, "", false, "unexpected EOF"},
      {500, "", false, "unexpected EOF"},
      {500, "server error\n", false, "invalid response 'server error'"},
  };
  for (const Case &c : cases) {
    // Without this, a reason left by an earlier case could satisfy the search below.
    tev_err_clear(wd_err_anchor());
    server.failNext(c.status, c.body);
    auto d = plain("a@b.de");
    ASSERT_TRUE(d->isValid());
    EXPECT_EQ(d->exec(), 1) << c.body;
    EXPECT_EQ(d->succeeded(), c.ok) << c.body;
    EXPECT_FALSE(d->timedOut());
    // A text is kept for transfers that fail in curl; here an answer did arrive, even if it was
    // the wrong one.
    EXPECT_EQ(d->errorText(), nullptr);
    if (!c.ok) {
      EXPECT_NE(udStack().find(c.reason), std::string::npos) << udStack();
    }
  }
}

TEST_F(UploadDialogs, TimeOutCancelAndInvalidUrl) {
  server.delayNext(3000);
  auto d = plain("a@b.de", 300);
  EXPECT_EQ(d->exec(), 1);
  EXPECT_FALSE(d->succeeded());
  EXPECT_TRUE(d->timedOut());
  EXPECT_EQ(d->timeout(), 300);
  ASSERT_NE(d->errorText(), nullptr);
  // rfind() with position 0 tests for a prefix. 28 is curl's code for a time-out; the wording
  // after it may differ between curl versions.
  EXPECT_EQ(d->errorText()->toStdString().rfind("curl error 28: ", 0), 0u);

  // "Abbrechen" while the server keeps the answer back: rejected at once,
  // the answer file removed.
  server.delayNext(5000);
  auto c = plain("a@b.de");
  // The dialog is the timer's context, so the lambda cannot run once the dialog has been
  // destroyed.
  QTimer::singleShot(100, c.get(), [&] { c->findChild<QPushButton *>(QStringLiteral(":pb_cancel"))->click(); });
  EXPECT_EQ(c->exec(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("answer")));

  tev_err_clear(wd_err_anchor());
  auto bad = plain("a@b.de", 0, "no url");
  EXPECT_FALSE(bad->isValid());
  EXPECT_NE(udStack().find("invalid URL 'no url'"), std::string::npos) << udStack();
  // Even an invalid dialog stays open in exec() until something closes it, so the cancel is queued
  // beforehand and runs as soon as the loop starts.
  QTimer::singleShot(0, bad.get(), [&] { bad->on_cancel(); });
  EXPECT_EQ(bad->exec(), 0);
}

TEST_F(UploadDialogs, ProgressAndStatusAsShown) {
  auto d = plain("a@b.de", 0, "http://127.0.0.1:1/x");
  d->on_ft_send_transfer_progress(512, 2048);
  EXPECT_EQ(d->progressBar()->value(), 25);
  // 2047 of 2048 is 99.95 percent and is cut to 99, so the bar does not show 100 while a byte is
  // still to come.
  d->on_ft_send_transfer_progress(2047, 2048);
  EXPECT_EQ(d->progressBar()->value(), 99);
  d->on_ft_status_changed(QStringLiteral("started a POST request on x"));
  EXPECT_EQ(d->statusLabel()->text(), QStringLiteral("started a POST request on x..."));
  EXPECT_EQ(d->exec(), 1);  // connection refused
  EXPECT_FALSE(d->succeeded());
  // 7 is curl's code for a failed connection.
  EXPECT_EQ(d->errorText()->toStdString().rfind("curl error 7: ", 0), 0u);
}

namespace {

// Global because the dialog takes a plain function as its callback, which cannot carry a test's
// own state. It outlives a single dialog and is cleared before each use.
std::vector<std::string> udFailures;
tev_el_estack *udFailure(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  char buffer[4096];
  // Formats like printf; a text longer than the buffer is cut and stays terminated.
  vsnprintf(buffer, sizeof buffer, fmt, ap);
  va_end(ap);
  udFailures.push_back(buffer);
  return nullptr;
}

}  // namespace

TEST_F(UploadDialogs, DocumentRouteDialogResults) {
  KeTempDir users;
  tevDocuments::HttpTransfer t(users.str(), dir.str(), false, false);
  t.setUrl(server.url("/ke/scripts/ke20_transfer.cgi").c_str());
  struct Case {
    int status;
    int result;
    bool failureText;
  } cases[] = {{200, 1, false}, {201, 1, false}, {500, 0, true}};
  for (const Case &c : cases) {
    udFailures.clear();
    // The body begins with "ok" even for 500: on this route the HTTP status decides, unlike in the
    // plain upload, and 201 is as good as 200.
    server.failNext(c.status, "ok " + std::to_string(c.status));
    tevDocuments::HttpTransferBinary d(nullptr, &t, udFailure, 123, nullptr, "u-1", "a@b.de", 1,
                                       2025, 5, dir.file("data").c_str());
    EXPECT_EQ(d.exec(), c.result) << c.status;
    // Checked with ASSERT because the lines below read the first entry.
    ASSERT_EQ(udFailures.size(), c.failureText ? 1u : 0u);
    if (c.failureText) {
      EXPECT_NE(udFailures[0].find("http code: 500\n"), std::string::npos) << udFailures[0];
      EXPECT_NE(udFailures[0].find("response text: ok 500"), std::string::npos);
      EXPECT_NE(udFailures[0].find("HttpTransferBinary::on_completed"), std::string::npos);
    }
  }
  // The document route names the file in its part.
  EXPECT_TRUE(server.last().parts.at(0).filename.size() > 0);

  // Cancel: rejected without a failure text, and the object says aborted.
  udFailures.clear();
  server.delayNext(5000);
  {
    // The block destroys the dialog before the transfer object is examined; the object is declared
    // outside and outlives each dialog that uses it.
    tevDocuments::HttpTransferBinary d(nullptr, &t, udFailure, 123, nullptr, "u-1", "", 1, 2025,
                                       5, dir.file("data").c_str());
    QTimer::singleShot(100, &d, [&] { d.findChild<QPushButton *>(QStringLiteral(":pb_cancel"))->click(); });
    EXPECT_EQ(d.exec(), 0);
    // The cancel is recorded in the shared transfer object, not just in the dialog.
    EXPECT_TRUE(t.aborted());
    EXPECT_TRUE(udFailures.empty());
    d.on_progressChanged(512, 2048);
    EXPECT_EQ(d.progressBar()->value(), 25);
    d.on_progressChanged(2047, 2048);
    EXPECT_EQ(d.progressBar()->value(), 99);
  }
  // The destroyed dialog is no longer the object's receiver.
  EXPECT_FALSE(t.isRunning());
  EXPECT_TRUE(t.connectReceiver(nullptr));
}
