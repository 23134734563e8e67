// The notice dialog over a fixture period: the tree as stored, switching
// company, employee and program notices on again, a read-only period, and
// the header click.

#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "firma_files.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_by_hand.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "personal_files.h"
#include "tev_mem.h"
#include "tevqKesaCheckListItem.h"
#include "tevqKesaHign.h"
#include "tevqKesaListView.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"

namespace {

// Checks the notice dialog against a fixture period. HignFixture builds a company, two employees
// and a configuration in memory, write() stores the period through the spool, and the dialog is
// opened on it afterwards. The tests take ticks away with mouse and key events, close the window
// by its buttons and then compare three places: the company's list in memory, employee 10's file
// read back from disk, and the configuration's list. The fake kesa records saves, configuration
// writes and errors, which shows what was written and how often.
void addHign(xml2_list **list, const char *id) {
  auto *h = static_cast<l_xml2_el_hign *>(l_xml2_el_hign_new(nullptr, nullptr));
  h->id = tev_strdup(id);
  tev_xml2_el_list_append(list, h);
}

// Keeps list order and duplicates, so a comparison checks both; a null list gives an empty vector.
std::vector<int> hignIds(const xml2_list *l) {
  std::vector<int> out;
  for (; l; l = l->next) out.push_back(std::atoi(static_cast<l_xml2_el_hign *>(l->v)->id));
  return out;
}

// The elements are cast without a check, so this may only be given a cinfo_list; hignIds is its
// counterpart for notice lists.
std::vector<int> cinfoIds(const xml2_list *l) {
  std::vector<int> out;
  for (; l; l = l->next) out.push_back(std::atoi(static_cast<ke_xml_config_cinfo *>(l->v)->id));
  return out;
}

// Members are destroyed in reverse order, so g outlives kesa, which was given its globals.
struct HignFixture {
  static constexpr int kFkn = 123;
  KeFixtureGlobals g;
  keFakeKesa kesa;
  KeFixtureStack st;
  KeFixtureCompany company{kFkn, "Muster GmbH"};
  HignFixture() {
    ke_gui_app();
    kesa.setGlobals(g.globals());
    kesa.setCurrent(kFkn, 2025, 2);
    kesa.setCurrentFirma(company.firma());
    // The list is emptied and its head reset to null before the appends below, so that it holds
    // exactly 22, 5, 22 and no append starts from a freed element.
    tev_xml2_el_list_free(company.firma()->hign_list, l_xml2_el_hign_free);
    company.firma()->hign_list = nullptr;
    // Employee 9 has no notices and so gets no group in the tree; their file later serves as the
    // wrong content for employee 10.
    company.addEmployee(9, "Zander", "Bernd");
    l_xml2_el_personal *p10 = company.addEmployee(10, "Albers", "Carla");
    addHign(&p10->hign_list, "7");
    addHign(&p10->hign_list, "12");
    // Id 22 is stored twice, around 5. That tells the sorted display (5, 22, 22) from the stored
    // order and shows what happens to duplicates.
    addHign(&company.firma()->hign_list, "22");
    addHign(&company.firma()->hign_list, "5");
    addHign(&company.firma()->hign_list, "22");
    // Stored ascending but shown descending, so in the tree row 0 of the program notices is 31 and
    // row 1 is 4.
    for (const char *id : {"4", "31"}) {
      auto *c = static_cast<ke_xml_config_cinfo *>(ke_xml_config_cinfo_new(nullptr, nullptr));
      c->id = tev_strdup(id);
      tev_xml2_el_list_append(&kesa.config()->cinfo_list, c);
    }
  }
  // Must run before the dialog is built, and after a test has added its own employees, or their
  // files are missing from the period. On failure st holds the text.
  bool write() { return company.writePeriod(*kesa.spool(), 2025, 2, st) == 0; }
  std::string personalPath(int pnr) {
    return tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, kesa.currentZrDir());
  }
  // Reads the file anew, so the result is what was stored and not what memory holds. A file that
  // cannot be parsed gives -1, which keeps it apart from an employee without notices, who gives an
  // empty vector.
  std::vector<int> storedPnrIds(int pnr) {
    ke_xml_personal *p = personalParse(personalPath(pnr).c_str(), kFkn, st);
    std::vector<int> out = p ? hignIds(p->personal->hign_list) : std::vector<int>{-1};
    ke_xml_personal_free(p);
    return out;
  }
};

