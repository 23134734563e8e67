// The import dialog and the import of the files named at start, over the
// working state of the main program on a sample data directory (user "ke",
// company 100): packages written by the program's own writers, messages as
// the user sees them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>

#include "globals.h"
#include "ke_by_hand.h"
#include "ke_app_env.h"
#include "ke_fixture_company.h"
#include "ke_fixture_import.h"
#include "ke_gui_app.h"
#include "ke_sample.h"
#include "ke_start_params.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_window_fit.h"
#include "ke_xml_keyring.h"
#include "ke_xml_listpack.h"
#include "ke_xml_pack.h"
#include "ke_xml_user.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_split.h"
#include "tev_xml2_desc.h"
#include "tevQTextBrowser.h"
#include "tevqKesaImp.h"
#include "tevqKesaInfo.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"

namespace fs = std::filesystem;

namespace {

// A company number that the tests take for a company the sample key ring does not hold. Tests of
// an already known company use 100 instead. The dialog shows it filled up to six digits, as
// 004711.
constexpr int kFkn = 4711;
// 32 digits, the full length the dialog insists on, in small letters. The saved key ring is later
// compared with this text character by character.
constexpr const char *kKey = "00112233445566778899aabbccddeeff";

// Each test gets its own data directory and a logged-in state at company 100, 01.2025. A typical
// test writes a package with dataPack, queues replies in answers, builds the dialog on the path
// and then works it through its fields and buttons. Replies have to be queued before the click,
// because a message box comes up while the click is still being handled.
class ImpDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    ASSERT_TRUE(env.writeSample());
    s = ke_app_logged_in_state(env, ke_start_params{});
    // An ASSERT that fails inside a helper leaves only that helper. This check turns such a
    // failure into the end of the set-up, before s is used.
    ASSERT_FALSE(::testing::Test::HasFailure());
    s->setCurrent(100, 2025, 1);
    company.addEmployee(1, "Muster", "Max");
  }
  // Expected import errors stay on the error stack, so it is emptied for the next test. The state
  // is released by hand because members declared after s, such as answers and out, would otherwise
  // be destroyed while it still exists.
  void TearDown() override {
    tev_err_clear(wd_err_anchor());
    s.reset();
  }

  // A package of company fkn written with key as the exporting program did.
  // headerFkn: the company the header names (-1: fkn).
  std::string dataPack(const char *type, int fkn = kFkn, const char *key = kKey, int year = 2025,
                       int mo = 3, int headerFkn = -1) {
    KeFixtureCompany c(fkn, "Import GmbH");
    c.addEmployee(1, "Muster", "Max");
    ke_xml_pack *pack = ke_fixture_data_pack_new(c, year, mo);
    // The counter keeps names apart when a test writes one type twice: the first "exp25" becomes
    // exp251.ke2, the second exp252.ke2.
    std::string path = out.file(std::string(type) + std::to_string(++seq) + ".ke2");
    ke_xml_keyring *ring = glob->keyring;
    // The write call takes no key, so an entry for the company has to be in the global ring while
    // it runs. If the company already has one, that entry stays and the key argument goes unused,
    // as with company 100. An entry added here is removed again, so that the dialog under test
    // does not know the key.
    bool had = keyringGetFirma(ring, fkn) != nullptr;
    if (!had) keyringAddFirma(ring, fkn, key, "");
    int hfkn = headerFkn < 0 ? fkn : headerFkn;
    // With fkn 4711 and headerFkn 4712 the contents belong to 4711 while the header names 4712,
    // both under the same key. The second entry is deleted later without asking whether it was
    // there before, so headerFkn must be a number the ring does not hold.
    if (hfkn != fkn) keyringAddFirma(ring, hfkn, key, "");
    // ASSERT needs a function returning void, so a failed write is only recorded here and the path
    // is returned all the same.
    EXPECT_EQ(ke_fixture_data_pack_write(path, pack, type, hfkn, year, mo, st), 0) << st.text();
    if (hfkn != fkn) keyringDelFirma(ring, hfkn);
    if (!had) keyringDelFirma(ring, fkn);
    ke_xml_pack_free(pack);
    return path;
  }
  // The key typed into its field, as a clerk does.
  static void setKey(tevqKesaImp &dlg, const char *key) {
    // A failure ends this helper but not the calling test, which goes on with the field as it is.
    ASSERT_TRUE(ke_type_into(dlg.keyField(), key));
  }
  // Clicks the shown window's visible, enabled button with that text.
  static void press(tevqKesaImp &dlg, const char *text) { ASSERT_TRUE(ke_click_shown(&dlg, text)) << text; }
  // Whether the last box shown holds the (Latin-1) text.
  bool shown(const char *text) const {
    // Calling back() on an empty list is undefined, hence the test for empty first. Earlier boxes
    // are not searched.
    return !answers.shown().empty() &&
           answers.shown().back().text.contains(QString::fromLatin1(text));
  }
  // Goes into failure messages; it is empty when no box has come up, so it can be called at any
  // point.
  std::string lastShown() const {
    return answers.shown().empty() ? std::string()
                                   : answers.shown().back().text.toStdString();
  }

  KeAppEnv env;
  // Collects the errors of the fixture writers and loaders, apart from the program's own stack
  // that wd_err_anchor() names.
  KeFixtureStack st;
  std::unique_ptr<tevqKesaState> s;
  KeFixtureCompany company{100, "Muster GmbH"};
  // Shared by all dialogs of a test: shown() keeps growing, while pending() tells how many queued
  // replies are still unused.
  KeScriptedAnswers answers;
  KeTempDir out;
  int seq = 0;
};

