// The working-time-model editor: caption of a new model, the day rules,
// the hours range and description checks, read-only; and the page steps:
// the free model number, a new model appended and saved, an edit written
// back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../tests/ke_person_actions.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_desc.h"
#include "tevqKesaAzm.h"
#include "tevqKesaAzmSteps.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaFirma.h"
#include "tevqKesaFirmaAzm.h"
#include "tevqKesaFirmaListPage.h"
#include "tevqKesaListView.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"

namespace {

// Gives each test a fake application whose current company is the fixture's own. Models added
// through addModel() and models appended by the page steps end up in the same list, which the
// tests then read directly.
class Azm : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    kesa.setCurrent(100, 2025, 2);
    kesa.setCurrentFirma(company.firma());
  }
  // Builds a complete model and appends it to the company's list. The returned pointer is the
  // listed element itself, so a test can hand it to the editor and must not free it.
  l_xml2_el_firma_azm *addModel(const char *nr) {
    auto *m = static_cast<l_xml2_el_firma_azm *>(l_xml2_el_firma_azm_new(nullptr, nullptr));
    ke_xml_set_text(&m->nr, nr);
    ke_xml_set_text(&m->text, "Vollzeit");
    ke_xml_set_text(&m->methode, "3");
    // The setter needs the address of each text pointer, so the loops run over addresses. Monday
    // to Saturday become working days of 8.00 hours.
    for (char **k : {&m->mo, &m->di, &m->mi, &m->do_, &m->fr, &m->sa}) ke_xml_set_text(k, "1");
    for (char **h : {&m->mo_std, &m->di_std, &m->mi_std, &m->do_std, &m->fr_std, &m->sa_std})
      ke_xml_set_text(h, "8.00");
    // Sunday is free and its hours stay unset, in keeping with the rule that a free day carries no
    // hours.
    ke_xml_set_text(&m->so, "0");
    tev_xml2_el_list_append(&company.firma()->azm_list, m);
    return m;
  }
  static void setKind(tevqKesaAzm &d, int day, int key) {
    d.dayKindBox(day)->setCurrentItem(key);  // items in key order 0, 1, 2
  }
  // Runs the check and returns the message it showed (empty: passed).
  QString check(tevqKesaAzm &d) {
    // The number of messages before the check shows whether it added one; messages of earlier
    // checks stay in the list.
    const size_t before = answers.shown().size();
    const bool ok = d.checkInput();
    // "?" stands for a refusal without a message. Without it such a refusal would return an empty
    // string and pass for success.
    if (answers.shown().size() == before) return ok ? QString() : QStringLiteral("?");
    return answers.shown().back().text;
  }

  keFakeKesa kesa;
  KeFixtureCompany company{100, "Muster GmbH"};
  // Member initialisers run before SetUp(), so the application is already requested here.
  KeErrMessages errs{ke_gui_app()};
  KeScriptedAnswers answers;
};

