// The page "Erstattung AAG" with the reimbursement wizard: a new illness
// application marks its days in the absence calendar and deleting it clears
// them, the levy scheme of the company, changing an application, a result
// page with problems that cannot be saved, the supplement flag's question,
// the numbering and an application of unknown kind.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <memory>
#include <vector>

#include "../../tests/ke_person_actions.h"
#include <string>

#include "../../tests/ke_pers_page_test.h"
#include "ke_heading_check.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "mx_const_ufz_ids.h"
#include "mx_ufz.h"
#include "tev_xml2_desc.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersErst.h"
#include "tevqKesaPersErstWizard.h"
#include "tevqKesaPersErstWizardArt.h"
#include "tevqKesaPersErstWizardAusw.h"
#include "tevqKesaPersErstWizardMs.h"
#include "tevqKesaPersErstWizardPage.h"
#include "tevqKesaPersUfz.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaRadioButton.h"

namespace {

class PersErst : public KePersPageTest<tevqKesaPersErst> {
 protected:
  void SetUp() override {
    setUpEmployee(2025, 4);
    kesa.setCurrentConst(constants.get());
    kesa.setCurrentPnr(1);
    ke_xml_set_text(&company.firma()->kz_uml, "1");
    ke_fixture_add_ufz(p, 2025, 4, std::string(30, nop()).c_str());
    // The fixture's employee comes with an application: start without.
    tev_xml2_el_list_free(p->erst_list, l_xml2_el_personal_erst_free);
    p->erst_list = nullptr;
    ke_xml_set_text(&kesa.config()->fl_in_no_ask_del, "0");
  }
  void TearDown() override {
    kesa.setCurrentConst(nullptr);
    kesa.setCurrentPnr(0);
  }
  // The page with the absence calendar of its sub tab, filled from pu; the
  // period written first, so that the wizard reads the entry date.
  void open() {
    KeFixtureStack st;
    ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 4, st), 0) << st.text();
    sub = std::make_unique<tevqKesaPersTab2Sub>(nullptr, &kesa);
    ufz = new tevqKesaPersUfz(sub.get(), &kesa);
    page = new tevqKesaPersErst(sub.get(), &kesa, ufz);
    bool fail = false;
    emit sub->syncXML2Widgets(&pu, fail);
    ASSERT_FALSE(fail);
    ASSERT_TRUE(ke_person_show(page->window()));
  }
  char code(int type) { return mx_ufz_id2aid(constants.get(), type)[0]; }
  char nop() { return code(MX_CONST_UFZ_ID_NOP); }
  std::string days() {
    l_xml2_el_personal_ufz *u = nullptr;
    EXPECT_EQ(ufz->getMoUfz(4, 2025, &u, true), 0);
    std::string d = u && u->days ? u->days : "";
    l_xml2_el_personal_ufz_free(u);
    return d;
  }
  void addErst(const char *seqnr, const char *art, const char *from, const char *to) {
    auto *e = static_cast<l_xml2_el_personal_erst *>(l_xml2_el_personal_erst_new(nullptr, nullptr));
    ke_xml_set_text(&e->seqnr, seqnr);
    ke_xml_set_text(&e->art, art);
    ke_xml_set_text(&e->from, from);
    ke_xml_set_text(&e->to, to);
    tev_xml2_el_list_append(&p->erst_list, e);
  }
  // The next wizard: fn drives it; the wizard's result is the dialog's.
  void drive(std::function<void(tevqKesaPersErstWizard *)> fn) {
    answers.run([fn](QDialog *d) {
      auto *w = static_cast<tevqKesaPersErstWizard *>(d);
      EXPECT_TRUE(ke_person_show(w));
      fn(w);
      w->hide();
      return w->result();
    });
  }
  static void typeIllness(tevqKesaPersErstWizard *w, const char *from, const char *to) {
    w->nextButton()->click();  // type page: illness is chosen
    tevqKesaPersErstWizardPage *k = w->dataPage(1);
    ASSERT_EQ(w->currentPage(), k);
    k->fromField()->setText(QString::fromLatin1(from));
    k->toField()->setText(QString::fromLatin1(to));
    w->nextButton()->click();
  }

  std::unique_ptr<mx_const, void (*)(mx_const *)> constants{mx_const_init(2025, nullptr, 0),
                                                           mx_const_free};
  tevqKesaPersUfz *ufz = nullptr;
};

