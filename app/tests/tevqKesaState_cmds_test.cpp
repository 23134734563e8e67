// The main window's other commands on the working state, with a recording
// stub in place of the windows of other parts, scripted answers for the
// boxes, and a hook (or a real small program) in place of started programs.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "globals.h"
#include "ke_app_env.h"
#include "ke_start_params.h"
#include "ke_start_program.h"
#include "ke_xml_config.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_note.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaNoteView.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevq_err.h"

namespace fs = std::filesystem;

namespace {

// Records every window a command opens and answers with what the test set.
class StubWindows : public tevqKesaWindows {
 public:
  // args is stored by value, so a test can still check it after the command has returned.
  struct Call {
    tevqKesaWindow which;
    tevqKesaWindowArgs args;
  };
  // Records the call first, then fills the result, then runs the effect, and last reports success
  // or failure. A window without an entry in results yields a default result, which the commands
  // treat as cancelled.
  int open(tevqKesaWindow which, QWidget *, const tevqKesaWindowArgs &args,
           tevqKesaWindowResult *result) override {
    calls.push_back({which, args});
    // find is used and not the index operator, which would add an entry for every window asked
    // about.
    auto r = results.find(which);
    *result = r != results.end() ? r->second : tevqKesaWindowResult();
    auto e = effects.find(which);
    // Plays the part of what the real window would have changed, such as the user after a login.
    // It runs whether or not the result is accepted.
    if (e != effects.end()) e->second();
    // Only the presence of the key counts, not the bool stored under it. To make a window succeed
    // again the entry must be erased.
    return failing.count(which) ? 1 : 0;
  }
  std::vector<tevqKesaWindow> opened() const {
    std::vector<tevqKesaWindow> v;
    for (const Call &c : calls) v.push_back(c.which);
    return v;
  }
  std::vector<Call> calls;
  std::map<tevqKesaWindow, tevqKesaWindowResult> results;
  std::map<tevqKesaWindow, std::function<void()>> effects;
  std::map<tevqKesaWindow, bool> failing;
};

// A null stack gives an empty string. The joined text is copied into the result before it is freed
// with tev_free.
std::string stackText(const tev_el_estack *st) {
  char *t = st ? tev_err_join(st, "\n") : nullptr;
  std::string r = t ? t : "";
  tev_free(t);
  return r;
}
// The process-wide stack (data layer) and the application's (windows).
std::string anchorText() { return stackText(wd_err_anchor()); }
std::string appText() { return stackText(tevQApplication::instance()->estack()); }

// Starting point for a confirmed dialog; the tests add the fields their command reads.
tevqKesaWindowResult accepted() {
  tevqKesaWindowResult r;
  r.accepted = true;
  return r;
}

// What a started program would have been.
struct Started {
  std::string program;
  std::vector<std::string> args;
};

class Commands : public ::testing::Test {
 protected:
  // Brings up a logged-in state on company 123, January 2025. The company is written first so that
  // chooseStartPeriod can find it, and the recording stub is installed only after the start is
  // complete.
  void SetUp() override {
    ASSERT_TRUE(env.writeCompany(123, "Muster GmbH", 2025, 1));
    s = ke_app_logged_in_state(env, ke_start_params());
    ASSERT_EQ(s->chooseStartPeriod(), 0);
    ASSERT_EQ(s->currentFkn(), 123);
    // Both error stacks outlive a single test, so messages from the login are dropped here and
    // later checks see only what the command itself reports.
    tev_err_clear(wd_err_anchor());
    tev_err_clear(tevQApplication::instance()->estack());
    stub = new StubWindows;
    s->setWindows(stub);
    // The signals are only counted. This shows how often a command asked for a refresh, for the
    // end of the program or for a new company, without any main window reacting.
    QObject::connect(s.get(), &tevqKesaState::currentSynced, [this] { ++syncs; });
    QObject::connect(s.get(), &tevqKesaState::completeRequested, [this] { ++completes; });
    QObject::connect(s.get(), &tevqKesaState::commandRequested, [this](int cmd) {
      if (cmd == KE_CMD_NEW_FIRMA) ++newFirmas;
    });
  }
  void TearDown() override {
    // The hook is process-wide and captures this fixture, so it must be removed before the fixture
    // is destroyed.
    ke_set_start_program_hook({});
    tev_err_clear(wd_err_anchor());
    tev_err_clear(tevQApplication::instance()->estack());
  }
  // Starts go into started instead of running anything.
  void recordStarts(int rc = 0) {
    // rc is captured by value because the hook is called after recordStarts has returned. The
    // error text is filled only for a failing rc and only if the caller passed a string for it.
    ke_set_start_program_hook([this, rc](const std::string &program,
                                         const std::vector<std::string> &args, std::string *error) {
      started.push_back({program, args});
      if (rc != 0 && error) *error = "no such file";
      return rc;
    });
  }
  std::string log() const { return ke_app_read(env.dataDir() + "/etc/ke.log"); }
  std::string period(int fkn, int year, int mo) const {
    char name[64];
    // Company number with six digits, year with four, month with two: 124, 2025, 1 gives
    // "/spool25/000124/202501".
    snprintf(name, sizeof name, "/spool25/%06d/%04d%02d", fkn, year, mo);
    return env.dataDir() + name;
  }

