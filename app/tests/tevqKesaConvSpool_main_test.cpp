// The data conversion and the data-directory move end to end, each run in a
// child process: a sample data directory still in the release-24 tree is
// converted at start-up; "Datenverzeichnis ändern" to an empty folder starts
// the updater with the move arguments and the program ends with 0.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QAction>
#include <QDialog>
#include <QTimer>

#include "ke_app_env.h"
#include "ke_main.h"
#include "ke_scripted_answers.h"
#include "ke_start_params.h"
#include "ke_start_program.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tevqKesaConvSpool.h"
#include "tevqKesaState.h"
#include "tevqKesa.h"
#include "tevqKesaMvData.h"

namespace {

namespace convMainFs = std::filesystem;

// Once the start-up is over (the caption names the company; the conversion
// at start runs its progress dialog, which lets timers through): prints the
// caption, runs the menu entry, then "complete" (an entry that did nothing
// must not leave the program open).
void convMainStep(tevqKesa *k, const char *entry, int tries) {
  if (!k->windowTitle().contains(QLatin1Char('/')) && tries > 0) {
    QTimer::singleShot(50, k, [k, entry, tries] { convMainStep(k, entry, tries - 1); });
    return;
  }
  fprintf(stderr, "caption: %s\n", k->windowTitle().toLatin1().constData());
  if (QAction *a = k->findChild<QAction *>(QString::fromLatin1(entry))) a->trigger();
  if (QAction *a = k->findChild<QAction *>(QStringLiteral("complete"))) a->trigger();
}

ke_main_hooks convMainThen(const char *entry) {
  ke_main_hooks h;
  h.shown = [entry](tevqKesa *k) {
    QTimer::singleShot(0, k, [k, entry] { convMainStep(k, entry, 200); });
  };
  return h;
}

class ConvSpoolMain : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_TRUE(env.writeSample());
  }
  KeAppEnv env;
  const std::string prog = KeAppEnv::programDir();
};

TEST_F(ConvSpoolMain, OldTreeIsConvertedAtStartAndRemovedWithC) {
  const std::string dat = env.dataDir();
  convMainFs::rename(dat + "/spool25", dat + "/spool24");
  EXPECT_EXIT(
      {
        KeAppPrintingAnswers answers;
        ke_main_hooks h = convMainThen("complete");
        ke_app_run_main({"-o", prog, "-O", dat}, &h);
      },
      ::testing::ExitedWithCode(0), "caption: t.e.v. KesaOnline -  000100 / Muster GmbH 01.2025");
  EXPECT_TRUE(convMainFs::is_directory(dat + "/spool25/000100")) << ke_app_read(dat + "/etc/ke.log");
  EXPECT_TRUE(convMainFs::is_directory(dat + "/spool24/000100"));
  EXPECT_FALSE(convMainFs::exists(dat + "/spool25.build"));
  // With -C the old tree goes.
  EXPECT_EXIT(
      {
        KeAppPrintingAnswers answers;
        ke_main_hooks h = convMainThen("complete");
        ke_app_run_main({"-o", prog, "-O", dat, "-C"}, &h);
      },
      ::testing::ExitedWithCode(0), "caption: t.e.v. KesaOnline -  000100 / Muster GmbH 01.2025");
  EXPECT_FALSE(convMainFs::exists(dat + "/spool24"));
  EXPECT_TRUE(convMainFs::is_directory(dat + "/spool25/000100"));
}

// In the child: scripts the move dialog ("..." chooses target, then the
// accept button), records the updater start and runs the program.
[[noreturn]] void convMainMove(const std::string &prog, const std::string &dat,
                               const std::string &target) {
  KeScriptedAnswers answers;
  answers.run([](QDialog *d) {
    fprintf(stderr, "dialog: %s\n", d->metaObject()->className());
    ke_press_button(d, QStringLiteral("..."));
    ke_press_button(d, QStringLiteral("Datenverzeichnis ändern"));
    return d->result();
  });
  tevqKesaMvData::setChooseDirectory([target](QWidget *, const QString &, const QString &) {
    return QString::fromStdString(target);
  });
  const std::vector<std::string> want{"-r", "-d", "1", dat, target, prog};
  ke_set_start_program_env_hook([want, prog](const std::string &program,
                                             const std::vector<std::string> &args,
                                             const std::vector<std::string> &, std::string *) {
    fprintf(stderr, "started: %s %s\n", program == prog + "/ke_update25" ? "updater" : "?",
            args == want ? "with the move arguments" : "with other arguments");
    return 0;
  });
  ke_main_hooks h = convMainThen("on_mv_data");
  ke_app_run_main({"-o", prog, "-O", dat}, &h);
}

TEST_F(ConvSpoolMain, MoveToAnEmptyFolderStartsTheUpdaterAndEnds) {
  const std::string dat = env.dataDir();
  const std::string target = env.dir().file("neue daten'; -x");
  convMainFs::create_directories(target);
  EXPECT_EXIT(convMainMove(prog, dat, target), ::testing::ExitedWithCode(0),
              "dialog: tevqKesaMvData(.|\n)*started: updater with the move arguments");
}

TEST_F(ConvSpoolMain, ErrorHandlerShowsThePendingFolderNoticeOnce) {
  auto s = ke_app_logged_in_state(env, ke_start_params{});
  ASSERT_TRUE(s);
  const struct {
    bool byConversion;
    const char *title;
  } rows[] = {{true, "Die Konvertierung konnte nicht abgeschlossen werden."},
              {false, "Ein Ordner konnte nicht umbenannt werden."}};
  for (const auto &r : rows) {
    renameFailedDir = tev_strdup("/daten/spool25.build");
    renameFailedByConversion = r.byConversion;
    KeScriptedAnswers answers;
    s->errMessage("Ooops! interner fehler bei:\nStart", nullptr);
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqStdDialog"));
    const QString text = answers.shown()[0].text;
    EXPECT_TRUE(text.contains(QString::fromLatin1(r.title))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("/daten/spool25.build"))) << text.toStdString();
    EXPECT_EQ(renameFailedDir, nullptr);
    EXPECT_FALSE(renameFailedByConversion);
  }
  // A folder that the removal of a tree could not empty: the notice first,
  // then the error itself.
  tev_rmdir_failed_dir = tev_strdup("/daten/archive/000100");
  KeScriptedAnswers answers;
  s->errMessage("Ooops! interner fehler bei:\nLöschen", nullptr);
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_TRUE(
      answers.shown()[1].text.contains(QStringLiteral("Ein interner Fehler ist aufgetreten.")))
      << answers.shown()[1].text.toStdString();
  const QString text = answers.shown()[0].text;
  EXPECT_TRUE(text.contains(QStringLiteral("Ein Ordner konnte nicht entfernt werden.")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("/daten/archive/000100"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("konnte nicht geleert und entfernt werden")))
      << text.toStdString();
  EXPECT_EQ(tev_rmdir_failed_dir, nullptr);
}

}  // namespace
