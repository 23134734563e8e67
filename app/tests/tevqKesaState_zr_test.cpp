// The company and period commands of the working state: which commands the
// periods allow, the latest final run, reopening, deleting a period or a
// company with their questions and the re-checked right, the run through
// the run dialog and the archive stand-in, and the re-send of the last
// final run.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "globals.h"
#include "ke_app_env.h"
#include "ke_err_messages.h"
#include "ke_fixture_company.h"
#include "ke_sample.h"
#include "ke_sample_child.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "keRunSend.h"
#include "ke_tempdir.h"
#include "ke_xml_config.h"
#include "tevqKesaRunSend.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevQApplication.h"
#include "tevqKesaChangeZR.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaNoteView.h"
#include "ke_xml_note.h"
#include "tevqKesaRun.h"
#include "tevqKesaZR.h"
#include "tevqKesaSpool.h"
#include "tevqKesa.h"
#include "tevqKesaState.h"

namespace fs = std::filesystem;

namespace {

// Runs the company and period commands against a real spool in a temporary data directory and
// compares the dialogs, the state in memory, the stored files and the log. A test writes its
// periods with company(), selects one with current(), queues scripted answers and then calls the
// command, since the dialogs come up inside that call. The rows given here become the info files
// that the rules are judged by; a null text leaves the field absent. Sending goes through an
// exchangeable sender, so a run can be tested with and without transmission. The reopening test
// works differently: it drives the whole main window in a child process.
struct Period {
  int year, mo;
  const char *complete, *isFinal, *keExport, *seqnr;
};

class PeriodCommands : public ::testing::Test {
 protected:
  PeriodCommands() {
    // The members are already built when this body runs, so app can be used. The error anchor is
    // not a member of the fixture; it is cleared here and in the destructor so that errors of one
    // test do not show up in the next.
    app->setEstack(wd_err_anchor(), false);
    tev_err_clear(wd_err_anchor());
    state = ke_app_bare_state(env);
  }
  ~PeriodCommands() override { tev_err_clear(wd_err_anchor()); }

  // A company with the periods given, in the key ring of the user.
  void company(int fkn, std::initializer_list<Period> periods) {
    keyringAddFirma(state->globals()->keyring, fkn, "0123456789abcdef0123456789abcdef", "");
    KeFixtureCompany c(fkn, "Muster GmbH");
    c.addEmployee(1, "Meier", "Anna");
    for (const Period &p : periods) {
      // A failed ASSERT leaves only this helper. The calling test goes on with the periods written
      // up to then, so the first failure reported is the one to look at.
      ASSERT_EQ(c.writePeriod(*state->spool(), p.year, p.mo, st), 0) << st.text();
      auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
      ke_xml_set_text(&info->fkn, std::to_string(fkn).c_str());
      ke_xml_set_text(&info->zr_year, std::to_string(p.year).c_str());
      ke_xml_set_text(&info->zr_mo, std::to_string(p.mo).c_str());
      ke_xml_set_text(&info->complete, p.complete);
      ke_xml_set_text(&info->is_final, p.isFinal);
      ke_xml_set_text(&info->ke_export, p.keExport);
      ke_xml_set_text(&info->seqnr, p.seqnr);
      // Written after writePeriod(), so that the info file holds the completion, final, import and
      // run number fields of the row, whatever the period was created with.
      ASSERT_EQ(state->spool()->wrInfo(fkn, p.year, p.mo, info, nullptr, st), 0) << st.text();
      ke_xml_info_free(info);
    }
    ASSERT_EQ(state->spool()->sync(), 0);
  }
  void current(int fkn, int year, int mo) {
    // The numbers have to be set first, because loadCurrentInfo() takes no arguments and loads the
    // info of the period the state is at.
    state->setCurrent(fkn, year, mo);
    EXPECT_EQ(state->loadCurrentInfo(), 0);
  }
  ke_xml_info *stored(int fkn, int year, int mo) {
    // Reads the info from the spool and not from the state's memory, so a test can tell what was
    // really stored. The caller frees the result. A null is reported as a failure but still
    // returned.
    ke_xml_info *i = state->spool()->loadInfo(fkn, year, mo, st);
    EXPECT_NE(i, nullptr) << st.text();
    return i;
  }
  std::string periodText() const {
    // The month is not padded: January 2025 of company 100 gives "100:2025/1", and a state without
    // a company gives "0:0/0".
    return std::to_string(state->currentFkn()) + ":" + std::to_string(state->currentYear()) +
           "/" + std::to_string(state->currentMo());
  }
  static std::string text(const KeScriptedAnswers &a, size_t i) {
    // An index past the last dialog gives an empty string, so a search in it fails as a normal
    // check instead of reading beyond the list. The text is handed out as Latin-1 bytes, so a
    // literal with umlauts matches only in that encoding.
    return i < a.shown().size() ? a.shown()[i].text.toLatin1().toStdString() : std::string();
  }

