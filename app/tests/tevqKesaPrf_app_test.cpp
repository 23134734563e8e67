// The change protocol and the re-entry check in the main program: Ctrl+O on
// the sample after a wage entry was changed, the check of run mode P over a
// period and its first entry, and "Beenden" of run mode P, which keeps the
// program open while a difference is pending.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "ke_app_env.h"
#include "ke_gui_app.h"
#include "ke_k_nav.h"
#include "ke_main.h"
#include "ke_scripted_answers.h"
#include "ke_start_params.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "personal_files.h"
#include "tevQApplication.h"
#include "tevQTextBrowser.h"
#include "tevQPushButton.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesa.h"
#include "tevqKesaDiffProt.h"
#include "tevqKesaFirma.h"
#include "tevqKesaPers.h"
#include "tevqKesaFirmaPage.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPrf.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"

namespace fs = std::filesystem;

namespace {

// Joins the messages of a stack for a failure report. The joined text is the caller's to free, and
// a null result becomes an empty string.
std::string prfAppText(tev_el_estack *s) {
  char *t = tev_err_join(s, "\n");
  std::string r = t ? t : "";
  tev_free(t);
  return r;
}

TEST(DiffProtInApp, CtrlOShowsTheChangedWageEntryOfTheSample) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  auto s = ke_app_logged_in_state(env, ke_start_params{});
  // A failure recorded inside the helper does not end the test by itself, so it is asked for
  // before the state is used.
  ASSERT_FALSE(::testing::Test::HasFailure());
  s->setCurrent(100, 2025, 1);
  s->syncCurrent(true);
  // A wage entry of employee 1, entered as a user would.
  const std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, s->currentZrDir());
  tev_el_estack *st = tev_err_new();
  ke_xml_personal *doc = personalParse(path.c_str(), 100, st);
  ASSERT_NE(doc, nullptr) << prfAppText(st);
  auto *u = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
  // Heap copies, because the record becomes part of the document and is released with it by
  // ke_xml_personal_free.
  u->la = tev_strdup("200");
  u->betrag = tev_strdup("432.10");
  tev_xml2_el_list_append(&doc->personal->ums_list, u);
  ASSERT_EQ(savePersonalXML(doc->personal, path.c_str(), 100, KE_PERSONAL_TYPE, st), 0)
      << prfAppText(st);
  ke_xml_personal_free(doc);
  tev_err_free(st);

  std::string shown;
  KeScriptedAnswers answers;
  // Runs while the dialog is open inside on_show_diff_prot; the value returned becomes the answer
  // to the dialog.
  answers.run([&shown](QDialog *d) {
    auto *dp = qobject_cast<tevqKesaDiffProt *>(d);
    EXPECT_NE(dp, nullptr);
    if (!dp) return 0;
    // The protocol is computed once the window is up.
    QElapsedTimer t;
    t.start();
    // Ends when the close button is enabled, when the dialog has a result, or after 20 seconds, so
    // a protocol that never finishes fails the test and does not hang it.
    while (!dp->closeButton()->isEnabled() && dp->result() == 0 && t.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    shown = dp->textView()->toPlainText().toStdString();
    dp->closeButton()->click();
    return dp->result();
  });
  s->on_show_diff_prot();
  // Nothing pending proves that the dialog came up; without it the callback would not have run.
  EXPECT_EQ(answers.pending(), 0u);
  EXPECT_NE(shown.find("432.10"), std::string::npos) << shown << prfAppText(wd_err_anchor());
  tev_err_clear(wd_err_anchor());
}

// Period 01/2025 of company 123 entered twice: the second entry lacks
// employee 2.
class PrfInApp : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    ASSERT_TRUE(env.writeCompany(123, "Muster GmbH", 2025, 1));
    dir = env.dataDir() + "/spool25/000123/202501";
    // The "_e" folder keeps both employees as the first entry, and the file is then removed from
    // the plain folder only. The copy has to come first, or the two entries would be equal.
    fs::copy(dir, dir + "_e", fs::copy_options::recursive);
    fs::remove(dir + "/0000020000p.xml");
  }
  void TearDown() override { tev_err_clear(wd_err_anchor()); }
  KeAppEnv env;
  std::string dir;
};

TEST_F(PrfInApp, CheckOfThePeriodAnswersInItsResultBytes) {
  ke_start_params p;
  p.run_mode = RUN_MODE_P;
  p.run_fkn = 123;
  p.run_month = 1;
  p.run_year = 2025;
  auto s = ke_app_logged_in_state(env, p);
  ASSERT_FALSE(::testing::Test::HasFailure());
  s->setCurrent(123, 2025, 1);
  KeScriptedAnswers answers;
  // Answers are used in the order queued: the first check is cancelled, the second corrected.
  answers.press(QStringLiteral("Abbrechen"));
  answers.press(QStringLiteral("Korrektur"));
  unsigned char r[3] = {};
  ASSERT_EQ(s->prf(r), 0) << prfAppText(wd_err_anchor());
  // The three bytes are read as decimal digits: 1, 0, 0 gives 100 after the cancel, 0, 1, 0 gives
  // 10 after the correction and 1, 1, 0 gives 110 when nothing differs.
  EXPECT_EQ(r[0] * 100 + r[1] * 10 + r[2], 100);
  EXPECT_TRUE(fs::exists(dir + "_e/0000020000p.xml"));
  ASSERT_EQ(s->prf(r), 0) << prfAppText(wd_err_anchor());
  EXPECT_EQ(r[0] * 100 + r[1] * 10 + r[2], 10);
  // The correction brings the first entry into line with the second, so employee 2 disappears
  // there too; the cancel above had left the file alone.
  EXPECT_FALSE(fs::exists(dir + "_e/0000020000p.xml"));
  // Verified: no dialog any more.
  ASSERT_EQ(s->prf(r), 0);
  EXPECT_EQ(r[0] * 100 + r[1] * 10 + r[2], 110);
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaPrf"));
  EXPECT_NE(answers.shown()[0].title.indexOf(QStringLiteral(" Alles")), -1);
}

