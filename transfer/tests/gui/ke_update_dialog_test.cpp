// The update dialog over the file-transfer route against a loopback server
// that serves a fixture folder: check, installation, refusals and errors.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <cstring>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ke_by_hand.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "http_transfer.h"
#include "ke_http_server.h"
#include "ke_test_ca.h"
#include "ke_tempdir.h"
#include "ke_window_fit.h"
#include "ke_xml_ke_update.h"
#include "tevQApplication.h"
#include "tevqKesaKeUpdate.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_wr.h"
#include "tevq_err.h"

namespace fs = std::filesystem;

namespace {

// The tests build a small installation in a temporary folder, publish an index with its files on a
// loopback server and drive the update dialog through check and installation, then compare status,
// message and files on disk. serve() fills the server folder, which the handler from route() reads
// at request time, so a test can change it between check and download. check() starts a dialog and
// runs the event loop until the check stops; on_complete() or a button click then carries out the
// installation. The constructor's flag selects the main program (true) or the updater (false).
struct KeUpdDlgFile {
  std::string fname;
  std::string content;
  std::string md5;  // empty: the content's digest
  bool del = false;  // FL_DEL: to be removed
};

std::map<std::string, std::string> keupddlg_snapshot(const fs::path &root) {
  std::map<std::string, std::string> out;
  for (const auto &e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().string().find("/tmp/") == std::string::npos)
      out[e.path().lexically_relative(root).string()] = ke_read_file(e.path());
  return out;
}

class KeUpdateDialog : public ::testing::Test {
 protected:
  // ke_gui_app() comes first because Qt widgets need an application object. The contents written
  // here are the old state: "alt" in kk15.xml and "program 25.0.4" in the program file mean that
  // this file was not replaced.
  void SetUp() override {
    ke_gui_app();
    fs::create_directories(tmp.path() / "prog/bin");
    fs::create_directories(tmp.path() / "dat/etc");
    ke_write_file(tmp.file("dat/etc/kk15.xml"), "<kk>alt</kk>\n");
    ke_write_file(tmp.file("prog/bin/kesa_online25"), "program 25.0.4\n");
    route(server);
  }

  // The server answers from the fixture folder "server" (404 for a file not there).
  void route(KeHttpServer &s) {
    // The handler keeps its own copy of the root, since it runs after route() has returned.
    std::string root = tmp.file("server");
    s.on("GET", "/upd/*", [root](const KeHttpRequest &req, httplib::Response &res) {
      // Cutting four characters removes "/upd" and keeps the slash: "/upd/data/etc/kk15.xml"
      // becomes the root plus "/data/etc/kk15.xml".
      std::string path = root + req.path.substr(4);
      // Tested at each request, so a file removed after the check still gives a 404 in the
      // download.
      if (!fs::is_regular_file(path)) {
        res.status = 404;
        return;
      }
      res.set_content(ke_read_file(path), "application/octet-stream");
    });
  }

  // Publishes one index version with its files. A call writes the index anew but clears nothing
  // else, so files of an earlier call stay in the server folder without being listed.
  void serve(const char *version, const std::vector<KeUpdDlgFile> &files) {
    auto *idx = static_cast<ke_xml_ke_update *>(ke_xml_ke_update_new(nullptr, nullptr));
    idx->version = tev_strdup(version);
    tev_el_estack *st = tev_err_new();
    for (const KeUpdDlgFile &f : files) {
      auto *e = static_cast<ke_xml_ke_update_file *>(ke_xml_ke_update_file_new(nullptr, nullptr));
      // The index takes plain C strings, and the values built below are locals of this loop, so
      // each one is duplicated.
      e->fname = tev_strdup(f.fname.c_str());
      std::string plain = tmp.file("plain.tmp");
      ke_write_file(plain, f.content);
      // Digest and size describe the plain content, also for a .gz entry, so they fit the file
      // only after unpacking. A digest given in the entry goes into the index as it stands, which
      // lets a test publish an upper-case or a wrong one.
      std::string md5 = f.md5.empty() ? tevqKesaKeUpdate::getMd5(plain.c_str(), st) : f.md5;
      e->md5 = tev_strdup(md5.c_str());
      e->size = tev_strdup(std::to_string(f.content.size()).c_str());
      if (f.del) e->fl_del = tev_strdup("1");
      std::string target = tmp.file("server/" + f.fname);
      fs::create_directories(fs::path(target).parent_path());
      // The ending is matched without regard to case, so "kk15.xml.GZ" is packed too, and the
      // length test keeps the pointer inside short names. With -n gzip stores neither name nor
      // time.
      if (f.fname.size() > 3 && strcasecmp(f.fname.c_str() + f.fname.size() - 3, ".gz") == 0)
        EXPECT_EQ(ke_run("gzip -n -c '" + plain + "' > '" + target + "'"), 0);
      else
        fs::copy_file(plain, target, fs::copy_options::overwrite_existing);
      tev_xml2_el_list_append(&idx->file_list, e);
    }
    EXPECT_EQ(tev_xml2_wr(tmp.file("server/.index.xml").c_str(), idx, ke_xml_ke_update_desc, 0, st), 0);
    ke_xml_ke_update_free(idx);
    tev_err_free(st);
  }

