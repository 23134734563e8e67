// The run transmission over the fake main window and the loopback transfer
// stand-in: the data block of the page and the descriptor, the three routes
// with their texts and buttons, the plain upload with its answers, time-out
// and cancel, the document-server upload, the browser page read back by
// Python's html.parser and posted to the stand-in, and a missing server.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include <QLabel>
#include <QPushButton>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "http_transfer.h"
#include "keRunSend.h"
#include "ke_document_server.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_http_server.h"
#include "ke_scripted_answers.h"
#include "ke_by_hand.h"
#include "ke_tempdir.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tevQLabel.h"
#include "tevQPushButton.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaRunSend.h"
#include "tevqKesaSpool.h"
#include "tevqKesaTransfer.h"
#include "ke_xml_firma.h"

namespace fs = std::filesystem;

namespace {

// The company number appears in two widths. File names and the plain and browser routes pad it to
// six digits, as in 000123_052025.ke2 or fkn=000123, while the document-server upload sends
// fkn=123.
constexpr int kRsFkn = 123;

// The fake main window with a real transfer object and the stand-in as the
// built-in transfer server.
class RsKesa : public keFakeKesa {
 public:
  // Both default-server overrides read this at the time of the call, so a test can change or clear
  // it after construction and the next hand-over sees the new value.
  std::string url;
  std::unique_ptr<tevDocuments::HttpTransfer> transfer;
  std::string defTransferUrl() const override { return url; }
  std::string defTransferUrlHttp() const override { return url; }
  tevDocuments::HttpTransfer *httpTransfer() override {
    // The transfer object is made on the first request, after its user folder exists, and later
    // calls return the same one. It stays null until the code under test asks for it, so a test
    // may read transfer directly only after an upload that took this way.
    if (!transfer) {
      fs::create_directories(std::string(datHome()) + "/etc/users10");
      transfer = std::make_unique<tevDocuments::HttpTransfer>(
          std::string(datHome()) + "/etc/users10", std::string(keHome()) + "/etc", false, false);
    }
    return transfer.get();
  }
};

// A data file of n bytes that are not text.
std::string rsData(size_t n) {
  std::string s;
  // 37 is odd, so the values run through all 256 byte values before they repeat. The sequence
  // starts 11, 48, 85, 122, 159, and byte 83 is a newline (37 * 83 + 11 = 3082, modulo 256 is 10),
  // so even the 108-byte file holds bytes that a text copy could spoil.
  for (size_t i = 0; i < n; ++i) s += static_cast<char>((i * 37 + 11) % 256);
  return s;
}

std::vector<std::string> rsLines(const std::string &text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  // getline drops the newline and also delivers a last line without one. "a\nb" and "a\nb\n" both
  // give two lines, and an empty text gives none.
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Sets up one company with a written period, a 108-byte data file and a local server, then
// installs the real transmission. A test changes the configuration or scripts the server, queues
// its dialog answers, and only then hands the run over, because the hand-over runs the dialogs
// before it returns. What happened is read from the return value, the texts in shown, the dialogs
// in the answers and the uploads in docs.
class RunSend : public ::testing::Test {
 protected:
  RunSend() {
    app->setEstack(wd_err_anchor(), false);
    tev_err_clear(wd_err_anchor());
    // The address can be filled in only here, since server is declared after kesa and so is
    // constructed after it.
    kesa.url = server.url("/ke/scripts/ke20_transfer.cgi");
    g.addCompanyKey(kRsFkn, firmaName);
    kesa.setGlobals(g.globals());
    // The period has to be on disk before the spool syncs and reads the names. EXPECT is used
    // because a fatal assertion cannot return from a constructor.
    EXPECT_EQ(company.writePeriod(*kesa.spool(), 2025, 5, st), 0) << st.text();
    kesa.spool()->sync();
    kesa.spool()->syncNames(0);
    kesa.setCurrent(kRsFkn, 2025, 5);
    // 108 bytes make 144 Base64 characters. With the two line breaks of the block that is the 146
    // expected as datalen in the tests below.
    setData(rsData(108));
    ke_xml_config *c = kesa.config();
    // Browser off and HTTP on selects the upload route. Tests of the other routes change these two
    // flags before they open the dialog.
    ke_xml_set_text(&c->fl_dta_send_www, "0");
    ke_xml_set_text(&c->fl_dta_send_http, "1");
    ke_xml_set_text(&c->uuid, "inst-1");
    // The sender found here is kept and put back by the destructor, so the installation does not
    // leak into other tests in the same process.
    previous = keRunSendInstall(nullptr);
    tevqKesaRunSendInstall();
  }
  ~RunSend() override {
    keRunSendInstall(previous);
    // The browser test's launcher captures a local vector by reference. That vector is gone by the
    // time the fixture is destroyed, so the launcher must be dropped here.
    tevqKesaRunSend::setLauncher({});
    tev_err_clear(wd_err_anchor());
  }
  // The fatal assertion leaves only this function. A caller carries on after a failed write,
  // though the test is marked as failed.
  void setData(const std::string &bytes) { ASSERT_TRUE(ke_write_file(data, bytes)); }

  // The hand-over as the run dialog makes it; the transmission dialog gets
  // a press on its start button, the dialogs it opens run as they are
  // unless the test scripted them.
  // The transmission window shown and its start button (named after the
  // route: "Übertragung starten" or "Abrechnungsdatei erstellen") clicked.
  static void pressStart(KeScriptedAnswers &answers) {
    // The handler stands in for the dialog's own run. The start button is found by its object
    // name, then clicked by its current text, because the caption differs by route. The click does
    // the transmission, so result() afterwards is what the hand-over gets back.
    answers.run([](QDialog *d) {
      auto *rs = qobject_cast<tevqKesaRunSend *>(d);
      EXPECT_NE(rs, nullptr);
      // EXPECT does not stop the handler, so a dialog of another type must be turned away here
      // before it is used.
      if (!rs) return 0;
      rs->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(rs));
      auto *start = rs->findChild<QAbstractButton *>(QStringLiteral(":pb_start"));
      EXPECT_NE(start, nullptr);
      if (start) EXPECT_TRUE(ke_click_shown(rs, start->text()));
      return rs->result();
    });
  }
  bool handOver(const char *mail = "lohn@muster.de") {
    // Goes through the installed sender, not straight to the dialog, so the installation is tested
    // too. The result tells whether the run counts as sent, and mail may be null for a run without
    // a return address.
    return keRunSendInstalled()->send(nullptr, &kesa, 2025, 5, data.c_str(), mail);
  }
  bool send(KeScriptedAnswers &answers, const char *mail = "lohn@muster.de") {
    pressStart(answers);
    return handOver(mail);
  }
  // The transmission's start pressed, then the upload dialog run as it is.
  bool sendWithUpload(KeScriptedAnswers &answers, const char *mail = "lohn@muster.de") {
    pressStart(answers);
    // Answers are used in the order in which the dialogs open: the start press for the
    // transmission, then this one for the upload. A message box that follows is therefore dialog
    // number 2, counted from 0.
    runAsIs(answers);
    return handOver(mail);
  }
  static void runAsIs(KeScriptedAnswers &answers) {
    answers.run([](QDialog *d) { return d->exec(); });
  }
  std::string shownText(const KeScriptedAnswers &a, size_t i) const {
    // An index past the dialogs shown gives an empty text, so the caller's search fails with a
    // message instead of reading beyond the list. The text is turned into Latin-1 bytes to match
    // the literals it is compared with.
    return i < a.shown().size() ? a.shown()[i].text.toLatin1().toStdString() : std::string();
  }

  const char *firmaName = "Muster GmbH";
  tevQApplication *app = ke_gui_app();
  KeErrMessages shown{app};
  KeFixtureGlobals g;
  // Members are built in the order declared. company needs firmaName, docs needs server, and data
  // needs the folder of kesa, so moving one of them above what it uses would read an unconstructed
  // member.
  RsKesa kesa;
  KeFixtureStack st;
  KeFixtureCompany company{kRsFkn, firmaName};
  KeHttpServer server;
  KeDocumentServer docs{server};
  std::string data = kesa.dir().file("archive/data.ke2");
  keRunSend *previous = nullptr;
};

}  // namespace

