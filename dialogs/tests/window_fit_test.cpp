// The settings dialog as a person sees it: every page, reached by its tab, at
// the test font and at 11 pt, has no two visible widgets over each other and
// no caption narrower than its text.

#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "dialogs_fixture.h"
#include "ke_window_fit.h"
#include "tevqKesaConfig.h"

namespace {

class WindowFitTest : public DialogsTest {};

std::string settingsPageFaults(keFakeKesa *kesa, KeFitCheck what) {
  tevqKesaConfig dlg(kesa);
  dlg.show();
  QTabBar *bar = dlg.tabWidget()->tabBar();
  std::string faults;
  for (int i = 0; i < bar->count(); ++i) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    EXPECT_EQ(dlg.tabWidget()->currentIndex(), i);
    const std::string f = ke_window_fault_text(&dlg, what);
    if (!f.empty()) faults += "page \"" + bar->tabText(i).toStdString() + "\":\n" + f;
  }
  dlg.hide();
  return faults;
}

}  // namespace

TEST_F(WindowFitTest, SettingsPagesAtTheTestFont) {
  const std::string faults = settingsPageFaults(kesa, KeFitCheck::All);
  EXPECT_TRUE(faults.empty()) << faults;
}

TEST_F(WindowFitTest, SettingsPagesAt11Points) {
  KeAppFontSize big(11);
  const std::string faults = settingsPageFaults(kesa, KeFitCheck::Placement);
  EXPECT_TRUE(faults.empty()) << faults;
}