TEST_F(PrfInApp, CompanyWindowChecksTheCompanyFileThroughItsHook) {
  ke_start_params p;
  p.run_mode = RUN_MODE_P;
  p.run_fkn = 123;
  p.run_month = 1;
  p.run_year = 2025;
  auto s = ke_app_logged_in_state(env, p);
  ASSERT_FALSE(::testing::Test::HasFailure());
  s->setCurrent(123, 2025, 1);
  s->syncCurrent(true);
  tevqKesaPrfInstall();
  // The path is released by its own function, hence the custom deleter.
  std::unique_ptr<tevqKesaKNav, void (*)(tevqKesaKNav *)> path(href2KNav("FIRMA>ADR>ORT", nullptr),
                                                               tevqKesaKNavFree);
  s->navigateTo(path.get());
  auto *w = qobject_cast<tevqKesaFirma *>(s->firmaWindow());
  ASSERT_NE(w, nullptr);
  // The company file is the same in both entries: no dialog.
  KeScriptedAnswers answers;
  unsigned char r[4] = {};
  w->prf(r);
  EXPECT_EQ(r[0] * 100 + r[1] * 10 + r[2], 110);
  EXPECT_TRUE(answers.shown().empty());
  // A name entered differently the second time: saved, shown, corrected.
  w->fieldPage("firma_allg")->field("FIRMA")->setVal("Zweite Erfassung");
  answers.press(QStringLiteral("Korrektur"));
  w->prf(r);
  EXPECT_EQ(r[0] * 100 + r[1] * 10 + r[2], 10) << prfAppText(ke_gui_app()->estack());
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_NE(answers.shown()[0].title.indexOf(QStringLiteral(" Firma")), -1);
  EXPECT_NE(answers.shown()[0].text.indexOf(QStringLiteral("Zweite Erfassung")), -1);
  // The hooks are static and outlive the window, so they are taken out again for the tests that
  // follow in this process.
  tevqKesaFirma::setPrfHook(nullptr);
  tevqKesaPers::setPrfHook(nullptr);
  w->close();
  QCoreApplication::processEvents();
}

TEST_F(PrfInApp, BeendenOfModePWaitsForTheCorrections) {
  GTEST_FLAG_SET(death_test_style, "fast");
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    // Deferred to the event loop, so the hook returns first and the checks run in the started
    // program. With the window as context the call is dropped if the window is gone.
    QTimer::singleShot(0, k, [k] {
      QAction *complete = k->findChild<QAction *>(QStringLiteral("complete"));
      complete->trigger();  // the check: cancelled
      fprintf(stderr, "still open: %d\n", k->isVisible() ? 1 : 0);
      complete->trigger();  // the check: corrected; the program ends
    });
  };
  // The program ends its process, so it runs in a child, and the parent matches the child's
  // stderr. The pattern needs the two check dialogs with "still open: 1" directly between them;
  // other dialogs may come before.
  EXPECT_EXIT(
      {
        KeScriptedAnswers answers;
        for (int i = 0; i < 6; ++i) {
          // Six answers are more than the two checks need, which leaves room for other dialogs;
          // those get 0.
          answers.run([](QDialog *d) {
            const char *cls = d->metaObject()->className();
            fprintf(stderr, "dialog: %s\n", cls);
            if (QString::fromLatin1(cls) != QStringLiteral("tevqKesaPrf")) return 0;
            // All six callbacks come from the same lambda expression and share this counter, which
            // advances for check dialogs only: the first is cancelled, later ones are corrected.
            static int n = 0;
            if (++n == 1) return 0;
            // Pressed up to five times, until the dialog has a result, as one press need not close
            // it.
            for (int i = 0; i < 5 && d->result() == 0; ++i) ke_press_button(d, QStringLiteral("Korrektur"));
            return d->result();
          });
        }
        ke_app_run_main({"-o", KeAppEnv::programDir(), "-O", env.dataDir(), "-m", "P;123;01/2025"},
                        &h);
      },
      ::testing::ExitedWithCode(0), "dialog: tevqKesaPrf\nstill open: 1\ndialog: tevqKesaPrf\n");
  // The child worked on the same folders, so the correction is visible here: employee 2 is gone
  // from the first entry and employee 1 is untouched.
  EXPECT_FALSE(fs::exists(dir + "_e/0000020000p.xml"));
  EXPECT_TRUE(fs::exists(dir + "_e/0000010000p.xml"));
}

}  // namespace
