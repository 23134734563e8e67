// A package opened from the desktop while the program runs: the second start
// of the built program hands the file to the running one, which imports it
// in its import window, and ends with 0; while the company window is open
// the file waits and the clerk is told why. Where nothing takes the file (a
// running program that does not look, as an earlier version), the second
// start says so and what to do, and leaves no request behind.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <QAction>
#include <QDialog>
#include <QProcess>
#include <QTest>

#include "ke_app_env.h"
#include "ke_instance_lock.h"
#include "ke_main.h"
#include "ke_sample_child.h"
#include "ke_scripted_answers.h"
#include "tev_estack.h"
#include "tevqKesa.h"
#include "tevqKesaFirma.h"
#include "tevqKesaImp.h"
#include "tevqKesaLineEdit.h"

namespace {

bool g_handoffImported = false;

}  // namespace

TEST(SecondStartHandoff, APackageOpenedWhileTheProgramRunsIsImportedThere) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  // Named as the desktop hands it: relative to where the second start runs.
  const std::string name = "Listen Januar 2025.ke2";
  ASSERT_TRUE(ke_write_file(env.dir().file(name), "not a package"));
  const std::string where = env.dir().str(), data = env.dataDir();
  const ke_main_hooks h = ke_sample_child_hooks([name, where, data](tevqKesa *k) {
    auto *answers = new KeScriptedAnswers;  // lives as long as the child
    answers->run([answers](QDialog *) {
      fprintf(stderr, "box: %s\n",
              answers->shown().back().text.simplified().toLatin1().constData());
      return 0;
    });
    answers->run([](QDialog *d) {
      auto *imp = qobject_cast<tevqKesaImp *>(d);
      fprintf(stderr, "import window: %s\n",
              imp ? imp->fnameField()->text().toLocal8Bit().constData() : d->metaObject()->className());
      g_handoffImported = true;
      return 0;
    });
    answers->run([answers](QDialog *d) {
      fprintf(stderr, "then: %s %s\n", d->metaObject()->className(),
              answers->shown().back().text.simplified().toLatin1().constData());
      return 0;
    });
    tevqKesaFirma *firma = ke_sample_child_firma(k);
    QProcess second;
    second.setWorkingDirectory(QString::fromStdString(where));
    const QString prog = QString::fromStdString(KeAppEnv::programDir());
    second.start(prog + QStringLiteral("/kesa_online25"),
                 {QStringLiteral("-o"), prog, QStringLiteral("-O"), QString::fromStdString(data),
                  QString::fromStdString(name)});
    if (!second.waitForStarted(10000)) _exit(5);
    // The running program keeps working meanwhile (a blocking wait would
    // leave the request untaken).
    for (int i = 0; i < 600 && second.state() != QProcess::NotRunning; ++i) QTest::qWait(50);
    const QByteArray said = second.readAllStandardError();
    fprintf(stderr, "second start: %d %s\n", second.exitCode(),
            said.contains("handed to the running program") ? "handed over" : said.constData());
    // The company window is open: the file waits, and the clerk is told.
    for (int i = 0; i < 60 && !g_handoffImported; ++i) QTest::qWait(50);
    fprintf(stderr, "imported with the company window open: %d\n", g_handoffImported);
    firma->close();
    for (int i = 0; i < 100 && !g_handoffImported; ++i) QTest::qWait(50);
    k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
  });
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
              "box: .*zum Import .*Listen Januar 2025\\.ke2.*sobald die Fenster der Firmen- und "
              "Mitarbeiterdaten geschlossen sind\\.\n(.*\n)*second start: 0 handed over\n(.*\n)*"
              "imported with the company window open: 0\n(.*\n)*import window: " +
                  env.dir().str() + "/Listen Januar 2025\\.ke2\n");
  // No request is left behind.
  const std::string run = env.dir().file("run");
  for (const auto &e : std::filesystem::recursive_directory_iterator(run))
    EXPECT_FALSE(e.is_regular_file() && e.path().filename().string().rfind("req-", 0) == 0)
        << e.path();
}

TEST(SecondStartHandoff, AFileNobodyTakesIsToldWithWhatToDo) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const std::string file = env.dir().file("Lohn.ke2");
  ASSERT_TRUE(ke_write_file(file, "not a package"));
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        tev_el_estack *st = tev_err_new();
        ke_instance_lock first;  // a running program that does not look
        if (first.acquire(st) != ke_instance_lock::ACQUIRED) _exit(99);
        KeAppPrintingAnswers answers({1});
        ke_app_run_main({"-o", KeAppEnv::programDir(), "-O", env.dataDir(), file}, nullptr);
      },
      ::testing::ExitedWithCode(0),
      "dialog: tevqStdDialog: KesaOnline ist bereits einmal auf diesem Computer gestart.*"
      "Die Datei konnte dem laufenden Programm nicht .*bergeben werden.*" +
          file + ".*Daten von t.e.v. importieren");
  for (const auto &e : std::filesystem::recursive_directory_iterator(env.dir().file("run")))
    EXPECT_FALSE(e.is_regular_file() && e.path().filename().string().rfind("req-", 0) == 0)
        << e.path();
}
