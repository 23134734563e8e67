// Notes windows: the note editor, the filter and columns of the notes list,
// and the notes window of a period, whose additions, edits and deletions land
// in the notes file and read back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <string>

#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_by_hand.h"
#include "ke_window_fit.h"
#include "ke_scripted_answers.h"
#include "ke_xml_config.h"
#include "ke_xml_note.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevQApplication.h"
#include "tevQCheckBox.h"
#include "tevQLineEdit.h"
#include "tevQMultiLineEdit.h"
#include "tevQPushButton.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaListView.h"
#include "tevqKesaNoteEdit.h"
#include "tevqKesaNoteView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"

namespace {

// The value may be null, which makeNote uses for an element the note lacks; a field that already
// has a value gets the new one, as with id_seqnr in the new-note test.
void set_notes_ui(char **field, const char *value) { ke_fixture_set(field, value); }

// The text is given in its stored form, with line breaks as &tev_nl; and umlauts as Latin-1 bytes.
// Null for year, mo or done means the element is missing, which the filter treats differently from
// "0". The caller frees the note unless it appends it to a list of the box.
ke_xml_note *makeNote(const char *id, const char *year, const char *mo, const char *text,
                      const char *done = nullptr) {
  auto *n = static_cast<ke_xml_note *>(ke_xml_note_new(nullptr, nullptr));
  set_notes_ui(&n->id, id);
  set_notes_ui(&n->year, year);
  set_notes_ui(&n->mo, mo);
  set_notes_ui(&n->text, text);
  set_notes_ui(&n->fl_complete, done);
  return n;
}

// The fake main window writes the notes of the current company into its
// notes file, as the program does.
class NotesKesa : public keFakeKesa {
 public:
  // Counted on entry, so a write that then fails is counted too. The tests use it to tell that a
  // refused or unchanged action wrote nothing.
  int writes = 0;
  // The write and readBack both take the path from here, so they meet at the same file as long as
  // the current company stays the same.
  std::string notesPath() const {
    const std::string dir = spool()->dirName(currentFkn(), 0, 0);
    return tevqKesaSpool::fileName(SPOOL_FT_NOTES, 0, 0, 0, dir.c_str());
  }
  int wrCurrentNotes() override {
    ++writes;
    KeFixtureStack st;
    const std::string dir = spool()->dirName(currentFkn(), 0, 0);
    // Several tests store notes without having written a period first, so the company's folder is
    // made here before the file is saved into it.
    if (spool()->mkdir(dir.c_str(), st) != 0) return 1;
    return saveNotes(notesPath().c_str(), currentFkn(), currentNotes(), st);
  }
};

// Gives a test a fake main window for company 4711 in March 2025 and an empty notes record. The
// window and the test share that one record: tests fill box before openView and look into it
// afterwards to see what the view changed in memory, while readBack shows what reached the file.
class NotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because Qt needs the application object before any widget exists.
    app = ke_gui_app();
    // The error stack belongs to the application, which outlives a single test, so lines left by
    // an earlier one are dropped here.
    tev_err_clear(app->estack());
    kesa = new NotesKesa;
    // The expected filter results rest on this period: with the current-period box ticked, a note
    // for 4.2025 is hidden and one for 3.2025 is not.
    kesa->setCurrent(4711, 2025, 3);
    kesa->setGlobals(globals.globals());
    globals.addCompanyKey(4711, "Test GmbH");
    box = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
    kesa->setCurrentNotes(box);
  }
  // The order matters: the view was given kesa, and kesa was given box, so the user goes before
  // what it uses. A test that opened no view leaves a null pointer, which delete accepts.
  void TearDown() override {
    delete view;
    delete kesa;
    ke_xml_note_box_free(box);
    tev_err_clear(app->estack());
  }
  // The new entry belongs to the box and is freed with it; the returned pointer is for appending
  // notes.
  ke_xml_note_personal *addPerson(const char *pnr) {
    auto *pp = static_cast<ke_xml_note_personal *>(ke_xml_note_personal_new(nullptr, nullptr));
    set_notes_ui(&pp->pnr, pnr);
    set_notes_ui(&pp->id_seqnr, "9");
    tev_xml2_el_list_append(&box->note_personal_list, pp);
    return pp;
  }
  void addFirma(ke_xml_note *n) {
    if (!box->note_firma)
      box->note_firma = static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
    // Set just when missing, so a further note does not overwrite a number that a test has put
    // there itself.
    if (!box->note_firma->id_seqnr) set_notes_ui(&box->note_firma->id_seqnr, "9");
    tev_xml2_el_list_append(&box->note_firma->note_list, n);
  }
  // The view, shown unless the test looks at it before it shows.
  void openView(bool startView, bool shown = true) {
    view = new tevqKesaNoteView(kesa, startView);
    if (shown) {
      view->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    }
    QTest::qWait(1);  // init() from the event loop
  }
  // A click on the note's row in the shown list.
  void pickRow(QTreeWidgetItem *row) {
    tevqKesaListView *lv = view->list();
    // visualItemRect gives viewport coordinates, so a row scrolled out of sight would put the
    // click outside the visible list; hence the scrolling first.
    lv->scrollToItem(row);
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, Qt::NoModifier, lv->visualItemRect(row).center());
    EXPECT_EQ(lv->currentItem(), row);
  }
  // The list as "col0|col1|col2" lines, children indented.
  std::vector<std::string> rows() const {
    // Reads two levels, groups and their notes, and does not ask whether an item is hidden: a
    // filtered note must be missing from the tree to be missing here. An employee row reads
    // "0017|Müller, Anna|", a note under it "  3.2025|Lohn|". The text is UTF-8, so expected
    // umlauts are written as two bytes.
    std::vector<std::string> out;
    tevqKesaListView *lv = view->list();
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
      QTreeWidgetItem *g = lv->topLevelItem(i);
      out.push_back((g->text(0) + u'|' + g->text(1) + u'|' + g->text(2)).toStdString());
      for (int c = 0; c < g->childCount(); ++c) {
        QTreeWidgetItem *n = g->child(c);
        out.push_back((QStringLiteral("  ") + n->text(0) + u'|' + n->text(1) + u'|' + n->text(2)).toStdString());
      }
    }
    return out;
  }
  // The result is a record of its own, separate from box, and the caller frees it. On a failed
  // read the expectation reports the error stack and null comes back, so callers assert before
  // using it.
  ke_xml_note_box *readBack() {
    KeFixtureStack st;
    ke_xml_note_box *b = loadNotes(kesa->notesPath().c_str(), 4711, st);
    EXPECT_NE(b, nullptr) << st.text();
    return b;
  }
  // Answers the next editor: fills period and text, ticks "Erledigt", then
  // presses "Übernehmen".
  static std::function<int(QDialog *)> editor(const char *period, const char *text,
                                              int complete = -1) {
    // The lambda copies the pointers, not the characters, so period and text must live until the
    // editor opens; string literals do. Null leaves a field as the editor filled it, and complete
    // takes -1 for untouched, 0 for cleared, 1 for ticked.
    return [=](QDialog *d) {
      auto *e = dynamic_cast<tevqKesaNoteEdit *>(d);
      // Another dialog than the note editor is answered with 0 and left unfilled, so the test's
      // later expectations fail instead of the cast crashing.
      if (!e) return 0;
      // Clears the result beforehand, so what is returned below stems from this click.
      e->setResult(0);
      e->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(e));
      if (period) ke_type_into(e->periodField(), QString::fromLatin1(period));
      if (text) ke_type_into(e->textField(), QString::fromLatin1(text));
      // The editor of a new note has no such box, so null is skipped.
      if (complete >= 0 && e->completeBox()) EXPECT_TRUE(ke_set_checked(e->completeBox(), complete == 1));
      EXPECT_TRUE(ke_click_shown(e, QStringLiteral("Übernehmen")));
      return e->result();
    };
  }

  tevQApplication *app = nullptr;
  KeFixtureGlobals globals;
  NotesKesa *kesa = nullptr;
  ke_xml_note_box *box = nullptr;
  // Set by openView and deleted in TearDown, not by the tests.
  tevqKesaNoteView *view = nullptr;
};

