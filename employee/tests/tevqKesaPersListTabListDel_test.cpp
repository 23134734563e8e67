// The list "Ausgeschieden" and its action "Korrektur/Wiedereintritt"
// (correction, re-entry under the same or a new number, an exit in an
// earlier year), and the date wizard as a user reaches it from "Austritt".

#include "tevqKesaPersListTabListDel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>

#include "ke_employee_fixture.h"
#include "ke_tempdir.h"
#include "ke_person_actions.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "tevQTextBrowser.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersCpPersonalStandIn.h"
#include "tevqKesaPersDatPlan.h"
#include "tevqKesaPersDatWizard.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaSpool.h"

namespace {

// Period 02/2025: employee 3 (since 2020, no exit), 4 left on 31.01.2025
// with a name that would be markup, 6 left on 31.12.2023.
class PersLeft : public EmployeeWindowTest {
 protected:
  void SetUp() override {
    EmployeeWindowTest::SetUp();
    company.addEmployee(3, "Conrad", "Carla");
    l_xml2_el_personal *d = company.addEmployee(4, "<i>Dorn</i>", "Dieter");
    ke_xml_set_text(&d->adat, "31.01.2025");
    ke_xml_set_text(&d->is_del, "1");
    l_xml2_el_personal *f = company.addEmployee(6, "Frei", "Fritz");
    ke_xml_set_text(&f->adat, "31.12.2023");
    ke_xml_set_text(&f->is_del, "1");
    writePeriod(2025, 1);
    writePeriod(2025, 2);
    open();
  }
  tevqKesaPersListTabListDel *left() const { return list()->leftList(); }
  void weintr(int pnr) {
    QTreeWidgetItem *item = left()->findPnr(pnr);
    ASSERT_NE(item, nullptr);
    // The list's tab brought to the front, the row clicked, then the button.
    if (!left()->isVisible()) {
      QTabWidget *tabs = nullptr;
      for (QWidget *w = left()->parentWidget(); w && !tabs; w = w->parentWidget())
        tabs = qobject_cast<QTabWidget *>(w);
      ASSERT_NE(tabs, nullptr);
      ke_person_open_tab(tabs, left());
    }
    ke_person_pick(left()->listView(), item);
    ke_click_button(left()->weintrButton());
  }
  std::string field(int pnr, char *l_xml2_el_personal::*f) {
    l_xml2_el_personal *p = stored(file(SPOOL_FT_PERSONAL, pnr));
    std::string v = p && p->*f ? p->*f : "-";
    l_xml2_el_personal_free(p);
    return v;
  }
};

TEST_F(PersLeft, CorrectionBringsTheEmployeeBackWithItsExitDate) {
  answers.press(QStringLiteral("Korrektur"));
  weintr(4);
  ASSERT_GE(answers.shown().size(), 2u);
  const auto &q = answers.shown()[0];
  EXPECT_TRUE(q.text.contains(QStringLiteral("Personalnummer 4 (&lt;i&gt;Dorn&lt;/i&gt;, Dieter)")))
      << q.text.toStdString();
  EXPECT_EQ(q.buttons, (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("Wiedereintritt"),
                                    QStringLiteral("Korrektur")}));
  EXPECT_EQ(field(4, &l_xml2_el_personal::is_del), "-");
  EXPECT_EQ(field(4, &l_xml2_el_personal::is_korr), "1");
  EXPECT_EQ(field(4, &l_xml2_el_personal::adat), "31.01.2025");
  EXPECT_EQ(left()->findPnr(4), nullptr);
  ASSERT_NE(row(4), nullptr);
  EXPECT_EQ(row(4)->text(tevqKesaPersListTabList::kColAdat), QStringLiteral("31.01.2025"));
}