  tevQApplication *app = ke_gui_app();
  KeErrMessages shown{app};
  std::vector<std::string> &errMessages = shown.texts;
  KeAppEnv env;
  KeFixtureStack st;
  // Declared last and therefore destroyed first, while the data directory, the error stack and the
  // application object it works with still exist.
  std::unique_ptr<tevqKesaState> state;
};

// The tests look only at whether a completion time is there, not at its value, so one date serves
// for periods of different years.
const char *kDone = "05.02.2025 10:00";

// Read together, the rows fix the rules. An open last period can be deleted, but not when it is
// the only one (103, 104). A completed last period can be reopened instead (101). A new period may
// follow once every existing one is final or imported (105, 106, 107); one provisional or open
// period is enough to prevent it (101, 103). A 13th month is not blocked by January of the next
// year (108).
TEST_F(PeriodCommands, CommandStateOfThePeriods) {
  const struct {
    const char *what;
    int fkn;
    std::initializer_list<Period> periods;
    int year, mo;  // current
    // Expected results of isZRRestoreable(), isZRDeletable() and isReadyForNewAbrechnung(), in
    // this order.
    bool restore, del, ready;
  } cases[] = {
      {"completed provisional last period", 101,
       {{2024, 12, kDone, "1", nullptr, "1"}, {2025, 1, kDone, nullptr, nullptr, "2"}},
       2025, 1, true, false, false},
      {"final period before the last", 102,
       {{2024, 12, kDone, "1", nullptr, "1"}, {2025, 1, nullptr, nullptr, nullptr, "2"}},
       2024, 12, false, false, false},
      {"open last period", 103,
       {{2024, 12, kDone, "1", nullptr, "1"}, {2025, 1, nullptr, nullptr, nullptr, "2"}},
       2025, 1, false, true, false},
      {"only period, open", 104, {{2025, 1, nullptr, nullptr, nullptr, nullptr}}, 2025, 1,
       false, false, false},
      {"only period, imported", 105, {{2025, 1, nullptr, nullptr, kDone, nullptr}}, 2025, 1,
       true, false, true},
      {"all final or imported", 106,
       {{2024, 12, kDone, "1", nullptr, "1"}, {2025, 1, kDone, "1", nullptr, "2"}}, 2025, 1,
       true, false, true},
      {"imported, not the only period", 107,
       {{2024, 12, kDone, "1", nullptr, "1"}, {2025, 1, nullptr, nullptr, kDone, "2"}}, 2025, 1,
       false, true, true},
      {"13th month completed, last of its year", 108,
       {{2024, 12, kDone, "1", nullptr, "1"}, {2024, 13, kDone, nullptr, nullptr, "2"},
        {2025, 1, nullptr, nullptr, nullptr, "3"}},
       2024, 13, true, false, false},
      {"13th month deletable once February follows", 109,
       {{2024, 12, kDone, "1", nullptr, "1"}, {2024, 13, nullptr, nullptr, nullptr, "2"},
        {2025, 1, nullptr, nullptr, nullptr, "3"}, {2025, 2, nullptr, nullptr, nullptr, "4"}},
       2024, 13, false, true, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Every row has its own company number. All rows share one state and one spool, and periods
    // left by an earlier row would otherwise count in the rules.
    company(c.fkn, c.periods);
    current(c.fkn, c.year, c.mo);
    EXPECT_EQ(state->isZRRestoreable(), c.restore);
    EXPECT_EQ(state->isZRDeletable(), c.del);
    EXPECT_EQ(state->isReadyForNewAbrechnung(), c.ready);
    // Holds for every row, since company() enters the company in the key ring without a
    // restriction; the state of its periods plays no part.
    EXPECT_TRUE(state->isFirmaDeletable());
  }
  EXPECT_TRUE(errMessages.empty());
}

TEST_F(PeriodCommands, LatestFinalRunRanksFurtherPeriodsAfterDecember) {
  // 2025/1 is the newest period but only provisional, so it is passed over. Among the final ones
  // 11, 12 and 13 of 2024 the 13 ranks highest. The returned info belongs to the caller and is
  // freed below.
  company(100, {{2024, 11, kDone, "1", nullptr, "1"},
                {2024, 12, kDone, "1", nullptr, "2"},
                {2024, 13, kDone, "1", nullptr, "3"},
                {2025, 1, kDone, nullptr, nullptr, "4"}});
  current(100, 2025, 1);
  ke_xml_info *best = state->mostRecentFinalInfo();
  ASSERT_NE(best, nullptr);
  EXPECT_STREQ(best->zr_year, "2024");
  EXPECT_STREQ(best->zr_mo, "13");
  ke_xml_info_free(best);

  company(200, {{2025, 1, kDone, nullptr, nullptr, "1"}});
  current(200, 2025, 1);
  // A completed period that is not final does not count, so a company with nothing else yields
  // null.
  EXPECT_EQ(state->mostRecentFinalInfo(), nullptr);
}

// "Datei > Abrechnung wieder öffnen" in the main window, as a clerk reopens
// the sample's period 01/2025 (run number 1): a period completed by a run
// asks first, and more insistently after a final run ("&Nein" leaves it
// closed and final, "&Ja, öffnen" opens it, the next run counts on, the
// history says "reopen"); a period taken over by an import, the company's
// only one, opens without a question (an absent run number becomes 1).
TEST(ReopenByMenu, ReopeningAFinalRunAsksFirst) {
  using Run = ke_sample_company::Run;
  const struct {
    const char *what;
    Run run;
    std::vector<const char *> presses;  // the answers to the question, in turn
    // A regular expression searched for in the child's stderr. The ".*" between the two lines
    // allows for other output in between.
    const char *expected;
  } cases[] = {
      {"final run", Run::Final, {"&Nein", "&Ja, öffnen"},
       "Nein: asked 1 final-text 1 complete 1 final 1 imported 0 run 1 action create\n.*"
       "Ja: asked 1 final-text 1 complete 0 final 0 imported 0 run 2 action reopen "
       "informed 1\n"},
      {"provisional run", Run::Provisional, {"&Nein", "&Ja, öffnen"},
       "Nein: asked 1 final-text 0 complete 1 final 0 imported 0 run 1 action create\n.*"
       "Ja: asked 1 final-text 0 complete 0 final 0 imported 0 run 2 action reopen "
       "informed 1\n"},
      {"import, the only period", Run::Imported, {nullptr},
       "none: asked 0 final-text 0 complete 0 final 0 imported 0 run 1 action reopen informed 1\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    KeAppEnv env;
    ke_sample_company company = ke_sample_default_company();
    company.run = c.run;
    ASSERT_TRUE(env.writeSample(company));
    const std::vector<const char *> presses = c.presses;
    // The hook runs in the child process of EXPECT_EXIT, where a failed EXPECT would not reach the
    // parent. It therefore prints one line per press to stderr, and the parent compares that text.
    const ke_main_hooks h = ke_sample_child_hooks([presses](tevqKesa *k) {
      // Kept until the child ends: the program's dialogs go on being answered.
      auto *answers = new KeScriptedAnswers;
      for (const char *press : presses) {
        // The list of shown dialogs grows over all presses. Starting from its present length keeps
        // the question of the first press from being counted again for the second.
        const size_t before = answers->shown().size();
        // A null press queues no answer, because no question is expected for the import. Should
        // one come up all the same, the line would read "asked 1" and not match.
        if (press) answers->press(QString::fromLatin1(press));
        ke_sample_child_menu_entry(k, QStringLiteral("Datei"),
                                   QString::fromLatin1("Abrechnung wieder öffnen"));
        bool asked = false, finalText = false, informed = false;
        for (size_t i = before; i < answers->shown().size(); ++i) {
          const QString &t = answers->shown()[i].text;
          if (t.contains(QString::fromLatin1("Abrechnung 01.2025 öffnen?")) ||
              t.contains(QString::fromLatin1("Abrechnung 01.2025 wieder öffnen?"))) {
            asked = true;
            // The && binds more tightly than the ||, so the flag stays set once a text has
            // contained both parts. One part alone is not enough, which separates the question
            // after a final run from the one after a provisional run.
            finalText = finalText || t.contains(QString::fromLatin1("bereits eine")) &&
                                                  t.contains(QString::fromLatin1("endgültige"));
          }
          informed = informed || t.contains(QString::fromLatin1(
                                     "Die Abrechnung wurde geöffnet und kann bearbeitet werden."));
        }
        tev_el_estack *st = tev_err_new();
        // Loaded from the spool, so the printed line tells what "Nein" or "Ja" left on disk and
        // not what the window holds in memory.
        ke_xml_info *i = k->state()->spool()->loadInfo(100, 2025, 1, st);
        tev_err_free(st);
        // Ends the child at once with a code other than the 0 that the parent expects, so a
        // missing info file fails the test instead of being read through a null pointer.
        if (!i) _exit(7);
        // The history's latest entry comes first.
        const char *action =
            i->log_list ? static_cast<ke_xml_info_log *>(i->log_list->v)->action : "";
        // The answer's first word ("Nein", "Ja"), "none" where nothing was asked.
        QString first = QString::fromLatin1(press ? press : "none");
        first = first.remove(QLatin1Char('&')).section(QLatin1Char(','), 0, 0);
        const QByteArray answer = first.toUtf8();
        fprintf(stderr,
                "%s: asked %d final-text %d complete %d final %d imported %d run %s action %s%s\n",
                answer.constData(), asked, finalText, i->complete != nullptr,
                i->is_final != nullptr, i->ke_export != nullptr, i->seqnr ? i->seqnr : "-", action,
                informed ? " informed 1" : "");
        ke_xml_info_free(i);
      }
      k->findChildren<QAction *>(QStringLiteral("complete")).last()->trigger();
    });
    // Both conditions must hold: the child ends with code 0 and its output matches. The child
    // works on its own copy of the process, so nothing it changes in memory is seen here.
    EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0), c.expected);
  }
}

TEST_F(PeriodCommands, DeletePeriodAsksAndMovesToTheLastPeriod) {
  company(100, {{2024, 12, kDone, "1", nullptr, "1"}, {2025, 1, nullptr, nullptr, nullptr, "2"}});
  current(100, 2025, 1);
  const std::string dir = state->spool()->dirName(100, 2025, 1);
  {
    KeScriptedAnswers answers;
    answers.press(QStringLiteral("&Nein, Abbruch"));
    state->on_delete_abrechnung();
    EXPECT_NE(text(answers, 0).find("Abrechnung 01.2025 löschen?"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir));
  }
  // A new set of answers counts its dialogs from 0 again: the question is number 0 and the notice
  // about the deletion number 1.
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("&Ja, Löschen"));
  state->on_delete_abrechnung();
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_EQ(periodText(), "100:2024/12");
  ASSERT_NE(state->currentInfo(), nullptr);
  EXPECT_STREQ(state->currentInfo()->zr_mo, "12");
  EXPECT_NE(text(answers, 1).find("Der Abrechnungszeitraum 01.2025 wurde gelöscht."),
            std::string::npos);
  const std::string log = ke_app_read(state->programLog().path());
  EXPECT_NE(log.find("firm deleted"), std::string::npos);
  // This is the period the state has moved to, not the deleted 01/2025.
  EXPECT_NE(log.find("--- MONTH: 12 --- YEAR: 2024 --- FKN: 100 ---"), std::string::npos);

