// Master values of the carry-forward values: overlapping ranges, month
// checks, sequence numbers across types, the merge of the tax page after one
// type was edited, deletion and the read-only period.

#include "tevqKesaPersVwStamm.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "ke_person_actions.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "ke_xml_vw.h"
#include "mx_const.h"
#include "tev_xml2_desc.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersVwStammEdit.h"
#include "tevqKesaPersVwSteuer.h"

namespace {

// Values are the texts a record stores, months and numbers included. A test passes nullptr for a
// field to build an entry that lacks it.
struct VwStammTestEntry {
  const char *seqnr, *type, *from, *to, *val;
};

// Builds the entries in the order given, which the merge tests rely on when they compare row
// order. The caller owns the returned chain: a test either leaves it in the fixture's list, which
// TearDown frees, or hands it to a record that is freed with its own function.
xml2_list *vwStammTestList(std::initializer_list<VwStammTestEntry> entries) {
  xml2_list *head = nullptr;
  for (const auto &e : entries) {
    auto *s = static_cast<l_xml2_el_personal_vw_stamm *>(
        l_xml2_el_personal_vw_stamm_new(nullptr, nullptr));
    ke_xml_set_text(&s->seqnr, e.seqnr);
    ke_xml_set_text(&s->type, e.type);
    ke_xml_set_text(&s->mo_from, e.from);
    ke_xml_set_text(&s->mo_to, e.to);
    ke_xml_set_text(&s->val, e.val);
    tev_xml2_el_list_append(&head, s);
  }
  return head;
}

// "seqnr type from-to val" per entry.
std::vector<std::string> vwStammTestRows(const xml2_list *l) {
  std::vector<std::string> rows;
  for (; l; l = l->next) {
    auto *s = static_cast<const l_xml2_el_personal_vw_stamm *>(l->v);
    // A missing text reads as "-", so it can be told from an empty one. An entry without both
    // months therefore gives "---": the from-month, the separator and the to-month.
    auto t = [](const char *v) { return std::string(v ? v : "-"); };
    rows.push_back(t(s->seqnr) + " " + t(s->type) + " " + t(s->mo_from) + "-" + t(s->mo_to) + " " +
                   t(s->val));
  }
  return rows;
}

// Each test fills list first and then calls open(), which passes it to the dialog. Answers for
// dialogs must be queued before the click that brings them up, because the click returns only
// after they have been dealt with.
class PersVwStamm : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    constants.reset(mx_const_init(2025, nullptr, 0));
    kesa.setCurrent(100, 2025, 6);
    kesa.setGlobals(globals.globals());
    kesa.setCurrentFirma(company.firma());
    kesa.setCurrentConst(constants.get());
  }
  void TearDown() override {
    // The dialog goes first, since it was built on the list and on kesa, both of which are still
    // intact here.
    dlg.reset();
    // Frees whatever list still points to. A test that gives the entries to a record has to set
    // list to nullptr, or they would be freed twice.
    tev_xml2_el_list_free(list, l_xml2_el_personal_vw_stamm_free);
    // kesa is declared before company and constants and so is destroyed after them. Clearing both
    // pointers keeps it from holding on to objects that are already gone.
    kesa.setCurrentConst(nullptr);
    kesa.setCurrentFirma(nullptr);
  }
  tevqKesaPersVwStamm *open(const char *type) {
    // The highest number is taken over the whole list, not just the entries of this type, so a new
    // entry cannot get a number another type uses. Opening again replaces the earlier dialog, and
    // pointers to that one become invalid.
    dlg = std::make_unique<tevqKesaPersVwStamm>(list, type, tevqKesaPersVwSteuer::maxSeqnr(list),
                                                nullptr, &kesa);
    EXPECT_TRUE(ke_person_show(dlg.get()));
    return dlg.get();
  }
  // The next edit dialog gets these months and value and is accepted.
  void scriptEdit(const char *from, const char *to, const char *val) {
    // The lambda runs later, when the dialog appears, and holds only the pointers. The texts must
    // live until then, as string literals do.
    answers.run([from, to, val](QDialog *d) {
      auto *e = qobject_cast<tevqKesaPersVwStammEdit *>(d);
      EXPECT_NE(e, nullptr);
      if (!e) return 0;
      e->moFrom()->setText(QString::fromLatin1(from));
      e->moTo()->setText(QString::fromLatin1(to));
      // The value widget depends on the type being edited. A combo box with key mode 0 is set by
      // the text it shows, any other by its key, and a line edit takes the text as it is.
      if (auto *c = qobject_cast<tevqKesaComboBox *>(e->valueWidget())) {
        if (c->keyMode() == 0)
          c->QComboBox::setCurrentIndex(c->findText(QString::fromLatin1(val)));
        else
          c->setCurrentKey(val);
      } else if (auto *le = qobject_cast<tevqKesaLineEdit *>(e->valueWidget()))
        le->setText(QString::fromLatin1(val));
      EXPECT_TRUE(ke_press_button(d, QStringLiteral("Übernehmen")));
      return d->result();
    });
  }
  std::vector<std::string> dialogRows() {
    // Starts as true so that the check below also fails if the call never sets the flag.
    bool error = true;
    // The result holds only entries of the dialog's own type and belongs to the caller, so it is
    // freed once the rows are copied into strings.
    xml2_list *l = dlg->syncWidgets2XML(&error);
    EXPECT_FALSE(error);
    auto rows = vwStammTestRows(l);
    tev_xml2_el_list_free(l, l_xml2_el_personal_vw_stamm_free);
    return rows;
  }
  QString lastText() { return answers.shown().empty() ? QString() : answers.shown().back().text; }

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Muster GmbH"};
  KeErrMessages errs{ke_gui_app()};
  KeScriptedAnswers answers;
  std::unique_ptr<mx_const, void (*)(mx_const *)> constants{nullptr, mx_const_free};
  xml2_list *list = nullptr;
  std::unique_ptr<tevqKesaPersVwStamm> dlg;
};

