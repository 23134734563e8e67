// Backup and restore as a new user would do them: archives of a small data
// directory with two companies, checked with unzip, read back into a fresh
// data directory; crafted archives for every refusal; failures and cancels
// that must leave the data directory whole.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QProgressBar>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "common_xml.h"
#include "globals.h"
#include "ke_dat_home_cleanup.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_fuse_mount.h"
#include "ke_gui_app.h"
#include "ke_window_fit.h"
#include "ke_scripted_answers.h"
#include "ke_by_hand.h"
#include "ke_xml_config.h"
#include "ke_xml_config_module.h"
#include "ke_xml_keyring.h"
#include "ke_xml_user.h"
#include "tevqKesaBackup.h"
#include "tevqKesaBackupEvent.h"
#include "tevqKesaBackupWorker.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaRestore.h"
#include "tevqKesaRestoreWorker.h"
#include "tevqKesaPortalState.h"
#include "tevqKesaSpool.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_file_share.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevq_kesa_backup_password.h"
#include "ke_tempdir.h"

#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char *kBackupTestRingKey = "00112233445566778899aabbccddeeff";

bool backupTestWait(const std::function<bool()> &done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > 20000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Every file below root (relative name -> bytes), hidden ones included.
std::map<std::string, std::string> backupTestTree(const std::string &root) {
  std::map<std::string, std::string> out;
  if (!fs::exists(root)) return out;
  for (const auto &e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file())
      out[e.path().lexically_relative(root).string()] = ke_read_file(e.path().string());
  return out;
}

// Answers the next password question with text.
void backupTestPassword(KeScriptedAnswers &answers, const QString &text) {
  answers.run([text](QDialog *d) {
    auto *in = qobject_cast<QInputDialog *>(d);
    if (!in) return int(QDialog::Rejected);
    in->setTextValue(text);
    return int(QDialog::Accepted);
  });
}

// Types text into the next password question as a person does (a click into
// its field, the keys, a click on "OK").
void backupTestTypePassword(KeScriptedAnswers &answers, const QString &text) {
  answers.run([text](QDialog *d) {
    auto *in = qobject_cast<QInputDialog *>(d);
    QLineEdit *field = in ? in->findChild<QLineEdit *>() : nullptr;
    if (!field || !ke_show_window(d) || !ke_click_into(field)) return int(QDialog::Rejected);
    ke_type_text(field, text);
    QAbstractButton *ok = ke_shown_button(d, QStringLiteral("OK"));
    if (!ok || !ke_click_button(ok)) return int(QDialog::Rejected);
    return d->result();
  });
}

// The dialog as the program shows it.
void backupTestShow(QDialog &dlg) {
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
}

// The archive's name chosen with "..." in the file chooser.
void backupTestChooseFile(tevqKesaBackup &dlg, KeScriptedAnswers &answers, const std::string &name) {
  answers.saveFileName(QString::fromLocal8Bit(name.c_str()));
  EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("...")));
  EXPECT_EQ(dlg.le_fname->text(), QString::fromLocal8Bit(name.c_str()));
}

// An installation: data directory, key ring and user of the main user, a
// configuration file with feature modules and switched-off notices.
struct BackupTestInstall {
  keFakeKesa kesa;
  BackupTestInstall(Globals *g, const char *module, const char *cinfo, const char *backupDir) {
    kesa.setGlobals(g);
    kesa.setRoot(true);
    auto *c = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
    ke_xml_config_module_enable(c, -1, module);
    auto *ci = static_cast<ke_xml_config_cinfo *>(ke_xml_config_cinfo_new(nullptr, nullptr));
    ci->id = tev_strdup(cinfo);
    tev_xml2_el_list_append(&c->cinfo_list, ci);
    c->backup_dir = tev_strdup(backupDir);
    kesa.replaceConfig(c);
    writeConfig();
  }
  void writeConfig() {
    KeFixtureStack st;
    EXPECT_EQ(commonWriteXML(path("etc/config10.xml").c_str(), kesa.config(), ke_xml_config_desc,
                             KE_COMMON_READWRITE_PARSE_FKN_CONFIG, 0, st),
              0)
        << st.text();
  }
  std::string path(const std::string &rel) const { return std::string(kesa.datHome()) + "/" + rel; }
};

