// The actions of the current-employee list: "Austritt" on a main row (delete
// an employee of this period, move to the left list, date wizard), "Löschen"
// on a recalculation row, refused removals, and "Neuer Mitarbeiter".

#include "tevqKesaPersListTabListCurrent.h"

#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItem>
#include <cerrno>
#include <cstring>

#include "ke_employee_fixture.h"
#include "ke_person_actions.h"
#include "ke_tempdir.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaNb.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersListTabListDel.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"

namespace {

// Period 01/2025 holds employees 2 (exit 31.01.2025), 3 (no exit) and 4
// (left); period 02/2025 adds employee 1, new this month, with a new
// calculation of 01/2025.
class PersAustritt : public EmployeeWindowTest {
 protected:
  void SetUp() override {
    EmployeeWindowTest::SetUp();
    l_xml2_el_personal *b = company.addEmployee(2, "Berger", "Bernd");
    company.addEmployee(3, "Conrad", "Carla");
    l_xml2_el_personal *d = company.addEmployee(4, "Dorn", "Dieter");
    ke_xml_set_text(&b->adat, "31.01.2025");
    ke_xml_set_text(&d->is_del, "1");
    writePeriod(2025, 1);
    ke_xml_set_text(&d->is_del, nullptr);
    // The new employee's name would change the question if read as markup.
    company.addEmployee(1, "<b>Albers</b>", "Anna");
    writePeriod(2025, 2);
    l_xml2_el_personal *a = company.employees().back();
    writeRecalc(a, SPOOL_FT_PERSONAL_NEU, 1, 2025);
    writeRecalc(a, SPOOL_FT_PERSONAL_BASE, 1, 2025);
    open();
  }
  void austr(int pnr) {
    selectItem(row(pnr));
    current()->austrButton()->click();
  }
};

TEST_F(PersAustritt, EmployeeOfThisMonthIsDeletedWithAllItsFiles) {
  answers.press(QStringLiteral("Löschen"));
  austr(1);
  ASSERT_EQ(answers.shown().size(), 1u);
  const QString q = answers.shown()[0].text;
  EXPECT_TRUE(
      q.contains(QStringLiteral("000001 (&lt;b&gt;Albers&lt;/b&gt;, Anna) wurde in diesem")))
      << q.toStdString();
  EXPECT_EQ(answers.shown()[0].buttons,
            (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("Löschen"),
                         QStringLiteral("Austritt eintragen")}));
  EXPECT_EQ(row(1), nullptr);
  EXPECT_FALSE(exists(file(SPOOL_FT_PERSONAL, 1)));
  EXPECT_FALSE(exists(file(SPOOL_FT_PERSONAL_NEU, 1, 1, 2025)));
  EXPECT_FALSE(exists(file(SPOOL_FT_PERSONAL_BASE, 1, 1, 2025)));
  EXPECT_TRUE(exists(file(SPOOL_FT_PERSONAL, 2)));
  EXPECT_NE(win->currentPnr(), 1);
}

// The row the search found last is deleted: the next search that finds
// nothing has no row left to deselect, and starts at the top again.
TEST_F(PersAustritt, SearchAfterItsLastHitWasDeleted) {
  tevqKesaLineEdit *search = current()->searchField();
  ke_type_into(search, QStringLiteral("Albers"));
  QTest::keyClick(search, Qt::Key_Return);
  ASSERT_NE(current()->currentUserdata(), nullptr);
  ASSERT_EQ(current()->currentUserdata()->pnr, 1);
  answers.press(QStringLiteral("L\u00f6schen"));
  austr(1);
  ASSERT_EQ(row(1), nullptr);
  ke_type_into(search, QStringLiteral("Niemand"));
  QTest::keyClick(search, Qt::Key_Return);
  ke_type_into(search, QStringLiteral("Conrad"));
  QTest::keyClick(search, Qt::Key_Return);
  ASSERT_NE(current()->currentUserdata(), nullptr);
  EXPECT_EQ(current()->currentUserdata()->pnr, 3);
}

TEST_F(PersAustritt, CancelKeepsEverything) {
  answers.press(QStringLiteral("Abbrechen"));
  austr(1);
  EXPECT_NE(row(1), nullptr);
  EXPECT_TRUE(exists(file(SPOOL_FT_PERSONAL, 1)));
}

