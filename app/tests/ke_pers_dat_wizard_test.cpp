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
#include "ke_sample_child.h"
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
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const ke_main_hooks h = ke_sample_child_hooks([](tevqKesa *k) {
    tevqKesaPersListTabListCurrent *cur = nullptr;
    tevqKesaPers *pers = ke_sample_child_pers1(k, &cur);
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
    // Closing the window saved the date into the employee's main file.
    ke_sample_child_close_pers1(k, pers, [](const ke_xml_personal *doc) {
      if (doc->personal && doc->personal->adat)
        datSay(QStringLiteral("file exit: ") + QString::fromLatin1(doc->personal->adat));
    });
    fprintf(stderr, "%s", g_datSaid.toUtf8().constData());
    k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
  });
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
      "wizard: t.e.v. KesaOnline - Datums-Assistent\nentry: 01.01.2020\n"
      "list: Folgende .+nderungen werden durchgef.+hrt: Austrittsdatum '31.01.2025' eintragen\n"
      "shown: tevqKesaAskDialog\nshown: tevqKesaPersDatWizard\npage exit: 31.01.2025\n"
      "row exit: 31.01.2025\nfile exit: 31.01.2025\n");
}

}  // namespace