  KeAppEnv env;
  std::unique_ptr<tevqKesaState> s;
  StubWindows *stub = nullptr;  // owned by s
  std::vector<Started> started;
  int syncs = 0, completes = 0, newFirmas = 0;
};

TEST_F(Commands, RemoteSupportStartsTheConfiguredOrDefaultProgramWithoutArguments) {
  recordStarts();
  // An empty setting and an unset one both lead to the default in the program directory. The first
  // row contains a space and must arrive as one program name, not as a program and an argument.
  const struct {
    const char *configured;
    std::string expected;
  } rows[] = {
      {"/opt/tv/teamviewer qs", "/opt/tv/teamviewer qs"},
      {"", KeAppEnv::programDir() + "/TeamViewerQS_de-kesa"},
      {nullptr, KeAppEnv::programDir() + "/TeamViewerQS_de-kesa"},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.configured ? r.configured : "(none)");
    started.clear();
    ke_xml_set_text(&s->config()->fl_prog_team_viewer, r.configured);
    s->on_team_viewer();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, r.expected);
    EXPECT_TRUE(started[0].args.empty());
  }
}

TEST_F(Commands, RemoteSupportReallyStartsAProgramByItsPath) {
  // A program whose path holds a space and a quote: started as it is,
  // without a shell reading its name.
  const std::string dir = env.dir().file("tv dir's");
  const std::string program = dir + "/tv";
  const std::string out = env.dir().file("started.txt");
  // The script writes its argument count and its own path. The path comes back unchanged only if
  // nothing on the way split it at the space or interpreted the quote.
  ASSERT_TRUE(ke_write_file(program, "#!/bin/sh\necho \"$#:$0\" > '" + out + "'\n"));
  chmod(program.c_str(), 0755);
  ke_xml_set_text(&s->config()->fl_prog_team_viewer, program.c_str());
  s->on_team_viewer();
  // The program runs on its own after the command returns, so the test polls for its output: 200
  // rounds of 10 ms, about two seconds at most.
  for (int i = 0; i < 200 && ke_read_file(out).empty(); ++i) usleep(10000);
  EXPECT_EQ(ke_read_file(out), "0:" + program + "\n");
}

TEST_F(Commands, RemoteSupportThatCannotStartGivesOnlyTheHint) {
  // No hook is set here, so a real start is attempted on a path that does not exist.
  ke_xml_set_text(&s->config()->fl_prog_team_viewer, env.dir().file("missing/tv").c_str());
  KeScriptedAnswers answers;
  // Two answers are queued although one box is expected, so an additional box would be answered
  // and then caught by the count.
  answers.answer(0).answer(0);
  s->on_team_viewer();
  // No internal-error box before the hint; the cause goes to the program log.
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqStdDialog"));
  EXPECT_TRUE(answers.shown()[0].text.contains(
      QStringLiteral("Der TeamViewer konnte nicht gestartet werden.")));
  // The hint shown to the user does not name the cause; the path and the system's reason are
  // looked up in the log.
  EXPECT_NE(log().find("missing/tv; no such file"), std::string::npos) << log();
  EXPECT_EQ(tevq_errCount(), 0);
}