// The tax identification number of a left employee stays open for input:
// one typed just before "Korrektur/Wiedereintritt" moves with the employee.
TEST_F(PersLeft, NumberTypedBeforeTheMoveIsKept) {
  struct Case {
    const char *press;
    int pnr;
    int moved;  // the employee's file after the move
  } cases[] = {{"Korrektur", 4, 4}, {"Ja, Wiedereintritt", 6, 7}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.press);
    answers.press(QString::fromLatin1(c.press)).run([](QDialog *d) {
      auto *cp = qobject_cast<tevqKesaPersCpPersonalStandIn *>(d);
      if (!cp) return 0;
      EXPECT_TRUE(ke_person_show(cp));
      ke_type_into(cp->pnrField(), QStringLiteral("7"));
      ke_person_click(cp, QStringLiteral("\u00dcbernehmen"));
      cp->hide();
      return cp->result();
    });
    if (!left()->isVisible()) ke_person_open_tab(list()->tabs(), left());
    ASSERT_NE(left()->findPnr(c.pnr), nullptr);
    ke_person_pick(left()->listView(), left()->findPnr(c.pnr));
    QLineEdit *stidnr = nullptr;
    for (QLineEdit *f : tab()->sub(tevqKesaPersTab2Impl::kStamm)->findChildren<QLineEdit *>(
             QStringLiteral(":le_stidnr")))
      stidnr = f;
    ASSERT_NE(stidnr, nullptr);
    ke_person_bring_to_front(stidnr);
    ASSERT_TRUE(ke_type_into(stidnr, QStringLiteral("65929970489")));
    weintr(c.pnr);
    EXPECT_EQ(field(c.moved, &l_xml2_el_personal::stidnr), "65929970489");
    EXPECT_EQ(field(c.moved, &l_xml2_el_personal::is_del), "-");
  }
}

TEST_F(PersLeft, ReEntryKeepingTheNumberClearsBothDates) {
  kesa.setModule("reuse_pnr", true);
  answers.press(QStringLiteral("Wiedereintritt")).run([](QDialog *d) {
    auto *cp = qobject_cast<tevqKesaPersCpPersonalStandIn *>(d);
    if (!cp || !cp->reuseBox()) return 0;
    EXPECT_TRUE(ke_person_show(cp));
    ke_click_button(cp->reuseBox());
    EXPECT_TRUE(cp->reuseBox()->isChecked());
    ke_person_click(cp, QStringLiteral("Übernehmen"));
    cp->hide();
    return cp->result();
  });
  weintr(4);
  EXPECT_EQ(answers.pending(), 0u);
  EXPECT_EQ(field(4, &l_xml2_el_personal::is_del), "-");
  EXPECT_EQ(field(4, &l_xml2_el_personal::is_korr), "-");
  EXPECT_EQ(field(4, &l_xml2_el_personal::edat), "-");
  EXPECT_EQ(field(4, &l_xml2_el_personal::adat), "-");
  EXPECT_EQ(left()->findPnr(4), nullptr);
  EXPECT_NE(row(4), nullptr);
  EXPECT_NE(shownTexts().find("Das Eintritts- und Austrittsdatum wurde gelöscht"),
            std::string::npos);
}

TEST_F(PersLeft, ReEntryUnderANewNumberCopiesTheEmployee) {
  bool offered = true;
  answers.press(QStringLiteral("Wiedereintritt"))
      .run([&offered](QDialog *d) {
        auto *cp = qobject_cast<tevqKesaPersCpPersonalStandIn *>(d);
        if (!cp) return 0;
        offered = cp->reuseBox() != nullptr;  // only with module "reuse_pnr"
        EXPECT_TRUE(ke_person_show(cp));
        ke_type_into(cp->pnrField(), QStringLiteral("3"));  // taken: refused
        ke_person_click(cp, QStringLiteral("Übernehmen"));
        if (cp->result() == QDialog::Accepted) return 0;
        ke_type_into(cp->pnrField(), QStringLiteral("7"));
        ke_person_click(cp, QStringLiteral("Übernehmen"));
        cp->hide();
        return cp->result();
      })
      .answer(0);  // the refusal of number 3
  weintr(4);
  EXPECT_FALSE(offered);
  EXPECT_NE(shownTexts().find("Die Personalnummer 000003 ist bereits vergeben."),
            std::string::npos)
      << shownTexts();
  EXPECT_NE(shownTexts().find("mit der neuen Personalnummer 000007"), std::string::npos);
  EXPECT_EQ(field(7, &l_xml2_el_personal::name), "<i>Dorn</i>");
  EXPECT_EQ(field(7, &l_xml2_el_personal::pnr), "7");
  for (auto f : {&l_xml2_el_personal::edat, &l_xml2_el_personal::adat,
                 &l_xml2_el_personal::is_del})
    EXPECT_EQ(field(7, f), "-");
  // The left employee stays as it was.
  EXPECT_EQ(field(4, &l_xml2_el_personal::is_del), "1");
  EXPECT_NE(left()->findPnr(4), nullptr);
  EXPECT_NE(row(7), nullptr);
  EXPECT_EQ(field(3, &l_xml2_el_personal::name), "Conrad");
}