// Checks both directions of the conversion: the fields to a new note, then an existing note to the
// fields and back.
TEST_F(NotesTest, EditorBuildsTheNoteFromItsFields) {
  struct Row {
    const char *period, *text;
    const char *mo, *year, *stored;
  } rows[] = {
      {"03.2025", "Zeile 1\nZeile 2", "03", "2025", "Zeile 1&tev_nl;Zeile 2"},
      {"", "Nur Text", nullptr, nullptr, "Nur Text"},
      {"12.2024", "a\n\nb", "12", "2024", "a&tev_nl;&tev_nl;b"},
  };
  for (const Row &r : rows) {
    tevqKesaNoteEdit e(nullptr, nullptr);
    EXPECT_EQ(e.windowTitle(), QStringLiteral("t.e.v. KesaOnline - Neue Notiz"));
    EXPECT_EQ(e.completeBox(), nullptr);
    e.periodField()->setText(QString::fromLatin1(r.period));
    e.textField()->setPlainText(QString::fromLatin1(r.text));
    ke_xml_note *n = e.getNote();
    // A note fresh from the editor has no ID yet; it gets one when the view adds it to the record.
    EXPECT_EQ(n->id, nullptr);
    // EXPECT_STREQ tells null from an empty string, so an empty period must leave mo and year
    // null. "03.2025" gives "03" and "2025", with the leading zero kept.
    EXPECT_STREQ(n->mo, r.mo);
    EXPECT_STREQ(n->year, r.year);
    // A break becomes one mark, so the blank line in "a\n\nb" is kept as two marks in a row.
    EXPECT_STREQ(n->text, r.stored);
    EXPECT_EQ(n->fl_complete, nullptr);
    ke_xml_note_free(n);
  }

  // An existing note: its fields, the line breaks turned back, "Erledigt".
  ke_xml_note *old = makeNote("4", "2025", "3", "eins&tev_nl;zwei", "0");
  tevqKesaNoteEdit e(nullptr, old);
  EXPECT_EQ(e.windowTitle(), QStringLiteral("t.e.v. KesaOnline - Notiz ändern"));
  // The note holds month "3", which the editor pads to two digits; the list column shows the same
  // note as 3.2025.
  EXPECT_EQ(e.periodField()->text(), QStringLiteral("03.2025"));
  EXPECT_EQ(e.textField()->toPlainText(), QStringLiteral("eins\nzwei"));
  ASSERT_NE(e.completeBox(), nullptr);
  EXPECT_TRUE(e.completeBox()->isChecked()) << "set, whatever its value";
  ke_xml_note *n = e.getNote();
  // The box was ticked by the mere presence of the element, so a stored "0" comes back as "1".
  EXPECT_STREQ(n->fl_complete, "1");
  EXPECT_STREQ(old->text, "eins&tev_nl;zwei") << "the given note stays as it was";
  ke_xml_note_free(n);
  ke_xml_note_free(old);
}