TEST_F(Commands, DataDirectoryMoveStartsTheUpdaterAndEndsTheProgram) {
  // The rows cover a move with the data, a change of the path only, and an updater that fails to
  // start.
  const struct {
    bool pathOnly;
    bool updaterFails;
  } rows[] = {{false, false}, {true, false}, {false, true}};
  for (const auto &r : rows) {
    SCOPED_TRACE(::testing::Message() << r.pathOnly << r.updaterFails);
    stub->calls.clear();
    completes = 0;
    tevqKesaWindowResult dlg = accepted();
    // The line breaks have to be removed before the path is handed on: "/srv/neu\n/daten\r\n"
    // becomes "/srv/neu/daten".
    dlg.path = "/srv/neu\n/daten\r\n";
    dlg.pathOnly = r.pathOnly;
    stub->results[tevqKesaWindow::MvData] = dlg;
    stub->failing[tevqKesaWindow::UpdaterMove] = r.updaterFails;
    // The assignment above creates the key even for false, and the stub looks only at the key, so
    // it must be erased for the rows that should succeed.
    if (!r.updaterFails) stub->failing.erase(tevqKesaWindow::UpdaterMove);
    KeScriptedAnswers answers;
    answers.answer(0);
    s->on_mv_data();
    ASSERT_EQ(stub->calls.size(), 2u);
    EXPECT_EQ(stub->calls[1].which, tevqKesaWindow::UpdaterMove);
    EXPECT_EQ(stub->calls[1].args.path, "/srv/neu/daten");
    // copy is the reverse of pathOnly: if only the path changes, the updater copies nothing.
    EXPECT_EQ(stub->calls[1].args.copy, !r.pathOnly);
    // The end of the program is requested once in each row, including the one where the updater
    // fails and a box reports it.
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(answers.shown().size(), r.updaterFails ? 1u : 0u);
    if (r.updaterFails)
      EXPECT_TRUE(answers.shown()[0].text.contains(
          QStringLiteral("startKeUpdate(/srv/neu/daten) fails")));
  }
  // Cancelled: nothing is started and the program stays.
  stub->calls.clear();
  completes = 0;
  stub->results[tevqKesaWindow::MvData] = tevqKesaWindowResult();
  s->on_mv_data();
  EXPECT_EQ(stub->opened(), std::vector<tevqKesaWindow>{tevqKesaWindow::MvData});
  EXPECT_EQ(completes, 0);
}

TEST_F(Commands, DataImportCommandsNeedAChangeablePeriodAndACompany) {
  using Cmd = void (tevqKesaState::*)();
  // Each row names a command, the window it must open, and whether a confirmation comes first. The
  // three deleting commands ask.
  const struct {
    Cmd cmd;
    tevqKesaWindow window;
    bool asks;
  } cmds[] = {
      {&tevqKesaState::on_data_imp_imp, tevqKesaWindow::DataImp, false},
      {&tevqKesaState::on_data_imp_del, tevqKesaWindow::DataImpDel, true},
      {&tevqKesaState::on_data_imp_stamm_del, tevqKesaWindow::KundeQuellmarkUndo, true},
      {&tevqKesaState::on_data_imp_wizard, tevqKesaWindow::ImportAssistent, false},
      {&tevqKesaState::on_data_imp_wizard_del, tevqKesaWindow::ImportAssistentDelete, true},
  };
  // Without the customer module the undo does nothing.
  {
    KeScriptedAnswers answers;
    s->on_data_imp_stamm_del();
    EXPECT_TRUE(stub->calls.empty());
    EXPECT_TRUE(answers.shown().empty());
  }
  // Activated only after the block above, which needs the module to be off. Without it the undo
  // row of the loop would open nothing.
  ASSERT_EQ(s->activateModule("kunde_quellmark", false, 123), 0);
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  for (const auto &c : cmds) {
    SCOPED_TRACE(static_cast<int>(c.window));
    KeScriptedAnswers answers;
    // A completed period, then no company: nothing at all.
    ke_xml_set_text(&info->complete, "01.02.2025 10:00");
    // The state takes the info over, which is why a new one is allocated below for the next
    // command.
    s->setCurrentInfo(info);
    (s.get()->*c.cmd)();
    s->setCurrentInfo(nullptr);
    info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
    // Number 0 stands for no company. Both refusals are checked together below: no window and no
    // box.
    s->setCurrent(0, 0, 0);
    (s.get()->*c.cmd)();
    EXPECT_TRUE(stub->calls.empty());
    EXPECT_TRUE(answers.shown().empty());
    s->setCurrent(123, 2025, 1);
    // The question answered "Nein, Abbruch", then "Ja, löschen".
    if (c.asks) {
      answers.press(QStringLiteral("Nein, Abbruch"));
      (s.get()->*c.cmd)();
      // After a refusal the window must not open, so the one call found at the end comes from the
      // confirmed run.
      EXPECT_TRUE(stub->calls.empty());
      answers.press(QStringLiteral("Ja, löschen"));
    }
    (s.get()->*c.cmd)();
    EXPECT_EQ(stub->opened(), std::vector<tevqKesaWindow>{c.window});
    EXPECT_EQ(answers.pending(), 0u);
    stub->calls.clear();
  }
  // The info allocated in the last round was not handed to the state, so the test frees it.
  ke_xml_info_free(info);
}