// The maternity supplement's check box heads its part of the page as every
// heading does: bold, no line beside or under it.
TEST_F(PersErst, TheSupplementsCheckBoxIsAHeading) {
  open();
  QCheckBox *title = nullptr;
  for (QCheckBox *c : page->findChildren<QCheckBox *>())
    if (c->isVisible() && c->text() == QStringLiteral("Zuschuss zum Mutterschaftsgeld")) title = c;
  EXPECT_EQ(ke_heading_faults(title), "");
}

// The supplement's fields below one another stand in one column: the
// expected birth date stood off it.
TEST_F(PersErst, TheSupplementsFieldsShareOneColumn) {
  open();
  std::vector<int> lefts;
  for (const char *name : {":le_pl_term", ":le_s_fr_beg", ":le_msgz_brutto", ":le_msgz_netto",
                           ":le_t_satz"}) {
    auto *field = page->findChild<QLineEdit *>(QString::fromLatin1(name));
    ASSERT_NE(field, nullptr) << name;
    lefts.push_back(field->mapTo(page, QPoint()).x());
  }
  for (size_t i = 1; i < lefts.size(); ++i) EXPECT_EQ(lefts[i], lefts[0]) << i;
}

// With keyboard navigation on, the page shows the hint picture of its
// navigation group 99 at its place; with navigation off it shows none.
TEST_F(PersErst, TheNavigationHintShowsWithNavigationOn) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "navigation on" : "navigation off");
    ke_xml_set_text(&kesa.config()->fl_in_nav, on ? "1" : "0");
    open();
    QCoreApplication::processEvents();
    QLabel *hint = nullptr;
    for (QLabel *l : page->findChildren<QLabel *>())
      if (l->isVisible() && !l->pixmap().isNull() && l->pixmap().size() == QSize(18, 18))
        hint = l;
    ASSERT_EQ(hint != nullptr, on);
    if (hint) EXPECT_EQ(hint->pos(), QPoint(10, 50));
  }
}

TEST_F(PersErst, NewIllnessMarksItsDaysAndDeletingClearsThem) {
  open();
  drive([](tevqKesaPersErstWizard *w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Erstattungs-Assistent / Schritt 1 von 3"));
    typeIllness(w, "05", "09");  // bare days of the processed month
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Erstattungs-Assistent / Schritt 3 von 3"));
    EXPECT_EQ(w->currentPage(), w->auswPage());
    EXPECT_FALSE(w->auswPage()->hasProblems()) << w->auswPage()->text();
    EXPECT_NE(w->auswPage()->text().find("Albers, Anna"), std::string::npos);
    EXPECT_TRUE(w->finishButton()->isEnabled());
    w->finishButton()->click();
  });
  page->newButton()->click();
  ASSERT_EQ(page->listView()->topLevelItemCount(), 1);
  QTreeWidgetItem *row = page->listView()->topLevelItem(0);
  EXPECT_EQ(row->text(0), QStringLiteral("Krankheit/Lohnfortzahlung"));
  EXPECT_EQ(row->text(1), QStringLiteral("05.04.2025"));
  EXPECT_EQ(row->text(2), QStringLiteral("09.04.2025"));
  EXPECT_STREQ(tevqKesaPersErst::erstOf(row)->seqnr, "1");
  const char lfz = code(MX_CONST_UFZ_ID_LFZ);
  // The calendar keeps 31 day codes per month.
  EXPECT_EQ(days().substr(0, 30),
            std::string(4, nop()) + std::string(5, lfz) + std::string(21, nop()));

  ke_person_pick(page->listView(), row);
  answers.answer(11);
  ke_click_button(page->deleteButton());
  EXPECT_EQ(page->listView()->topLevelItemCount(), 0);
  // Cleared; a month left without absence keeps no entry in the calendar.
  EXPECT_EQ(days().find(lfz), std::string::npos);
  // The number never falls while the page lives.
  EXPECT_EQ(page->seqnr(), 1);
  l_xml2_el_personal *out = writeBack();
  EXPECT_EQ(out->erst_list, nullptr);
  l_xml2_el_personal_free(out);
}

TEST_F(PersErst, LevySchemeOfTheCompany) {
  const struct {
    const char *uml;
    bool listOn, krankOn, msOn;
    int kind;
  } cases[] = {
      {"1", true, true, true, 1},
      {"2", true, false, true, 3},
      {"0", false, true, false, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.uml);
    ke_xml_set_text(&company.firma()->kz_uml, c.uml);
    open();
    EXPECT_EQ(page->listView()->isEnabled(), c.listOn);
    EXPECT_EQ(page->newButton()->isEnabled(), c.listOn);
    tevqKesaPersErstWizard w(nullptr, &kesa, nullptr, p, 1, 4, nullptr);
    ASSERT_TRUE(w.isOk());
    EXPECT_EQ(w.artPage()->button(1)->isEnabled(), c.krankOn);
    EXPECT_EQ(w.artPage()->button(3)->isEnabled(), c.msOn);
    EXPECT_EQ(w.artPage()->button(2)->isEnabled(), c.msOn);
    EXPECT_EQ(w.data().kind, c.kind);
    EXPECT_EQ(w.artPage()->button(1)->text().contains(QStringLiteral("nur bei U1")),
              std::string(c.uml) == "2");
  }
}

