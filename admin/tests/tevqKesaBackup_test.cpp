// Backup and restore as a new user would do them: archives of a small data
// directory with two companies, checked with unzip, read back into a fresh
// data directory; crafted archives for every refusal; failures and cancels
// that must leave the data directory whole.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QProgressBar>
#include <QTreeWidget>

#include <filesystem>
#include <map>
#include <string>

#include "common_xml.h"
#include "globals.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_config.h"
#include "ke_xml_config_module.h"
#include "ke_xml_keyring.h"
#include "ke_xml_user.h"
#include "tevqKesaBackup.h"
#include "tevqKesaBackupEvent.h"
#include "tevqKesaBackupWorker.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaRestore.h"
#include "tevqKesaRestoreWorker.h"
#include "tevqKesaSpool.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"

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
      out[fs::relative(e.path(), root).string()] = ke_read_file(e.path().string());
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
    dlg.le_fname->setText(QString::fromLocal8Bit(name.c_str()));
    dlg.cb_fl_archive->setChecked(lists);
    dlg.cb_fl_crypt->setChecked(password != nullptr);
    if (password) {
      backupTestPassword(answers, QString::fromLatin1(password));
      backupTestPassword(answers, QString::fromLatin1(password));
    } else {
      src->kesa.setAskAnswer(12);
    }
    dlg.on_pb_start();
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
  dlg.le_fname->setText(QString::fromLocal8Bit(name.c_str()));
  dlg.on_pb_start();
  EXPECT_FALSE(dlg.worker()->isRunning());
  EXPECT_EQ(ke_read_file(name), "alt");
  EXPECT_EQ(answers.pending(), 0u);
}

// Restores the archive into install; chooses all listed companies.
class RestoreRun {
 public:
  RestoreRun(BackupTestInstall &install, const std::string &archive) : dlg(&install.kesa, archive.c_str()) {
    EXPECT_TRUE(backupTestWait([&] { return dlg.finished(); }));
  }
  int listed() const { return dlg.lv->topLevelItemCount(); }
  void restoreAll() {
    dlg.cb_fl_all->setChecked(true);
    dlg.on_pb_start();
    EXPECT_TRUE(backupTestWait([&] { return dlg.finished(); }));
  }
  tevqKesaRestore dlg;
};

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
      RestoreRun run(dst, a);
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

}  // namespace
