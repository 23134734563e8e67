// The employee list and the form stay in step when the employee shown
// cannot be left: a date the field refuses, or a save that fails, keeps the
// list's selection on the employee the form shows, so that the next change
// goes to the person the list shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeWidgetItem>
#include <filesystem>
#include <fstream>

#include "ke_by_hand.h"
#include "ke_employee_fixture.h"
#include "ke_person_actions.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersCommon.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2SubStamm.h"
#include "tevqKesaSpool.h"

namespace {

class PersKeepRow : public EmployeeWindowTest {
 protected:
  void SetUp() override {
    EmployeeWindowTest::SetUp();
    company.addEmployee(1, "Albers", "Anna");
    company.addEmployee(2, "Berger", "Bernd");
    writePeriod(2025, 2);
    open();
    lv = current()->listView();
    ke_person_pick(lv, row(1));
    ASSERT_EQ(win->currentPnr(), 1);
  }
  // A field of the general page.
  QLineEdit *common(const char *name) const {
    auto *stamm = static_cast<tevqKesaPersTab2SubStamm *>(tab()->sub(1));
    return qobject_cast<QLineEdit *>(stamm->commonPage()->widget(name));
  }
  // The name the form shows.
  QString shownName() const {
    QLineEdit *name = common(":le_name");
    return name ? name->text() : QString();
  }
  // The clerk types into a field of the form, then clicks the other row.
  void typeThenClickRow2(const char *field, const char *text) {
    QLineEdit *le = common(field);
    ASSERT_NE(le, nullptr) << field;
    ASSERT_TRUE(ke_open_tabs_of(le));
    ASSERT_TRUE(ke_type_into(le, text));
    ke_person_click_row(lv, row(2));
    QTest::qWait(0);
  }
  void expectStillOnRow1() {
    EXPECT_EQ(win->currentPnr(), 1);
    EXPECT_EQ(shownName(), QStringLiteral("Albers"));
    EXPECT_EQ(lv->currentItem(), row(1));
    ASSERT_NE(lv->currentItem(), nullptr);
    EXPECT_TRUE(lv->currentItem()->isSelected());
    EXPECT_FALSE(row(2)->isSelected());
  }

  tevqKesaListView *lv = nullptr;
};

TEST_F(PersKeepRow, ARefusedDateKeepsTheListOnTheEmployeeShown) {
  typeThenClickRow2(":le_gdat", "31.02.1990");
  EXPECT_NE(shownTexts().find("Den 31. Februar 1990 gibt es nicht"), std::string::npos)
      << shownTexts();
  expectStillOnRow1();
}

TEST_F(PersKeepRow, AFailedSaveKeepsTheListOnTheEmployeeShown) {
  // The employee's file cannot be replaced: a folder stands in its place.
  const std::string path = file(SPOOL_FT_PERSONAL, 1);
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  { std::ofstream(path + "/keep") << "x"; }
  typeThenClickRow2(":le_name", "Albrecht");
  ASSERT_TRUE(std::filesystem::is_directory(path)) << "the save did not fail";
  EXPECT_EQ(win->currentPnr(), 1);
  EXPECT_EQ(lv->currentItem(), row(1));
  ASSERT_NE(lv->currentItem(), nullptr);
  EXPECT_TRUE(lv->currentItem()->isSelected());
  EXPECT_FALSE(row(2)->isSelected());
  std::filesystem::remove_all(path);
}

}  // namespace