TEST_F(ImpDialog, TypedKeyOpensAndImportsADataPackage) {
  std::string path = dataPack("exp25");
  tevqKesaImp dlg(s.get(), path.c_str(), false, false);
  answers.answer(0);
  setKey(dlg, "0011223344556677889900aabbccdde");  // 31 digits
  press(dlg, "Öffnen");
  EXPECT_TRUE(shown("Der Schlüssel muss immer mit allen 32 Zeichen eingegeben werden."))
      << lastShown();
  // A disabled import button is the sign that no package has been opened.
  EXPECT_FALSE(dlg.impButton()->isEnabled());

  // The same dialog is used again, so a refused key must leave it ready for another try.
  setKey(dlg, kKey);
  press(dlg, "Öffnen");
  EXPECT_EQ(dlg.contentsField()->val(), QStringLiteral("t.e.v. Importdatei (KesaOnline 25.x)"));
  EXPECT_EQ(dlg.fknField()->val(), QStringLiteral("004711"));
  EXPECT_EQ(dlg.zraumField()->val(), QStringLiteral("03.2025"));
  EXPECT_EQ(dlg.firmaField()->val(), QStringLiteral("Import GmbH"));
  EXPECT_TRUE(dlg.impButton()->isEnabled());
  // Once the package is open the key can no longer be edited, so the import runs with the key that
  // opened it.
  EXPECT_FALSE(dlg.keyField()->isEnabled());

  press(dlg, "Importieren");
  EXPECT_EQ(dlg.result(), QDialog::Accepted) << lastShown();
  // The type reported by the dialog is "exp5", not the "exp25" passed to the writer.
  EXPECT_EQ(dlg.type(), "exp5");
  EXPECT_EQ(dlg.fkn(), kFkn);
  EXPECT_EQ(dlg.year(), 2025);
  EXPECT_EQ(dlg.mo(), 3);
  EXPECT_TRUE(s->spool()->exists(kFkn, 2025, 3));
  const ke_xml_user *u = glob->user;
  // The ring is read back from the data directory, which shows that the new key was saved and not
  // just added in memory. It is opened with the key from the user's access record if there is one,
  // otherwise with the user's own. The loaded ring belongs to the test and is freed below.
  ke_xml_keyring *saved = keyringLoad(s->datHome(), "ke",
                                      u->access ? u->access->keyring_key : u->keyring_key,
                                      glob->cs_rd, st);
  ASSERT_TRUE(saved) << st.text();
  ASSERT_TRUE(keyringGetFirma(saved, kFkn));
  EXPECT_STREQ(keyringGetFirma(saved, kFkn)->data_key, kKey);
  ke_xml_keyring_free(saved);
}