  // Sets up the plain http route. Its time-out of 10000 ms is half of what waitFor() allows, so
  // the dialog's own time-out would end a check before the test gives up.
  void setup(tevqKesaKeUpdate &d) {
    std::string url = server.url("/upd");
    d.setup(false, url.c_str(), nullptr, 10000, nullptr, 0, nullptr, nullptr,
            tmp.file("prog").c_str(), tmp.file("dat").c_str(), "", 0, nullptr);
  }

  // Runs the event loop in slices of up to 50 ms until the condition holds or 20 seconds have
  // passed; without the limit a dialog that hangs would hang the whole test run. The condition is
  // asked once more at the end, so success in the last slice still counts.
  bool waitFor(const std::function<bool()> &done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
  }

  // Runs the check to its first stop.
  int check(tevqKesaKeUpdate &d) {
    // EXPECT does not leave the function: if the start fails or the wait runs out, the status
    // reached so far is still returned, and the caller's comparison reports it as well.
    EXPECT_EQ(d.start(), 0);
    EXPECT_TRUE(waitFor([&] {
      return d.status() == tevqKesaKeUpdate::StatusFinished ||
             d.status() == tevqKesaKeUpdate::StatusUpdatesFound ||
             d.status() == tevqKesaKeUpdate::StatusUpdaterNeeded;
    }));
    return d.status();
  }