  // The first period of a company cannot be deleted, whatever the menu said.
  KeScriptedAnswers refused;
  state->on_delete_abrechnung();
  ASSERT_EQ(refused.shown().size(), 1u);
  EXPECT_NE(text(refused, 0).find("kann nicht gelöscht werden"), std::string::npos);
  EXPECT_TRUE(fs::exists(state->spool()->dirName(100, 2024, 12)));
}

TEST_F(PeriodCommands, DeleteCompanyAsksAboutItsArchiveAndRechecksTheRight) {
  company(100, {{2025, 1, nullptr, nullptr, nullptr, "1"}});
  company(200, {{2024, 12, nullptr, nullptr, nullptr, "1"}, {2025, 1, nullptr, nullptr, nullptr, "2"}});
  // With -1 for year, month and run the path is that of the company's whole archive; the folders
  // of a month and a run are created below it.
  const std::string archive100 = state->spool()->archiveDir(100, -1, -1, -1, false);
  const std::string archive200 = state->spool()->archiveDir(200, -1, -1, -1, false);
  fs::create_directories(archive100 + "/202501/0001");
  fs::create_directories(archive200 + "/202501/0001");

  // A restricted key-ring entry takes the right away: nothing is asked or deleted.
  current(100, 2025, 1);
  // Changes the entry in memory after the company has become current. The command has to look at
  // the right again when it is called, not rely on an earlier answer.
  ke_xml_set_text(&keyringGetFirma(state->globals()->keyring, 100)->fl_restricted, "1");
  {
    KeScriptedAnswers answers;
    state->on_delete_firma();
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_NE(text(answers, 0).find("keine Berechtigung"), std::string::npos);
    EXPECT_TRUE(state->spool()->exists(100, 0, 0));
  }
  ke_xml_set_text(&keyringGetFirma(state->globals()->keyring, 100)->fl_restricted, nullptr);
  {
    KeScriptedAnswers answers;
    // Two answers, used in turn: yes to deleting the company, no to deleting its archive as well.
    answers.press(QStringLiteral("&Ja, Löschen")).press(QStringLiteral("&Nein"));
    state->on_delete_firma();
    EXPECT_NE(text(answers, 0).find("Firma 100 löschen - alle Daten gehen verloren?"),
              std::string::npos);
    EXPECT_NE(text(answers, 1).find("Es sind noch Listen für diese Firma gespeichert"),
              std::string::npos);
    EXPECT_FALSE(state->spool()->exists(100, 0, 0));
    EXPECT_TRUE(fs::exists(archive100));
    // With the archive kept, the key ring entry stays too, although the company's data is gone. In
    // the second half the archive is deleted and the entry goes with it.
    EXPECT_NE(keyringGetFirma(state->globals()->keyring, 100), nullptr);
    // After the deletion the state moves to the remaining company, and there to its later period
    // 2025/1, not to 2024/12.
    EXPECT_EQ(periodText(), "200:2025/1");
  }
  KeScriptedAnswers answers;
  // The labels differ in one capital letter: the first belongs to the question about the company,
  // the second to the one about its archive.
  answers.press(QStringLiteral("&Ja, Löschen")).press(QStringLiteral("&Ja, löschen"));
  state->on_delete_firma();
  EXPECT_FALSE(state->spool()->exists(200, 0, 0));
  EXPECT_FALSE(fs::exists(archive200));
  EXPECT_EQ(keyringGetFirma(state->globals()->keyring, 200), nullptr);
  // The key ring was saved without the company.
  ke_xml_keyring *ring = keyringLoad(env.dataDir().c_str(), "anna",
                                     "00112233445566778899aabbccddeeff",
                                     state->globals()->cs_rd, st);
  ASSERT_NE(ring, nullptr) << st.text();
  EXPECT_EQ(keyringGetFirma(ring, 200), nullptr);
  EXPECT_NE(keyringGetFirma(ring, 100), nullptr);
  ke_xml_keyring_free(ring);
  // Company 100 is still in the key ring but has no data in the spool any more, so there is
  // nothing to move to and all three numbers are 0.
  EXPECT_EQ(periodText(), "0:0/0");
  EXPECT_TRUE(errMessages.empty()) << errMessages[0];
}

