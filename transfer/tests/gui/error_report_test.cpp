// The internal-error dialog and the error report: what the user sees, the
// report file with its Base64 log block (decoded by python3 and checked by
// unzip -t), and the upload on both routes against the loopback stand-in
// with its faults.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "http_transfer.h"
#include "http_transfer_binary.h"
#include "ke_document_server.h"
#include "ke_gui_app.h"
#include "ke_http_server.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_test_ca.h"
#include "ke_window_fit.h"
#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tevQLineEdit.h"
#include "tevQPushButton.h"
#include "tevQTextEdit.h"
#include "tev_estack.h"
#include "tevqKesaError.h"
#include "tevqKesaErrorReport.h"
#include "tevqKesaLog.h"
#include "tevqKesaTransfer.h"

namespace fs = std::filesystem;

namespace {

// Exercises the internal-error dialog and its report dialog against an HTTP server that records
// uploads. The fixture below supplies a two-entry error stack, temporary folders and a dumped log.
// A sending test builds a tevqKesaError, opens a tevqKesaErrorReport on it and calls on_send()
// directly. It then compares the text of the information box, the report file on disk and the
// upload the server recorded. Message boxes are answered by a KeScriptedAnswers object, which is
// created before the call that opens them.
std::vector<std::string> erReports(const std::string &dir) {
  std::vector<std::string> out;
  for (const auto &e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("Fehlerbericht_", 0) == 0) out.push_back(e.path());
  return out;
}

class ErrorReport : public ::testing::Test {
 protected:
  // The constructor body runs after all the members declared further down are built, so the
  // folders, the log and the server can already be used here.
  ErrorReport() {
    app = ke_gui_app();
    app->setEstack(wd_err_anchor(), false);
    // The application works on this same anchor. It is emptied here and again in the destructor,
    // so that entries left by one test do not turn up in the next.
    tev_err_clear(wd_err_anchor());
    stack = tev_err_new();
    // The cause is pushed first and its caller second, and the dialogs are expected to list them
    // the other way round, newest first. Passing the text through "%s" keeps a percent sign in it
    // from being read as a format.
    tev_err_push(stack, -1, "%s", "firmaLoad[firma.cpp#12]: tev_xml2_parse() fails");
    tev_err_push(stack, -1, "%s", "syncCurrent[sync.cpp#40]: firmaLoad() fails");
    // The program log of a data directory, packed into the report folder as
    // the main window does before the dialog appears.
    fs::create_directories(data.file("etc"));
    log.open(data.str().c_str());
    // This line has to be logged between open() and dump(): the upload test looks for exactly this
    // text in the ke.log it unpacks from the report.
    log.info("zeile fuer den bericht");
    log.dump(QString::fromStdString(dir.str()));
  }
  ~ErrorReport() override {
    // The tests hand this stack to their dialogs as a raw pointer. Those dialogs are locals of the
    // test body and are gone by the time the fixture is destroyed.
    tev_err_free(stack);
    tev_err_clear(wd_err_anchor());
  }

  std::unique_ptr<tevqKesaError> plainRoute(const std::string &url, int fkn = 4711,
                                            int timeoutMs = 0) {
    // The defaults describe a company with number 4711, which the report shows as 004711. The text
    // argument with its asterisk is separate from that number and goes into the "FKN(s)" line
    // unchanged.
    return std::make_unique<tevqKesaError>(nullptr, "Ooops! interner fehler bei:\nhier",
                                           "004711*", stack, dir.str().c_str(), "lohn@muster.de",
                                           nullptr, fkn, url.c_str(), users.str().c_str(),
                                           dir.str().c_str(), nullptr, 0, nullptr, nullptr,
                                           timeoutMs);
  }

