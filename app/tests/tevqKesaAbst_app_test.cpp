// The sum reconciliation in the main program on the sample data directory:
// the command opens the one kept dialog with the sample's sums, a second
// use updates and shows the same dialog, completion hides it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "ke_app_env.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "tev_estack.h"
#include "tevqKesaState.h"
#include "tevqKesaWindows.h"
#include "tevq_kesa_abst.h"

namespace {

class AbstInApp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.writeSample());
    s = ke_app_logged_in_state(env, ke_start_params{});
    ASSERT_FALSE(::testing::Test::HasFailure());
    s->setCurrent(100, 2025, 1);
    s->syncCurrent(true);  // as the start-up does: the company record is loaded
  }
  void TearDown() override {
    tev_err_clear(wd_err_anchor());
    for (QWidget *w : QApplication::topLevelWidgets())
      if (qobject_cast<tevqKesaAbst *>(w)) delete w;
    s.reset();
  }
  static tevqKesaAbst *dialog() {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *d = qobject_cast<tevqKesaAbst *>(w)) return d;
    return nullptr;
  }

  KeAppEnv env;
  KeFixtureStack st;
  std::unique_ptr<tevqKesaState> s;
};

}  // namespace

TEST_F(AbstInApp, CommandOpensOneKeptDialogAndCompletionHidesIt) {
  s->on_abst();
  tevqKesaAbst *dlg = dialog();
  ASSERT_NE(dlg, nullptr) << st.text();
  EXPECT_TRUE(dlg->isVisible());
  // The sample's employee files of the current period are read.
  ASSERT_EQ(dlg->dispUpdate(), 0) << st.text();
  EXPECT_EQ(dlg->overviewTotals()->item(0, 1)->text().toStdString(), "Gesamt");
  // The sample's monthly salaries (wage type 100) are summed.
  EXPECT_GT(dlg->overviewTable()->rowCount(), 0);
  // A drill-down of the grand total, then back.
  QTableWidget *totals = dlg->overviewTotals();
  const QPoint at = totals->visualRect(totals->model()->index(0, 1)).center();
  QTest::mouseClick(totals->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(totals->viewport(), Qt::LeftButton, {}, at);
  EXPECT_TRUE(dlg->drillDownShown());
  // "Zurück", then "Schließen": the one button of the window's corner.
  EXPECT_EQ(dlg->closeButton()->text(), QStringLiteral("&Zurück"));
  QTest::mouseClick(dlg->closeButton(), Qt::LeftButton);
  EXPECT_EQ(dlg->closeButton()->text(), QStringLiteral("&Schließen"));
  QTest::mouseClick(dlg->closeButton(), Qt::LeftButton);
  EXPECT_FALSE(dlg->isVisible());
  s->on_abst();
  EXPECT_EQ(dialog(), dlg);
  EXPECT_TRUE(dlg->isVisible());
  tevqKesaWindowResult r;
  ASSERT_EQ(s->windows()->open(tevqKesaWindow::CloseAbst, nullptr, {}, &r), 0);
  EXPECT_FALSE(dlg->isVisible());
}