TEST_F(PersLeft, ExitInAnEarlierYearOffersOnlyReEntry) {
  answers.press(QStringLiteral("Abbrechen"));
  weintr(6);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].buttons,
            (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("Ja, Wiedereintritt")}));
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Sind Sie sicher?")));
  EXPECT_EQ(field(6, &l_xml2_el_personal::is_del), "1");
  EXPECT_NE(left()->findPnr(6), nullptr);
}

// A user selects employee 3, clicks "Austritt", types an exit date in the
// wizard, looks at the list and finishes it.
TEST_F(PersLeft, DateWizardFromAustritt) {
  QString listText, caption;
  bool exitFocused = false;
  answers.run([&](QDialog *d) {
    auto *w = qobject_cast<tevqKesaPersDatWizard *>(d);
    if (!w) return 0;
    caption = w->windowTitle();
    exitFocused = w->focusWidget() == w->adatField();
    w->adatField()->setText(QStringLiteral("15.01.2025"));
    w->nextButton()->click();
    listText = w->browser()->toPlainText();
    w->finishButton()->click();
    return w->result();
  });
  kesa.setPersWindow(win);
  selectItem(row(3));
  current()->austrButton()->click();
  EXPECT_EQ(caption, QStringLiteral("t.e.v. KesaOnline - Datums-Assistent"));
  EXPECT_TRUE(exitFocused);
  EXPECT_TRUE(listText.contains(QStringLiteral("Austrittsdatum '15.01.2025' eintragen")))
      << listText.toStdString();
  EXPECT_TRUE(listText.contains(QStringLiteral("Neurechnung Monat/Jahr '01/2025' anlegen")));
  EXPECT_TRUE(exists(file(SPOOL_FT_PERSONAL_NEU, 3, 1, 2025)));
  EXPECT_TRUE(exists(file(SPOOL_FT_PERSONAL_BASE, 3, 1, 2025)));
  l_xml2_el_personal *nb = stored(file(SPOOL_FT_PERSONAL_NEU, 3, 1, 2025));
  ASSERT_NE(nb, nullptr);
  EXPECT_STREQ(nb->cr_by_dat_wizard, "1");
  EXPECT_STREQ(nb->adat, "15.01.2025");
  l_xml2_el_personal_free(nb);
  EXPECT_NE(shownTexts().find("Bitte überprüfen Sie die Bruttobezüge"), std::string::npos);
  // The list shows the new calculation under the employee.
  EXPECT_NE(child(3, SPOOL_FT_PERSONAL_NEU), nullptr);
  // The page holds the exit date; the window's save writes it.
  ASSERT_EQ(win->save(false, nullptr), 0);
  EXPECT_EQ(field(3, &l_xml2_el_personal::adat), "15.01.2025");
}