class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    Globals *g = globals.globals();
    g->keyring->user_name = tev_strdup("ke");
    g->user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
    g->user->name = tev_strdup("ke");
    g->user->access = static_cast<ke_xml_user_access *>(ke_xml_user_access_new(nullptr, nullptr));
    g->user->access->keyring_key = tev_strdup(kBackupTestRingKey);
    src = std::make_unique<BackupTestInstall>(g, "atz", "8", "/srv/sicherung");
    key1 = globals.addCompanyKey(1001, "Erste GmbH");
    key2 = globals.addCompanyKey(1002, "Zweite KG");
    KeFixtureStack st;
    for (int fkn : {1001, 1002}) {
      KeFixtureCompany co(fkn, fkn == 1001 ? "Erste GmbH" : "Zweite KG");
      co.addEmployee(1, "Muster", "Max");
      co.addEmployee(2, "Beispiel", "Eva");
      ASSERT_EQ(co.writePeriod(*src->kesa.spool(), 2024, 11, st), 0) << st.text();
      ASSERT_EQ(co.writePeriod(*src->kesa.spool(), 2024, 12, st), 0) << st.text();
    }
    ASSERT_TRUE(ke_write_file(src->path("archive/001001/202412/lohn.pdf"), "%PDF-1.4 lists"));
    ASSERT_TRUE(ke_write_file(src->path("spool25/001002/.versteckt"), "hidden"));
    ASSERT_EQ(src->kesa.spool()->sync(), 0);
  }

  // Runs the backup dialog; password: null for none.
  std::string backup(bool lists, const char *password, KeScriptedAnswers &answers) {
    const std::string name = std::string(src->kesa.datHome()) + "/backup/test-" +
                             std::to_string(++runs) + ".ke2";
    tevqKesaBackup dlg(&src->kesa);
    backupTestShow(dlg);
    backupTestChooseFile(dlg, answers, name);
    EXPECT_TRUE(ke_set_checked(dlg.cb_fl_archive, lists));
    EXPECT_TRUE(ke_set_checked(dlg.cb_fl_crypt, password != nullptr));
    if (password) {
      backupTestPassword(answers, QString::fromLatin1(password));
      backupTestPassword(answers, QString::fromLatin1(password));
    } else {
      src->kesa.setAskAnswer(12);
    }
    EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("Starten")));
    EXPECT_TRUE(backupTestWait([&] { return dlg.finished(); }));
    EXPECT_EQ(dlg.progress->value(), dlg.progress->maximum());
    return name;
  }

  KeFixtureGlobals globals;
  std::unique_ptr<BackupTestInstall> src;
  std::string key1, key2;
  int runs = 0;
};

std::string backupTestListing(const std::string &archive) {
  std::string out;
  ke_run("unzip -Z1 '" + archive + "'", &out);
  return out;
}

TEST_F(BackupTest, ArchiveMembersFollowTheRulesAndPassUnzip) {
  KeScriptedAnswers answers;
  for (bool lists : {true, false}) {
    const std::string a = backup(lists, nullptr, answers);
    ASSERT_TRUE(fs::exists(a));
    EXPECT_EQ(ke_run("unzip -tq '" + a + "' >/dev/null"), 0);
    const std::string l = backupTestListing(a);
    for (const char *m : {"./\n", "./spool25/\n", "./etc/\n", "./etc/module.xml\n", "./keyring.xml\n",
                          "./spool25/001001/202412/", "./spool25/001002/202411/"})
      EXPECT_NE(l.find(m), std::string::npos) << m << "\n" << l;
    EXPECT_EQ(l.find("./archive/") != std::string::npos, lists) << l;
    EXPECT_EQ(l.find("lohn.pdf") != std::string::npos, lists) << l;
    EXPECT_EQ(l.find(".versteckt"), std::string::npos);  // hidden files stay behind
  }
  // Nothing is left in the data directory's tmp folder.
  EXPECT_TRUE(fs::is_empty(src->path("tmp")));
  ASSERT_FALSE(src->kesa.infos.empty());
  EXPECT_EQ(src->kesa.infos.back().first, TEVQ_KESA_CINFO_BACKUP);
}

TEST_F(BackupTest, ExistingFileIsRefusedBeforeAnyQuestion) {
  KeScriptedAnswers answers;
  const std::string name = src->path("backup/da.ke2");
  ASSERT_TRUE(ke_write_file(name, "alt"));
  tevqKesaBackup dlg(&src->kesa);
  backupTestShow(dlg);
  backupTestChooseFile(dlg, answers, name);
  EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("Starten")));
  EXPECT_FALSE(dlg.worker()->isRunning());
  EXPECT_EQ(ke_read_file(name), "alt");
  EXPECT_EQ(answers.pending(), 0u);
}