TEST_F(ImpDialog, WrongKeysAreToldAndStoredKeysStayHidden) {
  std::string path = dataPack("exp25");
  tevqKesaImp dlg(s.get(), path.c_str(), false, false);
  // One reply for each of the two refusals that follow; the check for pending() == 0 then proves
  // that both boxes came up.
  answers.answer(0).answer(0);
  setKey(dlg, "ffffffffffffffffffffffffffffffff");
  press(dlg, "Öffnen");
  EXPECT_TRUE(shown("Der Schlüssel passt nicht zu dieser Datei!"))
      << lastShown();
  // The key ring holds only company 100's key.
  press(dlg, "vorhande Schlüssel probieren");
  EXPECT_TRUE(shown("Zu dieser Datei passt keiner der vorhanden Schlüssel!"))
      << lastShown();
  EXPECT_EQ(answers.pending(), 0u);

  // The key is added while the dialog is already open. The second press finds it, so the ring is
  // consulted at each press and not just once when the dialog is built.
  keyringAddFirma(glob->keyring, kFkn, kKey, "Import GmbH");
  press(dlg, "vorhande Schlüssel probieren");
  // A key taken from the ring must not become readable on the screen, so the field changes to
  // password echo.
  EXPECT_EQ(dlg.keyField()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dlg.contentsField()->val(), QStringLiteral("t.e.v. Importdatei (KesaOnline 25.x)"));
  EXPECT_TRUE(dlg.impButton()->isEnabled());
}

// The key row has room for a whole key and the button beside it for its
// text; nothing overlaps, at the test font and at 11 pt.
TEST_F(ImpDialog, WindowFitsItsTexts) {
  std::string path = dataPack("exp25");
  // 0.0 stands for the font the tests already run with; no size object is made for it.
  for (const double pt : {0.0, 11.0}) {
    SCOPED_TRACE(pt);
    // Declared before the dialog, so the size is in force while the dialog is laid out and the
    // dialog is destroyed first.
    std::unique_ptr<KeAppFontSize> big(pt > 0 ? new KeAppFontSize(pt) : nullptr);
    tevqKesaImp dlg(s.get(), path.c_str(), false, false);
    dlg.show();
    // At 11 pt the check is limited to captions; the full set of checks runs at the test font.
    const std::string faults =
        ke_window_fault_text(&dlg, pt > 0 ? KeFitCheck::Captions : KeFitCheck::All);
    EXPECT_TRUE(faults.empty()) << faults;
    setKey(dlg, kKey);
    const QFontMetrics fm(dlg.keyField()->font());
    // Compares the inner width of the field, without its frame, with the width of all 32
    // characters in the field's own font.
    EXPECT_GE(dlg.keyField()->contentsRect().width(), fm.horizontalAdvance(QString::fromLatin1(kKey)));
  }
}

