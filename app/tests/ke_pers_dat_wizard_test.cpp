// The entry/exit date wizard as a new user meets it on the sample data
// directory, in a child process of the real main program: employee window,
// employee 1, "Austritt", "Austritt eintragen", an exit date, "Weiter",
// "Fertig"; the general page and the list row show the date, and closing the
// window writes it into the employee's file.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "ke_app_env.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "ke_main.h"
#include "ke_scripted_answers.h"
#include "tevQTextBrowser.h"
#include "tevqKesa.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersDatWizard.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"

namespace {

// The lines of the run, printed together at the end (the platform's own
// messages would come between them otherwise).
QString g_datSaid;
void datSay(const QString &text) { g_datSaid += text + QLatin1Char('\n'); }

TEST(PersDatWizardSample, ExitDateFromAustritt) {
  GTEST_FLAG_SET(death_test_style, "fast");
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const std::string prog = KeAppEnv::programDir();
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    QTimer::singleShot(60000, k, [] { _exit(9); });
    QTimer::singleShot(0, k, [k] {
      tevqKesaState *s = k->state();
      k->findChild<QAction *>(QStringLiteral("on_edit_personal"))->trigger();
      QTest::qWait(0);
      auto *pers = qobject_cast<tevqKesaPers *>(s->persWindow());
      if (!pers) _exit(8);
      for (int i = 0; i < 100 && !pers->initialized(); ++i) QTest::qWait(10);
      auto *list = static_cast<tevqKesaPersListTabImpl *>(pers->listTab());
      tevqKesaPersListTabListCurrent *cur = list->currentList();
      cur->listView()->setCurrentItem(cur->findPnr(1));
      QTest::qWait(0);
      // The child's own answers from here on (it ends with the program).
      auto *answers = new KeScriptedAnswers;
      answers->press(QStringLiteral("Austritt eintragen")).run([](QDialog *d) {
        auto *w = qobject_cast<tevqKesaPersDatWizard *>(d);
        if (!w) return 0;
        datSay(QStringLiteral("wizard: ") + w->windowTitle());
        datSay(QStringLiteral("entry: ") + w->edatField()->text());
        w->adatField()->setText(QStringLiteral("31.01.2025"));
        w->nextButton()->click();
        datSay(QStringLiteral("list: ") + w->browser()->toPlainText().simplified());
        w->finishButton()->click();
        return w->result();
      });
      cur->austrButton()->click();
      for (const auto &shown : answers->shown()) datSay(QStringLiteral("shown: ") + shown.className);
      // The general page and the list row show the new exit date.
      for (auto *le : pers->findChildren<tevqKesaLineEdit *>(QStringLiteral(":le_adat")))
        if (!le->text().isEmpty()) datSay(QStringLiteral("page exit: ") + le->text());
      datSay(QStringLiteral("row exit: ") +
             cur->findPnr(1)->text(tevqKesaPersListTabList::kColAdat));
      pers->close();
      QTest::qWait(0);
      // Closing the window saved the date into the employee's main file.
      const std::string mainFile =
          tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, s->currentZrDir());
      tev_el_estack *fileSt = tev_err_new();
      if (ke_xml_personal *doc = personalParse(mainFile.c_str(), s->currentFkn(), fileSt)) {
        if (doc->personal && doc->personal->adat)
          datSay(QStringLiteral("file exit: ") + QString::fromLatin1(doc->personal->adat));
        ke_xml_personal_free(doc);
      }
      tev_err_free(fileSt);
      fprintf(stderr, "%s", g_datSaid.toUtf8().constData());
      k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
    });
  };
  EXPECT_EXIT(
      {
        KeScriptedAnswers answers;
        ke_app_run_main({"-o", prog, "-O", env.dataDir()}, &h);
      },
      ::testing::ExitedWithCode(0),
      "wizard: t.e.v. KesaOnline - Datums-Assistent\nentry: 01.01.2020\n"
      "list: Folgende .+nderungen werden durchgef.+hrt: Austrittsdatum '31.01.2025' eintragen\n"
      "shown: tevqAskDialog\nshown: tevqKesaPersDatWizard\npage exit: 31.01.2025\n"
      "row exit: 31.01.2025\nfile exit: 31.01.2025\n");
}

}  // namespace