// The number has to change in three places: in the state, in the directory on disk, and in the
// spool's own list of periods. The views are refreshed once, and the closing message is the only
// box.
TEST_F(Commands, RenamingTheCompanyNumberMovesItAndLogsIt) {
  tevqKesaWindowResult r = accepted();
  r.fkn = 124;
  stub->results[tevqKesaWindow::FknRename] = r;
  KeScriptedAnswers answers;
  answers.answer(0);
  s->on_fkn_rename();
  EXPECT_EQ(s->currentFkn(), 124) << anchorText() << answers.shown()[0].text.toStdString();
  EXPECT_EQ(s->currentYear(), 2025);
  EXPECT_TRUE(fs::exists(period(124, 2025, 1) + "/000000f.xml"));
  EXPECT_FALSE(fs::exists(period(123, 2025, 1)));
  EXPECT_TRUE(s->spool()->exists(124, 2025, 1));
  EXPECT_EQ(syncs, 1);
  EXPECT_NE(log().find("I: FKN renamed"), std::string::npos);
  // The log line carries the new number 124, so it is written after the state has changed over.
  EXPECT_NE(log().find("--- MONTH: 01 --- YEAR: 2025 --- FKN: 124 ---"), std::string::npos);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("erfolgreich geändert")));
}

// Follows the same path as the company number, with a refresh and one closing message, but leaves
// no entry in the log.
TEST_F(Commands, RenamingThePeriodWritesNoLogLine) {
  tevqKesaWindowResult r = accepted();
  r.year = 2025;
  r.mo = 3;
  stub->results[tevqKesaWindow::ZrRename] = r;
  KeScriptedAnswers answers;
  answers.answer(0);
  const std::string before = log();
  s->on_zr_rename();
  EXPECT_EQ(s->currentMo(), 3);
  EXPECT_TRUE(fs::exists(period(123, 2025, 3)));
  EXPECT_FALSE(fs::exists(period(123, 2025, 1)));
  EXPECT_EQ(syncs, 1);
  EXPECT_EQ(log().find("FKN renamed"), std::string::npos);
  EXPECT_EQ(log().find("--- MONTH: 03"), std::string::npos);
  EXPECT_EQ(answers.shown().size(), 1u);

  // Not accepted: nothing changes.
  stub->results[tevqKesaWindow::ZrRename] = tevqKesaWindowResult();
  s->on_zr_rename();
  EXPECT_EQ(s->currentMo(), 3);
  EXPECT_EQ(syncs, 1);
}

// The lock file holds the process number of its owner, and the command decides by comparing it
// with its own.
TEST_F(Commands, WriteLockOfAnotherProcessIsLiftedOnlyAfterTheQuestion) {
  const std::string lock = env.dataDir() + "/spool25/000123/lock";
  ASSERT_EQ(s->activateModule("fkn_lock", true, -1), 0);
  // Two kinds of box can appear: the question before lifting and the message at the end. The own
  // lock gives only the message, "Abbrechen" only the question, and the confirmed case both, which
  // makes 2.
  const struct {
    std::string owner;
    const char *press;  // null: no question expected
    bool removed;
    const char *told;   // the message that ends it (null: none)
  } rows[] = {
      {std::to_string(s->processId()), nullptr, false, "keine Schreibsperre aufzuheben"},  // our own lock
      {"999999", "Abbrechen", false, nullptr},
      {"999999", "Ja, Sperre aufheben", true, "Die Schreibsperre der Firma 000123 wurde aufgehoben."},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.owner + (r.press ? r.press : ""));
    // Written anew for each row, because a row may have removed it.
    ASSERT_TRUE(ke_write_file(lock, r.owner));
    KeScriptedAnswers answers;
    if (r.press) answers.press(QString::fromUtf8(r.press));
    s->on_menu_fkn_unlock();
    EXPECT_EQ(answers.pending(), 0u);
    EXPECT_EQ(answers.shown().size(), (r.press ? 1u : 0u) + (r.told ? 1u : 0u));
    if (r.told && !answers.shown().empty())
      EXPECT_TRUE(answers.shown().back().text.contains(QString::fromUtf8(r.told)))
          << answers.shown().back().text.toStdString();
    EXPECT_EQ(fs::exists(lock), !r.removed);
  }
  // No lock file: nothing to ask, and the clerk is told so.
  KeScriptedAnswers none;
  // The last row lifted the lock, so there is no file at this point. Moving that row up would
  // break this check.
  s->on_menu_fkn_unlock();
  ASSERT_EQ(none.shown().size(), 1u);
  EXPECT_TRUE(none.shown()[0].text.contains(QStringLiteral("keine Schreibsperre aufzuheben")));
}

