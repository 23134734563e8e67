// The master-data sub tab: the pages "Extras 2" and "Extras 3" are there
// only while one of their modules is on, also after the settings changed.

#include "tevqKesaPersTab2SubStamm.h"

#include <gtest/gtest.h>

#include <QTabWidget>

#include "ke_employee_fixture.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2SubTab.h"

namespace {

using PersStammSub = EmployeeWindowTest;

QStringList stammSubTitles(tevqKesaPersTab2Sub *sub) {
  QStringList t;
  for (int i = 0; i < sub->tabWidget()->count(); ++i) t << sub->tabWidget()->tabText(i);
  return t;
}

TEST_F(PersStammSub, ExtrasPagesFollowTheirModules) {
  company.addEmployee(1, "Albers", "Anna");
  writePeriod(2025, 2);
  const struct {
    const char *module;
    bool extra2, extra3;
  } cases[] = {{nullptr, false, false},
               {"vw", true, false},
               {"azm", false, true},
               {"umlage_besonderheiten", false, true},
               {"kunde_quellmark", true, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.module ? c.module : "none");
    if (c.module) kesa.setModule(c.module, true);
    open();
    QStringList titles = stammSubTitles(tab()->sub(1));
    EXPECT_EQ(titles.contains(QStringLiteral("Extras 2")), c.extra2);
    EXPECT_EQ(titles.contains(QStringLiteral("Extras 3")), c.extra3);
    if (!c.module) continue;
    // Switched off in the settings: the page leaves the open record screen.
    kesa.setModule(c.module, false);
    emit kesa.configChanged();
    titles = stammSubTitles(tab()->sub(1));
    EXPECT_FALSE(titles.contains(QStringLiteral("Extras 2")));
    EXPECT_FALSE(titles.contains(QStringLiteral("Extras 3")));
  }
  // Switched on while the screen is open.
  kesa.setModule("sonder", true);
  emit kesa.configChanged();
  EXPECT_TRUE(stammSubTitles(tab()->sub(1)).contains(QStringLiteral("Extras 3")));
}

}  // namespace
