// The record screen: which sub tabs a row enables, the switch to the first
// enabled sub tab, the optional tabs of the master data, and that saving
// every kind of row with the pages of this program keeps the whole record.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItem>
#include <fstream>
#include <memory>
#include <sstream>

#include "ke_employee_fixture.h"
#include "ke_person_actions.h"
#include "ke_window_fit.h"
#include "ke_xml_info.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "pers_userdata.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_diff.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersListTabListDel.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPersTab2SubTab.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaSpool.h"
#include "tevQLineEdit.h"

namespace {

using PersTab2 = EmployeeWindowTest;

std::string bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

QStringList tabTitles(QTabWidget *w) {
  QStringList t;
  for (int i = 0; i < w->count(); ++i) t << w->tabText(i);
  return t;
}

std::string tab2Text(const char *v) { return v ? v : "(unset)"; }

// 0 when both records are equal element by element.
int differences(l_xml2_el_personal *a, l_xml2_el_personal *b, KeFixtureStack &st) {
  auto *diff = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  int changed = -1;
  EXPECT_EQ(tev_xml2_diff2(diff, &changed, a, b, l_xml2_el_personal_desc, "*",
                           TEV_XML2_DIFF_FL_EMPTY, st),
            0);
  l_xml2_el_personal_free(diff);
  return changed;
}

TEST_F(PersTab2, SubTabsFollowTheKindOfRow) {
  l_xml2_el_personal *a = company.addEmployee(1, "Albers", "Anna");
  l_xml2_el_personal *left = company.addEmployee(2, "Dorn", "Dieter");
  ke_xml_set_text(&left->is_del, "1");
  writePeriod(2025, 2);
  writeRecalc(a, SPOOL_FT_PERSONAL_NEU, 1, 2025);
  writeRecalc(a, SPOOL_FT_PERSONAL_BASE, 1, 2025);
  open();
  tevqKesaPersTab2Impl *t = tab();
  // Without the modules "a1" and "eau": three sub tabs.
  EXPECT_EQ(tabTitles(t->tabs()),
            (QStringList{QStringLiteral("Monatsdaten"), QStringLiteral("Stammdaten"),
                         QStringLiteral("Korrektur")}));
  EXPECT_EQ(t->sub(3), nullptr);
  EXPECT_EQ(t->sub(4), nullptr);

  // Main file: monthly and master data; Monatsdaten stays current.
  selectItem(row(1));
  EXPECT_TRUE(t->isSubEnabled(0));
  EXPECT_TRUE(t->isSubEnabled(1));
  EXPECT_FALSE(t->isSubEnabled(2));
  EXPECT_EQ(t->tabs()->currentIndex(), 0);
  EXPECT_TRUE(t->sub(0)->wizardButton()->isEnabled());
  EXPECT_TRUE(t->sub(0)->checkButton()->isEnabled());

  // Recalculation: only Korrektur, which becomes current; no wizards there.
  selectItem(row(1)->child(0));
  EXPECT_FALSE(t->isSubEnabled(0));
  EXPECT_FALSE(t->isSubEnabled(1));
  EXPECT_TRUE(t->isSubEnabled(2));
  EXPECT_EQ(t->tabs()->currentIndex(), 2);
  EXPECT_FALSE(t->sub(2)->wizardButton()->isEnabled());
  EXPECT_TRUE(t->sub(2)->checkButton()->isEnabled());

  // Left employee: master data only, which becomes current.
  selectItem(row(1));
  t->tabs()->setCurrentIndex(0);
  list()->tabs()->setCurrentWidget(list()->leftList());
  list()->leftList()->listView()->setCurrentItem(list()->leftList()->findPnr(2));
  EXPECT_EQ(win->currentPnr(), 2);
  EXPECT_FALSE(t->isSubEnabled(0));
  EXPECT_TRUE(t->isSubEnabled(1));
  EXPECT_FALSE(t->isSubEnabled(2));
  EXPECT_EQ(t->tabs()->currentIndex(), 1);
  EXPECT_FALSE(t->sub(1)->checkButton()->isEnabled());
}

// The buttons below the pages: "Hilfe" opens the shown page's topic,
// "Kontrolle" runs the employee window's check, "Assistenten" saves both
// windows and opens the wizard list; a save that fails opens none and says so.
TEST_F(PersTab2, HelpCheckAndWizardButtons) {
  company.addEmployee(1, "Albers", "Anna");
  writePeriod(2025, 2);
  kesa.setOnlineHelp(true);
  open();
  selectItem(row(1));
  tevqKesaPersTab2Sub *mo = tab()->sub(tevqKesaPersTab2Impl::kMo);
  ASSERT_TRUE(ke_open_tabs_of(mo));
  ASSERT_TRUE(ke_person_click(mo, QStringLiteral("Hilfe")));
  EXPECT_EQ(kesa.helpCalls, (std::vector<std::string>{"pers:mo:lg"}));
  ke_click_button(mo->checkButton());
  EXPECT_EQ(kesa.checks, 1);
  ke_click_button(mo->wizardButton());
  EXPECT_EQ(kesa.saves, 1);
  EXPECT_TRUE(kesa.savedFirma && kesa.savedPers);
  EXPECT_EQ(kesa.wizardLists, 1);
  kesa.setSaveResult(1);
  ke_click_button(mo->wizardButton());
  EXPECT_EQ(kesa.wizardLists, 1);
  ASSERT_EQ(errs.texts.size(), 1u);
  EXPECT_NE(errs.texts[0].find("save() fails"), std::string::npos) << errs.texts[0];
  kesa.setSaveResult(0);
}

TEST_F(PersTab2, OptionalSubTabsAndMasterDataTabs) {
  company.addEmployee(1, "Albers", "Anna");
  writePeriod(2025, 2);
  struct Case {
    bool eau, a1, extras, notes;
    QStringList subTabs;
    QString svTitle;
  } cases[] = {
      {true,
       false,
       false,
       true,
       {QStringLiteral("Monatsdaten"), QStringLiteral("Stammdaten"), QStringLiteral("Korrektur"),
        QStringLiteral("eAU")},
       QStringLiteral("Sozialversicherung")},
      {true,
       true,
       true,
       true,
       {QStringLiteral("Monatsdaten"), QStringLiteral("Stammdaten"), QStringLiteral("Korrektur"),
        QStringLiteral("A1-Verfahren"), QStringLiteral("eAU")},
       QStringLiteral("SV")},
      {false,
       false,
       true,
       false,
       {QStringLiteral("Monatsdaten"), QStringLiteral("Stammdaten"), QStringLiteral("Korrektur")},
       QStringLiteral("Sozialversicherung")},
  };
  for (const Case &c : cases) {
    kesa.setModule("eau", c.eau);
    kesa.setModule("a1", c.a1);
    kesa.setModule("kost", c.extras);
    ke_xml_set_text(&kesa.config()->fl_enb_notes, c.notes ? "1" : "0");
    open();
    EXPECT_EQ(tabTitles(tab()->tabs()), c.subTabs);
    QTabWidget *stamm = tab()->sub(1)->tabWidget();
    EXPECT_EQ(stamm->tabText(2), c.svTitle);
    EXPECT_EQ(tabTitles(stamm).contains(QStringLiteral("Notiz")), c.notes);
    EXPECT_EQ(tabTitles(stamm).contains(QStringLiteral("Extras")), c.extras);
    delete win;
    win = nullptr;
  }

  // The notes tab follows the configuration while the window is open; the
  // label "SV" keeps its state of construction.
  kesa.setModule("kost", false);
  ke_xml_set_text(&kesa.config()->fl_enb_notes, "0");
  open();
  QTabWidget *stamm = tab()->sub(1)->tabWidget();
  EXPECT_FALSE(tabTitles(stamm).contains(QStringLiteral("Notiz")));
  ke_xml_set_text(&kesa.config()->fl_enb_notes, "1");
  emit kesa.configChanged();
  EXPECT_EQ(stamm->tabText(stamm->count() - 1), QStringLiteral("Notiz"));
  EXPECT_EQ(stamm->tabText(2), QStringLiteral("Sozialversicherung"));
  ke_xml_set_text(&kesa.config()->fl_enb_notes, "0");
  emit kesa.configChanged();
  EXPECT_FALSE(tabTitles(stamm).contains(QStringLiteral("Notiz")));
}

TEST_F(PersTab2, SavingEveryKindOfRowKeepsTheWholeRecord) {
  l_xml2_el_personal *a = company.addEmployee(1, "Albers", "Anna");
  // An element that no page of this program writes.
  ke_xml_set_text(&a->stdsatz, "17.50");
  // Elements the general and tax pages write: selection fields store their
  // item (an absent value shows the first one), check boxes "on" or "off".
  ke_xml_set_text(&a->za, "Kasse");
  ke_xml_set_text(&a->famstd, "Ledig");
  ke_xml_set_text(&a->kindfb, "0.0");
  // The social-insurance pages' selections as they show them.
  for (auto [field, value] : std::initializer_list<std::pair<char **, const char *>>{
           {&a->kv, "kein Beitrag"}, {&a->rv, "kein Beitrag"}, {&a->av, "kein Beitrag"},
           {&a->pv, "kein Beitrag"}, {&a->deuv_status_kz, "0"}, {&a->kz_gz, "0"},
           {&a->fl_kug_aufstockung_netto, "0"}, {&a->pva_typ, "0"}, {&a->eau_nachweis_ab, "0"}})
    ke_xml_set_text(field, value);
  for (char **flag : {&a->fl_st_neben, &a->fl_fr, &a->kz_beslst, &a->fl_lsttab_a, &a->kz_vbez})
    ke_xml_set_text(flag, "off");
  // Turnovers as the wage page writes them: numbered.
  ke_xml_set_text(&static_cast<l_xml2_el_personal_ums *>(a->ums_list->v)->seqnr, "1");
  l_xml2_el_personal *left = company.addEmployee(2, "Dorn", "Dieter");
  ke_xml_set_text(&left->is_del, "1");
  writePeriod(2025, 2);
  writeRecalc(a, SPOOL_FT_PERSONAL_NEU, 1, 2025);
  writeRecalc(a, SPOOL_FT_PERSONAL_BASE, 1, 2025);
  writeRecalc(a, SPOOL_FT_PERSONAL_NACH, 12, 2024, true);
  open();
  struct Row {
    QTreeWidgetItem *item;
    std::string path;
  };
  std::vector<Row> rows = {
      {row(1), file(SPOOL_FT_PERSONAL, 1)},
      {child(1, SPOOL_FT_PERSONAL_NEU), file(SPOOL_FT_PERSONAL_NEU, 1, 1, 2025)},
      {child(1, SPOOL_FT_PERSONAL_NACH), file(SPOOL_FT_PERSONAL_NACH, 1, 12, 2024)},
  };
  for (const Row &r : rows) {
    l_xml2_el_personal *before = stored(r.path);
    ASSERT_NE(before, nullptr) << st.text();
    selectItem(r.item);
    ASSERT_EQ(win->save(true, nullptr), 0);
    l_xml2_el_personal *after = stored(r.path);
    ASSERT_NE(after, nullptr) << st.text();
    EXPECT_EQ(differences(before, after, st), 0) << r.path << kePersDiffText(before, after);
    EXPECT_STREQ(after->za, "Kasse");
    EXPECT_STREQ(after->stdsatz, "17.50");
    EXPECT_STREQ(after->text_u, "Einmalig");
    EXPECT_NE(after->ums_list, nullptr);
    EXPECT_NE(after->erst_list, nullptr);
    l_xml2_el_personal_free(before);
    l_xml2_el_personal_free(after);
  }
  // The wizard mark of the back calculation is written back.
  l_xml2_el_personal *nach = stored(file(SPOOL_FT_PERSONAL_NACH, 1, 12, 2024));
  ASSERT_NE(nach, nullptr);
  EXPECT_STREQ(nach->cr_by_dat_wizard, "1");
  l_xml2_el_personal_free(nach);

  // A left employee's file stays as it was.
  list()->tabs()->setCurrentWidget(list()->leftList());
  list()->leftList()->listView()->setCurrentItem(list()->leftList()->findPnr(2));
  l_xml2_el_personal *before = stored(file(SPOOL_FT_PERSONAL, 2));
  ASSERT_EQ(win->save(false, nullptr), 0);
  l_xml2_el_personal *after = stored(file(SPOOL_FT_PERSONAL, 2));
  EXPECT_EQ(differences(before, after, st), 0);
  l_xml2_el_personal_free(before);
  l_xml2_el_personal_free(after);
}

// With nobody chosen (the list of those who left opened, no row clicked) the
// window says so in lines that the part of the page in view shows whole, at
// a larger font too: one long line ran on past the view's edge.
TEST_F(PersTab2, WithNobodyChosenTheHintReadsWholeInView) {
  company.addEmployee(1, "Albers", "Anna");
  ke_xml_set_text(&company.addEmployee(2, "Dorn", "Dieter")->is_del, "1");
  writePeriod(2025, 2);
  KeAppFontSize font(11);
  open();
  win->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
  QTabBar *bar = list()->tabs()->tabBar();
  int left = -1;
  for (int i = 0; i < bar->count(); ++i)
    if (bar->tabText(i).remove(QLatin1Char('&')) == QStringLiteral("Ausgeschieden")) left = i;
  ASSERT_GE(left, 0);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(left).center());
  QApplication::processEvents();
  QLabel *info = win->infoLabel();
  ASSERT_TRUE(info->isVisible());
  EXPECT_TRUE(info->text().startsWith(QString::fromLatin1("Es ist kein Mitarbeiter ausgewählt.")));
  const QRect inView = info->visibleRegion().boundingRect();
  ASSERT_FALSE(inView.isEmpty());
  const int indent = info->contentsRect().left() + info->margin();
  for (const QString &line : info->text().split(QLatin1Char('\n')))
    EXPECT_LE(indent + info->fontMetrics().horizontalAdvance(line), inView.right())
        << line.toStdString();
}