TEST_F(ImpDialog, FileErrorsAreShownOnTheFileField) {
  // Each row pairs a file with the message it must cause: a type too old, a type too new, a header
  // naming 4712 over contents of 4711, and a path at which nothing was written.
  const struct {
    std::string path;
    const char *text;
  } cases[] = {
      {dataPack("exp2"), "Diese Exportdatei wird nicht länger unterstützt"},
      {dataPack("exp26"), "Bitte aktualisieren Sie Ihre KesaOnline Version."},
      {dataPack("exp25", kFkn, kKey, 2025, 3, 4712), "Diese Datei ist keine gültige KesaOnline Datei!"},
      {out.file("missing.ke2"), "Diese Datei existiert nicht!"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    // A new dialog for each row, so the fields and button states of one file cannot influence the
    // next.
    tevqKesaImp dlg(s.get(), c.path.c_str(), false, false);
    answers.answer(0);
    setKey(dlg, kKey);
    press(dlg, "Öffnen");
    EXPECT_TRUE(shown(c.text)) << lastShown();
    EXPECT_FALSE(dlg.impButton()->isEnabled());
  }
}

TEST_F(ImpDialog, ARunPackageIsShownButNotImported) {
  std::string path = dataPack("run");
  tevqKesaImp dlg(s.get(), path.c_str(), false, false);
  setKey(dlg, kKey);
  press(dlg, "Öffnen");
  EXPECT_EQ(dlg.contentsField()->val(),
            QStringLiteral("Daten zur Auswertung an t.e.v. (Abrechnung 0)"));
  // Queued only now, because opening the package is expected to succeed without a box. The refusal
  // comes with the import.
  answers.answer(0);
  press(dlg, "Importieren");
  EXPECT_TRUE(shown("Auswertungsdaten können nicht importiert werden."))
      << lastShown();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(s->spool()->exists(kFkn, 0, 0));
}

TEST_F(ImpDialog, AListPackageOfANewCompanyAsksForItsName) {
  std::string path = out.file("lists.ke2");
  // The first description is that of the whole package, the others name one list each; all carry
  // the same company, period and run. The 2 at the end returns as "Abrechnung 2" in the dialog, as
  // n() and in the choice of the archive directory.
  ASSERT_EQ(ke_fixture_list_pack_write(
                path, ke_xml_listpack_encode_userdata("listpack", kFkn, 2025, 3, 2), kKey,
                {{ke_xml_listpack_encode_userdata("list_vab_pdf", kFkn, 2025, 3, 2), "%PDF"},
                 {ke_xml_listpack_encode_userdata("list_sepa", kFkn, 2025, 3, 2), "sepa"}},
                st),
            0)
      << st.text();
  tevqKesaImp dlg(s.get(), path.c_str(), true, true);
  setKey(dlg, kKey);
  press(dlg, "Öffnen");
  EXPECT_EQ(dlg.contentsField()->val(), QStringLiteral("Listen (Abrechnung 2)"));
  EXPECT_TRUE(dlg.contentsInfoButton()->isEnabled());
  answers.answer(0);
  press(dlg, "Importieren");
  EXPECT_TRUE(shown("Der Schlüssel für diese Firma ist noch nicht gespeichert."))
      << lastShown();
  // The refusal leaves the dialog open with the package loaded, so the name can be added and the
  // import pressed again without reopening the file.
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  ASSERT_TRUE(ke_type_into(dlg.firmaField(), "Listen AG"));
  press(dlg, "Importieren");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.type(), "listpack");
  EXPECT_EQ(dlg.n(), 2);
  // The import itself creates the ring entry, under the name typed in the dialog.
  const ke_xml_key_firma *e = keyringGetFirma(glob->keyring, kFkn);
  ASSERT_TRUE(e);
  EXPECT_STREQ(e->name, "Listen AG");
  EXPECT_TRUE(fs::exists(std::string(s->spool()->archiveDir(kFkn, 2025, 3, 2, false)) +
                         "/list_vab_pdf.ke2"));
}