TEST_F(Commands, ChangeOfUserChoosesTheLastPeriodTheNewUserMayUse) {
  // No answers are queued; the last line of the test uses this recorder to show that no step
  // opened a box.
  KeScriptedAnswers noDialog;
  std::string key;
  ASSERT_TRUE(env.writeCompany(200, "Zweite AG", 2025, 3, &key));
  // The key belongs in the key ring, since a company without a key there is not chosen, as the
  // second part shows.
  keyringAddFirma(s->globals()->keyring, 200, key.c_str(), "Zweite AG");
  // The company was written behind the spool's back, so the spool has to read its directory again
  // before it knows of it.
  ASSERT_EQ(s->spool()->sync(), 0);
  stub->results[tevqKesaWindow::Login] = accepted();
  // The stored period of the user who logs in.
  stub->effects[tevqKesaWindow::Login] = [this] {
    ke_xml_user *u = s->globals()->user;
    ke_xml_set_text(&u->last_fkn, "200");
    ke_xml_set_text(&u->last_year, "2025");
    ke_xml_set_text(&u->last_mo, "3");
  };
  s->setCurrent(123, 2025, 1);
  s->on_logout();
  // The current period was 123, January before the logout, so 200 and March can only come from the
  // last_ fields set during the login.
  EXPECT_EQ(s->currentFkn(), 200);
  EXPECT_EQ(s->currentMo(), 3);
  EXPECT_EQ(syncs, 1);
  EXPECT_NE(log().find("I: user logged out"), std::string::npos);

  // A user whose key ring lacks that company gets none.
  stub->effects[tevqKesaWindow::Login] = [this] {
    ke_xml_user *user = s->globals()->user;
    ke_xml_set_text(&user->name, "anna");
    ke_xml_set_text(&user->last_fkn, "123");
    ke_xml_set_text(&user->last_year, "2025");
    ke_xml_set_text(&user->last_mo, "1");
    ke_xml_keyring *ring = s->globals()->keyring;
    tev_xml2_el_list_free(ring->firma_list, ke_xml_key_firma_free);
    // With an empty key ring, company 123 is not available although it exists on disk and is
    // stored as the last one. The state then falls back to 0 for company and year.
    ring->firma_list = nullptr;
  };
  s->on_logout();
  EXPECT_EQ(s->currentFkn(), 0);
  EXPECT_EQ(s->currentYear(), 0);
  EXPECT_EQ(syncs, 2);

  // Login cancelled: the user and the period stay.
  stub->results[tevqKesaWindow::Login] = tevqKesaWindowResult();
  // The effect from the previous step still runs, so it is the result without acceptance that
  // makes the command keep the period and skip the refresh.
  s->setCurrent(123, 2025, 1);
  s->on_logout();
  EXPECT_EQ(s->currentFkn(), 123);
  EXPECT_EQ(syncs, 2);
  EXPECT_TRUE(noDialog.shown().empty());
}

TEST_F(Commands, ImportDialogActsOnTheKindOfPackage) {
  // The kind decides what follows the import: exp5 and exp16 switch to the imported period, the
  // two listpack kinds open the lists, ke_upd asks for the end of the program, and exp14 and exp2
  // do none of these.
  const struct {
    const char *kind;
    int fkn;
    bool becomesCurrent;
    bool showsLists;
    bool completes;
  } rows[] = {
      {"exp5", 123, true, false, false},    {"exp16", 123, true, false, false},
      {"exp14", 123, false, false, false},  {"exp2", 0, false, false, false},
      {"listpack", 123, false, true, false}, {"listpack_kkpre", 123, false, true, false},
      {"ke_upd", 0, false, false, true},
  };
  // The period an export names (as its import would have written it).
  fs::copy(period(123, 2025, 1), period(123, 2025, 2));
  // Makes the copied February known to the spool, so that the switch to it can succeed.
  ASSERT_EQ(s->spool()->sync(), 0);
  for (const auto &r : rows) {
    SCOPED_TRACE(r.kind);
    stub->calls.clear();
    // Every row starts from January, so a 2 in the month afterwards shows a switch made by this
    // row.
    s->setCurrent(123, 2025, 1);
    tevqKesaWindowResult imp = accepted();
    imp.kind = r.kind;
    imp.fkn = r.fkn;
    imp.year = 2025;
    imp.mo = 2;
    imp.run = 3;
    stub->results[tevqKesaWindow::Import] = imp;
    KeScriptedAnswers answers;
    if (r.showsLists) answers.answer(0);
    bool quit = false;
    ASSERT_EQ(s->import("a.ke2;b.ke2", false, &quit), 0);
    ASSERT_FALSE(stub->calls.empty());
    EXPECT_STREQ(stub->calls[0].args.files, "a.ke2;b.ke2");
    EXPECT_EQ(s->currentFkn(), 123);
    EXPECT_EQ(s->currentMo(), r.becomesCurrent ? 2 : 1);
    EXPECT_EQ(stub->calls.size(), r.showsLists ? 2u : 1u);
    if (r.showsLists) {
      EXPECT_EQ(stub->calls[1].which, tevqKesaWindow::Lists);
      EXPECT_EQ(stub->calls[1].args.fkn, 123);
      // The run number is passed from the import's result to the lists window, so that it opens on
      // the lists just imported.
      EXPECT_EQ(stub->calls[1].args.run, 3);
      ASSERT_EQ(answers.shown().size(), 1u);
      EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Abrechnungslisten")));
    }
    EXPECT_EQ(quit, r.completes);
  }
  EXPECT_NE(log().find("I: t.e.v. backup imported"), std::string::npos);
}

