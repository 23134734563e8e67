// The company window over the fake main window: editing and the designed
// save (only a changed record is written), the question on close, a failed
// save, the list pages, a check-message path, the check of run mode 2 and
// the notes page.

#include <QApplication>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTabWidget>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "company_fixture.h"
#include "ke_amount_cases.h"
#include "ke_xml_firma_lists.h"
#include "tev_xml2_desc.h"
#include "ke_k_nav.h"
#include "ke_xml_note.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "ke_xml_text_value.h"
#include "tevQListViewItem.h"
#include "globals.h"
#include "tevqKesaFamt.h"
#include "tevqKesaFirma.h"
#include "tevqKesaFirmaFieldGroup.h"
#include "tevqKesaFirmaListEntry.h"
#include "tevqKesaFirmaListPage.h"
#include "tevqKesaFirmaNote.h"
#include "tevqKesaFirmaPage.h"
#include "tevqKesaFirmaSubTable.h"
#include "tevqKesaKkBgBvNew.h"
#include <QTableWidget>
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tev_file_stamp.h"
#include "ke_by_hand.h"

namespace fs = std::filesystem;

namespace {

// Each test arranges the record held by kesa first and builds its window afterwards, since the
// window takes over what kesa holds when it is constructed. Tests then compare file bytes or the
// re-read record, so a wrong write shows even when the form looks right.
class FirmaWindow : public KeCompanyTest {
 protected:
  // Finds an input by page name, element tag and, for a nested element such as ADR or FAMT, the
  // name of that element as sub. EXPECT is used because an ASSERT cannot stand in a function that
  // returns a value. Callers use the result at once, so the tag must exist on the page named.
  tevqKesaLineEdit *field(tevqKesaFirma &w, const char *page, const char *tag,
                          const char *sub = nullptr) {
    tevqKesaFirmaPage *p = w.fieldPage(page);
    EXPECT_NE(p, nullptr) << page;
    tevqKesaLineEdit *le = p ? p->field(tag, sub) : nullptr;
    EXPECT_NE(le, nullptr) << tag;
    return le;
  }
  std::string personalPath() const {
    // The folder comes from the spool with the same company and period as the tests use, so this
    // is the employee file that lies beside the company file.
    return tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0,
                                   kesa.spool()->dirName(kFkn, kYear, kMo));
  }
  // A path as the main window hands it on: the first step ("FIRMA") is gone.
  static tevqKesaKNav *path(const char *href) {
    // Shift changes the path in place and hands back the removed first step, which is freed here.
    // "FIRMA>ADR>PLZ" thus becomes ADR>PLZ. The caller owns the returned rest and frees it with
    // tevqKesaKNavFree().
    tevqKesaKNav *p = href2KNav(href, nullptr);
    tevqKesaKNavElFree(tevqKesaKNavShift(p));
    return p;
  }
};

TEST_F(FirmaWindow, PagesShowTheRecord) {
  tevqKesaFirma w(nullptr, &kesa);
  ASSERT_TRUE(w.isOk());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Firmenstammdaten 000100 Muster GmbH"));
  EXPECT_EQ(field(w, "firma_allg", "FIRMA")->valLatin1(), "Muster GmbH");
  EXPECT_FALSE(ke_can_change(field(w, "firma_allg", "FKN")));  // only the rename changes it
  tevqKesaFirmaListPage *kk = w.listPage("KK_LIST:KK");
  ASSERT_NE(kk, nullptr);
  // The fixture company starts with two insurers, numbered 1 and 2. Later tests build on that: the
  // next free number is 3, and row index 1 is insurer 2.
  ASSERT_EQ(kk->list()->topLevelItemCount(), 2);
  EXPECT_EQ(kk->list()->topLevelItem(1)->text(1), QStringLiteral("Ersatzkasse Test"));
  for (const char *l : {"LA_LIST:LA", "KOST_LIST:KOST", "BG2_LIST:BG2", "BV_LIST:BV",
                        "PSGRP_LIST:PSGRP", "BS_LIST:BS", "AZM_LIST:AZM"})
    EXPECT_NE(w.listPage(l), nullptr) << l;
  // Preset to the opposite of the expected answer, so a call that returned 0 without setting the
  // flag would fail the check.
  bool changed = true;
  ASSERT_EQ(w.pendingChanges(&changed), 0);
  EXPECT_FALSE(changed);
}

