// The libcurl wrapper against the loopback stand-in: methods and bodies,
// multipart forms equal to what the curl command line sends, output targets,
// cookie files, tinyproxy as a real forward proxy, time-out and cancel, TLS
// verification with a test CA, and the located failure texts.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "curl.h"
#include "ke_http_server.h"
#include "ke_tempdir.h"
#include "ke_test_ca.h"
#include "ke_tinyproxy.h"
#include "transfer_test_util.h"

namespace {

// Proxy settings of the environment would send loopback requests elsewhere.
void clearProxyEnvironment() {
  // The change holds for the whole test process and for the programs it starts, so the curl
  // command line run for comparison goes straight to the server too.
  for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                           "ALL_PROXY", "no_proxy", "NO_PROXY"})
    unsetenv(name);
}

// The text thrown by the call, checked for its location suffix and returned
// without it.
std::string thrown(const std::function<void()> &call) {
  // Only exceptions of type std::string are caught; another type passes through and fails the
  // test. The cut is made at the last " [", so "failed [x]" comes back as "failed".
  try {
    call();
  } catch (const std::string &text) {
    EXPECT_TRUE(ke_ends_with_location(text, "curl.cpp")) << text;
    return text.substr(0, text.rfind(" ["));
  }
  // ADD_FAILURE records the failure and goes on, so the other cases of a table still run.
  ADD_FAILURE() << "nothing thrown";
  return "";
}

// One server serves all tests of the suite, which saves a start for each. What a test leaves
// behind in it is undone in SetUp, so the tests don't depend on their order.
class CurlHttp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    clearProxyEnvironment();
    server_ = new KeHttpServer();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a server
    // that did not start.
    ASSERT_TRUE(server_->ok());
    // With an empty journal count() and journal() speak of the current test alone. The plain
    // answer is restored because a test may have set another one.
    server_->clearJournal();
    server_->setAnswer(200, "ok");
  }
  static KeHttpServer *server_;
};
KeHttpServer *CurlHttp::server_ = nullptr;

}  // namespace