TEST_F(PersTab2, RecordThatCannotBeShownIsNeitherShownNorWritten) {
  company.addEmployee(1, "Albers", "Anna");
  company.addEmployee(2, "Berger", "Bernd");
  writePeriod(2025, 2);
  open();
  // A page that cannot take employee 2's record.
  QObject guard;
  QObject::connect(tab()->sub(1),
                   qOverload<pers_userdata *, bool &>(&tevqKesaPersTab2Sub::syncXML2Widgets),
                   &guard, [](pers_userdata *pu, bool &fail) {
                     if (pu && pu->pnr == 2) fail = true;
                   });
  const std::string before = bytes(file(SPOOL_FT_PERSONAL, 2));
  selectItem(row(2));
  // The program goes on: the error is shown, the pages stay hidden.
  EXPECT_FALSE(errs.texts.empty());
  EXPECT_TRUE(win->tabWidget()->isHidden());
  EXPECT_FALSE(win->infoLabel()->isHidden());
  EXPECT_EQ(win->currentPnr(), 2);
  // Leaving it writes nothing, even when forced.
  EXPECT_EQ(win->save(true, nullptr), 0);
  selectItem(row(1));
  EXPECT_EQ(win->currentPnr(), 1);
  EXPECT_EQ(bytes(file(SPOOL_FT_PERSONAL, 2)), before);
  EXPECT_FALSE(win->tabWidget()->isHidden());
}