// A list package without authentication code: refused at the file field
// while the module "imp_w_mac" is off; with it the dialog says so and files
// it, as the portal does.
TEST_F(ImpDialog, AListPackageWithoutAuthenticationCodeNeedsTheModule) {
  std::string written = out.file("mac.ke2");
  ASSERT_EQ(ke_fixture_list_pack_write(
                written, ke_xml_listpack_encode_userdata("listpack", 100, 2025, 1, 1),
                keyringGetFirma(glob->keyring, 100)->data_key,
                {{ke_xml_listpack_encode_userdata("list_sepa", 100, 2025, 1, 1), "sepa"}}, st),
            0)
      << st.text();
  const std::string bare = out.file("bare.ke2");
  // The copy is made from a valid package by taking out the authentication code, so its absence is
  // the one thing that can cause the refusal.
  ASSERT_TRUE(ke_write_file(bare, ke_fixture_without_mac(ke_read_file(written))));
  const std::string target = std::string(s->spool()->archiveDir(100, 2025, 1, 1, false));
  // The order matters: the module stays active once switched on, and the first pass also checks
  // that nothing was filed in the directory the second pass fills.
  for (const bool module : {false, true}) {
    SCOPED_TRACE(module ? "with the module" : "without the module");
    if (module) ASSERT_EQ(s->activateModule("imp_w_mac", true, -1), 0);
    tevqKesaImp dlg(s.get(), bare.c_str(), false, false);
    answers.answer(0);
    // The stored key is tried when the window opens.
    QTest::qWait(0);
    if (!module) {
      EXPECT_TRUE(shown("trägt keinen Authentifizierungscode")) << lastShown();
      EXPECT_FALSE(dlg.impButton()->isEnabled());
      EXPECT_FALSE(fs::exists(target + "/list_sepa.ke2"));
      continue;
    }
    // The longer text is needed here: its beginning also matches the refusal of the first pass,
    // and only the rest shows that the file was let through because of the module.
    EXPECT_TRUE(shown("trägt keinen Authentifizierungscode und wird nur wegen des Moduls"))
        << lastShown();
    ASSERT_TRUE(dlg.impButton()->isEnabled());
    press(dlg, "Importieren");
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << lastShown();
    EXPECT_TRUE(fs::exists(target + "/list_sepa.ke2"));
  }
}

// The company's own key typed in capitals is its key: a list package and a
// data package of the company import without the re-keying question, its
// files stay as they are and the key ring keeps the key as it was.
TEST_F(ImpDialog, TheStoredKeyTypedInCapitalsIsTheSameKey) {
  // A copy and not the ring's pointer, so that the later comparison is with the key as it was
  // before the imports.
  const std::string stored = keyringGetFirma(glob->keyring, 100)->data_key;
  const std::string capitals = QString::fromLatin1(stored.c_str()).toUpper().toStdString();
  // A key made of digits alone would look the same in capitals and the test would prove nothing.
  ASSERT_NE(capitals, stored);
  const std::string lists = out.file("lists100.ke2");
  ASSERT_EQ(ke_fixture_list_pack_write(
                lists, ke_xml_listpack_encode_userdata("listpack", 100, 2025, 1, 1), stored,
                {{ke_xml_listpack_encode_userdata("list_sepa", 100, 2025, 1, 1), "sepa"}}, st),
            0)
      << st.text();
  const std::string data = dataPack("exp25", 100, stored.c_str(), 2025, 2);
  const std::string firmaFile =
      tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, s->spool()->dirName(100, 2025, 1));
  // The raw bytes of the company file are kept: a re-keying would write it anew, and the
  // comparison after each import would notice.
  const std::string firmaBefore = ke_read_file(firmaFile);
  ASSERT_FALSE(firmaBefore.empty());
  for (const std::string *path : {&lists, &data}) {
    SCOPED_TRACE(*path);
    // The file name typed (no Return: the stored keys are not tried), then
    // the key.
    tevqKesaImp dlg(s.get(), nullptr, false, false);
    ASSERT_TRUE(ke_type_into(dlg.fnameField(), path->c_str()));
    setKey(dlg, capitals.c_str());
    press(dlg, "Öffnen");
    ASSERT_TRUE(dlg.impButton()->isEnabled()) << lastShown();
    // Only boxes that come up from here on belong to the import, so the search for the re-keying
    // question starts at this index.
    const size_t boxes = answers.shown().size();
    press(dlg, "Importieren");
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << lastShown();
    for (size_t i = boxes; i < answers.shown().size(); ++i)
      EXPECT_FALSE(answers.shown()[i].text.contains(QStringLiteral("anderen Schlüssel")))
          << answers.shown()[i].text.toStdString();
    EXPECT_EQ(keyringGetFirma(glob->keyring, 100)->data_key, stored);
    EXPECT_EQ(ke_read_file(firmaFile), firmaBefore);
  }
  EXPECT_TRUE(s->spool()->exists(100, 2025, 2));
}

