// The portal thread against the loopback stand-in: documents filed in the
// archive, the state file, refused package entries, the stop during a
// stalled transfer, the lock file.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "KePortalFixtures.h"
#include "KePortalStandIn.h"
#include "globals.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_fixture_import.h"
#include "ke_gui_app.h"
#include "ke_xml_config.h"
#include "ke_xml_keyring.h"
#include "ke_xml_listpack.h"
#include "ke_xml_text_value.h"
#include "tev_mem.h"
#include "tevqKesaConfigSecFirma.h"
#include "tevqKesaPortalState.h"
#include "tevqKesaSpool.h"
#include "tevqPortalLock.h"
#include "tevqPortalResult.h"
#include "tevqPortalThread.h"

namespace fs = std::filesystem;

namespace {

constexpr int kThreadFkn = 123456;

// The pass's result entries, one by one.
struct ThreadEntries {
  TevPortalLog log;
  bool has(int level, const std::string &messagePrefix) const {
    for (const TevPortalLogEntry &e : log.entries())
      if (e.level() == level && e.message().rfind(messagePrefix, 0) == 0) return true;
    return false;
  }
  std::string detail(int level) const {
    for (const TevPortalLogEntry &e : log.entries())
      if (e.level() == level) return e.detail();
    return {};
  }
  std::string all() const { return log.toString("\n"); }
};

class PortalThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    key = globals.addCompanyKey(kThreadFkn, "Portal GmbH");
    ke_xml_key_firma *kf = keyringGetFirma(globals.globals()->keyring, kThreadFkn);
    ke_xml_set_text(&kf->portal_user, "puser");
    ke_xml_set_text(&kf->portal_pass, kePortalFixturePassword().c_str());
    kesa.setGlobals(globals.globals());
    portal.addUser("puser", kePortalFixturePassword());
    portal.addRole("puser", kePortalFixtureRole("role3", kThreadFkn));
    ASSERT_TRUE(portal.start());
    kesa.setPortalUrl(portal.url());
    ke_xml_set_text(&kesa.config()->dta_timeout, "5000");
  }

  // A list package of the program: one entry per "type;fkn;year;mo;n[;'text']"
  // spec, enciphered with the company's key (or another).
  std::string pack(const std::vector<std::string> &userdata, const std::string &withKey = "") {
    std::vector<std::string> specs;
    int i = 0;
    for (const std::string &u : userdata) {
      const std::string file = dir.file("in" + std::to_string(packs) + "_" + std::to_string(i++));
      std::ofstream(file) << "Inhalt " << u;
      specs.push_back(file + ":" + u);
    }
    std::vector<const char *> files;
    for (const auto &s : specs) files.push_back(s.c_str());
    files.push_back(nullptr);
    const std::string out = dir.file("pack" + std::to_string(packs++) + ".ke2");
    KeFixtureStack st;
    EXPECT_EQ(process_pack(out.c_str(), "listpack", (withKey.empty() ? key : withKey).c_str(), true,
                           1, 0, files.data(), st),
              0)
        << st.text();
    std::ifstream in(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void offer(int did, const std::string &bytes, const std::string &suffix = "KE2") {
    KePortalDocument d;
    d.did = did;
    d.fkn = kThreadFkn;
    d.afn = 10;
    d.suffix = suffix;
    d.fname = "doc" + std::to_string(did) + ".ke2";
    d.data = bytes;
    portal.addDocument(d);
  }
  ThreadEntries pass(tevqPortalThread &t) {
    t.startPass();
    EXPECT_TRUE(t.wait(20000));
    return ThreadEntries{t.getErrors(true)};
  }
  std::string archive() const { return std::string(kesa.datHome()) + "/archive"; }
  std::string company() const { return archive() + "/123456"; }
  int32_t stored() {
    tevqPortalThread t(&kesa, nullptr);
    int32_t v = -1;
    bool exists = false;
    t.readPortalThreadData(kThreadFkn, &v, &exists);
    return exists ? v : -1;
  }
  // Every file below the data directory outside archive/123456 and tmp.
  std::set<std::string> filesOutsideCompany() const {
    std::set<std::string> out;
    for (const auto &e : fs::recursive_directory_iterator(kesa.datHome())) {
      const std::string p = e.path().string();
      if (!e.is_regular_file() || p.rfind(company(), 0) == 0) continue;
      if (p.find("/tmp/") != std::string::npos || p.find("/etc/") != std::string::npos) continue;
      out.insert(p);
    }
    return out;
  }

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KePortalStandIn portal;
  KeTempDir dir;
  std::string key;
  int packs = 0;
};

TEST_F(PortalThreadTest, FilesDocumentsWritesStateAndAsksForNewerNextTime) {
  offer(7, pack({"list_a;123456;2025;3;1", "misc_pdf;123456;2025;3;1;'Brief'"}));
  offer(3, pack({"list_b;123456;2025;3;1"}));
  offer(9, pack({"list_c;123456;2025;4;2"}));
  tevqPortalThread t(&kesa, nullptr);
  ThreadEntries e = pass(t);
  EXPECT_FALSE(e.log.hasErrors()) << e.all();
  for (const char *f : {"/202503/0001/list_a.ke2", "/202503/0001/misc_pdf_0.ke2",
                        "/202503/0001/list_b.ke2", "/202504/0002/list_c.ke2"})
    EXPECT_TRUE(fs::exists(company() + f)) << f << "\n" << e.all();
  EXPECT_EQ(stored(), 9);
  EXPECT_EQ(QString::fromStdString(e.detail(5)),
            QStringLiteral("<b>Neue Portaldokumente heruntergeladen für FKN <i>123456</i></b><br><br>"
                           "03.2025: 3 neue Dokumente<br>04.2025: 1 neue Dokumente<br>"));
  EXPECT_TRUE(fs::is_empty(std::string(kesa.datHome()) + "/tmp"));

  // The next pass asks for id 10 on and files nothing again.
  portal.clearRequests();
  e = pass(t);
  EXPECT_FALSE(e.has(5, "Neue Portal-Dokumente")) << e.all();
  bool asked = false;
  for (const KePortalRequest &r : portal.requests())
    if (r.json.find("\"min_did\": 10") != std::string::npos ||
        r.json.find("\"min_did\":10") != std::string::npos)
      asked = true;
  EXPECT_TRUE(asked);
}

TEST_F(PortalThreadTest, StateFileFormatAndUnreadableFileStopsRetrieval) {
  tevqPortalThread t(&kesa, nullptr);
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(company())));
  ASSERT_TRUE(t.writePortalThreadData(kThreadFkn, 10));
  std::ifstream in(company() + "/portal.data", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\x0A\0\0\0", 4));
  // Two bytes: present but unreadable.
  std::ofstream(company() + "/portal.data", std::ios::binary | std::ios::trunc) << "ab";
  ThreadEntries e = pass(t);
  EXPECT_TRUE(e.has(-13, "Die Datei " + company() + "/portal.data konnte nicht gelesen werden."))
      << e.all();
  EXPECT_TRUE(e.has(-13, "Schwerwiegender Fehler beim Portalabruf"));
  EXPECT_TRUE(t.isBigError());
  EXPECT_EQ(portal.requestCount(), 0u);
  // No further pass.
  e = pass(t);
  EXPECT_FALSE(e.log.hasEntries());
}

