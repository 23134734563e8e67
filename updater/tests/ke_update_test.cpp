// The updater's entry run in the test process: command line, data-directory
// move, registry clean-up and update against a loopback update server, with
// a per-test registry file, scripted answers and a stand-in main program
// that records its arguments.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ke_err_messages.h"
#include "ke_gui_app.h"
#include "ke_http_server.h"
#include "ke_scripted_answers.h"
#include "ke_test_ca.h"
#include "ke_tempdir.h"
#include "ke_instance_lock.h"
#include "ke_update.h"
#include "ke_xml_ke_update.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_wr.h"
#include "tevqKesaKeUpdate.h"
#include "win32_registry_ini.h"
#include "win32_registry_keys.h"

namespace fs = std::filesystem;

namespace {

// Spelled out here in full, so a changed usage text fails the tests until this copy follows. One
// test compares it byte for byte with the end of stderr, another looks for it anywhere in there.
const char *const kKeUpdTestUsage =
    "ke_update25 [OPTIONS] [[KE_DAT_HOME] URL REPORT_URL KE_HOME] [KE_DAT_HOME NEW_KE_DAT_HOME "
    "KE_HOME]\nOPTIONS:\n\t-p proxy_server[:port]\n\t-a username[:userpwd] (proxy "
    "authentication)\n\t-F fkn_string (server protocol / error report)\n\t-f fkn (server "
    "protocol / error report)\n\t-C path (tevDocuments home path)\n\t-t timeout (use a custom "
    "timeout, unit is milliseconds, default is 60000)\n\t-r (remove bad Windows Registry keys "
    "also (argument KE_DAT_HOME needed for logging))\n\t-d with_data_copy (no update process but "
    "move KE_DAT_HOME, with_data_copy in {0, 1})\n";

// Fixture that runs the updater's entry inside the test process. Environment variables point the
// registry file and the instance lock into the test's own temporary folder; they belong to the
// whole process, so TearDown() has to take them back.
class KeUpdater : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application comes first: run() and the error collectors of the tests go through
    // tevQApplication::instance().
    ke_gui_app();
    setenv("KE_REGISTRY_FILE", tmp.file("registry.ini").c_str(), 1);
    // A password left in the environment would be taken for any -a option without one of its own,
    // and tests that expect none would fail.
    unsetenv("KE_PROXY_PASSWORD");
    // The main program's instance lock: the test's own folder.
    fs::create_directories(lockDir());
    fs::permissions(lockDir(), fs::perms::owner_all);
    setenv("KE_TEST_INSTANCE_LOCK_DIR", lockDir().c_str(), 1);
    fs::create_directories(home());
    // The stand-in main program writes its arguments, one a line.
    const std::string prog = home() + "/kesa_online25";
    // The script collects its output in a .part file and renames it at the end. started() polls
    // for the final name, so it cannot read a half-written list. Started with -o /x, it leaves the
    // lines "-o" and "/x".
    ASSERT_TRUE(ke_write_file(prog, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" +
                                        startedFile() + ".part' && mv '" + startedFile() +
                                        ".part' '" + startedFile() + "'\n"));
    // Without the execute bits the script could not be started as a program.
    chmod(prog.c_str(), 0755);
  }
  void TearDown() override {
    // Like the variables, the denied registry path is process-wide and would carry over into the
    // next test.
    win32RegSetOpenDenied(nullptr);
    unsetenv("KE_REGISTRY_FILE");
    unsetenv("KE_PROXY_PASSWORD");
    unsetenv("KE_TEST_INSTANCE_LOCK_DIR");
  }

  std::string home() const { return tmp.file("prog"); }
  std::string lockDir() const { return tmp.file("run"); }
  std::string startedFile() const { return tmp.file("started.txt"); }
  // The arguments the stand-in main program was started with ("" when it
  // was not started within a few seconds; no wait when none is expected).
  std::string started(bool expect = true) {
    // 500 rounds of 10 ms are about five seconds. With expect false the loop ends at once, so such
    // a check only sees a program that has already written its file.
    for (int i = 0; expect && i < 500 && !fs::exists(startedFile()); ++i) usleep(10000);
    return ke_read_file(startedFile());
  }

  // Runs the updater's entry with these arguments; its exit code.
  int run(std::vector<std::string> args) {
    // Several runs may share one process; errors of the one before would otherwise still be on the
    // application's stack.
    tev_err_clear(tevQApplication::instance()->estack());
    args.insert(args.begin(), "ke_update25");
    std::vector<char *> argv;
    // The pointers lead into the strings of args, so they are taken after the insert above, which
    // may move the strings. args must not change again until the run is over.
    for (std::string &a : args) argv.push_back(a.data());
    // By C convention argv[argc] is null. The count passed on is that of args and leaves this
    // entry out.
    argv.push_back(nullptr);
    ::testing::internal::CaptureStderr();
    int code = ke_update_run(static_cast<int>(args.size()), argv.data());
    // Replaced by each run, so a test has to look at it before it starts the next one.
    err = ::testing::internal::GetCapturedStderr();
    return code;
  }

  std::string registryValue(const std::string &key, const std::string &name) {
    Win32RegistryIni reg;
    tev_el_estack *st = tev_err_new();
    EXPECT_EQ(reg.load(tmp.file("registry.ini"), st), 0);
    tev_err_free(st);
    const std::string *v = reg.value(key, name);
    return v ? *v : "<none>";
  }

  KeTempDir tmp;
  std::string err;
};