TEST_F(FirmaWindow, SavesOnlyAChangedRecord) {
  // Both files are kept as raw bytes, because comparing parsed records would not reveal a rewrite
  // with the same content.
  const std::string firmaBefore = bytes(firmaPath());
  const std::string persBefore = bytes(personalPath());
  ASSERT_FALSE(firmaBefore.empty());
  tevqKesaFirma w(nullptr, &kesa);
  ASSERT_TRUE(w.isOk());
  // Unchanged: nothing is written.
  ASSERT_EQ(w.save(false, nullptr), 0) << errorText();
  EXPECT_EQ(bytes(firmaPath()), firmaBefore);

  // The edits span two pages and reach nested elements (ADR, FAMT). The ampersand and the umlaut
  // also have to survive escaping and encoding in the XML file.
  field(w, "firma_allg", "FIRMA")->setVal("Muster & Söhne GmbH");
  field(w, "firma_allg", "ORT", "ADR")->setVal("Stuttgart");
  field(w, "firma_allg", "PLZ", "ADR")->setVal("70173");
  field(w, "firma_steuer", "NR", "FAMT")->setVal("2893");
  field(w, "firma_steuer", "STNR", "FAMT")->setVal("93815/08152");
  bool changed = false;
  ASSERT_EQ(w.pendingChanges(&changed), 0);
  EXPECT_TRUE(changed);
  int firmaChanged = 0;
  // The signal must come once for this save and carry the number of the company. The earlier save
  // without a change ran before the connection and is not counted.
  QObject::connect(&kesa, &tevqKesaIf::firmaChanged, [&](int fkn) {
    EXPECT_EQ(fkn, kFkn);
    ++firmaChanged;
  });
  ASSERT_EQ(w.save(false, nullptr), 0) << errorText();
  EXPECT_EQ(firmaChanged, 1);
  EXPECT_NE(bytes(firmaPath()), firmaBefore);
  EXPECT_EQ(bytes(personalPath()), persBefore);  // the employee file stays as it was

  // The checks read the file again instead of asking the window, so they prove what was written.
  // The record returned belongs to the test and is freed below.
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->firma->firma, "Muster & Söhne GmbH");
  ASSERT_NE(d->firma->adr, nullptr);
  EXPECT_STREQ(d->firma->adr->ort, "Stuttgart");
  ASSERT_NE(d->firma->famt, nullptr);
  EXPECT_STREQ(d->firma->famt->stnr, "93815/08152");
  // What no page shows is written back as it was (ignored notices, texts).
  EXPECT_EQ(tev_xml2_el_list_count(d->firma->hign_list),
            tev_xml2_el_list_count(company.firma()->hign_list));
  // EXPECT_STREQ takes two null pointers as equal, so this holds whether or not the fixture
  // company has such a text.
  EXPECT_STREQ(d->firma->text_u, company.firma()->text_u);
  EXPECT_EQ(tev_xml2_el_list_count(d->firma->kk_list), 2);
  ke_xml_firma_free(d);
  // The main window's record is the one written; a second save writes nothing.
  EXPECT_STREQ(kesa.currentFirma()->firma, "Muster & Söhne GmbH");
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Firmenstammdaten 000100 Muster & Söhne GmbH"));
  const std::string after = bytes(firmaPath());
  ASSERT_EQ(w.save(false, nullptr), 0);
  EXPECT_EQ(bytes(firmaPath()), after);
  // With force the record is written anyway.
  ASSERT_EQ(w.save(true, nullptr), 0);
  // A forced write yields different bytes even though no field changed. That is why equal bytes
  // elsewhere in these tests can stand for "not written".
  EXPECT_NE(bytes(firmaPath()), after);
}

TEST_F(FirmaWindow, TaxOfficeChooserFillsNumberAndName) {
  auto *table = static_cast<ke_xml_famt *>(ke_xml_famt_new(nullptr, nullptr));
  // std::pair deduces const char * for both members, whatever the length of the literal. The
  // braced list needs that, as its elements must share one type.
  for (const auto &[nr, name] : {std::pair{"2893", "Stuttgart I"}, std::pair{"9146", "Ulm"}}) {
    auto *f = static_cast<ke_xml_famt_el *>(ke_xml_famt_el_new(nullptr, nullptr));
    ke_xml_set_text(&f->nr, nr);
    f->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
    ke_xml_set_text(&f->adr->name, name);
    // The list takes over the new element; from here on it is reached and released through the
    // table.
    tev_xml2_el_list_append(&table->f_list, f);
  }
  g.globals()->famt = table;  // freed with the globals
  tevqKesaFirma w(nullptr, &kesa);
  // "91" is the start of 9146 but not of 2893, so one office fits. The script below accepts
  // without choosing a row, so Ulm in the result can come only from this preselection.
  field(w, "firma_steuer", "NR", "FAMT")->setVal("91");  // preselects Ulm
  KeScriptedAnswers answers;
  // The script is queued before the click that opens the chooser. Its return value serves as the
  // dialog's result, and the cast keeps both return statements at type int, as a lambda with a
  // deduced return type requires.
  answers.run([](QDialog *d) {
    auto *f = qobject_cast<tevqKesaFamt *>(d);
    EXPECT_NE(f, nullptr);
    if (!f) return 0;
    f->init();
    EXPECT_NE(f->currentFamt(), nullptr);
    return static_cast<int>(QDialog::Accepted);
  });
  // The button is found by its object name, which therefore has to stay the same when the page is
  // rebuilt.
  auto *pb = w.fieldPage("firma_steuer")->findChild<QPushButton *>(QStringLiteral(":pb_famt"));
  ASSERT_NE(pb, nullptr);
  openTab(w, w.fieldPage("firma_steuer"));
  clickShown(&w, pb);
  EXPECT_EQ(field(w, "firma_steuer", "NR", "FAMT")->valLatin1(), "9146");
  EXPECT_EQ(field(w, "firma_steuer", "NAME", "FAMT")->valLatin1(), "Ulm");
}