TEST_F(PersAustritt, RefusedRemovalKeepsTheRowAndNamesTheFile) {
  const std::string locked = file(SPOOL_FT_PERSONAL_NEU, 1, 1, 2025);
  tevqKesaPersListTabListCurrent::setRemover([locked](const char *path) {
    if (locked == path) {
      errno = EACCES;
      return -1;
    }
    return ::unlink(path);
  });
  answers.press(QStringLiteral("Löschen"));
  austr(1);
  EXPECT_NE(row(1), nullptr);
  EXPECT_TRUE(exists(locked));
  // The main file goes last, so the employee is still complete.
  EXPECT_TRUE(exists(file(SPOOL_FT_PERSONAL, 1)));
  ASSERT_FALSE(errs.texts.empty());
  EXPECT_NE(errs.texts.back().find(locked), std::string::npos) << errs.texts.back();
}

TEST_F(PersAustritt, EarlierExitMovesTheEmployeeToTheLeftList) {
  answers.press(QStringLiteral("Ausgeschieden"));
  austr(2);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("ausgeschiedenen Mitarbeiter")));
  EXPECT_EQ(row(2), nullptr);
  QTreeWidgetItem *moved = list()->leftList()->findPnr(2);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->text(2), QStringLiteral("Berger, Bernd"));
  EXPECT_TRUE(list()->tabs()->isTabEnabled(1));
  l_xml2_el_personal *p = stored(file(SPOOL_FT_PERSONAL, 2));
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->is_del, "1");
  EXPECT_EQ(p->is_korr, nullptr);
  EXPECT_STREQ(p->text_u, "Einmalig");
  l_xml2_el_personal_free(p);
}

TEST_F(PersAustritt, LeftBeforeWithRecalculationRowsIsRefused) {
  writeRecalc(company.employees()[0], SPOOL_FT_PERSONAL_NACH, 12, 2024);
  win->resyncPnrNeuNach(2);
  ASSERT_EQ(row(2)->childCount(), 1);
  answers.press(QStringLiteral("Ausgeschieden"));
  austr(2);
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_TRUE(answers.shown()[1].text.contains(
      QStringLiteral("Bitte entfernen Sie zuerst die eingetragenen Neu/Nachberechnungen.")));
  EXPECT_NE(row(2), nullptr);
  l_xml2_el_personal *p = stored(file(SPOOL_FT_PERSONAL, 2));
  EXPECT_EQ(p->is_del, nullptr);
  l_xml2_el_personal_free(p);
}

TEST_F(PersAustritt, WithoutEarlierExitTheDateWizardStarts) {
  int austrs = 0;
  QObject::connect(list(), &tevqKesaPersListTab::austr, [&] { ++austrs; });
  austr(3);
  EXPECT_EQ(austrs, 1);
  // No question; the date wizard opens at once.
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaPersDatWizard"));
  EXPECT_EQ(answers.shown()[0].title, QStringLiteral("t.e.v. KesaOnline - Datums-Assistent"));
}

TEST_F(PersAustritt, RecalculationRowIsRemovedWithItsBase) {
  QTreeWidgetItem *neu = child(1, SPOOL_FT_PERSONAL_NEU);
  ASSERT_NE(neu, nullptr);
  selectItem(neu);
  EXPECT_EQ(current()->austrButton()->text(), QStringLiteral("Löschen"));
  answers.press(QStringLiteral("Nein"));
  current()->austrButton()->click();
  EXPECT_TRUE(exists(file(SPOOL_FT_PERSONAL_NEU, 1, 1, 2025)));
  answers.press(QStringLiteral("Ja"));
  selectItem(child(1, SPOOL_FT_PERSONAL_NEU));
  current()->austrButton()->click();
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_TRUE(answers.shown()[1].text.contains(QStringLiteral("Neuberechnung 01.2025 löschen?")));
  EXPECT_FALSE(exists(file(SPOOL_FT_PERSONAL_NEU, 1, 1, 2025)));
  EXPECT_FALSE(exists(file(SPOOL_FT_PERSONAL_BASE, 1, 1, 2025)));
  EXPECT_EQ(row(1)->childCount(), 0);
  EXPECT_EQ(win->currentPnr(), 1);
  EXPECT_EQ(win->currentType(), SPOOL_FT_PERSONAL);
}

TEST_F(PersAustritt, WizardRecalculationCannotBeRemovedByHand) {
  writeRecalc(company.employees().back(), SPOOL_FT_PERSONAL_NACH, 12, 2024, true);
  win->resyncPnrNeuNach(1);
  QTreeWidgetItem *nach = child(1, SPOOL_FT_PERSONAL_NACH);
  ASSERT_NE(nach, nullptr);
  EXPECT_TRUE(rowData(nach)->cr_by_dat_wizard);
  selectItem(nach);
  current()->austrButton()->click();
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Nachberechnung kann nicht")));
  EXPECT_TRUE(exists(file(SPOOL_FT_PERSONAL_NACH, 1, 12, 2024)));
}