TEST_F(CurlHttp, MethodsBodiesAndHeaders) {
  // One request per row: what to set on the handle, then what the server must have received.
  struct Case {
    const char *what;
    std::function<void(Curl &)> setup;  // after clearForm and clearHeaders
    std::string method, target, body, contentType;
    std::vector<std::string> headers;  // "Name: value" lines the server must see
  };
  // Static storage lets the lambdas below name the array without a capture, and keeps its bytes
  // valid until the transfer has run.
  static const char extern_body[] = "{\"x\":1}";
  // The order matters in two places: the journal check after the loop expects the url-encoded POST
  // at index 1, and the handle is shared, so each row starts from the method the row before has
  // left.
  const std::vector<Case> cases = {
      {"GET", [](Curl &c) { c.setMethod(Curl::Get); }, "GET", "/get?q=1&r=%20", "", ""},
      {"url-encoded POST",
       [](Curl &c) {
         c.setMethod(Curl::Post);
         // The argument list is read by its codes: 0 comes before a name, 1 before a value, and 4
         // ends the list. Here it gives a=1 and b=x y, and the space must arrive as %20, not as a
         // plus sign.
         c.addFormField(0, "a", 1, "1", 0, "b", 1, "x y", 4);
       },
       "POST", "/form", "a=1&b=x%20y", "application/x-www-form-urlencoded"},
      {"POST without fields goes out as GET", [](Curl &c) { c.setMethod(Curl::Post); }, "GET",
       "/empty", "", ""},
      {"GET with fields sends them as POST",
       [](Curl &c) {
         c.setMethod(Curl::Get);
         // The & inside the value has to arrive as %26, otherwise the server would see a second
         // field.
         c.addFormField(0, "n", 1, "v&w", 4);
       },
       "POST", "/getform", "n=v%26w", "application/x-www-form-urlencoded"},
      {"PUT with a body",
       [](Curl &c) {
         c.setMethod(Curl::Put);
         // The brackets of the name are expected unescaped in the body.
         c.addFormField(0, "binary[name]", 1, "a.pdf", 4);
       },
       "PUT", "/binaries/17", "binary[name]=a.pdf", "application/x-www-form-urlencoded"},
      {"DELETE with a body",
       [](Curl &c) {
         c.setMethod(Curl::Delete);
         c.addFormField(0, "id", 1, "17", 4);
       },
       "DELETE", "/binaries/17", "id=17", "application/x-www-form-urlencoded"},
      {"DELETE without body", [](Curl &c) { c.setMethod(Curl::Delete); }, "DELETE", "/binaries/18", "",
       ""},
      {"header lines",
       [](Curl &c) {
         c.setMethod(Curl::Get);
         c.addHeader("Accept: application/json");
         c.addHeader("X-Ke-Test: two words");
       },
       "GET", "/headers", "", "", {"Accept: application/json", "X-Ke-Test: two words"}},
      {"extern body",
       [](Curl &c) {
         // 7 is the length of {"x":1}. No method is chosen here although the row before set Get,
         // and the request must still go out as POST.
         c.setPostData(extern_body, 7);
         c.addHeader("Content-Type: application/json");
       },
       "POST", "/data", "{\"x\":1}", "application/json"},
      {"extern body with PUT",
       [](Curl &c) {
         // The method is set after the data, and PUT must win. Without a Content-Type line of its
         // own even this JSON body is expected to carry the form type.
         c.setPostData(extern_body, 7);
         c.setMethod(Curl::Put);
       },
       "PUT", "/data", "{\"x\":1}", "application/x-www-form-urlencoded"},
  };
  // One handle for all, as the transfer object keeps one for its whole life.
  Curl curl;
  std::string response;
  curl.setOutputBuffer(&response);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Fields, headers and data of the previous row would otherwise go into this request. The data
    // pointer has to be reset as well, since perform() refuses a form together with extern data.
    curl.clearForm();
    curl.clearHeaders();
    curl.setPostData(nullptr, 0);
    curl.setUrl(server_->url(c.target).c_str());
    c.setup(curl);
    response.clear();
    // Fatal on purpose: after a failed transfer last() would give an older request and the checks
    // below would mislead.
    ASSERT_EQ(curl.perform(), 0) << curl.errorBuffer();
    long code = 0;
    curl.responseCode(&code);
    EXPECT_EQ(code, 200);
    EXPECT_EQ(response, "ok");
    EXPECT_STREQ(curl.errorBuffer(), "");
    EXPECT_EQ(curl.effectiveUrl(), server_->url(c.target));
    KeHttpRequest r = server_->last();
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.target, c.target);
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.bodyLength, c.body.size());
    EXPECT_EQ(r.header("Content-Type"), c.contentType);
    for (const std::string &line : c.headers) {
      // For "Accept: application/json" the colon is at 6, so the name is the first 6 characters
      // and the value starts at 8.
      size_t colon = line.find(": ");
      EXPECT_EQ(r.header(line.substr(0, colon)), line.substr(colon + 2)) << line;
    }
  }
  // One request for each row shows that nothing was sent twice.
  EXPECT_EQ(server_->count(), cases.size());
  // a=1&b=x%20y is 11 bytes on the wire
  EXPECT_EQ(server_->journal()[1].bodyLength, 11u);
}