// Records the packages handed over.
struct TestSend : keRunSend {
  std::vector<std::string> calls;
  bool send(QWidget *, tevqKesaIf *, int year, int mo, const char *package,
            const char *returnMail) override {
    // One line per call, such as "1.2025", the package path and the return address, separated by
    // blanks. The month is not padded. A null address is written as "(null)", since a std::string
    // must not be built from a null pointer.
    calls.push_back(std::to_string(mo) + "." + std::to_string(year) + " " + package + " " +
                    (returnMail ? returnMail : "(null)"));
    // Counts as a successful transmission; the run test finds its period completed and final
    // afterwards.
    return true;
  }
};

// Queues the answer to the run dialog of the current period: a final run,
// as the user would press "Abrechnung erstellen".
void queueFinalRun(KeScriptedAnswers *answers) {
  // The function runs only when the dialog comes up, so it has to be queued before the command is
  // called.
  answers->run([](QDialog *d) {
    auto *run = qobject_cast<tevqKesaRun *>(d);
    EXPECT_NE(run, nullptr);
    // EXPECT_NE does not leave the function, and ASSERT cannot be used in one that returns a
    // value. The null pointer is therefore caught by hand before it is used.
    if (!run) return 0;
    // Set before the run is started, so that the dialog works with a known check result.
    run->setCheckResult(0, 0, 0, QString(), QString());
    run->finalButton()->setChecked(true);
    run->on_pb_run();
    return run->result();
  });
}