TEST_F(PersVwStamm, OverlapIsRefusedNamingTheRowAndTheEditorComesBack) {
  list = vwStammTestList({{"4", "rel", "01", "11", "Katholisch"}});
  open("stkl");
  scriptEdit("3", "5", "3");
  dlg->newButton()->click();
  // The church entry covers months 1 to 11 but is of another type, so it does not block 3-5. Its
  // number 4 is the highest in the list, which makes the new entry number 5.
  ASSERT_EQ(dialogRows(), (std::vector<std::string>{"5 stkl 3-5 3"}));
  EXPECT_EQ(dlg->listView()->topLevelItem(0)->text(0), QStringLiteral("03"));
  EXPECT_EQ(dlg->listView()->topLevelItem(0)->text(2), QStringLiteral("Steuerklasse III"));

  // Shares just month 5 with the stored 3-5, the smallest overlap there can be.
  scriptEdit("5", "7", "4");
  answers.answer(0);  // the error box
  QString again;
  answers.run([&again](QDialog *d) {  // the editor again, still holding 05-07
    auto *e = qobject_cast<tevqKesaPersVwStammEdit *>(d);
    again = e ? e->moFrom()->text() + QLatin1Char('-') + e->moTo()->text() : QString();
    EXPECT_TRUE(ke_person_show(d));
    ke_person_click(d, QStringLiteral("Abbruch"));
    EXPECT_FALSE(d->isVisible());
    return d->result();
  });
  dlg->newButton()->click();
  const auto &shown = answers.shown();
  ASSERT_GE(shown.size(), 2u);
  // The reopened editor is the last thing shown, so the refusal stands one before it. That is why
  // at least two entries are required above.
  EXPECT_TRUE(shown[shown.size() - 2].text.contains(
      QStringLiteral("Der Eintrag überlappt sich mit dem Eintrag '03-05 Steuerklasse III'.")))
      << shown[shown.size() - 2].text.toStdString();
  EXPECT_EQ(again, QStringLiteral("5-7"));
  EXPECT_EQ(dialogRows().size(), 1u);

  // A range holding the other one is refused as well.
  scriptEdit("1", "11", "1");
  // Neither end of 1-11 lies within 3-5, so a check of the end points alone would let it through.
  // The first answer closes the error box, the second cancels the editor that returns.
  answers.answer(0);
  answers.answer(QDialog::Rejected);
  dlg->newButton()->click();
  EXPECT_EQ(dialogRows().size(), 1u);

  // The row's own range widened is accepted and keeps its number.
  ke_person_pick(dlg->listView(), dlg->listView()->topLevelItem(0));
  // 3-6 overlaps the stored 3-5, but that is the very row being edited, so it must be left out of
  // the comparison.
  scriptEdit("3", "6", "3");
  dlg->editButton()->click();
  EXPECT_EQ(dialogRows(), (std::vector<std::string>{"5 stkl 3-6 3"}));
}