TEST_F(FirmaWindow, HealthInsurerEntryIsEditedAndAddedInItsRange) {
  tevqKesaFirma w(nullptr, &kesa);
  tevqKesaFirmaListPage *kk = w.listPage("KK_LIST:KK");
  ASSERT_NE(kk, nullptr);
  KeScriptedAnswers answers;
  // Change the name and the employer account of insurer 2.
  chooseRow(w, kk, "2");
  // Queued first, run later: the script is executed while the press on "Ändern" below is still in
  // progress. Checks on the list may therefore follow directly after that press.
  answers.run([](QDialog *d) {
    auto *e = qobject_cast<tevqKesaFirmaListEntry *>(d);
    EXPECT_NE(e, nullptr);
    if (!e) return 0;
    EXPECT_EQ(e->field("NR")->valLatin1(), "2");
    EXPECT_FALSE(ke_can_change(e->field("NR")));  // the employees name it by its number
    e->show();
    type(e->field("NAME"), "Ersatzkasse Neu");
    type(e->field("AGKONTO"), "4711");
    type(e->field("ORT", "ADR"), "Berlin");
    press(e, "Übernehmen");
    return e->result();
  });
  press(&w, "Ändern");
  // The list row shows the new name before any save; accepting the entry changes the window's
  // working state, and the file follows with save() further down.
  EXPECT_EQ(kk->list()->topLevelItem(1)->text(1), QStringLiteral("Ersatzkasse Neu"));
  // A new insurer comes from the flow the employee pages use: it gets the
  // first free number of the shared insurer range; incomplete input is refused.
  answers.run([](QDialog *d) {
    auto *e = qobject_cast<tevqKesaKkBgBvNew *>(d);
    if (!e) return 0;
    e->show();
    type(e->nameField(), "Neue BKK");
    type(e->bnField(), "123");
    press(e, "Übernehmen");  // refused: the error box takes the next answer
    // The result is still 0, so the refused "Übernehmen" has not closed the dialog and the same
    // dialog can be completed with an eight-digit number.
    EXPECT_EQ(e->result(), 0);
    type(e->bnField(), "12345678");
    press(e, "Übernehmen");
    return e->result();
  });
  // Order matters: this second answer is consumed by the error box that opens while the first
  // script is still running. Without it the box would find no answer waiting.
  answers.answer(0);
  press(&w, "Neu");
  // Nothing pending means that both the script and the answer for the error box were used, so the
  // refusal really took place.
  ASSERT_EQ(answers.pending(), 0u);
  std::string boxes;
  for (const auto &b : answers.shown()) boxes += b.text.toLatin1().toStdString() + "|";
  EXPECT_NE(boxes.find("achtstellige Betriebsnummer"), std::string::npos) << boxes;
  // The first free number from 1 (1 and 2 are taken): 0 would read as none.
  EXPECT_NE(kk->findKey("3"), nullptr);
  ASSERT_EQ(kk->list()->topLevelItemCount(), 3);
  // Deleting asks first.
  chooseRow(w, kk, "1");
  answers.press(QStringLiteral("Ja, löschen"));
  press(&w, "Löschen");
  ASSERT_EQ(kk->list()->topLevelItemCount(), 2);

  ASSERT_EQ(w.save(false, nullptr), 0) << errorText();
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  // Number and name are joined per entry, so one comparison covers deletion, edit, addition and
  // order: 1 is gone, 2 has its new name, 3 is at the end. A missing name is turned into empty
  // text, because a std::string must not be built from null.
  std::vector<std::string> names;
  for (xml2_list *l = d->firma->kk_list; l; l = l->next) {
    auto *e = static_cast<l_xml2_el_firma_kk *>(l->v);
    names.push_back(std::string(e->nr) + " " + (e->name ? e->name : ""));
    if (std::string(e->nr) == "2") {
      EXPECT_STREQ(e->agkonto, "4711");
      ASSERT_NE(e->adr, nullptr);
      EXPECT_STREQ(e->adr->ort, "Berlin");
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"2 Ersatzkasse Neu", "3 Neue BKK"}));
  ke_xml_firma_free(d);
}

