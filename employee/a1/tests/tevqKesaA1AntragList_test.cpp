// The A1 application list, the A1 wizard and its contact-person pages: rows
// and their numbers, the states and what "Löschen" does in each, the stored
// order, the wizard's page sets, captions and defaults, and what the
// contact pages store.

#include <QApplication>
#include <QHeaderView>
#include <QRadioButton>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../tests/ke_pers_page_test.h"
#include "a1_default.h"
#include "../../tests/ke_person_actions.h"
#include "ke_prepare_run_adjust.h"
#include "ke_run_env.h"
#include "ke_xml_a1.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "personal_files.h"
#include "tevqKesaA1Antrag.h"
#include "tevqKesaA1AntragAAspErg.h"
#include "tevqKesaA1AntragAnLand.h"
#include "tevqKesaA1AntragBesch.h"
#include "tevqKesaA1AntragEAsp.h"
#include "tevqKesaA1AntragEKvBv.h"
#include "tevqKesaA1AntragEdit.h"
#include "tevqKesaA1AntragGME1Ae.h"
#include "tevqKesaA1AntragWizard.h"
#include "tevqKesaA1AntragEZus.h"
#include "tevqKesaA1AntragWizardDone.h"
#include "tevqKesaA1AntragWizardType.h"
#include "tevQListViewItem.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaSpool.h"