// A clerk of a shared data directory replaced a folder that backup and
// restore walk by a link to a folder elsewhere: each refuses it by name, and
// nothing the link points at is read, copied or changed.
TEST_F(BackupTest, ALinkInPlaceOfAFolderIsRefusedAndLeftAlone) {
  KeErrMessages errs{ke_gui_app()};
  KeTempDir elsewhere;
  ASSERT_TRUE(ke_write_file(elsewhere.file("202412/info.xml"), "outside"));
  const std::string target = elsewhere.file("202412");
  ASSERT_EQ(chmod(src->kesa.datHome(), 02770), 0);
  ASSERT_EQ(tev_file_share_set_dir(src->kesa.datHome(), nullptr), 0);
  struct Case {
    const char *name;
    const char *folder;  // replaced by the link
    std::function<std::string(const std::string &)> run;  // what it refused with
  } cases[] = {
      {"counted", "spool25/001001/202412",
       [&](const std::string &at) {
         KeFixtureStack st;
         int n = 0;
         EXPECT_EQ(tevqKesaBackup::cpDir(at.c_str(), nullptr, &n, nullptr, nullptr, st), 1);
         EXPECT_EQ(n, 0);
         return st.text();
       }},
      {"copied", "spool25/001002/202412",
       [&](const std::string &at) {
         KeFixtureStack st;
         const std::string into = src->path("tmp");
         EXPECT_EQ(tevqKesaBackup::cpDir(at.c_str(), into.c_str(), nullptr, nullptr, nullptr, st),
                   1);
         EXPECT_FALSE(fs::exists(into + "/202412"));
         return st.text();
       }},
      {"backup folder", "backup",
       [&](const std::string &) {
         tev_free(src->kesa.config()->backup_dir);
         src->kesa.config()->backup_dir = nullptr;
         tevqKesaBackup dlg(&src->kesa);
         EXPECT_TRUE(dlg.le_fname->text().isEmpty()) << dlg.le_fname->text().toStdString();
         return errs.texts.empty() ? std::string() : errs.texts.back();
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string at = src->path(c.folder);
    fs::remove_all(at);
    fs::create_directories(fs::path(at).parent_path());
    ASSERT_EQ(symlink(target.c_str(), at.c_str()), 0);
    const std::string refused = c.run(at);
    EXPECT_NE(refused.find(at + " ein symbolischer Verweis"), std::string::npos) << refused;
    EXPECT_TRUE(fs::is_symlink(at));
    EXPECT_EQ(ke_read_file(elsewhere.file("202412/info.xml")), "outside");
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 1);
  }
  tev_file_share_reset();
}

// Restores the archive into install; chooses all listed companies.
class BackupTestRestoreRun {
 public:
  BackupTestRestoreRun(BackupTestInstall &install, const std::string &archive) : dlg(&install.kesa, archive.c_str()) {
    backupTestShow(dlg);
    EXPECT_TRUE(backupTestWait([&] { return dlg.finished(); }));
  }
  int listed() const { return dlg.lv->topLevelItemCount(); }
  // "Alles einlesen" ticked and "Starten" clicked.
  void start() {
    EXPECT_TRUE(ke_set_checked(dlg.cb_fl_all, true));
    EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("Starten")));
  }
  void restoreAll() {
    start();
    EXPECT_TRUE(backupTestWait([&] { return dlg.finished(); }));
  }
  tevqKesaRestore dlg;
};

// The company lists of both dialogs show every company number, name and
// header whole, at the test font and at 11 pt.
std::string backupTestCutCells(QTreeWidget *lv) {
  std::string cut;
  const QFontMetrics fm = lv->fontMetrics();
  const int margin = 2 * (lv->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lv) + 1);
  for (int c = 0; c + 1 < lv->columnCount(); ++c) {
    if (lv->header()->sectionSize(c) < lv->header()->sectionSizeHint(c))
      cut += "header " + lv->headerItem()->text(c).toStdString() + "\n";
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
      const QString t = lv->topLevelItem(i)->text(c);
      if (!t.isEmpty() && lv->visualItemRect(lv->topLevelItem(i)).isValid() &&
          lv->header()->sectionSize(c) < fm.horizontalAdvance(t) + margin)
        cut += "cell " + t.toStdString() + "\n";
    }
  }
  return cut;
}

TEST_F(BackupTest, CompanyListsShowNumbersAndHeadersWhole) {
  KeScriptedAnswers answers;
  const std::string a = backup(false, nullptr, answers);
  for (double pt : {0.0, 11.0}) {
    SCOPED_TRACE(pt);
    std::unique_ptr<KeAppFontSize> size;
    if (pt > 0) size = std::make_unique<KeAppFontSize>(pt);
    tevqKesaBackup b(&src->kesa);
    b.show();
    ASSERT_EQ(b.lv->topLevelItemCount(), 2);
    EXPECT_EQ(backupTestCutCells(b.lv), "");
    BackupTestRestoreRun run(*src, a);
    run.dlg.show();
    ASSERT_EQ(run.listed(), 2);
    EXPECT_EQ(backupTestCutCells(run.dlg.lv), "");
  }
}