  // Runs the report dialog of err and presses "Senden" (with description),
  // the information box answered; returns its text.
  QString send(tevqKesaError *err, std::string *file = nullptr,
               const std::function<void(tevqKesaErrorReport &)> &during = {}) {
    KeScriptedAnswers answers;
    // The number of boxes is not checked here. A failed upload shows a failure dialog ahead of the
    // information box, so more than one answer has to be ready.
    answers.answer(0).answer(0).answer(0);
    tevqKesaErrorReport rep(err);
    EXPECT_TRUE(rep.isValid());
    // The name can be read before sending because the dialog picks its file while it is being
    // constructed.
    if (file) *file = rep.fileName();
    rep.descriptionEdit()->setPlainText(QStringLiteral("Beim Wechsel der Firma"));
    // The callback has to run before on_send(), which returns only when the upload has ended. To
    // act during the upload, a callback therefore arms a timer that fires inside that call.
    if (during) during(rep);
    rep.on_send();
    EXPECT_EQ(rep.result(), QDialog::Accepted);
    // The first tevqStdDialog is the information box, and a FailureDialog shown before it is
    // passed over. Without such a box the result is an empty string, on which the callers'
    // contains() checks for expected text fail.
    for (const auto &s : answers.shown())
      if (s.className == QStringLiteral("tevqStdDialog")) return s.text;
    return QString();
  }

  tevQApplication *app;
  tev_el_estack *stack;
  // dir receives the reports and the dumped log, data is the program's data directory, and users
  // is the folder given to the transfer objects.
  KeTempDir dir, data, users;
  tevqKesaLog log;
  // The order of these three members matters: docs is built on server, and cgi asks server for its
  // address. Members are initialised in the order of declaration, so neither may move above
  // server.
  KeHttpServer server;
  KeDocumentServer docs{server};
  const std::string cgi = server.url("/ke/scripts/ke20_transfer.cgi");
};

}  // namespace

