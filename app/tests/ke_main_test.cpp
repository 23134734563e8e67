// The main program end to end, each run in a child process: the command line,
// the single instance, the main window and its exit codes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include "ke_app_env.h"
#include "ke_by_hand.h"
#include "ke_gui_app.h"
#include "ke_instance_lock.h"
#include "ke_main.h"
#include "ke_scripted_answers.h"
#include "tev_estack.h"
#include "tevqKesa.h"
#include "tevqKesaDatHomeNew.h"
#include "tevqKesaState.h"

// Links the GUI test support's leak-checker suppressions (font caches that
// live for the whole process).
tevQApplication *(*volatile ke_main_test_gui_support)() = &ke_gui_app;

namespace {

using PrintingAnswers = KeAppPrintingAnswers;
constexpr auto run_main = &ke_app_run_main;

// After the start-up sequence: prints the caption, then runs the menu entry.
ke_main_hooks caption_then(const char *entry) {
  ke_main_hooks h;
  h.shown = [entry](tevqKesa *k) {
    QTimer::singleShot(0, k, [k, entry] {
      fprintf(stderr, "caption: %s\n", k->windowTitle().toLatin1().constData());
      if (QAction *a = k->findChild<QAction *>(QString::fromLatin1(entry))) a->trigger();
    });
  };
  return h;
}

class MainProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_TRUE(env.writeSample());
  }
  std::string log() const { return ke_app_read(env.dataDir() + "/etc/ke.log"); }
  KeAppEnv env;
  const std::string prog = KeAppEnv::programDir();
};

TEST_F(MainProgram, StartsOnADataDirectoryAndEndsWithBeenden) {
  EXPECT_EXIT(
      {
        PrintingAnswers answers;
        ke_main_hooks h = caption_then("complete");
        run_main({"-o", prog, "-O", env.dataDir()}, &h);
      },
      ::testing::ExitedWithCode(0), "caption: t.e.v. KesaOnline -  000100 / Muster GmbH 01.2025");
  std::string l = log();
  // One run with its header and trailer, the configuration created.
  EXPECT_NE(l.find("--- APP: t.e.v. KesaOnline --- OS: "), std::string::npos) << l;
  EXPECT_NE(l.find("I: --- MONTH: 01 --- YEAR: 2025 --- FKN: 100 ---"), std::string::npos) << l;
  EXPECT_NE(l.find(" --- END ---"), std::string::npos) << l;
  EXPECT_NE(l.find("I: default configuration created"), std::string::npos) << l;
  EXPECT_NE(ke_app_read(env.dataDir() + "/etc/config10.xml").find("TEV_XML2_MAIN"),
            std::string::npos);
}

// "Beenden" writes the user file; the next start logs in without a prompt
// again, and the file on disk stays enciphered.
TEST_F(MainProgram, StartedAgainAfterBeendenLogsInWithoutAPrompt) {
  const std::string userFile = env.dataDir() + "/etc/users10/ke.xml";
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EXIT(
        {
          PrintingAnswers answers;
          ke_main_hooks h = caption_then("complete");
          run_main({"-o", prog, "-O", env.dataDir()}, &h);
        },
        ::testing::ExitedWithCode(0),
        "caption: t.e.v. KesaOnline -  000100 / Muster GmbH 01.2025");
    const std::string bytes = ke_app_read(userFile);
    EXPECT_NE(bytes.find("CRYPTINFO"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("<KEYRING_KEY"), std::string::npos) << bytes;
  }
}