TEST_F(BackupTest, RoundTripIntoAFreshDataDirectory) {
  KeScriptedAnswers answers;
  for (const char *password : {static_cast<const char *>(nullptr), "Geheim9"}) {
    for (bool lists : {true, false}) {
      SCOPED_TRACE(std::string(password ? "password " : "plain ") + (lists ? "lists" : "no lists"));
      const std::string a = backup(lists, password, answers);
      // The fresh installation: same user, a key ring without the companies,
      // another module and notice list and a setting of its own.
      Globals *g = globals.globals();
      keyringDelFirma(g->keyring, 1001);
      keyringDelFirma(g->keyring, 1002);
      BackupTestInstall dst(g, "kost", "3", "/home/ich/sich");
      if (password) backupTestPassword(answers, QString::fromLatin1(password));
      BackupTestRestoreRun run(dst, a);
      ASSERT_EQ(run.listed(), 2);
      EXPECT_EQ(run.dlg.lv->topLevelItem(0)->text(1), QStringLiteral("001001"));
      EXPECT_EQ(run.dlg.lv->topLevelItem(0)->text(2), QStringLiteral("Erste GmbH"));
      EXPECT_EQ(run.dlg.lv->topLevelItem(0)->text(3), QStringLiteral("Nein"));
      run.restoreAll();
      for (const char *fkn : {"001001", "001002"}) {
        auto want = backupTestTree(src->path(std::string("spool25/") + fkn));
        want.erase(".versteckt");
        EXPECT_EQ(backupTestTree(dst.path(std::string("spool25/") + fkn)), want) << fkn;
      }
      EXPECT_EQ(fs::exists(dst.path("archive/001001/202412/lohn.pdf")), lists);
      // The key ring file holds both companies with their keys.
      KeFixtureStack st;
      ke_xml_keyring *kr = keyringLoad(dst.kesa.datHome(), "ke", kBackupTestRingKey, g->cs_rd, st);
      ASSERT_NE(kr, nullptr) << st.text();
      ASSERT_NE(keyringGetFirma(kr, 1001), nullptr);
      ASSERT_NE(keyringGetFirma(kr, 1002), nullptr);
      EXPECT_STREQ(keyringGetFirma(kr, 1001)->data_key, key1.c_str());
      EXPECT_STREQ(keyringGetFirma(kr, 1002)->data_key, key2.c_str());
      EXPECT_STREQ(keyringGetFirma(kr, 1002)->fkn, "1002");
      ke_xml_keyring_free(kr);
      // The configuration takes the archive's modules and notices, keeps the rest.
      const ke_xml_config *c = dst.kesa.config();
      EXPECT_TRUE(ke_xml_config_module_is_active(c, 1001, "atz"));
      EXPECT_FALSE(ke_xml_config_module_is_active(c, 1001, "kost"));
      EXPECT_NE(ke_xml_config_cinfo_find(c->cinfo_list, 8), nullptr);
      EXPECT_EQ(ke_xml_config_cinfo_find(c->cinfo_list, 3), nullptr);
      EXPECT_STREQ(c->backup_dir, "/home/ich/sich");
      EXPECT_GT(dst.kesa.wrConfigCalls, 0);
      // The working state knows the companies, the tmp folder is empty.
      EXPECT_EQ(dst.kesa.spool()->getFirstFkn(true), 1001);
      EXPECT_TRUE(fs::is_empty(dst.path("tmp")));
      ASSERT_FALSE(dst.kesa.infos.empty());
      EXPECT_EQ(dst.kesa.infos.back().first, TEVQ_KESA_CINFO_RESTORE);
      // Put the companies back for the next backup.
      globals.addCompanyKey(1001, "Erste GmbH");
      keyringDelFirma(g->keyring, 1001);
      keyringAddFirma(g->keyring, 1001, key1.c_str(), "Erste GmbH");
      keyringDelFirma(g->keyring, 1002);
      keyringAddFirma(g->keyring, 1002, key2.c_str(), "Zweite KG");
    }
  }
}

// --- crafted archives ------------------------------------------------------------

// A folder to pack by hand: spool25 with one company, etc/module.xml and a
// key ring under password (fkns: the FKN texts of its entries).
void backupTestCraftTree(const std::string &root, Globals *g, const char *password,
                         const std::vector<std::string> &fkns, bool spool, bool ring) {
  if (spool) ke_write_file(root + "/spool25/001003/202412/firma.xml", "<FIRMA/>");
  ke_write_file(root + "/etc/module.xml", "");
  if (!ring) return;
  auto *kr = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  for (const std::string &f : fkns) {
    keyringAddFirma(kr, 1, "0123456789abcdef0123456789abcdef", "Dritte AG");
    xml2_list *last = kr->firma_list;
    while (last->next) last = last->next;
    auto *e = static_cast<ke_xml_key_firma *>(last->v);
    tev_free(e->fkn);
    e->fkn = tev_strdup(f.c_str());
  }
  KeFixtureStack st;
  EXPECT_EQ(keyringSaveFname((root + "/keyring.xml").c_str(), kr, tev_crypt_stream_md5_str(password),
                             g->cs_wr, st),
            0)
      << st.text();
  ke_xml_keyring_free(kr);
}

std::string backupTestZip(const std::string &root, const std::string &archive) {
  EXPECT_EQ(ke_run("cd '" + root + "' && zip -qr '" + archive + "' ."), 0);
  return archive;
}

bool backupTestShown(const KeScriptedAnswers &answers, const char *text) {
  for (const auto &s : answers.shown())
    if (s.text.contains(QString::fromLatin1(text))) return true;
  return false;
}