// Blanks and line breaks alone count as no text. The message must leave the editor open and
// usable, since the same window is then accepted with "x".
TEST_F(NotesTest, EditorRefusesAnEmptyText) {
  KeScriptedAnswers answers;
  // Queued before the click, because the message appears while the click is still being handled.
  answers.answer(0);
  tevqKesaNoteEdit e(nullptr, nullptr);
  e.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
  ke_type_into(e.textField(), QStringLiteral("  \n \n"));
  EXPECT_TRUE(ke_click_shown(&e, QStringLiteral("Übernehmen")));
  EXPECT_NE(e.result(), QDialog::Accepted);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Texteingabe erforderlich!")));
  ke_type_into(e.textField(), QStringLiteral("x"));
  EXPECT_TRUE(ke_click_shown(&e, QStringLiteral("Übernehmen")));
  EXPECT_EQ(e.result(), QDialog::Accepted);
}

// Runs notes straight through fmtNote and matchesFilter, without putting them into the list.
TEST_F(NotesTest, ColumnsAndFilter) {
  struct Row {
    const char *year, *mo, *text, *done;
    const char *period, *first, *doneCol;
    // True means the note is left out. With the current-period box on, March 2025 hides 4.2025 and
    // the year 2024, but keeps the year 2025 without a month and a note without any period.
    bool hiddenDefault;  // completed off, current off
    bool hiddenCurrent;  // completed on, current on (period 3.2025)
  } rows[] = {
      {"2025", "3", "eins&tev_nl;zwei", nullptr, "3.2025", "eins", "", false, false},
      {"2025", "4", "x", nullptr, "4.2025", "x", "", false, true},
      {"2025", nullptr, "Jahr", nullptr, "2025", "Jahr", "", false, false},
      {"2024", nullptr, "Vorjahr", nullptr, "2024", "Vorjahr", "", false, true},
      {nullptr, nullptr, "&tev_nl;oben leer", nullptr, "", "&tev_nl;oben leer", "", false, false},
      {"2025", "3", "fertig", "1", "3.2025", "fertig", "Ja", true, false},
      {"2025", "3", "null", "0", "3.2025", "null", "Ja", false, false},
  };
  // The record is still empty here; the view is opened for its two check boxes, which
  // matchesFilter reads.
  openView(false);
  for (const Row &r : rows) {
    SCOPED_TRACE(r.text);
    ke_xml_note *n = makeNote("1", r.year, r.mo, r.text, r.done);
    QString period, first, done;
    tevqKesaNote::fmtNote(n, &period, &first, &done);
    EXPECT_EQ(period, QString::fromLatin1(r.period));
    // The column takes the text up to the first &tev_nl;. When the text starts with the mark,
    // nothing stands before it, and the whole stored text is shown.
    EXPECT_EQ(first, QString::fromLatin1(r.first));
    // The column and the filter judge differently: a stored "0" shows "Ja", yet the note stays
    // visible with completed notes off, while "1" is hidden.
    EXPECT_EQ(done, QString::fromLatin1(r.doneCol));
    view->completedBox()->setChecked(false);
    view->currentBox()->setChecked(false);
    EXPECT_EQ(view->matchesFilter(n), r.hiddenDefault);
    view->completedBox()->setChecked(true);
    view->currentBox()->setChecked(true);
    EXPECT_EQ(view->matchesFilter(n), r.hiddenCurrent);
    // The notes were not added to box, so TearDown would not free them.
    ke_xml_note_free(n);
  }
}