// The first line takes 72 characters and the following ones 71, and the break is written as soon
// as a line is full, even at the end of the data. So 54 bytes give 72 characters and a break, 73
// in all, and 108 bytes give 72 + 1 + 71 + 1 + 1 = 146.
TEST(RunSendBlock, LinesOf72Then71AndTheDataLength) {
  KeTempDir dir;
  struct Case {
    size_t bytes;
    long datalen;
    std::vector<size_t> lines;
  } cases[] = {{0, 0, {}}, {1, 4, {4}}, {54, 73, {72}}, {108, 146, {72, 71, 1}},
               {2046 + 54, 0, {}}};
  for (const Case &c : cases) {
    const std::string bytes = rsData(c.bytes);
    ASSERT_TRUE(ke_write_file(dir.file("in"), bytes));
    FILE *in = fopen(dir.file("in").c_str(), "rb");
    FILE *out = fopen(dir.file("out").c_str(), "wb");
    // Starting at -1 makes the size comparison fail if the function leaves the length unset.
    long datalen = -1;
    EXPECT_EQ(tevqKesaRunSend::writeDataBlock(in, out, &datalen), 0);
    fclose(in);
    // Closing flushes the buffered output. Reading the file back before this could miss the end of
    // the block.
    fclose(out);
    const std::string block = ke_read_file(dir.file("out"));
    EXPECT_EQ(static_cast<size_t>(datalen), block.size());
    // A 0 in the table means that no exact length is given. The 2100-byte case relies on the line
    // lengths and the decoding instead.
    if (c.datalen) {
      EXPECT_EQ(datalen, c.datalen) << c.bytes;
    }
    std::vector<std::string> lines = rsLines(block);
    if (!c.lines.empty()) {
      ASSERT_EQ(lines.size(), c.lines.size()) << c.bytes;
      for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), c.lines[i]) << c.bytes;
    }
    // The first line and the last, possibly short, one are left out. Writing i + 1 < size()
    // instead of i < size() - 1 keeps the unsigned arithmetic from wrapping when there are no
    // lines.
    for (size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 71u) << c.bytes;
    // The block is the standard Base64 of the bytes.
    std::string joined;
    for (const auto &l : lines) joined += l;
    std::string decoded;
    ASSERT_TRUE(ke_write_file(dir.file("b64"), joined));
    EXPECT_EQ(ke_run("base64 -d " + dir.file("b64"), &decoded), 0);
    EXPECT_EQ(decoded, bytes) << c.bytes;
  }
  // The ampersand is escaped once: the ones that belong to the new entities must not be escaped
  // again.
  EXPECT_EQ(tevqKesaRunSend::htmlEscape("\"><b>x&'"), "&quot;&gt;&lt;b&gt;x&amp;&#39;");
  EXPECT_EQ(tevqKesaRunSend::transferFileName(123, 5, 2025), "000123_052025.ke2");
}