// Looking at an employee changes no file: a stored name longer than its
// field is shown whole and the field says so, absence months whose day text is
// not 31 characters long stay as stored, and leaving the employee writes
// nothing. A change the user makes writes what the field shows.
TEST_F(PersTab2, ViewingAnEmployeeChangesNoFile) {
  const std::string longName = "Meier-Oberkirchen-L\xfc" "denscheidt-Hagen";  // 38
  l_xml2_el_personal *a = company.addEmployee(1, longName.c_str(), "Anna");
  const struct {
    const char *mo, *days;
  } months[] = {{"1", "....U.......................U"},  // 29 characters
                {"2", "..U"}};                           // the month shown
  for (const auto &m : months) {
    auto *u = static_cast<l_xml2_el_personal_ufz *>(l_xml2_el_personal_ufz_new(nullptr, nullptr));
    ke_xml_set_text(&u->year, "2025");
    ke_xml_set_text(&u->mo, m.mo);
    ke_xml_set_text(&u->days, m.days);
    tev_xml2_el_list_append(&a->ufz_list, u);
  }
  l_xml2_el_personal *b = company.addEmployee(2, "Berger", "Bernd");
  // A turnover as the wage page writes it (numbered), and one as an import
  // may bring it (no number, an import mark of its own).
  ke_xml_set_text(&static_cast<l_xml2_el_personal_ums *>(a->ums_list->v)->seqnr, "1");
  ke_xml_set_text(&static_cast<l_xml2_el_personal_ums *>(b->ums_list->v)->imp, "J");
  writePeriod(2025, 2);
  const std::string path = file(SPOOL_FT_PERSONAL, 1), pathB = file(SPOOL_FT_PERSONAL, 2);
  const std::string before = bytes(path), beforeB = bytes(pathB);
  // The day counts of the absence page need the year's constants.
  std::unique_ptr<mx_const, void (*)(mx_const *)> constants(mx_const_init(2025, nullptr, 0),
                                                            mx_const_free);
  ASSERT_NE(constants, nullptr);
  kesa.setCurrentConst(constants.get());
  open();
  selectItem(row(1));
  // The master data as the user opens them: the name field of their page.
  tab()->tabs()->setCurrentIndex(1);
  QTest::qWait(0);
  tevQLineEdit *name = nullptr;
  for (auto *le : win->findChildren<tevQLineEdit *>(QStringLiteral(":le_name")))
    if (le->isVisible()) name = le;
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), QString::fromLatin1(longName.c_str()));
  EXPECT_TRUE(name->keepsStoredValue());
  EXPECT_TRUE(name->toolTip().contains(QString::fromLatin1(longName.c_str())))
      << name->toolTip().toStdString();
  // Leaving the employee for another one, and saving as the window does
  // when it closes: the file stays byte for byte.
  selectItem(row(2));
  EXPECT_EQ(win->currentPnr(), 2);
  selectItem(row(1));
  ASSERT_EQ(win->save(false, nullptr), 0);
  EXPECT_EQ(bytes(path), before);
  EXPECT_EQ(bytes(pathB), beforeB);

  // The user shortens the name: that is what is stored; the absences stay.
  name->setFocus();
  QTest::keyClick(name, Qt::Key_End);
  QTest::keyClick(name, Qt::Key_Backspace);
  EXPECT_FALSE(name->keepsStoredValue());
  ASSERT_EQ(win->save(false, nullptr), 0);
  l_xml2_el_personal *after = stored(path);
  ASSERT_NE(after, nullptr) << st.text();
  EXPECT_EQ(tab2Text(after->name), longName.substr(0, longName.size() - 1));
  std::vector<std::string> days;
  for (xml2_list *l = after->ufz_list; l; l = l->next)
    days.push_back(tab2Text(static_cast<l_xml2_el_personal_ufz *>(l->v)->days));
  EXPECT_EQ(days, (std::vector<std::string>{months[0].days, months[1].days}));
  l_xml2_el_personal_free(after);
  win->hide();  // as a closed window: the field has let go of the focus
  QTest::qWait(0);
  delete win;  // before the constants it reads
  win = nullptr;
  kesa.setCurrentConst(nullptr);
}

}  // namespace

