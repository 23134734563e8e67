/*
 * Tests the working state over real folders: the configuration and its UUID, the window list, the
 * check of the data directory, free space, company numbers, the error report and the service
 * addresses, and after these the lock that admits one instance per user. Most tests take a state
 * from WorkingState::make(), which prepares the folders, the log and the settings but leaves the
 * configuration to the test. What must survive on disk is read back by a second state over the
 * same directory. Failures are collected on an error stack owned by the test, while the directory
 * checks use the stack behind wd_err_anchor().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>

#include "common_xml.h"
#include "ke_account.h"
#include "ke_app_env.h"
#include "ke_instance_lock.h"
#include "ke_xml_config.h"
#include "ke_xml_config_module.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaState.h"

namespace fs = std::filesystem;

namespace {

// Owns an error stack for one scope and frees it at the end, also when an ASSERT leaves the test
// early. Hand it on by reference or pass its s: a copy would free the same stack a second time.
struct StackState {
  tev_el_estack *s = tev_err_new();
  ~StackState() { tev_err_free(s); }
  std::string text() const {
    char *t = tev_err_join(s, "\n");
    std::string r = t ? t : "";
    tev_free(t);
    return r;
  }
};

// Each test has its own data directory, error stack and exit code. The states a test makes point
// to exitCode, so they must be gone before the fixture is; a local unique_ptr in the test body
// ensures that.
class WorkingState : public ::testing::Test {
 protected:
  // A state over a fresh data directory (etc and spool25).
  tevqKesaState *make(int runMode = RUN_MODE_NONE, const std::string &config = {}) {
    // The caller owns the returned state. Both folders must exist before setDatHome(), which
    // refuses a directory without them. A second call over the same directory keeps its files, and
    // the tests use this to read back what an earlier state wrote.
    fs::create_directories(env.dataDir() + "/etc");
    fs::create_directories(env.dataDir() + "/spool25");
    ke_start_params p;
    p.ke_home = KeAppEnv::programDir();
    p.ke_dat_home = env.dataDir();
    p.run_mode = runMode;
    p.config_fname = config;
    auto *s = new tevqKesaState(p, &exitCode);
    bool missing, empty;
    QString text;
    // A function that returns a value cannot use ASSERT, so a failed step is reported here and the
    // state is returned all the same.
    EXPECT_EQ(s->setDatHome(QString::fromStdString(env.dataDir()), &missing, &empty, &text), 0);
    // The log can be opened only now, because datHome() gets its value from setDatHome().
    s->programLog().open(s->datHome());
    // loadConfig() is left to the test, which may first place a file of its own or look at the
    // state without a configuration.
    EXPECT_EQ(s->loadSettings(st.s), 0) << st.text();
    return s;
  }
  KeAppEnv env;
  StackState st;
  int exitCode = -1;
};

TEST_F(WorkingState, MissingConfigurationIsCreatedWithItsDefaults) {
  std::unique_ptr<tevqKesaState> s(make());
  ASSERT_EQ(s->loadConfig(st.s), 0) << st.text();
  std::string path = env.dataDir() + "/etc/config10.xml";
  ASSERT_TRUE(fs::exists(path));
  ke_xml_config *c = s->config();
  ASSERT_NE(c, nullptr);
  // A null in the second column means that the element must be absent from a new configuration,
  // not merely empty.
  const struct {
    const char *value;
    const char *expected;
  } fields[] = {
      {c->ke_version, "25.0.4"},          {c->fl_disp_notes_complete, "1"},
      {c->fl_disp_notes_current, "0"},    {c->disp_ma_sort, "pnr"},
      {c->disp_la_sort, "text"},          {c->fl_dta_send_http, "1"},
      {c->fl_dta_live_update, "1"},       {c->fl_in_nav, "0"},
      {c->fl_in_no_autoskip, "1"},        {c->fl_backup_dir_default, "1"},
      {c->fl_dta_send_mail, nullptr},     {c->last_user, nullptr},
      {c->fl_dis_xml_sec, nullptr},
  };
  for (const auto &f : fields) EXPECT_TRUE(ke_xml_same_text(f.value, f.expected)) << f.expected;
  // The default entry for "https" is not tied to a company: it holds with company 0 as well as
  // with a number that has no folder.
  EXPECT_TRUE(s->isModuleActivate("https", 0));
  EXPECT_TRUE(s->isModuleActivate("https", 4711));
  EXPECT_FALSE(s->isModuleActivate("dis_mac", 0));
  // "{8-4-4-4-12}" in lower case.
  std::string uuid = c->uuid ? c->uuid : "";
  // 32 hex digits, 4 dashes and 2 braces make 38. With the brace at index 0 the first group fills
  // 1 to 8, so the dashes stand at 9, 14, 19 and 24.
  ASSERT_EQ(uuid.size(), 38u);
  EXPECT_EQ(uuid.front(), '{');
  EXPECT_EQ(uuid.back(), '}');
  for (size_t i : {9, 14, 19, 24}) EXPECT_EQ(uuid[i], '-');
  // The cast is needed because isupper() is undefined for a negative char.
  for (char ch : uuid) EXPECT_FALSE(isupper(static_cast<unsigned char>(ch)));
  std::string log = ke_app_read(env.dataDir() + "/etc/ke.log");
  EXPECT_NE(log.find("I: set new UUID " + uuid), std::string::npos);
  EXPECT_NE(log.find("I: file etc/config10.xml saved"), std::string::npos);
  EXPECT_NE(log.find("I: default configuration created"), std::string::npos);

  // The UUID survives a rewrite and a new load.
  ASSERT_EQ(s->wrConfig(false, st.s), 0) << st.text();
  EXPECT_EQ(uuid, s->config()->uuid);
  // A second state knows the UUID only from the file. Equality therefore shows that it was read
  // and not drawn again, and the log then has the "UUID:" line in addition to the earlier "set new
  // UUID".
  std::unique_ptr<tevqKesaState> again(make());
  ASSERT_EQ(again->loadConfig(st.s), 0) << st.text();
  EXPECT_EQ(uuid, again->config()->uuid);
  EXPECT_NE(ke_app_read(env.dataDir() + "/etc/ke.log").find("I: UUID: " + uuid),
            std::string::npos);
}

TEST_F(WorkingState, WriteWithNotificationTellsTheWindows) {
  std::unique_ptr<tevqKesaState> s(make());
  ASSERT_EQ(s->loadConfig(st.s), 0);
  int changed = 0;
  // Connected without a receiver object, the lambda runs directly inside the emitting call, so the
  // counter is up to date as soon as wrConfig() returns.
  QObject::connect(s.get(), &tevqKesaState::configChanged, [&changed] { ++changed; });
  ASSERT_EQ(s->wrConfig(false, st.s), 0);
  EXPECT_EQ(changed, 0);
  ASSERT_EQ(s->wrConfig(true, st.s), 0);
  EXPECT_EQ(changed, 1);
}

TEST_F(WorkingState, UnreadableConfigurationFails) {
  std::unique_ptr<tevqKesaState> s(make());
  // Written after make(), which does not touch the configuration, and before loadConfig(). The
  // broken file must lead to an error and not to fresh defaults, which are for a missing file.
  ke_write_file(env.dataDir() + "/etc/config10.xml", "<broken");
  EXPECT_EQ(s->loadConfig(st.s), 1);
  EXPECT_NE(st.text().find("commonParseXML() fails"), std::string::npos) << st.text();
  EXPECT_EQ(s->config(), nullptr);
}

TEST_F(WorkingState, OwnConfigurationFileHasItsOwnWindowList) {
  std::string other = env.dir().file("conf/other.xml");
  fs::create_directories(env.dir().file("conf"));
  std::unique_ptr<tevqKesaState> s(make(RUN_MODE_NONE, other));
  EXPECT_EQ(s->configPath(), other);
  // The list lies beside the configuration: the ending ".xml" of "other.xml" is replaced by
  // ".winlist.xml".
  EXPECT_EQ(s->winlistPath(), env.dir().file("conf/other.winlist.xml"));
  ASSERT_EQ(s->loadConfig(st.s), 0) << st.text();
  EXPECT_TRUE(fs::exists(other));
  EXPECT_FALSE(fs::exists(env.dataDir() + "/etc/config10.xml"));
  ASSERT_EQ(s->loadWinlist(st.s), 0);
  // The position is first held in memory; writeOnClose() puts it into the file checked below.
  s->saveWinPos("main", QPoint(10, 20), QSize(800, 600));
  ASSERT_EQ(s->writeOnClose(st.s), 0) << st.text();
  EXPECT_TRUE(fs::exists(env.dir().file("conf/other.winlist.xml")));

  // Without -c the list is the user's in etc/users10 ("ke" before a login).
  std::unique_ptr<tevqKesaState> plain(make());
  EXPECT_EQ(plain->winlistPath(), env.dataDir() + "/etc/users10/ke.winlist.xml");
}

TEST_F(WorkingState, WindowPositionsOneEntryPerName) {
  std::unique_ptr<tevqKesaState> s(make());
  ASSERT_EQ(s->loadConfig(st.s), 0);
  QRect r;
  EXPECT_FALSE(s->getWinPos("main", &r));
  // Positions are kept only after loadWinlist(). Before that the call is ignored, without a crash
  // and without creating a list.
  s->saveWinPos("main", QPoint(1, 2), QSize(3, 4));  // no list yet: nothing
  EXPECT_FALSE(s->getWinPos("main", &r));
  fs::create_directories(env.dataDir() + "/etc/users10");
  ASSERT_EQ(s->loadWinlist(st.s), 0);
  s->saveWinPos("main", QPoint(1, 2), QSize(3, 4));
  s->saveWinPos("firma", QPoint(5, 6), QSize(7, 8));
  // Replaces the first "main" entry, so after reading back the rectangle is 10, 20, 790, 550 and
  // not 1, 2, 3, 4.
  s->saveWinPos("main", QPoint(10, 20), QSize(790, 550));
  ASSERT_EQ(s->wrWinlist(st.s), 0) << st.text();
  std::unique_ptr<tevqKesaState> again(make());
  ASSERT_EQ(again->loadConfig(st.s), 0);
  ASSERT_EQ(again->loadWinlist(st.s), 0) << st.text();
  ASSERT_TRUE(again->getWinPos("main", &r));
  EXPECT_EQ(r, QRect(10, 20, 790, 550));
  ASSERT_TRUE(again->getWinPos("firma", &r));
  EXPECT_EQ(r, QRect(5, 6, 7, 8));
  // getWinPos() would hide a stale second "main" behind the one it finds. Counting shows that
  // three saves left two entries.
  int entries = 0;
  for (xml2_list *l = again->winlist()->win_list; l; l = l->next) ++entries;
  EXPECT_EQ(entries, 2);
}

// Switches a module off by its entry.
void module_off(ke_xml_config *c, const char *name) {
  // The entry stays in the list with the value "dis". Each entry of that name is changed, whatever
  // its company, and a name that is not listed changes nothing.
  for (xml2_list *l = c->module_list; l; l = l->next) {
    auto *m = static_cast<ke_xml_config_module *>(l->v);
    if (ke_xml_same_text(m->module, name)) ke_xml_set_text(&m->val, "dis");
  }
}

// The flag follows the configuration when it is loaded or written, not when an entry is edited in
// memory. That is why each change below is followed by wrConfig() or loadConfig() before the flag
// is looked at.
TEST_F(WorkingState, ModuleDisMacSetsTheFlagOutsideRunModes) {
  std::unique_ptr<tevqKesaState> s(make());
  ASSERT_EQ(s->loadConfig(st.s), 0);
  EXPECT_FALSE(s->flags() & KE_START_FL_RUN_MODE);
  ke_xml_config_module_enable(s->config(), -1, "dis_mac");
  ASSERT_EQ(s->wrConfig(false, st.s), 0);
  EXPECT_TRUE(s->flags() & KE_START_FL_RUN_MODE);
  // Loading a configuration with the module sets it too.
  std::unique_ptr<tevqKesaState> t(make());
  ASSERT_EQ(t->loadConfig(st.s), 0);
  EXPECT_TRUE(t->flags() & KE_START_FL_RUN_MODE);
  // Switched off, the next write clears it; in a run mode it stays.
  module_off(t->config(), "dis_mac");
  ASSERT_EQ(t->wrConfig(false, st.s), 0);
  EXPECT_FALSE(t->flags() & KE_START_FL_RUN_MODE);
  std::unique_ptr<tevqKesaState> r(make(RUN_MODE_E));
  // The entry is switched on again through t, because the file still has it off and r is to load
  // it switched on.
  ke_xml_config_module_enable(t->config(), -1, "dis_mac");
  ASSERT_EQ(t->wrConfig(false, st.s), 0);
  ASSERT_EQ(r->loadConfig(st.s), 0);
  EXPECT_TRUE(r->flags() & KE_START_FL_RUN_MODE);
  module_off(r->config(), "dis_mac");
  ASSERT_EQ(r->wrConfig(false, st.s), 0);
  // The same steps cleared the flag for t. Here the state was started with RUN_MODE_E, so the flag
  // does not depend on the module alone.
  EXPECT_TRUE(r->flags() & KE_START_FL_RUN_MODE);
}

TEST_F(WorkingState, ConfigurationWithoutXmlSecurityFlag) {
  std::unique_ptr<tevqKesaState> s(make());
  ASSERT_EQ(s->loadConfig(st.s), 0);
  ke_xml_set_text(&s->config()->fl_dis_xml_sec, "1");
  ASSERT_EQ(s->wrConfig(false, st.s), 0) << st.text();
  // Another state has to read the file written with the flag set, so both directions are covered:
  // the writing and the loading.
  std::unique_ptr<tevqKesaState> again(make());
  ASSERT_EQ(again->loadConfig(st.s), 0) << st.text();
  EXPECT_TRUE(ke_xml_same_text(again->config()->fl_dis_xml_sec, "1"));
}

struct DirCase {
  std::vector<std::string> entries;  // folders to create
  int runMode;
  int rc;
  bool empty;
  const char *text;  // part of the damage text, "" for none
};

TEST_F(WorkingState, DataDirectoryCheck) {
  // Folder names match in any case, as "ETC" and "Spool25" show, and either spool24 or spool25
  // will do. A directory counts as empty only when it has no entries; with one of the two folders
  // it is damaged, and the text names the one it lacks.
  const DirCase cases[] = {
      {{"etc", "spool24"}, RUN_MODE_NONE, 0, false, ""},
      {{"ETC", "Spool25"}, RUN_MODE_NONE, 0, false, ""},
      {{"etc"}, RUN_MODE_NONE, 1, false, "<li><i>spool24</i> oder <i>spool25</i></li>"},
      {{"spool25"}, RUN_MODE_NONE, 1, false, "<li><i>etc</i></li>"},
      {{}, RUN_MODE_NONE, 1, true, "<li><i>etc</i></li>"},
      {{"etc", "spool25"}, RUN_MODE_E, 0, false, ""},
  };
  int n = 0;
  for (const DirCase &c : cases) {
    // Each case gets a directory of its own, d0, d1 and so on, so folders made for one case cannot
    // complete the next.
    std::string dir = env.dir().file("d" + std::to_string(n++));
    fs::create_directories(dir);
    for (const std::string &e : c.entries) fs::create_directories(dir + "/" + e);
    ke_start_params p;
    p.run_mode = c.runMode;
    tevqKesaState s(p, nullptr);
    // Started with the opposite of the value expected in most rows, so a result that setDatHome()
    // fails to write is noticed.
    bool missing = true, empty = false;
    QString text;
    SCOPED_TRACE(dir);
    EXPECT_EQ(s.setDatHome(QString::fromStdString(dir), &missing, &empty, &text), c.rc);
    EXPECT_FALSE(missing);
    EXPECT_EQ(empty, c.empty);
    if (*c.text) {
      EXPECT_TRUE(text.startsWith(QStringLiteral("ist beschädigt. Es fehlen diese Ordner:<ul>")));
      EXPECT_TRUE(text.contains(QString::fromLatin1(c.text))) << text.toStdString();
      EXPECT_TRUE(text.endsWith(QStringLiteral("</ul> ... samt Inhalt")));
    } else {
      EXPECT_TRUE(text.isEmpty());
    }
    // The working folders are made in a data directory only (the archive not
    // in a run mode): a refused folder stays as it was.
    for (const char *w : {"tmp", "backup", "mail"})
      EXPECT_EQ(fs::is_directory(dir + "/" + w), c.rc == 0) << w;
    EXPECT_EQ(fs::is_directory(dir + "/archive"), c.rc == 0 && c.runMode == RUN_MODE_NONE);
    // The number of entries is still that of the case, so a refused directory has gained nothing.
    if (c.rc != 0) EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), c.entries.size());
    if (c.rc == 0) {
      EXPECT_EQ(std::string(s.datHome()), dir);
      // The spool folder is the spool25 path even in the first case, where only spool24 was there
      // to begin with.
      EXPECT_EQ(std::string(s.spoolDir()), dir + "/spool25");
    } else {
      EXPECT_EQ(s.datHome(), nullptr);
    }
  }
  ke_start_params p;
  tevqKesaState s(p, nullptr);
  bool missing = false, empty = false;
  QString text;
  EXPECT_EQ(s.setDatHome(QString::fromStdString(env.dir().file("none")), &missing, &empty, &text),
            1);
  // A path that does not exist is told apart from a damaged directory by this output; the return
  // value is 1 for both.
  EXPECT_TRUE(missing);
}

// As an unprivileged account: root writes everywhere.
TEST_F(WorkingState, UnwritableDataDirectory) {
  std::string dir = env.dir().file("ro");
  fs::create_directories(dir + "/etc");
  fs::create_directories(dir + "/spool25");
  std::string why;
  // The body reports by its return value and the text in w, which becomes the failure message of
  // the EXPECT around it.
  EXPECT_TRUE(ke_unprivileged_run({env.dir().str()}, [&](std::string *w) {
    // Without write permission the folder "tmp" cannot be made. Both required folders exist, so
    // the check of the contents passes and the failure comes from the creation.
    chmod(dir.c_str(), 0555);
    ke_start_params p;
    tevqKesaState s(p, nullptr);
    bool missing, empty;
    QString text;
    tev_err_clear(wd_err_anchor());
    const int rc = s.setDatHome(QString::fromStdString(dir), &missing, &empty, &text);
    char *t = tev_err_join(wd_err_anchor(), "\n");
    *w = "rc " + std::to_string(rc) + ": " + text.toStdString() + "; " + (t ? t : "");
    const bool said = std::string(t ? t : "").find("failed to create directory " + dir + "/tmp: ") !=
                      std::string::npos;
    tev_free(t);
    tev_err_clear(wd_err_anchor());
    // Write permission is given back so that the temporary tree can be removed later.
    chmod(dir.c_str(), 0755);
    // The empty text separates this from a damaged directory: the reason, with the path, is on the
    // error stack instead.
    return rc == 1 && text.isEmpty() && said;
  }, &why)) << why;
}

// The query is a plain function pointer and cannot capture anything, so the test passes the free
// bytes through this variable.
unsigned long long g_free;
void fake_space(const char *, unsigned long long *freeBytes, unsigned long long *total) {
  *freeBytes = g_free;
  *total = 1000ull << 20;
}

TEST_F(WorkingState, FreeSpaceOfTheDataDirectory) {
  std::unique_ptr<tevqKesaState> s(make());
  tevqKesaState::setFreeSpaceQuery(fake_space);
  unsigned long long freeBytes = 0, totalMb = 0;
  // 31 MB against the 32 MB asked for is too little and gives 1; exactly 32 MB is enough and gives
  // 0. The free space comes back in bytes, but the total in MB: 1000 << 20 bytes become 1000.
  g_free = 31ull << 20;
  EXPECT_EQ(s->checkKeDataFreeSpace(32ull << 20, &freeBytes, &totalMb), 1);
  EXPECT_EQ(freeBytes, 31ull << 20);
  EXPECT_EQ(totalMb, 1000u);
  g_free = 32ull << 20;
  EXPECT_EQ(s->checkKeDataFreeSpace(32ull << 20, &freeBytes, &totalMb), 0);
  // The query is static and shared by all states, so the fake has to be taken out before other
  // tests run.
  tevqKesaState::setFreeSpaceQuery(nullptr);
  EXPECT_EQ(s->checkKeDataFreeSpace(1, &freeBytes, &totalMb), 0);
}

TEST_F(WorkingState, CompanyNumbersOfReports) {
  std::unique_ptr<tevqKesaState> s(make());
  // Only names of exactly six digits count: "00012a" has a letter and "1234567" is too long. The
  // list is sorted, although 000200 is created first, and a star marks the current company.
  for (const char *d : {"000200", "000100", "00012a", "1234567"})
    fs::create_directories(env.dataDir() + "/spool25/" + d);
  s->setCurrent(200, 2025, 1);
  EXPECT_EQ(s->fknString(), "000100, 000200*");
  s->setCurrent(0, 0, 0);
  EXPECT_EQ(s->fknString(), "000100, 000200");
  // Only the tree of the previous release.
  fs::remove_all(env.dataDir() + "/spool25");
  fs::create_directories(env.dataDir() + "/spool24/000300");
  EXPECT_EQ(s->fknString(), "000300");
  fs::remove_all(env.dataDir() + "/spool24");
  EXPECT_EQ(s->fknString(), "");
  ke_start_params p;
  tevqKesaState none(p, nullptr);
  // A state that was never given a data directory answers with an empty text too.
  EXPECT_EQ(none.fknString(), "");
}

TEST_F(WorkingState, ErrorReportCarriesTheEnvironmentAndTheLog) {
  std::unique_ptr<tevqKesaState> s(make());
  tev_err_push(st.s, -1, "first failure");
  tev_err_push(st.s, 17, "second failure");
  // One call does it all: it adds the environment lines to the given stack, writes the stack to
  // the log and leaves the packed dump below the mail folder it returns.
  std::string folder = s->prepareErrorReport(st.s);
  EXPECT_EQ(folder, env.dataDir() + "/mail");
  std::string text = st.text();
  EXPECT_NE(text.find("keDatHome: " + env.dataDir()), std::string::npos) << text;
  EXPECT_NE(text.find("keHome: " + KeAppEnv::programDir()), std::string::npos) << text;
  EXPECT_NE(text.find("keTmp: "), std::string::npos) << text;
  std::string log = ke_app_read(env.dataDir() + "/etc/ke.log");
  EXPECT_NE(log.find("I: --- PROCEDURE: tevqKesa::logEstack ---"), std::string::npos);
  EXPECT_NE(log.find("E: second failure [code 17]"), std::string::npos);
  EXPECT_NE(log.find("E: first failure"), std::string::npos);
  EXPECT_NE(log.find("I: end estack"), std::string::npos);
  EXPECT_NE(log.find("END BEFORE DUMP"), std::string::npos);
  bool dumped = false;
  // The archive is searched for at any depth, so the test does not depend on the subfolder it is
  // put in.
  for (auto &e : fs::recursive_directory_iterator(env.dataDir() + "/mail"))
    dumped = dumped || e.path().filename() == "TEVQKESA_KE_LOG_DUMP.ZIP";
  EXPECT_TRUE(dumped);

  // Without a data directory the lines are there, with empty texts.
  ke_start_params p;
  p.ke_home = "/prog";
  tevqKesaState bare(p, nullptr);
  StackState st2;
  bare.pushEnvironment(st2.s);
  // The line break right after the colon makes sure that the value is empty; without it a filled
  // line would match as well.
  EXPECT_NE(st2.text().find("keDatHome: \n"), std::string::npos) << st2.text();
  EXPECT_NE(st2.text().find("keHome: /prog"), std::string::npos) << st2.text();
}

TEST_F(WorkingState, ServiceAddressesAreSettings) {
  std::unique_ptr<tevqKesaState> s(make());
  ASSERT_EQ(s->loadConfig(st.s), 0);
  // No address of its own.
  EXPECT_EQ(s->defTransferUrl(), "");
  EXPECT_EQ(s->defKeUpdateUrl(), "");
  EXPECT_EQ(s->portalUrl(), "");
  EXPECT_EQ(s->portalPollInterval(), 10000);
  EXPECT_EQ(s->portalVersion(), 16);

  // Loaded from a file of its own and not connected with s, whose addresses therefore stay empty
  // below.
  ke_service_urls urls;
  std::string prog = env.dir().file("prog");
  ke_write_file(prog + "/etc/kesa.ini",
                "[services]\nUPDATE_SERVER=https://upd.example\nUPDATE_SERVER_HTTP=http://upd."
                "example/\nTRANSFER_SERVER=https://tr.example\nTRANSFER_SERVER_HTTP=http://"
                "tr.example\nPORTAL_SERVER=https://portal.example\n");
  ASSERT_EQ(urls.load(prog.c_str(), st.s), 0) << st.text();
  EXPECT_EQ(urls.updateUrl(true), "https://upd.example/ke/update/win");
  // This address is configured with a slash at its end and the others without; the result has a
  // single slash before "ke" either way. The argument picks the plain address for false and the
  // https one for true.
  EXPECT_EQ(urls.updateUrl(false), "http://upd.example/ke/update/win");
  EXPECT_EQ(urls.transferUrl(true), "https://tr.example/ke/scripts/ke20_transfer.cgi");
  EXPECT_EQ(urls.transferUrl(false), "http://tr.example/ke/scripts/ke20_transfer.cgi");
  EXPECT_EQ(urls.portalUrl(), "https://portal.example/api");

  // The report address: a configured one only when the default is not chosen.
  ke_xml_set_text(&s->config()->fl_dta_send_http_url, "https://mine.example/x");
  // With no choice stored, the default counts as chosen, so the configured address is ignored.
  // Only the "0" set next brings it into use.
  EXPECT_EQ(s->reportUrl(), "");
  ke_xml_set_text(&s->config()->fl_dta_send_http_url_default, "0");
  EXPECT_EQ(s->reportUrl(), "https://mine.example/x");
  ke_xml_set_text(&s->config()->dta_portal_poll_interval, "5000");
  // The stored text is read as a number and replaces the 10000 that applies without an entry.
  EXPECT_EQ(s->portalPollInterval(), 5000);
}

TEST(InstanceLock, OneInstancePerUser) {
  KeAppEnv env;
  ke_instance_lock first, second;
  StackState st;
  ASSERT_EQ(first.acquire(st.s), ke_instance_lock::ACQUIRED) << st.text();
  // rfind() with position 0 can match only at the start, so this checks that the path begins with
  // the folder of the test.
  EXPECT_EQ(first.path().rfind(env.dir().file("run") + "/tevKesaOnlineMutex-", 0), 0u)
      << first.path();
  // Both objects live in the same process, so the lock has to hold between two holders and not
  // merely between two processes. After release() the second one gets it.
  EXPECT_EQ(second.acquire(st.s), ke_instance_lock::ALREADY_RUNNING);
  first.release();
  EXPECT_EQ(second.acquire(st.s), ke_instance_lock::ACQUIRED);
}

// cron, su and ssh start the program with another environment (no
// XDG_RUNTIME_DIR, another HOME): each start of the same user must still find
// the same lock.
TEST(InstanceLock, PlaceFollowsTheUserIdNotTheEnvironment) {
  KeAppEnv env;
  // With this variable removed, folder() has to choose the place itself, which is what the test is
  // about.
  unsetenv("KE_TEST_INSTANCE_LOCK_DIR");
  const char *oldHome = getenv("HOME");
  const char *oldRun = getenv("XDG_RUNTIME_DIR");
  // Copied at once, because the pointers from getenv() may no longer be valid after setenv() or
  // unsetenv().
  std::string home = oldHome ? oldHome : "", run = oldRun ? oldRun : "";
  std::string privateRun = env.dir().file("xdg-run");
  fs::create_directories(privateRun);
  // Made private like a real runtime folder, so that it is passed over for coming from the
  // environment and not for its permissions.
  chmod(privateRun.c_str(), 0700);
  struct passwd *pw = getpwuid(geteuid());
  ASSERT_NE(pw, nullptr);
  std::string userRun = "/run/user/" + std::to_string(geteuid());
  struct stat rs;
  // The folder under /run/user counts only if it is a real directory, since lstat() does not
  // follow a link, belongs to the user and is closed to others: 0700 & 077 is 0, while 0755 & 077
  // is not. Otherwise the home directory of the account entry is used, not HOME.
  bool hasRun = lstat(userRun.c_str(), &rs) == 0 && S_ISDIR(rs.st_mode) &&
                rs.st_uid == geteuid() && (rs.st_mode & 077) == 0;
  std::string expected = hasRun ? userRun : std::string(pw->pw_dir) + "/.cache/kesa";

  struct Case {
    const char *what;
    const char *runtime;  // null: unset
    const char *homeDir;  // null: unset
  } cases[] = {
      {"desktop session", privateRun.c_str(), pw->pw_dir},
      {"cron (no runtime folder)", nullptr, pw->pw_dir},
      {"su (another HOME)", nullptr, env.dir().file("otherhome").c_str()},
      {"no HOME at all", nullptr, nullptr},
  };
  for (const Case &c : cases) {
    if (c.runtime) setenv("XDG_RUNTIME_DIR", c.runtime, 1); else unsetenv("XDG_RUNTIME_DIR");
    if (c.homeDir) setenv("HOME", c.homeDir, 1); else unsetenv("HOME");
    StackState st;
    // The expected path was computed before the loop and is the same for each case, whatever the
    // two variables hold.
    EXPECT_EQ(ke_instance_lock::folder(st.s), expected) << c.what << ": " << st.text();
  }
  struct stat sb;
  // The folder must exist by now and be private to the user, also where the fallback below the
  // home directory was used.
  ASSERT_EQ(stat(expected.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 077, 0u);
  EXPECT_EQ(sb.st_uid, geteuid());
  if (!home.empty()) setenv("HOME", home.c_str(), 1);
  if (!run.empty()) setenv("XDG_RUNTIME_DIR", run.c_str(), 1); else unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