// The column titles and the rows whole at the test fonts and at 11 pt, the
// text column beside them taking the rest.
TEST_F(NotesTest, TitlesAndRowsReadWhole) {
  KeFixtureCompany company(4711, "Test GmbH");
  company.addEmployee(17, "M\xfcller", "Anna");
  KeFixtureStack st;
  ASSERT_EQ(company.writePeriod(*kesa->spool(), 2025, 3, st), 0) << st.text();
  ke_xml_note_personal *p17 = addPerson("17");
  // The literal is split after \xfc because a hex escape takes all hex digits that follow, and the
  // "fe" of "fen" would join it.
  tev_xml2_el_list_append(&p17->note_list, makeNote("1", "2025", "3", "Lohn pr\xfc" "fen", "1"));
  addFirma(makeNote("1", "2025", "12", "Jahresabschluss"));
  // The helper gets a maker instead of a view and owns what it makes, so the fixture's view
  // pointer stays null in this test.
  const auto make = [&] {
    auto v = std::make_unique<tevqKesaNoteView>(kesa, false);
    // Without this tick the completed note would be filtered out, and the "Ja" column would go
    // unchecked.
    v->completedBox()->setChecked(true);
    return v;
  };
  const std::string cut = ke_values_fit_both(make, {""});
  EXPECT_TRUE(cut.empty()) << cut;
}

