// The online update from the main window's side: the clean-up at start, the
// check against a loopback update server on both routes, what follows it,
// and the command lines of the updater.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QCoreApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "http_transfer.h"
#include "ke_app_env.h"
#include "ke_http_server.h"
#include "ke_scripted_answers.h"
#include "ke_start_params.h"
#include "ke_start_program.h"
#include "ke_test_ca.h"
#include "ke_xml_config.h"
#include "ke_xml_ke_update.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_wr.h"
#include "tevqKesaKeUpdate.h"
#include "tevqKesaState.h"

namespace fs = std::filesystem;

namespace {

// The clean-up goes by place as well as by suffix: .dl under etc and .dlbk under the update's tmp
// folder are removed, while a .dl file under spool25 has to survive. The state gets only its data
// directory here, with no login or configuration, so keUpdateCleanup() must work that early.
TEST(KeUpdateCleanupAtStart, RemovesLeftoversButNotCompanyData) {
  KeAppEnv env;
  const std::string dat = env.dataDir();
  fs::create_directories(dat + "/etc");
  fs::create_directories(dat + "/spool25");
  ke_start_params p;
  p.ke_home = KeAppEnv::programDir();
  auto s = std::make_unique<tevqKesaState>(p, nullptr);
  bool missing, empty;
  QString text;
  ASSERT_EQ(s->setDatHome(QString::fromStdString(dat), &missing, &empty, &text), 0);
  ke_write_file(dat + "/etc/kk15.xml.dl", "x");
  ke_write_file(dat + "/tmp/TEVQKESA_1.KEUPDATE/kk15.xml.dlbk", "x");
  ke_write_file(dat + "/spool25/keep.dl", "x");
  EXPECT_EQ(s->keUpdateCleanup(), 0);
  EXPECT_FALSE(fs::exists(dat + "/etc/kk15.xml.dl"));
  EXPECT_FALSE(fs::exists(dat + "/tmp/TEVQKESA_1.KEUPDATE/kk15.xml.dlbk"));
  EXPECT_TRUE(fs::exists(dat + "/spool25/keep.dl"));
}

// What the updater start handed to the program starter.
struct KeUpdStarted {
  std::string program;
  // Kept apart so that a test can require a value in the environment and its absence from the
  // arguments.
  std::vector<std::string> args, env;
};

// Runs the update against a logged-in state over the sample data. Starting the updater is replaced
// by a recorder, and the two signals the state sends after an update are only counted, so a test
// sees what would follow without a process being started or the program ending.
class KeUpdateMain : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.writeSample());
    s = ke_app_logged_in_state(env, ke_start_params{});
    ASSERT_TRUE(s);
    // The hook takes the place of the real program start. Its 0 reports a successful start, so
    // startKeUpdate() and the steps after it go on as if the updater were running.
    ke_set_start_program_env_hook([this](const std::string &program,
                                         const std::vector<std::string> &args,
                                         const std::vector<std::string> &e, std::string *) {
      started.push_back({program, args, e});
      return 0;
    });
    QObject::connect(s.get(), &tevqKesaState::completeRequested, [this] { ++completes; });
    QObject::connect(s.get(), &tevqKesaState::documentsRequested, [this] { ++documents; });
  }
  // The hook captures this fixture and is not bound to it. Left in place, a later start in the
  // same process would write to a destroyed object.
  void TearDown() override { ke_set_start_program_env_hook({}); }

  ke_xml_config *cfg() { return s->config(); }
  void set(char **field, const char *v) { ke_xml_set_text(field, v); }
  // Switches a feature module off for every company.
  void moduleOff(const char *name) {
    // The loop does not stop at the first hit, because the same module can be listed for several
    // companies. The entry is renamed, not unlinked, so the list stays intact while it is walked;
    // entries without a name are skipped before strcmp.
    for (xml2_list *l = cfg()->module_list; l; l = l->next) {
      auto *m = static_cast<ke_xml_config_module *>(l->v);
      if (m->module && strcmp(m->module, name) == 0) ke_xml_set_text(&m->module, "aus");
    }
  }

  // An update index with these files (name, content) below the server root.
  void serve(const char *version, const std::vector<std::pair<std::string, std::string>> &files) {
    // Builds the served tree and its index together. A name such as data/doc/handbuch.txt becomes
    // server/data/doc/handbuch.txt, and the index goes to server/.index.xml. The file entries hang
    // on idx once appended and are released with it, which is why their texts are tev_strdup
    // copies.
    auto *idx = static_cast<ke_xml_ke_update *>(ke_xml_ke_update_new(nullptr, nullptr));
    idx->version = tev_strdup(version);
    tev_el_estack *st = tev_err_new();
    for (const auto &[name, content] : files) {
      auto *e = static_cast<ke_xml_ke_update_file *>(ke_xml_ke_update_file_new(nullptr, nullptr));
      e->fname = tev_strdup(name.c_str());
      std::string target = env.dir().file("server/" + name);
      fs::create_directories(fs::path(target).parent_path());
      ke_write_file(target, content);
      // The checksum is read from the file on disk, so the file has to be written first. The size
      // comes from the content: "neu\n" gives "4".
      e->md5 = tev_strdup(tevqKesaKeUpdate::getMd5(target.c_str(), st));
      e->size = tev_strdup(std::to_string(content.size()).c_str());
      tev_xml2_el_list_append(&idx->file_list, e);
    }
    EXPECT_EQ(tev_xml2_wr(env.dir().file("server/.index.xml").c_str(), idx, ke_xml_ke_update_desc,
                          0, st), 0);
    ke_xml_ke_update_free(idx);
    tev_err_free(st);
  }
  void route(KeHttpServer &server) {
    std::string root = env.dir().file("server");
    // The root is captured by value because the handler runs after route() has returned. Files are
    // looked up at each request, so serve() may be called before or after route(), and even
    // between two checks.
    server.on("GET", "/upd/*", [root](const KeHttpRequest &req, httplib::Response &res) {
      // Cuts off the four characters of "/upd": /upd/data/doc/handbuch.txt leaves
      // /data/doc/handbuch.txt, which is appended to the root with its slash.
      std::string path = root + req.path.substr(4);
      // Folders and absent files both answer 404. A test that has not called serve() thus gets a
      // server without an index.
      if (!fs::is_regular_file(path)) {
        res.status = 404;
        return;
      }
      res.set_content(ke_read_file(path), "application/octet-stream");
    });
  }
  // The update server of the settings, reached by the plain route.
  void updateOverPlainRoute(KeHttpServer &server) {
    route(server);
    moduleOff("https");
    moduleOff("online_documents");
    set(&cfg()->fl_ke_update_url_default, "0");
    set(&cfg()->ke_update_url, server.url("/upd").c_str());
  }
  // The update's progress arrives through the event loop, so waiting has to process events instead
  // of sleeping. The condition is evaluated once more after the loop, so one met just at the 20
  // second limit still counts; it must therefore be harmless to call repeatedly.
  static bool waitFor(const std::function<bool()> &done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
  }
  // A scripted user for the update dialog: waits for the check, presses
  // the start button while updates are offered, and closes with the final
  // button (tick: the check box under the final message).
  static std::function<int(QDialog *)> user(int *status, bool tick = true) {
    // The status pointer is written while the dialog runs, so the variable must outlive the
    // keUpdate() call or, in a quiet check, the wait after it. For a dialog of another class it
    // stays untouched, which lets the caller's status expectation fail.
    return [status, tick](QDialog *dlg) {
      auto *d = qobject_cast<tevqKesaKeUpdate *>(dlg);
      if (!d) return 0;
      // These are the states in which the dialog waits for the user; anything else means that work
      // is going on.
      auto stop = [d] {
        int st = d->status();
        return st == tevqKesaKeUpdate::StatusFinished ||
               st == tevqKesaKeUpdate::StatusUpdatesFound ||
               st == tevqKesaKeUpdate::StatusUpdaterNeeded;
      };
      waitFor(stop);
      if (d->status() == tevqKesaKeUpdate::StatusUpdatesFound) {
        // Starts the installation. StatusUpdatesFound also satisfies stop, so the second wait only
        // has an effect because the status is expected to have moved on when on_complete()
        // returns.
        d->on_complete();
        waitFor(stop);
      }
      *status = d->status();
      if (!tick)
        if (auto *cb = d->findChild<QCheckBox *>()) cb->setChecked(false);
      // The same slot now acts as the final button. The status was saved before, so closing the
      // dialog cannot change what the test sees.
      d->on_complete();
      return d->result();
    };
  }

  KeAppEnv env;
  // Declared after env and so destroyed before it: the state goes away while its environment still
  // exists.
  std::unique_ptr<tevqKesaState> s;
  std::vector<KeUpdStarted> started;
  int completes = 0, documents = 0;
};