TEST_F(PersAustritt, NewEmployeeNeedsAPersonGroupAndTheWizard) {
  kesa.setPermitted(TEVQ_KESA_PERM_PSGRP_ANY, false);
  current()->newButton()->click();
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(
      answers.shown()[0].text.contains(QStringLiteral("keinen Zugriff auf eine Personalgruppe")));
  kesa.setPermitted(TEVQ_KESA_PERM_PSGRP_ANY, true);
  const int rows = current()->count();
  win->newPers(0);
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_EQ(answers.shown()[1].className, QStringLiteral("tevqKesaPersNew"));
  EXPECT_EQ(current()->count(), rows);
}

// "Korrektur Vormonat": the clerk takes January in the recalculation dialog;
// the new calculation sits under the employee, selected, as a row that
// "Löschen" removes.
TEST_F(PersAustritt, CorrectionOfAPastMonthAddsItsRowSelected) {
  answers
      .run([](QDialog *d) {
        auto *nb = qobject_cast<tevqKesaNb *>(d);
        if (!nb) return 0;
        EXPECT_TRUE(ke_person_show(nb));
        auto found = nb->monthList()->findItems(QStringLiteral("01"), Qt::MatchExactly, 0);
        EXPECT_EQ(found.size(), 1);
        if (found.size() != 1) return 0;
        ke_person_click_row(nb->monthList(), found[0]);
        ke_person_click(nb, QStringLiteral("Anlegen"));
        nb->hide();
        return nb->result();
      })
      .press(QStringLiteral("Ja, anlegen"));
  selectItem(row(3));
  ASSERT_TRUE(current()->nbButton()->isEnabled());
  ke_click_button(current()->nbButton());
  EXPECT_EQ(answers.pending(), 0u) << shownTexts();
  EXPECT_TRUE(exists(file(SPOOL_FT_PERSONAL_NEU, 3, 1, 2025)));
  QTreeWidgetItem *nb = child(3, SPOOL_FT_PERSONAL_NEU);
  ASSERT_NE(nb, nullptr);
  EXPECT_EQ(current()->listView()->currentItem(), nb);
  EXPECT_TRUE(nb->isSelected());
  pers_userdata *pu = rowData(nb);
  ASSERT_NE(pu, nullptr);
  EXPECT_EQ(pu->month, 1);
  EXPECT_EQ(pu->year, 2025);
  EXPECT_TRUE(pu->permitted);
  EXPECT_FALSE(pu->cr_by_dat_wizard);
  EXPECT_EQ(current()->austrButton()->text(), QStringLiteral("L\u00f6schen"));
  EXPECT_EQ(win->currentType(), SPOOL_FT_PERSONAL_NEU);
}

TEST_F(PersAustritt, CorrectionNeedsAnEntryDate) {
  pers_userdata *pu = rowData(row(3));
  ke_xml_set_text(&pu->p->edat, nullptr);
  selectItem(row(3));
  current()->nbButton()->click();
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(
      answers.shown()[0].text.contains(QStringLiteral("Das Eintrittsdatum ist nicht vorhanden")));
}

// Another program changed the employee since the list read it: the move to
// the left list writes nothing over its version, the conflict box says who
// changed it when (no internal-error box), the row stays and the record in
// memory is not marked as left.
TEST_F(PersAustritt, MoveAfterAnotherProgramsChangeKeepsItsVersion) {
  const std::string path = file(SPOOL_FT_PERSONAL, 2);
  ASSERT_TRUE(keOtherProgramSavesStreet(path, "Andere Str. 9"));
  const std::string theirs = ke_read_file(path);
  answers.press(QStringLiteral("Ausgeschieden"));
  austr(2);
  ASSERT_EQ(answers.shown().size(), 2u) << shownTexts();
  const QString box = answers.shown()[1].text;
  EXPECT_TRUE(box.contains(QStringLiteral("nicht in die Liste der ausgeschiedenen Mitarbeiter "
                                          "übertragen: sie wurden inzwischen in einem anderen "
                                          "Programm geändert, von Benutzer \"")))
      << box.toStdString();
  EXPECT_EQ(shownTexts().find("interner fehler"), std::string::npos) << shownTexts();
  EXPECT_EQ(ke_read_file(path), theirs);
  ASSERT_NE(row(2), nullptr);
  EXPECT_EQ(list()->leftList()->findPnr(2), nullptr);
  EXPECT_EQ(rowData(row(2))->p->is_del, nullptr);
}

}  // namespace