// Each row has too few positional arguments for its mode: none at all, a move without KE_HOME, a
// clean-up with two, and an update where -p takes "proxy" as its value and only "a" remains.
TEST_F(KeUpdater, TooFewArgumentsGiveTheUsageAndTheHint) {
  for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
           {}, {"-d", "1", "alt", "neu"}, {"-r", "x", "y"}, {"-p", "proxy", "a"}}) {
    KeScriptedAnswers answers;
    answers.answer(0);
    EXPECT_EQ(run(args), 1);
    // The usage text closes the output (an icon warning may come first).
    const std::string usage = kKeUpdTestUsage;
    // Guards the substr() below: with a shorter err the unsigned subtraction would wrap to a huge
    // position and substr() would throw.
    ASSERT_GE(err.size(), usage.size()) << err;
    EXPECT_EQ(err.substr(err.size() - usage.size()), usage);
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqStdDialog"));
    EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("'Extras>Programm aktualisieren'")));
  }
  EXPECT_EQ(started(false), "");
}

// Each bad command line ends with code 1, exactly one message and the usage. The rows for -d tell
// two checks apart: 2 is a number outside the range, x is no number. In the last row three
// positionals would do for an update, but then KE_DAT_HOME is the one left out, and -r needs it.
TEST_F(KeUpdater, OptionErrorsAreReportedWithTheUsage) {
  const struct {
    std::vector<std::string> args;
    const char *message;
  } rows[] = {
      {{"-t", "10s", "u", "r", "h"}, "value '10s' for option -t is not a number"},
      {{"-d", "2", "a", "b", "c"}, "value for with_data_copy has to be 0 or 1"},
      {{"-d", "x", "a", "b", "c"}, "value 'x' for option -d is not a number"},
      {{"-z", "u", "r", "h"}, "flag error '?'"},
      {{"-r", "u", "r", "h"}, "need argument KE_DAT_HOME for option -r"},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.message);
    // Made anew for each row, so the count below covers the messages of this run alone.
    KeErrMessages errors(tevQApplication::instance());
    EXPECT_EQ(run(r.args), 1);
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_NE(errors.texts[0].find(r.message), std::string::npos) << errors.texts[0];
    EXPECT_NE(err.find(kKeUpdTestUsage), std::string::npos);
  }
}

TEST_F(KeUpdater, OptionsAnywhereAndTheirParts) {
  // Calls the argument parser by itself, so nothing is moved or updated, and hands back the
  // settings it filled.
  auto parse = [](std::vector<std::string> args) {
    tev_err_clear(tevQApplication::instance()->estack());
    // The settings are shared by the whole process. Without the reset an option from the previous
    // command line, such as a proxy port, would still be set.
    ke_update_run_settings() = ke_update_settings();
    args.insert(args.begin(), "ke_update25");
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(process_arguments(static_cast<int>(args.size()), argv.data()), 0);
    ::testing::internal::GetCapturedStderr();
    // The deduced return type of the lambda drops the reference: the caller gets a copy, which the
    // next parse cannot change.
    return ke_update_run_settings();
  };
  // Options are found after the positionals too. Three positionals mean that the data directory is
  // left out, so u, r and h are the two URLs and the program's home.
  ke_update_settings s = parse({"u", "r", "h", "-p", "proxy", "-a", "anna", "-t", "500", "-f", "x"});
  EXPECT_EQ(s.upd_url, "u");
  EXPECT_EQ(s.report_url, "r");
  EXPECT_EQ(s.ke_home, "h");
  EXPECT_FALSE(s.has_ke_dat_home);
  EXPECT_EQ(s.proxy_host, "proxy");
  EXPECT_FALSE(s.has_proxy_port);
  EXPECT_EQ(s.proxy_user, "anna");
  EXPECT_FALSE(s.has_proxy_password);
  EXPECT_EQ(s.timeout, 500);
  // "x" is no number, yet the parse succeeds and gives 0, unlike -t and -d, which refuse such a
  // value.
  EXPECT_EQ(s.fkn, 0);
  // The main program's older command line quoted its paths.
  s = parse({"-a", "anna:pw:x", "'/dat dir'", "'http://u'", "r", "'/prog'", "extra", "-p", "h:8080",
             "-F", "000100, 000200*", "-f", "100", "-r"});
  // The single quotes are stripped from paths and URL alike. There are five positionals here; the
  // four wanted ones are used and "extra" is ignored.
  EXPECT_EQ(s.ke_dat_home, "/dat dir");
  EXPECT_EQ(s.upd_url, "http://u");
  EXPECT_EQ(s.ke_home, "/prog");
  // The user name ends at the first colon, so "anna:pw:x" gives the password "pw:x": a password
  // may contain colons itself.
  EXPECT_EQ(s.proxy_password, "pw:x");
  EXPECT_EQ(s.proxy_port, "8080");
  EXPECT_EQ(s.fkn_string, "000100, 000200*");
  EXPECT_EQ(s.fkn, 100);
  EXPECT_TRUE(s.cleanup_requested);
  // The password from the environment, as the main program hands it.
  setenv("KE_PROXY_PASSWORD", "geheim", 1);
  // This -a has no password part, so the one from the environment fills the gap.
  s = parse({"-a", "anna", "d", "u", "r", "h"});
  EXPECT_EQ(s.proxy_password, "geheim");
  // With -d the same positions have another meaning: old directory, new directory, program home.
  // The fourth argument is ignored.
  s = parse({"-d", "0", "alt", "neu", "h", "x"});
  EXPECT_EQ(s.ke_dat_home, "alt");
  EXPECT_EQ(s.new_ke_dat_home, "neu");
  EXPECT_EQ(s.ke_home, "h");
  // Tells that -d was given, not that data are to be copied: it is true for the value 0 as well.
  EXPECT_TRUE(s.move_requested);
}