// Packages that are refused: nothing is filed outside the company's archive,
// the state file keeps its value, the temporary file is gone.
TEST_F(PortalThreadTest, RefusedPackagesKeepTheStateFile) {
  struct Case {
    const char *name;
    std::string bytes;
    std::string suffix;
    std::string message;
  } cases[] = {
      {"foreign company", pack({"list_a;654321;2025;3;1"}), "KE2", "Decoding schlug fehl"},
      {"type with ../", pack({"../../x;123456;2025;3;1"}), "KE2", "Decoding schlug fehl"},
      {"bad month", pack({"list_a;123456;2025;31;1"}), "KE2", "Decoding schlug fehl"},
      {"month 13", pack({"list_a;123456;2025;13;1"}), "KE2", "Decoding schlug fehl"},
      {"month 0", pack({"list_a;123456;2025;0;1"}), "KE2", "Decoding schlug fehl"},
      {"other key", pack({"list_a;123456;2025;3;1"}, "0123456789abcdef0123456789abcdef"), "KE2",
       "CryptStream konnte nicht initialisiert werden"},
      {"not a pack", "<?xml version=\"1.0\"?><X/>", "KE2", "Decoding schlug fehl"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    KePortalStandIn one;
    one.addUser("puser", kePortalFixturePassword());
    one.addRole("puser", kePortalFixtureRole("role3", kThreadFkn));
    KePortalDocument d;
    d.did = 5;
    d.fkn = kThreadFkn;
    d.afn = 10;
    d.suffix = c.suffix;
    d.data = c.bytes;
    one.addDocument(d);
    ASSERT_TRUE(one.start());
    kesa.setPortalUrl(one.url());
    fs::remove(company() + "/portal.data");
    tevqPortalThread t(&kesa, nullptr);
    ThreadEntries e = pass(t);
    EXPECT_TRUE(e.has(-13, c.message)) << e.all();
    EXPECT_EQ(e.all().find("KE_XML"), std::string::npos) << e.all();  // words, no internal names
    EXPECT_EQ(stored(), -1);
    EXPECT_TRUE(filesOutsideCompany().empty());
    EXPECT_FALSE(fs::exists(company() + "/202503"));
    EXPECT_FALSE(fs::exists(company() + "/202513"));
    EXPECT_FALSE(fs::exists(company() + "/202500"));
    EXPECT_TRUE(fs::is_empty(std::string(kesa.datHome()) + "/tmp"));
    EXPECT_FALSE(t.isBigError());
  }
}

// A package refused for a later entry leaves the stored copy that its first
// entry would replace; a package that is filed replaces it.
TEST_F(PortalThreadTest, RefusedPackageKeepsTheDocumentItWouldReplace) {
  offer(1, pack({"misc_pdf;123456;2025;3;1;'Brief'"}));
  tevqPortalThread t(&kesa, nullptr);
  ThreadEntries e = pass(t);
  const std::string stored0 = company() + "/202503/0001/misc_pdf_0.ke2";
  ASSERT_TRUE(fs::exists(stored0)) << e.all();
  std::ifstream in0(stored0, std::ios::binary);
  const std::string before(std::istreambuf_iterator<char>(in0), {});
  struct Case {
    const char *name;
    std::string second;
  } cases[] = {{"foreign company", "list_a;654321;2025;3;1"},
               {"month 13", "list_a;123456;2025;13;1"},
               {"other run", "list_a;123456;2025;3;2"},
               {"type with ../", "../x;123456;2025;3;1"}};
  int did = 2;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    offer(did++, pack({"misc_pdf;123456;2025;3;1;'Brief'", c.second}));
    e = pass(t);
    EXPECT_TRUE(e.has(-13, "Decoding schlug fehl")) << e.all();
    std::ifstream in(stored0, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    size_t files = 0;
    for (const auto &f : fs::recursive_directory_iterator(company()))
      files += f.is_regular_file() && f.path().filename() != "portal.data";
    EXPECT_EQ(files, 1u);
  }
  offer(did, pack({"misc_pdf;123456;2025;3;1;'Brief'", "list_a;123456;2025;3;1"}));
  e = pass(t);
  EXPECT_TRUE(fs::exists(company() + "/202503/0001/list_a.ke2")) << e.all();
  std::ifstream in(stored0, std::ios::binary);
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}), before);
  EXPECT_FALSE(fs::exists(company() + "/202503/0001/misc_pdf_1.ke2"));
}