TEST_F(ImpDialog, ListContentsShowInTheInformationWindowWithFileTextAsWritten) {
  std::string path = out.file("contents.ke2");
  ASSERT_EQ(ke_fixture_list_pack_write(
                path, ke_xml_listpack_encode_userdata("listpack", kFkn, 2025, 3, 2), kKey,
                {{ke_xml_listpack_encode_userdata("list_vab_pdf", kFkn, 2025, 3, 2), "%PDF"},
                 {ke_xml_listpack_encode_userdata("list_sepa", kFkn, 2025, 3, 2), "sepa"}},
                st),
            0)
      << st.text();
  tevqKesaImp dlg(s.get(), path.c_str(), true, true);
  setKey(dlg, kKey);
  press(dlg, "Öffnen");
  ASSERT_TRUE(dlg.contentsInfoButton()->isEnabled());
  QString title, plain;
  // The information window is examined while it runs inside the click. Its texts are copied out,
  // since the window may be gone when the click returns; the later check of pending() shows that
  // this function was really called.
  answers.run([&](QDialog *d) {
    auto *box = qobject_cast<tevqKesaInfo *>(d);
    EXPECT_TRUE(box);
    if (box) plain = box->browser()->toPlainText();
    title = d->windowTitle();
    return 0;
  });
  press(dlg, "Details");
  EXPECT_EQ(answers.pending(), 0u);
  EXPECT_EQ(title, QStringLiteral("t.e.v. KesaOnline - Datei-Information"));
  EXPECT_TRUE(plain.contains(QString::fromLatin1(ke_datafile_type_desc("list_vab_pdf"))))
      << plain.toStdString();
  EXPECT_TRUE(plain.contains(QStringLiteral("Überweisungsdaten-Bank (SEPA) Personal")))
      << plain.toStdString();
  EXPECT_TRUE(plain.contains(QStringLiteral("Extras>Listen und Dokumente")))
      << plain.toStdString();

  // An entry whose type has no description shows its USERDATA as written.
  char userdata[] = "<b>fett</b>;4711;2025;3;2";
  // A package with a single entry is put together on the stack. The empty braces set the remaining
  // members to zero, which also ends the list after this node. Nothing here may be handed to a
  // function that frees a package.
  ke_xml_listpack_el el{};
  el.userdata = userdata;
  xml2_list node{};
  node.v = &el;
  ke_xml_listpack pack{};
  pack.p_list = &node;
  QString text;
  ASSERT_TRUE(tevqKesaImp::contentsText(&pack, &text));
  tevqKesaInfo box(s.get(), QStringLiteral("Titel"), text);
  plain = box.browser()->toPlainText();
  // The angle brackets must survive in the plain text. Had the entry been taken as markup, "<b>"
  // would be gone and just "fett" left.
  EXPECT_TRUE(plain.contains(QStringLiteral("unbekannt: <b>fett</b>;4711;2025;3;2")))
      << plain.toStdString();
}