  // Members are destroyed in reverse order, so the server goes before the folder that its handler
  // reads.
  KeTempDir tmp;
  KeHttpServer server;
};

// Takes one index through both roles: the main program installs the data file and stops for the
// updater, then a second dialog in updater mode installs the program file.
TEST_F(KeUpdateDialog, OverVerifiedHttpsProgramFilesGoToTheUpdater) {
  KeTestCa ca;
  ASSERT_TRUE(ca.ok()) << ca.error();
  KeHttpServer tls(ca.certFile(), ca.keyFile());
  route(tls);
  serve("25.0.5", {{"data/etc/kk15.xml", "<kk>neu</kk>\n"}, {"bin/kesa_online25", "program 25.0.5\n"}});
  fs::create_directories(tmp.path() / "dat/etc/users10");
  tevDocuments::HttpTransfer http(tmp.file("dat/etc/users10"), tmp.file("prog/etc"), false, false);
  http.setCaFile(ca.caFile());
  // setupHttp() is given no address; the dialogs follow the URL set on this borrowed object. That
  // is why the test can point them at another server later by changing the object alone.
  http.setUrl(tls.url("/upd").c_str());
  tevqKesaKeUpdate d(true);
  d.setupHttp(false, nullptr, &http, tmp.file("prog").c_str(), tmp.file("dat").c_str(), "", 0);
  ASSERT_EQ(check(d), tevqKesaKeUpdate::StatusUpdatesFound);
  // The work is done when on_complete() returns, so the status can be read at once, without
  // waitFor().
  d.on_complete();
  ASSERT_EQ(d.status(), tevqKesaKeUpdate::StatusUpdaterNeeded);
  // Halfway through, the data file is new and the program file still old. Nothing counts as
  // refused, because over https the program file is left to the updater instead.
  EXPECT_EQ(ke_read_file(tmp.file("dat/etc/kk15.xml")), "<kk>neu</kk>\n");
  EXPECT_EQ(ke_read_file(tmp.file("prog/bin/kesa_online25")), "program 25.0.4\n");
  EXPECT_EQ(d.refusedProgramFiles(), 0);
  d.on_complete();
  EXPECT_TRUE(d.startUpdater());

  // The updater installs the program file over the same route.
  tevqKesaKeUpdate u(false);
  // The updater checks the same index again. kk15.xml now has the listed content, which leaves the
  // program file to install.
  u.setupHttp(false, nullptr, &http, tmp.file("prog").c_str(), tmp.file("dat").c_str(), "", 0);
  ASSERT_EQ(check(u), tevqKesaKeUpdate::StatusUpdatesFound);
  u.on_complete();
  ASSERT_EQ(u.status(), tevqKesaKeUpdate::StatusFinished);
  EXPECT_EQ(u.messageText(), QStringLiteral("Die Aktualisierung wurde erfolgreich durchgeführt."));
  EXPECT_EQ(ke_read_file(tmp.file("prog/bin/kesa_online25")), "program 25.0.5\n");
  EXPECT_TRUE(u.startProgramChecked());

  // A server certificate the transfer does not trust: the check fails.
  KeTestCa other("Other CA");
  KeHttpServer stranger(other.certFile(), other.keyFile());
  http.setUrl(stranger.url("/upd").c_str());
  tevqKesaKeUpdate s(true);
  s.setupHttp(false, nullptr, &http, tmp.file("prog").c_str(), tmp.file("dat").c_str(), "", 0);
  ASSERT_EQ(check(s), tevqKesaKeUpdate::StatusFinished);
  EXPECT_EQ(s.messageText(), QStringLiteral("Fehler beim Empfangen der Index-Datei."));
}

// Here StatusUpdatesFound is the sign that the certificate was accepted, and StatusFinished that
// the check failed. Index and server stay the same throughout; the calls differ in the CA files,
// the ini entry and the transfer object.
TEST_F(KeUpdateDialog, HttpsTrustsTheInstallationsCaFile) {
  KeTestCa ca;
  ASSERT_TRUE(ca.ok()) << ca.error();
  KeHttpServer tls(ca.certFile(), ca.keyFile());
  std::string root = tmp.file("server");
  tls.on("GET", "/upd/*", [root](const KeHttpRequest &req, httplib::Response &res) {
    res.set_content(ke_read_file(root + req.path.substr(4)), "application/octet-stream");
  });
  serve("25.0.4", {{"data/etc/kk15.xml", "<kk>neu</kk>\n"}});
  const std::string url = tls.url("/upd");
  // Each call builds a new dialog, so its set-up meets the CA files and the ini entry as they are
  // at that moment.
  auto checkWith = [&](tevDocuments::HttpTransfer *borrowed) {
    tevqKesaKeUpdate d(true);
    if (borrowed)
      d.setupHttp(false, nullptr, borrowed, tmp.file("prog").c_str(), tmp.file("dat").c_str(), "", 0);
    else
      d.setup(false, url.c_str(), nullptr, 10000, nullptr, 0, nullptr, nullptr,
              tmp.file("prog").c_str(), tmp.file("dat").c_str(), "", 0, nullptr);
    return check(d);
  };
  // No CA of the installation: the server's CA is unknown.
  EXPECT_EQ(checkWith(nullptr), tevqKesaKeUpdate::StatusFinished);
  // The installation's etc/cacert.pem signed it: "Programm aktualisieren"
  // and the updater (own transfer object) reach it.
  fs::create_directories(tmp.path() / "prog/etc");
  fs::copy_file(ca.caFile(), tmp.file("prog/etc/cacert.pem"));
  EXPECT_EQ(checkWith(nullptr), tevqKesaKeUpdate::StatusUpdatesFound);
  // The program's transfer object without a CA setting of its own lends
  // itself for the check and keeps its setting.
  fs::create_directories(tmp.path() / "dat/etc/users10");
  tevDocuments::HttpTransfer http(tmp.file("dat/etc/users10"), tmp.file("prog/etc"), false, false);
  // setCaFile() is left out on purpose, unlike in the test above: the installation's cacert.pem
  // has to serve for the check.
  http.setUrl(url.c_str());
  EXPECT_EQ(checkWith(&http), tevqKesaKeUpdate::StatusUpdatesFound);
  EXPECT_EQ(http.caFile(), "");
  // The CA setting of the settings file comes first.
  KeTestCa other("Other CA");
  fs::copy_file(other.caFile(), tmp.file("prog/etc/other.pem"));
  // The matching cacert.pem is still in place, so the failure expected next also shows that the
  // setting replaces it and does not fall back to it.
  ke_write_file(tmp.file("prog/etc/kesa.ini"), "[transfer]\nCA_BUNDLE=other.pem\n");
  EXPECT_EQ(checkWith(nullptr), tevqKesaKeUpdate::StatusFinished);
  // Now the setting names the CA that signed the server's certificate, and the same server is
  // accepted again.
  ke_write_file(tmp.file("prog/etc/kesa.ini"), "[transfer]\nCA_BUNDLE=" + ca.caFile() + "\n");
  EXPECT_EQ(checkWith(nullptr), tevqKesaKeUpdate::StatusUpdatesFound);
}

// Over the document-server route the final message says whether the server
// failed or kept silent past the time-out, for the index and for a file.
TEST_F(KeUpdateDialog, OverHttpsTheMessageTellsATimeoutFromAFailure) {
  // The blocks depend on their order: the first one needs a server folder that has no index yet,
  // so serve() is called only after it.
  KeTestCa ca;
  ASSERT_TRUE(ca.ok()) << ca.error();
  KeHttpServer tls(ca.certFile(), ca.keyFile());
  route(tls);
  fs::create_directories(tmp.path() / "prog/etc");
  fs::copy_file(ca.caFile(), tmp.file("prog/etc/cacert.pem"));
  const std::string url = tls.url("/upd");
  auto setupTls = [&](tevqKesaKeUpdate &d) {
    // 1500 ms leaves a loopback answer ample room and still lies well below the delay of 4000 used
    // for the time-out case.
    d.setup(false, url.c_str(), nullptr, 1500, nullptr, 0, nullptr, nullptr,
            tmp.file("prog").c_str(), tmp.file("dat").c_str(), "", 0, nullptr);
  };
  {
    // No index on the server.
    tevqKesaKeUpdate d(true);
    setupTls(d);
    ASSERT_EQ(check(d), tevqKesaKeUpdate::StatusFinished);
    EXPECT_EQ(d.messageText(), QStringLiteral("Fehler beim Empfangen der Index-Datei."));
  }
  serve("25.0.4", {{"data/etc/kk15.xml", "<kk>neu</kk>\n"}});
  {
    // Holds back the next answer, which is the index. The dialog gives up after 1500 ms, long
    // before the 4000 are over, and must name the time-out and not a failure.
    tls.delayNext(4000);
    tevqKesaKeUpdate d(true);
    setupTls(d);
    ASSERT_EQ(check(d), tevqKesaKeUpdate::StatusFinished);
    EXPECT_EQ(d.messageText(), QStringLiteral("Timeout beim Empfangen der Index-Datei."));
  }
  {
    // The file is gone from the server when the clerk starts the update.
    tevqKesaKeUpdate d(true);
    setupTls(d);
    ASSERT_EQ(check(d), tevqKesaKeUpdate::StatusUpdatesFound);
    // Removed only after the check: the dialog already has the file in its list, so the 404 meets
    // the download and not the index.
    fs::remove(tmp.file("server/data/etc/kk15.xml"));
    // Goes through the visible button, so the test also covers its label and its connection to the
    // installation.
    ASSERT_TRUE(ke_click_shown(&d, "Aktualisierung starten"));
    EXPECT_EQ(d.status(), tevqKesaKeUpdate::StatusFinished);
    EXPECT_EQ(d.messageText(), QStringLiteral("Fehler beim Empfangen einer Aktualisierungsdatei."));
    EXPECT_EQ(ke_read_file(tmp.file("dat/etc/kk15.xml")), "<kk>alt</kk>\n");
  }
}

TEST_F(KeUpdateDialog, AQuietCheckThatCannotReachTheServerOnlyWritesTheLog) {
  // A port nobody listens on any more.
  int port = 0;
  {
    // The server lives just long enough to be given a port. When the block ends the port is free
    // again, and a connection to it is refused.
    KeHttpServer gone;
    port = gone.port();
  }
  const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/upd";
  tevqKesaKeUpdate d(true);
  int errors = 0;
  // Counts the error signal, which a quiet check must not send; the first argument of setup()
  // below makes this check quiet.
  QObject::connect(&d, &tevqKesaKeUpdate::error, [&errors] { ++errors; });
  d.setup(true, url.c_str(), nullptr, 5000, nullptr, 0, nullptr, nullptr,
          tmp.file("prog").c_str(), tmp.file("dat").c_str(), "", 0, nullptr);
  ASSERT_EQ(check(d), tevqKesaKeUpdate::StatusFinished);
  // Delivers signals that are still queued, so that a late error would be counted before the
  // comparison.
  QCoreApplication::processEvents();
  EXPECT_EQ(errors, 0);
  // The log is the one place where a quiet failure can be found, so the text is looked for there
  // and the log is printed if it is missing.
  const std::string log = ke_read_file(tmp.file("dat/etc/ke.log"));
  EXPECT_NE(log.find("Fehler beim Empfangen der Index-Datei."), std::string::npos) << log;
  // The same check asked for by the user still ends with its message.
  tevqKesaKeUpdate u(true);
  u.setup(false, url.c_str(), nullptr, 5000, nullptr, 0, nullptr, nullptr,
          tmp.file("prog").c_str(), tmp.file("dat").c_str(), "", 0, nullptr);
  ASSERT_EQ(check(u), tevqKesaKeUpdate::StatusFinished);
  EXPECT_EQ(u.messageText(), QStringLiteral("Fehler beim Empfangen der Index-Datei."));
}

// Over plain http the data files are installed and the program file is refused, so the run ends as
// finished and does not wait for the updater.
TEST_F(KeUpdateDialog, InstallsDataFilesAndRefusesProgramFilesOverHttp) {
  // Prefix and ending are in upper case on purpose: "DATA/etc/kk15.xml.GZ" must arrive unpacked as
  // "dat/etc/kk15.xml". The PDF goes into "doc", a folder the data tree does not have yet.
  serve("25.0.5", {{"DATA/etc/kk15.xml.GZ", "<kk>neu</kk>\n"},
                   {"data/doc/Info.pdf", "%PDF-1.4\n"},
                   {"bin/kesa_online25", "program 25.0.5\n"}});
  tevqKesaKeUpdate d(true);
  ASSERT_TRUE(d.constructed());
  setup(d);
  ASSERT_EQ(check(d), tevqKesaKeUpdate::StatusUpdatesFound);
  EXPECT_TRUE(d.viewText().contains(QStringLiteral("Liste der Krankenkassen")));
  // "Aktualisierung starten" has its room.
  d.show();
  // Measured after show(), when the layout has been applied; the text lists the faults and is
  // empty if there are none.
  const std::string found = ke_window_fault_text(&d);
  EXPECT_TRUE(found.empty()) << found;
  d.on_complete();
  ASSERT_EQ(d.status(), tevqKesaKeUpdate::StatusFinished);
  EXPECT_EQ(ke_read_file(tmp.file("dat/etc/kk15.xml")), "<kk>neu</kk>\n");
  EXPECT_EQ(ke_read_file(tmp.file("dat/doc/Info.pdf")), "%PDF-1.4\n");
  EXPECT_EQ(ke_read_file(tmp.file("prog/bin/kesa_online25")), "program 25.0.4\n");
  EXPECT_TRUE(d.isInstalled());
  EXPECT_EQ(d.refusedProgramFiles(), 1);
  EXPECT_TRUE(d.messageText().contains(QStringLiteral("https")));

  // A second start resets; only the refused program file is left, which
  // over http ends with the refusal.
  ASSERT_EQ(check(d), tevqKesaKeUpdate::StatusFinished);
  EXPECT_FALSE(d.isInstalled());
  // Still 1 and not 2: the count starts again with each check and does not add up over the runs.
  EXPECT_EQ(d.refusedProgramFiles(), 1);
  EXPECT_EQ(d.errorStack()->count, 1);
  EXPECT_TRUE(d.messageText().contains(QStringLiteral("https")));
  // The refusal is several lines long: it has them all, and its "Details"
  // button stands below it, inside the window.
  d.show();
  const std::string faults = ke_window_fault_text(&d);
  EXPECT_TRUE(faults.empty()) << faults;
  QPushButton *details = nullptr;
  // Visibility is part of the search, because a hidden button with this label would not help the
  // user.
  for (QPushButton *b : d.findChildren<QPushButton *>())
    if (b->isVisible() && b->text() == QStringLiteral("Details")) details = b;
  ASSERT_NE(details, nullptr);
  EXPECT_TRUE(d.rect().contains(details->geometry()));
  d.hide();
}

// A program file to be removed is the updater's: for the main program it is
// no update, over http as over https, and nothing is said to be refused.
TEST_F(KeUpdateDialog, AProgramFileToRemoveIsNoUpdateForTheMainProgram) {
  // The file must exist in the installation, otherwise there would be nothing to remove and the
  // test would pass for the wrong reason.
  ke_write_file(tmp.file("prog/bin/ke_alt"), "alt\n");
  serve("25.0.5", {{"bin/ke_alt", "", "", true}});
  tevqKesaKeUpdate d(true);
  setup(d);
  ASSERT_EQ(check(d), tevqKesaKeUpdate::StatusFinished);
  EXPECT_EQ(d.messageText(), QStringLiteral("Es liegen keine Aktualisierungen vor. Sie verwenden die "
                                            "aktuelle Version von KesaOnline."));
  EXPECT_EQ(d.refusedProgramFiles(), 0);
  EXPECT_EQ(d.errorStack()->count, 0);
  EXPECT_EQ(ke_read_file(tmp.file("prog/bin/ke_alt")), "alt\n");
  // Beside a data file the main program installs, the same.
  serve("25.0.5", {{"bin/ke_alt", "", "", true}, {"data/etc/kk15.xml", "<kk>neu</kk>\n"}});
  ASSERT_EQ(check(d), tevqKesaKeUpdate::StatusUpdatesFound);
  ASSERT_TRUE(ke_click_shown(&d, "Aktualisierung starten"));
  EXPECT_EQ(d.messageText(), QStringLiteral("Die Aktualisierung wurde erfolgreich durchgeführt."));
  EXPECT_EQ(d.refusedProgramFiles(), 0);
  EXPECT_EQ(ke_read_file(tmp.file("dat/etc/kk15.xml")), "<kk>neu</kk>\n");
  EXPECT_EQ(ke_read_file(tmp.file("prog/bin/ke_alt")), "alt\n");
}

TEST_F(KeUpdateDialog, NothingToDoAndErrorsReplaceNothing) {
  // Equal version, an unchanged file with an upper-case digest: no update.
  tev_el_estack *st = tev_err_new();
  std::string md5 = tevqKesaKeUpdate::getMd5(tmp.file("dat/etc/kk15.xml").c_str(), st);
  // The cast is needed because toupper() is undefined for negative values, which a plain char can
  // hold.
  for (char &c : md5) c = char(toupper(static_cast<unsigned char>(c)));
  // The digest differs from the computed one in case alone and must still match. The program
  // file's content "x" differs from the installed one, but with an equal version it is not
  // offered.
  serve("25.0.4", {{"data/etc/kk15.xml", "<kk>alt</kk>\n", md5}, {"bin/kesa_online25", "x"}});
  {
    tevqKesaKeUpdate d(true);
    setup(d);
    ASSERT_EQ(check(d), tevqKesaKeUpdate::StatusFinished);
    EXPECT_TRUE(d.messageText().startsWith(QStringLiteral("Es liegen keine Aktualisierungen vor.")));
  }
  auto before = keupddlg_snapshot(tmp.path() / "dat");
  // A missing file on the server and a wrong digest.
  serve("25.0.4", {{"data/etc/kk15.xml", "<kk>neu</kk>\n"}, {"data/etc/bg11.xml", "<bg/>\n"}});
  // The index was written before this removal and still lists bg11.xml. So kk15.xml can be loaded,
  // the second file gives a 404, and the update as a whole must fail.
  fs::remove(tmp.file("server/data/etc/bg11.xml"));
  {
    tevqKesaKeUpdate d(true);
    setup(d);
    ASSERT_EQ(check(d), tevqKesaKeUpdate::StatusUpdatesFound);
    d.on_complete();
    EXPECT_EQ(d.messageText(), QStringLiteral("Fehler beim Laden der Aktualisierungen."));
  }
  // A digest of the right length that does not belong to the content: the download itself succeeds
  // and the comparison afterwards has to reject it.
  serve("25.0.4", {{"data/etc/kk15.xml", "<kk>neu</kk>\n", "0123456789abcdef0123456789abcdef"}});
  {
    tevqKesaKeUpdate d(true);
    setup(d);
    ASSERT_EQ(check(d), tevqKesaKeUpdate::StatusUpdatesFound);
    d.on_complete();
    EXPECT_EQ(d.messageText(), QStringLiteral("Fehler beim Laden der Aktualisierungen."));
  }
  EXPECT_EQ(keupddlg_snapshot(tmp.path() / "dat"), before);
  // No index at all.
  fs::remove(tmp.file("server/.index.xml"));
  {
    tevqKesaKeUpdate d(true);
    setup(d);
    ASSERT_EQ(check(d), tevqKesaKeUpdate::StatusFinished);
    // The http route has its own wording for a missing index; over https the same case reads
    // "Fehler beim Empfangen der Index-Datei."
    EXPECT_EQ(d.messageText(), QStringLiteral("Fehler beim Download der Aktualisierungsdatei."));
  }
  tev_err_free(st);
}

TEST_F(KeUpdateDialog, CancelInADownloadReplacesNothing) {
  serve("25.0.4", {{"data/etc/kk15.xml", std::string(65536, 'k')}});
  auto before = keupddlg_snapshot(tmp.path() / "dat");
  tevqKesaKeUpdate d(true);
  setup(d);
  ASSERT_EQ(check(d), tevqKesaKeUpdate::StatusUpdatesFound);
  // Set after the check, so that it applies to the file and not to the index. 65536 bytes in
  // pieces of 1024 are 64 pieces, and at 50 ms each the full download takes about 3.2 seconds.
  server.slowNext(std::string(65536, 'k'), 1024, 50);
  // The timer fires while on_complete() is still loading, which works only because the download
  // keeps the event loop running.
  QTimer::singleShot(150, &d, &tevqKesaKeUpdate::on_cancel);
  QElapsedTimer t;
  t.start();
  d.on_complete();
  // Less than the 3.2 seconds of the full download, so the cancel has really cut it short.
  EXPECT_LT(t.elapsed(), 3000);
  EXPECT_EQ(d.status(), tevqKesaKeUpdate::StatusFinished);
  EXPECT_EQ(d.messageText(), QStringLiteral("Aktualisierung abgebrochen."));
  EXPECT_FALSE(d.isInstalled());
  EXPECT_EQ(keupddlg_snapshot(tmp.path() / "dat"), before);
}

TEST_F(KeUpdateDialog, InUpdaterModeApplicationErrorsOpenTheReportDialog) {
  tevQApplication *app = tevQApplication::instance();
  KeScriptedAnswers answers;
  // One answer for each dialog expected below: the first with the updater alive, the second after
  // it is gone.
  answers.answer(0).answer(0);
  {
    // The block limits the updater's life. While it exists, application errors open its report
    // dialog; its destruction gives them back to the failure dialog.
    tevqKesaKeUpdate u(false);
    setup(u);
    tevq_err("%s", "Kopieren fehlgeschlagen");
    app->errMessagef("Ooops! interner fehler bei:\n%s", "test");
  }
  // Without the dialog the failure dialog shows them again.
  tevq_err("%s", "danach");
  app->errMessagef("Ooops! interner fehler bei:\n%s", "test");
  // Two pairs of calls and two dialogs: each pair ends in one window, not in one for each call.
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaError"));
  EXPECT_EQ(answers.shown()[1].className, QStringLiteral("FailureDialog"));
}

TEST_F(KeUpdateDialog, WithoutUpdateAddressNothingStarts) {
  tevqKesaKeUpdate d(true);
  d.setup(false, nullptr, nullptr, 1000, nullptr, 0, nullptr, nullptr, tmp.file("prog").c_str(),
          tmp.file("dat").c_str(), "", 0, nullptr);
  // The error count is shared by the process and can hold entries from before, so the test
  // compares the difference.
  int before = tevq_errCount();
  // start() is called directly, because check() expects it to succeed and would then wait for a
  // status.
  EXPECT_EQ(d.start(), 1);
  EXPECT_EQ(tevq_errCount(), before + 1);
}

}  // namespace