TEST_F(CurlHttp, MultipartEqualsCurlCommandLine) {
  KeTempDir dir;
  std::string file = dir.file("Beleg 2025.pdf");
  std::string content;
  // 31 and 256 have no common factor, so 256 steps pass through every byte value once, zero, line
  // ends and quotes included; i = 9 gives 279, stored as 23. A transfer that treated the file as
  // text would change it.
  for (int i = 0; i < 3000; ++i) content += static_cast<char>(i * 31);
  ASSERT_TRUE(ke_write_file(file, content));

  Curl curl(server_->url("/upload?type=abr_raw").c_str(), Curl::Post);
  std::string response;
  curl.setOutputBuffer(&response);
  // The leading 3 drops earlier fields and code 2 comes before the path of a file to send. The
  // second call adds to the form, which makes three parts.
  curl.addFormField(3, 0, "binary[name]", 1, "Beleg 2025.pdf", 0, "binary[content]", 2, file.c_str(), 4);
  curl.addFormField(0, "binary[comment]", 1, "a b&c=d", 4);
  ASSERT_EQ(curl.perform(), 0) << curl.errorBuffer();
  // Taken before the command line runs, because its request then becomes the last one.
  KeHttpRequest ours = server_->last();

  std::string out;
  // --form-string sends its value literally, where -F would give a leading @ or a semicolon a
  // meaning. Error output is merged into out so that a failure shows curl's own message.
  ASSERT_EQ(ke_run("curl -sS -o /dev/null --form-string 'binary[name]=Beleg 2025.pdf' "
                   "-F 'binary[content]=@\"" + file + "\"' --form-string 'binary[comment]=a b&c=d' '" +
                       server_->url("/upload?type=abr_raw") + "' 2>&1",
                   &out),
            0)
      << out;
  KeHttpRequest theirs = server_->last();

  // Fatal, because the lines below index into the parts.
  ASSERT_EQ(ours.parts.size(), 3u);
  EXPECT_EQ(ours.parts, theirs.parts);
  EXPECT_EQ(ours.parts[1].filename, "Beleg 2025.pdf");  // a file part keeps its file's name
  EXPECT_EQ(ours.parts[1].content, content);
  EXPECT_EQ(ours.parts[0].filename, "");
  EXPECT_EQ(ours.method, "POST");
  EXPECT_EQ(ours.target, theirs.target);
  // The boundaries are random, so the raw bodies cannot be compared byte for byte. Equal parts and
  // equal total length together show that the same form was sent.
  EXPECT_EQ(ours.bodyLength, theirs.bodyLength);
  EXPECT_EQ(ours.header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
}

TEST_F(CurlHttp, OutputToFileAndStandardOutput) {
  KeTempDir dir;
  // The length is given because a plain C string would end at the zero byte: 4 bytes, the zero and
  // 9 more make 14.
  server_->setAnswer(200, std::string("body\0with zero", 14), "application/octet-stream");
  Curl curl(server_->url("/download").c_str());
  std::string response;
  curl.setOutputBuffer(&response);
  curl.setOutputFile(dir.file("out.bin").c_str());
  ASSERT_EQ(curl.perform(), 0);
  // The output is moved off the file before it is read, so the check does not meet bytes still
  // waiting in a buffer. The response must have stayed empty while the file was the target.
  curl.setOutputBuffer(&response);
  EXPECT_EQ(ke_read_file(dir.file("out.bin")), std::string("body\0with zero", 14));
  EXPECT_EQ(response, "");

  // The cast gives both list entries the same type; a bare nullptr next to "-" would not compile.
  for (const char *name : {static_cast<const char *>(nullptr), "-"}) {
    testing::internal::CaptureStdout();
    curl.setOutputFile(name);
    // The code is kept and checked only after the capture has ended; an ASSERT here could leave
    // the test with standard output still captured.
    int rc = curl.perform();
    curl.setOutputBuffer(&response);  // flushes standard output, never closes it
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("body\0with zero", 14));
    EXPECT_EQ(rc, 0);
  }
  // The string holds exactly one body now, so the two transfers to standard output added nothing
  // to it.
  ASSERT_EQ(curl.perform(), 0);
  EXPECT_EQ(response, std::string("body\0with zero", 14));

  curl.setHeaderOutput(true);
  response.clear();
  ASSERT_EQ(curl.perform(), 0);
  EXPECT_EQ(response.rfind("HTTP/1.1 200", 0), 0u) << response;
}