TEST_F(PersErst, ResultPageWithProblemsCannotBeSaved) {
  open();
  tevqKesaPersErstWizard w(nullptr, &kesa, nullptr, p, 1, 4, nullptr);
  ASSERT_TRUE(w.isOk());
  w.show();
  typeIllness(&w, "28.04.2025", "03.05.2025");
  ASSERT_EQ(w.currentPage(), w.auswPage());
  EXPECT_TRUE(w.auswPage()->hasProblems());
  EXPECT_NE(w.auswPage()->text().find("nur für den aktuellen Monat"), std::string::npos);
  EXPECT_FALSE(w.finishButton()->isEnabled());
  EXPECT_FALSE(w.finishButton()->isVisible());
  // F4, the key that saves, is refused as well (the hidden "Speichern"
  // cannot be clicked at all).
  bool hasF4 = false;
  for (QShortcut *s : w.findChildren<QShortcut *>())
    if (s->key() == QKeySequence(Qt::Key_F4)) hasF4 = true;
  EXPECT_TRUE(hasF4);
  ASSERT_TRUE(ke_to_front(&w));
  ke_press_key(&w, Qt::Key_F4);
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.isVisible());
  EXPECT_NE(w.result(), QDialog::Accepted);
  // Back to the data page, corrected: now it can be saved.
  ke_person_click(&w, QStringLiteral("Zurück"));
  EXPECT_EQ(w.currentPage(), w.dataPage(1));
  EXPECT_TRUE(w.backButton()->isVisible());
  w.dataPage(1)->toField()->setText(QStringLiteral("30.04.2025"));
  w.nextButton()->click();
  EXPECT_FALSE(w.auswPage()->hasProblems()) << w.auswPage()->text();
  EXPECT_TRUE(w.finishButton()->isEnabled());
}

// "Weiter" on a data page whose field check refuses keeps the page: the
// refused text is never replaced by the value the field held before.
TEST_F(PersErst, RefusedDataPageStays) {
  open();
  const struct {
    int kind;
    const char *button, *to, *gross;
  } cases[] = {
      {1, "Krankheitsfall/Lohnfortzahlung", "31.02.2025", nullptr},
      {3, "Zuschuss zum Mutterschaftsgeld", "30.04.2025", "1.500,555"},
  };
  for (const auto &c : cases) {
    tevqKesaPersErstWizard w(nullptr, &kesa, nullptr, p, 1, 4, nullptr);
    ASSERT_TRUE(w.isOk());
    ASSERT_TRUE(ke_person_show(&w));
    ASSERT_TRUE(ke_person_click(&w, QString::fromLatin1(c.button)));
    ASSERT_TRUE(ke_person_click(&w, QStringLiteral("Weiter")));
    tevqKesaPersErstWizardPage *page = w.dataPage(c.kind);
    ASSERT_EQ(w.currentPage(), page);
    ASSERT_TRUE(ke_type_into(page->fromField(), "05.04.2025"));
    ASSERT_TRUE(ke_type_into(page->toField(), c.to));
    if (c.gross) {
      auto *ms = static_cast<tevqKesaPersErstWizardMs *>(page);
      const char *const texts[6] = {"15.06.2025", "04.05.2025", "10.08.2025",
                                    c.gross,      "1.200,00",   "27,00"};
      for (int i = 0; i < 6; ++i) ASSERT_TRUE(ke_type_into(ms->field(i), texts[i])) << i;
    }
    const size_t before = answers.shown().size();
    ASSERT_TRUE(ke_person_click(&w, QStringLiteral("Weiter")));
    EXPECT_EQ(w.currentPage(), page) << c.kind;
    EXPECT_EQ(w.windowTitle().toStdString(), "Erstattungs-Assistent / Schritt 2 von 3");
    EXPECT_GT(answers.shown().size(), before) << c.kind;
    w.cancelButton()->click();
  }
}

