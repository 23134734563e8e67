// The plain transfer route against the loopback stand-in: the C layer's
// upload and download, the worker's events as the front end turns them into
// seen, per-transfer outcomes of concurrent transfers, time-out and cancel.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ke_document_server.h"
#include "ke_ft.h"
#include "ke_gui_app.h"
#include "ke_http_server.h"
#include "ke_tempdir.h"
#include "tev_estack.h"
#include "tevqKesaFileTransfer2.h"
#include "tevqKesaFileTransferEvent.h"
#include "tevqKesaFileTransferWorker.h"

namespace {

// Bytes that a text-mode reader or a line-end conversion would change.
std::string ftBinaryBytes(size_t n) {
  std::string s;
  // The literal is used as a table of five bytes: CR, LF, NUL, 0x1A and 0xFF. For n = 7 the result
  // is all five followed by CR and LF. The NUL also exposes code that takes the data for a C
  // string.
  for (size_t i = 0; i < n; ++i) s += static_cast<char>("\r\n\0\x1a\xff"[i % 5]);
  return s;
}

// Everything one front end signalled, in order.
struct FtRecord {
  std::vector<std::string> seen;
  std::vector<std::pair<int, int>> progress;
  bool complete = false;
  bool failed = false;
  // The lambdas keep a pointer to this record, so it must stay where it is for as long as the
  // transfer can still signal.
  void attach(tevqKesaFileTransfer2 &t) {
    QObject::connect(&t, &tevqKesaFileTransfer2::ft_status_changed,
                     [this](const QString &s) { seen.push_back("status " + s.toStdString()); });
    QObject::connect(&t, &tevqKesaFileTransfer2::ft_timeout,
                     [this] { seen.push_back("timeout"); });
    auto onProgress = [this](int done, int total) {
      // Only the first progress report enters the sequence. How many follow depends on how the
      // data is split up, and the expected lists must not depend on that; the numbers themselves
      // all go into progress.
      if (progress.empty()) seen.push_back("progress");
      progress.emplace_back(done, total);
    };
    QObject::connect(&t, &tevqKesaFileTransfer2::ft_send_transfer_progress, onProgress);
    QObject::connect(&t, &tevqKesaFileTransfer2::ft_read_transfer_progress, onProgress);
    QObject::connect(&t, &tevqKesaFileTransfer2::ft_complete, [this](bool f) {
      seen.push_back(f ? "complete failed" : "complete ok");
      complete = true;
      failed = f;
    });
  }
};

// Runs the event loop until every record is complete (10 s at most).
void ftWait(std::vector<FtRecord *> records) {
  QElapsedTimer clock;
  clock.start();
  auto done = [&] {
    for (auto *r : records)
      if (!r->complete) return false;
    return true;
  };
  // The signals reach the record through this thread's event loop, so a plain sleep would see
  // nothing. When the time is up the function returns without a failure of its own, and the checks
  // after the call have to notice.
  while (!done() && clock.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

class FileTransfer : public ::testing::Test {
 protected:
  // The application object has to exist before a test creates Qt objects or runs the event loop.
  FileTransfer() { ke_gui_app(); }
  std::unique_ptr<tevqKesaFileTransfer2> make(const std::string &url, const std::string &file,
                                              bool upload, int timeoutMs,
                                              const std::string &answer = "") {
    QUrl u(QString::fromStdString(url));
    // An empty answer name becomes a null pointer, meaning that no answer file is asked for, as in
    // the downloads below.
    auto t = std::make_unique<tevqKesaFileTransfer2>(
        st, &u, file.c_str(), upload ? 1 : 0, timeoutMs, answer.empty() ? nullptr : answer.c_str(),
        nullptr, 0, nullptr, nullptr, nullptr);
    EXPECT_TRUE(t->isValid());
    return t;
  }
  // The transfers receive st as a raw pointer. They are locals of the test body and therefore
  // destroyed before it is freed.
  ~FileTransfer() override { tev_err_free(st); }

  KeTempDir dir;
  KeHttpServer server;
  KeDocumentServer docs{server};
  tev_el_estack *st = tev_err_new();
};

}  // namespace

TEST_F(FileTransfer, UploadSendsThePlainFieldAndKeepsTheAnswer) {
  const std::string bytes = ftBinaryBytes(70000);
  ASSERT_TRUE(ke_write_file(dir.file("data"), bytes));
  ke_ft_state state;
  // The C layer is called directly and blocks until the transfer ends, so no event loop is needed.
  // 0 means success and 1 failure.
  ASSERT_EQ(ke_ft_upload(&state, server.url("/ke/scripts/ke20_transfer.cgi?type=report").c_str(),
                         dir.file("data").c_str(), dir.file("answer").c_str(), nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, 0),
            0)
      << ke_ft_error_text(&state);
  ASSERT_EQ(docs.uploads().size(), 1u);
  EXPECT_EQ(docs.uploads()[0].content, bytes);  // byte for byte, read in binary
  EXPECT_FALSE(docs.uploads()[0].hadFilename);
  const KeHttpRequest req = server.last();
  // libcurl can announce a larger POST with "Expect: 100-continue" and then wait for an interim
  // reply. The upload has to go out without that header.
  EXPECT_FALSE(req.hasHeader("Expect"));
  ASSERT_EQ(req.parts.size(), 1u);
  EXPECT_EQ(req.parts[0].name, "file_content");
  EXPECT_EQ(req.parts[0].contentType, "");
  EXPECT_EQ(ke_read_file(dir.file("answer")), "ok\n");
  EXPECT_EQ(state.http_code, 200);
}

TEST_F(FileTransfer, DownloadCountsOnlyWithSuccessStatus) {
  docs.setDownload("/ke/update/.index.xml", "<index/>");
  ke_ft_state state;
  EXPECT_EQ(ke_ft_download(&state, server.url("/ke/update/.index.xml").c_str(),
                           dir.file("index").c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, 0),
            0);
  EXPECT_EQ(ke_read_file(dir.file("index")), "<index/>");
  EXPECT_EQ(server.last().header("Cache-Control"), "no-cache");
  // The stand-in's 404 page is no download.
  EXPECT_EQ(ke_ft_download(&state, server.url("/ke/update/missing").c_str(),
                           dir.file("missing").c_str(), nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, 0),
            1);
  // The server did answer, but a 404 counts as a failed transfer with libcurl's code for an HTTP
  // error, and the text of the error page must not end up in the output file.
  EXPECT_EQ(ke_ft_curl_code(&state), CURLE_HTTP_RETURNED_ERROR);
  EXPECT_NE(ke_read_file(dir.file("missing")), "not found");
  // An output file that cannot be written ends the transfer before it starts.
  size_t before = server.count();
  EXPECT_EQ(ke_ft_download(&state, server.url("/ke/update/.index.xml").c_str(),
                           dir.file("no/such/folder/x").c_str(), nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, 0),
            1);
  // The count was taken after the two earlier downloads, so an equal number proves that the file
  // is opened before any request is made.
  EXPECT_EQ(server.count(), before);
  EXPECT_NE(std::string(ke_ft_error_text(&state)).find("cannot open file"), std::string::npos);
}

TEST_F(FileTransfer, TimeOutIsToldAndForgottenByTheNextFailure) {
  ASSERT_TRUE(ke_write_file(dir.file("data"), "x"));
  // The server holds its answer for 3000 ms and the upload allows 200 ms, which leaves a wide
  // margin on a slow machine.
  server.delayNext(3000);
  ke_ft_state state;
  const std::string url = server.url("/ke/scripts/ke20_transfer.cgi?type=report");
  EXPECT_EQ(ke_ft_upload(&state, url.c_str(), dir.file("data").c_str(),
                         dir.file("answer").c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, 200),
            1);
  EXPECT_EQ(ke_ft_curl_code(&state), CURLE_OPERATION_TIMEDOUT);
  EXPECT_TRUE(ke_ft_timed_out(&state));
  EXPECT_FALSE(ke_ft_was_canceled(&state));
  // A refused connection afterwards is no time-out.
  EXPECT_EQ(ke_ft_upload(&state, "http://127.0.0.1:1/x", dir.file("data").c_str(),
                         dir.file("answer").c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, 0),
            1);
  // The same state object served both calls. The second failure must clear the time-out mark of
  // the first, or a refused connection would be reported as a time-out.
  EXPECT_FALSE(ke_ft_timed_out(&state));
  EXPECT_EQ(ke_ft_curl_code(&state), CURLE_COULDNT_CONNECT);
}

TEST_F(FileTransfer, WorkerJoinsProxyHostAndPort) {
  tevqKesaFileTransferWorker a(nullptr, "http://x/", "f", nullptr, true, 0, "proxy.local", 8080,
                               "user", nullptr, nullptr);
  // Host and port are joined with a colon. In the second case below there is no host, and the port
  // 8080 alone must not produce a proxy entry. Neither worker is started, so nothing is contacted.
  EXPECT_EQ(a.proxy(), "proxy.local:8080");
  tevqKesaFileTransferWorker b(nullptr, "http://x/", "f", nullptr, true, 0, nullptr, 8080, "user",
                               "pw", nullptr);
  EXPECT_EQ(b.proxy(), "");
}

TEST_F(FileTransfer, EventsComeInTheirOrder) {
  ASSERT_TRUE(ke_write_file(dir.file("data"), ftBinaryBytes(300000)));
  const std::string url = server.url("/ke/scripts/ke20_transfer.cgi?type=report");
  auto t = make(url, dir.file("data"), true, 0, dir.file("answer"));
  FtRecord r;
  r.attach(*t);
  t->start();
  // This is checked before the event loop runs, so start() itself has to mark the transfer as
  // running.
  EXPECT_TRUE(t->isRunning());
  ftWait({&r});
  const std::vector<std::string> expected = {"status started a POST request on " + url, "progress",
                                             "status finished a POST request on " + url,
                                             "complete ok"};
  EXPECT_EQ(r.seen, expected);
  EXPECT_FALSE(t->isRunning());
  EXPECT_EQ(t->resultText(), nullptr);
  ASSERT_FALSE(r.progress.empty());
  // The last pair must have both numbers equal, that is, everything done, whatever the total of
  // the request body comes to.
  EXPECT_EQ(r.progress.back(), std::make_pair(r.progress.back().second, r.progress.back().second));
  for (const auto &p : r.progress) EXPECT_GT(p.second, 0);  // no progress without a total

  // A status number the worker never sends shows the URL alone.
  FtRecord other;
  // A second record is used so that the list starts empty; the first one is still connected and
  // receives the signal as well.
  other.attach(*t);
  // postEvent() takes ownership of the event and only queues it; the processEvents() call below
  // delivers it.
  QCoreApplication::postEvent(t.get(), tevqKesaFileTransferEvent::status(99));
  QCoreApplication::processEvents();
  ASSERT_EQ(other.seen.size(), 1u);
  EXPECT_EQ(other.seen[0], "status " + url);
}

TEST_F(FileTransfer, ConcurrentTransfersKeepTheirOwnOutcome) {
  ASSERT_TRUE(ke_write_file(dir.file("data"), "payload"));
  // The delay applies to the next request of a server, so the slow download gets a server of its
  // own. On a shared one, any of the three transfers could have caught it.
  KeHttpServer slow;
  slow.delayNext(3000);
  const std::string slowUrl = slow.url("/slow");
  auto timedOut = make(slowUrl, dir.file("slow"), false, 300);
  auto missing = make(server.url("/ke/update/none"), dir.file("none"), false, 0);
  auto fine = make(server.url("/ke/scripts/ke20_transfer.cgi?type=report"), dir.file("data"), true,
                   0, dir.file("answer"));
  FtRecord a, b, c;
  a.attach(*timedOut);
  b.attach(*missing);
  c.attach(*fine);
  timedOut->start();
  missing->start();
  fine->start();
  ftWait({&a, &b, &c});
  ASSERT_TRUE(a.failed);
  EXPECT_EQ(a.seen.front(), "status started a GET request on " + slowUrl);
  // Counted from the end, since progress may or may not come before: the list closes with
  // "timeout", the status line and "complete failed".
  EXPECT_EQ(a.seen[a.seen.size() - 3], "timeout");
  EXPECT_EQ(a.seen[a.seen.size() - 2], "status timeout for request on " + slowUrl);
  // 28 is libcurl's code for a time-out, and 22 below its code for an HTTP error. Each transfer
  // must report its own, though all three ran at the same time.
  EXPECT_EQ(timedOut->resultText()->toStdString().rfind("curl error 28: ", 0), 0u)
      << timedOut->resultText()->toStdString();
  ASSERT_TRUE(b.failed);
  EXPECT_EQ(missing->resultText()->toStdString().rfind("curl error 22: ", 0), 0u);
  EXPECT_EQ(std::count(b.seen.begin(), b.seen.end(), "timeout"), 0);
  EXPECT_FALSE(c.failed);
  EXPECT_EQ(fine->resultText(), nullptr);
}

TEST_F(FileTransfer, CancelEndsTheTransferAsAborted) {
  ASSERT_TRUE(ke_write_file(dir.file("data"), "x"));
  server.delayNext(5000);
  const std::string url = server.url("/ke/scripts/ke20_transfer.cgi?type=report");
  auto t = make(url, dir.file("data"), true, 0, dir.file("answer"));
  FtRecord r;
  r.attach(*t);
  t->start();
  QElapsedTimer clock;
  clock.start();
  t->cancel();
  ftWait({&r});
  // The server would hold its answer for 5000 ms, so ending in under 4000 ms shows that the cancel
  // broke off the wait.
  EXPECT_LT(clock.elapsed(), 4000);
  ASSERT_TRUE(r.failed);
  ASSERT_GE(r.seen.size(), 2u);
  EXPECT_EQ(r.seen[r.seen.size() - 2], "status canceled a POST request on " + url);
  // 42 is libcurl's code for a transfer aborted by a callback, so a cancel can be told from a
  // time-out by its result text too.
  EXPECT_EQ(t->resultText()->toStdString().rfind("curl error 42: ", 0), 0u);

  // Deleting a running transfer does not wait for the server.
  server.delayNext(5000);
  auto u = make(url, dir.file("data"), true, 0, dir.file("answer"));
  u->start();
  clock.restart();
  // The object is destroyed while its transfer is still running, so the destructor has to end that
  // transfer itself. The clock was restarted just before and measures only this.
  u.reset();
  EXPECT_LT(clock.elapsed(), 4000);
}