TEST_F(CurlHttp, CookieJarWrittenAtDestructionAndReadBack) {
  KeTempDir dir;
  std::string jar = dir.file("online_documents_session");
  // Only this path sets the cookie; other requests get the server's usual answer.
  server_->on("GET", "/login", [](const KeHttpRequest &, httplib::Response &res) {
    res.set_header("Set-Cookie", "ke_session=abc123; Path=/");
    res.set_content("signed in", "text/plain");
  });
  std::string response;
  {
    // The inner block ends the handle's life on purpose. The file must not exist after the
    // transfer, only after the destructor has run.
    Curl curl(server_->url("/login").c_str());
    curl.setOutputBuffer(&response);
    curl.setCookieFile(jar.c_str(), true);
    ASSERT_EQ(curl.perform(), 0);
    EXPECT_FALSE(std::filesystem::exists(jar));
  }
  // The cookie file has tab-separated columns with the name right before the value, hence the tab
  // in the searched text.
  EXPECT_NE(ke_read_file(jar).find("ke_session\tabc123"), std::string::npos) << ke_read_file(jar);
  {
    // A new handle knows no cookies, so the one it sends can only come from the file.
    Curl curl(server_->url("/documents").c_str());
    curl.setOutputBuffer(&response);
    curl.setCookieFile(jar.c_str(), false);
    ASSERT_EQ(curl.perform(), 0);
    EXPECT_EQ(server_->last().header("Cookie"), "ke_session=abc123");
    // (null, false) switches cookie files off
    curl.setCookieFile(nullptr, false);
    ASSERT_EQ(curl.perform(), 0);
    EXPECT_FALSE(server_->last().hasHeader("Cookie"));
  }
}