TEST_F(Commands, StartWizardChoicesLeadToTheirCommands) {
  // Choice 1 opens no second window but sends the new-company command as a signal, choice 2 does
  // nothing more, and 3 and 4 go on to the import and the restore.
  const struct {
    int choice;
    std::vector<tevqKesaWindow> opened;
    int newFirma;
  } rows[] = {
      {1, {tevqKesaWindow::StartWizard}, 1},
      {2, {tevqKesaWindow::StartWizard}, 0},
      {3, {tevqKesaWindow::StartWizard, tevqKesaWindow::Import}, 0},
      {4, {tevqKesaWindow::StartWizard, tevqKesaWindow::Restore}, 0},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.choice);
    stub->calls.clear();
    newFirmas = 0;
    tevqKesaWindowResult w = accepted();
    w.choice = r.choice;
    stub->results[tevqKesaWindow::StartWizard] = w;
    s->on_start_wizard();
    EXPECT_EQ(stub->opened(), r.opened);
    EXPECT_EQ(newFirmas, r.newFirma);
  }
}

TEST_F(Commands, RestoreIsTheAdministratorsAndMakesTheFirstCompanyCurrent) {
  stub->results[tevqKesaWindow::Restore] = accepted();
  // Plays a restore that brings a company and its key. The spool is not synced here, so the
  // command itself has to notice the new company.
  stub->effects[tevqKesaWindow::Restore] = [this] {
    std::string key;
    // A failed ASSERT leaves only this lambda; the test goes on and then fails at the company
    // check.
    ASSERT_TRUE(env.writeCompany(50, "Restored KG", 2024, 12, &key));
    keyringAddFirma(s->globals()->keyring, 50, key.c_str(), "Restored KG");
  };
  // Starts without a company, so 50 and December 2024 can only come from the restored data.
  s->setCurrent(0, 0, 0);
  s->on_restore();
  EXPECT_EQ(s->currentFkn(), 50);
  EXPECT_EQ(s->currentYear(), 2024);
  EXPECT_EQ(s->currentMo(), 12);
  // Open list windows are closed after the restore, as they could still show the data from before
  // it.
  EXPECT_EQ(stub->opened(),
            (std::vector<tevqKesaWindow>{tevqKesaWindow::Restore, tevqKesaWindow::CloseLists}));
  EXPECT_NE(log().find("I: backup restored"), std::string::npos);

  // With the import module both entries open the import wizard.
  stub->calls.clear();
  ASSERT_EQ(s->activateModule("ass_import", true, -1), 0);
  s->on_restore();
  s->on_import();
  EXPECT_EQ(stub->opened(), (std::vector<tevqKesaWindow>{tevqKesaWindow::ImportWizard,
                                                         tevqKesaWindow::ImportWizard}));

  // Another user: nothing.
  stub->calls.clear();
  // The right goes by the user's name: under another name both restore and backup return without a
  // window or a box.
  ke_xml_set_text(&s->globals()->user->name, "anna");
  s->on_restore();
  s->on_backup();
  EXPECT_TRUE(stub->calls.empty());
}