// The rows vary what makes up the proxy options. With everything set, host and port are joined as
// proxy.local:3128 and the password goes into the environment. With the proxy switched off, or
// switched on without an address, no proxy option appears; without a port the host stands alone.
// Where there is no proxy or no proxy user, the environment entry is the bare variable name
// without a value.
TEST_F(KeUpdateMain, UpdaterCommandLinesCarryNoPassword) {
  const struct {
    const char *proxy, *addr, *port, *user, *pwd, *timeout;
    int fkn;
    std::vector<std::string> head;  // the options before -r
    const char *envEntry;
  } rows[] = {
      {"1", "proxy.local", "3128", "anna", "geheim", "9000", 100,
       {"-p", "proxy.local:3128", "-a", "anna", "-t", "9000"}, "KE_PROXY_PASSWORD=geheim"},
      {"0", "proxy.local", "3128", "anna", "geheim", nullptr, 0, {}, "KE_PROXY_PASSWORD"},
      {"1", nullptr, "3128", "anna", "geheim", nullptr, 0, {}, "KE_PROXY_PASSWORD"},
      {"1", "proxy.local", nullptr, nullptr, "geheim", nullptr, 0, {"-p", "proxy.local"},
       "KE_PROXY_PASSWORD"},
  };
  set(&cfg()->fl_ke_update_url_default, "0");
  set(&cfg()->ke_update_url, "https://upd.example/ke");
  const std::string fkns = s->fknString();
  for (const auto &r : rows) {
    SCOPED_TRACE(r.head.size());
    started.clear();
    set(&cfg()->fl_dta_proxy, r.proxy);
    set(&cfg()->fl_dta_proxy_addresse, r.addr);
    set(&cfg()->fl_dta_proxy_port, r.port);
    set(&cfg()->fl_dta_proxy_username, r.user);
    set(&cfg()->fl_dta_proxy_userpwd, r.pwd);
    set(&cfg()->dta_timeout, r.timeout);
    // Company 0 goes with period 0/0 and stands for no current company, which must leave out the
    // -f option.
    s->setCurrent(r.fkn, r.fkn ? 2025 : 0, r.fkn ? 1 : 0);
    ASSERT_EQ(s->startKeUpdate(), 0);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, std::string(s->keHome()) + "/ke_update25");
    // The vectors are compared whole, so the order counts: proxy and timeout options, -C, -F if
    // there are companies, -f for the current one, then -r with its four operands. The literal 100
    // fits because it is the only company number in the rows other than 0.
    std::vector<std::string> want = r.head;
    want.insert(want.end(), {"-C", s->usersDir()});
    if (!fkns.empty()) want.insert(want.end(), {"-F", s->fknString()});
    if (r.fkn) want.insert(want.end(), {"-f", "100"});
    want.insert(want.end(), {"-r", s->datHome(), "https://upd.example/ke", s->reportUrl(),
                             s->keHome()});
    EXPECT_EQ(started[0].args, want);
    EXPECT_EQ(started[0].env, std::vector<std::string>{r.envEntry});
    // Searches inside each argument, so a password joined to another value, such as the user name,
    // would be found too.
    for (const std::string &a : started[0].args) EXPECT_EQ(a.find("geheim"), std::string::npos);
  }
  // The data-directory move: -r -d with the copy flag, old, new, program.
  for (bool copy : {true, false}) {
    started.clear();
    // The folder name contains a space and must arrive as one argument without quotes. The last
    // row above left a proxy address configured, so the exact comparison also shows that the move
    // passes no proxy options.
    ASSERT_EQ(s->startKeUpdate("/srv/neu daten", copy), 0);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].args, (std::vector<std::string>{"-r", "-d", copy ? "1" : "0",
                                                         s->datHome(), "/srv/neu daten",
                                                         s->keHome()}));
  }
}