TEST_F(NotesTest, WindowGroupsByEmployeeWithTheCompanyLast) {
  KeFixtureCompany company(4711, "Test GmbH");
  company.addEmployee(17, "M\xfcller", "Anna");
  company.addEmployee(18, "Ohnevorname", "");
  KeFixtureStack st;
  // Puts the master files into the spool for the period; the names in the group rows come from
  // there. Employee 19 has none and shows as "0019||", and 18 has no first name and shows no
  // comma.
  ASSERT_EQ(company.writePeriod(*kesa->spool(), 2025, 3, st), 0) << st.text();

  ke_xml_note_personal *p17 = addPerson("17");
  tev_xml2_el_list_append(&p17->note_list, makeNote("1", "2025", "3", "Lohn&tev_nl;pr\xfc" "fen"));
  tev_xml2_el_list_append(&p17->note_list, makeNote("2", "2025", "3", "erledigt", "1"));
  ke_xml_note_personal *p18 = addPerson("18");
  tev_xml2_el_list_append(&p18->note_list, makeNote("1", "2025", "3", "Vorname fehlt"));
  ke_xml_note_personal *p19 = addPerson("19");  // no master file in this period
  tev_xml2_el_list_append(&p19->note_list, makeNote("1", nullptr, nullptr, "ohne Datei"));
  ke_xml_note_personal *p20 = addPerson("20");  // only a completed note
  tev_xml2_el_list_append(&p20->note_list, makeNote("1", "2025", "3", "weg", "1"));
  // Hidden although not completed, because the view starts with the current-period box ticked and
  // February is not March.
  addFirma(makeNote("1", "2025", "2", "Februar"));
  addFirma(makeNote("2", "2025", "3", "Firmennotiz"));

  // With startView true the view opens limited to the current period; the two checks below confirm
  // that start.
  openView(true);
  EXPECT_FALSE(view->completedBox()->isChecked());
  EXPECT_TRUE(view->currentBox()->isChecked());
  // Four groups: employee 20 is missing because its one note is completed, and a group without
  // visible notes gets no row.
  const std::vector<std::string> want = {
      "0017|M\xc3\xbcller, Anna|",    "  3.2025|Lohn|",
      "0018|Ohnevorname|",            "  3.2025|Vorname fehlt|",
      "0019||",                       "  |ohne Datei|",
      "|Firma|",                      "  3.2025|Firmennotiz|",
  };
  EXPECT_EQ(rows(), want);
  EXPECT_EQ(view->list()->currentItem(), view->list()->topLevelItem(0));

  // Shown with its lines in the text field.
  pickRow(view->list()->topLevelItem(0)->child(0));
  EXPECT_EQ(view->textField()->toPlainText(), QStringLiteral("Lohn\npr\u00fcfen"));
  EXPECT_TRUE(view->changeButton()->isEnabled());
  pickRow(view->list()->topLevelItem(0));
  EXPECT_FALSE(view->deleteButton()->isEnabled()) << "a group row has no note";

  // Completed notes shown on request: employee 20 appears.
  EXPECT_TRUE(ke_click_button(view->completedBox()));
  // The four groups before plus employee 20. The February note stays hidden, as the current-period
  // box is still ticked.
  EXPECT_EQ(view->list()->topLevelItemCount(), 5);
}

TEST_F(NotesTest, NoNotesRecordGivesAnEmptyList) {
  // The fixture's box is detached from kesa but still freed in TearDown.
  kesa->setCurrentNotes(nullptr);
  openView(false);
  EXPECT_EQ(view->list()->topLevelItemCount(), 0);
  EXPECT_FALSE(view->changeButton()->isEnabled());
}