// Flattens the tree into lines, children indented by two spaces and disabled ones marked, so that
// one comparison covers order, nesting and state.
QStringList tree(const tevqKesaListView *lv) {
  QStringList out;
  for (int i = 0; i < lv->topLevelItemCount(); ++i) {
    QTreeWidgetItem *g = lv->topLevelItem(i);
    out << g->text(0);
    for (int j = 0; j < g->childCount(); ++j)
      out << QStringLiteral("  ") + g->child(j)->text(0) +
                 (g->child(j)->flags() & Qt::ItemIsEnabled ? QString() : QStringLiteral(" (grey)"));
  }
  return out;
}

// Both numbers are positions in the tree, not ids: group 1, child 1 is id 12 of employee 10 in the
// plain fixture. The group must exist, as it is dereferenced.
tevqKesaCheckListItem *item(const tevqKesaListView *lv, int group, int child) {
  return dynamic_cast<tevqKesaCheckListItem *>(lv->topLevelItem(group)->child(child));
}

// The notices window as it is shown.
void hignShow(tevqKesaHign &d) {
  d.show();
  // A failed ASSERT leaves only this helper; the calling test records the failure and runs on.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
}

// The notice's row clicked and its tick taken away with Space, as a person
// does; a greyed row takes neither.
void hignUntick(tevqKesaListView *lv, QTreeWidgetItem *row) {
  // The row has to be in view before its rectangle gives a point that can be clicked. The click
  // makes it the current row, which is the one Space acts on.
  lv->scrollToItem(row);
  QTest::mouseClick(lv->viewport(), Qt::LeftButton, Qt::NoModifier, lv->visualItemRect(row).center());
  QTest::keyClick(lv, Qt::Key_Space);
}

TEST(TevqKesaHign, TreeAsStoredAndOrderByHeader) {
  HignFixture f;
  // Number order and name order are opposite here: 2 Mahler comes before 10 Albers by number and
  // after by name, so the header click has a visible effect.
  addHign(&f.company.addEmployee(2, "Mahler", "Dora")->hign_list, "3");
  ASSERT_TRUE(f.write()) << f.st.text();
  tevqKesaHign d(nullptr, &f.kesa);
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d.windowTitle(), QStringLiteral("t.e.v. KesaOnline - Hinweise"));
  EXPECT_EQ(tree(d.listView()),
            (QStringList{QStringLiteral("Firma"), QStringLiteral("  005 ?"),
                         QStringLiteral("  022 ?"), QStringLiteral("  022 ?"),
                         QStringLiteral("Personalnummer 000002 Mahler, Dora"), QStringLiteral("  003 ?"),
                         QStringLiteral("Personalnummer 000010 Albers, Carla"),
                         QStringLiteral("  007 ?"), QStringLiteral("  012 ?"),
                         QStringLiteral("KesaOnline Programmhinweise"), QStringLiteral("  ?"),
                         QStringLiteral("  ?")}));
  // Both program rows show the same text, so only the id behind the row tells their order.
  auto *pu = static_cast<tevq_kesa_hign_userdata *>(item(d.listView(), 3, 0)->data());
  EXPECT_EQ(pu->id, 31);  // program notices descending
  EXPECT_EQ(pu->kind, 1);
  EXPECT_EQ(d.listView()->currentItem(), d.listView()->topLevelItem(0));

  // A header click writes (nothing unchecked: only the configuration) and
  // orders the employees by name.
  const int before = f.kesa.wrConfigCalls;
  // The header needs its layout before the section has a position and width to click on.
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  QHeaderView *header = d.listView()->header();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) / 2,
                           header->height() / 2));
  EXPECT_FALSE(d.orderByPnr());
  EXPECT_EQ(f.kesa.wrConfigCalls, before + 1);
  EXPECT_EQ(d.listView()->topLevelItem(1)->text(0), QStringLiteral("Personalnummer 000010 Albers, Carla"));
  EXPECT_EQ(d.listView()->topLevelItem(2)->text(0), QStringLiteral("Personalnummer 000002 Mahler, Dora"));
  EXPECT_TRUE(f.kesa.errors.empty());
}