TEST_F(PersVwStamm, EditorRefusesBackwardsEmptyAndOutOfRangeMonths) {
  const struct {
    const char *from, *to;
    bool accepted;
  } cases[] = {
      {"7", "5", false}, {"0", "3", false}, {"3", "12", false}, {"", "3", false}, {"3", "3", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.from) + "-" + c.to);
    tevqKesaPersVwStammEdit e(nullptr, "frei", nullptr, &kesa);
    ASSERT_TRUE(e.isOk());
    e.moFrom()->setText(QString::fromLatin1(c.from));
    e.moTo()->setText(QString::fromLatin1(c.to));
    // Answers pile up over the cases. The count taken here shows that the message came from this
    // case and not from an earlier one.
    const size_t before = answers.shown().size();
    ke_press_button(&e, QStringLiteral("Übernehmen"));
    EXPECT_EQ(e.result() == QDialog::Accepted, c.accepted);
    if (std::string(c.from) == "7")
      EXPECT_TRUE(
          answers.shown().size() > before &&
          lastText().contains(QStringLiteral("Monat-Von muss kleiner oder gleich Monat-Bis sein")))
          << lastText().toStdString();
  }
}

TEST_F(PersVwStamm, TaxPageMergesOneTypeFirstAndNumbersStayUniqueAcrossTypes) {
  list = vwStammTestList({{"1", "stkl", "1", "2", "1"},
                          {"7", "rel", "1", "4", "Katholisch"},
                          {"3", "stkl", "5", "6", "4"}});
  auto *vw = static_cast<l_xml2_el_personal_vw *>(l_xml2_el_personal_vw_new(nullptr, nullptr));
  vw->stamm_list = list;
  // The record owns the entries from here on, and TearDown must find nothing left to free.
  list = nullptr;
  ke_xml_set_text(&vw->mo, "05");
  tevqKesaPersVwSteuer page(nullptr, &kesa);
  ASSERT_EQ(page.syncXML2Widgets(vw), 0);
  auto *pbKindfb = page.findChild<QPushButton *>(QStringLiteral(":pb_kindfb"));
  auto *pbStkl = page.findChild<QPushButton *>(QStringLiteral(":pb_stkl"));
  EXPECT_EQ(pbKindfb->text(), QStringLiteral("Kinderfreibetrag  anlegen"));
  EXPECT_EQ(pbStkl->text(), QStringLiteral("Steuerklasse  bearbeiten"));

  // Cancelled: nothing changes.
  answers.answer(QDialog::Rejected);
  pbKindfb->click();
  EXPECT_EQ(pbKindfb->text(), QStringLiteral("Kinderfreibetrag  anlegen"));

  // One child allowance added and accepted.
  answers.run([this](QDialog *d) {
    // Queued from inside the running dialog, so that it is next in line when "Neu" opens the
    // editor.
    scriptEdit("3", "4", "1.5");
    ke_press_button(d, QStringLiteral("Neu"));
    ke_press_button(d, QStringLiteral("Übernehmen"));
    return d->result();
  });
  pbKindfb->click();
  EXPECT_EQ(pbKindfb->text(), QStringLiteral("Kinderfreibetrag  bearbeiten"));
  // The new entry gets 8 because the highest number, 7, belongs to the "rel" entry. The edited
  // type moves to the front, while the others keep their order among themselves.
  EXPECT_EQ(vwStammTestRows(page.stammList()),
            (std::vector<std::string>{"8 kindfb 3-4 1.5", "1 stkl 1-2 1", "7 rel 1-4 Katholisch",
                                      "3 stkl 5-6 4"}));

  // The tax classes accepted with one removed: they come first, the rest follows.
  answers.run([this](QDialog *d) {
    auto *lv = static_cast<tevqKesaPersVwStamm *>(d)->listView();
    lv->setCurrentItem(lv->topLevelItem(0));
    // With the question switched off, "Löschen" brings up no box, so no answer has to be queued
    // for it.
    ke_xml_set_text(&kesa.config()->fl_in_no_ask_del, "1");
    ke_press_button(d, QStringLiteral("Löschen"));
    ke_press_button(d, QStringLiteral("Übernehmen"));
    return d->result();
  });
  pbStkl->click();
  EXPECT_EQ(vwStammTestRows(page.stammList()),
            (std::vector<std::string>{"3 stkl 5-6 4", "8 kindfb 3-4 1.5", "7 rel 1-4 Katholisch"}));

  auto *out = static_cast<l_xml2_el_personal_vw *>(l_xml2_el_personal_vw_new(nullptr, nullptr));
  ASSERT_NE(page.syncWidgets2XML(out), nullptr);
  EXPECT_EQ(vwStammTestRows(out->stamm_list), vwStammTestRows(page.stammList()));
  l_xml2_el_personal_vw_free(out);
  l_xml2_el_personal_vw_free(vw);
}

