// The account-assignment wizard as a new user meets it on the sample data
// directory, in a child process of the real main program: the company
// window's "Assistenten..." lists "Kontierung", the wizard proposes the
// SKR03 accounts of the shipped chart for the sample's salary, "Fertigstellen"
// writes them into the company file, and reopening shows them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>

#include "firma_files.h"
#include "ke_app_env.h"
#include "ke_main.h"
#include "ke_sample_child.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "tev_estack.h"
#include "tevQListViewItem.h"
#include "tevqKesa.h"
#include "tevqKesaFirma.h"
#include "tevqKesaKrWizard.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevqKesaWizardList.h"

namespace {

// Transcript of the run. It fills up in the child process, goes to stderr in one piece at the end
// and is matched there, so a step that fails shows up as a missing or different line.
QString g_krSaid;
void krSay(const QString &text) { g_krSaid += text + QLatin1Char('\n'); }

// Returns the text of column col in the first row whose column 0 equals la, or "?" when no row
// matches, so a missing row spoils the transcript instead of ending the run. The rows searched
// need an item in column 0.
QString krSampleCell(QTableWidget *t, const char *la, int col) {
  for (int r = 0; r < t->rowCount(); ++r)
    if (t->item(r, 0)->text() == QLatin1String(la)) return t->item(r, col)->text();
  return QStringLiteral("?");
}

// The list answers with "Start"; the wizard with fn.
void krSampleQueue(KeScriptedAnswers *answers, std::function<int(tevqKesaKrWizard *)> fn) {
  answers->run([](QDialog *d) {
    auto *list = qobject_cast<tevqKesaWizardList *>(d);
    if (!list) return 0;
    // The current entry is read without selecting one first, so "Kontierung" has to be preselected
    // when the list opens.
    krSay(QStringLiteral("list: ") + list->listView()->currentItem()->text(0));
    list->startButton()->click();
    return list->result();
  });
  // fn is captured by value because the answer runs after krSampleQueue has returned, when a
  // reference to its parameter would dangle.
  answers->run([fn](QDialog *d) {
    auto *w = qobject_cast<tevqKesaKrWizard *>(d);
    if (!w) return 0;
    return fn(w);
  });
}

TEST(KrWizardSample, AssignedFromTheCompanyWindowAndShownAgain) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const ke_main_hooks h = ke_sample_child_hooks([](tevqKesa *k) {
    tevqKesaState *s = k->state();
    tevqKesaFirma *firma = ke_sample_child_firma(k);
    auto *answers = new KeScriptedAnswers;
    krSampleQueue(answers, [](tevqKesaKrWizard *w) {
      krSay(QStringLiteral("wizard: ") + w->windowTitle());
      w->setChart(3);
      w->nextButton()->click();
      krSay(QStringLiteral("proposed: ") + krSampleCell(w->laTable(), "100", 3));
      w->nextButton()->click();
      w->nextButton()->click();
      w->finishButton()->click();
      return w->result();
    });
    firma->wizardButton()->click();
    // The file is read back from disk while the company window is still open and has not been
    // saved, so the accounts found there come from the wizard's finish.
    const std::string path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, s->currentZrDir());
    tev_el_estack *st = tev_err_new();
    if (ke_xml_firma *doc = parseFirma(path.c_str(), s->currentFkn(), st)) {
      for (xml2_list *l = doc->firma->la_list; l; l = l->next) {
        auto *la = static_cast<l_xml2_el_firma_la *>(l->v);
        if (la && la->la && std::string(la->la) == "100")
          krSay(QStringLiteral("file: %1 %2 %3")
                    .arg(QString::fromLatin1(doc->firma->skr ? doc->firma->skr : ""),
                         QString::fromLatin1(la->konto ? la->konto : ""),
                         QString::fromLatin1(la->konto_verb ? la->konto_verb : "")));
      }
      ke_xml_firma_free(doc);
    }
    tev_err_free(st);
    // The second pass sets no chart and cancels, so the 4120 it shows is what the first pass
    // stored.
    krSampleQueue(answers, [](tevqKesaKrWizard *w) {
      w->nextButton()->click();
      krSay(QStringLiteral("reopened: ") + krSampleCell(w->laTable(), "100", 3));
      w->cancelButton()->click();
      return w->result();
    });
    firma->wizardButton()->click();
    // Starts as true, so a pendingChanges() that leaves the flag alone would be reported as "yes"
    // and fail the match.
    bool changed = true;
    firma->pendingChanges(&changed);
    krSay(QStringLiteral("window changed: ") +
          (changed ? QStringLiteral("yes") : QStringLiteral("no")));
    firma->close();
    QTest::qWait(0);
    fprintf(stderr, "%s", g_krSaid.toUtf8().constData());
    k->findChildren<QAction *>(QStringLiteral("complete")).last()->trigger();
  });
  // The pattern is searched for within stderr: other output may come before or after it, but these
  // seven lines must follow one another without a gap.
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
      "list: Kontierung\nwizard: Kontierungsassistent\nproposed: 4120\n"
      "file: SKR03 4120 1740\nlist: Kontierung\nreopened: 4120\nwindow changed: no\n");
}

}  // namespace
