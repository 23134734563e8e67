// The employee window keeps its size while a clerk works in it: choosing the
// longest entry of a selection leaves the window as it was (the entry is
// elided, its whole text in the field's tool tip, where the field's room
// does not hold it), and the inner tab area has one size on every sub tab,
// so that its frame and the buttons below it stay in place.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "ke_by_hand.h"
#include "ke_employee_fixture.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_layout_check.h"
#include "ke_window_fit.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPersTab2SubTab.h"
#include "tevqKesaPushButtonPixmap.h"

namespace {

// Clicks the enabled tab with the text as a person does.
bool keepClickTab(QTabWidget *tabs, const QString &text) {
  QTabBar *bar = tabs->findChild<QTabBar *>();
  for (int i = 0; bar && i < bar->count(); ++i) {
    if (ke_layout_shown_text(bar->tabText(i)) != text) continue;
    if (!bar->isTabEnabled(i) || !bar->isTabVisible(i)) return false;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
    QTest::qWait(0);
    return tabs->currentIndex() == i;
  }
  return false;
}

// Chooses the selection's longest entry as a person does; its text, empty
// when the box did not take it.
QString keepChooseLongest(QComboBox *box) {
  int longest = 0;
  for (int i = 1; i < box->count(); ++i)
    if (box->itemText(i).size() > box->itemText(longest).size()) longest = i;
  if (!ke_choose_in_combo(box, longest)) return {};
  QTest::qWait(0);
  return box->currentIndex() == longest ? box->itemText(longest) : QString();
}

struct KeepCase {
  int points;  // 0: the test font
  const char *sub;
  const char *page;
  const char *box;
};

class PersKeepsSize : public EmployeeYearTest, public ::testing::WithParamInterface<KeepCase> {
 protected:
  void SetUp() override {
    EmployeeYearTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char *m : {"a1", "eau", "url", "kug", "bg_multi"}) kesa.setModule(m, true);
    l_xml2_el_personal *p = company.addEmployee(1, "Albers", "Anna");
    ke_xml_set_text(&p->kk, "1");
    // No contributions yet: a choice of key asks no other field.
    for (char **key : {&p->kv, &p->rv, &p->av, &p->pv}) ke_xml_set_text(key, "kein Beitrag");
    writePeriod(2025, 2);
  }
};

TEST_P(PersKeepsSize, ChoosingTheLongestEntryLeavesTheWindowAsItIs) {
  const KeepCase &c = GetParam();
  KeAppFontSize font(c.points);
  open();
  ASSERT_NE(row(1), nullptr);
  selectItem(row(1));
  QTabWidget *outer = tab()->tabs();
  ASSERT_TRUE(keepClickTab(outer, QString::fromLatin1(c.sub)));
  auto *sub = qobject_cast<tevqKesaPersTab2Sub *>(outer->currentWidget());
  ASSERT_NE(sub, nullptr);
  ASSERT_TRUE(keepClickTab(sub->tabWidget(), QString::fromLatin1(c.page)));
  QComboBox *box = nullptr;
  for (QComboBox *b : sub->tabWidget()->currentWidget()->findChildren<QComboBox *>(
           QString::fromLatin1(c.box)))
    if (b->isVisible()) box = b;
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isEnabled());
  ASSERT_GT(box->count(), 1);
  const QSize before = win->size();
  const QRect boxBefore = box->geometry();
  const QString chosen = keepChooseLongest(box);
  ASSERT_FALSE(chosen.isEmpty());
  EXPECT_EQ(win->size(), before);
  EXPECT_EQ(box->geometry(), boxBefore);
  EXPECT_LE(win->width(), ke_layout_max_window.width());
  // Elided where the field's room does not hold it: the whole text is at
  // hand in the tool tip.
  if (box->fontMetrics().horizontalAdvance(chosen) > box->width())
    EXPECT_EQ(box->toolTip(), chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PersKeepsSize,
    ::testing::Values(KeepCase{0, "Stammdaten", "Sozialversicherung", ":cbx_nation"},
                      KeepCase{11, "Stammdaten", "Sozialversicherung", ":cbx_nation"},
                      KeepCase{11, "Stammdaten", "Sozialversicherung", ":cbx_pgrp"},
                      KeepCase{11, "Stammdaten", "Sozialversicherung", ":cbx_kv"},
                      KeepCase{11, "Monatsdaten", "Urlaubs- und Fehlzeiten", ":cbx_status"}));

// Switching the sub tabs by their titles leaves the inner tab area, and the
// buttons below it, where they were.
using PersInnerTabs = PersKeepsSize;

TEST_F(PersInnerTabs, OneSizeOnEverySubTab) {
  for (const int points : {0, 11}) {
    SCOPED_TRACE(points);
    KeAppFontSize font(points);
    delete win;
    open();
    ASSERT_NE(row(1), nullptr);
    selectItem(row(1));
    QTabWidget *outer = tab()->tabs();
    QSize size;
    QPoint check;
    int seen = 0;
    for (const char *s : {"Monatsdaten", "Stammdaten", "A1-Verfahren", "eAU", "Monatsdaten"}) {
      ASSERT_TRUE(keepClickTab(outer, QString::fromLatin1(s))) << s;
      auto *sub = qobject_cast<tevqKesaPersTab2Sub *>(outer->currentWidget());
      ASSERT_NE(sub, nullptr) << s;
      const QPoint at = sub->checkButton()->mapTo(win, QPoint());
      if (seen++ == 0) {
        size = sub->tabWidget()->size();
        check = at;
      }
      EXPECT_EQ(sub->tabWidget()->size(), size) << s;
      EXPECT_EQ(at, check) << s;
    }
    EXPECT_EQ(seen, 5);
  }
}

// The list of those who left, opened while nobody is chosen, shows no
// record's pages: the window keeps its size, there and when a row is
// chosen again, in the family whose metrics make it widest.
TEST_F(PersInnerTabs, TheListOfThoseWhoLeftKeepsTheWindowsSize) {
  ke_xml_set_text(&company.addEmployee(2, "Berger", "Bernd")->is_del, "1");
  writePeriod(2025, 2);
  KeAppFontSize font(11, KeTestFamily::NimbusSans);
  delete win;
  open();
  const QSize before = win->size();
  ASSERT_TRUE(keepClickTab(list()->tabs(), QStringLiteral("Ausgeschieden")));
  EXPECT_EQ(win->size(), before) << "nobody chosen";
  ASSERT_TRUE(keepClickTab(list()->tabs(), QStringLiteral("Aktuell")));
  ASSERT_NE(row(1), nullptr);
  selectItem(row(1));
  EXPECT_EQ(win->size(), before) << "employee 1 chosen";
}

}  // namespace
