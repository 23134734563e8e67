// The new-company wizard, the company chooser and the rename dialogs over
// the fake main window and scripted answers.

#include <filesystem>
#include <initializer_list>
#include <string>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>

#include "company_fixture.h"
#include "ke_gui_app.h"
#include "ke_window_fit.h"
#include "ke_xml_keyring.h"
#include "tevQListViewItem.h"
#include "tevqKesaFirmaChange.h"
#include "tevqKesaFirmaNew.h"
#include "tevqKesaFknRename.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaZrRename.h"
#include "tevq_widgets.h"

namespace fs = std::filesystem;

namespace {

using CompanyDialogs = KeCompanyTest;

std::string lastBox(const KeScriptedAnswers &a) {
  return a.shown().empty() ? std::string() : a.shown().back().text.toLatin1().toStdString();
}

TEST_F(CompanyDialogs, NewCompanyThenTheChooserListsAndSwitches) {
  tevqKesaFirmaNew wiz(&kesa);
  ASSERT_TRUE(wiz.isOk());
  // The proposal is the first number above the companies there are.
  EXPECT_EQ(wiz.field(":le_fkn")->valLatin1(), "000101");
  // The first period proposed is the one worked in so far.
  EXPECT_EQ(wiz.field(":le_mo")->valLatin1() + "." + wiz.field(":le_year")->valLatin1(), "01.2025");
  KeScriptedAnswers answers;
  // A used number is refused on the first page.
  wiz.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&wiz));
  type(wiz.field(":le_fkn"), "000100");
  answers.answer(0);
  press(&wiz, "Weiter");
  EXPECT_NE(lastBox(answers).find("bereits vergeben"), std::string::npos) << lastBox(answers);
  EXPECT_EQ(wiz.currentPage(), wiz.page(0));
  // Without a name the page is refused too.
  type(wiz.field(":le_fkn"), "4711");
  answers.answer(0);
  press(&wiz, "Weiter");
  EXPECT_NE(lastBox(answers).find("Name der Firma? darf nicht leer sein."), std::string::npos)
      << lastBox(answers);  // "Das Feld „Name der Firma“ …" read as Latin-1
  type(wiz.field(":le_firma"), "Beispiel Bau GmbH");
  type(wiz.field(":le_str"), "Wilhelmstr. 1");
  type(wiz.field(":le_plz"), "89073");
  type(wiz.field(":le_ort"), "Ulm");
  type(wiz.field(":le_bula"), "Baden-Württemberg");
  type(wiz.field(":le_btnr"), "12345676");
  press(&wiz, "Weiter");
  EXPECT_EQ(wiz.currentPage(), wiz.page(1));
  type(wiz.field(":le_mo"), "13");
  answers.answer(0);
  press(&wiz, "Speichern");
  EXPECT_NE(lastBox(answers).find("Monat"), std::string::npos);
  type(wiz.field(":le_mo"), "02");
  type(wiz.field(":le_year"), "2025");
  press(&wiz, "Speichern");
  EXPECT_EQ(wiz.result(), QDialog::Accepted) << errorText();
  EXPECT_EQ(wiz.newFkn(), 4711);
  EXPECT_EQ(wiz.month(), 2);
  EXPECT_EQ(wiz.year(), 2025);
  EXPECT_TRUE(kesa.spool()->exists(4711, 2025, 2));
  EXPECT_NE(keyringGetFirma(g.globals()->keyring, 4711), nullptr);

  // The chooser lists both, with names and last periods; the current one is
  // preselected, and the other one is chosen.
  tevqKesaFirmaChange change(nullptr, &kesa);
  ASSERT_EQ(change.list()->topLevelItemCount(), 2);
  QTreeWidgetItem *second = change.list()->topLevelItem(1);
  EXPECT_EQ(second->text(0), QStringLiteral("004711"));
  EXPECT_EQ(second->text(1), QStringLiteral("Beispiel Bau GmbH"));
  EXPECT_EQ(second->text(2), QStringLiteral("02.2025"));
  EXPECT_EQ(change.list()->currentItem()->text(0), QStringLiteral("000100"));
  change.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&change));
  QTest::mouseClick(change.list()->viewport(), Qt::LeftButton, {},
                    change.list()->visualItemRect(second).center());
  ASSERT_EQ(change.list()->currentItem(), second);
  press(&change, "Wechseln");
  EXPECT_EQ(change.fkn(), 4711);
}

