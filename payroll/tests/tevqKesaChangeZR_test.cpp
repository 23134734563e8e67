// The change-period dialog: its texts and values whole, the periods newest
// first with their state, the choice handed back, an empty list, and a
// damaged period info left out, and a period folder that is a link left out
// and named.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <QTest>
#include <QTreeWidget>

#include "ke_by_hand.h"
#include "ke_fuse_mount.h"
#include "ke_tempdir.h"
#include "ke_zr_dialog_fixture.h"
#include "ke_window_fit.h"
#include "tevqKesaChangeZR.h"
#include "tev_file_share.h"

namespace {

class ChangePeriodDialog : public KeZrDialogTest {
 protected:
  ChangePeriodDialog() { kesa.setCurrent(kFkn, 2025, 1); }
  // The dialog as it is shown.
  static void show(tevqKesaChangeZR &dlg) {
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  }
  // A click on the row's place in the list; twice: a double click.
  static void clickRow(tevqKesaChangeZR &dlg, int row, bool twice = false) {
    QTreeWidget *lv = dlg.listView();
    const QPoint at = lv->visualItemRect(lv->topLevelItem(row)).center();
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (twice) QTest::mouseDClick(lv->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  static std::vector<std::string> rows(const tevqKesaChangeZR &dlg) {
    std::vector<std::string> v;
    QTreeWidget *lv = dlg.listView();
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
      v.push_back((lv->topLevelItem(i)->text(0) + QLatin1Char('|') + lv->topLevelItem(i)->text(1))
                      .toLatin1()
                      .toStdString());
    return v;
  }
};

TEST_F(ChangePeriodDialog, WindowFitsItsTexts) {
  period(2024, 12, "06.01.2025 11:30", nullptr);
  period(2025, 1);
  kesa.setOnlineHelp(true);
  int year = 0, mo = 0;
  const auto make = [&] { return std::make_unique<tevqKesaChangeZR>(nullptr, &kesa, &year, &mo); };
  const std::string faults = ke_window_fit_both(make);
  EXPECT_TRUE(faults.empty()) << faults;
  // The column titles, the periods and their states whole.
  const std::string cut = ke_values_fit_both(make, {""});
  EXPECT_TRUE(cut.empty()) << cut;
}

TEST_F(ChangePeriodDialog, ListsNewestFirstWithTheirState) {
  period(2024, 11, "05.12.2024 10:00", "1");
  period(2024, 12, "06.01.2025 11:30", nullptr);
  period(2024, 13, nullptr, nullptr, "07.01.2025 09:15");
  period(2025, 1);
  int year = 0, mo = 0;
  tevqKesaChangeZR dlg(nullptr, &kesa, &year, &mo);
  EXPECT_EQ(year, -1);
  show(dlg);
  QTest::qWait(0);
  const std::vector<std::string> want = {
      "01.2025|Bereit",
      "13.2024|Importiert (Daten von t.e.v. am: 07.01.2025 09:15)",
      "12.2024|Vorläufig Abgerechnet (am: 06.01.2025 11:30)",
      "11.2024|Endgültig Abgerechnet (am: 05.12.2024 10:00)",
  };
  EXPECT_EQ(rows(dlg), want);
  ASSERT_NE(dlg.listView()->currentItem(), nullptr);
  EXPECT_TRUE(dlg.listView()->topLevelItem(0)->isSelected());

  clickRow(dlg, 2);
  EXPECT_EQ(dlg.listView()->currentItem(), dlg.listView()->topLevelItem(2));
  EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("Wechseln")));
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(year * 100 + mo, 202412);
}

TEST_F(ChangePeriodDialog, DoubleClickAndReturnChoose) {
  period(2024, 12);
  period(2025, 1);
  int year = 0, mo = 0;
  {
    tevqKesaChangeZR dlg(nullptr, &kesa, &year, &mo);
    show(dlg);
    QTest::qWait(0);
    clickRow(dlg, 1, true);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(year * 100 + mo, 202412);
  }
  {
    tevqKesaChangeZR dlg(nullptr, &kesa, &year, &mo);
    show(dlg);
    QTest::qWait(0);
    QTest::keyClick(dlg.listView(), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(year * 100 + mo, 202501);
  }
}

TEST_F(ChangePeriodDialog, EmptyListAcceptsWithoutAChoice) {
  kesa.setCurrent(4711, 2025, 1);
  int year = 0, mo = 0;
  tevqKesaChangeZR dlg(nullptr, &kesa, &year, &mo);
  show(dlg);
  QTest::qWait(0);
  EXPECT_EQ(dlg.listView()->topLevelItemCount(), 0);
  EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("Wechseln")));
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(year, -1);
}