// Fixture with an old data directory of three small files and an untouched duplicate of it. After
// a run both the old and the new tree can be held against that duplicate.
class KeUpdaterMove : public KeUpdater {
 protected:
  void SetUp() override {
    KeUpdater::SetUp();
    from = tmp.file("alt");
    to = tmp.file("neu");
    ke_write_file(from + "/etc/config10.xml", "<c/>\n");
    ke_write_file(from + "/spool25/000100/202501/000000f.xml", "firma\n");
    // A dot file, which a copy by a plain shell pattern would miss.
    ke_write_file(from + "/.hidden", "h\n");
    // Has to follow the last write into the old tree, or the duplicate would lack a file and the
    // comparisons would fail.
    ASSERT_EQ(ke_run("cp -a '" + from + "' '" + tmp.file("original") + "'"), 0);
  }
  // diff -r exits with 0 only if both trees have the same names and contents. It does not compare
  // owners or modes; a test that cares for these has to look itself.
  bool sameAsOriginal(const std::string &dir) {
    return ke_run("diff -r '" + tmp.file("original") + "' '" + dir + "'") == 0;
  }
  std::string from, to;
};

TEST_F(KeUpdaterMove, WithCopyMovesTheTreeAndRestarts) {
  // The move dialog's target: an empty folder that exists.
  fs::create_directories(to);
  EXPECT_EQ(run({"-d", "1", from, to, home()}), 0);
  EXPECT_TRUE(sameAsOriginal(to));
  // The dialog said the data are copied: the old tree stays.
  EXPECT_TRUE(sameAsOriginal(from));
  EXPECT_EQ(registryValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\t.e.v. Kontorix GmbH\\KesaOnline",
                          "KE_DAT_HOME"),
            to);
  // The main program is started on the new directory: -O carries the target of the move, not its
  // source.
  EXPECT_EQ(started(), "-o\n" + home() + "\n-O\n" + to + "\n-M\nDas Datenverzeichnis wurde verschoben.\n");
}

TEST_F(KeUpdaterMove, TheCopyWaitsUntilTheMainProgramHasEnded) {
  // The main program started the move and is still closing: it holds its
  // instance lock and writes its last files before it ends.
  fs::create_directories(to);
  // Held by the test process in the main program's place. The lock folder comes from the
  // environment, which the updater's run shares, so both meet at the same lock.
  ke_instance_lock mainProgram;
  tev_el_estack *st = tev_err_new();
  ASSERT_EQ(mainProgram.acquire(st), ke_instance_lock::ACQUIRED);
  tev_err_free(st);
  std::thread closing([&] {
    usleep(300 * 1000);
    // Written before the release on purpose: the other way round the updater could begin copying
    // before this file exists. A copy that did not wait at all would miss it, since it appears
    // only after 300 ms.
    ke_write_file(from + "/etc/users10/ke.xml", "last company\n");
    mainProgram.release();
  });
  // The result is kept and checked after the join: destroying a std::thread that is still joinable
  // would end the whole test process.
  const int rc = run({"-d", "1", from, to, home()});
  closing.join();
  EXPECT_EQ(rc, 0) << err;
  EXPECT_EQ(ke_read_file(to + "/etc/users10/ke.xml"), "last company\n");
  EXPECT_EQ(started(), "-o\n" + home() + "\n-O\n" + to + "\n-M\nDas Datenverzeichnis wurde verschoben.\n");
}