// The chooser's numbers, names and periods whole, at the test font and at
// 11 pt, with no empty column beside them.
TEST_F(CompanyDialogs, ChooserShowsItsCompaniesWhole) {
  const auto make = [&] { return std::make_unique<tevqKesaFirmaChange>(nullptr, &kesa); };
  const std::string cut = ke_values_fit_both(make, {"lv_firma"});
  EXPECT_TRUE(cut.empty()) << cut;
  tevqKesaFirmaChange change(nullptr, &kesa);
  change.show();
  QApplication::processEvents();
  const QTreeWidget *lv = change.list();
  ASSERT_GT(lv->topLevelItemCount(), 0);
  EXPECT_FALSE(lv->topLevelItem(0)->text(1).isEmpty());
  // The name column takes the width left over, the period column only what it needs.
  EXPECT_LE(lv->columnWidth(2), lv->header()->sectionSizeHint(2) + 1);
}

TEST_F(CompanyDialogs, ChooserOffersOnlyPermittedCompanies) {
  kesa.setPermitted(TEVQ_KESA_PERM_FKN, false);
  tevqKesaFirmaChange change(nullptr, &kesa);
  EXPECT_EQ(change.list()->topLevelItemCount(), 0);
  showWindow(&change);
  QPushButton *ok = button(&change, QStringLiteral("Wechseln"));
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->isEnabled());  // nothing to take
  press(&change, "Abbrechen");
  EXPECT_EQ(change.fkn(), 0);
}

TEST_F(CompanyDialogs, FknRenameRefusesUsedNumbers) {
  fs::create_directories(kesa.spool()->dirName(200, 2025, 1));
  ASSERT_EQ(kesa.spool()->sync(), 0);
  g.addCompanyKey(300, "alt");
  tevqKesaFknRename dlg(&kesa);
  EXPECT_EQ(dlg.newFkn(), -1);
  KeScriptedAnswers answers;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  for (const char *used : {"", "100", "200", "300"}) {
    type(dlg.field(), used);
    answers.answer(0);
    press(&dlg, "OK");
    EXPECT_EQ(dlg.result(), 0) << used;
    EXPECT_EQ(answers.pending(), 0u) << used;
  }
  EXPECT_NE(lastBox(answers).find("Schlüsselbund"), std::string::npos) << lastBox(answers);
  type(dlg.field(), "000400");
  press(&dlg, "OK");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.newFkn(), 400);
}

// The small dialogs are as wide as their title bars need: a window manager
// would cut "Abrechnungszeitraum ändern" in the middle.
TEST_F(CompanyDialogs, SmallDialogsShowTheirTitlesWhole) {
  for (const KeReadAt &at : kKeReadAt) {
    SCOPED_TRACE(ke_read_at_name(at));
    KeAppFontSize font(at.pointSize, at.family);
    tevqKesaZrRename zr(&kesa);
    tevqKesaFknRename fkn(&kesa);
    tevqKesaFirmaChange change(nullptr, &kesa);
    for (QDialog *d : std::initializer_list<QDialog *>{&zr, &fkn, &change}) {
      d->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
      EXPECT_GE(d->width(), tevq_titleBarWidth(d)) << d->windowTitle().toStdString();
      const std::string faults = ke_window_fault_text(d);
      EXPECT_TRUE(faults.empty()) << faults;
      d->hide();
    }
  }
}

TEST_F(CompanyDialogs, ZrRenameRefusesAnExistingPeriod) {
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2024, 13, st), 0) << st.text();
  ASSERT_EQ(kesa.spool()->sync(), 0);
  tevqKesaZrRename dlg(&kesa);
  int year = 0, mo = 0;
  dlg.newZr(&year, &mo);
  EXPECT_EQ(year, 2025);  // preset: the current period
  EXPECT_EQ(mo, 1);
  KeScriptedAnswers answers;
  struct {
    const char *mo, *year, *box;
  } refused[] = {
      {"01", "2025", "bisherige"},  // unchanged
      {"13", "2024", "vorhanden"},  // the company has it
      {"31", "2024", "Monat"},     {"", "2024", "Monat"}, {"12", "1999", "Jahr"},
  };
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  for (const auto &c : refused) {
    type(dlg.monthField(), c.mo);
    type(dlg.yearField(), c.year);
    answers.answer(0);
    press(&dlg, "OK");
    EXPECT_EQ(dlg.result(), 0) << c.mo << "." << c.year;
    EXPECT_NE(lastBox(answers).find(c.box), std::string::npos) << lastBox(answers);
  }
  type(dlg.monthField(), "14");
  type(dlg.yearField(), "2024");
  press(&dlg, "OK");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  dlg.newZr(&year, &mo);
  EXPECT_EQ(year, 2024);
  EXPECT_EQ(mo, 14);
}

}  // namespace
