#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common_xml.h"
#include "firma_files.h"
#include "globals.h"
#include "ke_app_env.h"
#include "ke_gui_app.h"
#include "ke_sample.h"
#include "ke_scripted_answers.h"
#include "ke_xml_config.h"
#include "ke_xml_config_module.h"
#include "ke_xml_firma.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaLogin.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"

namespace fs = std::filesystem;

namespace {

std::string stack_text(const tev_el_estack *s) {
  char *t = tev_err_join(s, "\n");
  std::string r = t ? t : "";
  tev_free(t);
  return r;
}

// The lines on the application's error stack and the process-wide one.
std::string app_errors() {
  std::string r = stack_text(wd_err_anchor());
  if (tevQApplication *app = tevQApplication::instance()) r += "\n" + stack_text(app->estack());
  return r;
}

void clear_errors() {
  tev_err_clear(wd_err_anchor());
  if (tevQApplication *app = tevQApplication::instance()) tev_err_clear(app->estack());
}

void write_text(const std::string &path, const std::string &text) {
  FILE *f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

// A logged-in working state over the sample company 100 (01/2025) and a
// second company 200 without key-ring entry for the user.
class Firma : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    clear_errors();
    ke_sample_writer w(env.dataDir(), KE_REFERENCE_DIR);
    ASSERT_EQ(w.writeFolders(st), 0) << stack_text(st);
    ASSERT_EQ(w.writeCompany(ke_sample_default_company(), st), 0) << stack_text(st);
    ASSERT_EQ(w.writeUser({"ke", "Administrator", "", {100}}, st), 0) << stack_text(st);
    key100 = w.companyKey(100);
  }
  void TearDown() override {
    tev_err_free(st);
    clear_errors();
  }
  std::unique_ptr<tevqKesaState> start(bool lockModule = true) {
    ke_start_params p;
    p.ke_home = KeAppEnv::programDir();
    auto s = std::make_unique<tevqKesaState>(p, nullptr);
    bool missing, empty;
    QString text;
    EXPECT_EQ(s->setDatHome(QString::fromStdString(env.dataDir()), &missing, &empty, &text), 0);
    EXPECT_EQ(s->loadSettings(st), 0) << stack_text(st);
    EXPECT_EQ(s->loadConfig(st), 0) << stack_text(st);
    EXPECT_EQ(s->loadGlobalData(st), 0) << stack_text(st);
    EXPECT_EQ(s->loadUserInfo(st), 0) << stack_text(st);
    {
      tevqKesaLogin login(s.get(), s->userInfoList());
      EXPECT_TRUE(login.tryDefault()) << stack_text(st);
    }
    EXPECT_EQ(s->openSpool(st), 0) << stack_text(st);
    if (lockModule) ke_xml_config_module_enable(s->config(), -1, "fkn_lock");
    s->setCurrent(100, 2025, 1);
    return s;
  }
  std::string lockFile() const { return env.dataDir() + "/spool25/000100/lock"; }
  std::string firmaFile() const { return env.dataDir() + "/spool25/000100/202501/000000f.xml"; }

  KeAppEnv env;
  tev_el_estack *st = tev_err_new();
  std::string key100;
};

TEST_F(Firma, LoadTakesTheLockWithTheOwnIdAndFreeReleasesIt) {
  auto s = start();
  EXPECT_EQ(s->fknLocked(), -1);
  EXPECT_STREQ(s->lockFilePath(100), lockFile().c_str());
  EXPECT_STREQ(s->currentFirmaPath(), firmaFile().c_str());
  ASSERT_EQ(s->loadFirma(false), 0) << app_errors();
  ASSERT_NE(s->currentFirma(), nullptr);
  EXPECT_STREQ(s->currentFirma()->firma, "Muster GmbH");
  // The lock file holds the process id and nothing else.
  EXPECT_EQ(ke_app_read(lockFile()), std::to_string(getpid()));
  struct stat sb;
  ASSERT_EQ(stat(lockFile().c_str(), &sb), 0);
  // The other users of a shared data directory read who holds the company;
  // only its holder writes the file.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(sb.st_mode & 0777, 0644u & ~mask);
  EXPECT_EQ(s->fknLocked(), 100);
  EXPECT_FALSE(s->isReadOnly());
  // Files of the older cipher are written back only for the locked company.
  EXPECT_TRUE(tevqKesaState::mayWriteFkn(100));
  EXPECT_TRUE(tevqKesaState::mayWriteFkn(KE_COMMON_READWRITE_PARSE_FKN_INFO));
  EXPECT_FALSE(tevqKesaState::mayWriteFkn(200));
  // Loading again keeps the own lock.
  ASSERT_EQ(s->loadFirma(true), 0) << app_errors();
  EXPECT_EQ(s->fknLocked(), 100);

  s->freeFirma();
  EXPECT_EQ(s->currentFirma(), nullptr);
  EXPECT_FALSE(fs::exists(lockFile()));
  EXPECT_EQ(s->fknLocked(), -1);
  EXPECT_FALSE(tevqKesaState::mayWriteFkn(100));
}