TEST_F(KeUpdaterMove, TheBuiltProgramMovesAsAProcess) {
  // Quoted paths as the older command line gave them; the registry file of
  // this test; no display. The platform's font caches live until the end
  // of the process, which the leak checker of sanitizer builds is told.
  ke_write_file(tmp.file("lsan.supp"), "leak:libfontconfig\nleak:libfreetype\n");
  std::string out;
  // The double quotes around the first path make the shell pass the single quotes on as part of
  // the argument, while those around the other paths are used up by the shell. KE_UPDATE25 is a
  // string literal with the program's path, and timeout ends a hanging process after 60 seconds.
  // The target does not exist beforehand here, so the updater has to make it.
  const int rc = ke_run("LSAN_OPTIONS=suppressions='" + tmp.file("lsan.supp") +
                            "' KE_REGISTRY_FILE='" + tmp.file("registry.ini") +
                            "' QT_QPA_PLATFORM=offscreen timeout 60 '" KE_UPDATE25 "' -d 1 \"'" +
                            from + "'\" '" + to + "' '" + home() + "' 2>&1",
                        &out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_TRUE(sameAsOriginal(to));
  EXPECT_TRUE(sameAsOriginal(from));
  EXPECT_EQ(registryValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\t.e.v. Kontorix GmbH\\KesaOnline",
                          "KE_DAT_HOME"),
            to);
  EXPECT_EQ(started(), "-o\n" + home() + "\n-O\n" + to + "\n-M\nDas Datenverzeichnis wurde verschoben.\n");
}

// The README's layout of an office: the administrator's shared folder
// (root, the office's group, 2770) below a parent the clerk may not write.
// A clerk's updater (the built program, as an account of the group) copies
// the data directory into it: nothing is made beside it, and what lands
// there is the group's.
TEST_F(KeUpdaterMove, IntoTheAdministratorsSharedFolderAsAClerk) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root: the clerk is another account (nobody)";
  // Serves as user and as group number of the clerk.
  constexpr uid_t kClerk = 65534;
  const std::string srv = tmp.file("srv");
  to = srv + "/kesa";
  fs::create_directories(to);
  // The parent stays root's: the clerk may enter and list it but cannot create anything in it, so
  // a copy prepared next to the target would fail.
  chmod(srv.c_str(), 0755);
  ASSERT_EQ(chown(to.c_str(), 0, kClerk), 0);
  // The leading 2 is the set-group-ID bit: on Linux, entries made in this folder take over its
  // group. The 0 at the end shuts out accounts that are neither owner nor in the group.
  chmod(to.c_str(), 02770);
  // Everything else of the test is the clerk's.
  ASSERT_EQ(ke_run("chown -R " + std::to_string(kClerk) + ":" + std::to_string(kClerk) + " '" +
                   from + "' '" + home() + "' '" + lockDir() + "' && chown " +
                   std::to_string(kClerk) + " '" + tmp.str() + "' && chmod 0755 '" + tmp.str() +
                   "'"),
            0);
  ke_write_file(tmp.file("lsan.supp"), "leak:libfontconfig\nleak:libfreetype\n");
  std::string out;
  // Changing user and group is not enough: --clear-groups also drops the supplementary groups
  // inherited from root, so the shared folder opens for the clerk through its own group alone.
  const int rc = ke_run("setpriv --reuid=" + std::to_string(kClerk) +
                            " --regid=" + std::to_string(kClerk) +
                            " --clear-groups env HOME='" + tmp.str() + "' LSAN_OPTIONS=suppressions='" +
                            tmp.file("lsan.supp") + "' KE_REGISTRY_FILE='" +
                            tmp.file("registry.ini") + "' KE_TEST_INSTANCE_LOCK_DIR='" + lockDir() +
                            "' QT_QPA_PLATFORM=offscreen timeout 60 '" KE_UPDATE25 "' -d 1 '" +
                            from + "' '" + to + "' '" + home() + "' 2>&1",
                        &out);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_TRUE(sameAsOriginal(to));
  std::string beside;
  // -A lists dot files as well, so a hidden temporary folder left beside the target would show up.
  ke_run("ls -A '" + srv + "'", &beside);
  EXPECT_EQ(beside, "kesa\n");
  for (const auto &e : fs::recursive_directory_iterator(to)) {
    struct stat st;
    // lstat() looks at a symbolic link itself and not at what it points to.
    ASSERT_EQ(lstat(e.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, kClerk) << e.path();
    // Octal 0060 is read and write for the group. A file with mode 0660 passes, one with 0640
    // leaves 0040 and fails.
    EXPECT_EQ(st.st_mode & 0060, 0060u) << e.path();
  }
  EXPECT_EQ(started(), "-o\n" + home() + "\n-O\n" + to + "\n-M\nDas Datenverzeichnis wurde verschoben.\n");
}

