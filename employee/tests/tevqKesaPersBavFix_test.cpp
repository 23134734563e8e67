// The company-pension contracts page: fill and write-back, editing in
// "BAV bearbeiten", deleting, and a contract made by the wizard that
// survives the page's next save.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ke_err_messages.h"
#include "ke_gui_app.h"
#include "ke_person_actions.h"
#include "ke_fix_fixture.h"
#include "ke_xml_bav.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_file_stamp.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_diff.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersBavEdit.h"
#include "tevqKesaPersBavFix.h"
#include "tevqKesaPersBavWizard.h"
#include "tevqKesaPersBavWizardSeite1.h"
#include "tevqKesaPersBavWizardSeite3.h"
#include "tevqKesaPersBavWizardSeite4.h"
#include "tevqKesaButtonGroup.h"
#include <QAbstractButton>
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"

namespace {

// The tests work on the fixture's record pu.p. A page reads its contracts into rows with
// syncXML2Widgets() and puts the rows back with syncWidgets2XML(), so each test changes one side
// and looks at the other before and after the write-back.
class PersBav : public KeFixPageTest {
 protected:
  // Appends a contract to p's list and returns it for further changes. The list holds it from then
  // on, so the pointer is only good while that list stands; the tests fetch the contract from the
  // list again after a write-back.
  l_xml2_el_personal_bav *addBav(l_xml2_el_personal *p, const char *seqnr, const char *an) {
    auto *b = static_cast<l_xml2_el_personal_bav *>(l_xml2_el_personal_bav_new(nullptr, nullptr));
    ke_xml_set_text(&b->seqnr, seqnr);
    ke_xml_set_text(&b->versicherungart, "1");
    ke_xml_set_text(&b->vertragsbeginn, "01.2020");
    ke_xml_set_text(&b->vertragsende, "12.2030");
    ke_xml_set_text(&b->zahlungsart, "1");
    // The amount is given in the stored form with a point: "100.00" here is "100,00" in the row.
    ke_xml_set_text(&b->betrageumwandlungengelt, an);
    // One month is set so that a test can tell whether a field nobody edits survives the way
    // through the page.
    ke_xml_set_text(&b->januar, "on");
    tev_xml2_el_list_append(&p->bav_list, b);
    return b;
  }
  // The first column of the rows from top to bottom, with a space after each number: rows 10 and 2
  // give "10 2 ", an empty list gives "".
  static std::string seqnrs(tevqKesaPersBavFix &page) {
    std::string s;
    for (int i = 0; i < page.listView()->topLevelItemCount(); ++i)
      s += page.listView()->topLevelItem(i)->text(0).toStdString() + " ";
    return s;
  }
  // Compares two whole records and returns what the comparison put into changed, 0 for equal ones.
  // The record diff is only scratch space and is freed here; a and b stay with the caller.
  int differences(l_xml2_el_personal *a, l_xml2_el_personal *b) {
    auto *diff = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    // Starts at -1 so that a comparison which never sets it cannot pass for "no differences".
    int changed = -1;
    EXPECT_EQ(tev_xml2_diff2(diff, &changed, a, b, l_xml2_el_personal_desc, "*",
                             TEV_XML2_DIFF_FL_EMPTY, st),
              0);
    l_xml2_el_personal_free(diff);
    return changed;
  }
  KeFixtureStack st;
};

TEST_F(PersBav, FillWriteBackAndEmptyEmployee) {
  // Contract 2 is added before 10, so the expected rows "10 2 " differ both from the order of
  // adding and from the order of the numbers.
  addBav(pu.p, "2", "100.00");
  addBav(pu.p, "10", "50.00");
  auto *before = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  // The copy has to be taken before the page touches the record: the write-back changes pu.p's own
  // list, and nothing would be left to compare it with.
  tev_xml2_el_desc_el_copy(before, pu.p, l_xml2_el_personal_desc, 0);
  tevqKesaPersBavFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  // Sorted as text: 10 before 2.
  EXPECT_EQ(seqnrs(page), "10 2 ");
  // Row 1 is contract 2, which was stored with 100.00.
  EXPECT_EQ(page.listView()->topLevelItem(1)->text(4), QStringLiteral("100,00"));
  page.syncWidgets2XML(&pu, err);
  ASSERT_FALSE(err);
  // Untouched contracts come back element by element (in the rows' order).
  EXPECT_EQ(tev_xml2_el_list_count(pu.p->bav_list), 2);
  // Partners are looked up, not paired by position: the copy still has 2 before 10 while the
  // written list follows the rows, so the first entries of the two lists are different contracts.
  for (xml2_list *l = before->bav_list; l; l = l->next) {
    auto *b = static_cast<l_xml2_el_personal_bav *>(l->v);
    xml2_list *hit = tev_xml2_el_list_lookup(pu.p->bav_list, b, l_xml2_el_personal_bav_desc);
    ASSERT_NE(hit, nullptr);
    auto *d = static_cast<l_xml2_el_personal_bav *>(l_xml2_el_personal_bav_new(nullptr, nullptr));
    int changed = -1;
    EXPECT_EQ(tev_xml2_diff2(d, &changed, b, hit->v, l_xml2_el_personal_bav_desc, "*",
                             TEV_XML2_DIFF_FL_EMPTY, st),
              0);
    EXPECT_EQ(changed, 0);
    l_xml2_el_personal_bav_free(d);
  }
  l_xml2_el_personal_free(before);

  // An employee without contracts is put on the same page, which must drop the two rows of the one
  // before. This record belongs to the test and is freed at its end.
  pers_userdata other;
  other.pnr = 2;
  other.type = 0;
  other.p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  page.syncXML2Widgets(&other, err);
  EXPECT_EQ(page.listView()->topLevelItemCount(), 0);
  l_xml2_el_personal_free(other.p);
}

// A row reads as the rest of the program does: the contract type as its
// code with its meaning, the amounts in the German form; the contract keeps
// what is stored.
TEST_F(PersBav, RowShowsTheTypeWithItsMeaningAndGermanAmounts) {
  // A null ag leaves the employer's amount unset, while an empty kind or an is set as an empty
  // text. The stored "1234.50" has to be shown as "1.234,50", and a code without a known meaning
  // as the bare code.
  struct {
    const char *kind, *an, *ag;
    const char *shownKind, *shownAn, *shownAg;
  } cases[] = {
      {"0", "100.00", nullptr, "0 Direktversicherung", "100,00", ""},
      {"3", "1234.50", "25.00", "3 Unterstützungskasse", "1.234,50", "25,00"},
      {"4", "0.00", "1000.00", "4 Direktzusage", "0,00", "1.000,00"},
      {"7", "", "", "7", "", ""},  // a code this version does not know
      {"", "", "", "", "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind);
    // Each case starts with a single contract. The list pointer is reset after the free, since
    // addBav() would otherwise append to freed entries.
    tev_xml2_el_list_free(pu.p->bav_list, l_xml2_el_personal_bav_free);
    pu.p->bav_list = nullptr;
    l_xml2_el_personal_bav *b = addBav(pu.p, "1", c.an);
    // Replaces the type "1" that addBav() gives every contract.
    ke_xml_set_text(&b->versicherungart, c.kind);
    if (c.ag) ke_xml_set_text(&b->arbeitgeberzuschuss, c.ag);
    // The page is built anew for each case, so no row or type of the case before can show through.
    tevqKesaPersBavFix page(nullptr, &kesa);
    bool err = false;
    page.syncXML2Widgets(&pu, err);
    ASSERT_EQ(page.listView()->topLevelItemCount(), 1);
    const QTreeWidgetItem *row = page.listView()->topLevelItem(0);
    EXPECT_EQ(row->text(1), QString::fromLatin1(c.shownKind));
    EXPECT_EQ(row->text(4), QString::fromLatin1(c.shownAn));
    EXPECT_EQ(row->text(5), QString::fromLatin1(c.shownAg));
    page.syncWidgets2XML(&pu, err);
    ASSERT_FALSE(err);
    // Taken from the list again, because the contract in b may not be the one the list holds after
    // the write-back.
    auto *back = static_cast<l_xml2_el_personal_bav *>(pu.p->bav_list->v);
    // A missing element and an empty one count as the same here, which the case with all texts
    // empty needs.
    EXPECT_STREQ(back->versicherungart ? back->versicherungart : "", c.kind);
    EXPECT_STREQ(back->betrageumwandlungengelt ? back->betrageumwandlungengelt : "", c.an);
  }
}

// Follows one amount through three places: the dialog changes it to 120.00, the row then shows
// "120,00" while the record still has 100.00, and only the write-back brings it into the record.
TEST_F(PersBav, EditChangesOnlyTheRowUntilWriteBack) {
  l_xml2_el_personal_bav *stored = addBav(pu.p, "1", "100.00");
  tevqKesaPersBavFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  // The handler must be waiting before the edit button is clicked: the dialog opens within that
  // click, and the handler fills it in and closes it.
  answers.run([](QDialog *d) {
    auto *dlg = static_cast<tevqKesaPersBavEdit *>(d);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("BAV bearbeiten"));
    // The dialog's field gives the amount in the stored form with a point, unlike the row, which
    // shows it with a comma.
    EXPECT_EQ(dlg->page(2)->field("BETRAGEUMWANDLUNGENGELT")->val(), QStringLiteral("100.00"));
    dlg->page(2)->field("BETRAGEUMWANDLUNGENGELT")->setVal("120.00");
    dlg->page(3)->field("VERSICHERUNGSNUMMER")->setVal("V-42");
    // Without such a button the result is 0, which is the same as QDialog::Rejected.
    return ke_press_button(d, QStringLiteral("Schließen")) ? d->result() : 0;
  });
  ASSERT_TRUE(ke_to_front(&page));
  ke_person_pick(page.listView(), page.listView()->topLevelItem(0));
  ke_click_button(page.editButton());
  EXPECT_EQ(page.listView()->topLevelItem(0)->text(4), QStringLiteral("120,00"));
  // This check belongs before the write-back: it shows that closing the dialog left the record
  // alone, and afterwards the old pointer may no longer be in the list.
  EXPECT_STREQ(stored->betrageumwandlungengelt, "100.00");
  page.syncWidgets2XML(&pu, err);
  auto *b = static_cast<l_xml2_el_personal_bav *>(pu.p->bav_list->v);
  EXPECT_STREQ(b->betrageumwandlungengelt, "120.00");
  EXPECT_STREQ(b->versicherungsnummer, "V-42");
  // The month was not touched in the dialog, so it shows that an edit keeps the contract's other
  // fields.
  EXPECT_STREQ(b->januar, "on");
}

TEST_F(PersBav, DeleteAsksFirst) {
  addBav(pu.p, "1", "100.00");
  addBav(pu.p, "2", "100.00");
  tevqKesaPersBavFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  ASSERT_TRUE(ke_to_front(&page));
  ke_person_pick(page.listView(), page.listView()->topLevelItem(0));
  // The answer is queued before the click that brings up the question. This first one declines, so
  // both rows must still be there.
  answers.press(QStringLiteral("Nein, Abbruch"));
  ke_click_button(page.deleteButton());
  EXPECT_EQ(page.listView()->topLevelItemCount(), 2);
  // The row is not picked again: the selection outlives the declined question, and contract 1 is
  // the one that goes.
  answers.press(QStringLiteral("Ja, löschen"));
  ke_click_button(page.deleteButton());
  EXPECT_EQ(seqnrs(page), "2 ");
  page.syncWidgets2XML(&pu, err);
  EXPECT_EQ(tev_xml2_el_list_count(pu.p->bav_list), 1);

  // The page already exists when read-only is switched on, so it is filled again before its
  // buttons are looked at.
  kesa.setReadOnly(true);
  page.syncXML2Widgets(&pu, err);
  // With a row picked, greyed buttons cannot be put down to a missing selection.
  ke_person_pick(page.listView(), page.listView()->topLevelItem(0));
  EXPECT_FALSE(page.editButton()->isEnabled());
  EXPECT_FALSE(page.deleteButton()->isEnabled());
  QTest::mouseClick(page.deleteButton(), Qt::LeftButton);  // greyed: nothing
  EXPECT_EQ(page.listView()->topLevelItemCount(), 1);
}

TEST_F(PersBav, WizardContractSurvivesTheNextSave) {
  // The period has to be set before the path is built below, as the file name takes its folder
  // from currentZrDir().
  kesa.setCurrent(100, 2025, 2);
  globals.addCompanyKey(100, "Muster GmbH");
  KeFixtureCompany company(100, "Muster GmbH");
  l_xml2_el_personal *emp = company.addEmployee(1, "Albers", "Anna");
  addBav(emp, "1", "100.00");
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 2, st), 0) << st.text();
  const std::string path =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, kesa.currentZrDir());
  // Reads the employee from the file and hands the record to the caller, who frees it; null when
  // the file cannot be read.
  auto load = [&]() {
    ke_xml_personal *doc = personalParse(path.c_str(), 100, st);
    EXPECT_NE(doc, nullptr) << st.text();
    l_xml2_el_personal *p = doc ? doc->personal : nullptr;
    if (doc) {
      // Takes the record out of the document before that is freed; otherwise the returned pointer
      // would refer to freed memory.
      doc->personal = nullptr;
      ke_xml_personal_free(doc);
    }
    return p;
  };
  // The fixture's empty record gives way to the one from the file, so that page and wizard start
  // from the same stored contract.
  l_xml2_el_personal_free(pu.p);
  pu.p = load();
  ASSERT_NE(pu.p, nullptr);

  tevqKesaPersBavFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  kesa.setCurrentPnr(1);
  answers.run([](QDialog *d) {
    auto *w = static_cast<tevqKesaPersBavWizard *>(d);
    // The entries are made before the wizard is shown; the clicks on its next button then only
    // lead through the pages to the one with "Speichern". Button 2 is the type that is later read
    // back as "2".
    w->seite1()->vertragsart()->find(2)->click();
    w->seite3()->betrag()->setVal("75.00");
    w->seite4()->zahlungsart()->find(1)->click();
    EXPECT_TRUE(ke_person_show(w));
    for (int i = 0; i < 4; ++i) ke_click_button(w->nextButton());
    ke_person_click(w, QStringLiteral("Speichern"));
    w->hide();
    return w->result();
  });
  ASSERT_TRUE(ke_to_front(&page));
  ke_click_button(page.newButton());
  EXPECT_EQ(seqnrs(page), "1 2 ");
  // The stored file has the new contract first.
  ASSERT_NE(pu.p->bav_list, nullptr);
  EXPECT_STREQ(static_cast<l_xml2_el_personal_bav *>(pu.p->bav_list->v)->seqnr, "2");
  // The employee list's record follows the file as well.
  EXPECT_EQ(tev_xml2_el_list_count(pu.p->bav_list), 2);

  // The next save of the employee window writes the rows back.
  page.syncWidgets2XML(&pu, err);
  ASSERT_FALSE(err);
  ASSERT_EQ(savePersonalXML(pu.p, path.c_str(), 100, KE_PERSONAL_TYPE, st), 0) << st.text();
  // Read from the file once more, so that the checks below see what was stored and not what is in
  // memory.
  l_xml2_el_personal *again = load();
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(tev_xml2_el_list_count(again->bav_list), 2);
  // The new contract was first in the file after the wizard, but the write-back follows the rows
  // "1 2 ", so it is now the second entry.
  auto *made = static_cast<l_xml2_el_personal_bav *>(again->bav_list->next->v);
  EXPECT_STREQ(made->seqnr, "2");
  EXPECT_STREQ(made->versicherungart, "2");
  EXPECT_STREQ(made->betrageumwandlungengelt, "75.00");
  // The whole record is compared, not just the contract, so anything lost between memory and file
  // would show.
  EXPECT_EQ(differences(pu.p, again), 0);
  l_xml2_el_personal_free(again);
}

