// Online member-number check against a loopback stand-in of the service:
// answers, cache, time-out, large bodies, escaping, proxy settings and HTTPS
// with a test CA made by openssl.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "ke_tempdir.h"
#include "mx_misc_bg.h"
#include "mx_mnrbg.h"
#include "mx_mnrbg_validate_online.h"
#include "mx_test_util.h"
#include "tev_mem.h"

namespace {

// The socket listens once bound; this waits for the accepting loop as well.
void wait_running(httplib::Server &srv) {
  for (int i = 0; i < 500 && !srv.is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// The service stand-in: answers GET /rest/<bn>/<mnr> with the status and body
// set by the test, after an optional delay.
class Service {
 public:
  explicit Service(httplib::Server *srv) : srv_(srv) {
    srv_->Get(R"((/svc)?/rest/.*)", [this](const httplib::Request &req, httplib::Response &res) {
      ++hits;
      {
        std::lock_guard<std::mutex> g(lock);
        target = req.target;
      }
      for (int waited = 0; waited < delay_ms && !stopping; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::lock_guard<std::mutex> g(lock);
      res.status = status;
      res.set_content(body, "text/plain");
    });
    port = srv_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { srv_->listen_after_bind(); });
    wait_running(*srv_);
  }
  ~Service() {
    stopping = true;
    srv_->stop();
    thread_.join();
  }
  void answer(int s, const std::string &b = "") {
    std::lock_guard<std::mutex> g(lock);
    status = s;
    body = b;
  }
  std::string last_target() {
    std::lock_guard<std::mutex> g(lock);
    return target;
  }

  std::atomic<int> hits{0};
  std::atomic<int> delay_ms{0};
  std::atomic<bool> stopping{false};
  int port = 0;
  std::mutex lock;
  int status = 200;
  std::string body;
  std::string target;

 private:
  httplib::Server *srv_;
  std::thread thread_;
};

void configure(const std::string &base, const char *ca = nullptr, const char *proxy = nullptr,
               long timeout_ms = 2000) {
  mx_mnrbg_online_settings s{base.c_str(), ca, proxy, 1000, timeout_ms};
  mx_mnrbg_online_configure(&s);
}

void reset_online() {
  EXPECT_EQ(mx_mnrbg_validate_online(nullptr, nullptr, MX_MNRBG_FL_RESET, nullptr,
                                     wd_err_anchor()),
            0);
}

class MxMnrbgOnline : public testing::Test {
 protected:
  void SetUp() override {
    service_ = std::make_unique<Service>(&srv_);
    configure("http://127.0.0.1:" + std::to_string(service_->port) + "/");
  }
  void TearDown() override {
    reset_online();
    mx_mnrbg_online_configure(nullptr);
    service_.reset();
    mx_test_take_errors();
  }
  int ask(const char *mnr, unsigned flags, mx_mnrbg_vd *vd) {
    return mx_mnrbg_validate_online("15087927", mnr, flags, vd, wd_err_anchor());
  }

  httplib::Server srv_;
  std::unique_ptr<Service> service_;
};

}  // namespace

TEST_F(MxMnrbgOnline, AnswersOfTheService) {
  struct {
    int status;
    std::string body;
    int result, code;
    const char *text;
  } cases[] = {
      {200, "", 0, 0, ""},
      {200, "ok", 0, 0, ""},
      {404, "unbekannt", 0, 7, "Mitgliedsnummer ungültig (404)"},
      {404, "Mitgliedsnummer Nicht nach Entgelten veranlagt", 0, 8,
       "Mitgliedsnummer ungültig oder nicht nach Entgelten (404)"},
      {409, "", 0, 6,
       "(409) Mitgliedsnummer nicht hinterlegt (z.B. Landwirtschaftliche BG oder nur nach "
       "Kopfbeiträgen)"},
      {500, "", 1, -1, "before"},
      {302, "", 1, -1, "before"},
      // the phrase beyond the 64 KiB that are kept is not seen
      {404, std::string(70000, 'x') + "nicht nach entgelten", 0, 7,
       "Mitgliedsnummer ungültig (404)"},
      {200, std::string(200000, 'y'), 0, 0, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.status);
    service_->answer(c.status, c.body);
    mx_mnrbg_vd vd;
    mx_mnrbg_vd_set(&vd, -1, "before");
    EXPECT_EQ(ask("1234567", 0, &vd), c.result);
    EXPECT_EQ(vd.code, c.code);
    EXPECT_STREQ(vd.text, c.text);
    std::string err = mx_test_take_errors();
    if (c.result) {
      EXPECT_NE(err.find("unsupported RESPONSE_CODE '" + std::to_string(c.status) + "'"),
                std::string::npos)
          << err;
    } else {
      EXPECT_EQ(err, "");
    }
  }
}

TEST_F(MxMnrbgOnline, NumberIsEscapedInThePath) {
  mx_mnrbg_vd vd;
  ASSERT_EQ(ask("AB 12/3%?#", 0, &vd), 0) << mx_test_take_errors();
  EXPECT_EQ(service_->last_target(), "/rest/15087927/AB%2012%2F3%25%3F%23");
}

TEST_F(MxMnrbgOnline, CacheKeepsOnlyPositiveAnswers) {
  mx_mnrbg_vd vd;
  unsigned cache = MX_MNRBG_FL_CACHE;
  // without the cache every call asks
  EXPECT_EQ(ask("1", 0, &vd), 0);
  EXPECT_EQ(ask("1", 0, &vd), 0);
  EXPECT_EQ(service_->hits, 2);
  // a positive answer is kept for the same pair
  EXPECT_EQ(ask("2", cache, &vd), 0);
  EXPECT_EQ(ask("2", cache, &vd), 0);
  EXPECT_EQ(vd.code, 0);
  EXPECT_EQ(service_->hits, 3);
  EXPECT_EQ(ask("3", cache, &vd), 0);
  EXPECT_EQ(service_->hits, 4);
  // a negative one is asked again
  service_->answer(404);
  EXPECT_EQ(ask("4", cache, &vd), 0);
  EXPECT_EQ(ask("4", cache, &vd), 0);
  EXPECT_EQ(vd.code, 7);
  EXPECT_EQ(service_->hits, 6);
  // a failed question leaves nothing in the cache
  service_->answer(500);
  EXPECT_EQ(ask("5", cache, &vd), 1);
  service_->answer(200);
  EXPECT_EQ(ask("5", cache, &vd), 0);
  EXPECT_EQ(ask("5", cache, &vd), 0);
  EXPECT_EQ(service_->hits, 8);
  // the reset forgets the pair
  reset_online();
  EXPECT_EQ(ask("5", cache, &vd), 0);
  EXPECT_EQ(service_->hits, 9);
}

TEST_F(MxMnrbgOnline, SilentServiceEndsWithTheFailureResult) {
  configure("http://127.0.0.1:" + std::to_string(service_->port), nullptr, nullptr, 1000);
  service_->delay_ms = 5000;
  mx_mnrbg_vd vd;
  mx_mnrbg_vd_set(&vd, -1, "before");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ask("1234567", 0, &vd), 1);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::milliseconds(3000));
  EXPECT_EQ(vd.code, -1);
  EXPECT_NE(mx_test_take_errors().find("curl_easy_perform() fails"), std::string::npos);
}