// A health insurer or wage type that an employee of the period still uses
// is not deleted: the box names the employee, no question is asked and the
// row stays; an unused one is deleted after the question as before. An
// employee marked for deletion uses nothing any more.
TEST_F(FirmaWindow, EntriesAnEmployeeUsesAreNotDeleted) {
  // The parsed employee record stays alive through the whole test, since it is changed and saved a
  // second time near the end. It is freed only after that.
  ke_xml_personal *doc = personalParse(personalPath().c_str(), kFkn, st);
  ASSERT_NE(doc, nullptr) << st.text();
  ke_fixture_set(&doc->personal->kk, "2");
  ASSERT_EQ(savePersonalXML(doc->personal, personalPath().c_str(), kFkn, KE_PERSONAL_TYPE, st), 0)
      << st.text();
  // Person groups 3 and 4, the first with an employee.
  for (const char *nr : {"3", "4"}) {
    auto *g = static_cast<l_xml2_el_psgrp *>(l_xml2_el_psgrp_new(nullptr, nullptr));
    ke_xml_set_text(&g->nr, nr);
    ke_xml_set_text(&g->name, "Lager");
    // Appended to the record of the main window before the window is built, so the list page has
    // the rows when it is first filled.
    tev_xml2_el_list_append(&kesa.currentFirma()->psgrp_list, g);
  }
  // Group 3 gets its user through the fake main window, not through the employee file, so the name
  // in the box comes from this text. Group 4 has no entry and counts as unused.
  kesa.psgrpUsers[3] = "000001 Meier, Anna";
  tevqKesaFirma w(nullptr, &kesa);
  w.show();
  // Each row names the list page, the key of the entry, whether deletion must succeed and, for a
  // refusal, the part of the message that tells who or what holds the entry. Rows that are deleted
  // have no such text.
  struct {
    const char *list, *key;
    bool deleted;
    const char *says;
  } rows[] = {{"KK_LIST:KK", "2", false, "Mitarbeiter 1 "},
              {"KK_LIST:KK", "1", true, nullptr},
              {"LA_LIST:LA", "100", false, "Fix-Lohnart"},
              {"LA_LIST:LA", "200", false, "Umsatz"},
              {"PSGRP_LIST:PSGRP", "3", false, "Mitarbeiter 000001 "},
              {"PSGRP_LIST:PSGRP", "4", true, nullptr}};
  for (const auto &row : rows) {
    SCOPED_TRACE(std::string(row.list) + " " + row.key);
    tevqKesaFirmaListPage *page = w.listPage(row.list);
    ASSERT_NE(page, nullptr);
    // The delete button receives a real mouse click, so its page has to be the current tab; the
    // assertions on visible and enabled below depend on it.
    w.findChild<QTabWidget *>()->setCurrentWidget(page);
    page->list()->selectItem(page->findKey(row.key));
    const int before = page->list()->topLevelItemCount();
    KeScriptedAnswers answers;
    // Both cases show exactly one box. An unused entry gets the question and is confirmed by its
    // button; a used one gets a mere notice, which is closed with 0.
    if (row.deleted)
      answers.press(QStringLiteral("Ja, löschen"));
    else
      answers.answer(0);
    ASSERT_TRUE(page->deleteButton()->isVisible());
    ASSERT_TRUE(page->deleteButton()->isEnabled());
    QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
    ASSERT_EQ(answers.shown().size(), 1u);
    // The text is compared as Latin-1 bytes, therefore the expected strings write the umlaut as
    // \xf6. A plain umlaut in this UTF-8 source would be two bytes and never match.
    const std::string text = answers.shown()[0].text.toLatin1().toStdString();
    EXPECT_EQ(page->findKey(row.key) == nullptr, row.deleted);
    // For insurer 1 the count goes from 2 to 1; for insurer 2 it stays as it was.
    EXPECT_EQ(page->list()->topLevelItemCount(), before - (row.deleted ? 1 : 0));
    if (row.says) {
      EXPECT_NE(text.find("kann nicht gel\xf6scht werden"), std::string::npos) << text;
      EXPECT_NE(text.find(row.says), std::string::npos) << text;
      EXPECT_NE(text.find("Meier"), std::string::npos) << text;
    } else {
      EXPECT_NE(text.find("l\xf6schen?"), std::string::npos) << text;
    }
  }
  // Marked for deletion, the employee no longer holds insurer 2.
  ke_fixture_set(&doc->personal->is_del, "1");
  ASSERT_EQ(savePersonalXML(doc->personal, personalPath().c_str(), kFkn, KE_PERSONAL_TYPE, st), 0)
      << st.text();
  ke_xml_personal_free(doc);
  tevqKesaFirmaListPage *kk = w.listPage("KK_LIST:KK");
  kk->list()->selectItem(kk->findKey("2"));
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("Ja, löschen"));
  QTest::mouseClick(kk->deleteButton(), Qt::LeftButton);
  EXPECT_EQ(kk->findKey("2"), nullptr);
  EXPECT_EQ(answers.pending(), 0u);
}

TEST_F(FirmaWindow, AccidentInsurerWithHazardTariffPositions) {
  tevqKesaFirma w(nullptr, &kesa);
  tevqKesaFirmaListPage *bg = w.listPage("BG2_LIST:BG2");
  ASSERT_NE(bg, nullptr);
  KeScriptedAnswers answers;
  // The new entry arrives with its number already filled in, 700 for the first accident insurer,
  // as the fixture company has none yet.
  answers.run([](QDialog *d) {
    auto *e = qobject_cast<tevqKesaFirmaListEntry *>(d);
    if (!e) return 0;
    EXPECT_EQ(e->field("NR")->valLatin1(), "700");  // the accident-insurer range
    e->show();
    type(e->field("MNR"), "123456789");
    tevqKesaFirmaSubTable *gts = e->subTable("GTS_LIST:GTS");
    EXPECT_NE(gts, nullptr);
    if (!gts) return 0;
    gts->addRow();
    gts->table()->item(0, 0)->setText(QStringLiteral("1"));
    // The column is looked up by its heading, so the test does not depend on where it stands in
    // the table. Column 0 is used directly and ends up as the position's nr.
    for (int c = 0; c < gts->table()->columnCount(); ++c)
      if (gts->table()->horizontalHeaderItem(c)->text() == QStringLiteral("Gefahrtarifsstelle"))
        gts->table()->item(0, c)->setText(QStringLiteral("0815"));
    // The second row is added only to be removed. removeCurrentRow() has to hit this row and leave
    // the filled one, which the count of 1 in the stored list confirms.
    gts->addRow();
    gts->removeCurrentRow();
    press(e, "Übernehmen");
    return e->result();
  });
  openTab(w, bg);
  press(&w, "Neu");
  ASSERT_EQ(w.save(false, nullptr), 0) << errorText();
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(tev_xml2_el_list_count(d->firma->bg2_list), 1);
  auto *e = static_cast<l_xml2_el_firma_bg2 *>(d->firma->bg2_list->v);
  EXPECT_STREQ(e->nr, "700");
  EXPECT_STREQ(e->mnr, "123456789");
  ASSERT_EQ(tev_xml2_el_list_count(e->gts_list), 1);
  auto *g = static_cast<l_xml2_el_firma_bg2_gts *>(e->gts_list->v);
  EXPECT_STREQ(g->nr, "1");
  EXPECT_STREQ(g->gts, "0815");
  // A column nobody filled is stored as absent, not as empty text.
  EXPECT_EQ(g->bn, nullptr);
  ke_xml_firma_free(d);
  // Opened and accepted again without a change, the entry is no change.
  chooseRow(w, bg, "700");
  // Accepting copies the fields back into the entry. Unset values such as bn must come through
  // unchanged, or this would be reported as a change.
  answers.run([](QDialog *d) {
    press(d, "Übernehmen");
    return d->result();
  });
  press(&w, "Ändern");
  bool changed = true;
  ASSERT_EQ(w.pendingChanges(&changed), 0);
  EXPECT_FALSE(changed);
}