namespace {

using A1ListPtr = std::unique_ptr<l_xml2_el_a1_antrag, void (*)(void *)>;

// Builds one application with only these four fields filled. The caller owns the result: it either
// goes into a list through add() or is held in an A1ListPtr. A null seqnr stands for an
// application that has no number yet.
l_xml2_el_a1_antrag *a1ListApp(const char *seqnr, const char *type, const char *send = nullptr,
                               const char *storno = nullptr) {
  auto *a = static_cast<l_xml2_el_a1_antrag *>(l_xml2_el_a1_antrag_new(nullptr, nullptr));
  ke_xml_set_text(&a->seqnr, seqnr);
  ke_xml_set_text(&a->type, type);
  ke_xml_set_text(&a->fl_send, send);
  ke_xml_set_text(&a->fl_storno, storno);
  return a;
}

// The constants are built on the first call and kept in a static until the program ends, so the
// pointer that SetUp() hands on stays valid from one test to the next.
const mx_const *a1ListConst() {
  static std::unique_ptr<mx_const, void (*)(mx_const *)> c(mx_const_init(2025, nullptr, 0),
                                                            mx_const_free);
  return c.get();
}

// Gives the cell as Latin-1 bytes, so it can be compared with the narrow literals in the case
// tables and a failed check prints readable text.
std::string a1ListText(const QTreeWidgetItem *it, int col) {
  return it->text(col).toLatin1().toStdString();
}

// Fixture for the list page. A test puts applications into the employee record p, opens the page
// so that it shows them, works on the rows, and checks either the row texts or the record that
// writeBack() returns. The wizard tests further down build on the same setup.
class A1List : public KePersPageTest<tevqKesaA1Antrag> {
 protected:
  void SetUp() override {
    setUpEmployee(2025, 3);
    kesa.setModule("a1", true);
    kesa.setCurrentConst(const_cast<mx_const *>(a1ListConst()));
  }
  // Questions before deleting are switched on again, since several tests turn them off.
  void TearDown() override { setNoAsk("0"); }
  // Appends to the employee record only and hands the application over to that list. The rows
  // follow when the page is next opened, so the tests call this before openPage() or openShown().
  void add(l_xml2_el_a1_antrag *a) { tev_xml2_el_list_append(&p->a1_antrag_list, a); }
  QTreeWidgetItem *row(int i) { return page->listView()->topLevelItem(i); }
  int rows() { return page->listView()->topLevelItemCount(); }
  // Looks for the whole text in the first column, so "1" does not also find "10". An ASSERT in a
  // helper leaves only the helper: after a failure here the calling test runs on without a
  // selection.
  void select(const char *seqnr) {
    const auto found = page->listView()->findItems(QString::fromLatin1(seqnr), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    clickRow(found[0]);
  }
  // The page shown (a window of its own outside the employee window).
  void openShown() {
    // For tests that click: the simulated mouse needs a page that is really on screen. Tests that
    // only read texts or button states get by with openPage().
    openPage();
    ASSERT_TRUE(ke_person_show(page->window()));
    ASSERT_TRUE(page->isVisible());
  }
  // The row chosen with a click.
  void clickRow(QTreeWidgetItem *it) { ke_person_pick(page->listView(), it); }
  // "1" lets the delete button act at once, "0" makes it ask first. The warning about a
  // cancellation already sent comes in both settings.
  void setNoAsk(const char *v) { ke_xml_set_text(&kesa.config()->fl_in_no_ask_del, v); }
  // The seqnr of the stored applications, in order.
  std::string stored() {
    // writeBack() returns a record that has to be freed here. The numbers are joined with a space
    // after each one, so the expected texts end in a space as well, as in "2 10 1 ". Every stored
    // application must have a number, because a null seqnr cannot become a std::string.
    l_xml2_el_personal *out = writeBack();
    std::string s;
    for (const xml2_list *l = out->a1_antrag_list; l; l = l->next)
      s += std::string(static_cast<const l_xml2_el_a1_antrag *>(l->v)->seqnr) + " ";
    l_xml2_el_personal_free(out);
    return s;
  }
};

// Covers the odd inputs next to the normal ones: a period without an end shows just its start, one
// without a start begins with a dash, years are cut to two digits (2105 gives 05), a country
// without a name shows "999 ?", an unknown kind shows "?". A flag of "off" leaves the cell as
// empty as a missing one.
TEST_F(A1List, RowTexts) {
  const struct {
    const char *type, *von, *bis, *land, *send, *storno;
    const char *art, *zeitraum, *landText, *stornoText, *sendText;
  } cases[] = {
      {"e", "01.03.2024", "28.02.2026", "124", "on", nullptr, "Entsendung", "01.03.24-28.02.26",
       "124 Belgien", "", "Ja"},
      {"a", "01.03.2024", nullptr, nullptr, "off", "on", "Ausnahmevereinbarung", "01.03.24", "",
       "Ja", ""},
      {"gme1", nullptr, "28.02.2026", "999", nullptr, "off", "GME1", "-28.02.26", "999 ?", "",
       ""},
      {"x", "15.07.2105", nullptr, nullptr, nullptr, nullptr, "?", "15.07.05", "", "", ""},
  };
  int n = 0;
  for (const auto &c : cases) {
    // The numbers run from 1 to 4. The list is ordered by number as text, so staying below 10
    // keeps row i in step with cases[i].
    l_xml2_el_a1_antrag *a = a1ListApp(std::to_string(++n).c_str(), c.type, c.send, c.storno);
    ke_xml_set_text(&a->von, c.von);
    ke_xml_set_text(&a->bis, c.bis);
    ke_xml_set_text(&a->land, c.land);
    add(a);
  }
  openPage();
  // Must hold before the loop, since topLevelItem() returns null for a row that does not exist.
  ASSERT_EQ(rows(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].type);
    EXPECT_EQ(a1ListText(row(i), 0), std::to_string(i + 1));
    EXPECT_EQ(a1ListText(row(i), 1), cases[i].art);
    EXPECT_EQ(a1ListText(row(i), 2), cases[i].zeitraum);
    EXPECT_EQ(a1ListText(row(i), 3), cases[i].landText);
    EXPECT_EQ(a1ListText(row(i), 4), cases[i].stornoText);
    EXPECT_EQ(a1ListText(row(i), 5), cases[i].sendText);
  }
  EXPECT_FALSE(page->newButton()->picture().isNull());
}

// A new row gets the highest number left plus one, and gaps are not filled. From 1, 2, 7 the next
// is 8; with 2 removed it is still 8; with 7 removed the highest is 2, so the next is 3.
TEST_F(A1List, NumbersFollowTheHighest) {
  // Without the question a single click on the delete button removes the row, and no answer has to
  // be prepared.
  setNoAsk("1");
  openPage();
  // The list is empty here, so there is no row for these two buttons to work on.
  EXPECT_FALSE(page->editButton()->isEnabled());
  EXPECT_FALSE(page->deleteButton()->isEnabled());
  // Has no number, so addLvItem() must work one out for the row. The same record is passed in
  // again for each case and stays owned by the test.
  A1ListPtr fresh(a1ListApp(nullptr, "e"), l_xml2_el_a1_antrag_free);
  EXPECT_EQ(a1ListText(page->addLvItem(fresh.get()), 0), "1");
  const struct {
    const char *remove;  // null: none
    const char *next;
  } cases[] = {{nullptr, "8"}, {"2", "8"}, {"7", "3"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.next);
    tev_xml2_el_list_free(p->a1_antrag_list, l_xml2_el_a1_antrag_free);
    // Freeing the list does not reset the head pointer. It has to be null before add() starts the
    // next list.
    p->a1_antrag_list = nullptr;
    for (const char *n : {"1", "2", "7"}) add(a1ListApp(n, "e"));
    openShown();
    if (c.remove) {
      select(c.remove);
      ke_click_button(page->deleteButton());
    }
    EXPECT_EQ(a1ListText(page->addLvItem(fresh.get()), 0), c.next);
  }
  EXPECT_EQ(fresh->seqnr, nullptr);  // the caller's record stays as it was
}

// The two flags make up the state. Not sent and not cancelled: the row is deleted. Sent: the
// button turns it into an unsent cancellation (send off, storno on). Cancellation not sent: it is
// withdrawn and the application counts as sent again (on, off). Cancellation sent: refused,
// nothing changes. The caption depends on the send flag alone: "Stornieren" when it is on,
// otherwise "Löschen".
TEST_F(A1List, DeleteCancelAndWithdraw) {
  const struct {
    const char *what, *send, *storno, *noAsk;
    const char *button;    // caption of the third button
    const char *question;  // null: refused with the warning; "": not asked
    const char *afterSend, *afterStorno;  // null: row gone
  } cases[] = {
      {"new", nullptr, nullptr, "0", "Löschen", "Antrag #3 löschen - Sicher?", nullptr, nullptr},
      {"sent", "on", "off", "0", "Stornieren", "Antrag #3 stornieren - Sicher?", "off", "on"},
      {"cancellation not sent", "off", "on", "0", "Löschen",
       "Storno Antrag #3 widerrufen - Sicher?", "on", "off"},
      {"cancellation sent", "on", "on", "0", "Stornieren", nullptr, "on", "on"},
      {"not asked", "on", nullptr, "1", "Stornieren", "", "off", "on"},
      {"warning even unasked", "on", "on", "1", "Stornieren", nullptr, "on", "on"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    setNoAsk(c.noAsk);
    tev_xml2_el_list_free(p->a1_antrag_list, l_xml2_el_a1_antrag_free);
    p->a1_antrag_list = nullptr;
    add(a1ListApp("3", "e", c.send, c.storno));
    openShown();
    clickRow(row(0));
    // The table's narrow literals are read as Latin-1, so the umlaut in "Löschen" matches only if
    // the compiler stores those literals in Latin-1.
    EXPECT_EQ(page->deleteButton()->text(), QString::fromLatin1(c.button));
    // The list of messages shown grows over the cases, so each case compares with the count it
    // started from.
    const size_t shown = answers.shown().size();
    if (!c.question) {
      answers.answer(0);
      ke_click_button(page->deleteButton());
      ASSERT_EQ(answers.shown().size(), shown + 1);
      EXPECT_TRUE(answers.shown().back().text.contains(QStringLiteral("bereits übertragen")));
    } else if (*c.question) {
      // The first click is answered so that the row stays, the second so that the action is
      // carried out. Both clicks must ask, hence two more messages than before.
      answers.answer(12);
      ke_click_button(page->deleteButton());
      EXPECT_EQ(rows(), 1);
      answers.answer(11);
      ke_click_button(page->deleteButton());
      ASSERT_EQ(answers.shown().size(), shown + 2);
      EXPECT_EQ(answers.shown().back().text, QString::fromLatin1(c.question));
    } else {
      ke_click_button(page->deleteButton());
      EXPECT_EQ(answers.shown().size(), shown);
    }
    // A null here means the row is gone, so the flag checks below would have no row to look at.
    if (!c.afterSend) {
      EXPECT_EQ(rows(), 0);
      continue;
    }
    ASSERT_EQ(rows(), 1);
    const l_xml2_el_a1_antrag *a = tevqKesaA1Antrag::a1Of(row(0));
    EXPECT_STREQ(a->fl_send, c.afterSend);
    EXPECT_STREQ(a->fl_storno, c.afterStorno);
    // The two flag columns have text only while their flag is "on"; the row must have been
    // refreshed along with the record.
    EXPECT_EQ(row(0)->text(4).isEmpty(), !ke_xml_same_text(c.afterStorno, "on"));
    EXPECT_EQ(row(0)->text(5).isEmpty(), !ke_xml_same_text(c.afterSend, "on"));
  }
}

// The order chosen by a header click is not just for display: the record is written back in that
// order.
TEST_F(A1List, HeaderClickSetsTheStoredOrder) {
  for (const auto &[n, von] : std::vector<std::pair<const char *, const char *>>{
           {"1", "01.05.2025"}, {"2", "01.03.2025"}, {"10", "01.04.2025"}}) {
    // The periods start on the first of a month in one year, so sorting them as text and as dates
    // gives the same order. The check does not depend on which of the two the list uses.
    l_xml2_el_a1_antrag *a = a1ListApp(n, "e");
    ke_xml_set_text(&a->von, von);
    add(a);
  }
  openShown();
  EXPECT_EQ(stored(), "1 10 2 ");  // compared as text
  // The period's title clicked until the list runs upwards by it.
  QHeaderView *header = page->listView()->header();
  // A click on a title may sort downwards first, and a second click turns the order round, so two
  // clicks at most are enough. No click is made if the list already runs upwards by the period.
  for (int i = 0; i < 2 && !(header->sortIndicatorSection() == 2 &&
                             header->sortIndicatorOrder() == Qt::AscendingOrder);
       ++i) {
    // The middle of the title in viewport coordinates. The click goes to the viewport because that
    // is the widget of a QHeaderView that receives the mouse.
    const QPoint at(header->sectionViewportPosition(2) + header->sectionSize(2) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }
  ASSERT_EQ(header->sortIndicatorSection(), 2);
  ASSERT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
  // By start date: number 2 in March, number 10 in April, number 1 in May.
  EXPECT_EQ(stored(), "2 10 1 ");
}

TEST_F(A1List, ReadOnlyPageStillOpens) {
  // A closed period, or an employee with a deletion mark: nothing new,
  // nothing deleted, and the application opens only to be read.
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deletion mark" : "closed period");
    add(a1ListApp("1", "e"));
    // Only one of the two causes is active per case: the closed period without a mark, then the
    // mark in an open period. Each must lock the page by itself.
    kesa.setReadOnly(!deleted);
    ke_xml_set_text(&p->is_del, deleted ? "1" : nullptr);
    openShown();
    clickRow(row(0));
    EXPECT_FALSE(page->newButton()->isEnabled());
    EXPECT_FALSE(page->editButton()->isEnabled());
    EXPECT_FALSE(page->deleteButton()->isEnabled());
    // Clicks on the greyed buttons do nothing.
    const size_t shown = answers.shown().size();
    QTest::mouseClick(page->newButton(), Qt::LeftButton);
    QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(answers.shown().size(), shown);
    EXPECT_EQ(rows(), 1);
    bool opened = false, locked = false;
    // The function runs when the double click opens the dialog, and ke_person_dclick() comes back
    // after the dialog has ended. By then both flags are set, which is why they can be captured by
    // reference.
    answers.run([&](QDialog *d) {
      auto *edit = qobject_cast<tevqKesaA1AntragEdit *>(d);
      opened = edit != nullptr;
      // If another kind of dialog opens, edit is null and locked stays false, so the test fails on
      // its checks instead of crashing.
      locked = edit && !ke_can_change(edit->anLand()->leVon());
      return 0;
    });
    ke_person_dclick(page->listView(), row(0));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(locked);
    // Both causes are taken back and the list is emptied, so the next case starts with one row and
    // the last check sees a page that can be changed.
    kesa.setReadOnly(false);
    ke_xml_set_text(&p->is_del, nullptr);
    tev_xml2_el_list_free(p->a1_antrag_list, l_xml2_el_a1_antrag_free);
    p->a1_antrag_list = nullptr;
  }
  // Without the mark the page takes new applications again.
  openShown();
  EXPECT_TRUE(page->newButton()->isEnabled());
}

// "Neu" through the wizard, the employee saved, a run of the period, and
// the list after it: sent, cancelled, withdrawn.
TEST_F(A1List, NewApplicationSavedSentAndCancelled) {
  // The later clicks on "Stornieren" and "Löschen" then act without a question.
  setNoAsk("1");
  globals.addCompanyKey(100, "Muster GmbH");
  KeFixtureStack st;
  // The period's files must exist before the wizard starts, as it takes defaults from the
  // applications stored there.
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 3, st), 0) << st.text();
  openShown();
  // Plays the clerk inside the wizard, which runs while "Neu" is being clicked. The value returned
  // is the wizard's own result, so the page sees whether it was accepted.
  answers.run([](QDialog *d) {
    auto *w = qobject_cast<tevqKesaA1AntragWizard *>(d);
    EXPECT_NE(w, nullptr);
    w->showPage(w->anLand());
    w->anLand()->leVon()->setText(QStringLiteral("01.04.2025"));
    w->anLand()->leBis()->setText(QStringLiteral("30.09.2025"));
    w->anLand()->cbxLand()->setCurrentKey("124");
    w->showPage(w->donePage());
    w->finishButton()->click();
    return w->result();
  });
  ke_click_button(page->newButton());
  ASSERT_EQ(rows(), 1);
  EXPECT_EQ(a1ListText(row(0), 0), "1");
  EXPECT_EQ(a1ListText(row(0), 3), "124 Belgien");
  EXPECT_EQ(page->deleteButton()->text(), QStringLiteral("Löschen"));