// A file named at start whose name holds ";" goes through whole: the
// dialog opens on it, and the import without dialog takes it.
TEST_F(ImpDialog, AFileNamedAtStartWithASemicolonIsTakenWhole) {
  const std::string lists = out.file("AOK; Bayern.ke2");
  ASSERT_EQ(ke_fixture_list_pack_write(
                lists, ke_xml_listpack_encode_userdata("listpack", 100, 2025, 1, 1),
                keyringGetFirma(glob->keyring, 100)->data_key,
                {{ke_xml_listpack_encode_userdata("list_sepa", 100, 2025, 1, 1), "sepa"}}, st),
            0)
      << st.text();
  std::vector<std::string> argv = {"kesa_online25", "-o", KeAppEnv::programDir(), "-O",
                                    env.dataDir(), lists};
  std::vector<char *> args;
  // The pointers refer to the strings in argv, which must therefore stay unchanged and alive until
  // the arguments are processed.
  for (std::string &a : argv) args.push_back(a.data());
  ke_start_params p;
  ASSERT_EQ(process_arguments(static_cast<int>(args.size()), args.data(), &p, st, nullptr), 0)
      << st.text();
  // Released first: a plain assignment would build the second state while the first is still
  // there.
  s.reset();
  s = ke_app_logged_in_state(env, p);
  s->setCurrent(100, 2025, 1);
  QString file, contents;
  // Runs in place of the user when import opens the dialog. It only reads the fields and returns
  // 0, so nothing is imported here.
  answers.run([&](QDialog *d) {
    auto *dlg = qobject_cast<tevqKesaImp *>(d);
    EXPECT_NE(dlg, nullptr);
    if (!dlg) return 0;
    QTest::qWait(0);  // the stored keys are tried once the window runs
    file = dlg->fnameField()->val();
    contents = dlg->contentsField()->val();
    return 0;
  });
  ASSERT_EQ(s->import(s->importList().c_str(), false, nullptr), 0);
  EXPECT_EQ(file, QString::fromStdString(lists));
  EXPECT_EQ(contents, QStringLiteral("Listen (Abrechnung 1)"));

  // Data packages named so are imported without the dialog.
  const std::string plain = dataPack("exp25", 100, keyringGetFirma(glob->keyring, 100)->data_key,
                                     2025, 2);
  const std::string semi = out.file("Import; Februar.ke2");
  // dataPack chooses its own file names, so the one with the semicolon is given afterwards.
  fs::rename(plain, semi);
  // The list of files is separated by ";", so the name has to be quoted or it would be split into
  // "Import" and " Februar.ke2".
  EXPECT_EQ(tevqKesaImp::imp(s.get(), tev_split_quote(semi.c_str(), ";").c_str()), 0);
  EXPECT_TRUE(s->spool()->exists(100, 2025, 2));
}

TEST_F(ImpDialog, FilesNamedAtStartImportIntoTheCurrentCompanyOnly) {
  // Company 100 already has a ring entry, so dataPack writes with that stored key and kKey has no
  // effect here.
  std::string own = dataPack("exp25", 100, kKey, 2025, 2);
  // Enciphered with the current company's key, but of another company.
  std::string foreign = dataPack("exp25", kFkn, keyringGetFirma(glob->keyring, 100)->data_key);
  EXPECT_EQ(tevqKesaImp::imp(s.get(), ("'" + own + "'").c_str()), 0);
  EXPECT_TRUE(s->spool()->exists(100, 2025, 2));
  // One file of another company is enough for the result 1, even with a valid one beside it in the
  // list.
  EXPECT_EQ(tevqKesaImp::imp(s.get(), (foreign + ";" + own).c_str()), 1);
  // The joined text may be null and belongs to the caller, so it is copied into a string and then
  // freed.
  char *t = tev_err_join(wd_err_anchor(), "\n");
  std::string text = t ? t : "";
  tev_free(t);
  EXPECT_NE(text.find("fkn 4711 doesn't match currentFKN 100"), std::string::npos) << text;
  EXPECT_FALSE(s->spool()->exists(kFkn, 0, 0));
}

}  // namespace