// Our lock file was removed (the lock broken from elsewhere) and another
// program took the company since: releasing ours must leave its lock alone,
// at a change of company as at the end of the program.
TEST_F(Firma, ReleasingLeavesTheLockOfAnotherProgram) {
  const std::string other = std::to_string(getppid());
  {
    auto s = start();
    ASSERT_EQ(s->loadFirma(false), 0) << app_errors();
    ASSERT_EQ(s->fknLocked(), 100);
    fs::remove(lockFile());
    write_text(lockFile(), other);
    s->freeFirma();
    EXPECT_EQ(s->fknLocked(), -1);
    EXPECT_EQ(ke_app_read(lockFile()), other);
    EXPECT_EQ(app_errors().find("fails"), std::string::npos) << app_errors();
    // Taken again by us, then lost again: the end of the program.
    fs::remove(lockFile());
    ASSERT_EQ(s->loadFirma(false), 0) << app_errors();
    ASSERT_EQ(s->fknLocked(), 100);
    fs::remove(lockFile());
    write_text(lockFile(), other);
  }
  EXPECT_EQ(ke_app_read(lockFile()), other);
}

TEST_F(Firma, WithoutTheLockModuleNoLockFileIsReadOrWritten) {
  auto s = start(false);
  // A lock file of another program is not even looked at.
  write_text(lockFile(), "");
  ASSERT_EQ(s->loadFirma(false), 0) << app_errors();
  EXPECT_EQ(s->fknLocked(), -1);
  EXPECT_FALSE(s->isReadOnly());
  EXPECT_EQ(ke_app_read(lockFile()), "");
  EXPECT_FALSE(tevqKesaState::mayWriteFkn(100));
}

TEST_F(Firma, TheLockFileContentDecidesWhoHoldsTheCompany) {
  const struct {
    std::string content;
    int rc;           // loadFirma
    int locked;       // fknLocked afterwards
    const char *err;  // text on the error stack
  } cases[] = {
      {std::to_string(getpid()), 0, 100, nullptr},  // left by an earlier run with the same id
      {std::to_string(getppid()), 0, 0, nullptr},   // another running program
      {"abc", 0, 0, nullptr},                       // not a number: held by another
      {"", 1, -1, "unexpected EOF"},                // empty: cannot be loaded
  };
  auto s = start();
  for (const auto &c : cases) {
    clear_errors();
    write_text(lockFile(), c.content);
    EXPECT_EQ(s->loadFirma(false), c.rc) << c.content;
    EXPECT_EQ(s->fknLocked(), c.locked) << c.content;
    EXPECT_EQ(s->isReadOnly(), c.locked == 0) << c.content;
    if (c.err) {
      EXPECT_NE(app_errors().find(c.err), std::string::npos) << app_errors();
    }
    if (c.rc == 0) {
      EXPECT_NE(s->currentFirma(), nullptr);
    }
    // The file of another holder stays as it is.
    if (c.locked == 0) {
      s->freeFirma();
      EXPECT_EQ(ke_app_read(lockFile()), c.content);
    }
    s->freeFirma();
    fs::remove(lockFile());
  }
}