  // Saved into the file, then a run of the period marks it sent.
  l_xml2_el_personal *out = writeBack();
  tev_xml2_el_list_free(p->a1_antrag_list, l_xml2_el_a1_antrag_free);
  // The list moves from the written record to the employee. Setting the source to null keeps
  // l_xml2_el_personal_free() from freeing the applications that p now owns.
  p->a1_antrag_list = out->a1_antrag_list;
  out->a1_antrag_list = nullptr;
  l_xml2_el_personal_free(out);
  // Written a second time so that the employee's file contains the new application; the run works
  // on the files and not on the record in memory.
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 3, st), 0) << st.text();
  keRunEnv env;
  // Company, year and month must be those of the period written above, otherwise the run would not
  // reach this employee's file.
  env.fkn = 100, env.year = 2025, env.mo = 3, env.owner = &kesa;
  ASSERT_EQ(keRunMarkA1Send(env, st), 0) << st.text();
  const std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, kesa.currentZrDir());
  std::unique_ptr<ke_xml_personal, void (*)(ke_xml_personal *)> doc(
      personalParse(path.c_str(), 100, st), [](ke_xml_personal *d) { ke_xml_personal_free(d); });
  ASSERT_TRUE(doc && doc->personal) << st.text();
  // The page now shows the record read from the file. It belongs to doc, and pu only borrows it.
  pu.p = doc->personal;
  bool fail = false;
  // Refills the widgets from the record in pu, as the flag set by the run exists only in the file
  // just read.
  emit sub->syncXML2Widgets(&pu, fail);
  ASSERT_EQ(rows(), 1);
  clickRow(row(0));
  EXPECT_EQ(a1ListText(row(0), 5), "Ja");
  EXPECT_EQ(page->deleteButton()->text(), QStringLiteral("Stornieren"));
  // Found by its caption, so the click works only if the button has changed to "Stornieren".
  ke_person_click(page, QStringLiteral("Stornieren"));
  EXPECT_EQ(a1ListText(row(0), 4), "Ja");
  EXPECT_EQ(a1ListText(row(0), 5), "");
  // The cancellation has not been sent, so this click withdraws it: the "Storno" cell empties and
  // the application shows as sent again.
  ke_click_button(page->deleteButton());
  EXPECT_EQ(a1ListText(row(0), 4), "");
  EXPECT_EQ(a1ListText(row(0), 5), "Ja");
  // doc is freed at the end of the test, so pu must point to the fixture's own record again before
  // that.
  pu.p = p;
}