TEST_F(BackupTest, CraftedArchivesGiveTheirCodes) {
  KeTempDir work;
  Globals *g = globals.globals();
  const std::string notZip = work.file("kein.ke2");
  ke_write_file(notZip, "das ist kein ZIP");
  backupTestCraftTree(work.file("t3"), g, "Kalbrun", {"1003"}, false, true);
  backupTestCraftTree(work.file("t4"), g, "Kalbrun", {"1003"}, true, false);
  const struct {
    std::string archive;
    const char *message;
  } cases[] = {
      {notZip, "Die Datei konnte nicht geöffnet werden."},
      {backupTestZip(work.file("t3"), work.file("t3.ke2")), "(Verzeichnis spool25 fehlt.)"},
      {backupTestZip(work.file("t4"), work.file("t4.ke2")), "(fehlender Schlüsselbund)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    KeScriptedAnswers answers;
    BackupTestRestoreRun run(*src, c.archive);
    EXPECT_EQ(run.listed(), 0);
    EXPECT_TRUE(backupTestShown(answers, c.message));
    EXPECT_TRUE(run.dlg.pb_fname->isEnabled());  // another file can be chosen
    EXPECT_TRUE(fs::is_empty(src->path("tmp")));
  }
}

TEST_F(BackupTest, PasswordQuestionRepeatsUntilTheRightOne) {
  KeTempDir work;
  backupTestCraftTree(work.file("t"), globals.globals(), "Anderes1", {"1003"}, true, true);
  const std::string a = backupTestZip(work.file("t"), work.file("p.ke2"));
  KeScriptedAnswers answers;
  backupTestPassword(answers, QStringLiteral("falsch"));
  backupTestPassword(answers, QString());  // empty: the default again
  backupTestPassword(answers, QStringLiteral("Anderes1"));
  BackupTestRestoreRun run(*src, a);
  ASSERT_EQ(run.listed(), 1);
  EXPECT_EQ(run.dlg.lv->topLevelItem(0)->text(1), QStringLiteral("001003"));
  std::vector<int> codes;
  for (const auto &s : answers.shown()) {
    if (s.text.contains(QStringLiteral("ist mit einem Kennwort"))) codes.push_back(5);
    if (s.text.contains(QStringLiteral("mit diesem Kennwort nicht"))) codes.push_back(6);
  }
  EXPECT_EQ(codes, (std::vector<int>{5, 6, 5}));
}

// A backup password set under an earlier release with a character
// ISO-8859-1 lacks was keyed with a "?" in its place: the backup made so
// opens with the password typed as the clerk remembers it. A new backup
// refuses such a character and asks again.
TEST_F(BackupTest, APasswordSetEarlierWithACharacterLatin1LacksOpensTheBackupAsTyped) {
  KeScriptedAnswers answers;
  const std::string a = backup(false, "Lohn?2026", answers);
  ASSERT_TRUE(fs::exists(a));
  backupTestTypePassword(answers, QString::fromUtf16(u"Lohn€2026"));
  BackupTestRestoreRun run(*src, a);
  EXPECT_EQ(run.listed(), 2);
  EXPECT_EQ(answers.pending(), 0u);

  const std::string refused = src->path("backup/neu.ke2");
  tevqKesaBackup dlg(&src->kesa);
  backupTestShow(dlg);
  backupTestChooseFile(dlg, answers, refused);
  EXPECT_TRUE(ke_set_checked(dlg.cb_fl_crypt, true));
  backupTestTypePassword(answers, QString::fromUtf16(u"Lohn€2026"));
  answers.answer(1);                      // the refusal, read
  answers.answer(QDialog::Rejected);      // the question again, cancelled
  const size_t before = answers.shown().size();
  EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("Starten")));
  ASSERT_EQ(answers.shown().size(), before + 3);
  const QString shown =
      QTextDocumentFragment::fromHtml(answers.shown()[before + 1].text).toPlainText();
  const QString named = QString::fromUtf16(u"nicht aufnehmen kann: „€“");
  EXPECT_TRUE(shown.contains(named)) << shown.toStdString();
  EXPECT_TRUE(answers.shown()[before + 2].text.contains(QStringLiteral("Wählen Sie ein Kennwort")));
  EXPECT_FALSE(dlg.worker()->isRunning());
  EXPECT_FALSE(fs::exists(refused));
}

TEST_F(BackupTest, UnsafeMembersAndNumbersAreRefused) {
  KeTempDir work;
  // Members that reach outside the tree, written with Python's zipfile.
  const std::string script = work.file("craft.py");
  ke_write_file(script,
                "import sys, zipfile\n"
                "def mk(name, members):\n"
                "    with zipfile.ZipFile(name, 'w') as z:\n"
                "        for n, data, link in members:\n"
                "            i = zipfile.ZipInfo(n)\n"
                "            if link: i.external_attr = (0o120777 << 16); i.create_system = 3\n"
                "            z.writestr(i, data)\n"
                "d = sys.argv[1]\n"
                "mk(d + '/up.ke2', [('./spool25/', '', 0), ('../evil.txt', 'x', 0)])\n"
                "mk(d + '/abs.ke2', [('./spool25/', '', 0), (d + '/abs-evil.txt', 'x', 0)])\n"
                "mk(d + '/link.ke2', [('./spool25/001009', d, 1), ('./spool25/001009/evil.txt', 'x', 0)])\n");
  ASSERT_EQ(ke_run("python3 '" + script + "' '" + work.str() + "'"), 0);
  for (const char *name : {"up.ke2", "abs.ke2", "link.ke2"}) {
    SCOPED_TRACE(name);
    KeScriptedAnswers answers;
    BackupTestRestoreRun run(*src, work.file(name));
    EXPECT_EQ(run.listed(), 0);
    EXPECT_TRUE(backupTestShown(answers, "Die Datei konnte nicht geöffnet werden."));
  }
  EXPECT_FALSE(fs::exists(src->path("evil.txt")));
  EXPECT_FALSE(fs::exists(src->path("tmp/evil.txt")));
  EXPECT_FALSE(fs::exists(work.file("abs-evil.txt")));
  EXPECT_FALSE(fs::exists(work.file("evil.txt")));
  EXPECT_TRUE(fs::is_empty(src->path("tmp")));
  // A key ring entry whose number is a path is not offered.
  backupTestCraftTree(work.file("t"), globals.globals(), "Kalbrun", {"../x", "1003", "1234567"},
                      true, true);
  fs::create_directories(work.file("t/spool25/../x"));
  // Hidden members of a company folder stay behind, as with a copy.
  ke_write_file(work.file("t/spool25/001003/.versteckt"), "hidden");
  ke_write_file(work.file("t/spool25/001003/202412/.restore-x/.key"), "001003 x ke\n");
  const std::string a = backupTestZip(work.file("t"), work.file("fkn.ke2"));
  KeScriptedAnswers answers;
  BackupTestRestoreRun run(*src, a);
  ASSERT_EQ(run.listed(), 1);
  EXPECT_EQ(run.dlg.lv->topLevelItem(0)->text(1), QStringLiteral("001003"));
  run.restoreAll();
  EXPECT_TRUE(fs::exists(src->path("spool25/001003/202412/firma.xml")));
  EXPECT_FALSE(fs::exists(src->path("x")));
  EXPECT_FALSE(fs::exists(src->path("spool25/001003/.versteckt")));
  EXPECT_FALSE(fs::exists(src->path("spool25/001003/202412/.restore-x")));
  EXPECT_TRUE(fs::is_empty(src->path("tmp")));
}