TEST_F(MxMnrbgOnline, ProxyIsTheConfiguredOne) {
  // a proxy of the environment is not used when none is configured
  const char *old = getenv("http_proxy");
  std::string saved = old ? old : "";
  setenv("http_proxy", "http://127.0.0.1:9", 1);
  mx_mnrbg_vd vd;
  EXPECT_EQ(ask("1", 0, &vd), 0) << mx_test_take_errors();
  EXPECT_EQ(service_->hits, 1);
  // a configured proxy carries the question
  httplib::Server proxy_srv;
  std::atomic<int> proxied{0};
  proxy_srv.set_pre_routing_handler([&](const httplib::Request &, httplib::Response &res) {
    ++proxied;
    res.status = 200;
    return httplib::Server::HandlerResponse::Handled;
  });
  int pport = proxy_srv.bind_to_any_port("127.0.0.1");
  std::thread pt([&] { proxy_srv.listen_after_bind(); });
  wait_running(proxy_srv);
  std::string proxy = "http://127.0.0.1:" + std::to_string(pport);
  configure("http://127.0.0.1:" + std::to_string(service_->port), nullptr, proxy.c_str());
  EXPECT_EQ(ask("1", 0, &vd), 0) << mx_test_take_errors();
  EXPECT_EQ(proxied, 1);
  EXPECT_EQ(service_->hits, 1);
  proxy_srv.stop();
  pt.join();
  if (old)
    setenv("http_proxy", saved.c_str(), 1);
  else
    unsetenv("http_proxy");
}