// --- the wizard ------------------------------------------------------------------

class A1Wizard : public A1List {
 protected:
  // Picks a kind and goes one page on, which creates the application and fills its defaults. Kind
  // 1 stores the type "e", 2 stores "a", 3 stores "gme1". The caller gets the wizard on its first
  // content page. EXPECT is used since ASSERT cannot leave a function that returns a value.
  std::unique_ptr<tevqKesaA1AntragWizard> start(int kind) {
    auto w = std::make_unique<tevqKesaA1AntragWizard>(&kesa);
    EXPECT_TRUE(w->isOk());
    w->typePage()->button(kind)->click();
    w->hdlNavNextTab(true);
    return w;
  }
  // The captions of the remaining pages in their order.
  static std::vector<std::string> captions(tevqKesaA1AntragWizard *w) {
    // The window title belongs to the page shown, so every page has to be visited. The wizard is
    // left on its last page.
    std::vector<std::string> out;
    for (int i = 0; i < w->pageCount(); ++i) {
      w->showPage(w->page(i));
      out.push_back(w->windowTitle().toLatin1().toStdString());
    }
    return out;
  }
  // Employee 2 of the period with one application of its own (none when
  // type is null).
  void otherApplication(const char *type) {
    // Added once and then reused, so a loop over cases changes only the application and not the
    // number of employees.
    if (!other) other = company.addEmployee(2, "Berger", "Bernd");
    tev_xml2_el_list_free(other->a1_antrag_list, l_xml2_el_a1_antrag_free);
    other->a1_antrag_list = nullptr;
    if (!type) return;
    l_xml2_el_a1_antrag *a = a1ListApp("1", type);
    // Of these three values the tests expect to find the same ones in a new application. The other
    // fields stay empty, so anything else that turns up there was set by the wizard.
    ke_xml_set_text(&a->avag_ag_rechtsform, "2");
    ke_xml_set_text(&a->avag_ag_sektor, "15");
    ke_xml_set_text(&a->fl_avag_ag_umsatz_25, "on");
    tev_xml2_el_list_append(&other->a1_antrag_list, a);
  }
  void writePeriod() {
    // The company key is added once per test, while the period may be written again for each case.
    if (!keyed) globals.addCompanyKey(100, "Muster GmbH");
    keyed = true;
    KeFixtureStack st;
    ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 3, st), 0) << st.text();
  }
  l_xml2_el_personal *other = nullptr;  // owned by the company fixture
  bool keyed = false;
};