TEST(TevqKesaHign, UncheckedNoticesAreSwitchedOnAgain) {
  HignFixture f;
  ASSERT_TRUE(f.write()) << f.st.text();
  tevqKesaHign d(nullptr, &f.kesa);
  ASSERT_TRUE(d.ok());
  hignShow(d);
  tevqKesaListView *lv = d.listView();
  hignUntick(lv, item(lv, 0, 1));  // company 22 (stored twice: both go)
  hignUntick(lv, item(lv, 1, 1));  // employee 10, id 12
  hignUntick(lv, item(lv, 2, 0));  // program 31
  // Confirms that the clicks took effect before the window closes, so a missed click fails here
  // and not as a wrong list further down.
  for (const std::pair<int, int> &at : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 0}})
    EXPECT_FALSE(item(lv, at.first, at.second)->isOn()) << at.first << at.second;
  std::vector<std::pair<int, std::vector<int>>> infos;
  // Connected just before closing, so only what closing sends is counted. The ids are copied out
  // during the signal, and the checks below do not depend on how long the sender keeps its list.
  QObject::connect(&f.kesa, &tevqKesaIf::modInfo, [&](tevq_kesa_mod_info info, const QWidget *, void *data) {
    if (info != TEVQ_KESA_MOD_INFO_HIGN) return;
    auto *h = static_cast<tevq_kesa_mod_info_hign *>(data);
    infos.push_back({h->pnr, hignIds(h->hign_list)});
  });
  EXPECT_TRUE(ke_click_shown(&d, QStringLiteral("Schließen")));
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // The streamed text is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(f.kesa.errors.empty()) << f.kesa.errors.front();
  // The other row for 22 kept its tick, so losing both entries shows that removal goes by id and
  // not by row.
  EXPECT_EQ(hignIds(f.company.firma()->hign_list), (std::vector<int>{5}));
  EXPECT_EQ(f.kesa.firmaSaves, (std::vector<int>{0}));
  EXPECT_EQ(f.storedPnrIds(10), (std::vector<int>{7}));
  // Only the employee whose list changed is announced, and with the notices that remain, not the
  // one removed.
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].first, 10);
  EXPECT_EQ(infos[0].second, (std::vector<int>{7}));
  EXPECT_EQ(cinfoIds(f.kesa.config()->cinfo_list), (std::vector<int>{4}));
}

// Closing is one button while every tick is as stored; "Abbrechen" beside
// "Schließen" only once a tick was taken away (to close without writing it),
// and again not once it is back.
TEST(TevqKesaHign, CancelIsOfferedOnlyForATakenTick) {
  HignFixture f;
  ASSERT_TRUE(f.write()) << f.st.text();
  tevqKesaHign d(nullptr, &f.kesa);
  ASSERT_TRUE(d.ok());
  hignShow(d);
  // findChildren also returns hidden buttons, hence the visibility test; the & that marks the
  // shortcut key is removed from a copy of the text.
  auto shown = [&d](const char *text) {
    for (QPushButton *b : d.findChildren<QPushButton *>())
      if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QString::fromLatin1(text))
        return true;
    return false;
  };
  EXPECT_TRUE(shown("Schließen"));
  EXPECT_FALSE(shown("Abbrechen"));
  tevqKesaListView *lv = d.listView();
  hignUntick(lv, item(lv, 0, 0));
  EXPECT_TRUE(shown("Abbrechen"));
  // The row is still current after hignUntick, so Space alone is enough.
  QTest::keyClick(lv, Qt::Key_Space);  // the tick back
  ASSERT_TRUE(item(lv, 0, 0)->isOn());
  EXPECT_FALSE(shown("Abbrechen"));
  hignUntick(lv, item(lv, 2, 0));  // a program notice
  EXPECT_TRUE(shown("Abbrechen"));
  EXPECT_TRUE(ke_click_shown(&d, QStringLiteral("Abbrechen")));
  EXPECT_EQ(f.kesa.wrConfigCalls, 0);
}