TEST_F(NotesTest, NewNoteBecomesACompanyNoteInTheFile) {
  addFirma(makeNote("7", "2025", "3", "alt"));
  // Puts the counter below the existing note 7 on purpose. The next ID comes from the higher of
  // the two: 5 against 7 gives 8, both for the note and for the stored counter. Going by the
  // counter alone would give 6 and leave it behind the numbers in use.
  set_notes_ui(&box->note_firma->id_seqnr, "5");
  int changed = 0;
  QObject::connect(kesa, &tevqKesaIf::notesChanged, [&](int) { ++changed; });
  openView(false);
  KeScriptedAnswers answers;
  // Queued before the key press, because the editor opens and closes while keyClick is still
  // running.
  answers.run(editor("03.2025", "neu\nzweite Zeile"));
  QTest::keyClick(view->list(), Qt::Key_Insert);
  EXPECT_EQ(answers.pending(), 0u);
  EXPECT_EQ(kesa->writes, 1);
  EXPECT_GE(changed, 1);
  // The view must make the added note the current row.
  ke_xml_note *cur = tevqKesaNote::noteOf(view->list()->currentItem());
  ASSERT_NE(cur, nullptr);
  EXPECT_STREQ(cur->text, "neu&tev_nl;zweite Zeile");

  ke_xml_note_box *back = readBack();
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->note_firma, nullptr);
  ASSERT_EQ(tev_xml2_el_list_count(back->note_firma->note_list), 2);
  EXPECT_STREQ(back->note_firma->id_seqnr, "8") << "after the highest number in use";
  bool found = false;
  // Looks for the note by its ID, so the test does not depend on where in the list the new one is
  // put.
  for (xml2_list *p = back->note_firma->note_list; p; p = p->next) {
    auto *n = static_cast<ke_xml_note *>(p->v);
    if (std::string(n->id) != "8") continue;
    found = true;
    EXPECT_STREQ(n->text, "neu&tev_nl;zweite Zeile");
    EXPECT_STREQ(n->mo, "03");
    EXPECT_STREQ(n->year, "2025");
  }
  EXPECT_TRUE(found);
  ke_xml_note_box_free(back);
}

// A company without a notes file (every new company) gets its first note
// from the window's "Neu": the note is not dropped for want of a record.
TEST_F(NotesTest, FirstNoteOfACompanyWithoutNotesIsWritten) {
  // Without a record in kesa the view must first provide one, with a company entry in it, before
  // the note has a place; box stays out of this.
  kesa->setCurrentNotes(nullptr);
  openView(false);
  KeScriptedAnswers answers;
  answers.run(editor("03.2025", "erste Notiz"));
  EXPECT_TRUE(ke_click_shown(view, QStringLiteral("Neu")));
  EXPECT_EQ(answers.pending(), 0u);
  EXPECT_EQ(kesa->writes, 1);
  // The company's group row and the note below it. The period column shows the month as stored,
  // here "03" as typed.
  ASSERT_EQ(rows().size(), 2u);
  EXPECT_EQ(rows()[1], "  03.2025|erste Notiz|");

  ke_xml_note_box *back = readBack();
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->note_firma, nullptr);
  ASSERT_EQ(tev_xml2_el_list_count(back->note_firma->note_list), 1);
  auto *n = static_cast<ke_xml_note *>(back->note_firma->note_list->v);
  // No earlier note or counter exists, so numbering begins at 1.
  EXPECT_STREQ(n->id, "1");
  EXPECT_STREQ(n->text, "erste Notiz");
  ke_xml_note_box_free(back);
}