// The total in "Schritt n von m" counts the content pages only. Kind 1 has eight pages: the
// selection, six steps and the closing page. Kinds 2 and 3 have four steps, so six pages.
TEST_F(A1Wizard, PageSetsAndCaptions) {
  const struct {
    int kind;
    std::vector<std::string> captions;
  } cases[] = {
      {1,
       {"A1 Assistent Entsendung - Auswahl Antragsart",
        "A1 Assistent Entsendung - Schritt 1 von 6", "A1 Assistent Entsendung - Schritt 2 von 6",
        "A1 Assistent Entsendung - Schritt 3 von 6", "A1 Assistent Entsendung - Schritt 4 von 6",
        "A1 Assistent Entsendung - Schritt 5 von 6", "A1 Assistent Entsendung - Schritt 6 von 6",
        "A1 Assistent Entsendung - Abschluss"}},
      {2,
       {"A1 Assistent Ausnahmevereinbarung - Auswahl Antragsart",
        "A1 Assistent Ausnahmevereinbarung - Schritt 1 von 4",
        "A1 Assistent Ausnahmevereinbarung - Schritt 2 von 4",
        "A1 Assistent Ausnahmevereinbarung - Schritt 3 von 4",
        "A1 Assistent Ausnahmevereinbarung - Schritt 4 von 4",
        "A1 Assistent Ausnahmevereinbarung - Abschluss"}},
      {3,
       {"A1 Assistent Entsendung mehrere Mitgliedsstaaten (GME1) - Auswahl Antragsart",
        "A1 Assistent Entsendung mehrere Mitgliedsstaaten (GME1) - Schritt 1 von 4",
        "A1 Assistent Entsendung mehrere Mitgliedsstaaten (GME1) - Schritt 2 von 4",
        "A1 Assistent Entsendung mehrere Mitgliedsstaaten (GME1) - Schritt 3 von 4",
        "A1 Assistent Entsendung mehrere Mitgliedsstaaten (GME1) - Schritt 4 von 4",
        "A1 Assistent Entsendung mehrere Mitgliedsstaaten (GME1) - Abschluss"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind);
    auto w = start(c.kind);
    ASSERT_NE(w->a1(), nullptr);
    EXPECT_FALSE(w->backButton()->isVisible() && w->backButton()->isVisibleTo(w.get()));
    // The first content page: the posting country, or the GME1 posting page.
    EXPECT_EQ(w->currentPage(), c.kind == 3 ? static_cast<QWidget *>(w->gme1Ae())
                                            : static_cast<QWidget *>(w->anLand()));
    EXPECT_EQ(w->windowTitle().toLatin1().toStdString(), c.captions[1]);
    // Pages that do not belong to the kind have a null getter, so code using them must check
    // first. The insurance page is missing for kind 2, eAsp() exists for kind 1 only, and
    // aAspErg() for kinds 2 and 3.
    EXPECT_EQ(w->eKvBv() != nullptr, c.kind != 2);
    EXPECT_EQ(w->eAsp() != nullptr, c.kind == 1);
    EXPECT_EQ(w->aAspErg() != nullptr, c.kind != 1);
    if (c.kind == 3) {
      EXPECT_FALSE(w->aAspErg()->cbErkAn()->isVisibleTo(w->aAspErg()));
    }
    EXPECT_EQ(captions(w.get()), c.captions);
    // captions() has left the wizard on the closing page, and that is where this text is checked.
    EXPECT_EQ(w->finishButton()->text(), QStringLiteral("Speichern"));
  }
}

TEST_F(A1Wizard, FirstContentPageStartsInTheBeginDate) {
  // The clerk picks the kind and types the posting's begin date at once.
  for (const int kind : {1, 3}) {
    SCOPED_TRACE(kind);
    // Built here and not with start(), because the keyboard focus can only be checked in a window
    // that is shown.
    tevqKesaA1AntragWizard w(&kesa);
    ASSERT_TRUE(ke_person_show(&w));
    ASSERT_TRUE(ke_click_button(w.typePage()->button(kind)));
    ASSERT_TRUE(ke_person_click(&w, QStringLiteral("Weiter")));
    QWidget *von = kind == 3 ? w.gme1Ae()->findChild<QWidget *>(QStringLiteral(":le_von"))
                             : static_cast<QWidget *>(w.anLand()->leVon());
    ASSERT_NE(von, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), von)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("none"));
  }
}