// With 0 no file is copied, so the new directory stays empty. The registry entry and the restart
// are the same as after a move with copy.
TEST_F(KeUpdaterMove, WithoutCopyOnlyRecordsThePlace) {
  fs::create_directories(to);
  EXPECT_EQ(run({"-d", "0", from, to, home()}), 0);
  EXPECT_TRUE(sameAsOriginal(from));
  EXPECT_TRUE(fs::is_empty(to));
  EXPECT_EQ(registryValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\t.e.v. Kontorix GmbH\\KesaOnline",
                          "KE_DAT_HOME"),
            to);
  EXPECT_EQ(started(), "-o\n" + home() + "\n-O\n" + to + "\n-M\nDas Datenverzeichnis wurde verschoben.\n");
}

// When the new place cannot be recorded, nothing of the attempt may remain. A target that did not
// exist has to be gone again; one that was there before keeps its own file and nothing else.
TEST_F(KeUpdaterMove, FailuresLeaveOldTreeAndRegistryAndOnlyRemoveWhatWasMade) {
  // The registry file cannot be written: its folder is a file.
  ke_write_file(tmp.file("blocked"), "x");
  // No path can be created below a regular file. This stops root as well, whom mere permission
  // bits would not.
  setenv("KE_REGISTRY_FILE", tmp.file("blocked/registry.ini").c_str(), 1);
  // The order matters: eigen.txt from the second round stays behind, and the first round demands
  // that the target does not exist at the end.
  for (bool existed : {false, true}) {
    SCOPED_TRACE(existed);
    if (existed) ke_write_file(to + "/eigen.txt", "meins\n");
    KeErrMessages errors(tevQApplication::instance());
    EXPECT_EQ(run({"-d", "1", from, to, home()}), 1);
    EXPECT_TRUE(sameAsOriginal(from));
    if (existed) {
      std::string listing;
      ke_run("cd '" + to + "' && find . | sort", &listing);
      EXPECT_EQ(listing, ".\n./eigen.txt\n");
    } else {
      EXPECT_FALSE(fs::exists(to));
    }
    EXPECT_FALSE(fs::exists(tmp.file("registry.ini")));
    ASSERT_FALSE(errors.texts.empty());
    EXPECT_NE(errors.texts[0].find("win32RegSetKeRegVal() fails"), std::string::npos);
  }
  // A copy into the old tree itself is refused before anything is copied.
  setenv("KE_REGISTRY_FILE", tmp.file("registry.ini").c_str(), 1);
  KeErrMessages errors(tevQApplication::instance());
  // This target lies inside the tree to be copied, where a recursive copy would run into its own
  // output.
  EXPECT_EQ(run({"-d", "1", from, from + "/neu", home()}), 1);
  EXPECT_TRUE(sameAsOriginal(from));
  EXPECT_EQ(started(false), "");
}

TEST_F(KeUpdaterMove, CancelledCopyRemovesTheNewDirectory) {
  // The run below occupies this thread, so the cancel has to be queued beforehand. A timer of 0 ms
  // fires as soon as the run processes events, and then looks for the progress dialog among the
  // top-level windows.
  QTimer::singleShot(0, [] {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *p = qobject_cast<QProgressDialog *>(w)) p->cancel();
  });
  KeErrMessages errors(tevQApplication::instance());
  EXPECT_EQ(run({"-d", "1", from, to, home()}), 1);
  EXPECT_FALSE(fs::exists(to));
  EXPECT_TRUE(sameAsOriginal(from));
  // A cancelled move ends before the new place is recorded and before the main program is started.
  EXPECT_EQ(registryValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\t.e.v. Kontorix GmbH\\KesaOnline",
                          "KE_DAT_HOME"),
            "<none>");
  EXPECT_EQ(started(false), "");
}