TEST_F(CurlHttp, TimeOutCancelAndErrorBuffer) {
  Curl curl(server_->url("/slow").c_str());
  std::string response;
  curl.setOutputBuffer(&response);
  EXPECT_STREQ(curl.errorBuffer(), "");  // before the first transfer

  struct Case {
    const char *what;
    std::function<void()> setup;
    int code;
    bool timedOut, aborted;
  };
  // Reached through the callback's data pointer, since a lambda that is passed as a plain function
  // pointer cannot capture it.
  std::atomic<int> calls{0};
  auto cancel = [](void *data, double, double, double, double) {
    ++*static_cast<std::atomic<int> *>(data);
    return 1;
  };
  auto goOn = [](void *, double, double, double, double) { return 0; };
  // The rows share one handle and build on each other. The 150 ms of the first must still hold in
  // the second, where 0 changes nothing, and in the third, which sets no time-out. The last row
  // has to undo both the cancelling callback and the short limit.
  const std::vector<Case> cases = {
      {"answer later than the time-out", [&] { server_->delayNext(3000); curl.setTimeout(150); },
       CURLE_OPERATION_TIMEDOUT, true, false},
      {"a time-out of 0 keeps the earlier one", [&] { server_->delayNext(3000); curl.setTimeout(0); },
       CURLE_OPERATION_TIMEDOUT, true, false},
      {"slow stream", [&] { server_->slowNext(std::string(100, 'x'), 10, 100); },
       CURLE_OPERATION_TIMEDOUT, true, false},
      {"cancel through the progress callback", [&] { curl.setProgressFunction(cancel, &calls); },
       CURLE_ABORTED_BY_CALLBACK, false, true},
      {"success clears the error text",
       [&] {
         // Replaces the cancelling callback of the row before, which would abort this transfer
         // too.
         curl.setProgressFunction(goOn, nullptr);
         curl.setTimeout(20000);  // ample for a loaded machine
       },
       CURLE_OK, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    c.setup();
    EXPECT_EQ(curl.perform(), c.code);
    EXPECT_EQ(curl.lastCode(), c.code);
    EXPECT_EQ(curl.timedOut(), c.timedOut);
    EXPECT_EQ(curl.abortedByCallback(), c.aborted);
    // The error text must be empty exactly when the transfer succeeded, so text left by an earlier
    // row would show up here.
    EXPECT_EQ(std::string(curl.errorBuffer()).empty(), c.code == CURLE_OK) << curl.errorBuffer();
  }
  // Shows that the callback really ran and that the abort came from it.
  EXPECT_GT(calls.load(), 0);
  // clearError forgets the code of a failed transfer
  server_->delayNext(3000);
  // The 20 seconds set by the last row would outlast the delay of 3 seconds, and the transfer
  // would succeed.
  curl.setTimeout(150);
  EXPECT_EQ(curl.perform(), CURLE_OPERATION_TIMEDOUT);
  curl.clearError();
  EXPECT_FALSE(curl.timedOut());
  EXPECT_STREQ(curl.errorBuffer(), "");
}

TEST_F(CurlHttp, FailuresAreLocatedTexts) {
  KeTempDir dir;
  Curl curl(server_->url("/x").c_str());
  std::string response;
  curl.setOutputBuffer(&response);
  struct Case {
    const char *what;
    std::function<void()> call;
    std::string text;
  };
  // The directory does not exist either, so opening fails in writing and appending mode as well,
  // where a missing file alone would just be created.
  std::string missing = dir.file("no/such/file");
  // These rows run in order on one handle. The wrong kind 5 comes after a complete field "a", and
  // that field is left in the form for the next row. The long URL exceeds libcurl's limit of
  // 8,000,000 bytes for a string option, which gives code 43.
  const std::vector<Case> cases = {
      {"code 4 first", [&] { curl.addFormField(4); }, "invalid call of addFormField()"},
      {"3 twice", [&] { curl.addFormField(3, 3); }, "invalid call of addFormField()"},
      {"kind 5", [&] { curl.addFormField(0, "a", 1, "x", 0, "b", 5, "y", 4); },
       "invalid call of addFormField()"},
      {"form and extern body",
       [&] {
         // The form half of the conflict is the field "a" left by the row before; this row adds
         // only the data.
         curl.setPostData("x", 1);
         curl.perform();
       },
       "cannot post both a form and extern data - please specify either a form or a data buffer"},
      {"URL too long for libcurl", [&] { curl.setUrl(std::string(9000000, 'a').c_str()); },
       "curl_easy_setopt(CURLOPT_URL) failed with code 43: "},
      {"output file", [&] { curl.setOutputFile(missing.c_str()); },
       "fopen(" + missing + ", wb) failed: No such file or directory"},
      {"log file", [&] { Curl(nullptr).setVerboseLog(missing.c_str()); },
       "fopen(" + missing + ", a) failed: No such file or directory"},
  };
  for (const Case &c : cases) EXPECT_EQ(thrown(c.call), c.text) << c.what;
  // the field before the wrong kind stays
  ASSERT_EQ(curl.formFields().size(), 1u);
  EXPECT_EQ(curl.formFields()[0].name, "a");
  // 3 drops what came before it, in the same call as well
  curl.addFormField(3, 0, "a", 1, "x", 3, 0, "b", 1, "y", 4);
  ASSERT_EQ(curl.formFields().size(), 1u);
  EXPECT_EQ(curl.formFields()[0].name, "b");
  // a file field whose file is missing fails when the form is built
  curl.setPostData(nullptr, 0);
  // The extern data is reset first, otherwise perform() would fail on the conflict before it
  // reached the file. Adding the field does not throw; the missing file shows up only in
  // perform().
  curl.addFormField(3, 0, "f", 2, missing.c_str(), 4);
  EXPECT_EQ(thrown([&] { curl.perform(); }).rfind("curl_mime_filedata() failed with code 26: ", 0), 0u);
  // the object stays usable
  curl.clearForm();
  curl.setUrl(server_->url("/after").c_str());
  // A success here shows that the exceptions left no broken option or form behind on the handle.
  EXPECT_EQ(curl.perform(), 0);
  EXPECT_EQ(server_->last().target, "/after");
}

TEST_F(CurlHttp, ConnectionFailuresAndEscaping) {
  Curl curl;
  std::string response;
  curl.setOutputBuffer(&response);
  // a dropped connection and a refused one are failed transfers, not exceptions
  curl.setUrl(server_->url("/drop").c_str());
  server_->dropNext();
  // The server closes without sending a byte, which libcurl reports as an empty reply.
  EXPECT_EQ(curl.perform(), CURLE_GOT_NOTHING);
  EXPECT_STRNE(curl.errorBuffer(), "");
  server_->failNext(503, "busy");
  // A 503 is a complete HTTP exchange, so perform() returns 0 and the caller has to ask for the
  // status. The response is just "busy", so the dropped request left nothing in it.
  EXPECT_EQ(curl.perform(), 0);
  long code = 0;
  curl.responseCode(&code);
  EXPECT_EQ(code, 503);
  EXPECT_EQ(response, "busy");
  // a large body grows the caller's string; the trace sees the request's header
  std::string big(1 << 20, 'b');
  server_->bodyNext(big);
  std::string trace;
  curl.setDebugFunction(
      [](CURL *, curl_infotype type, char *data, size_t size, void *out) {
        // Only the outgoing header is kept. The data has no closing zero byte, so it must be
        // appended with its size.
        if (type == CURLINFO_HEADER_OUT) static_cast<std::string *>(out)->append(data, size);
        return 0;
      },
      &trace);
  response.clear();
  EXPECT_EQ(curl.perform(), 0);
  EXPECT_EQ(response.size(), big.size());
  // The URL has not changed since the dropped request, hence /drop.
  EXPECT_EQ(trace.rfind("GET /drop HTTP/1.1\r\n", 0), 0u) << trace;
  // Nothing is expected to listen on port 1 of the loopback address, so the connection is refused
  // at once.
  curl.setUrl("http://127.0.0.1:1/");
  EXPECT_EQ(curl.perform(), CURLE_COULDNT_CONNECT);
  // The length 9 carries the input past its zero byte. That byte becomes %00, and the lone byte
  // E4, not valid UTF-8 here, is escaped as it stands.
  EXPECT_EQ(curl.escape(std::string("a b&c/\xe4\0z", 9)), "a%20b%26c%2F%E4%00z");
}

namespace {

// The server and the proxy in front of it live for the whole suite. There is no SetUp that clears
// the journal, so request counts add up from the start of the suite.
class CurlProxy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    clearProxyEnvironment();
    server_ = new KeHttpServer();
    proxy_ = new KeTinyproxy("ke", "s3cret");
  }
  static void TearDownTestSuite() {
    delete proxy_;
    delete server_;
  }
  static KeHttpServer *server_;
  static KeTinyproxy *proxy_;
};
KeHttpServer *CurlProxy::server_ = nullptr;
KeTinyproxy *CurlProxy::proxy_ = nullptr;

}  // namespace