TEST_F(Azm, NewModelDayRulesAndChecks) {
  // A null model makes the editor start a new one, which shows in the caption and in the empty
  // number field.
  tevqKesaAzm d(nullptr, &kesa, nullptr);
  ASSERT_TRUE(d.isConstructed());
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Arbeitszeitmodell (Neu)"));
  EXPECT_TRUE(d.numberField()->text().isEmpty());

  d.textField()->setVal("Teilzeit");
  // Days count from 0 for Monday, so this covers Monday to Friday; 5 is Saturday and 6 Sunday.
  // Sunday is left as the editor preset it.
  for (int i = 0; i < 5; ++i) {
    setKind(d, i, 1);
    d.hoursField(i)->setVal("8.00");
  }
  setKind(d, 5, 1);
  d.hoursField(5)->setVal("4.00");
  EXPECT_TRUE(check(d).isEmpty());

  // Samstag to "frei": its hours go and the field is disabled; back to
  // "Arbeitstag" the field is enabled and empty, which the check refuses.
  setKind(d, 5, 0);
  EXPECT_TRUE(d.hoursField(5)->text().isEmpty());
  EXPECT_FALSE(d.hoursField(5)->isEnabled());
  setKind(d, 5, 1);
  EXPECT_TRUE(d.hoursField(5)->isEnabled());
  EXPECT_TRUE(d.hoursField(5)->text().isEmpty());
  // Pressing the button must run the same check as checkInput() and keep the dialog from being
  // accepted.
  ASSERT_TRUE(ke_press_button(&d, QStringLiteral("Übernehmen")));
  EXPECT_NE(d.result(), QDialog::Accepted);
  ASSERT_FALSE(answers.shown().empty());
  EXPECT_TRUE(answers.shown().back().text.contains(
      QStringLiteral("Die Arbeitsstunden müssen angegeben werden.")));

  struct {
    const char *hours;
    // The allowed range is above 0 and up to 24 inclusive: 0.00 and 24.01 fail, 24.00 and 0.01
    // pass. The last row must be a passing one, because its 0.01 stays in the field and is
    // expected in the written model below.
    bool passes;
  } range[] = {{"0.00", false}, {"24.01", false}, {"24.00", true}, {"0.01", true}};
  for (const auto &c : range) {
    d.hoursField(5)->setVal(c.hours);
    EXPECT_EQ(check(d).isEmpty(), c.passes) << c.hours << ": " << check(d).toStdString();
  }

  // Hours on a free day (set while the field was still enabled) are refused.
  d.hoursField(6)->setVal("2.00");
  EXPECT_TRUE(check(d).contains(
      QStringLiteral("Für freie oder Werktage dürfen keien Arbeitsstunden angegeben werden.")));
  // Back to a valid state, so that the next refusal can only come from the empty description.
  d.hoursField(6)->clear();

  d.textField()->clear();
  EXPECT_FALSE(check(d).isEmpty());
  d.textField()->setVal("Teilzeit");
  EXPECT_TRUE(check(d).isEmpty());

  // With a null argument the widgets are written into a new element, which belongs to the caller
  // and is freed at the end of the test.
  l_xml2_el_firma_azm *out = d.syncWidgets2XML(nullptr);
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out->text, "Teilzeit");
  EXPECT_STREQ(out->sa, "1");
  EXPECT_STREQ(out->sa_std, "0.01");
  EXPECT_STREQ(out->so, "0");
  // The hours of a free day are left out altogether: the pointer is null, not an empty text.
  EXPECT_EQ(out->so_std, nullptr);
  l_xml2_el_firma_azm_free(out);
}

TEST_F(Azm, ReadOnlyShowsOnlyClose) {
  l_xml2_el_firma_azm *m = addModel("0001");
  kesa.setReadOnly(true);
  tevqKesaAzm d(nullptr, &kesa, m);
  ASSERT_TRUE(d.isConstructed());
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Arbeitszeitmodell"));
  // In the read-only editor the button does not exist at all, so code using cancelButton() must
  // expect null.
  EXPECT_EQ(d.cancelButton(), nullptr);
  // The button text may contain the '&' that marks its shortcut letter, so it is removed before
  // comparing.
  EXPECT_EQ(d.okButton()->text().remove(QLatin1Char('&')), QStringLiteral("Schließen"));
  EXPECT_FALSE(ke_can_change(d.textField()));
  EXPECT_FALSE(ke_can_change(d.dayKindBox(0)));
  EXPECT_FALSE(ke_can_change(d.hoursField(0)));
  // Stored with a point, shown with a decimal comma: "8.00" becomes "8,00".
  EXPECT_EQ(d.hoursField(0)->text(), QStringLiteral("8,00"));
  ASSERT_TRUE(ke_to_front(&d));
  ke_person_click(&d, QStringLiteral("Schließen"));
  EXPECT_EQ(d.result(), QDialog::Rejected);
  // The edit step writes nothing back and saves nothing, even where the
  // dialog's run were to report it taken.
  answers.run([](QDialog *dlg) {
    EXPECT_TRUE(ke_person_show(dlg));
    ke_person_click(dlg, QStringLiteral("Schließen"));
    // 1 equals QDialog::Accepted, so the edit step cannot rely on the dialog's result and has to
    // respect the read-only state itself.
    return 1;
  });
  EXPECT_FALSE(tevqKesaAzmEdit(nullptr, &kesa, m));
  EXPECT_TRUE(kesa.firmaSaves.empty());
}

TEST_F(Azm, FreeNumbers) {
  // An empty list starts at "0001". With 0001 and 0003 taken, the lowest gap is used, giving
  // "0002" and not "0004".
  EXPECT_EQ(tevqKesaAzmFreeNr(company.firma()->azm_list), "0001");
  addModel("0001");
  addModel("0003");
  EXPECT_EQ(tevqKesaAzmFreeNr(company.firma()->azm_list), "0002");
}