TEST_F(FirmaWindow, CancelledEntryEditChangesNothing) {
  tevqKesaFirma w(nullptr, &kesa);
  tevqKesaFirmaListPage *kk = w.listPage("KK_LIST:KK");
  chooseRow(w, kk, "1");
  KeScriptedAnswers answers;
  // The name is really typed before the cancel, so the test covers input thrown away and not
  // merely a dialog that was opened and closed.
  answers.run([](QDialog *d) {
    auto *e = qobject_cast<tevqKesaFirmaListEntry *>(d);
    if (!e) return 0;
    e->show();
    type(e->field("NAME"), "verworfen");
    press(e, "Abbrechen");
    return e->result();
  });
  press(&w, "Ändern");
  // Starts as true, so only an explicit "no change" from pendingChanges() passes.
  bool changed = true;
  ASSERT_EQ(w.pendingChanges(&changed), 0);
  EXPECT_FALSE(changed);
}

TEST_F(FirmaWindow, CloseAsksAboutUnsavedChanges) {
  const std::string before = bytes(firmaPath());
  tevqKesaFirma w(nullptr, &kesa);
  int closed = 0;
  // The signal tells the owner that the window is finished. It must stay silent when the clerk
  // cancels the question and come once when the window does close.
  QObject::connect(&w, &tevqKesaFirma::closed, [&] { ++closed; });
  w.show();
  field(w, "firma_allg", "FIRMA")->setVal("Geändert GmbH");
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("Abbrechen"));
  press(&w, "Schließen");
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(closed, 0);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("geändert")));
  // QStringList compares in sequence, so the order of the buttons is checked together with their
  // wording.
  EXPECT_EQ(answers.shown()[0].buttons,
            (QStringList{QStringLiteral("Ja, speichern"), QStringLiteral("Nein, verwerfen"),
                         QStringLiteral("Abbrechen")}));

  // The edit is still pending after the cancel, so the same press asks again. Discarding closes
  // the window and leaves the file byte for byte as it was.
  answers.press(QStringLiteral("Nein, verwerfen"));
  press(&w, "Schließen");
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(bytes(firmaPath()), before);
}

TEST_F(FirmaWindow, CloseSavesOnYesAndStaysOpenWhenTheSaveFails) {
  tevqKesaFirma w(nullptr, &kesa);
  w.show();
  field(w, "firma_allg", "FIRMA")->setVal("Geändert GmbH");
  // The period folder is gone: the company file cannot be written.
  const std::string dir = kesa.spool()->dirName(kFkn, kYear, kMo);
  // The folder is renamed, not removed, so it can be put back with its files for the second
  // attempt.
  const std::string moved = dir + ".away";
  fs::rename(dir, moved);
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("Ja, speichern"));
  press(&w, "Schließen");
  EXPECT_TRUE(w.isVisible());
  EXPECT_NE(errorText().find("saveFirmaXML() fails"), std::string::npos) << errorText();
  EXPECT_EQ(field(w, "firma_allg", "FIRMA")->valLatin1(), "Geändert GmbH");
  // The record of the main window keeps the old name after the failed write, while the form keeps
  // the new one. Record and file therefore still agree, and the clerk's input is not lost.
  EXPECT_STREQ(kesa.currentFirma()->firma, "Muster GmbH");

  // With the folder back, the same window saves on the next try; the failure must leave it still
  // knowing that it has unsaved changes.
  fs::rename(moved, dir);
  answers.press(QStringLiteral("Ja, speichern"));
  press(&w, "Schließen");
  EXPECT_FALSE(w.isVisible());
  ke_xml_firma *d = stored();
  EXPECT_STREQ(d->firma->firma, "Geändert GmbH");
  ke_xml_firma_free(d);
}

TEST_F(FirmaWindow, OkSavesAndCloses) {
  tevqKesaFirma w(nullptr, &kesa);
  w.show();
  field(w, "firma_allg", "BTNR")->setVal("12345678");
  // No answer is queued. The object is there to record boxes, so that an unexpected question would
  // appear in shown().
  KeScriptedAnswers answers;
  clickShown(&w, w.okButton());
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(answers.shown().empty());  // saved without a question
  ke_xml_firma *d = stored();
  EXPECT_STREQ(d->firma->btnr, "12345678");
  ke_xml_firma_free(d);
}