TEST_F(NotesTest, EditedNoteIsWrittenOnlyWhenChanged) {
  ke_xml_note_personal *p = addPerson("17");
  tev_xml2_el_list_append(&p->note_list, makeNote("1", "2025", "3", "vorher"));
  openView(false);
  int changed = 0;
  QObject::connect(kesa, &tevqKesaIf::notesChanged, [&](int) { ++changed; });
  // The pointer is used again after the edit, so the view must update this item in place and not
  // rebuild the list.
  QTreeWidgetItem *row = view->list()->topLevelItem(0)->child(0);
  pickRow(row);

  KeScriptedAnswers answers;
  // The editor shows the stored month "3" as 03.2025. Accepting that untouched must not count as a
  // change, or opening a note would already rewrite the file.
  answers.run(editor(nullptr, nullptr));  // accepted without a change
  EXPECT_TRUE(ke_click_shown(view, QStringLiteral("Ändern")));
  EXPECT_EQ(kesa->writes, 0);

  answers.run(editor("04.2025", "nachher\nmit Umbruch", 1));
  view->list()->simulateKeyReturn();
  EXPECT_EQ(kesa->writes, 1);
  // The connection was made before both editors ran, so the 2 is the total over the two of them.
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(row->text(0), QStringLiteral("04.2025"));
  EXPECT_EQ(row->text(1), QStringLiteral("nachher"));
  EXPECT_EQ(row->text(2), QStringLiteral("Ja"));
  EXPECT_EQ(view->textField()->toPlainText(), QStringLiteral("nachher\nmit Umbruch"));

  ke_xml_note_box *back = readBack();
  ASSERT_NE(back, nullptr);
  // The box held one employee with one note, so the list heads are the entries to check.
  auto *bp = static_cast<ke_xml_note_personal *>(back->note_personal_list->v);
  auto *n = static_cast<ke_xml_note *>(bp->note_list->v);
  EXPECT_STREQ(n->id, "1");
  EXPECT_STREQ(n->text, "nachher&tev_nl;mit Umbruch");
  EXPECT_STREQ(n->mo, "04");
  EXPECT_STREQ(n->fl_complete, "1");
  ke_xml_note_box_free(back);
}

TEST_F(NotesTest, DeletingTheLastNoteOfAnEmployeeRemovesTheEmployee) {
  ke_xml_note_personal *p = addPerson("17");
  tev_xml2_el_list_append(&p->note_list, makeNote("1", "2025", "3", "einzige"));
  addFirma(makeNote("1", "2025", "3", "Firma eins"));
  addFirma(makeNote("2", "2025", "3", "Firma zwei"));
  openView(false);

  KeScriptedAnswers answers;
  // Refusing must change neither the file nor the record in memory. The row stays current, which
  // is why the Delete key below needs no new selection.
  answers.press(QStringLiteral("&Nein, Abbruch"));
  pickRow(view->list()->topLevelItem(0)->child(0));
  EXPECT_TRUE(ke_click_shown(view, QStringLiteral("Löschen")));
  EXPECT_EQ(kesa->writes, 0);
  EXPECT_EQ(tev_xml2_el_list_count(box->note_personal_list), 1);

  answers.press(QStringLiteral("&Ja, löschen"));
  QTest::keyClick(view->list(), Qt::Key_Delete);
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_TRUE(answers.shown()[1].text.contains(QStringLiteral("Notiz löschen - Sicher?")));
  // Read from the fixture's own box: the view removes the notes from the shared record itself,
  // then has it written.
  EXPECT_EQ(box->note_personal_list, nullptr) << "the employee's entry is gone";
  ASSERT_EQ(view->list()->topLevelItemCount(), 1) << "its group row too";

  // Without the question when the configuration says so.
  set_notes_ui(&kesa->config()->fl_in_no_ask_del, "1");
  // The employee's group is gone, so index 0 is now the company and its first child "Firma eins".
  pickRow(view->list()->topLevelItem(0)->child(0));
  EXPECT_TRUE(ke_click_shown(view, QStringLiteral("Löschen")));
  EXPECT_EQ(answers.shown().size(), 2u);
  // One write for the employee's note and one for "Firma eins"; the refused deletion wrote
  // nothing.
  EXPECT_EQ(kesa->writes, 2);

  ke_xml_note_box *back = readBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->note_personal_list, nullptr);
  ASSERT_NE(back->note_firma, nullptr);
  ASSERT_EQ(tev_xml2_el_list_count(back->note_firma->note_list), 1);
  EXPECT_STREQ(static_cast<ke_xml_note *>(back->note_firma->note_list->v)->text, "Firma zwei");
  ke_xml_note_box_free(back);
}