TEST_F(KeUpdateMain, CommandWithoutUpdateAddressSaysSo) {
  set(&cfg()->fl_ke_update_url_default, "1");
  // With a default address built in, the check would go out to a real server, so the test cannot
  // run there.
  if (!s->defKeUpdateUrl().empty()) GTEST_SKIP() << "the build's installation names an update server";
  KeScriptedAnswers answers;
  answers.answer(0);
  // A missing address is not an error: the call returns 0 and only the message tells the user.
  EXPECT_EQ(s->keUpdate(false), 0);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("keine Adresse")));
  // At start the check stays silent.
  EXPECT_EQ(s->keUpdate(true), 0);
  // shown() accumulates, so a count still at 1 means that the second call opened nothing.
  EXPECT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(s->keUpdateDialog(), nullptr);
}

TEST_F(KeUpdateMain, DocumentsOverHttpAreInstalledAndShown) {
  KeHttpServer server;
  updateOverPlainRoute(server);
  // The index offers a document and a program file. Over plain HTTP only the document is
  // installed, below the data directory without its data/ prefix; the program file neither starts
  // the updater nor ends the program, although over HTTPS the same name does both.
  serve("25.0.4", {{"data/doc/handbuch.txt", "Handbuch\n"}, {"bin/kesa_online25", "neu\n"}});
  int status = 0;
  KeScriptedAnswers answers;
  answers.run(user(&status));
  ASSERT_EQ(s->keUpdate(false), 0);
  EXPECT_EQ(status, tevqKesaKeUpdate::StatusFinished);
  EXPECT_EQ(ke_read_file(std::string(s->datHome()) + "/doc/handbuch.txt"), "Handbuch\n");
  EXPECT_EQ(documents, 1);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(started.empty());
  // A second check finds nothing new and shows no documents.
  answers.run(user(&status));
  ASSERT_EQ(s->keUpdate(false), 0);
  // The counter runs on from the first check, so 1 means no further signal.
  EXPECT_EQ(documents, 1);
}