// Runs the run dialog of the current period with a final run.
void finalRun(tevqKesaState *state, KeScriptedAnswers *answers) {
  queueFinalRun(answers);
  state->on_close_abrechnung();
}

std::string shownWith(const KeScriptedAnswers &a, const char *part) {
  // Gives the class of the first dialog whose text contains the part, or an empty string when none
  // does. The empty result is used as well, to show that a message did not appear.
  for (const auto &s : a.shown())
    if (s.text.toLatin1().toStdString().find(part) != std::string::npos)
      return s.className.toStdString();
  return {};
}

// Presses the start button of the run transmission when it comes up.
void pressSend(KeScriptedAnswers *answers) {
  answers->run([](QDialog *d) {
    auto *rs = qobject_cast<tevqKesaRunSend *>(d);
    EXPECT_NE(rs, nullptr);
    if (!rs) return 0;
    rs->doit();
    return rs->result();
  });
}

TEST_F(PeriodCommands, WithoutTransferServerTheRunIsNamedUnsentAndThePeriodStaysOpen) {
  // As a new user finds it: the installation names no transfer server.
  company(100, {{2024, 12, kDone, "1", nullptr, "1"}, {2025, 1, nullptr, nullptr, nullptr, "2"}});
  current(100, 2025, 1);
  ke_xml_set_text(&state->globals()->user->email, "lohn@muster.de");
  // Returns the sender installed before, which is put back at the end because the setting outlives
  // this test. With none installed, the run brings up the transmission dialog itself, hence the
  // second queued answer.
  keRunSend *before = keRunSendInstall(nullptr);
  {
    KeScriptedAnswers answers;
    queueFinalRun(&answers);
    pressSend(&answers);
    state->on_close_abrechnung();
    // The next lines read the first two entries, so a shorter list has to end the test here. The
    // third is the message about the missing entry.
    ASSERT_GE(answers.shown().size(), 3u);
    EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaRun"));
    EXPECT_EQ(answers.shown()[1].className, QStringLiteral("tevqKesaRunSend"));
    // The installation switches "https" on: the missing entry is TRANSFER_SERVER.
    EXPECT_EQ(shownWith(answers, "TRANSFER_SERVER"), "tevqStdDialog");
    EXPECT_EQ(shownWith(answers, "erstellt und übertragen"), "");
  }
  EXPECT_TRUE(errMessages.empty()) << errMessages[0];
  // The archive folder is that of run number 2, the seqnr stored for 2025/1.
  const std::string package =
      std::string(state->spool()->archiveDir(100, 2025, 1, 2, false)) + "/data.ke2";
  // The package is created even though it could not be sent; only the marking of the period
  // depends on the transmission.
  EXPECT_TRUE(fs::exists(package));
  // Nothing was sent: the period is neither completed nor final, on disk or in memory.
  ASSERT_NE(state->currentInfo(), nullptr);
  EXPECT_EQ(state->currentInfo()->complete, nullptr);
  EXPECT_EQ(state->currentInfo()->is_final, nullptr);
  ke_xml_info *i = stored(100, 2025, 1);
  EXPECT_EQ(i->complete, nullptr);
  EXPECT_EQ(i->is_final, nullptr);
  ke_xml_info_free(i);
  EXPECT_FALSE(state->isReadyForNewAbrechnung());
  const std::string log = ke_app_read(state->programLog().path());
  EXPECT_NE(log.find("run 01.2025 not sent"), std::string::npos) << log;

  // The re-send of a final run says the same.
  company(200, {{2025, 1, kDone, "1", nullptr, "1"}});
  current(200, 2025, 1);
  const std::string dir = state->spool()->archiveDir(200, 2025, 1, 1, false);
  fs::create_directories(dir);
  // company() writes no archive, so the package of run 1 is put there by hand. Without it the
  // command would stop at the missing package and never reach the transmission.
  ke_write_file(dir + "/data.ke2", "package");
  KeScriptedAnswers again;
  pressSend(&again);
  state->on_send_abrechnung_again();
  ASSERT_EQ(again.shown().size(), 2u);
  EXPECT_NE(text(again, 1).find("Die Abrechnung 01.2025 kann nicht übertragen werden"),
            std::string::npos)
      << text(again, 1);
  // It names the field of the settings page, not the configuration's key.
  EXPECT_NE(text(again, 1).find("Übertragungsserver (URL)"), std::string::npos) << text(again, 1);
  EXPECT_EQ(text(again, 1).find("FL_DTA_"), std::string::npos) << text(again, 1);
  keRunSendInstall(before);
}