TEST_F(RunSend, RoutesByTheTwoFlags) {
  ke_xml_config *c = kesa.config();
  struct Case {
    const char *www, *http;
    tevqKesaRunSend::Route route;
    const char *start;
    int height;
    const char *heading;
  } cases[] = {
      {"1", "1", tevqKesaRunSend::RouteWWW, "Übertragung starten", 190, "via WebBrowser"},
      {"1", "0", tevqKesaRunSend::RouteWWW, "Übertragung starten", 190, "via WebBrowser"},
      {"0", "1", tevqKesaRunSend::RouteHttp, "Übertragung starten", 190, "via Internet"},
      {"0", "0", tevqKesaRunSend::RouteEmail, "Abrechnungsdatei erstellen", 240, "via E-Mail"},
      {"yes", nullptr, tevqKesaRunSend::RouteEmail, "Abrechnungsdatei erstellen", 240, "via E-Mail"},
  };
  for (const Case &k : cases) {
    ke_xml_set_text(&c->fl_dta_send_www, k.www);
    ke_xml_set_text(&c->fl_dta_send_http, k.http);
    tevqKesaRunSend d(nullptr, &kesa, 2025, 5, data.c_str(), nullptr);
    EXPECT_EQ(d.route(), k.route);
    EXPECT_EQ(d.startButton()->text(), QString::fromLatin1(k.start));
    EXPECT_EQ(d.height(), k.height);
    EXPECT_NE(d.textLabel()->text().toLatin1().toStdString().find(k.heading), std::string::npos);
    // The file name field exists on the e-mail route only, so on the other routes the accessor
    // gives null and must be checked before use.
    EXPECT_EQ(d.fileNameField() != nullptr, k.route == tevqKesaRunSend::RouteEmail);
  }
}