// An error some earlier work pushed on the process-wide stack and never
// cleared (a portal pass used to leave its login failures there) is not
// shown again by "Beenden" or "Pause": the program ends with its code and no
// box.
TEST_F(MainProgram, EndsShowNoErrorLeftOnTheStackEarlier) {
  // "Pause" belongs to the run modes, which write their boxes to the
  // standard error stream: there no "Ooops" may appear, the left line is
  // printed once.
  const struct {
    const char *action;
    bool runMode;
    int code;
  } ends[] = {{"complete", false, 0}, {"pause", true, 2}};
  for (const auto &end : ends) {
    SCOPED_TRACE(end.action);
    auto body = [&] {
      KeScriptedAnswers answers;
      answers.run([](QDialog *d) -> int {
        fprintf(stderr, "unexpected dialog: %s\n", d->metaObject()->className());
        _exit(9);
      });
      ke_main_hooks h;
      const char *action = end.action;
      h.shown = [action](tevqKesa *k) {
        QTimer::singleShot(0, k, [k, action] {
          wd_err_push(-1, "%s", "Portal: Die Anmeldung am Portal schlug fehl");
          QAction *a = k->findChild<QAction *>(QString::fromLatin1(action));
          if (!a || !a->isEnabled()) _exit(8);
          a->trigger();
        });
      };
      std::vector<std::string> args = {"-o", prog, "-O", env.dataDir()};
      if (end.runMode) args.insert(args.end(), {"-m", "E;100;01/2025"});
      run_main(args, &h);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(end.code),
        "^([^O]|O[^o])*Die Anmeldung am Portal schlug fehl([^O]|O[^o])*$");
  }
}

TEST_F(MainProgram, MissingInstallationFilesAreListedInOneDialog) {
  // A program directory of its own, without the CA bundle; no users folder.
  std::string own = env.dir().file("prog");
  std::filesystem::copy(prog, own, std::filesystem::copy_options::recursive);
  std::filesystem::remove(own + "/etc/cacert.pem");
  std::filesystem::remove_all(env.dataDir() + "/etc/users10");
  EXPECT_EXIT(
      {
        PrintingAnswers answers({1, 1});
        run_main({"-o", own, "-O", env.dataDir()}, nullptr);
      },
      ::testing::ExitedWithCode(1),
      "dialog: tevqKesaStdDialog: .*Die KesaOnline Installation ist fehlerhaft.*"
      "dialog: tevqKesaError: .*cacert.pem' existiert nicht!.*users10' existiert nicht!");
}

// Too little free space on the data directory's drive at start: one box
// with the hint for the clerk (not the internal-error sentence), and the
// program ends with code 0.
void tiny_free_space(const char *, unsigned long long *freeBytes, unsigned long long *total) {
  *freeBytes = 1 << 20;
  *total = 100ull << 30;
}

TEST_F(MainProgram, TooLittleFreeSpaceAtStartIsToldAsAHintAndEndsWith0) {
  EXPECT_EXIT(
      {
        tevqKesaState::setFreeSpaceQuery(tiny_free_space);
        KeScriptedAnswers answers;
        int boxes = 0;
        answers.run([&](QDialog *d) -> int {
          QString text;
          ke_app_details(&text, 0)(d);
          fprintf(stderr, "dialog %d: %s: %s\n", ++boxes, d->metaObject()->className(),
                  text.toUtf8().constData());
          if (boxes > 1 || text.contains(QStringLiteral("interner Fehler"))) _exit(9);
          return 0;
        });
        run_main({"-o", prog, "-O", env.dataDir()}, nullptr);
      },
      ::testing::ExitedWithCode(0),
      "dialog 1: tevqKesaError: .*Sie haben zu wenig freien Speicher. Das Programm wird "
      "beendet.*nur noch .*1 Mb \\(1048576 b\\).* von .*102400 Mb");
}

// -X writes the timing profile of the run: the start's tag, the mark of the
// whole run and those of the reference data loaded at start.
TEST_F(MainProgram, DashXWritesTheTimingProfile) {
  const std::string profile = env.dir().file("profil.txt");
  EXPECT_EXIT(
      {
        PrintingAnswers answers;
        ke_main_hooks h = caption_then("complete");
        run_main({"-o", prog, "-O", env.dataDir(), "-X", profile}, &h);
      },
      ::testing::ExitedWithCode(0), "caption: ");
  const std::string text = ke_app_read(profile);
  EXPECT_NE(text.find("tag "), std::string::npos) << text;
  EXPECT_NE(text.find("add main()"), std::string::npos) << text;
  EXPECT_NE(text.find("loadGlobals"), std::string::npos) << text;
  EXPECT_NE(text.find("del main()"), std::string::npos) << text;
}

TEST_F(MainProgram, SecondInstanceGetsTheInstanceMessage) {
  EXPECT_EXIT(
      {
        tev_el_estack *st = tev_err_new();
        ke_instance_lock first;
        if (first.acquire(st) != ke_instance_lock::ACQUIRED) _exit(99);
        PrintingAnswers answers({1});
        run_main({"-o", prog, "-O", env.dataDir()}, nullptr);
      },
      ::testing::ExitedWithCode(0),
      "dialog: tevqStdDialog: KesaOnline ist bereits einmal auf diesem Computer gestart");
}