TEST_F(PeriodCommands, RunAndReopenSynchroniseMenusThenSendAgain) {
  company(100, {{2024, 12, kDone, "1", nullptr, "1"}, {2025, 1, nullptr, nullptr, nullptr, "2"}});
  current(100, 2025, 1);
  state->syncCurrent(false);
  // This is the answer as of the last sync and not a new reading of the files. The run has to sync
  // by itself before the value can change to true.
  EXPECT_FALSE(state->readyForNewAbrechnungAtSync());
  int syncs = 0;
  QObject::connect(state.get(), &tevqKesaState::currentSynced, [&syncs] { ++syncs; });
  ke_xml_set_text(&state->globals()->user->email, "lohn@muster.de");
  TestSend sender;
  // With this sender in place no transmission dialog comes up, so the answer to the run dialog is
  // enough.
  keRunSend *before = keRunSendInstall(&sender);
  {
    KeScriptedAnswers answers;
    finalRun(state.get(), &answers);
    EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaRun"));
  }
  EXPECT_TRUE(errMessages.empty()) << errMessages[0];
  const std::string package =
      std::string(state->spool()->archiveDir(100, 2025, 1, 2, false)) + "/data.ke2";
  ASSERT_EQ(sender.calls.size(), 1u);
  EXPECT_EQ(sender.calls[0], "1.2025 " + package + " lohn@muster.de");
  ASSERT_NE(state->currentInfo(), nullptr);
  EXPECT_NE(state->currentInfo()->complete, nullptr);
  // The counterpart to a run that was not sent: after a successful transmission the period is
  // final in memory as well.
  EXPECT_STREQ(state->currentInfo()->is_final, "1");
  // The final run is in the menu state at once: a new period may follow.
  EXPECT_GE(syncs, 1);
  EXPECT_TRUE(state->readyForNewAbrechnungAtSync());

  // The latest final run goes again to the transmission, with its return address.
  state->on_send_abrechnung_again();
  ASSERT_EQ(sender.calls.size(), 2u);
  EXPECT_EQ(sender.calls[1], "1.2025 " + package + " lohn@muster.de");

  // Reopened, the menus follow, and the next run gets the next number.
  syncs = 0;
  {
    KeScriptedAnswers answers;
    answers.press(QStringLiteral("&Ja, öffnen"));
    state->on_restore_abrechnung();
  }
  EXPECT_GE(syncs, 1);
  EXPECT_FALSE(state->readyForNewAbrechnungAtSync());
  ke_xml_info *i = stored(100, 2025, 1);
  // Run number 2 was used by the final run, so the reopened period is given 3 and the archive of
  // run 2 is not written over.
  EXPECT_STREQ(i->seqnr, "3");
  ke_xml_info_free(i);
  // Now 12/2024 is the latest final run; its package is not in the archive.
  KeScriptedAnswers answers;
  state->on_send_abrechnung_again();
  // Still the two calls from before: without a package nothing is handed to the sender.
  EXPECT_EQ(sender.calls.size(), 2u);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_NE(text(answers, 0).find("der Abrechnung 12.2024 ist nicht mehr vorhanden"),
            std::string::npos)
      << text(answers, 0);
  keRunSendInstall(before);
}

TEST_F(PeriodCommands, DamagedInfoOfAnotherPeriodIsReportedOncePerDamage) {
  company(100, {{2024, 12, kDone, "1", nullptr, "1"}, {2025, 1, kDone, "1", nullptr, "2"}});
  current(100, 2025, 1);
  const std::string info = std::string(state->spool()->dirName(100, 2024, 12)) + "/info.xml";
  const std::string good = ke_app_read(info);
  // XML that breaks off inside a tag, so the info of 12/2024 can no longer be read while the
  // current period stays intact.
  ke_write_file(info, "<?xml version=\"1.0\"?><INFO><broken");
  // Every refresh of the menus and the caption: syncs, menu builds, rules.
  for (int i = 0; i < 3; ++i) {
    state->syncCurrent(false);
    (void)state->cmdState();
    (void)state->captionText();
    (void)state->isWindowOpen();
  }
  // Three rounds with four readers each meet the same damage, but one message is shown for all of
  // them.
  EXPECT_EQ(errMessages.size(), 1u);
  // A period whose info cannot be read does not count as final, so no new period may follow
  // although 01/2025 itself is final.
  EXPECT_FALSE(state->readyForNewAbrechnungAtSync());
  EXPECT_FALSE(state->cmdEnabled(KE_CMD_NEW_ABRECHNUNG));
  // Mended, the period counts again; damaged anew, it is reported anew.
  ke_write_file(info, good);
  state->syncCurrent(false);
  // The sync has read the mended file again; the earlier failure is not kept.
  EXPECT_TRUE(state->readyForNewAbrechnungAtSync());
  ke_write_file(info, "");
  state->syncCurrent(false);
  state->syncCurrent(false);
  // One message for the broken tag and one for the empty file. The second sync on the same empty
  // file adds none.
  EXPECT_EQ(errMessages.size(), 2u);
  // The command itself reads the files again and says why it refuses.
  KeScriptedAnswers answers;
  state->on_new_abrechnung();
  // The command reports the damage even though the menus have already done so; otherwise its
  // refusal would come without a reason.
  EXPECT_EQ(errMessages.size(), 3u);
}