TEST_F(Commands, WindowsNotBuiltYetReportThemselves) {
  // Replaces the recording stub with the windows of the program. The state owns its windows, so
  // the old stub must not be used any longer and the pointer is cleared.
  s->setWindows(new tevqKesaWindowsStandIn(s.get()));
  stub = nullptr;
  {
    // The move dialog is built: it is shown, and closed without acceptance it
    // starts nothing.
    KeScriptedAnswers answers;
    answers.answer(0);
    s->on_mv_data();
    ASSERT_EQ(answers.shown().size(), 1u);
    // The class name shows that the real dialog came up. As it ends without acceptance, no end of
    // the program may have been requested by the last line.
    EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaMvData"));
  }
  const struct {
    void (tevqKesaState::*cmd)();
    const char *text;
  } rows[] = {
      {&tevqKesaState::on_online_documents, "compiled without HAVE_TEVQT_DOCUMENTS"},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.text);
    KeScriptedAnswers answers;
    answers.answer(0);
    (s.get()->*r.cmd)();
    ASSERT_EQ(answers.shown().size(), 1u);
    // A window that is not available is reported with a failure box, so the command does not end
    // silently.
    EXPECT_EQ(answers.shown()[0].className, QStringLiteral("FailureDialog"));
    EXPECT_TRUE(answers.shown()[0].text.contains(QString::fromLatin1(r.text)))
        << answers.shown()[0].text.toStdString();
  }
  EXPECT_EQ(completes, 0);
}

TEST_F(Commands, AssistantDeletionRunsThroughTheProgramWindows) {
  s->setWindows(new tevqKesaWindowsStandIn(s.get()));
  stub = nullptr;
  s->setCurrent(123, 2025, 1);
  ASSERT_NE(s->currentZrDir(), nullptr);
  // The deletion works on the files of the period, so its directory is created in case it does not
  // exist yet.
  std::filesystem::create_directories(s->currentZrDir());
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("Ja, löschen"));
  s->on_data_imp_wizard_del();
  ASSERT_EQ(answers.shown().size(), 2u);
  // Nothing was imported in this period, so the closing box reports 0 employees. The first box is
  // the question answered above.
  EXPECT_TRUE(answers.shown()[1].text.contains(QStringLiteral("0 importierten Personalstammdaten")))
      << answers.shown()[1].text.toStdString();
}

// The menu's backup and restore open their dialogs (closed here at once).
TEST_F(Commands, BackupAndRestoreOpenTheirDialogs) {
  s->setWindows(new tevqKesaWindowsStandIn(s.get()));
  stub = nullptr;
  KeScriptedAnswers answers;
  answers.answer(0).answer(0);
  s->on_backup();
  s->on_restore();
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaBackup"));
  EXPECT_EQ(answers.shown()[0].title, QStringLiteral("t.e.v. KesaOnline - Daten sichern"));
  EXPECT_EQ(answers.shown()[1].className, QStringLiteral("tevqKesaRestore"));
  EXPECT_EQ(answers.shown()[1].title,
            QStringLiteral("t.e.v. KesaOnline - Datensicherung einlesen"));
}

TEST_F(Commands, DlsImportNeedsItsModuleAndAChangeablePeriod) {
  KeScriptedAnswers answers;
  s->on_dls_import();  // module "dls_imp" off
  EXPECT_TRUE(stub->calls.empty());
  // The module is switched on for company 123 only. The next call runs without a company and must
  // still open nothing.
  ASSERT_EQ(s->activateModule("dls_imp", false, 123), 0);
  s->setCurrent(0, 0, 0);
  s->on_dls_import();
  EXPECT_TRUE(stub->calls.empty());
  s->setCurrent(123, 2025, 1);
  s->on_dls_import();
  EXPECT_EQ(stub->opened(), std::vector<tevqKesaWindow>{tevqKesaWindow::DlsImport});
  EXPECT_TRUE(answers.shown().empty());
}

// The notes of the company with one note of the period given (null: none).
ke_xml_note_box *notesWith(const char *year, const char *mo, const char *complete) {
  auto *box = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
  // The note is placed with the company and not with an employee, so the tests need no employee in
  // the box.
  box->note_firma = static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
  auto *n = static_cast<ke_xml_note *>(ke_xml_note_new(nullptr, nullptr));
  ke_xml_set_text(&n->id, "1");
  ke_xml_set_text(&n->year, year);
  ke_xml_set_text(&n->mo, mo);
  ke_xml_set_text(&n->fl_complete, complete);
  ke_xml_set_text(&n->text, "Urlaubsliste prüfen");
  tev_xml2_el_list_append(&box->note_firma->note_list, n);
  return box;
}

