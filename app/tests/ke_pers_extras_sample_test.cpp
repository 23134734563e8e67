// The Extras pages as a new user meets them on the sample data directory, in
// a child process of the real main program: employee 1's master-data sub tab
// without "Extras 2"/"Extras 3", the monthly "Extras" with the vacation
// account; the module "vw" switched on adds "Extras 2", whose button opens
// the carry-forward values, and closing the window saves them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <string>

#include "ke_app_env.h"
#include "ke_main.h"
#include "ke_sample_child.h"
#include "ke_scripted_answers.h"
#include "ke_xml_personal.h"
#include "ke_xml_vw.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tevqKesa.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersMoExtra.h"
#include "tevqKesaPersStammExtra2.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPersTab2SubTab.h"
#include "tevqKesaPersVw.h"
#include "tevqKesaPersVwLj.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"

namespace {

QString g_extrasSaid;
void extrasSay(const QString &text) { g_extrasSaid += text + QLatin1Char('\n'); }

QString extrasTitles(tevqKesaPersTab2Sub *sub) {
  QStringList t;
  for (int i = 0; i < sub->tabWidget()->count(); ++i)
    if (sub->tabWidget()->tabText(i).startsWith(QStringLiteral("Extras")))
      t << sub->tabWidget()->tabText(i);
  return t.join(QLatin1Char(','));
}

TEST(PersExtrasSample, ExtrasPagesAndCarryForwardValues) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const ke_main_hooks h = ke_sample_child_hooks([](tevqKesa *k) {
    tevqKesaState *s = k->state();
    tevqKesaPersListTabListCurrent *cur = nullptr;
    tevqKesaPers *pers = ke_sample_child_pers1(k, &cur);
    auto *tab = static_cast<tevqKesaPersTab2Impl *>(pers->tabWidget());
    extrasSay(QStringLiteral("master: ") + extrasTitles(tab->sub(1)));
    extrasSay(QStringLiteral("monthly: ") + extrasTitles(tab->sub(0)));
    if (auto *mo = tab->sub(0)->findChild<tevqKesaPersMoExtra *>())
      extrasSay(QStringLiteral("entitlement: ") + mo->urlText(1));
    s->activateModule("vw", true, -1);
    QTest::qWait(0);
    extrasSay(QStringLiteral("master with vw: ") + extrasTitles(tab->sub(1)));
    auto *extra2 = tab->sub(1)->findChild<tevqKesaPersStammExtra2 *>();
    auto *pb = extra2 ? extra2->findChild<QPushButton *>(QStringLiteral(":pb_vw")) : nullptr;
    if (!pb) _exit(7);
    extrasSay(QStringLiteral("button: ") + pb->text());
    auto *answers = new KeScriptedAnswers;
    answers->run([](QDialog *d) {
      auto *vw = qobject_cast<tevqKesaPersVw *>(d);
      if (!vw) return 0;
      extrasSay(QStringLiteral("dialog: ") + vw->windowTitle());
      vw->ljPage()->findChild<tevqKesaLineEdit *>(QStringLiteral(":le_ak"))->setVal("12.34");
      vw->applyButton()->click();
      return vw->result();
    });
    pb->click();
    extrasSay(QStringLiteral("button: ") + pb->text());
    ke_sample_child_close_pers1(k, pers, [](const ke_xml_personal *doc) {
      if (doc->personal && doc->personal->vw && doc->personal->vw->lj_ak)
        extrasSay(QStringLiteral("file: ") + QString::fromLatin1(doc->personal->vw->lj_ak));
    });
    fprintf(stderr, "%s", g_extrasSaid.toUtf8().constData());
    // The settings change rebuilt the menus: "Beenden" is the newest action
    // of that name (the menu bar's old ones stay behind, disabled).
    k->findChildren<QAction *>(QStringLiteral("complete")).last()->trigger();
  });
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
      "master: \nmonthly: Extras\nentitlement: .*\nmaster with vw: Extras 2\n"
      "button: Vortragswerte anlegen\ndialog: Vortragswerte \\(neu\\)\n"
      "button: Vortragswerte .+ndern\nfile: 12.34\n");
}

}  // namespace
