// A value that no data file can hold, as an import leaves it in an
// employee's record (a form feed in a text no page shows), in a child
// process of the real main program: changing the employee says which field
// it is, in German, instead of the internal-error box, and the employee
// shown stays the one in the list.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QDialog>
#include <QTest>
#include <QTreeWidgetItem>
#include <cstdio>
#include <string>

#include "ke_app_env.h"
#include "ke_by_hand.h"
#include "ke_sample_child.h"
#include "ke_scripted_answers.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "tevqKesa.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersCommon.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2SubStamm.h"

namespace {

QString g_refusedSaid;

void refusedSay(const QString &line) { g_refusedSaid += line + QLatin1Char('\n'); }

}  // namespace

TEST(RefusedValueSample, AControlCharacterFromAnImportNamesTheFieldWithoutTheInternalErrorBox) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const ke_main_hooks h = ke_sample_child_hooks([](tevqKesa *k) {
    tevqKesaPersListTabListCurrent *cur = nullptr;
    tevqKesaPers *pers = ke_sample_child_pers1(k, &cur);
    auto *answers = new KeScriptedAnswers;
    pers_userdata *pu = tevqKesaPersListTabList::userdataOf(cur->findPnr(1));
    if (!pu || !pu->p) _exit(6);
    ke_xml_set_text(&pu->p->elena_k_url, "12 Tage\f(Altdaten)");
    auto *tab = static_cast<tevqKesaPersTab2Impl *>(pers->tabWidget());
    auto *stamm = static_cast<tevqKesaPersTab2SubStamm *>(tab->sub(1));
    auto *name = qobject_cast<QLineEdit *>(stamm->commonPage()->widget(":le_name"));
    if (!name || !ke_open_tabs_of(name) || !ke_type_into(name, "Neumann")) _exit(5);
    QTreeWidget *lv = cur->listView();
    QTreeWidgetItem *second = lv->topLevelItem(0) == cur->findPnr(1) ? lv->topLevelItem(1)
                                                                     : lv->topLevelItem(0);
    if (!second || !ke_click_row(lv, lv->indexFromItem(second))) {
      // The click is refused: the list stays on the employee shown.
    }
    QTest::qWait(0);
    for (const auto &shown : answers->shown()) {
      refusedSay(QStringLiteral("shown: ") + shown.className);
      if (shown.text.contains(QStringLiteral(
              u"Das Feld \"ELENA K\u00fcndigung - Urlaubsabgeltung\" enth\u00e4lt ein Steuerzeichen (0x0C)")))
        refusedSay(QStringLiteral("names the field"));
    }
    refusedSay(QStringLiteral("shown employee: ") + QString::number(pers->currentPnr()));
    refusedSay(QStringLiteral("list row: ") +
               QString::number(tevqKesaPersListTabList::userdataOf(lv->currentItem())->pnr));
    fprintf(stderr, "%s", g_refusedSaid.toUtf8().constData());
    // The value mended, the window closes and the program ends.
    pu = tevqKesaPersListTabList::userdataOf(cur->findPnr(1));
    ke_xml_set_text(&pu->p->elena_k_url, nullptr);
    pers->close();
    QTest::qWait(0);
    k->findChildren<QAction *>(QStringLiteral("complete")).last()->trigger();
  });
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
              "shown: tevqKesaStdDialog\nnames the field\nshown employee: 1\nlist row: 1\n");
}