// Another program (a child process) changes the company while the window
// shows it: "OK" is refused with a German message naming who changed it,
// the other version stays on disk; back at the form the entries stay, and
// "Verwerfen und neu laden" shows the other version, which a later "OK"
// keeps.
TEST_F(FirmaWindow, OkAfterAnotherProgramsChangeKeepsItsVersion) {
  // Built before the fork, so the window holds the version from before the other process writes.
  tevqKesaFirma w(nullptr, &kesa);
  w.show();
  // A real second process is used, so the change reaches the window only through the file and its
  // stamp, not through shared memory.
  const pid_t pid = fork();
  if (pid == 0) {
    tev_file_stamp stamp;
    ke_xml_firma *d = parseFirmaStamped(firmaPath().c_str(), kFkn, &stamp, st);
    // _exit() ends the child without running destructors or exit handlers, which belong to the
    // parent's Qt and test state. Code 2 marks a failed read; otherwise the return value of the
    // save is the code, 0 for success.
    if (!d || !d->firma) _exit(2);
    ke_xml_set_text(&d->firma->firma, "Andere GmbH");
    _exit(saveFirmaXMLChecked(d->firma, firmaPath().c_str(), kFkn, &stamp, st));
  }
  int status = 0;
  // Waiting here guarantees that the other version is complete on disk before the bytes are taken
  // and "OK" is pressed.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string theirs = bytes(firmaPath());

  field(w, "firma_allg", "BTNR")->setVal("12345678");
  KeScriptedAnswers answers;
  // The literal is split after \xfc because the following c is also a hex digit and would be read
  // as part of the escape.
  answers.press(QString::fromLatin1("Zur\xfc" "ck zum Formular"));
  clickShown(&w, w.okButton());
  ASSERT_EQ(answers.shown().size(), 1u);
  // The expected text stops at the opening quote: the user name after it depends on the account
  // that runs the test.
  EXPECT_TRUE(answers.shown()[0].text.contains(
      QStringLiteral("in einem anderen Programm geändert, von Benutzer \"")))
      << answers.shown()[0].text.toStdString();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(bytes(firmaPath()), theirs);
  EXPECT_EQ(field(w, "firma_allg", "BTNR")->valLatin1(), "12345678");

  answers.press(QStringLiteral("Verwerfen und neu laden"));
  clickShown(&w, w.okButton());
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(bytes(firmaPath()), theirs);
  EXPECT_STREQ(kesa.currentFirma()->firma, "Andere GmbH");
  EXPECT_EQ(field(w, "firma_allg", "FIRMA")->valLatin1(), "Andere GmbH");

  // Entered again, because reloading threw the form's input away. This save meets no newer
  // version, so no third box appears and the file ends up with both the other program's name and
  // this number.
  field(w, "firma_allg", "BTNR")->setVal("12345678");
  clickShown(&w, w.okButton());
  EXPECT_EQ(answers.shown().size(), 2u);
  EXPECT_FALSE(w.isVisible());
  ke_xml_firma *d = stored();
  EXPECT_STREQ(d->firma->firma, "Andere GmbH");
  EXPECT_STREQ(d->firma->btnr, "12345678");
  ke_xml_firma_free(d);
}

TEST_F(FirmaWindow, CheckMessagePathSelectsPageAndField) {
  tevqKesaFirma w(nullptr, &kesa);
  w.show();
  // Maps a message path to the page and the field that must get the focus. The sub column is null
  // for a field directly under the company, as with BTNR.
  struct {
    const char *href;
    const char *page;
    const char *tag;
    const char *sub;
  } fields[] = {
      {"FIRMA>ADR>PLZ", "firma_allg", "PLZ", "ADR"},
      {"FIRMA>BTNR", "firma_allg", "BTNR", nullptr},
      {"FIRMA>KUG_BEWILLIGUNG_VON", "firma_umlagen", "KUG_BEWILLIGUNG_VON", nullptr},
      {"FIRMA>FAMT>STNR", "firma_steuer", "STNR", "FAMT"},
  };
  for (const auto &c : fields) {
    tevqKesaKNav *p = path(c.href);
    w.fireKNavigateTo(p);
    // The page that accepts the path enters itself as taker, which is how the caller learns that
    // the step was handled.
    EXPECT_EQ(p->taker, w.fieldPage(c.page)) << c.href;
    EXPECT_EQ(w.currentPage(), w.fieldPage(c.page)) << c.href;
    EXPECT_EQ(w.focusWidget(), field(w, c.page, c.tag, c.sub)) << c.href;
    tevqKesaKNavFree(p);
  }
  // A list entry: the page of the list with the entry selected.
  tevqKesaKNav *p = path("FIRMA>KK_LIST:KK#002>U1_ERST");
  w.fireKNavigateTo(p);
  tevqKesaFirmaListPage *kk = w.listPage("KK_LIST:KK");
  EXPECT_EQ(p->taker, kk);
  EXPECT_EQ(w.currentPage(), kk);
  ASSERT_NE(kk->list()->currentItem(), nullptr);
  EXPECT_EQ(tevqKesaFirmaListPage::keyText(kk->listRow(), kk->list()->currentItem()),
            QStringLiteral("2"));
  tevqKesaKNavFree(p);
  // A step no page knows is left for the caller.
  p = path("FIRMA>UNBEKANNT");
  w.fireKNavigateTo(p);
  // A null taker is the sign that nobody handled the path; the test still owns and frees it.
  EXPECT_EQ(p->taker, nullptr);
  tevqKesaKNavFree(p);
}

TEST_F(FirmaWindow, CheckOfRunMode2SavesFirst) {
  kesa.setRunMode(TEVQ_KESA_RUN_P);
  int calls = 0;
  // The hook reads the stored file while it runs, so finding the new name there proves that the
  // save came before the check. It is static, shared by all windows, and captures a local counter.
  tevqKesaFirma::setPrfHook([&](tevqKesaFirma *, int mode, void *) {
    EXPECT_EQ(mode, 1);
    ke_xml_firma *d = stored();
    EXPECT_STREQ(d->firma->firma, "Zweite Erfassung");
    ke_xml_firma_free(d);
    ++calls;
  });
  tevqKesaFirma w(nullptr, &kesa);
  field(w, "firma_allg", "FIRMA")->setVal("Zweite Erfassung");
  w.prf(nullptr);
  EXPECT_EQ(calls, 1);
  kesa.setRunMode(TEVQ_KESA_RUN_INTERACTIVE);
  w.prf(nullptr);  // only in run mode 2
  EXPECT_EQ(calls, 1);
  // Must be cleared before the test ends: the hook would outlive the counter it refers to and be
  // called by windows of later tests.
  tevqKesaFirma::setPrfHook(nullptr);
}

