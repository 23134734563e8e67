// The employee lists over a fixture period: reading the period folder (left
// employees, recalculation rows, files passed over), the search, the counter,
// the sort question and blocked person groups.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItem>
#include <fstream>

#include "ke_person_actions.h"
#include "ke_employee_fixture.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersCommon.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2SubStamm.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersListTabListDel.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaSpool.h"

namespace {

// Clicks the list's column title, as a person sorts the list.
void persListClickTitle(QHeaderView *header, int section) {
  ASSERT_TRUE(header->isVisible());
  const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

using PersList = EmployeeWindowTest;

TEST_F(PersList, PeriodWithLeftRecalculatedOrphanAndUnreadableFiles) {
  l_xml2_el_personal *albers = company.addEmployee(1, "Albers", "Anna");
  l_xml2_el_personal *berger = company.addEmployee(2, "Berger", "Bernd");
  company.addEmployee(3, "Conrad", "Carla");
  l_xml2_el_personal *left = company.addEmployee(4, "Dorn", "Dieter");
  ke_xml_set_text(&left->is_del, "1");
  ke_xml_set_text(&left->adat, "31.12.2024");
  writePeriod(2025, 2);
  writeRecalc(albers, SPOOL_FT_PERSONAL_NEU, 1, 2025);
  writeRecalc(albers, SPOOL_FT_PERSONAL_BASE, 1, 2025);
  writeRecalc(berger, SPOOL_FT_PERSONAL_NACH, 12, 2024);
  // A new calculation of the employee who left (no current row) and a main
  // file that cannot be deciphered.
  writeRecalc(left, SPOOL_FT_PERSONAL_NEU, 1, 2025);
  { std::ofstream(file(SPOOL_FT_PERSONAL, 7)) << "not an employee file"; }
  open();

  EXPECT_EQ(current()->count(), 3);
  EXPECT_EQ(list()->leftList()->count(), 1);
  EXPECT_TRUE(list()->tabs()->isTabEnabled(1));
  EXPECT_TRUE(current()->listView()->rootIsDecorated());
  ASSERT_EQ(row(1)->childCount(), 1);
  EXPECT_EQ(row(1)->child(0)->text(2), QStringLiteral("Neuberechnung 01/25"));
  ASSERT_EQ(row(2)->childCount(), 1);
  EXPECT_EQ(row(2)->child(0)->text(2), QStringLiteral("Nachberechnung 12/24"));
  EXPECT_EQ(row(3)->childCount(), 0);
  QTreeWidgetItem *dorn = list()->leftList()->findPnr(4);
  ASSERT_NE(dorn, nullptr);
  EXPECT_EQ(dorn->text(2), QStringLiteral("Dorn, Dieter"));
  EXPECT_EQ(dorn->text(3), QStringLiteral("31.12.2024"));

  // One warning names both files; the rest of the period is workable.
  ASSERT_EQ(answers.shown().size(), 1u);
  const std::string warning = shownTexts();
  EXPECT_NE(warning.find("0000070000p.xml"), std::string::npos) << warning;
  EXPECT_NE(warning.find("0000040125pe.xml"), std::string::npos) << warning;
  EXPECT_EQ(list()->skipped().size(), 2u);
  // The first row of the current list is shown.
  EXPECT_EQ(win->currentPnr(), 1);
}

// Every shown column of the employee lists has a title: the notes' column
// its picture (and "Notizen" as tool tip), and only while notes are kept.
TEST_F(PersList, EveryShownColumnHasATitle) {
  company.addEmployee(1, "Albers", "Anna");
  writePeriod(2025, 2);
  for (const char *notes : {"0", "1"}) {
    SCOPED_TRACE(notes);
    ke_xml_set_text(&kesa.config()->fl_enb_notes, notes);
    open();
    const QTreeWidget *lv = current()->listView();
    int shown = 0;
    for (int c = 0; c < lv->columnCount(); ++c) {
      if (lv->isColumnHidden(c)) continue;
      ++shown;
      const QTreeWidgetItem *h = lv->headerItem();
      EXPECT_TRUE(!h->text(c).isEmpty() || !h->icon(c).isNull()) << "column " << c;
      if (h->text(c).isEmpty()) EXPECT_EQ(h->toolTip(c), QStringLiteral("Notizen"));
    }
    EXPECT_EQ(shown, notes[0] == '1' ? 4 : 3);
    delete win;
  }
}

TEST_F(PersList, EmptyPeriodHasNoSelectionAndNoLeftTab) {
  writePeriod(2025, 2);
  open();
  EXPECT_EQ(list()->count(), 0);
  EXPECT_FALSE(list()->tabs()->isTabEnabled(1));
  EXPECT_EQ(current()->currentUserdata(), nullptr);
  EXPECT_TRUE(current()->counter()->text().isEmpty());
  EXPECT_TRUE(answers.shown().empty());
}

TEST_F(PersList, SearchByNumberAndByNameCountsRows) {
  const char *names[] = {"Albers", "Meier", "Brandt", "Meinert", "Weber"};
  for (int i = 1; i <= 16; ++i) company.addEmployee(i, names[i % 5], "X");
  company.addEmployee(112, "Zander", "Zoe");
  writePeriod(2025, 2);
  l_xml2_el_personal *third = company.employees()[2];
  writeRecalc(third, SPOOL_FT_PERSONAL_NACH, 1, 2025);
  ke_xml_set_text(&kesa.config()->disp_ma_sort, "pnr");
  open();
  ASSERT_EQ(current()->count(), 17);

  // Digits are a personnel number: 12 finds 12, never 112.
  tevqKesaLineEdit *search = current()->searchField();
  ke_type_into(search, QStringLiteral("12"));
  QTest::keyClick(search, Qt::Key_Return);
  ASSERT_NE(current()->currentUserdata(), nullptr);
  EXPECT_EQ(current()->currentUserdata()->pnr, 12);
  QTest::keyClick(search, Qt::Key_Return);  // no further hit: the selection is cleared
  EXPECT_FALSE(row(12)->isSelected());

  // A name part: each Enter the next hit, then nothing, then from the top.
  ke_type_into(search, QStringLiteral("mei"));
  std::vector<int> hits;
  for (int i = 0; i < 9; ++i) {
    QTest::keyClick(search, Qt::Key_Return);
    pers_userdata *pu = current()->currentUserdata();
    QTreeWidgetItem *cur = current()->listView()->currentItem();
    hits.push_back(cur && cur->isSelected() && pu ? pu->pnr : 0);
  }
  // Meier: 1, 6, 11, 16; Meinert: 3, 8, 13.
  EXPECT_EQ(hits, (std::vector<int>{1, 3, 6, 8, 11, 13, 16, 0, 1}));

  // "3 / 17" on the third row, also while its recalculation row is selected.
  selectItem(row(3));
  EXPECT_EQ(current()->counter()->text(), QStringLiteral("3 / 17"));
  selectItem(row(3)->child(0));
  EXPECT_EQ(current()->counter()->text(), QStringLiteral("3 / 17"));
}

TEST_F(PersList, SortQuestionOnlyForANewOrder) {
  company.addEmployee(2, "Albers", "Anna");
  company.addEmployee(1, "Berger", "Bernd");
  writePeriod(2025, 2);
  open();
  QHeaderView *header = current()->listView()->header();
  // No stored order: "Pers.Nr" asks nothing.
  persListClickTitle(header, 0);
  EXPECT_TRUE(answers.shown().empty());
  EXPECT_EQ(kesa.wrConfigCalls, 0);
  // "Name" asks; "Nein" keeps the configuration.
  answers.press(QStringLiteral("Nein, Abbruch"));
  persListClickTitle(header, 2);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Mitarbeitersortierung")));
  EXPECT_EQ(kesa.config()->disp_ma_sort, nullptr);
  // "Ja, Speichern" stores "name" and writes the configuration.
  answers.press(QStringLiteral("Ja, Speichern"));
  persListClickTitle(header, 2);
  EXPECT_STREQ(kesa.config()->disp_ma_sort, "name");
  EXPECT_EQ(kesa.wrConfigCalls, 1);
  // The same order again asks nothing; the name order is applied.
  persListClickTitle(header, 2);
  EXPECT_EQ(answers.shown().size(), 2u);
  EXPECT_EQ(current()->listView()->topLevelItem(0)->text(2), QStringLiteral("Albers, Anna"));
}

TEST_F(PersList, BlockedPersonGroupShowsOnlyTheNumber) {
  l_xml2_el_personal *a = company.addEmployee(1, "Albers", "Anna");
  l_xml2_el_personal *m = company.addEmployee(2, "Meier", "Max");
  ke_xml_set_text(&a->psgrp, "101");
  ke_xml_set_text(&m->psgrp, "109");
  ke_xml_set_text(&m->adat, "31.03.2025");
  writePeriod(2025, 2);
  kesa.refusePsgrp(109);
  open();
  QTreeWidgetItem *blocked = row(2);
  ASSERT_NE(blocked, nullptr);
  EXPECT_EQ(blocked->text(0), QStringLiteral("000002"));
  EXPECT_EQ(blocked->text(2), QStringLiteral("(gesperrt)"));
  EXPECT_TRUE(blocked->text(3).isEmpty());
  EXPECT_FALSE(rowData(blocked)->permitted);
  // The name search passes it by; its number still finds it.
  tevqKesaLineEdit *search = current()->searchField();
  ke_type_into(search, QStringLiteral("meier"));
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_NE(current()->listView()->currentItem(), blocked);
  ke_type_into(search, QStringLiteral("gesperrt"));
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_NE(current()->listView()->currentItem(), blocked);
  ke_type_into(search, QStringLiteral("2"));
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_EQ(current()->listView()->currentItem(), blocked);
  // Selected, it shows the notice instead of the pages; no button works on it.
  EXPECT_TRUE(win->tabWidget()->isHidden());
  EXPECT_FALSE(current()->austrButton()->isEnabled());
  EXPECT_FALSE(current()->nbButton()->isEnabled());
  // An exit date change on the general page does not reveal it.
  tevq_kesa_mod_info_dates d{2, "01.01.2025", "30.04.2025"};
  kesa.emitModInfo(TEVQ_KESA_MOD_INFO_DATES, nullptr, &d);
  EXPECT_TRUE(blocked->text(3).isEmpty());
  tevq_kesa_mod_info_dates d1{1, "01.01.2025", "30.04.2025"};
  kesa.emitModInfo(TEVQ_KESA_MOD_INFO_DATES, nullptr, &d1);
  EXPECT_EQ(row(1)->text(3), QStringLiteral("30.04.2025"));
  tevq_kesa_mod_info_dates none{-1, "", ""};
  kesa.emitModInfo(TEVQ_KESA_MOD_INFO_DATES, nullptr, &none);
  EXPECT_EQ(row(1)->text(3), QStringLiteral("30.04.2025"));
}

// A left employee of a person group the user may not see is not brought
// back or copied from the left list either.
TEST_F(PersList, BlockedLeftEmployeeCannotBeBroughtBack) {
  for (int pnr : {1, 2}) {
    l_xml2_el_personal *p = company.addEmployee(pnr, pnr == 1 ? "Albers" : "Meier", "X");
    ke_xml_set_text(&p->psgrp, pnr == 1 ? "101" : "109");
    ke_xml_set_text(&p->adat, "31.01.2025");
    ke_xml_set_text(&p->is_del, "1");
  }
  writePeriod(2025, 2);
  kesa.refusePsgrp(109);
  open();
  tevqKesaPersListTabListDel *left = list()->leftList();
  ke_person_open_tab(list()->tabs(), left);
  for (int pnr : {1, 2}) {
    SCOPED_TRACE(pnr);
    QTreeWidgetItem *item = left->findPnr(pnr);
    ASSERT_NE(item, nullptr);
    ke_person_pick(left->listView(), item);
    EXPECT_EQ(left->weintrButton()->isEnabled(), pnr == 1);
  }
}

TEST_F(PersList, ChangedNameShowsInListAndCaption) {
  company.addEmployee(1, "Albers", "Anna");
  company.addEmployee(2, "Berger", "Bernd");
  writePeriod(2025, 2);
  open();
  selectItem(row(1));
  // The name typed on the general page is written when the row is left.
  auto *stamm = static_cast<tevqKesaPersTab2SubStamm *>(tab()->sub(1));
  qobject_cast<QLineEdit *>(stamm->commonPage()->widget(":le_name"))
      ->setText(QStringLiteral("Adler"));
  selectItem(row(2));
  list()->syncDisplay(rowData(row(1)));
  selectItem(row(1));
  EXPECT_EQ(row(1)->text(2), QStringLiteral("Adler, Anna"));
  EXPECT_EQ(win->windowTitle(), QStringLiteral("t.e.v. KesaOnline - Personal 000001 Adler, Anna"));
}

}  // namespace