TEST_F(PersLeft, DateWizardRefusesAnEmptyEntryDate) {
  tevqKesaPersDatWizard w(&kesa, 3, "", "", false);
  ASSERT_TRUE(w.isValid());
  EXPECT_EQ(w.focusWidget(), w.edatField());
  w.nextButton()->click();
  EXPECT_EQ(w.currentPage(), w.datePage());
  EXPECT_EQ(w.plan()->n_todo(), 0);
  // "Das Feld „Eintrittsdatum“ …", read as Latin-1.
  EXPECT_NE(shownTexts().find("Eintrittsdatum? darf nicht leer sein."), std::string::npos)
      << shownTexts();
  tevqKesaPersDatWizard ro(&kesa, 3, "01.01.2020", "", true);
  EXPECT_FALSE(ro.edatField()->isEnabled());
  // Enter in the exit field goes on; unchanged dates need nothing.
  QTest::keyClick(ro.adatField(), Qt::Key_Return);
  EXPECT_EQ(ro.currentPage(), ro.changePage());
  EXPECT_EQ(ro.browser()->toPlainText(), QStringLiteral("keine Änderungen notwendig"));
}

// An employee brought back by "Korrektur" is the one the list wrote: a
// change another program makes afterwards is not overwritten by the next
// save, the clerk is asked.
TEST_F(PersLeft, MovedEmployeeStillGuardsAnotherProgramsChange) {
  answers.press(QStringLiteral("Korrektur"));
  weintr(4);
  ASSERT_NE(row(4), nullptr);
  const std::string path = file(SPOOL_FT_PERSONAL, 4);
  ASSERT_TRUE(keOtherProgramSavesStreet(path, "Andere Str. 9"));
  const std::string theirs = ke_read_file(path);
  selectItem(row(4));
  const size_t before = answers.shown().size();
  answers.press(QStringLiteral("Zur\u00fcck zum Formular"));
  EXPECT_NE(win->save(true, nullptr), 0);
  EXPECT_EQ(ke_read_file(path), theirs);
  ASSERT_GT(answers.shown().size(), before);
  EXPECT_TRUE(answers.shown()[before].text.contains(QStringLiteral("anderen Programm")))
      << answers.shown()[before].text.toStdString();
}

// "Hilfe" in the date wizard opens its topic on both pages.
TEST_F(PersLeft, DateWizardHelpOpensItsTopic) {
  kesa.setOnlineHelp(true);
  tevqKesaPersDatWizard w(&kesa, 3, "01.01.2020", "", false);
  ASSERT_TRUE(w.isValid());
  ASSERT_TRUE(ke_person_show(&w));
  ASSERT_TRUE(ke_person_click(&w, QStringLiteral("Hilfe")));
  ke_click_button(w.nextButton());
  ASSERT_EQ(w.currentPage(), w.changePage());
  ASSERT_TRUE(ke_person_click(&w, QStringLiteral("Hilfe")));
  EXPECT_EQ(kesa.helpCalls, (std::vector<std::string>{"pers:datwizard", "pers:datwizard"}));
  w.hide();
}

// Another program changed the left employee since the list read it:
// "Korrektur" writes nothing over its version and says so in the conflict
// box; the employee stays in the left list, its record still marked.
TEST_F(PersLeft, CorrectionAfterAnotherProgramsChangeKeepsItsVersion) {
  const std::string path = file(SPOOL_FT_PERSONAL, 4);
  ASSERT_TRUE(keOtherProgramSavesStreet(path, "Andere Str. 9"));
  const std::string theirs = ke_read_file(path);
  answers.press(QStringLiteral("Korrektur"));
  weintr(4);
  EXPECT_NE(shownTexts().find("000004 <i>Dorn</i>, Dieter wurde nicht wieder in die Liste der "
                              "aktuellen Mitarbeiter aufgenommen: sie wurden inzwischen in "
                              "einem anderen Programm ge\xe4ndert, von Benutzer \""),
            std::string::npos)
      << shownTexts();
  EXPECT_EQ(shownTexts().find("interner fehler"), std::string::npos) << shownTexts();
  EXPECT_EQ(shownTexts().find("wieder in die Liste der aktuellen Mitarbeiter aufgenommen.\n"),
            std::string::npos);
  EXPECT_EQ(ke_read_file(path), theirs);
  QTreeWidgetItem *item = left()->findPnr(4);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(row(4), nullptr);
  EXPECT_STREQ(rowData(item)->p->is_del, "1");
  EXPECT_EQ(rowData(item)->p->is_korr, nullptr);
}

}  // namespace