TEST_F(CurlProxy, BasicAuthThroughTinyproxy) {
  ASSERT_TRUE(server_->ok());
  ASSERT_TRUE(proxy_->ok()) << "tinyproxy did not start";
  struct Case {
    const char *what;
    const char *credentials;
    long code;      // tinyproxy answers a wrong password with 401
    size_t served;  // requests the server has seen afterwards
  };
  // served is a running total, so the order matters: the two refused rows must leave it at 0,
  // which shows that the proxy passed nothing on, and the last row brings it to 1.
  const std::vector<Case> cases = {
      {"without credentials", nullptr, 407, 0},
      {"wrong password", "ke:wrong", 401, 0},
      {"with credentials", "ke:s3cret", 200, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A new handle for each row keeps credentials or an open proxy connection from carrying over.
    Curl curl(server_->url("/via-proxy").c_str());
    std::string response;
    curl.setOutputBuffer(&response);
    curl.setProxy(proxy_->hostPort().c_str(), c.credentials);
    // A refusal by the proxy is an ordinary HTTP answer to a plain http request, so the transfer
    // itself succeeds and only the status tells.
    ASSERT_EQ(curl.perform(), 0) << curl.errorBuffer() << proxy_->log();
    long code = 0;
    curl.responseCode(&code);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(server_->count(), c.served);
  }
  EXPECT_EQ(server_->last().target, "/via-proxy");
  // an empty host clears the proxy and keeps the credentials
  Curl curl(server_->url("/direct").c_str());
  std::string response;
  curl.setOutputBuffer(&response);
  curl.setProxy(proxy_->hostPort().c_str(), "ke:s3cret");
  curl.setProxy("", nullptr);
  ASSERT_EQ(curl.perform(), 0);
  EXPECT_EQ(server_->last().target, "/direct");
  // The credentials are still set on the handle, but without a proxy they must not be sent to the
  // server.
  EXPECT_FALSE(server_->last().hasHeader("Proxy-Authorization"));
}

namespace {

// The server's certificate comes from ca_, while other_ is a second authority that has nothing to
// do with it. ca_ has to be created first because the server is given its certificate and key
// files.
class CurlTls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    clearProxyEnvironment();
    ca_ = new KeTestCa("Kesa Test CA");
    other_ = new KeTestCa("Other Test CA");
    server_ = new KeHttpServer(ca_->certFile(), ca_->keyFile());
  }
  static void TearDownTestSuite() {
    delete server_;
    delete other_;
    delete ca_;
  }
  static KeTestCa *ca_;
  static KeTestCa *other_;
  static KeHttpServer *server_;
};
KeTestCa *CurlTls::ca_ = nullptr;
KeTestCa *CurlTls::other_ = nullptr;
KeHttpServer *CurlTls::server_ = nullptr;

}  // namespace