// --- failures and cancels ------------------------------------------------------------

TEST_F(BackupTest, FailureInTheSecondCompanyLeavesTheFirstRestored) {
  KeScriptedAnswers answers;
  const std::string a = backup(true, nullptr, answers);
  Globals *g = globals.globals();
  keyringDelFirma(g->keyring, 1001);
  BackupTestInstall dst(g, "kost", "3", "/x");
  // The second company is there already, with data of its own.
  ke_write_file(dst.path("spool25/001002/202401/alt.xml"), "alt");
  const auto before = backupTestTree(dst.path("spool25/001002"));
  tevqKesaRestoreWorker::setFailpoint(
      [](const char *step, const std::string &fkn) { return !strcmp(step, "copy") && fkn == "001002"; });
  {
    BackupTestRestoreRun run(dst, a);
    run.restoreAll();
  }
  tevqKesaRestoreWorker::setFailpoint(nullptr);
  auto want = backupTestTree(src->path("spool25/001001"));
  EXPECT_EQ(backupTestTree(dst.path("spool25/001001")), want);
  EXPECT_EQ(backupTestTree(dst.path("spool25/001002")), before);
  KeFixtureStack st;
  ke_xml_keyring *kr = keyringLoad(dst.kesa.datHome(), "ke", kBackupTestRingKey, g->cs_rd, st);
  ASSERT_NE(kr, nullptr) << st.text();
  ASSERT_NE(keyringGetFirma(kr, 1001), nullptr);  // the first company is readable
  EXPECT_STREQ(keyringGetFirma(kr, 1001)->data_key, key1.c_str());
  ke_xml_keyring_free(kr);
  EXPECT_TRUE(fs::is_empty(dst.path("tmp")));
  for (const auto &e : fs::directory_iterator(dst.path("spool25")))  // no staging left
    EXPECT_NE(e.path().filename().string().rfind(".restore-", 0), 0u) << e.path();
}

// A clerk of a shared data directory replaced a company's unpacked folder,
// while the restore ran, by a link to a folder elsewhere: the restore takes
// neither the link nor what it points at into the data directory, and leaves
// that folder as it was; also on a file server (FUSE).
TEST_F(BackupTest, ALinkPlantedInTheUnpackedArchiveIsNotRestored) {
  KeScriptedAnswers answers;
  const std::string a = backup(false, nullptr, answers);
  Globals *g = globals.globals();
  for (bool onFuse : {false, true}) {
    SCOPED_TRACE(onFuse ? "on FUSE" : "shared");
    BackupTestInstall dst(g, "kost", "3", "/x");
    std::unique_ptr<KeFuseMount> mount;
    if (onFuse) {
      const std::string store = std::string(dst.kesa.datHome()) + "-store";
      fs::rename(dst.kesa.datHome(), store);
      mount = std::make_unique<KeFuseMount>(store, dst.kesa.datHome());
      if (!mount->mounted()) {
        std::cout << "[ SKIPPED  ] on FUSE: " << mount->why() << "\n";
        continue;
      }
    }
    ASSERT_EQ(chmod(dst.kesa.datHome(), 02770), 0);
    ASSERT_EQ(tev_file_share_set_dir(dst.kesa.datHome(), nullptr), 0);
    KeTempDir elsewhere;
    ASSERT_TRUE(ke_write_file(elsewhere.file("001002/202412/info.xml"), "outside"));
    const std::string target = elsewhere.file("001002");
    const std::string tmp = dst.path("tmp");
    tevqKesaRestoreWorker::setFailpoint([&](const char *step, const std::string &fkn) {
      if (strcmp(step, "copy") != 0 || fkn != "001002") return false;
      for (const auto &e : fs::directory_iterator(tmp)) {
        const fs::path unpacked = e.path() / "spool25" / fkn;
        if (!fs::is_directory(unpacked) || fs::is_symlink(unpacked)) continue;
        fs::remove_all(unpacked);
        fs::create_directory_symlink(target, unpacked);
      }
      return false;
    });
    {
      BackupTestRestoreRun run(dst, a);
      run.restoreAll();
    }
    tevqKesaRestoreWorker::setFailpoint(nullptr);
    tev_file_share_reset();
    EXPECT_FALSE(fs::is_symlink(dst.path("spool25/001002")));
    EXPECT_NE(ke_read_file(dst.path("spool25/001002/202412/info.xml")), "outside");
    EXPECT_EQ(ke_read_file(elsewhere.file("001002/202412/info.xml")), "outside");
    EXPECT_EQ(backupTestTree(dst.path("spool25/001001")),
              backupTestTree(src->path("spool25/001001")));
  }
}