TEST_F(PeriodCommands, NewPeriodIsCreatedAndBecomesCurrentThenChangeBack) {
  company(100, {{2024, 12, kDone, "1", nullptr, "1"}, {2025, 1, kDone, "1", nullptr, "2"}});
  current(100, 2025, 1);
  {
    KeScriptedAnswers answers;
    answers.press(QStringLiteral("Ja, fortsetzen"));  // no results of 01/2025 read in
    answers.run([](QDialog *d) {
      auto *zr = qobject_cast<tevqKesaZR *>(d);
      EXPECT_NE(zr, nullptr);
      if (!zr) return 0;
      // Called by hand before the fields are read and confirmed, as the scripted answer works on
      // the dialog directly.
      zr->init();
      EXPECT_EQ(zr->monthField()->valLatin1() + "." + zr->yearField()->valLatin1(), "02.2025");
      zr->on_ok();
      return zr->result();
    });
    state->on_new_abrechnung();
    // Three dialogs in this order: the question about missing results, the choice of the period
    // and the notice that it was created.
    ASSERT_EQ(answers.shown().size(), 3u);
    EXPECT_NE(text(answers, 2).find("Der Zeitraum 02.2025 wurde angelegt und kann bearbeitet "
                                    "werden."),
              std::string::npos);
  }
  EXPECT_EQ(periodText(), "100:2025/2");
  ASSERT_NE(state->currentInfo(), nullptr);
  // The new period counts on from 01/2025: its run number is 2 + 1 = 3, and the previous number 2
  // is kept beside it.
  EXPECT_STREQ(state->currentInfo()->seqnr, "3");
  EXPECT_STREQ(state->currentInfo()->seqnr_prev, "2");
  EXPECT_FALSE(state->isReadyForNewAbrechnung());  // 02/2025 has no final run yet

  // The new period stops a further one being created.
  {
    KeScriptedAnswers answers;
    state->on_new_abrechnung();
    // The refusal is a single box. Neither the question about results nor the choice of a period
    // comes before it.
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqStdDialog"));
  }

  KeScriptedAnswers answers;
  answers.run([](QDialog *d) {
    auto *ch = qobject_cast<tevqKesaChangeZR *>(d);
    EXPECT_NE(ch, nullptr);
    if (!ch) return 0;
    ch->init();
    // The list has three periods, and the two of 2025 stand before 12.2024, which is therefore at
    // index 2.
    ch->listView()->setCurrentItem(ch->listView()->topLevelItem(2));  // 12.2024
    ch->on_ok();
    return ch->result();
  });
  state->on_change_abrechnung();
  EXPECT_EQ(periodText(), "100:2024/12");
  EXPECT_NE(text(answers, 1).find("Es wurde zum Abrechnungszeitraum 12.2024 gewechselt."),
            std::string::npos);
  const std::string log = ke_app_read(state->programLog().path());
  EXPECT_NE(log.find("new month created"), std::string::npos);
  EXPECT_NE(log.find("changed to another month"), std::string::npos);
}

TEST_F(PeriodCommands, NewPeriodWithoutReadInResultsAsksFirst) {
  company(100, {{2024, 12, kDone, "1", nullptr, "1"}, {2025, 1, kDone, "1", nullptr, "2"}});
  // The first two rows look for different parts of the same question. In the last one 01.2025
  // exists already, yet the question still comes first and names it, so the month after December
  // is worked out with the change of year.
  const struct {
    int year, mo;
    const char *question;
  } cases[] = {
      {2025, 1, "endgültige Abrechnung für 01.2025 noch nicht eingelesen"},
      {2025, 1, "Trotzdem Monat 02.2025"},
      {2024, 12, "Trotzdem Monat 01.2025"},  // December: January of the next year
  };
  for (const auto &c : cases) {
    current(100, c.year, c.mo);
    KeScriptedAnswers answers;
    answers.press(QStringLiteral("Nein, Abbrechen"));
    state->on_new_abrechnung();
    ASSERT_EQ(answers.shown().size(), 1u) << c.question;
    EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaAskDialog"));
    EXPECT_NE(text(answers, 0).find(c.question), std::string::npos) << text(answers, 0);
  }
  // Every round was cancelled, so no period was created. This is also what lets the rounds share
  // one company.
  EXPECT_FALSE(state->spool()->exists(100, 2025, 2));
}