TEST_F(MainProgram, BadOptionsPrintTheUsageAndEndWith1) {
  EXPECT_EXIT(
      {
        PrintingAnswers answers;
        run_main({"-o", prog, "-O", env.dataDir(), "-m", "X;1;01/2025"}, nullptr);
      },
      ::testing::ExitedWithCode(1),
      "dialog: FailureDialog: .*unknown run_mode 'X'.*Usage: kesa_online25 \\[options\\]");
  EXPECT_EXIT(
      {
        PrintingAnswers answers;
        run_main({"-o", prog, "-O", env.dataDir(), "-r", "ret.xml"}, nullptr);
      },
      ::testing::ExitedWithCode(1), "only valid in EPA mode.*run-mode:");
}

TEST_F(MainProgram, RefusedDataDirectoryEndsWith1WithoutWritingAConfiguration) {
  std::string empty = env.dir().file("empty");
  std::filesystem::create_directories(empty);
  EXPECT_EXIT(
      {
        PrintingAnswers answers({12});
        run_main({"-o", prog, "-O", empty}, nullptr);
      },
      ::testing::ExitedWithCode(1), "dialog: tevqKesaAskDialog: Das Datenverzeichnis(.|\n)*ist leer");
  // Left as it was: not even the working folders.
  EXPECT_TRUE(std::filesystem::is_empty(empty));
}

// An empty folder given with -O becomes a new data directory only when the
// person asks for it: "Neu anlegen" and the administrator's password; the
// command line keeps naming it (the registry is not written).
TEST_F(MainProgram, AnEmptyDataDirectoryIsMadeNewAfterAsking) {
  const std::string empty = env.dir().file("office");
  std::filesystem::create_directories(empty);
  EXPECT_EXIT(
      {
        KeScriptedAnswers answers;
        answers.press(QStringLiteral("Neu anlegen"));
        answers.run([&](QDialog *d) {
          auto *dlg = qobject_cast<tevqKesaDatHomeNew *>(d);
          if (!dlg || dlg->pathField()->text() != QString::fromStdString(empty)) _exit(7);
          for (QLineEdit *f : {dlg->passwordField(), dlg->repeatField()}) {
            if (!ke_click_into(f)) _exit(8);
            ke_type_text(f, QStringLiteral("Neu-Anlage 7"));
          }
          if (!ke_click_shown(d, QStringLiteral("Datenverzeichnis anlegen"))) _exit(9);
          return d->result();
        });
        answers.answer(0);  // the first-start wizard
        ke_main_hooks h = caption_then("complete");
        run_main({"-o", prog, "-O", empty}, &h);
      },
      ::testing::ExitedWithCode(0), "caption: t.e.v. KesaOnline");
  EXPECT_TRUE(std::filesystem::exists(empty + "/etc/users10/ke.keyring.xml"));
  EXPECT_TRUE(std::filesystem::is_directory(empty + "/spool25"));
  EXPECT_EQ(ke_app_read(env.registryFile()).find("KE_DAT_HOME"), std::string::npos);
}

TEST_F(MainProgram, RunModeRefusesTheCloseButtonAndPausesWith2) {
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    QTimer::singleShot(0, k, [k] {
      fprintf(stderr, "caption: %s\n", k->windowTitle().toLatin1().constData());
      k->close();  // refused with a warning
      fprintf(stderr, "still open: %d\n", k->isVisible() ? 1 : 0);
      k->findChild<QAction *>(QStringLiteral("pause"))->trigger();
    });
  };
  EXPECT_EXIT(
      {
        PrintingAnswers answers({1});
        run_main({"-o", prog, "-O", env.dataDir(), "-m", "E;100;01/2025"}, &h);
      },
      ::testing::ExitedWithCode(2),
      "caption: t.e.v. KesaOnline - Erfassen 000100 / .* 01.2025.*dialog: tevqKesaStdDialog: .*"
      "Bitte beenden Sie KesaOnline .*still open: 1");
}

}  // namespace