// Two notes under one ID (a notes file from elsewhere may hold them):
// deleting the row of one removes that note alone, of an employee and of
// the company.
TEST_F(NotesTest, DeletingANoteWhoseIdIsTakenTwiceKeepsTheOther) {
  ke_xml_note_personal *p = addPerson("17");
  tev_xml2_el_list_append(&p->note_list, makeNote("1", "2025", "3", "bleibt"));
  tev_xml2_el_list_append(&p->note_list, makeNote("1", "2025", "3", "weg"));
  addFirma(makeNote("2", "2025", "3", "Firma bleibt"));
  addFirma(makeNote("2", "2025", "3", "Firma weg"));
  // No question will come, so this test needs no scripted answers.
  set_notes_ui(&kesa->config()->fl_in_no_ask_del, "1");
  openView(false);

  const std::vector<std::string> before = {
      "0017||", "  3.2025|bleibt|", "  3.2025|weg|",
      "|Firma|", "  3.2025|Firma bleibt|", "  3.2025|Firma weg|",
  };
  ASSERT_EQ(rows(), before);
  // Picks the second of the two notes deliberately: a deletion that searched by ID from the front
  // would remove "bleibt" instead of "weg".
  pickRow(view->list()->topLevelItem(0)->child(1));
  EXPECT_TRUE(ke_click_shown(view, QStringLiteral("Löschen")));
  // The company is still at index 1, since employee 17 keeps a note and with it the group row.
  pickRow(view->list()->topLevelItem(1)->child(1));
  EXPECT_TRUE(ke_click_shown(view, QStringLiteral("Löschen")));

  const std::vector<std::string> after = {
      "0017||", "  3.2025|bleibt|", "|Firma|", "  3.2025|Firma bleibt|",
  };
  EXPECT_EQ(rows(), after);
  ke_xml_note_box *back = readBack();
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->note_personal_list, nullptr);
  auto *pp = static_cast<ke_xml_note_personal *>(back->note_personal_list->v);
  ASSERT_EQ(tev_xml2_el_list_count(pp->note_list), 1);
  EXPECT_STREQ(static_cast<ke_xml_note *>(pp->note_list->v)->text, "bleibt");
  ASSERT_NE(back->note_firma, nullptr);
  ASSERT_EQ(tev_xml2_el_list_count(back->note_firma->note_list), 1);
  EXPECT_STREQ(static_cast<ke_xml_note *>(back->note_firma->note_list->v)->text, "Firma bleibt");
  ke_xml_note_box_free(back);
}

TEST_F(NotesTest, CloseKeysStoreThePosition) {
  kesa->saveWinPos("notes", QPoint(30, 40), QSize(500, 550));
  // Left unshown so that the position and size checked next are those the view set from the stored
  // values, before a window manager can place the window.
  openView(false, false);
  EXPECT_EQ(view->pos(), QPoint(30, 40));
  EXPECT_EQ(view->size(), QSize(500, 550));
  view->show();
  QApplication::setActiveWindow(view);
  // The close key is sent once the window is active, and the move comes after that, so the
  // position differs from the stored 30, 40.
  ASSERT_TRUE(QTest::qWaitForWindowActive(view));
  view->move(60, 70);
  // The inner rectangle is stored: the one the next view is given.
  const QRect left = view->geometry();
  QTest::keyClick(view->list(), Qt::Key_F4);
  // The view may finish closing from the event loop, so the test waits up to two seconds instead
  // of checking at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->result() == QDialog::Accepted; }, 2000));
  // Compares the corner alone; the stored size is not checked.
  EXPECT_EQ(kesa->winPos["notes"].topLeft(), left.topLeft());
}

}  // namespace