TEST_F(PortalThreadTest, MiscDocumentsGetFreeNumbersAndOneFailureKeepsState) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(company() + "/202503/0001")));
  tevqPortalThread t(&kesa, nullptr);
  ASSERT_TRUE(t.writePortalThreadData(kThreadFkn, 2));
  // A stored misc_pdf_0 with another description stays.
  std::ofstream(company() + "/202503/0001/misc_pdf_0.ke2") << "anderes";
  offer(3, pack({"misc_pdf;123456;2025;3;1;'A'", "misc_pdf;123456;2025;3;1;'B'"}));
  offer(4, "kein Paket");
  ThreadEntries e = pass(t);
  EXPECT_TRUE(fs::exists(company() + "/202503/0001/misc_pdf_1.ke2")) << e.all();
  EXPECT_TRUE(fs::exists(company() + "/202503/0001/misc_pdf_2.ke2"));
  EXPECT_TRUE(e.has(-13, "Decoding schlug fehl"));
  EXPECT_EQ(stored(), 2);
  // Document 3 is not filed a second time in this run.
  e = pass(t);
  EXPECT_FALSE(fs::exists(company() + "/202503/0001/misc_pdf_3.ke2")) << e.all();
  EXPECT_FALSE(e.has(5, "Neue Portal-Dokumente"));
}