TEST_F(PersVwStamm, ValuesFromFilesWithoutNumberMonthsOrKnownClassStayUsable) {
  list = vwStammTestList({{nullptr, "stkl", "3", "5", "3"},
                          {"2", "stkl", nullptr, nullptr, "9"},
                          {"6", "frei", "1", "11", "100.00"}});
  open("stkl");
  ASSERT_TRUE(dlg->isOk());
  // The third entry is of type "frei" and is not listed here, though its number still counts when
  // the next one is given out.
  ASSERT_EQ(dlg->listView()->topLevelItemCount(), 2);
  // Sorted by the from-month: the value without months first, its class as stored.
  EXPECT_EQ(dlg->listView()->topLevelItem(0)->text(2), QStringLiteral("9"));
  // Edited, the value without a number gets the next free one (above 6) and
  // is not compared with itself; the value without months blocks nothing.
  dlg->listView()->setCurrentItem(dlg->listView()->topLevelItem(1));
  scriptEdit("3", "6", "3");
  dlg->editButton()->click();
  EXPECT_EQ(dialogRows(), (std::vector<std::string>{"2 stkl --- 9", "7 stkl 3-6 3"}));
}

TEST_F(PersVwStamm, DeleteAsksUnlessSwitchedOffAndReadOnlyOffersOnlyUebernehmen) {
  list = vwStammTestList({{"1", "hinzu", "1", "2", "10.00"}, {"2", "hinzu", "3", "4", "20.00"}});
  open("hinzu");
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Vortragswerte - Hinzurechnungsbetrag"));
  answers.press(QStringLiteral("Nein, Abbruch"));
  dlg->deleteButton()->click();
  EXPECT_EQ(dialogRows().size(), 2u);
  EXPECT_TRUE(answers.shown().back().text.contains(QStringLiteral("Eintrag löschen - Sicher?")));
  ke_xml_set_text(&kesa.config()->fl_in_no_ask_del, "1");
  const size_t before = answers.shown().size();
  // No row is picked before either click, so the dialog itself must have a current row after
  // opening and again after the first deletion.
  dlg->deleteButton()->click();
  dlg->deleteButton()->click();
  EXPECT_EQ(answers.shown().size(), before);
  EXPECT_TRUE(dialogRows().empty());
  EXPECT_FALSE(dlg->editButton()->isEnabled());
  EXPECT_FALSE(dlg->deleteButton()->isEnabled());

  // Set before opening, as the missing cancel button is a matter of how the dialog is built.
  kesa.setReadOnly(true);
  open("hinzu");
  EXPECT_EQ(dlg->cancelButton(), nullptr);
  EXPECT_FALSE(dlg->newButton()->isEnabled());
  EXPECT_TRUE(dlg->okButton()->isEnabled());
  kesa.setReadOnly(false);
}

TEST_F(PersVwStamm, UnknownTypeIsNotUsable) {
  // open() still expects the dialog to show; only isOk() tells that the type is not known.
  open("foo");
  EXPECT_FALSE(dlg->isOk());
}

}  // namespace

// A child allowance reads as German in the list and in the editor's choices
// ("1,5"), while the entry keeps the record's point ("1.5"); the one the
// clerk picks in the editor is stored so.
TEST_F(PersVwStamm, AChildAllowanceReadsAsGermanAndKeepsThePoint) {
  list = vwStammTestList({{"2", "kindfb", "1", "3", "1.5"}});
  open("kindfb");
  ASSERT_EQ(dlg->listView()->topLevelItemCount(), 1);
  EXPECT_EQ(dlg->listView()->topLevelItem(0)->text(2), QStringLiteral("1,5"));
  QString shownChoice;
  answers.run([&shownChoice](QDialog *d) {
    auto *e = qobject_cast<tevqKesaPersVwStammEdit *>(d);
    EXPECT_NE(e, nullptr);
    if (!e) return 0;
    EXPECT_TRUE(ke_show_window(e));
    auto *c = qobject_cast<tevqKesaComboBox *>(e->valueWidget());
    EXPECT_NE(c, nullptr);
    if (!c) return 0;
    EXPECT_TRUE(ke_type_into(e->moFrom(), "5"));
    EXPECT_TRUE(ke_type_into(e->moTo(), "6"));
    EXPECT_GE(c->findText(QStringLiteral("0,5")), 0);
    EXPECT_LT(c->findText(QStringLiteral("0.5")), 0);
    EXPECT_TRUE(ke_choose_in_combo(c, QStringLiteral("2,5")));
    // Read while the editor is still open, since the widget may not be used after the dialog has
    // ended.
    shownChoice = c->currentText();
    EXPECT_TRUE(ke_press_button(d, QStringLiteral("Übernehmen")));
    return d->result();
  });
  dlg->newButton()->click();
  EXPECT_EQ(shownChoice, QStringLiteral("2,5"));
  // The choice "2,5" comes back as "2.5", and the new entry is number 3, one above the stored 2.
  EXPECT_EQ(dialogRows(), (std::vector<std::string>{"2 kindfb 1-3 1.5", "3 kindfb 5-6 2.5"}));
}