// The clean-up before a move records which keys it removed in a log: that
// of the new data directory where it has a log folder, else the old one's;
// where neither can be written, no key is removed and nothing moves.
TEST_F(KeUpdaterMove, TheCleanUpOfAMoveWithoutCopyIsLogged) {
  const std::string stale = "HKEY_USERS\\S-1\\Software\\t.e.v.\\KesaOnline";
  const std::string machine = "HKEY_LOCAL_MACHINE\\SOFTWARE\\t.e.v. Kontorix GmbH\\KesaOnline";
  // The two flags say whether a directory gets an etc folder, the place of its log; rc is the exit
  // code expected of the run.
  const struct {
    const char *what;
    bool newHasEtc, oldHasEtc;
    int rc;
    const char *logIn;  // "neu", "alt" or none
  } cases[] = {
      {"new data directory with a log folder", true, true, 0, "neu"},
      {"new data directory without one", false, true, 0, "alt"},
      {"neither with one", false, false, 1, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh directories for each case, so no log of an earlier one can be found. The registry file
    // and the list of arguments stay in the fixture's folder and are reset by hand below.
    KeTempDir dirs;
    const std::string oldDir = dirs.file("alt"), newDir = dirs.file("neu");
    fs::create_directories(c.oldHasEtc ? oldDir + "/etc" : oldDir);
    fs::create_directories(c.newHasEtc ? newDir + "/etc" : newDir);
    const std::string reg = "[" + stale + "]\nKE_DAT_HOME=/alt/a\n";
    ASSERT_TRUE(ke_write_file(tmp.file("registry.ini"), reg));
    // A list left by the case before would let started() return at once with old arguments.
    fs::remove(startedFile());
    KeErrMessages errors(tevQApplication::instance());
    EXPECT_EQ(run({"-r", "-d", "0", oldDir, newDir, home()}), c.rc) << err;
    for (const char *d : {"alt", "neu"}) {
      const std::string log = ke_read_file(dirs.file(d) + "/etc/ke.log");
      if (c.logIn && strcmp(c.logIn, d) == 0) {
        EXPECT_NE(log.find(stale + "\\KE_DAT_HOME (/alt/a) deleted"), std::string::npos) << log;
        // The remark that the new directory has no log yet belongs in the old directory's log, so
        // it is expected exactly when the new one has no etc folder.
        EXPECT_EQ(log.find(newDir + " has no log yet") != std::string::npos, !c.newHasEtc) << log;
      } else {
        EXPECT_EQ(log, "") << d;
      }
    }
    if (c.rc == 0) {
      EXPECT_EQ(registryValue(stale, "KE_DAT_HOME"), "<none>");
      EXPECT_EQ(registryValue(machine, "KE_DAT_HOME"), newDir);
      EXPECT_NE(started(), "");
    } else {
      // Compared as a whole text: where no log can be written, the file must not change by a
      // single byte.
      EXPECT_EQ(ke_read_file(tmp.file("registry.ini")), reg);
      ASSERT_FALSE(errors.texts.empty());
      EXPECT_NE(errors.texts[0].find("no log can be written in " + newDir + "/etc, " + oldDir +
                                     "/etc; the registry keys are left as they are"),
                std::string::npos)
          << errors.texts[0];
      EXPECT_EQ(started(false), "");
    }
  }
}

// An update server that offers data files only (the updater leaves them to
// the main program): the check ends with nothing to do.
class KeUpdaterUpdate : public KeUpdater {
 protected:
  void SetUp() override {
    KeUpdater::SetUp();
    dat = tmp.file("dat");
    fs::create_directories(dat + "/etc");
    std::string root = tmp.file("server");
    // The handler is called long after SetUp() has returned, so it holds its own copy of root.
    server.on("GET", "/upd/*", [root](const KeHttpRequest &req, httplib::Response &res) {
      // Cuts off the four characters of "/upd": a request for /upd/.index.xml reads .index.xml in
      // the server's folder.
      std::string path = root + req.path.substr(4);
      if (!fs::is_regular_file(path)) {
        res.status = 404;
        return;
      }
      res.set_content(ke_read_file(path), "application/octet-stream");
    });
    auto *idx = static_cast<ke_xml_ke_update *>(ke_xml_ke_update_new(nullptr, nullptr));
    idx->version = tev_strdup("25.0.4");
    auto *e = static_cast<ke_xml_ke_update_file *>(ke_xml_ke_update_file_new(nullptr, nullptr));
    e->fname = tev_strdup("data/etc/kk15.xml");
    e->md5 = tev_strdup("00000000000000000000000000000000");
    // The entry becomes part of the index's list and is not freed by itself; the one free below is
    // for the index.
    tev_xml2_el_list_append(&idx->file_list, e);
    tev_el_estack *st = tev_err_new();
    fs::create_directories(root);
    EXPECT_EQ(tev_xml2_wr((root + "/.index.xml").c_str(), idx, ke_xml_ke_update_desc, 0, st), 0);
    ke_xml_ke_update_free(idx);
    tev_err_free(st);
  }
  // The user closes the dialog once the check is done, with the box
  // "KesaOnline starten" as given.
  static std::function<int(QDialog *)> closeWith(bool startProgram, QString *message) {
    // The returned function keeps the pointer and not the text, so the caller's QString has to
    // live until the run is over.
    return [startProgram, message](QDialog *dlg) {
      auto *d = qobject_cast<tevqKesaKeUpdate *>(dlg);
      // A dialog of another class gets the answer 0 and leaves the message empty, which the
      // caller's comparison then shows.
      if (!d) return 0;
      QElapsedTimer t;
      t.start();
      // Keeps events flowing, in slices of at most 50 ms, so the dialog can carry on with its
      // check. After 20 seconds the loop gives up instead of hanging the test.
      while (d->status() != tevqKesaKeUpdate::StatusFinished && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      *message = d->messageText();
      if (auto *cb = d->findChild<QCheckBox *>()) cb->setChecked(startProgram);
      d->on_complete();
      return d->result();
    };
  }
  std::string dat;
  KeHttpServer server;
};

TEST_F(KeUpdaterUpdate, RestartsTheMainProgramOnlyWhenAskedTo) {
  for (bool startProgram : {true, false}) {
    SCOPED_TRACE(startProgram);
    // Without this the second round would find the arguments written in the first and could not
    // tell that no program was started.
    fs::remove(startedFile());
    QString message;
    KeScriptedAnswers answers;
    answers.run(closeWith(startProgram, &message));
    EXPECT_EQ(run({dat, server.url("/upd"), server.url("/report"), home()}), 0);
    EXPECT_EQ(message, QStringLiteral("Es liegen keine Aktualisierungen vor. Sie verwenden die "
                                      "aktuelle Version von KesaOnline."));
    // The wait applies just to the round that expects a start. After an update run the program
    // gets -D, where a move hands it -M with a message.
    EXPECT_EQ(started(startProgram),
              startProgram ? "-o\n" + home() + "\n-O\n" + dat + "\n-D\n" : "");
  }
}

// The visible, enabled button of the dialog with this text, clicked.
bool keupdt_click(QDialog *d, const QString &text) {
  // Hidden or disabled buttons are passed over, so a click counts only where a user could make it
  // too. With no match nothing is clicked and the result is false.
  for (QPushButton *b : d->findChildren<QPushButton *>())
    if (b->isVisible() && b->isEnabled() && b->text() == text) {
      QTest::mouseClick(b, Qt::LeftButton);
      return true;
    }
  return false;
}

TEST_F(KeUpdaterUpdate, OverHttpsSignedByTheInstallationsCaInstallsAndRestarts) {
  KeTestCa ca;
  ASSERT_TRUE(ca.ok()) << ca.error();
  fs::create_directories(home() + "/etc");
  // The certificate of the server below comes from a CA made for this test, so the installation
  // has to bring the CA file along before the run.
  fs::copy_file(ca.caFile(), home() + "/etc/cacert.pem");
  const std::string root = tmp.file("tls");
  // A second server, with TLS, offers the update; the report URL still points to the fixture's
  // plain one.
  KeHttpServer tls(ca.certFile(), ca.keyFile());
  tls.on("GET", "/upd/*", [root](const KeHttpRequest &req, httplib::Response &res) {
    const std::string path = root + req.path.substr(4);
    if (!fs::is_regular_file(path)) {
      res.status = 404;
      return;
    }
    res.set_content(ke_read_file(path), "application/octet-stream");
  });
  // The new release of the main program: the stand-in again, marked.
  const std::string program = ke_read_file(home() + "/kesa_online25") + "# 25.0.5\n";
  fs::create_directories(root);
  ke_write_file(root + "/kesa_online25", program);
  tev_el_estack *st = tev_err_new();
  auto *idx = static_cast<ke_xml_ke_update *>(ke_xml_ke_update_new(nullptr, nullptr));
  idx->version = tev_strdup("25.0.5");
  auto *e = static_cast<ke_xml_ke_update_file *>(ke_xml_ke_update_file_new(nullptr, nullptr));
  e->fname = tev_strdup("kesa_online25");
  // Checksum and size are taken from the very content the server will hand out, so the index
  // matches the download.
  e->md5 = tev_strdup(tevqKesaKeUpdate::getMd5((root + "/kesa_online25").c_str(), st));
  e->size = tev_strdup(std::to_string(program.size()).c_str());
  tev_xml2_el_list_append(&idx->file_list, e);
  EXPECT_EQ(tev_xml2_wr((root + "/.index.xml").c_str(), idx, ke_xml_ke_update_desc, 0, st), 0);
  ke_xml_ke_update_free(idx);
  tev_err_free(st);

  // The user starts the update, waits for its end and closes the dialog
  // with "KesaOnline starten" left on.
  QString message;
  KeScriptedAnswers answers;
  answers.run([&message](QDialog *dlg) {
    auto *d = qobject_cast<tevqKesaKeUpdate *>(dlg);
    if (!d) return 0;
    // Also returns at StatusFinished, so a check that ends early does not cost the full 20
    // seconds. The caller cannot rely on the wanted status and has to ask for it afterwards.
    auto waitFor = [d](int status) {
      QElapsedTimer t;
      t.start();
      while (d->status() != status && d->status() != tevqKesaKeUpdate::StatusFinished &&
             t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    // keupdt_click() accepts visible buttons only, so the dialog has to be shown before the first
    // click.
    d->show();
    waitFor(tevqKesaKeUpdate::StatusUpdatesFound);
    if (d->status() == tevqKesaKeUpdate::StatusUpdatesFound)
      EXPECT_TRUE(keupdt_click(d, QStringLiteral("Aktualisierung starten")));
    waitFor(tevqKesaKeUpdate::StatusFinished);
    // Taken while the dialog still exists; the comparison follows after the run.
    message = d->messageText();
    auto *cb = d->findChild<QCheckBox *>();
    EXPECT_TRUE(cb && cb->isVisible() && cb->isChecked());
    EXPECT_TRUE(keupdt_click(d, QStringLiteral("Schließen")));
    return d->result();
  });
  EXPECT_EQ(run({dat, tls.url("/upd"), server.url("/report"), home()}), 0) << err;
  EXPECT_EQ(message, QStringLiteral("Die Aktualisierung wurde erfolgreich durchgeführt."));
  // The file in the program's home now has the served content, down to the marking line.
  EXPECT_EQ(ke_read_file(home() + "/kesa_online25"), program);
  // The new program was started, on the installation's data directory.
  EXPECT_EQ(started(), "-o\n" + home() + "\n-O\n" + dat + "\n-D\n");
}

TEST_F(KeUpdaterUpdate, RegistryCleanUpDeletesStaleUserKeysOnly) {
  // The first and the last key are the stale ones that have to go. The others each differ in one
  // point: key name in lower case, value name in lower case, a key nested below one of the same
  // name, and a parent that cannot be opened.
  const std::string reg =
      "[HKEY_USERS\\S-1\\Software\\t.e.v.\\KesaOnline]\nKE_DAT_HOME=/alt/a\n"
      "[HKEY_USERS\\S-2\\Software\\kesaonline]\nKE_DAT_HOME=/alt/b\n"
      "[HKEY_USERS\\S-3\\Software\\KesaOnline]\nke_dat_home=/alt/c\n"
      "[HKEY_USERS\\S-4\\Software\\KesaOnline\\Sub\\KesaOnline]\nKE_DAT_HOME=/alt/d\n"
      "[HKEY_USERS\\S-5\\Gesperrt\\KesaOnline]\nKE_DAT_HOME=/alt/e\n"
      "[HKEY_CURRENT_USER\\Software\\Kontorix\\KesaOnline]\nKE_DAT_HOME=/alt/f\n";
  ke_write_file(tmp.file("registry.ini"), reg);
  // The clean-up has to pass over this branch: it notes the failure in the log and the run still
  // ends with 0.
  win32RegSetOpenDenied("HKEY_USERS\\S-5\\Gesperrt");
  QString message;
  KeScriptedAnswers answers;
  answers.run(closeWith(false, &message));
  EXPECT_EQ(run({"-r", dat, server.url("/upd"), server.url("/report"), home()}), 0);
  Win32RegistryIni after;
  tev_el_estack *st = tev_err_new();
  ASSERT_EQ(after.load(tmp.file("registry.ini"), st), 0);
  tev_err_free(st);
  // The key itself is gone, not just its value.
  EXPECT_FALSE(after.keyExists("HKEY_USERS\\S-1\\Software\\t.e.v.\\KesaOnline"));
  EXPECT_FALSE(after.keyExists("HKEY_CURRENT_USER\\Software\\Kontorix\\KesaOnline"));
  EXPECT_TRUE(after.keyExists("HKEY_USERS\\S-2\\Software\\kesaonline"));
  EXPECT_TRUE(after.keyExists("HKEY_USERS\\S-3\\Software\\KesaOnline"));
  EXPECT_TRUE(after.keyExists("HKEY_USERS\\S-4\\Software\\KesaOnline\\Sub\\KesaOnline"));
  EXPECT_TRUE(after.keyExists("HKEY_USERS\\S-5\\Gesperrt\\KesaOnline"));
  // The machine-wide key was not in the file at the start; the run has created it with the data
  // directory from the command line. The null check has to stop the test, as the next statement
  // dereferences the result.
  ASSERT_NE(after.value("HKEY_LOCAL_MACHINE\\SOFTWARE\\t.e.v. Kontorix GmbH\\KesaOnline",
                        "KE_DAT_HOME"),
            nullptr);
  EXPECT_EQ(*after.value("HKEY_LOCAL_MACHINE\\SOFTWARE\\t.e.v. Kontorix GmbH\\KesaOnline",
                         "KE_DAT_HOME"),
            dat);
  const std::string log = ke_read_file(dat + "/etc/ke.log");
  EXPECT_NE(log.find("HKEY_USERS\\S-1\\Software\\t.e.v.\\KesaOnline\\KE_DAT_HOME (/alt/a) deleted"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("failed to open HKEY_USERS\\S-5\\Gesperrt for reading"), std::string::npos);
  EXPECT_NE(log.find("remaining KE_DAT_HOME is: " + dat), std::string::npos);

  // A value over 1024 bytes fails the clean-up; nothing is deleted.
  const std::string big = "[HKEY_USERS\\S-1\\Software\\KesaOnline]\nKE_DAT_HOME=/alt/a\n"
                          "[HKEY_USERS\\S-9\\KesaOnline]\nNOTIZ=" +
                          std::string(1100, 'x') + "\n";
  // The first key is stale and stands before the one with the value of 1100 bytes, yet it has to
  // survive: a clean-up that fails must not have deleted a part already.
  ke_write_file(tmp.file("registry.ini"), big);
  KeErrMessages errors(tevQApplication::instance());
  EXPECT_EQ(run({"-r", dat, server.url("/upd"), server.url("/report"), home()}), 1);
  ASSERT_FALSE(errors.texts.empty());
  EXPECT_NE(errors.texts[0].find("RegEnumValue(HKEY_USERS\\S-9\\KesaOnline) failed"),
            std::string::npos);
  EXPECT_EQ(ke_read_file(tmp.file("registry.ini")), big);
}

}  // namespace