// A company the run cannot bring in whole leaves the key ring as it was: a
// move that fails before any folder moved puts the key entry back, and a
// changed key is refused while the archive lacks a folder the data directory
// has. The dialog reports the failure; the other company goes in with the
// folder modes of the data directory.
TEST_F(BackupTest, CompanyNotBroughtInKeepsItsKeyAndData) {
  KeScriptedAnswers answers;
  const std::string a = backup(true, nullptr, answers);  // no archive folder of 1002
  const std::string own = "ffeeddccbbaa99887766554433221100";
  const mode_t mask = umask(0);
  umask(mask);
  for (bool failMove : {true, false}) {
    SCOPED_TRACE(failMove ? "move fails" : "lists would stay under the old key");
    Globals *g = globals.globals();
    keyringDelFirma(g->keyring, 1001);
    keyringDelFirma(g->keyring, 1002);
    keyringAddFirma(g->keyring, 1002, own.c_str(), "Eigene KG");
    BackupTestInstall dst(g, "kost", "3", "/x");
    ke_write_file(dst.path("spool25/001002/202401/alt.xml"), "alt");
    if (!failMove) ke_write_file(dst.path("archive/001002/202401/alt.pdf"), "%PDF alt");
    const auto before = backupTestTree(dst.path("spool25/001002"));
    tevqKesaRestoreWorker::setFailpoint([failMove](const char *step, const std::string &fkn) {
      return failMove && !strcmp(step, "rename") && fkn == "001002";
    });
    int result = -1;
    {
      BackupTestRestoreRun run(dst, a);
      run.restoreAll();
      result = run.dlg.result();
    }
    tevqKesaRestoreWorker::setFailpoint(nullptr);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(backupTestTree(dst.path("spool25/001002")), before);
    EXPECT_EQ(fs::exists(dst.path("archive/001002/202401/alt.pdf")), !failMove);
    ASSERT_NE(keyringGetFirma(g->keyring, 1002), nullptr);
    EXPECT_EQ(std::string(keyringGetFirma(g->keyring, 1002)->data_key), own);
    KeFixtureStack st;
    ke_xml_keyring *kr = keyringLoad(dst.kesa.datHome(), "ke", kBackupTestRingKey, g->cs_rd, st);
    ASSERT_NE(kr, nullptr) << st.text();
    ASSERT_NE(keyringGetFirma(kr, 1002), nullptr);
    EXPECT_EQ(std::string(keyringGetFirma(kr, 1002)->data_key), own);
    ASSERT_NE(keyringGetFirma(kr, 1001), nullptr);
    EXPECT_STREQ(keyringGetFirma(kr, 1001)->data_key, key1.c_str());
    ke_xml_keyring_free(kr);
    for (const char *kind : {"spool25", "archive"})
      for (const auto &e : fs::directory_iterator(dst.path(kind)))  // no staging left
        EXPECT_NE(e.path().filename().string().rfind(".restore-", 0), 0u) << e.path();
    // The company that went in has the modes of a folder the data directory makes.
    for (const char *f : {"spool25/001001", "archive/001001", "archive/001001/202412"}) {
      struct stat sb;
      ASSERT_EQ(stat(dst.path(f).c_str(), &sb), 0) << f;
      EXPECT_EQ(sb.st_mode & 0777, 0777 & ~mask) << f;
    }
    keyringDelFirma(g->keyring, 1002);
    keyringAddFirma(g->keyring, 1002, key2.c_str(), "Zweite KG");
  }
}

// Cancels after a number of questions.
class BackupTestCancelWorker : public tevqKesaBackupWorker {
 public:
  BackupTestCancelWorker(QObject *receiver, int after) : tevqKesaBackupWorker(receiver, "Kalbrun"), after_(after) {}
  bool hasCanceled() override { return ++asked_ > after_; }

 private:
  int after_;
  int asked_ = 0;
};

// Records the events of a run.
class BackupTestEvents : public QObject {
 public:
  bool event(QEvent *e) override {
    const int t = static_cast<int>(e->type());
    if (t < 1001 || t > 1003) return QObject::event(e);
    auto *be = static_cast<tevqKesaBackupEvent *>(e);
    if (t == 1001) finished++;
    if (t == 1002) (be->value() >= 0 ? total : steps) += be->value();
    return true;
  }
  int finished = 0, total = 0, steps = 0;
};