TEST_F(RunSend, EmailRouteCopiesTheFileUnderTheChosenName) {
  // The fixture already has the browser flag at 0, so clearing this one leaves the e-mail route.
  ke_xml_set_text(&kesa.config()->fl_dta_send_http, "0");
  fs::create_directories(kesa.mailDir());
  {
    tevqKesaRunSend d(nullptr, &kesa, 2025, 5, data.c_str(), nullptr);
    ASSERT_NE(d.fileNameField(), nullptr);
    // The suggested name is the six-digit company number, then the two-digit year and month:
    // 000123, 25, 05.
    EXPECT_EQ(d.fileNameField()->text().toStdString(),
              std::string(kesa.mailDir()) + "/0001232505.ke2");
    EXPECT_TRUE(d.startButton()->isEnabled());
    d.fileNameField()->setText(QString());
    EXPECT_FALSE(d.startButton()->isEnabled());
    d.fileNameField()->setText(QStringLiteral("x"));
    EXPECT_TRUE(d.startButton()->isEnabled());
  }
  // The text names the service's mailbox of the installation settings.
  ke_write_file(std::string(kesa.keHome()) + "/etc/kesa.ini",
                "[services]\nRUN_MAIL=runs@service.example\n");
  KeScriptedAnswers answers;
  // Plain send is enough here, as this route copies a file and opens no upload dialog.
  EXPECT_TRUE(send(answers));
  EXPECT_NE(shownText(answers, 0).find("runs@service.example"), std::string::npos)
      << shownText(answers, 0);
  // The copy holds the raw bytes of the data file, not the Base64 block that the upload routes
  // send.
  EXPECT_EQ(ke_read_file(std::string(kesa.mailDir()) + "/0001232505.ke2"), rsData(108));
  // A folder that does not exist: the copy fails, the run stays unsent.
  ke_xml_set_text(&kesa.config()->fl_dta_def_dir_default, "0");
  ke_xml_set_text(&kesa.config()->fl_dta_def_dir, kesa.dir().file("no/such").c_str());
  KeScriptedAnswers again;
  EXPECT_FALSE(send(again));
  ASSERT_EQ(shown.texts.size(), 1u);
  EXPECT_NE(shown.texts[0].find("processEmail() fails"), std::string::npos) << shown.texts[0];
}

TEST_F(RunSend, PlainRouteSendsTheDescriptorWithTheQueryInOrder) {
  KeScriptedAnswers answers;
  ASSERT_TRUE(sendWithUpload(answers)) << (shown.texts.empty() ? "" : shown.texts[0]);
  ASSERT_EQ(docs.uploads().size(), 1u);
  const auto up = docs.uploads()[0];
  // The plain route posts the descriptor as a part without a file name. This is what tells it from
  // the document-server route, where the same flag is true.
  EXPECT_FALSE(up.hadFilename);
  // The order of the parameters is checked along with their values. datalen counts the Base64
  // block only, not the descriptor lines in front of it.
  EXPECT_EQ(up.target, "/ke/scripts/ke20_transfer.cgi?type=abr_raw&email=lohn%40muster.de&fkn="
                       "000123&datalen=146&uuid=inst-1");
  const std::string golden = ke_read_file(KE_TEST_DATA_DIR "/run_descriptor.txt");
  // Without this check a golden file that could not be read would compare equal to an empty
  // upload.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(up.content, golden);
  // Nothing of the upload stays in the temporary folder.
  EXPECT_TRUE(fs::is_empty(std::string(kesa.datHome()) + "/tmp"));

  // Without a return address the plain upload sends no email part and the
  // descriptor names the placeholder.
  KeScriptedAnswers again;
  ASSERT_TRUE(sendWithUpload(again, nullptr));
  const auto up2 = docs.uploads().back();
  EXPECT_EQ(up2.allQuery.count("email"), 0u);
  // The return address is the sixth line of the descriptor, index 5. The data block starts on the
  // line after it.
  EXPECT_EQ(rsLines(up2.content).at(5), tevqKesaRunSend::kPlaceholderAddress);
}

