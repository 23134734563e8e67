/*
 * Sets up the surroundings in which the main program is tested and offers ways to run it. KeAppEnv
 * points environment variables at its own temporary folder, and programs started by
 * ke_app_run_program() inherit them. The state builders stay in this process instead and bring up
 * a tevqKesaState step by step over the same data directory. The dialog helpers answer the boxes
 * that appear on the way and pass on their text.
 */
#include "ke_app_env.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include <QByteArray>
#include <QDialog>
#include <QLabel>
#include <QMessageLogContext>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStringList>
#include <QTextEdit>

#include "ke_gui_app.h"
#include "ke_main.h"
#include <gtest/gtest.h>

#include <QString>

#include "globals.h"
#include "ke_sample.h"
#include "ke_start_params.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "ke_xml_keyring.h"
#include "tevqKesaLogin.h"
#include "tevqKesaState.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_mem.h"

namespace {

QtMessageHandler g_envPrevHandler = nullptr;

// The offscreen platform says so whenever a shown window's least size
// changes (a window growing with its texts); the lines the tests read on the
// error stream stay free of it.
void envMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg) {
  if (msg.contains(QLatin1String("does not support propagateSizeHints"))) return;
  if (g_envPrevHandler) g_envPrevHandler(type, context, msg);
  else fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
}

}  // namespace