TEST_F(CurlTls, PeerAndHostAreVerified) {
  ASSERT_TRUE(ca_->ok()) << ca_->error();
  ASSERT_TRUE(other_->ok()) << other_->error();
  ASSERT_TRUE(server_->ok());
  // The same server on the same port under another name: the certificate chain is good, so only
  // the host name check can fail.
  std::string localhost = "https://localhost:" + std::to_string(server_->port()) + "/";
  struct Case {
    const char *what;
    std::string url;
    std::function<void(Curl &)> setup;
    int code;
  };
  // Each row that must fail differs from the first in one point, the trusted authority or the host
  // name, so a failure can be put down to that point.
  const std::vector<Case> cases = {
      {"test CA", server_->url("/"), [&](Curl &c) { c.setCaFile(ca_->caFile().c_str()); }, CURLE_OK},
      {"system store", server_->url("/"), [](Curl &) {}, CURLE_PEER_FAILED_VERIFICATION},
      {"another CA", server_->url("/"), [&](Curl &c) { c.setCaFile(other_->caFile().c_str()); },
       CURLE_PEER_FAILED_VERIFICATION},
      {"wrong host name", localhost, [&](Curl &c) { c.setCaFile(ca_->caFile().c_str()); },
       CURLE_PEER_FAILED_VERIFICATION},
      {"null after a CA file means the system store again", server_->url("/"),
       [&](Curl &c) {
         // The test CA would make this request succeed, so the expected failure shows that null
         // really removed it.
         c.setCaFile(ca_->caFile().c_str());
         c.setCaFile(nullptr);
       },
       CURLE_PEER_FAILED_VERIFICATION},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // With a handle shared between rows, an open connection or the CA file of an earlier row could
    // hide a missing check.
    Curl curl(c.url.c_str());
    std::string response;
    curl.setOutputBuffer(&response);
    c.setup(curl);
    EXPECT_EQ(curl.perform(), c.code) << curl.errorBuffer();
    if (c.code == CURLE_OK) {
      EXPECT_EQ(response, "ok");
    }
  }
}