TEST_F(RunSend, PlainRouteAnswersTimeOutAndCancel) {
  struct Case {
    int status;
    const char *body;
    bool sent;
  } cases[] = {{500, "ok\n", true}, {200, "OK\n", false}, {200, " ok\n", false},
               {200, "ok more\n", true}, {200, "", false}, {500, "", false}};
  for (const Case &c : cases) {
    // The error texts collect over the whole test, so they are cleared before each case to make
    // the count of one meaningful.
    shown.texts.clear();
    server.failNext(c.status, c.body);
    KeScriptedAnswers answers;
    EXPECT_EQ(sendWithUpload(answers), c.sent) << c.status << " '" << c.body << "'";
    if (!c.sent) {
      ASSERT_EQ(shown.texts.size(), 1u) << c.body;
      EXPECT_NE(shown.texts[0].find("processHttp() fails"), std::string::npos);
    }
  }

  // Time-out: the box names the milliseconds, the run stays unsent.
  ke_xml_set_text(&kesa.config()->dta_timeout, "300");
  server.delayNext(3000);
  {
    KeScriptedAnswers answers;
    EXPECT_FALSE(sendWithUpload(answers));
    EXPECT_NE(shownText(answers, 2).find("Zeitbegrenzung (300 ms) abgebrochen"), std::string::npos)
        << shownText(answers, 2);
  }
  // Cancel in the progress dialog: the box says so, nothing else is shown.
  ke_xml_set_text(&kesa.config()->dta_timeout, nullptr);
  shown.texts.clear();
  server.delayNext(5000);
  KeScriptedAnswers answers;
  pressStart(answers);
  answers.run([](QDialog *d) {
    auto *t = qobject_cast<tevqKesaTransfer *>(d);
    EXPECT_NE(t, nullptr);
    if (!t) return d->result();
    // The progress window shown, "Abbrechen" clicked while the server waits.
    t->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(t));
    EXPECT_TRUE(ke_click_shown(t, QStringLiteral("Abbrechen")));
    return d->result();
  });
  EXPECT_FALSE(handOver());
  EXPECT_NE(shownText(answers, 2).find("Sie haben die Übertragung abgebrochen."),
            std::string::npos);
  EXPECT_TRUE(shown.texts.empty());
}

TEST_F(RunSend, DocumentRouteUploadsThroughTheTransferObject) {
  // With this module on, the same HTTP flag leads to the document-server upload instead of the
  // plain one, so it must be set before the hand-over.
  kesa.setModule("https", true);
  KeScriptedAnswers answers;
  ASSERT_TRUE(sendWithUpload(answers)) << (shown.texts.empty() ? "" : shown.texts[0]);
  ASSERT_EQ(docs.uploads().size(), 1u);
  const auto up = docs.uploads()[0];
  EXPECT_TRUE(up.hadFilename);
  // This route puts uuid before fkn, does not pad the company number, and gives as datalen the
  // size of the whole descriptor instead of the 146 of its block.
  EXPECT_EQ(up.target, "/ke/scripts/ke20_transfer.cgi?type=abr_raw&email=lohn%40muster.de&uuid="
                       "inst-1&fkn=123&datalen=" + std::to_string(up.content.size()));
  EXPECT_EQ(up.content, ke_read_file(KE_TEST_DATA_DIR "/run_descriptor.txt"));
  EXPECT_EQ(kesa.transfer->url(), kesa.url);

  // A failed upload shows its details; the run stays unsent.
  server.failNext(500, "kaputt");
  KeScriptedAnswers failed;
  EXPECT_FALSE(sendWithUpload(failed));
  ASSERT_EQ(shown.texts.size(), 1u);
  EXPECT_NE(shown.texts[0].find("http code: 500"), std::string::npos) << shown.texts[0];
  EXPECT_NE(shown.texts[0].find("processHttp() fails"), std::string::npos);
}