// Another program saves the employee while the wizard is open (between the
// wizard's reading of the file and its writing): the wizard's save is
// refused with the German message of who changed it when, and no error
// box; the other program's street stays, and the wizard stays on its
// summary, whose next save lays the contract over the other version.
TEST_F(PersBav, WizardSaveKeepsAnotherProgramsChange) {
  kesa.setCurrent(100, 2025, 2);
  globals.addCompanyKey(100, "Muster GmbH");
  KeFixtureCompany company(100, "Muster GmbH");
  l_xml2_el_personal *emp = company.addEmployee(1, "Albers", "Anna");
  // The street is the one field the other program changes, which tells later whose version is in
  // the file.
  ke_xml_set_text(&emp->adr->str, "Alte Str. 1");
  addBav(emp, "1", "100.00");
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 2, st), 0) << st.text();
  const std::string path =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, kesa.currentZrDir());
  // The whole file as it is on disk, so that a write of any kind between two calls can be noticed.
  auto bytes = [&]() {
    std::ifstream in(path, std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
  };
  // Clerk 2's program, a process of its own.
  auto otherSavesStreet = [&]() {
    // The child works on a copy of this process's memory and leaves through _exit(), so it runs
    // neither the fixture's destructors nor the rest of the test. Its exit code is 2 when the file
    // cannot be read, otherwise the result of the save, 0 being success.
    const pid_t pid = fork();
    if (pid == 0) {
      tev_file_stamp stamp;
      // The stamp is taken with the reading and given to the checked save, which compares against
      // the state that was read.
      ke_xml_personal *doc = personalParseStamped(path.c_str(), 100, &stamp, st);
      if (!doc || !doc->personal) _exit(2);
      ke_xml_set_text(&doc->personal->adr->str, "Neue Str. 2");
      _exit(savePersonalXMLChecked(doc->personal, path.c_str(), 100, nullptr, &stamp, st));
    }
    int status = 0;
    // True only after the child has ended normally with 0, so the file is completely written when
    // bytes() reads it next.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
  };
  // Collects error boxes. The refusal has to come as an ordinary message, so this must still be
  // empty at the end.
  KeErrMessages errs{ke_gui_app()};
  tevqKesaPersBavFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  kesa.setCurrentPnr(1);
  std::string theirs;
  QString told;
  bool stayed = false;
  answers.run([&](QDialog *d) {
    auto *w = static_cast<tevqKesaPersBavWizard *>(d);
    w->seite1()->vertragsart()->find(2)->click();
    w->seite3()->betrag()->setVal("75.00");
    w->seite4()->zahlungsart()->find(1)->click();
    EXPECT_TRUE(ke_person_show(w));
    for (int i = 0; i < 4; ++i) ke_click_button(w->nextButton());
    // The other save comes while the wizard takes the page's entries.
    auto once = QObject::connect(w, &tevqKesaPersBavWizard::syncWidgets2XML,
                                 [&](l_xml2_el_personal_bav *, bool &) {
                                   EXPECT_TRUE(otherSavesStreet());
                                   // Kept right after the other save, as the state the refused
                                   // save must leave untouched.
                                   theirs = bytes();
                                 });
    // Queued from within the wizard's own handler: the message box opens during the click on
    // "Speichern" below, while the wizard is still open.
    answers.run([&](QDialog *box) {
      told = answers.shown().back().text;
      return box->result();
    });
    ke_person_click(w, QStringLiteral("Speichern"));
    // Without this the second "Speichern" would set off another foreign save and be refused as
    // well.
    QObject::disconnect(once);
    stayed = w->isVisible() && w->result() != QDialog::Accepted;
    EXPECT_TRUE(bytes() == theirs) << "the other version was replaced";
    ke_person_click(w, QStringLiteral("Speichern"));
    w->hide();
    return w->result();
  });
  ASSERT_TRUE(ke_to_front(&page));
  ke_click_button(page.newButton());
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(told.contains(QStringLiteral("000001 Albers, Anna wurden nicht gespeichert: sie "
                                           "wurden inzwischen in einem anderen Programm "
                                           "geändert, von Benutzer \"")))
      << told.toStdString();
  EXPECT_EQ(errs.texts.size(), 0u) << (errs.texts.empty() ? "" : errs.texts.front());
  ke_xml_personal *doc = personalParse(path.c_str(), 100, st);
  ASSERT_NE(doc, nullptr) << st.text();
  // Both changes have to be in the file: the other program's street and, with two contracts, the
  // one from the wizard.
  EXPECT_STREQ(doc->personal->adr->str, "Neue Str. 2");
  EXPECT_EQ(tev_xml2_el_list_count(doc->personal->bav_list), 2);
  ke_xml_personal_free(doc);
}

}  // namespace