// A package without authentication code is filed only with the feature
// module "imp_w_mac", and then said so; without it nothing is filed and the
// document is asked for again.
TEST_F(PortalThreadTest, APackageWithoutAuthenticationCodeIsFiledOnlyWithTheModule) {
  const std::string bare = ke_fixture_without_mac(pack({"list_a;123456;2025;3;1"}));
  offer(1, bare);
  for (const bool module : {false, true}) {
    SCOPED_TRACE(module ? "with the module" : "without the module");
    kesa.setModule("imp_w_mac", module);
    tevqPortalThread t(&kesa, nullptr);
    ThreadEntries e = pass(t);
    EXPECT_EQ(fs::exists(company() + "/202503/0001/list_a.ke2"), module) << e.all();
    EXPECT_EQ(e.has(TEVQ_PORTAL_RESULT_WARNING, "Paket ohne Authentifizierungscode"), module)
        << e.all();
    EXPECT_EQ(e.all().find("keinen Authentifizierungscode; es wird nur mit dem Modul") !=
                  std::string::npos,
              !module)
        << e.all();
    EXPECT_EQ(stored(), module ? 1 : -1);
  }
}

// A company whose data key is no key: each document is fetched, nothing is
// filed, and the same documents are asked for again next time.
TEST_F(PortalThreadTest, BadDataKeyFilesNothing) {
  offer(1, pack({"list_a;123456;2025;3;1"}));
  offer(2, pack({"list_b;123456;2025;3;1"}));
  ke_xml_set_text(&keyringGetFirma(globals.globals()->keyring, kThreadFkn)->data_key, "kein-schluessel");
  tevqPortalThread t(&kesa, nullptr);
  ThreadEntries e = pass(t);
  int crypt = 0;
  for (const TevPortalLogEntry &x : e.log.entries())
    if (x.level() == -13 && x.message().rfind("CryptStream konnte nicht initialisiert werden", 0) == 0)
      ++crypt;
  EXPECT_EQ(crypt, 2) << e.all();
  EXPECT_EQ(stored(), -1);
  EXPECT_FALSE(fs::exists(company() + "/202503"));
  EXPECT_TRUE(fs::is_empty(std::string(kesa.datHome()) + "/tmp"));
}

// Two roles of the company: when one of them cannot list its orders or its
// key ring in a pass, the documents the other role files do not move the
// stored id past what the failed role has not delivered; the next pass asks
// for them again and then moves it.
TEST_F(PortalThreadTest, FailedRoleKeepsTheStoredId) {
  portal.addRole("puser", kePortalFixtureRole("role4", kThreadFkn));
  offer(4, pack({"list_a;123456;2025;3;1"}));
  offer(6, pack({"list_b;123456;2025;3;1"}));
  for (const char *cmd : {"getAfnsForFkn", "getKeyring"}) {
    for (const char *role : {"role3", "role4"}) {
      SCOPED_TRACE(std::string(cmd) + " " + role);
      fs::remove_all(company());
      ASSERT_TRUE(QDir().mkpath(QString::fromStdString(company())));
      tevqPortalThread t(&kesa, nullptr);
      ASSERT_TRUE(t.writePortalThreadData(kThreadFkn, 2));
      KePortalFaults f;
      f.onlyCmd = cmd;
      f.onlyUrid = role;
      f.status = 500;
      portal.setFaults(f);
      ThreadEntries e = pass(t);
      // the other role still files what it sees
      EXPECT_TRUE(fs::exists(company() + "/202503/0001/list_a.ke2")) << e.all();
      EXPECT_TRUE(fs::exists(company() + "/202503/0001/list_b.ke2"));
      EXPECT_TRUE(e.has(-12, "Die Dokumente einer Rolle konnten nicht abgerufen werden.")) << e.all();
      EXPECT_EQ(stored(), 2);
      // both roles answer: everything seen, the id moves, nothing is filed twice
      portal.setFaults(KePortalFaults());
      portal.clearRequests();
      e = pass(t);
      EXPECT_FALSE(e.has(-12, "Die Dokumente einer Rolle")) << e.all();
      EXPECT_FALSE(e.has(5, "Neue Portal-Dokumente"));
      EXPECT_EQ(stored(), 6);
      bool asked = false;
      for (const KePortalRequest &r : portal.requests())
        asked |= r.cmd == "getKeyring" && r.urid == role &&
                 r.json.find("\"min_did\": 3") != std::string::npos;
      EXPECT_TRUE(asked);
    }
  }
}

