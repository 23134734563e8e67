// The transfer object against the loopback document server: the request
// cycle with its signals, the document-server requests, the raw upload and
// download, the session files and the log trace.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "http_transfer.h"
#include "ke_document_server.h"
#include "ke_http_server.h"
#include "ke_tempdir.h"
#include "tev_file_share.h"
#include "tevqKesaLog.h"
#include "trace_curl.h"
#include "transfer_test_util.h"

using tevDocuments::HttpTransfer;

namespace {

const std::string kSecretHttpTransfer = "0123456789abcdef0123456789ABCDEF";  // firm secret, 32 bytes

void ensureApp() {
  static int argc = 1;
  static char name[] = "ke_transfer_tests";
  static char *argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

}  // namespace

// Receives the three signals of a transfer object.
class Receiver : public QObject {
  Q_OBJECT
 public:
  int started = 0;
  std::vector<int> completed;
  std::vector<std::pair<double, double>> progress;
  HttpTransfer *cancelOnProgress = nullptr;
  QEventLoop *loop = nullptr;

 public slots:
  void on_started() { ++started; }
  void on_completed(signed type) {
    completed.push_back(type);
    if (loop) loop->quit();
  }
  void on_progressChanged(double done, double total) {
    progress.push_back({done, total});
    if (cancelOnProgress) cancelOnProgress->cancel();
  }
};

namespace {

// Runs one cycle to its end and returns the argument of completed(); checks
// that there was exactly one started() and one completed().
int runCycle(HttpTransfer &t, Receiver &r) {
  int startedBefore = r.started;
  size_t before = r.completed.size();
  QEventLoop loop;
  r.loop = &loop;
  bool ok = t.startNextRequest(&r);
  EXPECT_TRUE(ok);
  if (ok && r.completed.size() == before) {
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // a safety net only
    loop.exec();
  }
  r.loop = nullptr;
  QCoreApplication::processEvents();
  EXPECT_EQ(r.started, startedBefore + 1);
  EXPECT_EQ(r.completed.size(), before + 1);
  EXPECT_FALSE(t.isRunning());
  return r.completed.empty() ? -1 : r.completed.back();
}

std::string errorOf(const HttpTransfer &t) { return t.internalError() ? t.internalError() : ""; }

std::vector<std::string> requestLines(const KeHttpServer &server) {
  std::vector<std::string> out;
  for (const auto &r : server.journal()) out.push_back(r.method + " " + r.path);
  return out;
}

struct Stand {
  KeTempDir dir;
  KeHttpServer server;
  KeDocumentServer docs{server};
  std::string data = dir.file("users10");
  Stand() {
    ensureApp();
    std::filesystem::create_directories(data);
    docs.addUser("ke@example.de", "geheim\xc3\xa4", 7);  // the server keeps UTF-8
  }
  std::unique_ptr<HttpTransfer> transfer(bool persistent = true) {
    auto t = std::make_unique<HttpTransfer>(data, dir.str(), persistent, false);
    t->setUrl(server.url("").c_str());
    return t;
  }
};

}  // namespace

TEST(HttpTransferCycle, SignalsForEveryEnding) {
  Stand s;
  std::string body(300000, 'x');
  s.docs.setDownload("/ke/update/big", body);
  s.docs.setDownload("/ke/update/small", "ok");
  auto t = s.transfer(false);
  Receiver r;

  // An empty stack: started() and completed(0) at once, nothing sent.
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(s.server.count(), 0u);
  // A receiver that is gone is replaced by the next one.
  {
    Receiver gone;
    EXPECT_EQ(runCycle(*t, gone), 0);
  }
  EXPECT_EQ(runCycle(*t, r), 0);

  // A download with progress: every report below the known total.
  t->setUrl(s.server.url("/ke/update/big").c_str());
  t->download(nullptr, "x", nullptr);
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(errorOf(*t), "");
  EXPECT_EQ(t->httpCode(), 200);
  EXPECT_EQ(t->responseText(), body);
  ASSERT_FALSE(r.progress.empty());
  for (auto &p : r.progress) EXPECT_EQ(p.second, double(body.size()));

  // Answers 204 and 302 end the cycle as failed with the type, also though
  // the transfer succeeded.
  t->setUrl(s.server.url("/ke/update/small").c_str());
  for (int status : {204, 302}) {
    t->resetResult();
    s.server.failNext(status);
    t->download(nullptr, nullptr, nullptr);
    EXPECT_EQ(runCycle(*t, r), 35) << status;
    EXPECT_EQ(t->httpCode(), status);
    EXPECT_EQ(t->curlCode(), 0);
  }

  // A cancel left from before the cycle is forgotten when the cycle starts.
  t->resetResult();
  t->cancel();
  t->download(nullptr, nullptr, nullptr);
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(t->responseText(), "ok");

  // A cancel during the transfer ends it with code 42.
  t->setUrl(s.server.url("/slow").c_str());
  s.server.slowNext(std::string(100000, 'y'), 1000, 20);
  r.cancelOnProgress = t.get();
  t->download(nullptr, nullptr, nullptr);
  EXPECT_EQ(runCycle(*t, r), 35);
  EXPECT_TRUE(t->aborted());
  EXPECT_EQ(t->curlCode(), 42);
  r.cancelOnProgress = nullptr;

  // A time-out ends it with code 28; a busy object refuses a second start.
  t->resetResult();
  t->setTimeout(200);
  s.server.delayNext(5000);
  t->download(nullptr, nullptr, nullptr);
  {
    QEventLoop loop;
    r.loop = &loop;
    size_t before = r.completed.size();
    ASSERT_TRUE(t->startNextRequest(&r));
    Receiver other;
    EXPECT_FALSE(t->startNextRequest(&other));
    EXPECT_FALSE(t->startNextRequest(&r));
    EXPECT_TRUE(t->isRunning());
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    r.loop = nullptr;
    ASSERT_EQ(r.completed.size(), before + 1);
    EXPECT_EQ(r.completed.back(), 35);
    EXPECT_TRUE(t->timedOut());
  }
  t->setTimeout(0);

  // An internal error left from an earlier request ends the next cycle at
  // once with completed(0); nothing is sent.
  t->resetResult();
  s.server.clearJournal();
  t->postRawFile(100, "", 1, "u", "", "", "");
  EXPECT_EQ(errorOf(*t).rfind("need a file path when posting a new file [", 0), 0u) << errorOf(*t);
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(s.server.count(), 0u);
  EXPECT_EQ(t->pendingRequests(), 0u);

  // Type 0 is an internal error.
  t->resetResult();
  t->queueRequest(HttpTransfer::HttpRequestNone);
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_TRUE(ke_ends_with_location(errorOf(*t), "http_transfer_requests.cpp")) << errorOf(*t);
  EXPECT_EQ(errorOf(*t).rfind("HttpRequestNone shouldn't reached [", 0), 0u);
  EXPECT_EQ(s.server.count(), 0u);
}

TEST(HttpTransferCycle, FailuresInsideTheWorkerAndTheAnswers) {
  Stand s;
  auto t = s.transfer(false);
  Receiver r;
  // A file that vanished before the transfer: the worker's failure becomes
  // a failed transfer of that type with the text as internal error.
  std::string file = s.dir.file("plain.txt");
  ASSERT_TRUE(ke_write_file(file, "abc"));
  t->postBinaryById("11", "12", file, 9, "n", "c", kSecretHttpTransfer);
  std::filesystem::remove(file);
  EXPECT_EQ(runCycle(*t, r), 10);
  EXPECT_NE(errorOf(*t), "");

  // Without a session the server answers 401: the request type fails.
  t->resetResult();
  t->getFirms();
  EXPECT_EQ(runCycle(*t, r), 22);
  EXPECT_EQ(t->httpCode(), 401);

}

TEST(HttpTransferCycle, MissingMembersAndLargeIds) {
  Stand s;
  s.docs.setNextId(3000000000LL);  // ids beyond the 32-bit range
  auto t = s.transfer(false);
  Receiver r;
  t->signIn("ke@example.de", "geheim\xe4");
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(errorOf(*t), "");
  t->postFirm("100", kSecretHttpTransfer, "Muster");
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(errorOf(*t), "");
  EXPECT_EQ(t->responseText(), "3000000000");

  // Answers that lack what is read, or are no JSON: the internal error.
  t->setUrl(s.server.url("/other").c_str());
  struct Case {
    const char *answer, *error;
  };
  const Case cases[] = {
      {"{\"user\":{\"id\":7}}", "the server's answer lacks the member 'firms' ["},
      {"{\"firms\":[{\"id\":1}],\"user\":{\"id\":7}}", "the server's answer lacks the member 'fkn' ["},
      {"{\"firms\":[],\"user\":{\"id\":7}}x", "json mValueType==ObjectVal required"},
      {"[]", "json mValueType==ObjectVal required"},
  };
  for (const Case &c : cases) {
    t->resetResult();
    s.server.bodyNext(c.answer, "application/json");
    t->getCurrentUser();
    EXPECT_EQ(runCycle(*t, r), 0);
    EXPECT_EQ(errorOf(*t).rfind(c.error, 0), 0u) << errorOf(*t);
    EXPECT_EQ(s.server.last().path, "/other/users/7.json");
  }
}

TEST(HttpTransferDocuments, SessionPeriodsAndBinariesRoundTrip) {
  Stand s;
  Receiver r;
  {
    auto t = s.transfer();
    t->signIn("ke@example.de", "geheim\xe4");
    EXPECT_EQ(runCycle(*t, r), 0);
    EXPECT_EQ(errorOf(*t), "");
    EXPECT_TRUE(t->signedIn());
    EXPECT_TRUE(t->cookieSession());
    // The secret went out as UTF-8.
    auto last = s.server.last();
    EXPECT_NE(last.body.find("secret=geheim%C3%A4"), std::string::npos) << last.body;
  }
  // The jar was written at destruction, readable by the user alone.
  struct stat st;
  ASSERT_EQ(stat((s.data + "/online_documents_session").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((s.data + "/user.id").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  auto t = s.transfer();
  EXPECT_EQ(t->email(), "ke@example.de");
  EXPECT_TRUE(t->restoreSession());
  s.server.clearJournal();
  t->getBinaries("100", kSecretHttpTransfer, "3", "2025");
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(errorOf(*t), "");
  EXPECT_EQ(requestLines(s.server),
            (std::vector<std::string>{"GET /users/7.json", "PUT /firmid.json",
                                      "POST /firms/11/linkuser.json", "GET /firms/11/intervals.json",
                                      "POST /firms/11/intervals.json",
                                      "GET /firms/11/intervals/12/binaries.json"}));
  for (const auto &req : s.server.journal()) {
    EXPECT_NE(req.header("Cookie").find("ke_session="), std::string::npos) << req.path;
    EXPECT_EQ(req.header("Accept"), "application/json");
  }

  // A document of kind 5 goes up enciphered and comes back as it was.
  std::string plain;
  for (int i = 0; i < 70000; ++i) plain += static_cast<char>((i * 31) & 0xff);
  std::string file = s.dir.file("Lohnjournal.pdf");
  ASSERT_TRUE(ke_write_file(file, plain));
  s.server.clearJournal();
  t->resetResult();
  t->postBinary("100", kSecretHttpTransfer, "3", "2025", file, 5, "", "Kommentar \xfc");
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(errorOf(*t), "");
  EXPECT_EQ(requestLines(s.server), std::vector<std::string>{"POST /firms/11/intervals/12/binaries.json"});
  std::string binaryId = t->responseText();
  ASSERT_EQ(s.docs.binaries().size(), 1u);
  auto stored = s.docs.binaries()[0];
  EXPECT_EQ(std::to_string(stored.id), binaryId);
  EXPECT_EQ(stored.name, "Lohnjournal.pdf");
  EXPECT_EQ(stored.comment, "Kommentar \xc3\xbc");
  EXPECT_EQ(stored.contentType, 5);
  EXPECT_EQ(stored.content.size(), 16 + (plain.size() / 16 + 1) * 16);
  // No enciphered temporary stays in the data directory.
  for (const auto &e : std::filesystem::directory_iterator(s.data))
    EXPECT_EQ(e.path().filename().string().rfind("TEVDOCUMENTS", 0), std::string::npos);
  // The server's copy opens with openssl.
  std::string body = s.dir.file("server.bin"), opened = s.dir.file("opened.bin");
  ASSERT_TRUE(ke_write_file(body, stored.content.substr(16)));
  EXPECT_EQ(ke_run("openssl enc -d -aes-256-cbc -K " + ke_hex(kSecretHttpTransfer) + " -iv " +
                   ke_hex(stored.content.substr(0, 16)) + " -in '" + body + "' -out '" + opened + "'"),
            0);
  EXPECT_EQ(ke_read_file(opened), plain);

  // Into a file it is deciphered in place; into memory it stays as sent.
  std::string back = s.dir.file("back.pdf");
  t->resetResult();
  t->getBinaryContent("100", kSecretHttpTransfer, "3", "2025", binaryId, back, 5);
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(errorOf(*t), "");
  EXPECT_EQ(ke_read_file(back), plain);
  t->getBinaryContent("100", kSecretHttpTransfer, "3", "2025", binaryId, "", 5);
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(t->responseText(), stored.content);

  // Import confirmed, then listed and deleted.
  t->importSucceeded("100", kSecretHttpTransfer, "3", "2025", binaryId);
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(t->importedBinaries().count(std::stoi(binaryId)), 1u);
  t->deleteBinary("100", kSecretHttpTransfer, "3", "2025", binaryId);
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(errorOf(*t), "");
  EXPECT_TRUE(t->importedBinaries().empty());
  EXPECT_TRUE(s.docs.binaries().empty());

  // An unknown id: 404 for that request.
  t->getBinaryContent("100", kSecretHttpTransfer, "3", "2025", "999", "", 5);
  EXPECT_EQ(runCycle(*t, r), 5);
  EXPECT_EQ(t->httpCode(), 404);

  // Sign-out removes the cookie file and the session.
  t->resetResult();
  t->signOut();
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_FALSE(t->signedIn());
  EXPECT_FALSE(std::filesystem::exists(s.data + "/online_documents_session"));
  EXPECT_EQ(s.docs.sessions(), 0u);
  t.reset();
  EXPECT_FALSE(std::filesystem::exists(s.data + "/online_documents_session"));
}

TEST(HttpTransferDocuments, PlainBinaryChangedWithoutFileAndPeriodDeleted) {
  Stand s;
  auto t = s.transfer(false);
  Receiver r;
  t->signIn("ke@example.de", "geheim\xe4");
  EXPECT_EQ(runCycle(*t, r), 0);
  std::string file = s.dir.file("liste.csv");
  ASSERT_TRUE(ke_write_file(file, "a;b\n"));
  t->postBinary("100", kSecretHttpTransfer, "3", "2025", file, 2, "Liste", "");
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(errorOf(*t), "");
  std::string id = t->responseText();
  ASSERT_EQ(s.docs.binaries().size(), 1u);
  EXPECT_EQ(s.docs.binaries()[0].content, "a;b\n");  // plain kinds travel as they are
  std::string md5;
  ASSERT_EQ(ke_run("md5sum '" + file + "'", &md5), 0);
  EXPECT_EQ(s.docs.binaries()[0].md5, md5.substr(0, 32));
  t->importSucceeded("100", kSecretHttpTransfer, "3", "2025", id);
  EXPECT_EQ(runCycle(*t, r), 0);
  t->getBinaries("100", kSecretHttpTransfer, "3", "2025");
  EXPECT_EQ(runCycle(*t, r), 0);
  ASSERT_EQ(t->importedBinaries().size(), 1u);

  // Without a file only name, kind, period and comment go out; a comment of
  // blanks clears the server's.
  t->putBinary("100", kSecretHttpTransfer, "3", "2025", id, t->intervals().begin()->second["id"].operator std::string(),
               "", 2, "Neu", "   ");
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(errorOf(*t), "");
  auto last = s.server.last();
  EXPECT_EQ(last.method, "PUT");
  httplib::Params fields;
  httplib::detail::parse_query_text(last.body, fields);
  std::vector<std::string> names;
  for (const auto &kv : fields) names.push_back(kv.first);
  EXPECT_EQ(names, (std::vector<std::string>{"binary[comment]", "binary[content_type]",
                                             "binary[interval_id]", "binary[name]"}));
  EXPECT_EQ(fields.find("binary[comment]")->second, "");
  EXPECT_EQ(s.docs.binaries()[0].name, "Neu");
  EXPECT_EQ(s.docs.binaries()[0].content, "a;b\n");

  // Deleting the period forgets the imports of the binaries listed.
  t->deleteInterval("100", kSecretHttpTransfer, "3", "2025");
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(errorOf(*t), "");
  EXPECT_TRUE(t->importedBinaries().empty());
  EXPECT_TRUE(t->intervals().empty());
  EXPECT_TRUE(s.docs.binaries().empty());
}

TEST(HttpTransferDocuments, FirmCheckFailureBecomesInternalError) {
  Stand s;
  auto t = s.transfer(false);
  Receiver r;
  t->signIn("ke@example.de", "geheim\xe4");
  EXPECT_EQ(runCycle(*t, r), 0);
  // The firm check asks for the user record of another e-mail.
  t->forgotPassword("other@example.de");
  EXPECT_EQ(runCycle(*t, r), 0);
  t->getIntervals("200", kSecretHttpTransfer);
  EXPECT_EQ(errorOf(*t).rfind("invalid map<K, T> key [", 0), 0u) << errorOf(*t);
}

TEST(HttpTransferDocuments, NullFirmIdBecomesNPlusFkn) {
  Stand s;
  s.docs.setNullFirmId(true);
  auto t = s.transfer(false);
  Receiver r;
  t->signIn("ke@example.de", "geheim\xe4");
  EXPECT_EQ(runCycle(*t, r), 0);
  s.server.clearJournal();
  t->getIntervals("100", kSecretHttpTransfer);
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(errorOf(*t), "");
  EXPECT_EQ(requestLines(s.server),
            (std::vector<std::string>{"PUT /firmid.json", "POST /firms/N100/linkuser.json",
                                      "GET /firms/11/intervals.json"}));
}

TEST(HttpTransferRaw, UploadQueryAndAnswer) {
  Stand s;
  auto t = s.transfer(false);
  t->setUrl(s.server.url("/ke/scripts/ke20_transfer.cgi").c_str());
  Receiver r;
  std::string file = s.dir.file("run.zip");
  ASSERT_TRUE(ke_write_file(file, std::string(1234, 'z')));
  struct Case {
    int kind;
    std::string uuid, email;
    std::vector<std::pair<std::string, std::string>> query;  // decoded, in order
  };
  const Case cases[] = {
      {1, "u-1", "lohn@example.de",
       {{"type", "abr_raw"}, {"email", "lohn@example.de"}, {"uuid", "u-1"}, {"fkn", "100"}, {"datalen", "1234"}}},
      {1, "u 2&x", "", {{"type", "abr_raw"}, {"uuid", "u 2&x"}, {"fkn", "100"}, {"datalen", "1234"}}},
      {1, "", "a@b.de", {{"type", "abr_raw"}, {"email", "a@b.de"}, {"uuid", ""}, {"fkn", "100"}, {"datalen", "1234"}}},
      {6, "ignored", "", {{"type", "report"}, {"fkn", "100"}, {"datalen", "1234"}}},
      {3, "", "", {{"type", "unknown"}, {"fkn", "100"}, {"datalen", "1234"}}},
      {1, "u", "a&fkn=1#b@x.de",
       {{"type", "abr_raw"}, {"email", "a&fkn=1#b@x.de"}, {"uuid", "u"}, {"fkn", "100"}, {"datalen", "1234"}}},
  };
  for (const Case &c : cases) {
    t->resetResult();
    t->postRawFile(100, file, c.kind, c.uuid, c.email, "", "");
    const int completed = runCycle(*t, r);
    if (c.kind == 3) {
      // The transfer server refuses a kind it does not know.
      EXPECT_EQ(completed, 11);
      EXPECT_EQ(t->httpCode(), 400);
      EXPECT_EQ(s.server.last().target.rfind("/ke/scripts/ke20_transfer.cgi?type=unknown&fkn=100&", 0), 0u);
      continue;
    }
    EXPECT_EQ(completed, 0) << c.email;
    EXPECT_EQ(errorOf(*t), "");
    auto up = s.docs.uploads().back();
    EXPECT_EQ(up.content, std::string(1234, 'z'));
    EXPECT_EQ(up.allQuery.size(), c.query.size()) << up.target;
    for (const auto &kv : c.query) {
      EXPECT_EQ(up.allQuery.count(kv.first), 1u) << up.target << " " << kv.first;
      EXPECT_EQ(up.query[kv.first], kv.second) << up.target;
    }
    EXPECT_NE(s.server.last().header("Accept"), "application/json");
  }
  // A query of the caller replaces the built one; the file must exist.
  t->resetResult();
  t->postRawFile(100, file, 1, "u", "", "type=report&a=b", "");
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(s.docs.uploads().back().target, "/ke/scripts/ke20_transfer.cgi?type=report&a=b");
  t->resetResult();
  t->postRawFile(100, s.dir.file("missing.zip"), 1, "u", "", "a=b", "");
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(errorOf(*t).rfind("failed to stat '" + s.dir.file("missing.zip") + "': ", 0), 0u);

  // The answer's first line must begin with the expected text.
  struct Answer {
    std::string body, expected;
    bool ok;
  };
  const Answer answers[] = {
      {"ok\n", "", true},        {"ok", "", true},         {"okay, stored", "", true},
      {"", "", false},           {"not ok\n", "", false},  {"error\nok\n", "", false},
      {"DONE 17\n", "DONE", true}, {"ok\n", "DONE", false},
  };
  for (const Answer &a : answers) {
    s.docs.setUploadAnswer(a.body);
    t->resetResult();
    t->postRawFile(100, file, 6, "", "", "", a.expected);
    EXPECT_EQ(runCycle(*t, r), 0);
    if (a.ok)
      EXPECT_EQ(errorOf(*t), "") << a.body;
    else
      EXPECT_EQ(errorOf(*t).rfind("unexpected server response: '" + a.body + "' [", 0), 0u)
          << errorOf(*t);
  }
}

TEST(HttpTransferRaw, DownloadIntoFileAndBackToMemory) {
  Stand s;
  s.docs.setDownload("/ke/update/win/.index.xml", "<index>ok</index>");
  auto t = s.transfer(false);
  t->setUrl(s.server.url("/ke/update/win/.index.xml").c_str());
  Receiver r;
  std::string out = s.dir.file("index.xml");
  t->download("v=25.0.4&x=1", "<index", out.c_str());
  EXPECT_TRUE(std::filesystem::exists(out));  // created when queued
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(errorOf(*t), "");
  EXPECT_EQ(ke_read_file(out), "<index>ok</index>");
  EXPECT_EQ(s.server.last().target, "/ke/update/win/.index.xml?v=25.0.4&x=1");
  // A failed download into a file: the next answer is in memory again.
  std::string lost = s.dir.file("lost.xml");
  t->setUrl(s.server.url("/ke/update/none").c_str());
  t->download(nullptr, nullptr, lost.c_str());
  EXPECT_EQ(runCycle(*t, r), 35);
  t->setUrl(s.server.url("/ke/update/win/.index.xml").c_str());
  t->resetResult();
  t->queueRequest(35);  // queued without choosing an output
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(t->responseText(), "<index>ok</index>");
  // Into memory the answer must contain the expected text.
  t->download(nullptr, "<nothing", nullptr);
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(errorOf(*t).rfind("unexpected server response: '<index>ok</index>' [", 0), 0u);
}

namespace {

std::string u32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
  return s;
}

}  // namespace

TEST(HttpTransferSession, UserIdFile) {
  ensureApp();
  KeTempDir dir;
  std::string path = dir.file("user.id");
  auto make = [&] { return std::make_unique<HttpTransfer>(dir.str(), dir.str(), true, false); };

  // A fresh object writes 12 bytes, readable by the user alone.
  make().reset();
  EXPECT_EQ(ke_hex(ke_read_file(path)), "000000800000000000000000");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // abc, id 7, binaries 9 and 4: loaded, written back in order.
  ASSERT_TRUE(ke_write_file(path, u32(7) + u32(3) + "abc" + u32(2) + u32(9) + u32(4)));
  {
    auto t = make();
    EXPECT_EQ(t->email(), "abc");
    ASSERT_EQ(t->users().count("abc"), 1u);
    EXPECT_EQ(t->users().at("abc")["id"].ToInt(), 7);
    EXPECT_EQ(t->importedBinaries(), (std::set<int>{4, 9}));
  }
  EXPECT_EQ(ke_read_file(path), u32(7) + u32(3) + "abc" + u32(2) + u32(4) + u32(9));

  // E-mail length 0: no account; an id count of 0 empties the set.
  ASSERT_TRUE(ke_write_file(path, u32(7) + u32(0) + u32(0)));
  {
    auto t = make();
    EXPECT_EQ(t->email(), "");
    EXPECT_TRUE(t->users().empty());
    // An e-mail without a user record: the file keeps e-mail and ids, the
    // user id reads as none.
    t->registerUser("x@y.de", "a", "a");
  }
  EXPECT_EQ(ke_read_file(path), u32(0x80000000u) + u32(6) + "x@y.de" + u32(0));

  // Files cut short fail the construction; nothing is reserved for a length
  // that the file cannot hold.
  const std::string broken[] = {
      std::string("\x07\x00\x00", 3),
      u32(7) + u32(3) + "ab",
      u32(7) + u32(0x7fffffff) + "abc",
      u32(7) + u32(3) + "abc" + u32(0xffffffffu) + u32(1),
      u32(7) + u32(3) + "abc" + u32(2) + u32(1),
  };
  for (const std::string &bytes : broken) {
    ASSERT_TRUE(ke_write_file(path, bytes));
    try {
      make();
      ADD_FAILURE() << "no failure for " << ke_hex(bytes);
    } catch (const std::string &text) {
      EXPECT_NE(text.find("is cut short"), std::string::npos) << text;
      EXPECT_TRUE(ke_ends_with_location(text, "http_transfer_session.cpp")) << text;
    }
    EXPECT_EQ(ke_read_file(path), bytes);  // untouched
  }
  // Without the persistent flag the files are neither read nor resumed.
  ASSERT_TRUE(ke_write_file(dir.file("online_documents_session"), ""));
  auto t = std::make_unique<HttpTransfer>(dir.str(), dir.str(), false, false);
  EXPECT_FALSE(t->restoreSession());
}

// In a data directory the office shares, the session is the group's, as its
// clerks share the account; whatever the umask.
TEST(HttpTransferSession, UserIdFileOfASharedDataDirectoryIsTheGroups) {
  ensureApp();
  KeTempDir dir;
  const std::string data = dir.file("data"), users = data + "/etc/users10";
  std::filesystem::create_directories(users);
  chmod(data.c_str(), 02770);
  const mode_t mask = umask(077);
  tev_file_share_set_dir(data.c_str(), nullptr);
  std::make_unique<HttpTransfer>(users, dir.str(), true, false).reset();
  tev_file_share_reset();
  umask(mask);
  struct stat st;
  ASSERT_EQ(stat((users + "/user.id").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
}

TEST(HttpTransferText, Utf8BothWays) {
  EXPECT_EQ(HttpTransfer::toUtf8("\xc4\xd6\xdc\xe4\xf6\xfc\xdf a \xe9\xff"),
            "\xc3\x84\xc3\x96\xc3\x9c\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f a \xc3\xa9\xc3\xbf");
  struct Case {
    std::string in, out;
    int replaced;
  };
  const Case cases[] = {
      {"\xc3\x84pfel \xc3\x9f", "\xc4pfel \xdf", 0},
      {"\xe2\x82\xac 5", "? 5", 1},                 // the euro sign has no ISO-8859-1 form
      {"\xf0\x9f\x98\x80\xe2\x82\xac", "??", 2},    // four-byte sequences too
      {"\xe4\xf6 stays", "\xe4\xf6 stays", 0},      // no UTF-8: left as it is
      {"\xc3", "\xc3", 0},                          // cut sequence
      {"\xc0\xaf", "\xc0\xaf", 0},                  // over-long form
  };
  for (const Case &c : cases) {
    int replaced = 0;
    EXPECT_EQ(HttpTransfer::fromUtf8(c.in, &replaced), c.out) << ke_hex(c.in);
    EXPECT_EQ(replaced, c.replaced) << ke_hex(c.in);
  }
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(HttpTransfer::fromUtf8(HttpTransfer::toUtf8(one)), one) << b;
  }
}

TEST(HttpTransferLog, SignInLeavesNoSecretInTheLog) {
  Stand s;
  std::filesystem::create_directories(s.dir.file("etc"));
  tevqKesaLog log(s.dir.str().c_str());
  auto t = s.transfer(false);
  traceCurl(log, *t);
  EXPECT_EQ(t->log(), &log);
  Receiver r;
  t->signIn("ke@example.de", "geheim\xe4");
  EXPECT_EQ(runCycle(*t, r), 0);
  t->getFirms();
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(errorOf(*t), "");
  // Characters without an ISO-8859-1 form arrive as "?" and are counted.
  s.server.bodyNext("[{\"id\":1,\"fkn\":100,\"comment\":\"5 \xe2\x82\xac f\xc3\xbcr\"}]",
                    "application/json");
  t->getFirms();
  EXPECT_EQ(runCycle(*t, r), 0);
  EXPECT_EQ(t->firms().at("100")["comment"].ToString(), "5 ? f\xfcr");
  std::string all;
  for (const auto &line : log.lines()) all += line + "\n";
  EXPECT_NE(all.find("HTTP request 22: 1 characters without ISO-8859-1 form replaced by '?'"),
            std::string::npos);
  EXPECT_NE(all.find("/signin.json"), std::string::npos) << all;
  EXPECT_EQ(all.find("geheim"), std::string::npos) << all;
  EXPECT_EQ(all.find("ke_session=t"), std::string::npos) << all;
  EXPECT_EQ(all.find("\"t1x"), std::string::npos) << all;
  EXPECT_NE(all.find("cookie ke_session=\"***\""), std::string::npos) << all;
}

#include "http_transfer_test.moc"