TEST_F(Azm, NewModelIsAppendedAndSaved) {
  addModel("0001");
  answers.run([](QDialog *dlg) {
    // The cast is unchecked, so this script relies on the editor being the next dialog that opens.
    auto *d = static_cast<tevqKesaAzm *>(dlg);
    d->textField()->setVal("Minijob");
    d->methodBox()->setCurrentItem(0);
    // With all seven days free no hours are required, so the description and the method are enough
    // to pass the check.
    for (int i = 0; i < tevqKesaAzm::kDays; ++i) d->dayKindBox(i)->setCurrentItem(0);
    EXPECT_TRUE(ke_person_show(d));
    ke_person_click(d, QStringLiteral("Übernehmen"));
    d->hide();
    return d->result();
  });
  ASSERT_TRUE(tevqKesaAzmNew(nullptr, &kesa));
  EXPECT_EQ(kesa.firmaSaves.size(), 1u);
  ASSERT_EQ(tev_xml2_el_list_count(company.firma()->azm_list), 2);
  // The new model has to be the second element, behind 0001. The count asserted above ensures that
  // next is not null.
  auto *m = static_cast<l_xml2_el_firma_azm *>(company.firma()->azm_list->next->v);
  EXPECT_STREQ(m->nr, "0002");
  EXPECT_STREQ(m->text, "Minijob");
  // The first entry of the box has index 0 but is stored as "1".
  EXPECT_STREQ(m->methode, "1");

  answers.answer(0);  // cancelled: nothing added, nothing saved
  EXPECT_FALSE(tevqKesaAzmNew(nullptr, &kesa));
  EXPECT_EQ(tev_xml2_el_list_count(company.firma()->azm_list), 2);
  EXPECT_EQ(kesa.firmaSaves.size(), 1u);
}

}  // namespace

namespace {

// The company window's page of the models opens this editor once installed.
TEST_F(Azm, CompanyPageUsesTheEditor) {
  // The editor is installed for all company windows, not just for one object; the reset at the end
  // keeps it from leaking into other tests.
  tevqKesaAzmInstallEditor();
  tevqKesaFirma w(nullptr, &kesa);
  ASSERT_TRUE(w.isOk());
  tevqKesaFirmaListPage *page = w.listPage("AZM_LIST:AZM");
  ASSERT_NE(page, nullptr);
  answers.run([](QDialog *dlg) {
    auto *d = qobject_cast<tevqKesaAzm *>(dlg);
    // Any other dialog is cancelled, after which the page has no row and the count below fails.
    if (!d) return 0;
    EXPECT_EQ(d->windowTitle().toStdString(), "Arbeitszeitmodell (Neu)");
    EXPECT_TRUE(d->numberField()->text().isEmpty());
    d->textField()->setVal("Schicht");
    // Kind 2 also passes the check without hours; of the kinds used here only 1 demands them.
    for (int i = 0; i < tevqKesaAzm::kDays; ++i) d->dayKindBox(i)->setCurrentItem(2);
    EXPECT_TRUE(ke_person_show(d));
    ke_person_click(d, QStringLiteral("Übernehmen"));
    d->hide();
    return d->result();
  });
  ASSERT_TRUE(ke_person_show(&w));
  ke_person_bring_to_front(page);
  ke_click_button(page->newButton());
  ASSERT_EQ(answers.shown().size(), 1u);
  // "Arbeitszeitmodell" has 17 letters, so the comparison ignores the " (Neu)" behind it.
  EXPECT_EQ(answers.shown()[0].title.left(17), QStringLiteral("Arbeitszeitmodell"));
  ASSERT_EQ(page->list()->topLevelItemCount(), 1);
  // The number field was empty in the editor, so 0001 is assigned only after the model has been
  // taken.
  EXPECT_EQ(page->list()->topLevelItem(0)->text(0), QStringLiteral("0001"));
  EXPECT_EQ(page->list()->topLevelItem(0)->text(1), QStringLiteral("Schicht"));
  // Changing it shows it with its number; the number stays.
  answers.run([](QDialog *dlg) {
    auto *d = qobject_cast<tevqKesaAzm *>(dlg);
    if (!d) return 0;
    EXPECT_EQ(d->windowTitle().toStdString(), "Arbeitszeitmodell");
    EXPECT_EQ(d->numberField()->text().toStdString(), "0001");
    d->textField()->setVal("Spätschicht");
    EXPECT_TRUE(ke_person_show(d));
    ke_person_click(d, QStringLiteral("Übernehmen"));
    d->hide();
    return d->result();
  });
  // The edit button works on the current row, so the row has to be selected first.
  page->list()->setCurrentItem(page->list()->topLevelItem(0));
  ke_click_button(page->editButton());
  // The list of shown dialogs keeps growing, so the second editor brings it to 2.
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_EQ(page->list()->topLevelItem(0)->text(0), QStringLiteral("0001"));
  EXPECT_EQ(page->list()->topLevelItem(0)->text(1), QStringLiteral("Spätschicht"));
  tevqKesaFirmaAzm::setEditor(nullptr);
}

}  // namespace