// Coming back to the first content page must not create the application again or add pages a
// second time, otherwise the clerk's input would be lost. Comparing the record's address shows
// that it is still the same one.
TEST_F(A1Wizard, BackToTheFirstContentPageKeepsRecordAndPages) {
  auto w = start(1);
  l_xml2_el_a1_antrag *record = w->a1();
  const int pages = w->pageCount();
  w->showPage(w->eKvBv());
  w->backButton()->click();
  EXPECT_EQ(w->currentPage(), w->anLand());
  w->backButton()->click();  // refused here
  EXPECT_EQ(w->currentPage(), w->anLand());
  w->showPage(w->anLand());
  EXPECT_EQ(w->a1(), record);
  EXPECT_EQ(w->pageCount(), pages);
  // The defaults are taken after saving the employee, so the number of saves tells how often they
  // were made.
  EXPECT_EQ(kesa.saves, 1);  // the defaults were made once
}

TEST_F(A1Wizard, KeyboardBackStopsOnTheFirstContentPageOfEachKind) {
  const struct {
    int kind;
    const char *type;
  } cases[] = {{1, "e"}, {2, "a"}, {3, "gme1"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind);
    auto w = start(c.kind);
    QWidget *first = c.kind == 3 ? static_cast<QWidget *>(w->gme1Ae())
                                 : static_cast<QWidget *>(w->anLand());
    ASSERT_EQ(w->currentPage(), first);
    EXPECT_FALSE(w->backButton()->isEnabled());
    // The keyboard takes this way without the button, so a disabled button alone would not stop
    // it. The wizard must refuse the step itself, or the clerk could get back to choosing the
    // kind.
    w->hdlNavNextTab(false);
    EXPECT_EQ(w->currentPage(), first);
    // Back from a later page still works, and stops again there.
    w->showPage(w->page(w->indexOf(first) + 1));
    EXPECT_TRUE(w->backButton()->isEnabled());
    w->hdlNavNextTab(false);
    EXPECT_EQ(w->currentPage(), first);
    w->hdlNavNextTab(false);
    EXPECT_EQ(w->currentPage(), first);
    ASSERT_NE(w->a1(), nullptr);
    EXPECT_STREQ(w->a1()->type, c.type);
  }
}

TEST_F(A1Wizard, WeiterIsRefusedOnTheCheckedPages) {
  auto w = start(1);
  // Prepares the reply to the warning, which would otherwise wait for the clerk.
  answers.answer(0);
  const size_t shown = answers.shown().size();
  w->hdlNavNextTab(true);  // no posting period yet
  EXPECT_EQ(w->currentPage(), w->anLand());
  EXPECT_GT(answers.shown().size(), shown);
  // Employment: a ship without its name.
  w->showPage(w->besch());
  w->besch()->cbESchiff()->setChecked(true);
  w->hdlNavNextTab(true);
  EXPECT_EQ(w->currentPage(), w->besch());
  w->besch()->cbESchiff()->setChecked(false);
  // With the ship unticked its name is no longer needed, and the same step goes through.
  w->hdlNavNextTab(true);
  EXPECT_EQ(w->currentPage(), static_cast<QWidget *>(w->eZus()));
  // The health-insurance page is not checked.
  w->showPage(w->eKvBv());
  w->hdlNavNextTab(true);
  EXPECT_EQ(w->currentPage(), static_cast<QWidget *>(w->besch()));
  // GME1: its posting page without a period.
  auto g = start(3);
  g->hdlNavNextTab(true);
  EXPECT_EQ(g->currentPage(), g->gme1Ae());
}