TEST(TevqKesaHign, ReadOnlyPeriodGreysCompanyAndEmployeeItems) {
  HignFixture f;
  ASSERT_TRUE(f.write()) << f.st.text();
  // Set before the dialog is built, because the flags are checked before it is even shown.
  f.kesa.setReadOnly(true);
  tevqKesaHign d(nullptr, &f.kesa);
  ASSERT_TRUE(d.ok());
  tevqKesaListView *lv = d.listView();
  EXPECT_FALSE(item(lv, 0, 0)->flags() & Qt::ItemIsEnabled);
  EXPECT_FALSE(item(lv, 1, 0)->flags() & Qt::ItemIsEnabled);
  EXPECT_TRUE(item(lv, 2, 0)->flags() & Qt::ItemIsEnabled);
  hignShow(d);
  hignUntick(lv, item(lv, 0, 0));
  hignUntick(lv, item(lv, 1, 0));
  hignUntick(lv, item(lv, 2, 1));  // program 4
  EXPECT_TRUE(item(lv, 0, 0)->isOn());  // greyed: the tick stays
  EXPECT_FALSE(item(lv, 2, 1)->isOn());
  EXPECT_TRUE(ke_click_shown(&d, QStringLiteral("Schließen")));
  EXPECT_EQ(hignIds(f.company.firma()->hign_list), (std::vector<int>{22, 5, 22}));
  EXPECT_TRUE(f.kesa.firmaSaves.empty());
  EXPECT_EQ(f.storedPnrIds(10), (std::vector<int>{7, 12}));
  // Program notices live in the configuration and not in the period, so 4 is still switched on
  // again while the period stays untouched.
  EXPECT_EQ(cinfoIds(f.kesa.config()->cinfo_list), (std::vector<int>{31}));
}

TEST(TevqKesaHign, CancelWritesNothingAndUnreadableEmployeeFileIsReported) {
  HignFixture f;
  ASSERT_TRUE(f.write()) << f.st.text();
  {
    tevqKesaHign d(nullptr, &f.kesa);
    hignShow(d);
    hignUntick(d.listView(), item(d.listView(), 0, 0));
    EXPECT_FALSE(item(d.listView(), 0, 0)->isOn());
    EXPECT_TRUE(ke_click_shown(&d, QStringLiteral("Abbrechen")));
    EXPECT_EQ(f.kesa.wrConfigCalls, 0);
    EXPECT_TRUE(f.kesa.firmaSaves.empty());
  }
  // An unfinished tag replaces employee 10's file. The next dialog reads the files while it is
  // constructed, so ok() already tells the result.
  FILE *fp = std::fopen(f.personalPath(10).c_str(), "wb");
  ASSERT_NE(fp, nullptr);
  std::fputs("<broken", fp);
  std::fclose(fp);
  // Compared with an earlier value, since the count may be above zero before this point.
  const int before = tevq_errCount();
  tevqKesaHign d(nullptr, &f.kesa);
  EXPECT_FALSE(d.ok());
  EXPECT_GT(tevq_errCount(), before);
  EXPECT_TRUE(f.kesa.errors.empty());  // the opener shows it
}

// An employee's file that holds another employee (copied over it by hand
// since the window was opened) is not written with the notices of the one
// it is named for: the clerk is told, and the file stays as it is.
TEST(TevqKesaHign, AnEmployeeFileHoldingAnotherEmployeeIsNotWritten) {
  HignFixture f;
  ASSERT_TRUE(f.write()) << f.st.text();
  tevqKesaHign d(nullptr, &f.kesa);
  ASSERT_TRUE(d.ok());
  hignShow(d);
  tevqKesaListView *lv = d.listView();
  hignUntick(lv, item(lv, 1, 1));  // employee 10, id 12
  // Employee 9's file is complete and readable, so only the number inside it, 9 where the name
  // says 10, gives the mismatch away. It is swapped in after the dialog has read the period.
  const std::string other = ke_read_file(f.personalPath(9));
  ASSERT_TRUE(ke_write_file(f.personalPath(10), other));
  // Has to be in place before the click, because the message appears while the click is being
  // handled.
  KeScriptedAnswers answers;
  answers.answer(QDialog::Accepted);
  EXPECT_TRUE(ke_click_shown(&d, QStringLiteral("Schließen")));
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Die Hinweise von 000010 wurden nicht gespeichert")))
      << answers.shown()[0].text.toStdString();
  EXPECT_EQ(ke_read_file(f.personalPath(10)), other);
  EXPECT_TRUE(f.kesa.errors.empty());
}

}  // namespace