TEST_F(FirmaWindow, ReadOnlyPeriodWritesNothing) {
  // Set before the window is built, so the fields and buttons are already locked when they are
  // first examined.
  kesa.setReadOnly(true);
  const std::string before = bytes(firmaPath());
  tevqKesaFirma w(nullptr, &kesa);
  EXPECT_FALSE(ke_can_change(field(w, "firma_allg", "FIRMA")));
  EXPECT_FALSE(w.listPage("KK_LIST:KK")->newButton()->isEnabled());
  // Even a forced save returns 0 and leaves the file alone. Read-only thus ranks above force and
  // is not reported as an error.
  EXPECT_EQ(w.save(true, nullptr), 0);
  EXPECT_EQ(bytes(firmaPath()), before);
}

TEST_F(FirmaWindow, NoCompanyRecordNoWindow) {
  // Without a record create() returns null instead of a window that is not usable, and the reason
  // is left in the error text.
  kesa.setCurrentFirma(nullptr);
  EXPECT_EQ(tevqKesaFirma::create(nullptr, &kesa), nullptr);
  EXPECT_NE(errorText().find("tevqKesaFirma constructor fails"), std::string::npos) << errorText();
}

// A new note is numbered after the record's sequence; a company without a
// notes file (every new company) gets its first note, numbered 1.
TEST_F(FirmaWindow, NotesPageNumbersNewNotesAfterTheSequence) {
  // The first round starts from sequence 7 and expects note 8; the second has no notes record at
  // all and expects note 1 in a record that is created on the way.
  for (const bool hasNotes : {true, false}) {
    SCOPED_TRACE(hasNotes ? "notes record" : "no notes yet");
    ke_xml_note_box *box = nullptr;
    if (hasNotes) {
      box = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
      box->note_firma = static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
      ke_xml_set_text(&box->note_firma->id_seqnr, "7");
    }
    kesa.setCurrentNotes(box);
    {
      // The inner block ends the window's life before the notes record is taken from kesa and
      // freed below.
      tevqKesaFirma w(nullptr, &kesa);
      tevqKesaFirmaNote *notes = w.notePage();
      ASSERT_NE(notes, nullptr);
      KeScriptedAnswers answers;
      answers.run([](QDialog *d) {
        // The note editor: the note typed into its text field.
        d->show();
        // The editor is searched for both kinds of text field and only a visible one is used, so
        // the test does not depend on which kind it shows.
        QWidget *text = nullptr;
        for (QWidget *t : d->findChildren<QPlainTextEdit *>())
          if (t->isVisible()) text = t;
        for (QWidget *t : d->findChildren<QTextEdit *>())
          if (t->isVisible()) text = t;
        EXPECT_NE(text, nullptr);
        if (!text) return 0;
        clickInto(text);
        QTest::keyClicks(text, QStringLiteral("Neue Notiz"));
        press(d, "Übernehmen");
        return d->result();
      });
      openTab(w, notes);
      press(&w, "Neu");
      // Fetched again after the press, because in the second round the record did not exist
      // before.
      ke_xml_note_box *now = kesa.currentNotes();
      ASSERT_NE(now, nullptr);
      ASSERT_NE(now->note_firma, nullptr);
      ASSERT_NE(now->note_firma->note_list, nullptr);
      auto *n = static_cast<ke_xml_note *>(now->note_firma->note_list->v);
      EXPECT_STREQ(n->id, hasNotes ? "8" : "1");
      // The sequence is raised together with the note's id, so the next note would get the number
      // after it.
      EXPECT_STREQ(now->note_firma->id_seqnr, hasNotes ? "8" : "1");
      EXPECT_EQ(notes->list()->topLevelItemCount(), 1);
    }
    // kesa lets go of the record first, so it holds no pointer to freed memory. In the round
    // without notes box is null.
    kesa.setCurrentNotes(nullptr);
    ke_xml_note_box_free(box);
  }
}