// Reference data installed: the program works on with the new tables also
// where the finished window is closed from its title bar.
TEST_F(KeUpdateMain, ReferenceDataAreReloadedWhenTheWindowIsClosedFromItsTitleBar) {
  KeHttpServer server;
  updateOverPlainRoute(server);
  const std::string banks = std::string(s->datHome()) + "/etc/banken13.xml";
  // The added line break changes checksum and size, which makes the file count as new, while the
  // XML content stays the same and can be loaded again.
  serve("25.0.4", {{"data/etc/banken13.xml", ke_read_file(banks) + "\n"}});
  // Only the address is kept for the comparison below; the old table is not read through it again.
  const void *before = s->globals()->banken;
  int status = 0;
  KeScriptedAnswers answers;
  // user() is not used here because it ends with on_complete(), and this test is about leaving the
  // window another way.
  answers.run([&status](QDialog *dlg) {
    auto *d = qobject_cast<tevqKesaKeUpdate *>(dlg);
    if (!d) return 0;
    auto stop = [d] {
      return d->status() == tevqKesaKeUpdate::StatusFinished ||
             d->status() == tevqKesaKeUpdate::StatusUpdatesFound;
    };
    waitFor(stop);
    QPushButton *start = nullptr;
    for (QPushButton *b : d->findChildren<QPushButton *>())
      if (b->isVisibleTo(d) && b->text() == QStringLiteral("Aktualisierung starten")) start = b;
    if (d->status() == tevqKesaKeUpdate::StatusUpdatesFound && start && start->isEnabled()) {
      start->click();
      // Waits for StatusFinished alone: stop would also accept StatusUpdatesFound, which may still
      // be set right after the click.
      waitFor([d] { return d->status() == tevqKesaKeUpdate::StatusFinished; });
    }
    status = d->status();
    d->close();  // the title bar's close button
    return d->result();
  });
  ASSERT_EQ(s->keUpdate(false), 0);
  ASSERT_EQ(status, tevqKesaKeUpdate::StatusFinished);
  EXPECT_EQ(ke_read_file(banks).back(), '\n');
  // Another address shows that the table was loaded anew, not merely that its file was replaced on
  // disk.
  EXPECT_NE(static_cast<const void *>(s->globals()->banken), before);
  EXPECT_EQ(documents, 0);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(started.empty());
}

TEST_F(KeUpdateMain, ProgramUpdateOverHttpsStartsTheUpdaterAndEnds) {
  KeTestCa ca;
  ASSERT_TRUE(ca.ok()) << ca.error();
  KeHttpServer tls(ca.certFile(), ca.keyFile());
  route(tls);
  set(&cfg()->fl_ke_update_url_default, "0");
  set(&cfg()->ke_update_url, tls.url("/upd").c_str());
  // This test needs the HTTPS route, so unlike the plain ones it leaves the modules on;
  // httpTransfer() is used right after this.
  ASSERT_TRUE(s->isModuleActivate("https", 0));
  // The transfer object trusts the test CA and goes without proxy; the
  // updater gets the proxy set afterwards.
  s->httpTransfer()->setCaFile(ca.caFile());
  set(&cfg()->fl_dta_proxy, "1");
  set(&cfg()->fl_dta_proxy_addresse, "proxy.local");
  set(&cfg()->fl_dta_proxy_username, "anna");
  set(&cfg()->fl_dta_proxy_userpwd, "geheim");
  serve("25.0.5", {{"bin/kesa_online25", "program 25.0.5\n"}});
  int status = 0;
  KeScriptedAnswers answers;
  answers.run(user(&status));
  ASSERT_EQ(s->keUpdate(false), 0);
  EXPECT_EQ(status, tevqKesaKeUpdate::StatusUpdaterNeeded);
  ASSERT_EQ(started.size(), 1u);
  // The program is asked to end exactly once, and only in company with a started updater.
  EXPECT_EQ(completes, 1);
  const std::vector<std::string> &a = started[0].args;
  ASSERT_GE(a.size(), 5u);
  // Only the two ends of the command line are compared, since the options for users and companies
  // between them depend on the sample. The size check above keeps end() - 5 and begin() + 4 within
  // the vector.
  EXPECT_EQ(std::vector<std::string>(a.end() - 5, a.end()),
            (std::vector<std::string>{"-r", s->datHome(), tls.url("/upd"), s->reportUrl(),
                                      s->keHome()}));
  // No port was set, so the host comes without a colon.
  EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 4),
            (std::vector<std::string>{"-p", "proxy.local", "-a", "anna"}));
  EXPECT_EQ(started[0].env, std::vector<std::string>{"KE_PROXY_PASSWORD=geheim"});
}