TEST_F(ChangePeriodDialog, DamagedInfoIsReportedAndLeftOut) {
  period(2024, 12);
  period(2025, 1);
  ASSERT_TRUE(ke_write_file(infoPath(2024, 12), "<broken"));
  int year = 0, mo = 0;
  tevqKesaChangeZR dlg(nullptr, &kesa, &year, &mo);
  QTest::qWait(0);
  EXPECT_EQ(rows(dlg), std::vector<std::string>{"01.2025|Bereit"});
  ASSERT_EQ(errMessages.size(), 1u);
  EXPECT_NE(errMessages[0].find("Ooops! interner fehler bei:"), std::string::npos);
  EXPECT_NE(errMessages[0].find("tevqKesaSpool::loadInfo() fails"), std::string::npos)
      << errMessages[0];
}

// A clerk of a shared data directory moved a period folder elsewhere and
// left a link in its place: the dialog neither lists nor reads what the
// link points at, and (shared) names it in the log; in a private data
// directory, a shared one, and a shared one on a file server (FUSE).
enum class LinkedWhere { Private, Shared, OnFuse };

class ChangePeriodLinkedFolder : public ChangePeriodDialog,
                                 public ::testing::WithParamInterface<LinkedWhere> {
 protected:
  ~ChangePeriodLinkedFolder() override { tev_file_share_reset(); }
};

TEST_P(ChangePeriodLinkedFolder, IsLeftOutAndNamed) {
  const LinkedWhere where = GetParam();
  period(2024, 12, "06.01.2025 11:30", "1");
  period(2025, 1);
  const std::string moved = kesa.spool()->dirName(kFkn, 2024, 12);
  KeTempDir elsewhere;
  const std::string target = elsewhere.file("202412");
  std::filesystem::rename(moved, target);
  ASSERT_EQ(symlink(target.c_str(), moved.c_str()), 0);
  std::unique_ptr<KeFuseMount> mount;
  if (where == LinkedWhere::OnFuse) {
    // The data directory as the office's file server shows it, at its path.
    const std::string store = std::string(kesa.datHome()) + "-store";
    std::filesystem::rename(kesa.datHome(), store);
    mount = std::make_unique<KeFuseMount>(store, kesa.datHome());
    if (!mount->mounted()) GTEST_SKIP() << mount->why();
  }
  if (where != LinkedWhere::Private) {
    ASSERT_EQ(chmod(kesa.datHome(), 02770), 0);
    ASSERT_EQ(tev_file_share_set_dir(kesa.datHome(), nullptr), 0);
    ASSERT_TRUE(tev_file_share_is_shared());
  }
  int year = 0, mo = 0;
  {
    tevqKesaChangeZR dlg(nullptr, &kesa, &year, &mo);
    QTest::qWait(0);
    EXPECT_EQ(rows(dlg), std::vector<std::string>{"01.2025|Bereit"});
  }
  EXPECT_TRUE(errMessages.empty()) << errMessages[0];
  if (where != LinkedWhere::Private) {
    const std::string log = ke_read_file(std::string(kesa.datHome()) + "/etc/ke.log");
    EXPECT_NE(log.find(moved + " ein symbolischer Verweis"), std::string::npos) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(DataDirectory, ChangePeriodLinkedFolder,
                         ::testing::Values(LinkedWhere::Private, LinkedWhere::Shared,
                                           LinkedWhere::OnFuse),
                         [](const auto &info) {
                           return info.param == LinkedWhere::Private  ? "Private"
                                  : info.param == LinkedWhere::Shared ? "Shared"
                                                                      : "OnFuse";
                         });

}  // namespace