TEST_F(PersErst, ChangingAnApplicationMovesItsDays) {
  addErst("4", "1", "05.04.2025", "09.04.2025");
  open();
  const char lfz = code(MX_CONST_UFZ_ID_LFZ);
  drive([](tevqKesaPersErstWizard *w) {
    tevqKesaPersErstWizardPage *k = w->dataPage(1);
    EXPECT_EQ(w->currentPage(), k);
    EXPECT_FALSE(w->backButton()->isVisible());
    EXPECT_EQ(k->fromField()->text(), QStringLiteral("05.04.2025"));
    k->fromField()->setText(QStringLiteral("07.04.2025"));
    k->toField()->setText(QStringLiteral("11.04.2025"));
    w->nextButton()->click();
    ke_person_click(w, QStringLiteral("Zurück"));
    EXPECT_EQ(w->currentPage(), k);
    EXPECT_FALSE(w->backButton()->isVisible());
    EXPECT_EQ(k->fromField()->text(), QStringLiteral("07.04.2025"));  // not reloaded
    w->nextButton()->click();
    w->finishButton()->click();
  });
  // Days 5 and 6 as an earlier link left them.
  page->syncAAG2UFZ(tevqKesaPersErst::erstOf(page->listView()->topLevelItem(0)), false);
  ke_person_pick(page->listView(), page->listView()->topLevelItem(0));
  ke_click_button(page->changeButton());
  QTreeWidgetItem *row = page->listView()->topLevelItem(0);
  EXPECT_EQ(row->text(1), QStringLiteral("07.04.2025"));
  l_xml2_el_personal_erst *e = tevqKesaPersErst::erstOf(row);
  EXPECT_STREQ(e->seqnr, "4");
  EXPECT_STREQ(e->art, "1");
  EXPECT_EQ(days().substr(0, 30),
            std::string(6, nop()) + std::string(5, lfz) + std::string(19, nop()));
  // A new one is numbered above every number shown, even after a delete.
  ke_xml_set_text(&kesa.config()->fl_in_no_ask_del, "1");
  page->deleteButton()->click();
  EXPECT_EQ(page->listView()->topLevelItemCount(), 0);
  drive([](tevqKesaPersErstWizard *w) { ke_person_click(w, QStringLiteral("Abbrechen")); });
  ke_click_button(page->newButton());
  EXPECT_EQ(page->seqnr(), 5);
}

TEST_F(PersErst, UnknownKindIsListedButNeverLinkedOrOpened) {
  addErst("1", "7", "05.04.2025", "09.04.2025");
  open();
  QTreeWidgetItem *row = page->listView()->topLevelItem(0);
  EXPECT_EQ(row->text(0), QStringLiteral(" "));
  answers.answer(0);
  ke_person_dclick(page->listView(), row);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("unbekannte Erstattungsart")));
  std::string before = days();
  EXPECT_EQ(page->syncAAG2UFZ(tevqKesaPersErst::erstOf(row), false), 0);
  EXPECT_EQ(page->syncAAG2UFZ(tevqKesaPersErst::erstOf(row), true), 0);
  EXPECT_EQ(days(), before);
  // And the wizard refuses to be built for it.
  tevqKesaPersErstWizard w(nullptr, &kesa, tevqKesaPersErst::erstOf(row), nullptr, 1, 4, nullptr);
  EXPECT_FALSE(w.isOk());
}

TEST_F(PersErst, UntickingTheSupplementAsksForFilledFieldsOnly) {
  const struct {
    const char *what, *brutto;
    bool adv;
    int answer;  // 0: no question expected
    bool cleared, checked;
  } cases[] = {
      {"all empty: no question", nullptr, true, 0, true, false},
      {"one filled, yes", "1500.00", true, 12, true, false},
      {"one filled, cancel", "1500.00", true, 11, false, true},
      {"helpers off: never asks", "1500.00", false, 0, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ke_xml_set_text(&kesa.config()->fl_in_dis_adv_input, c.adv ? "0" : "1");
    ke_xml_set_text(&p->fl_msgz, "on");
    ke_xml_set_text(&p->msgz_brutto, c.brutto);
    open();
    const size_t shown = answers.shown().size();
    if (c.answer) answers.answer(c.answer);
    page->msgzBox()->click();
    ASSERT_EQ(answers.shown().size(), shown + (c.answer ? 1 : 0));
    if (c.answer) {
      EXPECT_TRUE(answers.shown().back().text.contains(
          QStringLiteral("andere Felder (Durchschnittliches Brutto) verändert")));
    }
    EXPECT_EQ(page->msgzField(3)->text().isEmpty(), c.cleared);
    EXPECT_EQ(page->msgzBox()->isChecked(), c.checked);
  }
  ke_xml_set_text(&kesa.config()->fl_in_dis_adv_input, "0");
}

}  // namespace