// An installation that belongs to the administrator: the program does not
// end for an updater that could not install anything; it says why.
TEST_F(KeUpdateMain, ProgramFolderTheUserMayNotWriteKeepsTheProgramOpen) {
  KeTestCa ca;
  ASSERT_TRUE(ca.ok()) << ca.error();
  KeHttpServer tls(ca.certFile(), ca.keyFile());
  route(tls);
  set(&cfg()->fl_ke_update_url_default, "0");
  set(&cfg()->ke_update_url, tls.url("/upd").c_str());
  s->httpTransfer()->setCaFile(ca.caFile());
  serve("25.0.5", {{"bin/kesa_online25", "program 25.0.5\n"}});
  // The query is a plain function pointer, so its lambda cannot capture; a static is what it can
  // still reach. The value is assigned separately because a static initializer would run only
  // once, and a repeated run of the test has another state.
  static std::string readOnly;
  readOnly = std::string(s->keHome()) + "/etc";
  tevqKesaKeUpdate::setFolderWritableQuery(
      [](const char *folder) { return readOnly != folder; });
  int status = 0;
  KeScriptedAnswers answers;
  // Two dialogs are expected in this order: the update dialog, then the message about the folder.
  answers.run(user(&status)).answer(0);
  EXPECT_EQ(s->keUpdate(false), 0);
  // The query applies to the whole class, so it is reset before the results are examined. The call
  // above uses EXPECT, not ASSERT, so that a failure there still reaches this line.
  tevqKesaKeUpdate::setFolderWritableQuery(nullptr);
  // The dialog itself still ends by asking for the updater; the refusal comes afterwards, when the
  // state is about to start it.
  EXPECT_EQ(status, tevqKesaKeUpdate::StatusUpdaterNeeded);
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(completes, 0);
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_EQ(answers.shown()[1].className, QStringLiteral("tevqStdDialog"));
  EXPECT_TRUE(answers.shown()[1].text.contains(
      QStringLiteral("Das Verzeichnis %1 ist für Sie nicht beschreibbar")
          .arg(QString::fromStdString(readOnly))))
      << answers.shown()[1].text.toStdString();
}

TEST_F(KeUpdateMain, QuietCheckReportsThroughItsSignals) {
  KeHttpServer server;
  updateOverPlainRoute(server);
  // No index on the server: the quiet check shows nothing and writes the
  // failure to the program log.
  KeScriptedAnswers answers;
  // A quiet check returns 0 before its outcome is known; a failed download shows up later, through
  // the event loop, and not in the return value.
  ASSERT_EQ(s->keUpdate(true), 0);
  const std::string logFile = std::string(s->datHome()) + "/etc/ke.log";
  ASSERT_TRUE(waitFor([&] {
    return ke_read_file(logFile).find("Fehler beim Download der Aktualisierungsdatei.") !=
           std::string::npos;
  }));
  // Gives a dialog that might follow the log entry the chance to appear before the test claims
  // that none was shown.
  QCoreApplication::processEvents();
  EXPECT_TRUE(answers.shown().empty());
  // Updates found: the dialog is shown to install them.
  serve("25.0.4", {{"data/doc/handbuch.txt", "Handbuch\n"}});
  int status = 0;
  // The scripted user is queued first, because the dialog opens by itself as soon as the check has
  // found something.
  answers.run(user(&status));
  ASSERT_EQ(s->keUpdate(true), 0);
  ASSERT_TRUE(waitFor([&] { return answers.pending() == 0; }));
  EXPECT_EQ(status, tevqKesaKeUpdate::StatusFinished);
  EXPECT_EQ(documents, 1);
}

}  // namespace