TEST_F(PeriodCommands, JanuaryOf2014StartsTheSepaWizardForACompanyWithoutIban) {
  for (const char *sepa : {"on", "off"}) {
    SCOPED_TRACE(sepa);
    company(100, {{2013, 12, kDone, "1", nullptr, "1"}});
    current(100, 2013, 12);
    // Loads the company's own data, which currentFirma() is asked for next.
    state->syncCurrent(true);
    ASSERT_NE(state->currentFirma(), nullptr);
    ke_xml_set_text(&state->currentFirma()->fl_sepa, sepa);
    // Stored as well as set in memory, so the choice still holds if the company is read again
    // while the new period is created.
    ASSERT_EQ(state->saveFirmaXML(0), 0);
    KeScriptedAnswers answers;
    answers.press(QStringLiteral("Ja, fortsetzen"));  // no results of 12/2013 read in
    answers.run([](QDialog *d) {  // proposes 01.2014
      // Showing the dialog and handling its events lets it set itself up before the button is
      // pressed, without calling init() by hand.
      d->show();
      QCoreApplication::processEvents();
      EXPECT_TRUE(ke_press_button(d, QStringLiteral("Anlegen")));
      return d->result();
    });
    // Queued in both rounds but used only with "off"; with "on" it is left over, so this test does
    // not check for pending answers.
    answers.answer(0);                                 // the wizard, when it comes
    state->on_new_abrechnung();
    EXPECT_EQ(periodText(), "100:2014/1");
    QStringList classes;
    for (const auto &sh : answers.shown()) classes << sh.className;
    const bool accountNumbers = std::string(sepa) == "off";
    EXPECT_EQ(classes.contains(QStringLiteral("tevqKesaSepaWizard")), accountNumbers)
        << classes.join(QLatin1Char(',')).toStdString();
    // Deletes directly, without questions. Otherwise 01/2014 would still be there in the second
    // round and the company would not start from 12/2013 alone.
    ASSERT_EQ(state->doDelete(100, 0, 0), 0);  // the next round starts anew
  }
}

TEST_F(PeriodCommands, NotesOfThePeriodShowAfterAChangeWhenSetSo) {
  company(100, {{2024, 12, kDone, "1", nullptr, "1"}, {2025, 1, kDone, "1", nullptr, "2"}});
  current(100, 2025, 1);
  auto *box = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
  box->note_firma = static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
  auto *n = static_cast<ke_xml_note *>(ke_xml_note_new(nullptr, nullptr));
  ke_xml_set_text(&n->text, "Urlaubsliste prüfen");
  // The note hangs on the company and not on one period, so it is expected after a change in
  // either direction. The finished box is handed to the state and not freed here.
  tev_xml2_el_list_append(&box->note_firma->note_list, n);
  state->setCurrentNotes(box);
  ASSERT_EQ(state->wrCurrentNotes(), 0);

  for (const char *setting : {"0", "1"}) {
    ke_xml_set_text(&state->config()->fl_disp_notes_start, setting);
    // The first round goes from January to December and the second back again, so each round is a
    // real change of period.
    const bool toDecember = state->currentMo() == 1;
    KeScriptedAnswers answers;
    answers.run([toDecember](QDialog *d) {
      auto *ch = qobject_cast<tevqKesaChangeZR *>(d);
      EXPECT_NE(ch, nullptr);
      if (!ch) return 0;
      ch->init();
      const QString want = toDecember ? QStringLiteral("12.2024") : QStringLiteral("01.2025");
      // Looks through all columns of all rows, so the test depends neither on the order of the
      // periods nor on the column that shows them.
      for (int i = 0; i < ch->listView()->topLevelItemCount(); ++i)
        for (int col = 0; col < ch->listView()->columnCount(); ++col)
          if (ch->listView()->topLevelItem(i)->text(col).contains(want))
            ch->listView()->setCurrentItem(ch->listView()->topLevelItem(i));
      EXPECT_TRUE(ke_press_button(d, QStringLiteral("Wechseln")));
      return d->result();
    });
    bool openOnly = false, listed = false;
    // Only with the setting "1" is a second dialog expected before the notice. An answer queued
    // for "0" would be taken by the notice instead.
    if (*setting == '1') answers.run([&openOnly, &listed](QDialog *d) {
      auto *nv = qobject_cast<tevqKesaNoteView *>(d);
      // Records how the view comes up: completed notes hidden, current ones shown. Read before
      // anything is pressed, so these are its starting values.
      if (nv) openOnly = !nv->completedBox()->isChecked() && nv->currentBox()->isChecked();
      QCoreApplication::processEvents();  // the list fills once the window is up
      for (QTreeWidget *tree : d->findChildren<QTreeWidget *>())
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
          for (int col = 0; col < tree->columnCount(); ++col)
            if ((*it)->text(col).contains(QStringLiteral("Urlaubsliste"))) listed = true;
      EXPECT_TRUE(ke_press_button(d, QStringLiteral("Schließen")));
      return d->result();
    });
    state->on_change_abrechnung();
    ASSERT_EQ(periodText(), toDecember ? "100:2024/12" : "100:2025/1") << setting;
    QStringList classes;
    for (const auto &sh : answers.shown()) classes << sh.className;
    if (*setting == '1') {
      // The open note: shown before the box that names the change.
      ASSERT_EQ(classes.size(), 3) << classes.join(QLatin1Char(',')).toStdString();
      EXPECT_EQ(classes[1], QStringLiteral("tevqKesaNoteView"));
      EXPECT_TRUE(openOnly);
      EXPECT_TRUE(listed);
    } else {
      EXPECT_FALSE(classes.contains(QStringLiteral("tevqKesaNoteView")))
          << classes.join(QLatin1Char(',')).toStdString();
    }
  }
}

TEST_F(PeriodCommands, SendAgainWithoutAFinalRun) {
  company(100, {{2025, 1, nullptr, nullptr, nullptr, "1"}});
  current(100, 2025, 1);
  KeScriptedAnswers answers;
  state->on_send_abrechnung_again();
  // The only period is open, so the command ends with this one message and no transmission dialog
  // appears.
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_NE(text(answers, 0).find("Es gibt noch keine endgültige Abrechnung."), std::string::npos);
}

}  // namespace