// A wage type's value ("Wert") as clerks type and paste it, through its
// entry's editor ("Details...") and the window's "OK", read back from the stored file: the
// German number is stored whole, or the editor refuses it with a message
// naming the field and the stored value stays.
TEST_F(FirmaWindow, AWageTypesValueIsStoredAsWrittenOrRefusedByName) {
  // Returns the value of wage type 100. "(none)" means the wage type itself is missing, empty text
  // means it has no value, so a failure tells the two apart.
  auto value100 = [](const l_xml2_el_firma *f) -> std::string {
    for (const xml2_list *l = f ? f->la_list : nullptr; l; l = l->next) {
      const auto *la = static_cast<const l_xml2_el_firma_la *>(l->v);
      if (ke_xml_same_text(la->la, "100")) return la->default_val ? la->default_val : "";
    }
    return "(none)";
  };
  for (const bool paste : {false, true}) {
    for (const KeAmountCase &c : ke_amount_cases()) {
      SCOPED_TRACE(std::string(paste ? "pasted" : "typed") + " \"" + c.text + "\"");
      // Every round starts again from 50.00, since the round before may have stored another
      // amount. The value goes into the fixture company, then into the period's file, and is then
      // loaded as the current record.
      for (xml2_list *l = company.firma()->la_list; l; l = l->next) {
        auto *la = static_cast<l_xml2_el_firma_la *>(l->v);
        if (ke_xml_same_text(la->la, "100")) ke_xml_set_text(&la->default_val, "50.00");
      }
      ASSERT_EQ(company.writePeriod(*kesa.spool(), kYear, kMo, st), 0) << st.text();
      loadFirma();
      const KeAmountExpected want = ke_amount_expected(c, nullptr);
      // A paste can be turned away by the field itself. Then 50,00 is still in it, the editor
      // accepts that, and the stored value stays without the editor's message.
      const bool kept = paste && ke_amount_paste_refused(c);
      KeScriptedAnswers answers;
      {
        tevqKesaFirma w(nullptr, &kesa);
        chooseRow(w, w.listPage("LA_LIST:LA"), "100");
        bool taken = false;
        answers.run([&](QDialog *d) {
          auto *e = qobject_cast<tevqKesaFirmaListEntry *>(d);
          EXPECT_NE(e, nullptr);
          if (!e || !ke_to_front(e)) return 0;
          EXPECT_EQ(e->field("DEFAULT_VAL")->text(), QStringLiteral("50,00"));
          EXPECT_TRUE(ke_amount_enter(e->field("DEFAULT_VAL"), c, paste));
          press(e, "Übernehmen");
          taken = e->result() == QDialog::Accepted;
          // A refused entry leaves the editor open, so it has to be cancelled for the press on
          // "Details..." to come back.
          if (!taken) press(e, "Abbrechen");
          return e->result();
        });
        press(&w, "Details...");
        EXPECT_EQ(answers.pending(), 0u);
        EXPECT_EQ(taken, want.stored || kept);
        // The window closes in the refused case too, since the entry was cancelled and nothing is
        // left that could block the save.
        press(&w, "OK");
        EXPECT_FALSE(w.isVisible()) << errorText();
      }
      ke_xml_firma *d = stored();
      ASSERT_NE(d, nullptr);
      const std::string v = value100(d->firma);
      ke_xml_firma_free(d);
      // Kept with the decimals as written ("1250" or "1250.00"): the same number.
      EXPECT_TRUE(tev_dec_is_c(v.c_str())) << v;
      // want.stored is null for input that must be refused; then the starting value 50.00 has to
      // be found. The comparison is by number, so 1250 equals 1250.00.
      EXPECT_EQ(tev_dec_cmp(v.c_str(), want.stored ? want.stored : "50.00"), 0) << v;
      if (want.stored || kept) continue;
      bool named = false;
      // One box has to contain both the field name in German quotation marks and the expected
      // reason; two boxes with one part each would not do.
      for (const auto &box : answers.shown())
        named = named || (box.text.contains(QStringLiteral(u"\u201eWert\u201c")) &&
                          box.text.contains(QString::fromLatin1(want.says.c_str())));
      EXPECT_TRUE(named) << (answers.shown().empty() ? std::string("no message")
                                                     : answers.shown().back().text.toStdString());
    }
  }
}

}  // namespace

// A wage type's amount, hourly rate and surcharge are kept as text: the
// entry's fields show them with the decimal comma, and what the clerk types
// so is stored with the point.
TEST(FirmaFieldGroupDecimals, AWageTypesDecimalsShowTheCommaAndStoreThePoint) {
  // This test has no fixture, and Qt needs its application object before the first widget is
  // created.
  ke_gui_app();
  QWidget parent;
  // The list of names ends with a null pointer, which marks its end in place of a count.
  const char *const names[] = {"DEFAULT_VAL", "STD_SATZ", "PROZ_ZUSCHLAG", nullptr};
  tevqKesaFirmaFieldGroup group(&parent, l_xml2_el_firma_la_desc, "Lohnart", names);
  auto *la = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
  // The three values have two, one and no decimals, so the display must change only the separator
  // and neither add nor drop digits.
  ke_xml_set_text(&la->default_val, "950.00");
  ke_xml_set_text(&la->std_satz, "12.5");
  ke_xml_set_text(&la->proz_zuschlag, "25");
  ASSERT_EQ(group.syncXML2Widgets(la), 0);
  // Shown before the typing below, as the key input goes to the real fields.
  parent.show();
  // A null in typed means the field is left alone. That row checks that an untouched 950.00
  // returns with both zeros and is not rewritten from its display form.
  const struct {
    const char *tag, *shown, *typed, *stored;
  } rows[] = {{"DEFAULT_VAL", "950,00", nullptr, "950.00"},
              {"STD_SATZ", "12,5", "13,75", "13.75"},
              {"PROZ_ZUSCHLAG", "25", "12,5", "12.5"}};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.tag);
    tevqKesaLineEdit *le = group.field(r.tag);
    ASSERT_NE(le, nullptr);
    EXPECT_EQ(le->text(), QString::fromLatin1(r.shown));
    if (r.typed) ASSERT_TRUE(ke_type_into(le, r.typed));
  }
  // Writes the fields into the same record they were read from, so untouched and edited values are
  // checked side by side.
  ASSERT_EQ(group.syncWidgets2XML(la), 0);
  EXPECT_STREQ(la->default_val, "950.00");
  EXPECT_STREQ(la->std_satz, "13.75");
  EXPECT_STREQ(la->proz_zuschlag, "12.5");
  // The group works on the record but does not own it, so the test frees it.
  l_xml2_el_firma_la_free(la);
}