TEST_F(Firma, SecondProgramOpensReadOnlyAndGetsTheCompanyWhenTheFirstCloses) {
  auto s = start();
  int up[2], down[2];
  ASSERT_EQ(pipe(up), 0);
  ASSERT_EQ(pipe(down), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The first program: takes the company, waits, closes it.
    char c = s->loadFirma(false) == 0 && s->fknLocked() == 100 ? 'y' : 'n';
    if (write(up[1], &c, 1) != 1) _exit(2);
    if (read(down[0], &c, 1) != 1) _exit(2);
    s->freeFirma();
    _exit(fs::exists(lockFile()) ? 1 : 0);
  }
  char c = 0;
  ASSERT_EQ(read(up[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(ke_app_read(lockFile()), std::to_string(child));
  ASSERT_EQ(s->loadFirma(false), 0) << app_errors();
  EXPECT_EQ(s->fknLocked(), 0);
  EXPECT_TRUE(s->isReadOnly());
  EXPECT_NE(s->currentFirma(), nullptr);
  int pid = 0;
  EXPECT_EQ(s->isFirmaLocked(100, &pid), 0);
  EXPECT_EQ(pid, child);
  // A save through the working state (as the company's pages make it) does
  // not reach the company the other program holds.
  const std::string before = ke_app_read(firmaFile());
  ke_xml_set_text(&s->currentFirma()->firma, "Fremd GmbH");
  EXPECT_EQ(s->saveFirmaXML(0), 1);
  EXPECT_NE(app_errors().find("locked by another program"), std::string::npos) << app_errors();
  clear_errors();
  EXPECT_EQ(ke_app_read(firmaFile()), before);

  c = 'q';
  ASSERT_EQ(write(down[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {up[0], up[1], down[0], down[1]}) close(fd);

  // The next load (a change of company or period) takes the free lock.
  ASSERT_EQ(s->loadFirma(false), 0) << app_errors();
  EXPECT_EQ(s->fknLocked(), 100);
  EXPECT_FALSE(s->isReadOnly());
  EXPECT_EQ(ke_app_read(lockFile()), std::to_string(getpid()));
}

TEST_F(Firma, ALockFileThatCannotBeRemovedIsReportedAndStaysHeld) {
  auto s = start();
  ASSERT_EQ(s->loadFirma(false), 0) << app_errors();
  // Something the system refuses to unlink stands where the lock file was.
  fs::remove(lockFile());
  fs::create_directories(lockFile() + "/x");
  KeScriptedAnswers answers;
  answers.answer(1).answer(1);
  s->freeFirma();
  std::string shown;
  for (const auto &d : answers.shown()) shown += d.text.toStdString();
  EXPECT_NE((shown + app_errors()).find("unlockFirma() fails"), std::string::npos)
      << shown << app_errors();
  EXPECT_EQ(s->fknLocked(), 100);
  EXPECT_TRUE(tevqKesaState::mayWriteFkn(100));
  // Another company cannot be taken while the old lock is not released.
  s->setCurrent(200, 2025, 1);
  EXPECT_EQ(s->loadFirma(false), 1);
  fs::remove_all(lockFile());
  s->setCurrent(100, 2025, 1);
  s->freeFirma();
  EXPECT_EQ(s->fknLocked(), -1);
}

TEST_F(Firma, BreakingTheLockOfAnotherProgramFreesTheCompany) {
  auto s = start();
  write_text(lockFile(), std::to_string(getppid()));
  ASSERT_EQ(s->loadFirma(false), 0);
  EXPECT_EQ(s->fknLocked(), 0);
  s->breakFirmaLock();
  EXPECT_FALSE(fs::exists(lockFile()));
  EXPECT_EQ(s->fknLocked(), -1);
  ASSERT_EQ(s->loadFirma(false), 0);
  EXPECT_EQ(s->fknLocked(), 100);
}

TEST_F(Firma, SaveWritesTheCurrentPeriodAndSignals) {
  auto s = start();
  ASSERT_EQ(s->loadFirma(false), 0) << app_errors();
  ke_xml_set_text(&s->currentFirma()->firma, "Neu GmbH");
  int signalled = -1;
  QObject::connect(s.get(), &tevqKesaIf::firmaChanged, [&](int n) { signalled = n; });
  ASSERT_EQ(s->saveFirmaXML(7), 0) << app_errors();
  EXPECT_EQ(signalled, 7);
  ke_xml_firma *doc = parseFirma(firmaFile().c_str(), 100, st);
  ASSERT_NE(doc, nullptr) << stack_text(st);
  EXPECT_STREQ(doc->firma->firma, "Neu GmbH");
  ke_xml_firma_free(doc);
}

int fail_notes(const char *path) { return strstr(path, "notes") || strstr(path, "000000f") ? 1 : 0; }

TEST_F(Firma, NewKeyReEnciphersAllOrNothing) {
  auto s = start();
  ke_xml_keyring *ring = s->globals()->keyring;
  std::string ringFile = keyringFname(env.dataDir().c_str(), "ke");
  auto stamp = [&] { return fs::last_write_time(ringFile); };

  // The key the company has: nothing written.
  auto before = stamp();
  bool created = true;
  EXPECT_EQ(s->setNewKey(100, key100.c_str(), "Muster GmbH", &created), 0);
  EXPECT_FALSE(created);
  EXPECT_EQ(stamp(), before);

  // A failing file: every file keeps the old key, and so does the key ring.
  const std::string key2 = "0123456789abcdef0123456789abcdef";
  tevqKesaSpoolSetRekeyHook(fail_notes);
  EXPECT_EQ(s->setNewKey(100, key2.c_str(), "Muster GmbH", &created), 1);
  tevqKesaSpoolSetRekeyHook(nullptr);
  EXPECT_NE(app_errors().find("setNewKey() fails"), std::string::npos) << app_errors();
  EXPECT_STREQ(keyringGetFirma(ring, 100)->data_key, key100.c_str());
  ASSERT_EQ(s->loadFirma(false), 0) << app_errors();
  s->freeFirma();

  // A new key: the files are read with it afterwards.
  EXPECT_EQ(s->setNewKey(100, key2.c_str(), "Muster GmbH", &created), 0) << app_errors();
  EXPECT_FALSE(created);
  EXPECT_STREQ(keyringGetFirma(ring, 100)->data_key, key2.c_str());
  ASSERT_EQ(s->loadFirma(false), 0) << app_errors();
  EXPECT_STREQ(s->currentFirma()->firma, "Muster GmbH");
  s->freeFirma();

  // A company without key-ring entry gets its first key.
  keyringDelFirma(ring, 100);
  EXPECT_EQ(s->setNewKey(100, key2.c_str(), "Muster GmbH", &created), 0) << app_errors();
  EXPECT_TRUE(created);
  ASSERT_NE(keyringGetFirma(ring, 100), nullptr);
  EXPECT_STREQ(keyringGetFirma(ring, 100)->data_key, key2.c_str());
  ASSERT_EQ(s->loadFirma(false), 0) << app_errors();
  EXPECT_STREQ(s->currentFirma()->firma, "Muster GmbH");
}

}  // namespace