namespace {

using PersClosedPeriod = EmployeeYearTest;

// In a closed period the employee window says above its fields that the
// period is closed and how it is opened again, and a key typed into a field
// changes nothing; in an open period there is no such line and the key is
// taken.
TEST_F(PersClosedPeriod, AClosedPeriodSaysWhyItsFieldsTakeNothing) {
  company.addEmployee(1, "Albers", "Anna");
  writePeriod(2025, 2);
  std::unique_ptr<ke_xml_info, void (*)(void *)> info{
      static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr)), ke_xml_info_free};
  kesa.setCurrentInfo(info.get());
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    ke_xml_set_text(&info->complete, closed ? "1" : nullptr);
    kesa.setReadOnly(closed);
    open();
    ke_person_click_row(current()->listView(), row(1));
    ASSERT_EQ(win->currentPnr(), 1);
    QLabel *line = nullptr;
    for (QLabel *l : win->findChildren<QLabel *>())
      if (l->isVisible() && l->text().contains(QStringLiteral("abgeschlossen"))) line = l;
    EXPECT_EQ(line != nullptr, closed);
    if (line) {
      EXPECT_TRUE(line->text().contains(
          QStringLiteral("Die Abrechnung 02.2025 ist abgeschlossen: die Mitarbeiterdaten")))
          << line->text().toStdString();
      EXPECT_TRUE(line->text().contains(QStringLiteral("Abrechnung wieder öffnen")));
    }
    auto *tel = tab()->sub(tevqKesaPersTab2Impl::kStamm)->findChild<QLineEdit *>(
        QStringLiteral(":le_tel"));
    ASSERT_NE(tel, nullptr);
    ASSERT_TRUE(ke_open_tabs_of(tel));
    const QString before = tel->text();
    QTest::mouseClick(tel, Qt::LeftButton);
    QTest::keyClicks(tel, QStringLiteral("0"));
    EXPECT_EQ(tel->text() == before, closed);
    if (!closed) QTest::keyClick(tel, Qt::Key_Backspace);
    delete win;
    win = nullptr;
  }
  kesa.setReadOnly(false);
  kesa.setCurrentInfo(nullptr);
}

}  // namespace