TEST_F(MxMnrbgOnline, VerboseTraceMasksTheProxyLogin) {
  // the stand-in serves as its own proxy (it answers the absolute-form target
  // with 404)
  std::string base = "http://127.0.0.1:" + std::to_string(service_->port);
  std::string proxy = "http://clerk:s3cr3t@127.0.0.1:" + std::to_string(service_->port);
  configure(base, nullptr, proxy.c_str());
  mx_mnrbg_vd vd;
  testing::internal::CaptureStderr();
  int rc = ask("1", MX_MNRBG_FL_VERBOSE, &vd);
  std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, 0) << mx_test_take_errors();
  EXPECT_EQ(vd.code, 7);
  EXPECT_NE(trace.find("return data: '"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Proxy-Authorization: ***"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("Y2xlcms6czNjcjN0"), std::string::npos) << trace;  // base64 of the login
  EXPECT_EQ(trace.find("s3cr3t"), std::string::npos) << trace;
}

TEST_F(MxMnrbgOnline, SettingsFromTheInstallationFile) {
  KeTempDir dir;
  std::string ini = dir.file("etc/kesa.ini");
  ASSERT_TRUE(ke_write_file(ini, "[mnrbg]\nBASE_URL=http://127.0.0.1:" +
                                     std::to_string(service_->port) +
                                     "/svc\nCONNECT_TIMEOUT_MS=1000\nTIMEOUT_MS=2000\n"));
  mx_mnrbg_online_configure(nullptr);
  ASSERT_EQ(mx_mnrbg_online_settings_load(ini.c_str(), wd_err_anchor()), 0);
  mx_mnrbg_vd vd;
  EXPECT_EQ(ask("77", 0, &vd), 0) << mx_test_take_errors();
  EXPECT_EQ(vd.code, 0);
  EXPECT_EQ(service_->last_target(), "/svc/rest/15087927/77");
  ASSERT_TRUE(ke_write_file(ini, "[mnrbg]\nTIMEOUT_MS=soon\n"));
  EXPECT_EQ(mx_mnrbg_online_settings_load(ini.c_str(), wd_err_anchor()), 1);
  EXPECT_NE(mx_test_take_errors().find("TIMEOUT_MS is not a positive number"), std::string::npos);
}

TEST_F(MxMnrbgOnline, AddressMustBeSetAndSecure) {
  mx_mnrbg_vd vd;
  mx_mnrbg_online_configure(nullptr);
  EXPECT_EQ(ask("1", 0, &vd), 1);
  EXPECT_NE(mx_test_take_errors().find("no address"), std::string::npos);
  for (const char *base : {"http://service.example.invalid", "ftp://127.0.0.1/",
                           "http://127.0.0.1.example.invalid/", "https://"}) {
    configure(base);
    EXPECT_EQ(ask("1", 0, &vd), 1) << base;
    EXPECT_NE(mx_test_take_errors().find("must use HTTPS"), std::string::npos) << base;
  }
  EXPECT_EQ(service_->hits, 0);
}

TEST_F(MxMnrbgOnline, MemberNumberCheckAsksOnline) {
  mx_misc_bg *bg = mx_misc_bg_new();
  bg->bn = 15087927;
  mx_misc_bg_val *val = mx_misc_bg_val_new();
  val->year = 2025;
  val->val_mnr_pz = 1;
  tev_xml2_el_list_append(&bg->val_list, val);
  mx_mnrbg_vd vd;
  // a negative answer ends the check before the check digit
  service_->answer(404);
  EXPECT_EQ(mx_mnrbg(bg, 2025, "1234562", MX_MNRBG_FL_ONLINE, &vd, wd_err_anchor()), 0);
  EXPECT_EQ(vd.code, 7);
  EXPECT_EQ(service_->last_target(), "/rest/15087927/1234562");
  service_->answer(200);
  EXPECT_EQ(mx_mnrbg(bg, 2025, "1234562", MX_MNRBG_FL_ONLINE, &vd, wd_err_anchor()), 0);
  EXPECT_EQ(vd.code, 1);
  EXPECT_EQ(mx_mnrbg(bg, 2025, "1234561", 0, &vd, wd_err_anchor()), 0);
  EXPECT_EQ(service_->hits, 2);
  // insurers without member numbers are asked only with ONLINE_ALL
  bg->fl_anlage19 = 1;
  EXPECT_EQ(mx_mnrbg(bg, 2025, "1234561", MX_MNRBG_FL_ONLINE, &vd, wd_err_anchor()), 0);
  EXPECT_EQ(service_->hits, 2);
  EXPECT_EQ(mx_mnrbg(bg, 2025, "1234561", MX_MNRBG_FL_ONLINE | MX_MNRBG_FL_ONLINE_ALL, &vd,
                     wd_err_anchor()),
            0);
  EXPECT_EQ(service_->hits, 3);
  // a failed question fails the check
  service_->answer(503);
  EXPECT_EQ(mx_mnrbg(bg, 2025, "1234561", MX_MNRBG_FL_ONLINE | MX_MNRBG_FL_ONLINE_ALL, &vd,
                     wd_err_anchor()),
            1);
  EXPECT_NE(mx_test_take_errors().find("mx_mnrbg_validate_online() fails"), std::string::npos);
  EXPECT_EQ(mx_mnrbg(nullptr, 0, nullptr, MX_MNRBG_FL_RESET, nullptr, wd_err_anchor()), 0);
  mx_misc_bg_free(bg);
}

TEST(MxMnrbgOnlineTls, PeerIsVerified) {
  KeTempDir dir;
  std::string d = dir.str();
  std::string cmd =
      "(cd '" + d +
      "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
      "-keyout ca.key -out ca.pem -days 1 -subj '/CN=Test CA' "
      "-addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign "
      "&& openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
      "-keyout srv.key -out srv.csr -subj '/CN=127.0.0.1' "
      "&& printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > ext.cnf "
      "&& openssl x509 -req -in srv.csr -CA ca.pem -CAkey ca.key -CAcreateserial "
      "-out srv.pem -days 1 -extfile ext.cnf)";
  std::string out;
  ASSERT_EQ(ke_run(cmd + " 2>&1", &out), 0) << out;
  httplib::SSLServer srv(dir.file("srv.pem").c_str(), dir.file("srv.key").c_str());
  ASSERT_TRUE(srv.is_valid());
  std::atomic<int> hits{0};
  srv.Get(R"(/rest/.*)", [&](const httplib::Request &, httplib::Response &res) {
    ++hits;
    res.status = 409;
  });
  int port = srv.bind_to_any_port("127.0.0.1");
  std::thread t([&] { srv.listen_after_bind(); });
  wait_running(srv);
  std::string base = "https://127.0.0.1:" + std::to_string(port);
  mx_mnrbg_vd vd;
  // trusted through the test CA
  std::string ca = dir.file("ca.pem");
  configure(base, ca.c_str());
  EXPECT_EQ(mx_mnrbg_validate_online("15087927", "1", 0, &vd, wd_err_anchor()), 0)
      << mx_test_take_errors();
  EXPECT_EQ(vd.code, 6);
  // not trusted by the system's store: the question fails
  configure(base);
  mx_mnrbg_vd_set(&vd, -1, "before");
  EXPECT_EQ(mx_mnrbg_validate_online("15087927", "1", 0, &vd, wd_err_anchor()), 1);
  EXPECT_EQ(vd.code, -1);
  EXPECT_NE(mx_test_take_errors().find("curl_easy_perform() fails"), std::string::npos);
  EXPECT_EQ(hits, 1);
  mx_mnrbg_online_configure(nullptr);
  srv.stop();
  t.join();
}

TEST(MxMnrbgOnlineDeathTest, ResetWithCacheIsACallerError) {
  EXPECT_EXIT(mx_mnrbg_validate_online(nullptr, nullptr, MX_MNRBG_FL_RESET | MX_MNRBG_FL_CACHE,
                                       nullptr, wd_err_anchor()),
              testing::ExitedWithCode(3), "");
}