KeAppEnv::KeAppEnv() {
  // Installed once for the process: a second call would return envMessageHandler itself as the
  // previous handler, and it would then call itself without end.
  static const bool installed = [] {
    g_envPrevHandler = qInstallMessageHandler(envMessageHandler);
    return true;
  }();
  (void)installed;
  std::filesystem::create_directories(dir_.file("run"));
  chmod(dir_.file("run").c_str(), 0700);
  setenv("KE_TEST_INSTANCE_LOCK_DIR", dir_.file("run").c_str(), 1);
  setenv("KE_REGISTRY_FILE", registryFile().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
  setenv("XDG_DATA_HOME", dir_.file("xdgdata").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

KeAppEnv::~KeAppEnv() {
  unsetenv("KE_TEST_INSTANCE_LOCK_DIR");
  unsetenv("KE_REGISTRY_FILE");
}

bool KeAppEnv::writeSample() {
  tev_el_estack *st = tev_err_new();
  int rc = ke_sample_write_default(dataDir(), KE_REFERENCE_DIR, st);
  if (rc != 0) tev_err_print(st, stderr);
  tev_err_free(st);
  return rc == 0;
}

bool KeAppEnv::writeSample(const ke_sample_company &company) {
  tev_el_estack *st = tev_err_new();
  ke_sample_writer w(dataDir(), KE_REFERENCE_DIR);
  // The chain stops at the first failure, so no writer runs after a failed one, and it turns the
  // codes into 0 or 1.
  const int rc = w.writeFolders(st) != 0 || w.writeCompany(company, st) != 0 ||
                 w.writeUser({"ke", "Administrator", "", {company.fkn}}, st) != 0;
  if (rc != 0) tev_err_print(st, stderr);
  tev_err_free(st);
  return rc == 0;
}

std::string ke_app_read(const std::string &path) { return ke_read_file(path); }

bool KeAppEnv::writeCompany(int fkn, const char *name, int year, int mo, std::string *key) {
  tev_el_estack *st = tev_err_new();
  ke_sample_writer w(dataDir(), KE_REFERENCE_DIR);
  ke_sample_company c{fkn, name, year, mo, {{1, "Meier", "Anna"}, {2, "Schulz", "Bernd"}}};
  int rc = w.writeFolders(st) != 0 || w.writeCompany(c, st) != 0 ||
           w.writeUser({"ke", "Administrator", "", {fkn}}, st) != 0;
  if (rc != 0) tev_err_print(st, stderr);
  if (key) *key = w.companyKey(fkn);
  tev_err_free(st);
  return rc == 0;
}

KeAppRun ke_app_run_program(const std::vector<std::string> &args, int timeoutMs) {
  return ke_app_run_program_at(KE_APP_PROGRAM_DIR "/kesa_online25", args, timeoutMs);
}

KeAppRun ke_app_run_program_at(const std::string &program, const std::vector<std::string> &args,
                               int timeoutMs) {
  ke_gui_app();
  KeAppRun r;
  // The font caches of the platform live until the end of the process; the
  // leak checker of sanitizer builds is told so through a file.
  static KeTempDir lsan;
  const std::string supp = lsan.file("lsan.supp");
  ke_write_file(supp, "leak:libfontconfig\nleak:libfreetype\n");
  QProcess p;
  // This copy of the process environment carries the variables set by KeAppEnv over to the
  // program.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LSAN_OPTIONS"),
             QStringLiteral("suppressions=") + QString::fromStdString(supp));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  QStringList list;
  for (const std::string &a : args) list << QString::fromLocal8Bit(a.c_str());
  p.start(QString::fromLocal8Bit(program.c_str()), list);
  // exitCode is still -1 here, as it also is after a timeout or a crash.
  if (!p.waitForStarted(10000)) return r;
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    // Waits for the killed process to end, so that the output it wrote up to then can be read
    // below.
    p.waitForFinished(5000);
  } else if (p.exitStatus() == QProcess::NormalExit) {
    r.exitCode = p.exitCode();
  }
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}

void ke_app_run_main(std::vector<std::string> args, const ke_main_hooks *hooks) {
  args.insert(args.begin(), "kesa_online25");
  // argv points into the strings of keep, so it is filled only after keep is complete: a later
  // change to the vector could move them. Both are static, so the pointers do not depend on this
  // stack frame.
  static std::vector<std::string> keep;
  keep = args;
  static std::vector<char *> argv;
  argv.clear();
  for (auto &a : keep) argv.push_back(a.data());
  // The closing null ends the list as in a real argv; the count passed on leaves it out.
  argv.push_back(nullptr);
  ke_main(static_cast<int>(keep.size()), argv.data(), hooks);
}

// The returned function writes through text when the dialog is answered, so the string must live
// until then.
std::function<int(QDialog *)> ke_app_details(QString *text, int result) {
  return [text, result](QDialog *d) {
    // Pressed first so that the details are open when the texts are gathered.
    ke_press_button(d, QStringLiteral("Details einblenden"));
    QStringList parts;
    for (QLabel *l : d->findChildren<QLabel *>())
      if (!l->text().isEmpty()) parts << l->text();
    for (QTextEdit *t : d->findChildren<QTextEdit *>()) parts << t->toPlainText();
    for (QPlainTextEdit *t : d->findChildren<QPlainTextEdit *>()) parts << t->toPlainText();
    *text = parts.join(QLatin1Char('\n'));
    d->done(result);
    return result;
  };
}

// Queues eight answers, whatever the length of results: with {1} the first dialog gets 1 and the
// other seven get 0, and values after the eighth are not used.
KeAppPrintingAnswers::KeAppPrintingAnswers(std::vector<int> results) {
  for (int i = 0; i < 8; ++i) {
    int r = i < static_cast<int>(results.size()) ? results[i] : 0;
    // The answers hold this and read answers_ when a dialog appears, so the object must stay alive
    // until the last one has run.
    answers_.run([this, r](QDialog *d) {
      // The error dialog shows its stack with its details.
      QString text;
      ke_app_details(&text, r)(d);
      fprintf(stderr, "dialog: %s: %s\n", answers_.shown().back().className.toUtf8().constData(),
              text.toUtf8().constData());
      return r;
    });
  }
}

std::unique_ptr<tevqKesaState> ke_app_logged_in_state(const KeAppEnv &env, ke_start_params p) {
  ke_gui_app();
  // Filled in before the state is built, because the state is constructed from p.
  p.ke_home = KeAppEnv::programDir();
  p.ke_dat_home = env.dataDir();
  auto s = std::make_unique<tevqKesaState>(p, nullptr);
  tev_el_estack *st = tev_err_new();
  bool missing, empty;
  QString t;
  // The steps are checked with EXPECT, so a failure is recorded and the steps after it still run;
  // a state is returned in either case.
  EXPECT_EQ(s->setDatHome(QString::fromStdString(env.dataDir()), &missing, &empty, &t), 0);
  s->programLog().open(s->datHome());
  EXPECT_EQ(s->loadSettings(st), 0);
  EXPECT_EQ(s->loadConfig(st), 0);
  EXPECT_EQ(s->loadGlobalData(st), 0);
  EXPECT_EQ(s->loadUserInfo(st), 0);
  // Without globals the login is left out, and so is the flag, which is written through that
  // pointer.
  if (s->globals()) {
    tevqKesaLogin login(s.get(), s->userInfoList());
    EXPECT_TRUE(login.tryDefault());
    if (p.run_mode != RUN_MODE_NONE) s->globals()->flags |= KE_START_FL_RUN_MODE;
  }
  EXPECT_EQ(s->openSpool(st), 0);
  EXPECT_EQ(s->loadWinlist(st), 0);
  char *lines = tev_err_join(st, "\n");
  // One stack collects the lines of the load steps, so a step that returned 0 but pushed a message
  // fails here too.
  EXPECT_EQ(st->count, 0) << (lines ? lines : "");
  tev_free(lines);
  tev_err_free(st);
  return s;
}

std::unique_ptr<tevqKesaState> ke_app_bare_state(const KeAppEnv &env) {
  namespace fs = std::filesystem;
  // The folders are made by hand, as no sample is written for this state.
  fs::create_directories(env.dataDir() + "/etc/users10");
  fs::create_directories(env.dataDir() + "/spool25");
  fs::create_directories(env.dataDir() + "/archive");
  ke_start_params p;
  p.ke_home = KeAppEnv::programDir();
  p.ke_dat_home = env.dataDir();
  auto state = std::make_unique<tevqKesaState>(p, nullptr);
  bool missing, empty;
  QString text;
  EXPECT_EQ(state->setDatHome(QString::fromStdString(env.dataDir()), &missing, &empty, &text), 0);
  state->programLog().open(state->datHome());
  // The globals are put together in memory instead of being loaded, and are then handed to the
  // state with setGlobals().
  Globals *g = newGlobals();
  tev_el_estack *s = tev_err_new();
  g->cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_RC4, TEV_CRYPT_STREAM_FL_KEYGEN, s);
  g->cs_wr = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES,
                                  TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, s);
  g->cs_rd = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, s);
  tev_err_clear(s);
  g->keyring = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  ke_xml_set_text(&g->keyring->user_name, "anna");
  g->user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
  ke_xml_set_text(&g->user->name, "anna");
  ke_xml_set_text(&g->user->keyring_key, "00112233445566778899aabbccddeeff");
  state->setGlobals(g);
  state->replaceConfig(state->defaultConfig());
  EXPECT_EQ(state->openSpool(s), 0) << "openSpool() fails";
  tev_err_free(s);
  return state;
}
