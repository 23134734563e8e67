// The personnel-number suggestion: used numbers of three years of period
// folders, the free and used ranges, and what can be taken.

#include "tevqKesaPnrVorschlag.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTreeWidgetItem>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"

namespace {

class PnrVorschlag : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    kesa.setCurrent(100, 2025, 2);
  }
  // An (empty) file of that name in the company's period folder.
  void touch(int year, int mo, const char *name) {
    const std::string dir = kesa.spool()->dirName(100, year, mo);
    ASSERT_EQ(kesa.spool()->mkdir(dir.c_str()), 0);
    std::ofstream(dir + "/" + name).put('\n');
  }
  void touchPnr(int year, int mo, int pnr) {
    char name[32];
    snprintf(name, sizeof name, "%06d0000p.xml", pnr);
    touch(year, mo, name);
  }
  // The dialog with its list filled; rows as "von-bis Verwendung".
  std::vector<std::string> rows() {
    dlg = std::make_unique<tevqKesaPnrVorschlag>(&kesa);
    QCoreApplication::processEvents();
    std::vector<std::string> out;
    tevqKesaListView *lv = dlg->list();
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
      QTreeWidgetItem *it = lv->topLevelItem(i);
      out.push_back((it->text(0) + QLatin1Char('-') + it->text(1) + QLatin1Char(' ') + it->text(2))
                        .toStdString());
    }
    return out;
  }

  keFakeKesa kesa;
  std::unique_ptr<tevqKesaPnrVorschlag> dlg;
};

TEST_F(PnrVorschlag, CompanyWithoutEmployeesIsOneFreeRange) {
  EXPECT_EQ(rows(), (std::vector<std::string>{"000001-999999 frei"}));
  EXPECT_EQ(dlg->getSelected(), 1);
  EXPECT_TRUE(dlg->uebButton()->isEnabled());
}

TEST_F(PnrVorschlag, RangesOfUsedNumbersAndFirstFreeRowCurrent) {
  for (int pnr : {1, 2, 3, 4}) touchPnr(2025, 1, pnr);
  // A recalculation file counts as well.
  const std::string neu = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_NEU, 5, 1, 2024, nullptr);
  touch(2024, 12, neu.c_str());
  touchPnr(2023, 1, 10);             // two years back is still looked at
  touchPnr(2022, 12, 20);            // three years back is not
  touchPnr(2025, 13, 30);            // nor a month after December
  touch(2025, 1, "000040000f.xml");  // nor a file that is no employee file
  touchPnr(2025, 1, 999999);
  EXPECT_EQ(rows(), (std::vector<std::string>{"000001-000005 belegt", "000006-000009 frei",
                                              "000010-000010 belegt", "000011-999998 frei",
                                              "999999-999999 belegt"}));
  EXPECT_EQ(dlg->list()->currentItem(), dlg->list()->topLevelItem(1));
  EXPECT_EQ(dlg->getSelected(), 6);

  // A used row cannot be taken.
  dlg->list()->setCurrentItem(dlg->list()->topLevelItem(2));
  EXPECT_EQ(dlg->getSelected(), 0);
  EXPECT_FALSE(dlg->uebButton()->isEnabled());
  dlg->uebButton()->click();
  EXPECT_EQ(dlg->result(), QDialog::Rejected);

  // A free row is taken with the button (F4) or Return.
  dlg->list()->setCurrentItem(dlg->list()->topLevelItem(3));
  EXPECT_TRUE(dlg->uebButton()->isEnabled());
  dlg->uebButton()->click();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(dlg->getSelected(), 11);
}

}  // namespace