TEST_F(PortalThreadTest, StopDuringStalledTransferEndsSoon) {
  KePortalFaults f;
  // The stall lasts well beyond the bound, which leaves room for a busy
  // machine: a stop that waited for the answer would take over 4.5 s.
  f.delayMs = 5000;
  portal.setFaults(f);
  tevqPortalThread t(&kesa, nullptr);
  t.startPass();
  QThread::msleep(200);
  QElapsedTimer timer;
  timer.start();
  kesa.portalState()->setRunning(false);
  EXPECT_TRUE(t.wait(7000));
  EXPECT_LT(timer.elapsed(), 2500);
  ThreadEntries e{t.getErrors(true)};
  EXPECT_FALSE(e.has(-12, "Die Anmeldung am Portal schlug fehl")) << e.all();
  EXPECT_EQ(stored(), -1);
}

TEST_F(PortalThreadTest, LockFileOfAnotherInstallation) {
  const QString path = QString::fromStdString(archive() + "/portal.lock");
  QDateTime now = QDateTime::currentDateTime();
  tevqPortalLock lock(600, path, now);
  lock.setClock([&] { return now; });
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(now.addSecs(-599).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1());
  }
  tevqPortalThread t(&kesa, &lock);
  ThreadEntries e = pass(t);
  EXPECT_TRUE(e.has(2, "Lock aktiv")) << e.all();
  EXPECT_EQ(portal.requestCount(), 0u);
  EXPECT_TRUE(QFile::exists(path));
  // Stale: broken, used and removed at the end.
  now = now.addSecs(2);
  e = pass(t);
  EXPECT_TRUE(e.has(2, "Lockfehler")) << e.all();
  EXPECT_GT(portal.requestCount(), 0u);
  EXPECT_FALSE(QFile::exists(path));
}

TEST(TevqPortalThreadPaths, NetworkPathOverrideAndFileNames) {
  EXPECT_FALSE(tevqPortalThread::isNetworkPath(QStringLiteral("/tmp")));
  tevqPortalThread::setNetworkPathCheck([](const QString &p) { return p.startsWith(u"/net"); });
  EXPECT_TRUE(tevqPortalThread::isNetworkPath(QStringLiteral("/net/share")));
  tevqPortalThread::setNetworkPathCheck(nullptr);
  EXPECT_EQ(tevqPortalThread::createFilename(QStringLiteral("/a"), QStringLiteral("b")),
            QStringLiteral("/a/b"));
  EXPECT_EQ(tevqPortalThread::createFilename(QStringLiteral("/a/"), QStringLiteral("b")),
            QStringLiteral("/a/b"));
  EXPECT_EQ(tevqPortalThread::createFilename(QString(), QStringLiteral("b")), QStringLiteral("b"));
}

}  // namespace

// The proxy of the settings in one form for the portal pass and the key-ring
// entry's portal test: "host" without a port, "host:port" with one.
TEST(TevqPortalThreadProxy, OneFormWithAndWithoutPort) {
  ke_gui_app();
  KeFixtureGlobals globals;
  keFakeKesa kesa;
  kesa.setGlobals(globals.globals());
  ke_xml_config *c = kesa.config();
  ke_xml_set_text(&c->fl_dta_proxy, "1");
  ke_xml_set_text(&c->fl_dta_proxy_addresse, "proxy.example");
  const struct {
    const char *port;
    const char *proxy;
  } cases[] = {{"", "proxy.example"}, {nullptr, "proxy.example"}, {"3128", "proxy.example:3128"}};
  for (const auto &pc : cases) {
    SCOPED_TRACE(pc.port ? pc.port : "(none)");
    ke_xml_set_text(&c->fl_dta_proxy_port, pc.port);
    if (pc.port && !*pc.port) {
      // An empty element as an older settings file holds it.
      tev_free(c->fl_dta_proxy_port);
      c->fl_dta_proxy_port = tev_strdup("");
    }
    tevqPortalThread t(&kesa, nullptr);
    EXPECT_EQ(t.takeSnapshot().proxy, pc.proxy);
    EXPECT_EQ(tevqKesaConfigSecFirma::portalConfig(&kesa, c, "u", "p").proxy().proxy(), pc.proxy);
  }
}