tevqKesaBackupJob backupTestJob(const BackupTestInstall &in, const std::string &fname,
                                const std::string &k1, const std::string &k2) {
  tevqKesaBackupJob job;
  job.datHome = in.kesa.datHome();
  job.fname = fname;
  job.companies = {{"001001", "Erste GmbH", k1, true}, {"001002", "Zweite KG", k2, true}};
  return job;
}

TEST_F(BackupTest, CancelMidCopyLeavesNoArchiveAndNoTree) {
  const std::string name = src->path("backup/cancel.ke2");
  BackupTestEvents events;
  BackupTestCancelWorker w(&events, 6);
  w.setJob(backupTestJob(*src, name, key1, key2));
  EXPECT_EQ(w.backup(), 1);
  EXPECT_FALSE(fs::exists(name));
  EXPECT_TRUE(fs::is_empty(src->path("tmp")));
}

TEST_F(BackupTest, OneCompletionPerRunAndTheArchiveStepIsWorth64) {
  const std::string name = src->path("backup/events.ke2");
  BackupTestEvents events;
  tevqKesaBackupWorker w(&events, "Kalbrun");
  w.setJob(backupTestJob(*src, name, key1, key2));
  w.start();
  w.wait();
  QCoreApplication::sendPostedEvents(&events);
  EXPECT_EQ(events.finished, 1);
  int copied = 0;
  for (const char *f : {"spool25/001001", "spool25/001002", "archive/001001"})
    for (const auto &e : fs::recursive_directory_iterator(src->path(f)))
      if (e.is_regular_file() && e.path().filename().string()[0] != '.') copied++;
  EXPECT_EQ(events.steps, -(copied + 64));
  EXPECT_GE(events.total, copied);  // the etc folder is counted once per company
  EXPECT_TRUE(fs::exists(name));
}

TEST_F(BackupTest, NoPortalPassDuringARestoreRun) {
  KeScriptedAnswers answers;
  const std::string a = backup(false, nullptr, answers);
  tevqKesaPortalState *portal = src->kesa.portalState();
  BackupTestRestoreRun run(*src, a);
  ASSERT_EQ(run.listed(), 2);
  ASSERT_TRUE(portal->beginPass());  // a pass is under way when the run starts
  run.start();
  // The run waits for the pass; meanwhile no new pass may begin.
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_FALSE(run.dlg.finished());
  portal->endPass();
  EXPECT_FALSE(portal->beginPass());
  EXPECT_TRUE(backupTestWait([&] { return run.dlg.finished(); }));
  EXPECT_TRUE(portal->beginPass());  // released after the run
  portal->endPass();
  EXPECT_TRUE(fs::is_empty(src->path("tmp")));
}

TEST(BackupPasswordTest, DefaultComesFromTheSettingsFile) {
  KeTempDir home;
  EXPECT_EQ(tevq_kesa_backup_default_password(home.str().c_str()), "Kalbrun");
  ke_write_file(home.file("etc/kesa.ini"), "[crypt]\nDEFAULT_BACKUP_PASSWORD=Anders7\n");
  EXPECT_EQ(tevq_kesa_backup_default_password(home.str().c_str()), "Anders7");
}

}  // namespace

// A backup killed while it writes its archive into a folder of the user's
// choice (here outside the data directory) leaves the partial archive there;
// the mark it left in the backup folder lets the next start that holds the
// data directory alone remove it.
TEST_F(BackupTest, KilledWhileWritingTheArchiveLeavesWhatTheNextStartRemoves) {
  // Lists that do not compress: the archive takes a while to write.
  std::string noise(8u << 20, '\0');
  for (size_t i = 0; i < noise.size(); ++i)
    noise[i] = static_cast<char>((i * 2654435761u) >> 13);
  ASSERT_TRUE(ke_write_file(src->path("archive/001001/202412/gross.pdf"), noise));
  KeTempDir usb;
  const std::string name = usb.file("sicherung.ke2");
  tevqKesaBackupJob job = backupTestJob(*src, name, key1, key2);
  job.archive = true;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    tevqKesaBackupWorker w(nullptr, "Kalbrun");
    w.setJob(job);
    w.backup();
    _exit(0);
  }
  // Killed as soon as the archive's temporary file appears.
  std::string partial;
  for (int i = 0; i < 60000 && partial.empty(); ++i) {
    for (const auto &e : fs::directory_iterator(usb.path()))
      if (e.path().filename().string().rfind("sicherung.ke2~", 0) == 0) partial = e.path();
    if (partial.empty()) usleep(500);
  }
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(partial.empty()) << "the archive was not written";
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(fs::exists(partial));
  EXPECT_FALSE(fs::exists(name));
  EXPECT_FALSE(fs::is_empty(src->path("backup")));  // the mark

  KeFixtureStack st;
  EXPECT_GE(keDatHomeCleanupWriteFolders(src->kesa.datHome(), nullptr, st), 1) << st.text();
  EXPECT_FALSE(fs::exists(partial));
  EXPECT_TRUE(fs::is_empty(usb.path()));
  EXPECT_TRUE(fs::is_empty(src->path("backup")));
}