// "beim Programmstart/Datenübertragung Notizen automatisch anzeigen": the
// notes window opens by itself, showing the open notes of the period, only
// where the setting is on and the period has an open note.
TEST_F(Commands, NotesOpenByThemselvesWhereTheSettingAsksAndTheyAreOpen) {
  // The window needs the setting at "1" and at least one note that is open and fits January 2025.
  // An unset flag counts as off, and a note without year and month fits every period.
  const struct {
    const char *flag, *year, *mo, *complete;
    bool opens;
  } rows[] = {
      {"1", "2025", "1", nullptr, true},   // open, of this period
      {"1", nullptr, nullptr, "0", true},  // open, of every period
      {"0", "2025", "1", nullptr, false},  // the setting is off
      {nullptr, "2025", "1", nullptr, false},
      {"1", "2025", "1", "1", false},      // done
      {"1", "2025", "2", nullptr, false},  // of another month
  };
  for (const auto &r : rows) {
    stub->calls.clear();
    ke_xml_set_text(&s->config()->fl_disp_notes_start, r.flag);
    // Each row gets a new box of notes, because the state takes over the one it is given.
    s->setCurrentNotes(notesWith(r.year, r.mo, r.complete));
    s->showStartNotes();
    const std::string what = std::string(r.flag ? r.flag : "-") + " " + (r.year ? r.year : "-") +
                             "/" + (r.mo ? r.mo : "-") + " " + (r.complete ? r.complete : "-");
    ASSERT_EQ(stub->calls.size(), r.opens ? 1u : 0u) << what;
    if (r.opens) {
      EXPECT_EQ(stub->calls[0].which, tevqKesaWindow::NoteView) << what;
      // startView tells the window that it was opened automatically and not from the menu.
      EXPECT_TRUE(stub->calls[0].args.startView) << what;
    }
  }
}

// Before a run is prepared the notes window comes first, on the open notes
// of the period whatever its filters are set to; the menu's "Notizen"
// keeps the filters of the settings.
TEST_F(Commands, TheRunShowsTheOpenNotesOfThePeriodFirst) {
  s->setWindows(new tevqKesaWindowsStandIn(s.get()));
  stub = nullptr;
  // The two filters are set to the opposite of what the run must show: done notes on, current
  // period only off. Without that the test could not tell a forced filter from a configured one.
  ke_xml_set_text(&s->config()->fl_disp_notes_start, "1");
  ke_xml_set_text(&s->config()->fl_disp_notes_complete, "1");
  ke_xml_set_text(&s->config()->fl_disp_notes_current, "0");
  s->setCurrentNotes(notesWith("2025", "1", nullptr));
  // Collects the label and state of each check box as text. It must run while the dialog is open,
  // so the script calls it and keeps the result for later.
  auto boxes = [](QDialog *d) {
    std::string seen;
    for (auto *cb : d->findChildren<tevqKesaCheckBox *>())
      seen += cb->text().toLatin1().toStdString() + (cb->isChecked() ? ": an\n" : ": aus\n");
    return seen;
  };
  std::vector<std::string> notesShown;
  KeScriptedAnswers answers;
  answers.run([&](QDialog *d) {
    EXPECT_NE(qobject_cast<tevqKesaNoteView *>(d), nullptr);
    notesShown.push_back(boxes(d));
    // Closing the notes with 0 does not stop the command; the run dialog follows as the second
    // window.
    return 0;
  });
  answers.answer(0);  // the run dialog
  s->on_close_abrechnung();
  // At least two, since the order of the first two windows is what matters here and others may
  // follow them.
  ASSERT_GE(answers.shown().size(), 2u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaNoteView"));
  EXPECT_EQ(answers.shown()[1].className, QStringLiteral("tevqKesaRun"));
  ASSERT_EQ(notesShown.size(), 1u);
  EXPECT_NE(notesShown[0].find("erledigte Notizen anzeigen: aus"), std::string::npos)
      << notesShown[0];
  EXPECT_NE(notesShown[0].find("nur Notizen für laufende Abrechnung anzeigen: an"),
            std::string::npos)
      << notesShown[0];

  // Created while the first recorder still exists; the newer one handles the window opened from
  // the menu.
  KeScriptedAnswers menu;
  menu.run([&](QDialog *d) {
    notesShown.push_back(boxes(d));
    return 0;
  });
  s->on_show_notes();
  ASSERT_EQ(notesShown.size(), 2u);
  // Here the configured value applies, so done notes are shown, unlike before the run a moment
  // ago.
  EXPECT_NE(notesShown[1].find("erledigte Notizen anzeigen: an"), std::string::npos)
      << notesShown[1];
}

TEST_F(Commands, QuietImportOfAMissingFileFailsClearly) {
  // Starts as true, so the false checked below shows that import wrote the value itself even
  // though it failed.
  bool quit = true;
  EXPECT_EQ(s->import("a.ke2", true, &quit), 1);
  EXPECT_FALSE(quit);
  // The quiet import returns 1 and opens no window, so the reason can only be read from the
  // application's error stack.
  EXPECT_NE(appText().find("imp() fails"), std::string::npos) << appText();
  EXPECT_TRUE(stub->calls.empty());
}

}  // namespace