// Shows which employee data ends up where. With "gesetzlich" the insurer 7 is stored as the
// statutory one; with private insurance the flag is "off" and the 7 goes to e_pkv_einzug_sgbiv_kk.
// For group 109 with a refunded pension insurance the statutory flag stays open, and the pension
// scheme is filled from vk and vk_mnr.
TEST_F(A1Wizard, DefaultsFromTheEmployee) {
  const struct {
    const char *what, *kv, *pgrp, *rv;
    const char *gkv, *gkvKk, *pkvEinzug, *bv, *bvNr;
  } cases[] = {
      {"statutory", "gesetzlich", "101", nullptr, "on", "7", nullptr, nullptr, nullptr},
      {"private", "Erstattung private Krankenvers.", "101", nullptr, "off", nullptr, "7", nullptr,
       nullptr},
      {"group 109 open", "gesetzlich", "109", "Erstattung Rentenversicherung", nullptr, nullptr,
       nullptr, "on", "3"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The wizard saves the employee before it reads the defaults. Filling the record during that
    // save shows that the defaults come from the saved state.
    kesa.onSave = [&c](void *record) {
      auto *e = static_cast<l_xml2_el_personal *>(record);
      ke_xml_set_text(&e->kv, c.kv);
      ke_xml_set_text(&e->kk, "7");
      ke_xml_set_text(&e->pgrp, c.pgrp);
      ke_xml_set_text(&e->rv, c.rv);
      ke_xml_set_text(&e->vk, "3");
      ke_xml_set_text(&e->vk_mnr, "M-1");
      ke_xml_set_text(&e->ang_tt1_2010, "43342");
    };
    auto w = start(1);
    const l_xml2_el_a1_antrag *a = w->a1();
    EXPECT_STREQ(a->e_fl_gkv, c.gkv);
    EXPECT_STREQ(a->e_gkv_kk, c.gkvKk);
    EXPECT_STREQ(a->e_pkv_einzug_sgbiv_kk, c.pkvEinzug);
    EXPECT_STREQ(a->e_fl_bv, c.bv);
    // vk and vk_mnr are set in all three cases, but may be taken over only where the scheme
    // applies.
    EXPECT_STREQ(a->e_bv, c.bv ? "3" : nullptr);
    EXPECT_STREQ(a->e_bv_mnr, c.bv ? "M-1" : nullptr);
    EXPECT_STREQ(a->angtt_land, "43342");
  }
  // The function refers to the loop's current case, which no longer exists after the loop.
  kesa.onSave = nullptr;
  // A failed save: the wizard goes on without them.
  kesa.setSaveResult(1);
  answers.answer(0);
  auto w = start(1);
  EXPECT_EQ(w->currentPage(), w->anLand());
  // The text "43342" and the other defaults are missing, yet the application itself exists and can
  // be filled in by hand.
  EXPECT_EQ(w->a1()->angtt_land, nullptr);
  kesa.setSaveResult(0);
}

TEST_F(A1Wizard, Gme1KeepsTheEmployeesInsurerThroughSave) {
  // The GME1 mode refills the insurer list after the defaults are shown:
  // the employee's insurer stays chosen and is what "Speichern" stores, also
  // one the company no longer lists.
  const struct {
    // The end of the text shown in the list. Insurer 2 is listed and appears with its name; 7 is
    // not, so its bare number has to do.
    const char *kk, *shown;
  } cases[] = {{"2", "Ersatzkasse Test"}, {"7", "7"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kk);
    kesa.onSave = [&c](void *record) {
      auto *e = static_cast<l_xml2_el_personal *>(record);
      ke_xml_set_text(&e->kv, "gesetzlich");
      ke_xml_set_text(&e->kk, c.kk);
      ke_xml_set_text(&e->pgrp, "101");
    };
    auto w = start(3);
    kesa.onSave = nullptr;
    ASSERT_NE(w->eKvBv(), nullptr);
    EXPECT_TRUE(w->eKvBv()->rbGkv()->isChecked());
    EXPECT_TRUE(w->eKvBv()->cbxKk()->currentText().endsWith(QString::fromLatin1(c.shown)))
        << w->eKvBv()->cbxKk()->currentText().toStdString();
    // "Speichern" is pressed on the closing page, without passing the checks of the pages before
    // it.
    w->showPage(w->page(w->pageCount() - 1));
    ke_click_button(w->finishButton());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_STREQ(w->a1()->e_fl_gkv, "on");
    EXPECT_STREQ(w->a1()->e_gkv_kk, c.kk);
  }
}

// Values about the company come from another employee's application of whichever kind. The
// declarations are taken as given only if that application is of the same kind: an "a" in the
// period helps a new kind 2, but not a new kind 1.
TEST_F(A1Wizard, DefaultsFromThePeriod) {
  const struct {
    const char *what, *otherType;  // null: no other application
    int kind;
    bool declarations;
  } cases[] = {
      {"none in the period", nullptr, 1, false},
      {"same kind", "e", 1, true},
      {"other kind", "a", 1, false},
      {"exception agreement", "a", 2, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    otherApplication(c.otherType);
    // The wizard reads the period from its files, so the other application must be written before
    // the wizard starts.
    writePeriod();
    auto w = start(c.kind);
    const l_xml2_el_a1_antrag *a = w->a1();
    EXPECT_STREQ(a->avag_ag_rechtsform, c.otherType ? "2" : nullptr);
    EXPECT_STREQ(a->avag_ag_sektor, c.otherType ? "15" : nullptr);
    EXPECT_STREQ(a->fl_age_tv, c.otherType ? "on" : nullptr);
    EXPECT_STREQ(a->fl_avag_ag_umsatz_25, c.otherType ? "on" : nullptr);
    // The other application does not have this flag, so it must not be set along with its
    // neighbour.
    EXPECT_STREQ(a->fl_avag_ag_anzan_25, nullptr);
    // Each kind has its own field for the declaration, so the one to check depends on the kind.
    EXPECT_STREQ(c.kind == 1 ? a->e_fl_avag_age_i_unt2 : a->a_fl_age_mbpflicht,
                 c.declarations ? "on" : nullptr);
  }
}

TEST_F(A1Wizard, UnreadableFileIsReportedAndSkipped) {
  otherApplication("e");
  writePeriod();
  // The file of employee 1, overwritten after the period was written. Employee 2, whose
  // application supplies the defaults, keeps a good file.
  const std::string bad =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, kesa.currentZrDir());
  FILE *f = std::fopen(bad.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("kaputt", f);
  std::fclose(f);
  // Drops earlier messages, so that exactly one is left to come from starting the wizard.
  errs.texts.clear();
  auto w = start(1);
  ASSERT_EQ(errs.texts.size(), 1u);
  EXPECT_NE(errs.texts[0].find("personalParse() fails"), std::string::npos) << errs.texts[0];
  EXPECT_STREQ(w->a1()->avag_ag_rechtsform, "2");  // employee 2 was still read
  KeFixtureStack st;
  A1ListPtr a(a1ListApp(nullptr, "e"), l_xml2_el_a1_antrag_free);
  // A single bad file is skipped, but a period that cannot be opened at all is an error for the
  // caller.
  EXPECT_EQ(a1DefaultsFromPeriod("/nonexistent/period", 100, a.get(), nullptr, st), -1);
}

// --- the contact pages -----------------------------------------------------------

TEST_F(A1Wizard, ContactPersonStoredOnlyWithData) {
  const struct {
    const char *what, *anrede, *tel;
    bool stored;
  } cases[] = {
      {"telephone only", "", "0711 123", true},
      {"salutation only", "Herr", "", true},
      {"nothing", "", "", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    A1ListPtr a(a1ListApp("1", "e"), l_xml2_el_a1_antrag_free);
    // The application starts with a contact person, so the test also shows that a stored one is
    // removed once its fields are emptied. The record belongs to the application and is freed with
    // it.
    a->adr_asp = static_cast<l_xml2_el_a1_antrag_adr *>(l_xml2_el_a1_antrag_adr_new(nullptr, nullptr));
    ke_xml_set_text(&a->adr_asp->name, "Alt");
    tevqKesaA1AntragEdit d(&kesa, a.get());
    ASSERT_TRUE(d.isOk());
    auto *name = d.eAsp()->findChild<tevqKesaLineEdit *>(QStringLiteral(":le_asp_name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Alt"));
    name->setText(QString());
    d.eAsp()->findChild<tevqKesaLineEdit *>(QStringLiteral(":le_asp_tel"))
        ->setText(QString::fromLatin1(c.tel));
    d.eAsp()->findChild<tevqKesaComboBox *>(QStringLiteral(":cbx_asp_anrede"))
        ->setCurrentText(QString::fromLatin1(c.anrede));
    ASSERT_EQ(d.syncWidgets2XML(a.get()), 0);
    // With no input left the whole contact record goes and the pointer becomes null; a telephone
    // number or a salutation alone is enough to keep it.
    ASSERT_EQ(a->adr_asp != nullptr, c.stored);
    if (c.stored) {
      EXPECT_STREQ(a->adr_asp->seqnr, "0");
      // An emptied field is stored as null, not as an empty text.
      EXPECT_STREQ(a->adr_asp->name, nullptr);
    }
  }
}

TEST_F(A1Wizard, AuthorisedOfficeAndGme1KeepsHiddenDeclarations) {
  A1ListPtr a(a1ListApp("1", "gme1"), l_xml2_el_a1_antrag_free);
  // These three belong to boxes that GME1 does not show. Writing the page back must leave them as
  // they are, though the clerk can neither see nor change them.
  ke_xml_set_text(&a->a_fl_erk_an, "on");
  ke_xml_set_text(&a->a_fl_ea_vpflicht, "on");
  ke_xml_set_text(&a->a_ea_az, "AZ-1");
  tevqKesaA1AntragEdit d(&kesa, a.get());
  ASSERT_TRUE(d.isOk());
  tevqKesaA1AntragAAspErg *pg = d.aAspErg();
  EXPECT_FALSE(pg->cbErkAn()->isVisibleTo(pg));
  EXPECT_FALSE(pg->cbEaVpflicht()->isVisibleTo(pg));
  auto *bstName = pg->findChild<tevqKesaLineEdit *>(QStringLiteral(":le_adr_bst_name"));
  ASSERT_NE(bstName, nullptr);
  EXPECT_FALSE(pg->cbAdrBst()->isChecked());
  EXPECT_FALSE(bstName->isEnabled());
  // Ticked without input: no office, and the box is off again on the next fill.
  pg->cbAdrBst()->click();
  EXPECT_TRUE(bstName->isEnabled());
  ASSERT_EQ(d.syncWidgets2XML(a.get()), 0);
  EXPECT_EQ(a->adr_a_bst, nullptr);
  EXPECT_STREQ(a->a_fl_erk_an, "on");
  EXPECT_STREQ(a->a_fl_ea_vpflicht, "on");
  EXPECT_STREQ(a->a_ea_az, "AZ-1");
  // With a name it is stored; unticking empties it and the next write drops it.
  bstName->setText(QStringLiteral("Kanzlei"));
  ASSERT_EQ(d.syncWidgets2XML(a.get()), 0);
  ASSERT_NE(a->adr_a_bst, nullptr);
  EXPECT_STREQ(a->adr_a_bst->seqnr, "0");
  // A second dialog on the same record. Its box is ticked because an office is stored, not because
  // it was ticked in the first dialog.
  tevqKesaA1AntragEdit again(&kesa, a.get());
  EXPECT_TRUE(again.aAspErg()->cbAdrBst()->isChecked());
  again.aAspErg()->cbAdrBst()->click();
  EXPECT_TRUE(again.aAspErg()
                  ->findChild<tevqKesaLineEdit *>(QStringLiteral(":le_adr_bst_name"))
                  ->text()
                  .isEmpty());
  ASSERT_EQ(again.syncWidgets2XML(a.get()), 0);
  EXPECT_EQ(a->adr_a_bst, nullptr);
}

}  // namespace
