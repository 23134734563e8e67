// The notes page of one employee and the change log of the selected row.

#include "tevqKesaPersNote.h"

#include <gtest/gtest.h>

#include <QTextBrowser>
#include <QTreeWidgetItem>
#include <memory>

#include "keDiffProtServices.h"
#include "ke_employee_fixture.h"
#include "ke_xml_config.h"
#include "ke_xml_note.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "pers_userdata.h"
#include "tevQTextBrowser.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersMod.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2SubStamm.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"

namespace {

// The notes page with its record operations reachable.
class NoteProbe : public tevqKesaPersNote {
 public:
  using tevqKesaPersNote::addNote;
  using tevqKesaPersNote::tevqKesaPersNote;
};

ke_xml_note *note(const char *text) {
  auto *n = static_cast<ke_xml_note *>(ke_xml_note_new(nullptr, nullptr));
  ke_xml_set_text(&n->mo, "02");
  ke_xml_set_text(&n->year, "2025");
  ke_xml_set_text(&n->text, text);
  return n;
}

// The page shows employee 5 and adds one note of each text through it; the
// employee's notes record.
ke_xml_note_personal *addNotes(NoteProbe &page, keFakeKesa &kesa,
                               std::initializer_list<const char *> texts) {
  page.sync(5);
  for (const char *t : texts) {
    ke_xml_note *n = note(t);
    page.addNote(n);
    ke_xml_note_free(n);
  }
  return kesa.lookupPersonalNote(5);
}

using PersNote = EmployeeWindowTest;

TEST_F(PersNote, NumbersNotesAndRemovesTheEntryWithTheLast) {
  NoteProbe page(&kesa, nullptr);
  EXPECT_FALSE(page.newButton()->isEnabled());
  EXPECT_EQ(page.list()->topLevelItemCount(), 0);
  std::vector<int> announced;
  QObject::connect(&kesa, &tevqKesaIf::notesChanged, [&](int pnr) { announced.push_back(pnr); });

  page.sync(5);
  EXPECT_TRUE(page.newButton()->isEnabled());
  for (const char *t : {"Urlaub klären", "Adresse prüfen"}) {
    ke_xml_note *n = note(t);
    page.addNote(n);
    ke_xml_note_free(n);
  }
  ke_xml_note_personal *pp = kesa.lookupPersonalNote(5);
  ASSERT_NE(pp, nullptr);
  EXPECT_STREQ(pp->pnr, "5");
  EXPECT_STREQ(pp->id_seqnr, "2");
  ASSERT_EQ(tev_xml2_el_list_count(pp->note_list), 2);
  EXPECT_STREQ(static_cast<ke_xml_note *>(pp->note_list->v)->id, "1");
  EXPECT_STREQ(static_cast<ke_xml_note *>(pp->note_list->next->v)->id, "2");
  EXPECT_EQ(page.list()->topLevelItemCount(), 2);
  // Each save announces the employee's number; the page ignores its own.
  EXPECT_EQ(announced, (std::vector<int>{5, 5}));

  // Removal through the page (the question answered "Ja, löschen").
  for (int i = 0; i < 2; ++i) {
    page.list()->setCurrentItem(page.list()->topLevelItem(0));
    answers.press(QStringLiteral("Ja, löschen"));
    page.deleteButton()->click();
  }
  EXPECT_EQ(kesa.lookupPersonalNote(5), nullptr);
  EXPECT_EQ(page.list()->topLevelItemCount(), 0);
}

// A notes record whose last number lags behind its notes (as a record from
// elsewhere may hold it): a new note takes a number no note has, so that
// removing it leaves the older notes alone.
TEST_F(PersNote, NewNoteNumberFollowsTheHighestInUse) {
  NoteProbe page(&kesa, nullptr);
  ke_xml_note_personal *pp = addNotes(page, kesa, {"Urlaub klären", "Adresse prüfen"});
  ASSERT_NE(pp, nullptr);
  ke_xml_set_text(&pp->id_seqnr, "1");
  ke_xml_note *n = note("Steuerklasse");
  page.addNote(n);
  ke_xml_note_free(n);
  EXPECT_STREQ(pp->id_seqnr, "3");
  ASSERT_EQ(tev_xml2_el_list_count(pp->note_list), 3);
  EXPECT_STREQ(static_cast<ke_xml_note *>(pp->note_list->next->next->v)->id, "3");

  // The new note is the current row: removing it keeps the two before.
  answers.press(QStringLiteral("Ja, löschen"));
  page.deleteButton()->click();
  ASSERT_EQ(tev_xml2_el_list_count(pp->note_list), 2);
  EXPECT_STREQ(static_cast<ke_xml_note *>(pp->note_list->v)->text, "Urlaub klären");
  EXPECT_STREQ(static_cast<ke_xml_note *>(pp->note_list->next->v)->text, "Adresse prüfen");
}

// Two notes under one ID, as a notes file from elsewhere may hold them:
// removing the row of the second removes that note, not the first.
TEST_F(PersNote, RemovingANoteWhoseIdIsTakenTwiceKeepsTheOther) {
  NoteProbe page(&kesa, nullptr);
  ke_xml_note_personal *pp = addNotes(page, kesa, {"bleibt", "weg"});
  ASSERT_NE(pp, nullptr);
  ke_xml_set_text(&static_cast<ke_xml_note *>(pp->note_list->next->v)->id, "1");
  page.sync(5);
  ASSERT_EQ(page.list()->topLevelItemCount(), 2);
  QTreeWidgetItem *row = nullptr;
  for (int i = 0; i < 2; ++i)
    if (page.list()->topLevelItem(i)->text(1) == QStringLiteral("weg"))
      row = page.list()->topLevelItem(i);
  ASSERT_NE(row, nullptr);
  page.list()->setCurrentItem(row);
  answers.press(QStringLiteral("Ja, löschen"));
  page.deleteButton()->click();
  ASSERT_EQ(tev_xml2_el_list_count(pp->note_list), 1);
  EXPECT_STREQ(static_cast<ke_xml_note *>(pp->note_list->v)->text, "bleibt");
  ASSERT_EQ(page.list()->topLevelItemCount(), 1);
  EXPECT_EQ(page.list()->topLevelItem(0)->text(1), QStringLiteral("bleibt"));
}

TEST_F(PersNote, ShownEmployeeGivesThePageItsNumber) {
  ke_xml_set_text(&kesa.config()->fl_enb_notes, "1");
  company.addEmployee(1, "Albers", "Anna");
  company.addEmployee(2, "Berger", "Bernd");
  writePeriod(2025, 2);
  open();
  auto *stamm = static_cast<tevqKesaPersTab2SubStamm *>(tab()->sub(1));
  EXPECT_EQ(stamm->notePage()->pnr(), 1);
  selectItem(row(2));
  EXPECT_EQ(stamm->notePage()->pnr(), 2);
  // A note made elsewhere (0) is read again; the list row gets its picture.
  kesa.ensureCurrentNotes();
  auto *pp = static_cast<ke_xml_note_personal *>(ke_xml_note_personal_new(nullptr, nullptr));
  ke_xml_set_text(&pp->pnr, "2");
  tev_xml2_el_list_append(&pp->note_list, note("Steuerkarte"));
  tev_xml2_el_list_append(&kesa.currentNotes()->note_personal_list, pp);
  kesa.emitNotesChanged(0);
  EXPECT_EQ(stamm->notePage()->list()->topLevelItemCount(), 1);
  EXPECT_FALSE(row(2)->icon(1).isNull());
  EXPECT_TRUE(row(1)->icon(1).isNull());
}

TEST_F(PersNote, ChangeLogOfAMainFileAndOfANewCalculation) {
  l_xml2_el_personal *a = company.addEmployee(1, "Albers", "Anna");
  writePeriod(2024, 12);
  writePeriod(2025, 1);
  ke_xml_set_text(&a->name, "Adler");
  writePeriod(2025, 2);
  writeRecalc(a, SPOOL_FT_PERSONAL_BASE, 12, 2024);
  ke_xml_set_text(&a->vname, "Annette");
  writeRecalc(a, SPOOL_FT_PERSONAL_NEU, 12, 2024);
  keDiffProtServicesInstall();
  std::unique_ptr<mx_const, void (*)(mx_const *)> constants(mx_const_init(2025, nullptr, 0),
                                                            mx_const_free);
  kesa.setCurrentConst(constants.get());
  open();

  selectItem(row(1));
  tevqKesaPersMod main(nullptr, &kesa, win);
  ASSERT_EQ(main.sync(), 0);
  EXPECT_STREQ(main.title(), "Änderungsprotokoll 02.2025 Pers.Nr.: 000001 'Adler, Anna'");
  const QString mainText = main.browser()->toPlainText();
  EXPECT_TRUE(mainText.contains(QStringLiteral("Albers"))) << mainText.toStdString();
  EXPECT_TRUE(mainText.contains(QStringLiteral("Adler"))) << mainText.toStdString();

  selectItem(child(1, SPOOL_FT_PERSONAL_NEU));
  tevqKesaPersMod neu(nullptr, &kesa, win);
  ASSERT_EQ(neu.sync(), 0);
  // The recalculated month keeps its own year.
  EXPECT_STREQ(neu.title(),
               "Änderungsprotokoll 02.2025 Pers.Nr.: 000001 'Adler, Annette'Neuberechnung 12.2024");
  const QString neuText = neu.browser()->toPlainText();
  EXPECT_TRUE(neuText.contains(QStringLiteral("Annette"))) << neuText.toStdString();
  EXPECT_NE(neu.protocol(), nullptr);

  // From the row menu: the view opens with that title.
  answers.run([](QDialog *d) {
    EXPECT_TRUE(d->windowTitle().startsWith(QString::fromLatin1("Änderungsprotokoll")));
    return 0;
  });
  current()->showChangeLog();
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaPersMod"));
  delete win;
  win = nullptr;
  kesa.setCurrentConst(nullptr);
}

}  // namespace
