// The main window's shared HTTPS transfer object, made from the configuration.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QEventLoop>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>

#include "http_transfer.h"
#include "ke_app_env.h"
#include "ke_gui_app.h"
#include "ke_http_server.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tevqKesaState.h"

namespace fs = std::filesystem;

// Checks that the working state hands out one shared transfer object, set up from the
// configuration when it is first asked for, and that a request made with it goes through the
// configured proxy and obeys the time-out. The receiver keeps the completion code and ends its
// event loop, which lets the test body start a request and wait for it. Data directory, program
// log and configuration are prepared in this order before the transfer object is requested.
class TransferReceiver : public QObject {
  Q_OBJECT
 public:
  // Stays -1 until on_completed() runs. The test enters the loop only while it is negative,
  // because a quit() that comes before exec() has no effect.
  int completed = -1;
  QEventLoop loop;
 public slots:
  void on_started() {}
  void on_completed(signed type) {
    completed = type;
    loop.quit();
  }
  void on_progressChanged(double, double) {}
};

TEST(SharedTransfer, OneObjectWithTheConfiguredUrlProxyAndTimeOut) {
  ke_gui_app();
  KeAppEnv env;
  fs::create_directories(env.dataDir() + "/etc");
  fs::create_directories(env.dataDir() + "/spool25");
  ke_start_params p;
  p.ke_home = KeAppEnv::programDir();
  p.ke_dat_home = env.dataDir();
  int exitCode = -1;
  tevqKesaState s(p, &exitCode);
  bool missing, empty;
  QString text;
  ASSERT_EQ(s.setDatHome(QString::fromStdString(env.dataDir()), &missing, &empty, &text), 0);
  s.programLog().open(s.datHome());
  tev_el_estack *st = tev_err_new();
  ASSERT_EQ(s.loadConfig(st), 0);
  tev_err_free(st);

  // The proxy stand-in answers every request it is handed.
  KeHttpServer proxy;
  ke_xml_config *c = s.config();
  ke_xml_set_text(&c->fl_dta_send_http_url_default, "0");
  // The .invalid domain never resolves, so the request can arrive only by way of the proxy.
  ke_xml_set_text(&c->fl_dta_send_http_url, "http://transfer.invalid/ke/scripts/t.cgi");
  ke_xml_set_text(&c->dta_timeout, "300");
  ke_xml_set_text(&c->fl_dta_proxy, "1");
  ke_xml_set_text(&c->fl_dta_proxy_addresse, "127.0.0.1");
  ke_xml_set_text(&c->fl_dta_proxy_port, std::to_string(proxy.port()).c_str());
  ke_xml_set_text(&c->fl_dta_proxy_username, "pu");
  ke_xml_set_text(&c->fl_dta_proxy_userpwd, "pw");

  tevDocuments::HttpTransfer *t = s.httpTransfer();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->url(), "http://transfer.invalid/ke/scripts/t.cgi");
  EXPECT_EQ(t->log(), &s.programLog());
  struct stat sb;
  ASSERT_EQ(stat((env.dataDir() + "/etc/users10").c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0700u);

  // Later changes of the configuration do not reach the object.
  ke_xml_set_text(&c->fl_dta_send_http_url, "http://other.invalid/");
  EXPECT_EQ(s.httpTransfer(), t);
  EXPECT_EQ(t->url(), "http://transfer.invalid/ke/scripts/t.cgi");

  // A request goes through the proxy with its credentials and ends after
  // the configured time-out.
  proxy.delayNext(5000);
  TransferReceiver r;
  t->download(nullptr, nullptr, nullptr);
  ASSERT_TRUE(t->startNextRequest(&r));
  // A backstop: if on_completed() never came, the loop would still end after 10 seconds and
  // completed would fail the next check as -1.
  QTimer::singleShot(10000, &r.loop, &QEventLoop::quit);
  if (r.completed < 0) r.loop.exec();
  EXPECT_EQ(r.completed, 35);
  EXPECT_TRUE(t->timedOut());
  ASSERT_EQ(proxy.count(), 1u);
  // A plain HTTP request to a proxy names the full URL as its target, not just the path.
  EXPECT_EQ(proxy.last().target, "http://transfer.invalid/ke/scripts/t.cgi");
  EXPECT_EQ(proxy.last().header("Proxy-Authorization"), "Basic cHU6cHc=");  // pu:pw
  // r is declared after s and therefore destroyed first, so it is detached while both ends still
  // exist.
  t->disconnectReceiver(&r);
}

#include "tevqKesaState_transfer_test.moc"