TEST_F(RunSend, BrowserPageDeliversEveryFieldUnchanged) {
  // A name that closes an attribute and opens a tag would break the page if it were not escaped.
  // company was built with the old name, so the element is changed, the period written again and
  // the names synced before the spool gives the new one.
  firmaName = "\"><b>x";
  l_xml2_el_firma *f = company.firma();
  ke_xml_set_text(&f->firma, firmaName);
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 5, st), 0) << st.text();
  kesa.spool()->syncNames(0);
  ASSERT_STREQ(kesa.spool()->firmaName(kRsFkn), firmaName);
  ke_xml_set_text(&kesa.config()->fl_dta_send_www, "1");
  ke_xml_set_text(&kesa.config()->fl_dta_send_www_url_default, "0");
  ke_xml_set_text(&kesa.config()->fl_dta_send_www_url, server.url("/ke/scripts/ke20_transfer.cgi").c_str());
  std::vector<QStringList> launched;
  // Recording the command instead of running it keeps a real browser out of the test. Returning
  // true reports a successful start.
  tevqKesaRunSend::setLauncher([&](const QString &program, const QStringList &args) {
    launched.push_back(QStringList{program} + args);
    return true;
  });
  const char *mail = "a\"b'<c>&d@muster.de";
  KeScriptedAnswers answers;
  ASSERT_TRUE(send(answers, mail));
  ASSERT_EQ(launched.size(), 1u);
  ASSERT_EQ(launched[0].size(), 2);
  EXPECT_EQ(launched[0][0], QStringLiteral("xdg-open"));
  const std::string page = launched[0][1].toStdString();
  EXPECT_TRUE(fs::exists(page));  // stays for the browser

  const std::string script = kesa.dir().file("post.py");
  // Python parses the page independently of the program's own escaping, collects the hidden inputs
  // in page order and posts them to the form's action. It reads and encodes as Latin-1, so the
  // bytes reach the server as they were in the page.
  ASSERT_TRUE(ke_write_file(script,
      "import sys, html.parser, urllib.parse, urllib.request\n"
      "class P(html.parser.HTMLParser):\n"
      "    def __init__(s):\n"
      "        super().__init__(); s.action = None; s.fields = []\n"
      "    def handle_starttag(s, tag, attrs):\n"
      "        a = dict(attrs)\n"
      "        if tag == 'form': s.action = a.get('action')\n"
      "        if tag == 'input' and a.get('type', '').lower() == 'hidden':\n"
      "            s.fields.append((a['name'], a.get('value', '')))\n"
      "p = P(); p.feed(open(sys.argv[1], encoding='latin-1').read()); p.close()\n"
      "body = urllib.parse.urlencode(p.fields, encoding='latin-1').encode('ascii')\n"
      "r = urllib.request.urlopen(urllib.request.Request(p.action, data=body, method='POST'))\n"
      "print(r.status, [n for n, v in p.fields])\n"));
  std::string out;
  ASSERT_EQ(ke_run("python3 " + script + " " + page, &out), 0) << out;
  EXPECT_EQ(out, "200 ['zraum', 'fkn', 'firma', 'back_url', 'fname', 'ke_release', 'EMAIL', "
                 "'data', 'datalen']\n");
  ASSERT_EQ(docs.uploads().size(), 1u);
  const auto up = docs.uploads()[0];
  EXPECT_EQ(up.query.at("type"), "abr");
  const std::map<std::string, std::string> expected = {
      {"zraum", "05.2025"},
      {"fkn", "000123"},
      {"firma", firmaName},
      {"back_url", "file://" + page},
      {"fname", "000123_052025.ke2"},
      {"ke_release", "25.0.4"},
      {"EMAIL", mail},
      {"datalen", "146"}};
  for (const auto &kv : expected) EXPECT_EQ(up.form.at(kv.first), kv.second) << kv.first;
  const std::vector<std::string> lines = rsLines(ke_read_file(KE_TEST_DATA_DIR "/run_descriptor.txt"));
  std::string block;
  // The expected block is the golden descriptor from its seventh line on. The breaks between the
  // lines are put back, but none is added after the last one.
  for (size_t i = 6; i < lines.size(); ++i) block += lines[i] + (i + 1 < lines.size() ? "\n" : "");
  EXPECT_EQ(up.form.at("data"), block);
}

TEST_F(RunSend, MissingServerIsNamedAndTheRunStaysUnsent) {
  // Both default server addresses now come out empty, as for an installation without a transfer
  // server.
  kesa.url.clear();
  KeScriptedAnswers answers;
  EXPECT_FALSE(send(answers));
  // Just the transmission dialog and the message box appear. The upload dialog is not opened,
  // which is why the box has index 1 here and not 2.
  ASSERT_EQ(answers.shown().size(), 2u);
  const std::string text = shownText(answers, 1);
  EXPECT_NE(text.find("TRANSFER_SERVER_HTTP"), std::string::npos) << text;
  EXPECT_NE(text.find("nicht übertragen"), std::string::npos) << text;
  EXPECT_EQ(server.count(), 0u);
  EXPECT_TRUE(shown.texts.empty());
}