TEST_F(ErrorReport, ShownTextHintAssertionAndDetails) {
  // In the first row the text behind the tab-enclosed marker is shown and the part before it is
  // kept for the details. The second row, a failed assertion, gets the sentence announcing the end
  // of the program. The third has neither and gets the general sentence, while its whole text is
  // kept.
  const struct {
    const char *message;
    const char *shown;
    const char *kept;
  } cases[] = {
      {"technik: open() fails\t_#_\tBitte legen Sie die Diskette ein.",
       "Bitte legen Sie die Diskette ein.", "technik: open() fails"},
      {"x[a.cpp#1]: Assertion failed: p != 0",
       "Ein interner Fehler ist aufgetreten. Das Programm wird beendet.",
       "x[a.cpp#1]: Assertion failed: p != 0"},
      {"Ooops! interner fehler bei:\nhier", "Ein interner Fehler ist aufgetreten.",
       "Ooops! interner fehler bei:\nhier"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    tevqKesaError err(nullptr, c.message, "000100, 004711*", stack, dir.str().c_str(), "", nullptr,
                      0, nullptr);
    EXPECT_EQ(err.shownText(), c.shown);
    EXPECT_EQ(err.message(), c.kept);
    QStringList labels;
    for (QLabel *l : err.findChildren<QLabel *>()) labels << l->text();
    EXPECT_TRUE(labels.contains(QString::fromLatin1(c.shown)));
    EXPECT_EQ(err.size(), QSize(600, 145));
    // The details are not built until they are first asked for, so the message field is still null
    // here. Once built they are only hidden on closing, which is why the last check of the loop
    // can still call detailsEdit().
    EXPECT_EQ(err.messageEdit(), nullptr);

    err.on_detail();
    EXPECT_TRUE(err.detailsShown());
    EXPECT_EQ(err.size(), QSize(600, 600));
    ASSERT_NE(err.detailsEdit(), nullptr);
    const std::string details = err.detailsEdit()->toPlainText().toStdString();
    EXPECT_NE(details.find("FKN(s): 000100, 004711*\n"), std::string::npos) << details;
    // syncCurrent was pushed last and must come first. The search text includes the heading and
    // the line breaks, so a changed order or an extra blank line fails as well.
    EXPECT_NE(details.find("\nErrorStack:\n\nsyncCurrent[sync.cpp#40]: firmaLoad() fails\n"
                           "firmaLoad[firma.cpp#12]: tev_xml2_parse() fails"),
              std::string::npos)
        << details;
    const QString message = err.messageEdit()->toPlainText();
    // section() with 0, 0 takes the text up to the first line feed: from "Ooops! interner fehler
    // bei:\nhier" only "Ooops! interner fehler bei:" is looked up.
    EXPECT_TRUE(message.contains(QString::fromLatin1(c.kept).section(QLatin1Char('\n'), 0, 0)));
    // The shown text must not be repeated among the details. The condition holds for all three
    // rows and matters for a row whose message is shown unchanged, where this check would
    // contradict the one above.
    if (std::string(c.shown) != c.kept) {
      EXPECT_FALSE(message.contains(QString::fromLatin1(c.shown)));
    }

    err.on_detail();
    EXPECT_FALSE(err.detailsShown());
    EXPECT_EQ(err.size(), QSize(600, 145));
    EXPECT_TRUE(err.detailsEdit()->isHidden());
  }
}

// A message of several lines keeps them all, above the line and the buttons,
// with and without the details.
TEST_F(ErrorReport, LongShownMessageStandsClearOfTheButtons) {
  const char *message =
      "technik: download fails\t_#_\tFehler beim Aktualisieren (Anfrage 2 fehlgeschlagen): Die "
      "Verbindung zum Aktualisierungsserver wurde nach der Zeitüberschreitung abgebrochen. Bitte "
      "prüfen Sie die Einstellungen des Proxyservers und die Adresse des Servers und versuchen "
      "Sie es später noch einmal.";
  for (const bool details : {false, true}) {
    SCOPED_TRACE(details);
    // The lambda creates a new window each time it is called and hands over ownership, so details
    // opened in one window do not carry over to another. The result is a text of faults, and empty
    // means that the window fits.
    const std::string faults = ke_window_fit_both([&] {
      auto err = std::make_unique<tevqKesaError>(nullptr, message, "000100", stack,
                                                 dir.str().c_str(), "", nullptr, 0, nullptr);
      err->show();
      for (QPushButton *b : err->findChildren<QPushButton *>())
        if (details && b->text() == QStringLiteral("Details einblenden"))
          QTest::mouseClick(b, Qt::LeftButton);
      return std::unique_ptr<QWidget>(std::move(err));
    });
    EXPECT_TRUE(faults.empty()) << faults;
  }
  // The report window of such an error.
  tevqKesaError err(nullptr, message, "000100", stack, dir.str().c_str(), "", nullptr, 0, nullptr);
  // The report window is built on a pointer to err, so err lives outside the lambda and outlasts
  // the windows created there.
  const std::string reportFaults =
      ke_window_fit_both([&] { return std::make_unique<tevqKesaErrorReport>(&err); });
  EXPECT_TRUE(reportFaults.empty()) << reportFaults;
}

// A message far longer than the screen: the window with its details still
// fits the screen, and the message scrolls in its place, whole.
TEST_F(ErrorReport, AMessageLongerThanTheScreenScrollsInAWindowThatFits) {
  std::string message = "technik: import fails\t_#_\t";
  for (int i = 1; i <= 120; ++i)
    message += "Zeile " + std::to_string(i) + " der Importdatei enthält einen Wert, der nicht passt. ";
  tevqKesaError err(nullptr, message.c_str(), "000100", stack, dir.str().c_str(), "", nullptr, 0,
                    nullptr);
  err.show();
  // Geometry and scroll ranges are read only after the window is really on the screen, because
  // sizes taken before that need not be the final ones.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&err));
  const QRect screen = err.screen()->availableGeometry();
  QPushButton *details = nullptr;
  for (QPushButton *b : err.findChildren<QPushButton *>())
    if (b->isVisible() && b->text() == QStringLiteral("Details einblenden")) details = b;
  ASSERT_NE(details, nullptr);
  QTest::mouseClick(details, Qt::LeftButton);
  ASSERT_TRUE(err.detailsShown());
  // frameGeometry() includes the title bar and borders, and availableGeometry() leaves out space
  // reserved by the desktop, so the whole window has to fit the usable area.
  EXPECT_LE(err.frameGeometry().height(), screen.height());
  QScrollArea *area = nullptr;
  // The area is recognised by its content: qobject_cast gives null unless the widget inside is a
  // QLabel. The text fields of the details are not QScrollArea objects and are not found here at
  // all.
  for (QScrollArea *a : err.findChildren<QScrollArea *>())
    if (qobject_cast<QLabel *>(a->widget())) area = a;
  ASSERT_NE(area, nullptr);
  auto *label = qobject_cast<QLabel *>(area->widget());
  EXPECT_EQ(label->text(), QString::fromLatin1(err.shownText().c_str()));
  // A maximum above 0 means the label is taller than the visible part. With the next check, that
  // the label is at least as high as its wrapped text needs, it shows that no line is cut off and
  // the rest can be scrolled to.
  EXPECT_GT(area->verticalScrollBar()->maximum(), 0) << "the message scrolls";
  EXPECT_GE(label->height(), label->heightForWidth(label->width()));
  for (QPushButton *b : err.findChildren<QPushButton *>()) {
    if (b->isVisible()) {
      EXPECT_TRUE(err.rect().contains(b->geometry())) << b->text().toStdString();
    }
  }
}

TEST_F(ErrorReport, PlainRouteReportWithItsLogBlockReachesTheStandIn) {
  auto err = plainRoute(cgi);
  std::string file;
  const QString info = send(err.get(), &file);
  // fromLatin1() turns each byte of the literal into one character, so the encoding this source is
  // saved in is part of the comparison wherever a text has umlauts.
  EXPECT_TRUE(info.contains(QString::fromLatin1("wurde an t.e.v. übermittelt"))) << info.toStdString();

  EXPECT_TRUE(std::regex_match(fs::path(file).filename().string(),
                               std::regex("Fehlerbericht_[0-9]{8}_[0-9]{6}\\.txt")))
      << file;
  const std::string text = ke_read_file(file);
  // Each part is searched for on its own, so the order of the parts is not tested, but the line
  // breaks inside a part are. The last one ties the user's text directly to the log marker that
  // follows it.
  for (const char *part : {"\n\nProgramm: ke_gui_test\nVersion: 25.0.4\nBetriebssystem: ",
                           "FKN(s): 004711*\nNachricht: Ooops! interner fehler bei:\nhier\n",
                           "\nErrorStack:\nsyncCurrent[sync.cpp#40]: firmaLoad() fails\n",
                           "\nE-Mail: lohn@muster.de\nFKN: 004711\n",
                           "**** Benutzer-Nachricht ****\nBeim Wechsel der Firma\n**** Log ****\n"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;

  // The log block decodes to an archive that unzip accepts, holding ke.log.
  ke_write_file(dir.file("block.b64"), text.substr(text.find("**** Log ****\n") + 14));
  // The block written above starts 14 characters after the start of the marker, the length of
  // "**** Log ****" with its line feed. b64decode() skips line breaks, so a wrapped block decodes
  // too. python3 and unzip must be installed on the test machine.
  EXPECT_EQ(ke_run("python3 -c 'import base64,sys; open(sys.argv[2],\"wb\").write("
                   "base64.b64decode(open(sys.argv[1]).read()))' " +
                   dir.file("block.b64") + " " + dir.file("log.zip")),
            0);
  std::string listing;
  EXPECT_EQ(ke_run("unzip -t " + dir.file("log.zip"), &listing), 0) << listing;
  EXPECT_NE(listing.find("testing: ke.log"), std::string::npos) << listing;
  EXPECT_EQ(ke_run("unzip -p " + dir.file("log.zip") + " ke.log", &listing), 0);
  EXPECT_NE(listing.find("zeile fuer den bericht"), std::string::npos);

  ASSERT_EQ(docs.uploads().size(), 1u);
  const auto up = docs.uploads()[0];
  EXPECT_EQ(up.query.at("type"), "report");
  EXPECT_EQ(up.query.count("uuid"), 0u);
  EXPECT_EQ(up.query.at("fkn"), "004711");
  EXPECT_EQ(up.query.at("email"), "lohn@muster.de");
  // The size is taken after sending, so this also shows that a successful send adds nothing to the
  // file. The next check compares the content itself.
  EXPECT_EQ(up.query.at("datalen"), std::to_string(fs::file_size(file)));
  EXPECT_EQ(up.content, text);
  // Only the report stays in the folder: no answer file is left.
  for (const auto &e : fs::directory_iterator(dir.path()))
    if (e.path().filename() != tevqKesaLog::DUMP_NAME) {
      // The log dump is passed over because the fixture put it there itself. rfind() with position
      // 0 tests only the start of the name.
      EXPECT_EQ(e.path().filename().string().rfind("TEVQKESA_", 0), std::string::npos)
          << e.path();
    }
}

// The steps share one TLS server, so its uploads add up: 1 after the first send, 2 after the
// file-transfer route, and still 2 after the refused one. Moving a step means changing these
// counts.
TEST_F(ErrorReport, DocumentRouteSendsFailsAndIsCancelled) {
  KeTestCa ca;
  ASSERT_TRUE(ca.ok()) << ca.error();
  KeHttpServer tls(ca.certFile(), ca.keyFile());
  KeDocumentServer tlsDocs{tls};
  // The error dialog gets a pointer to this transfer object and takes its address from it.
  // Declared before err, it is destroyed after it.
  tevDocuments::HttpTransfer t(users.str(), dir.str(), false, false);
  // The server's certificate comes from a CA made for this test, so the transfer has to be told
  // about it before the first upload.
  t.setCaFile(ca.caFile());
  t.setUrl(tls.url("/ke/scripts/ke20_transfer.cgi").c_str());
  tevqKesaError err(nullptr, "Ooops", "004711*", stack, dir.str().c_str(), "lohn@muster.de",
                    nullptr, 4711, &t);
  EXPECT_EQ(err.url(), t.url());

  std::string file;
  QString info = send(&err, &file);
  EXPECT_TRUE(info.contains(QString::fromLatin1("wurde an t.e.v. übermittelt"))) << info.toStdString();
  ASSERT_EQ(tlsDocs.uploads().size(), 1u);
  EXPECT_EQ(tlsDocs.uploads()[0].query.at("type"), "report");
  EXPECT_EQ(tlsDocs.uploads()[0].query.count("uuid"), 0u);
  EXPECT_EQ(tlsDocs.uploads()[0].query.at("datalen"), std::to_string(fs::file_size(file)));
  EXPECT_EQ(ke_read_file(file).find("Übertragung fehlgeschlagen"), std::string::npos);

  // On the file-transfer route an https address makes the report's own
  // transfer object, which trusts the installation's CA bundle; its users
  // folder is made the user's alone.
  {
    const std::string own = users.file("own");
    tevqKesaError fileRoute(nullptr, "Ooops", "", stack, dir.str().c_str(), "", nullptr, 4711,
                            tls.url("/ke/scripts/ke20_transfer.cgi").c_str(), own.c_str(),
                            dir.str().c_str(), nullptr, 0, nullptr, nullptr, 0,
                            ca.caFile().c_str());
    info = send(&fileRoute);
    EXPECT_TRUE(info.contains(QString::fromLatin1("wurde an t.e.v. übermittelt"))) << info.toStdString();
    EXPECT_EQ(tlsDocs.uploads().size(), 2u);
    struct stat st;
    ASSERT_EQ(stat(own.c_str(), &st), 0);
    // The mask leaves the permission bits, and 0700 means read, write and enter for the owner and
    // nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }

  // "HTTPS:" in capitals is not the document route: the plain upload takes it
  // (and, without the test CA, refuses the server).
  {
    auto upper = plainRoute("HTTPS:" + tls.url("/ke/scripts/ke20_transfer.cgi").substr(6));
    KeScriptedAnswers answers;
    answers.answer(0).answer(0);
    tevqKesaErrorReport rep(upper.get());
    rep.on_send();
    ASSERT_EQ(answers.shown().size(), 2u);
    // The failure text names tevqKesaTransfer, which shows that the plain upload took the address.
    // The upload count stays at 2 because the connection is refused before a report is sent.
    EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("tevqKesaTransfer fails")))
        << answers.shown()[0].text.toStdString();
    EXPECT_EQ(tlsDocs.uploads().size(), 2u);
  }

  // A 500 keeps the file with the transfer details appended.
  tls.failNext(500, "kaputt");
  info = send(&err, &file);
  EXPECT_TRUE(info.contains(QString::fromLatin1("konnte nicht übermittelt werden.Er wurde in der "
                                                "Datei '") +
                            QString::fromStdString(file)))
      << info.toStdString();
  EXPECT_FALSE(info.contains(QString::fromLatin1("abgebrochen")));
  std::string text = ke_read_file(file);
  // The CURL code is 0 although the upload failed: the exchange itself worked, and the server's
  // refusal appears only as the HTTP code, followed by the body it sent.
  EXPECT_NE(text.find("\n**** Übertragung fehlgeschlagen ****\n  CURL-Code: 0\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("  HTTP-Code: 500\n**** Server-Antwort ****\nkaputt"), std::string::npos);

  // A cancel: no failure block.
  tls.delayNext(5000);
  info = send(&err, &file, [](tevqKesaErrorReport &rep) {
    // The click comes after 150 ms while the server holds its answer for 5000 ms, so it lands
    // inside on_send(). With rep as context the timer is dropped if the dialog is gone first.
    QTimer::singleShot(150, &rep, [&rep] {
      auto *up = rep.findChild<tevDocuments::HttpTransferBinary *>();
      // A failed ASSERT leaves only this lambda. The cancel button is then not pressed, and the
      // test goes on to the checks after send().
      ASSERT_NE(up, nullptr);
      up->findChild<QPushButton *>(QStringLiteral(":pb_cancel"))->click();
    });
  });
  EXPECT_TRUE(info.contains(QString::fromLatin1("werden (Übertragung abgebrochen).Er wurde")))
      << info.toStdString();
  EXPECT_EQ(ke_read_file(file).find("Übertragung fehlgeschlagen"), std::string::npos);
}

TEST_F(ErrorReport, PlainRouteCancelAndFailure) {
  auto err = plainRoute(cgi);
  server.delayNext(5000);
  std::string file;
  QString info = send(err.get(), &file, [](tevqKesaErrorReport &rep) {
    QTimer::singleShot(150, &rep, [&rep] {
      // The plain route uses tevqKesaTransfer where the document route has HttpTransferBinary, but
      // the cancel button carries the same object name in both.
      auto *up = rep.findChild<tevqKesaTransfer *>();
      ASSERT_NE(up, nullptr);
      up->findChild<QPushButton *>(QStringLiteral(":pb_cancel"))->click();
    });
  });
  EXPECT_TRUE(info.contains(QString::fromLatin1(" (Übertragung abgebrochen)"))) << info.toStdString();
  EXPECT_EQ(ke_read_file(file).find("Übertragung fehlgeschlagen"), std::string::npos);

  // A refused answer: not sent, the reason shown through the error path.
  server.failNext(500, "nein\n");
  // send() returns only the text of the information box. Here the failure dialog before it is
  // checked too, so the dialog is run by hand with one answer for each box.
  KeScriptedAnswers answers;
  answers.answer(0).answer(0);
  {
    tevqKesaErrorReport rep(err.get());
    rep.on_send();
  }
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("FailureDialog"));
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("tevqKesaTransfer fails")));
  EXPECT_TRUE(answers.shown()[1].text.contains(QString::fromLatin1("konnte nicht übermittelt")));
}

TEST_F(ErrorReport, FieldsAddressesAndFileNames) {
  // With no company the FKN field is open; with 4711 it is shown and locked.
  for (int fkn : {0, 4711}) {
    auto err = plainRoute(cgi, fkn);
    tevqKesaErrorReport rep(err.get());
    EXPECT_EQ(rep.fknEdit()->isEnabled(), fkn == 0);
    // For 0 the field is empty and does not read "000000", which leaves it free for the user to
    // fill in.
    EXPECT_EQ(rep.fknEdit()->text(), fkn ? QStringLiteral("004711") : QString());
    EXPECT_EQ(rep.emailEdit()->text(), QStringLiteral("lohn@muster.de"));
  }
  // An address the check refuses keeps the dialog open with nothing sent.
  {
    auto err = plainRoute(cgi);
    tevqKesaErrorReport rep(err.get());
    rep.emailEdit()->setText(QStringLiteral("lohn@@muster"));
    KeScriptedAnswers answers;
    answers.answer(0);
    rep.on_send();
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Die E-Mail Adresse ist nicht korrekt.")));
    // 0 is the value a QDialog starts with, so the dialog was not accepted, and the server's count
    // shows that no request went out.
    EXPECT_EQ(rep.result(), 0);
    EXPECT_EQ(server.count(), 0u);
    // An empty address is accepted.
    rep.emailEdit()->setText(QString());
    answers.answer(0);
    rep.on_send();
    EXPECT_EQ(rep.result(), QDialog::Accepted);
    ASSERT_EQ(docs.uploads().size(), 1u);
    // An empty address is left out of the query altogether and is not sent as an empty parameter.
    EXPECT_EQ(docs.uploads()[0].query.count("email"), 0u);
  }
  // Without a URL "Senden" stays disabled.
  {
    auto err = plainRoute("");
    tevqKesaErrorReport rep(err.get());
    EXPECT_FALSE(rep.sendButton()->isEnabled());
  }
  // Reports of one minute (and one second) get files of their own.
  const size_t before = erReports(dir.str()).size();
  {
    auto err = plainRoute(cgi);
    // Both dialogs are open together and neither is sent. The two extra files counted below
    // therefore come from the constructors alone.
    tevqKesaErrorReport a(err.get()), b(err.get());
    EXPECT_NE(a.fileName(), b.fileName());
  }
  EXPECT_EQ(erReports(dir.str()).size(), before + 2);
}

TEST_F(ErrorReport, ReportDialogFromTheErrorDialogAndAFolderThatCannotBeWritten) {
  auto err = plainRoute(cgi);
  KeScriptedAnswers answers;
  bool nestedHasNoReport = false;
  // The callback runs while on_report() has the report dialog open, the only time at which the
  // open flag can be seen set. An error raised then hides its report button, so no second report
  // is started from within the first.
  answers.run([&](QDialog *d) {
    EXPECT_TRUE(tevqKesaError::reportDialogOpen());
    tevqKesaError nested(nullptr, "x", "", nullptr, nullptr, "", nullptr, 0, nullptr);
    nestedHasNoReport = nested.reportButton()->isHidden();
    d->done(0);
    return 0;
  });
  err->on_report();
  EXPECT_TRUE(nestedHasNoReport);
  EXPECT_FALSE(tevqKesaError::reportDialogOpen());
  // The error dialog ends as accepted even though the report dialog was closed with 0 and nothing
  // was sent.
  EXPECT_EQ(err->result(), QDialog::Accepted);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaErrorReport"));

  // A folder that does not exist: the file name and the reason are shown and
  // the error dialog stays open.
  tevqKesaError lost(nullptr, "x", "", stack, dir.file("fehlt").c_str(), "", nullptr, 0,
                     cgi.c_str(), "", "", nullptr, 0, nullptr, nullptr, 0);
  KeScriptedAnswers shown;
  lost.on_report();
  ASSERT_EQ(shown.shown().size(), 1u);
  EXPECT_TRUE(shown.shown()[0].text.contains(QString::fromStdString(dir.file("fehlt/Fehlerbericht_"))))
      << shown.shown()[0].text.toStdString();
  EXPECT_TRUE(shown.shown()[0].text.contains(QStringLiteral("tevqKesaErrorReport constructor fails")));
  // The folder "fehlt" was not created, so no report file can be made there. Unlike the dismissed
  // report above, this failure must not close the error dialog.
  EXPECT_NE(lost.result(), QDialog::Accepted);
}
