// The master-data page "Extras 2": carry-forward button and copy, the
// voluntary-year question, field limits, read-only rules and values that
// the lists do not know.

#include "tevqKesaPersStammExtra2.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>
#include <utility>
#include <vector>

#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_pers_page_test.h"
#include "ke_scripted_answers.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "ke_xml_vw.h"
#include "pers_userdata.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersDorvin.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaSpool.h"
#include "ke_by_hand.h"

namespace {

// Exercises one page of an employee's master data from the outside: a test prepares the record and
// the kesa settings, opens the page, operates its widgets by key string and checks a record
// written back. Settings come before open(), and a test that needs other ones opens the page
// again. The carry-forward editor and the import functions are replaced by plain functions that
// talk to the tests through two globals. They are registered statically, not per page, so they
// have to be taken out again: the editor in TearDown, the import functions at the end of their
// test.
const char *const kExtra2TestModules[] = {"bula", "vw", "st_b", "foesj", "lkk", "stunden",
                                          "saison", "ak"};

// Edits the copy it is handed, or a new element when the record has no carry-forward values yet,
// and reports success with 1. The fixed "12.34" is what the test later looks for in the
// written-back record.
int extra2TestVwEditor(QWidget *, tevqKesaIf *, l_xml2_el_personal_vw *copy,
                       l_xml2_el_personal_vw **out) {
  *out = copy ? copy
              : static_cast<l_xml2_el_personal_vw *>(l_xml2_el_personal_vw_new(nullptr, nullptr));
  ke_xml_set_text(&(*out)->lj_ak, "12.34");
  return 1;
}

// The customer import's functions as the tests register them.
std::vector<std::pair<int, const tevqKesaXml *>> extra2TestLocks;
long extra2TestPnr = 0;
// Only records the calls, so a test can check the last state that was asked for.
void extra2TestLock(int state, tevqKesaXml *binder, const char *) {
  extra2TestLocks.emplace_back(state, binder);
}
// On cancel it returns 0 and leaves *out untouched.
int extra2TestPnrDialog(QWidget *, long, long *out) {
  if (!extra2TestPnr) return 0;
  *out = extra2TestPnr;
  return 1;
}

class StammExtra2 : public KePersPageTest<tevqKesaPersStammExtra2> {
 protected:
  void SetUp() override {
    setUpEmployee(2025, 2);
    // The modules are on before any page is opened; a test that needs a further one switches it on
    // itself ahead of open().
    for (const char *m : kExtra2TestModules) kesa.setModule(m, true);
    ke_xml_set_text(&p->fl_foesj, "on");
    ke_xml_set_text(&p->fl_foesj_av_bez, "on");
    ke_xml_set_text(&p->pfkk, "777");
  }
  void TearDown() override { tevqKesaPersStammExtra2::setVwEditor(nullptr); }
  void open() { openPage(); }
  QString vwCaption() { return w<QPushButton>(":pb_vw")->text(); }
};

// The caption follows the page's working copy, not the record: after the editor returns it reads
// "ändern" although p->vw is still null.
TEST_F(StammExtra2, CarryForwardButtonCaptionAndCopy) {
  open();
  EXPECT_EQ(vwCaption(), QStringLiteral("Vortragswerte anlegen"));
  tevqKesaPersStammExtra2::setVwEditor(extra2TestVwEditor);
  w<QPushButton>(":pb_vw")->click();
  EXPECT_EQ(vwCaption(), QStringLiteral("Vortragswerte ändern"));
  EXPECT_EQ(p->vw, nullptr);  // reaches the record only when written back
  l_xml2_el_personal *out = writeBack();
  ASSERT_NE(out->vw, nullptr);
  EXPECT_STREQ(out->vw->lj_ak, "12.34");

  // Read-only with carry-forward values: the button still opens them.
  l_xml2_el_personal_vw_free(p->vw);
  p->vw = out->vw;
  // p owns the element from here on. Left in place, the pointer would let the release of out free
  // the values that p still uses.
  out->vw = nullptr;
  l_xml2_el_personal_free(out);
  // A deleted employee makes the page read-only, yet the button has to stay enabled as the only
  // way to look at the values.
  ke_xml_set_text(&p->is_del, "1");
  open();
  EXPECT_TRUE(page->readOnly());
  EXPECT_EQ(vwCaption(), QStringLiteral("Vortragswerte ansehen"));
  EXPECT_TRUE(w<QPushButton>(":pb_vw")->isEnabled());
  EXPECT_FALSE(ke_can_change(w<tevqKesaCheckBox>(":cb_saison_fl_saison")));
}

// The question comes only when the main box is switched off while the dependent box is ticked and
// the input helpers are not disabled.
TEST_F(StammExtra2, VoluntaryYearQuestion) {
  const struct {
    const char *name;
    bool dependentOn;
    bool advOff;
    const char *press;  // null: no question expected
    bool foesjAfter, dependentAfter;
  } cases[] = {
      {"cancel restores", true, false, "Abbrechen", true, true},
      {"yes clears", true, false, "Ja, Felder ändern", false, false},
      {"dependent already off", false, false, nullptr, false, false},
      {"input helpers off", true, true, nullptr, false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing is written back into p, so fl_foesj stays "on" from SetUp and in each case the click
    // switches the main box off.
    ke_xml_set_text(&p->fl_foesj_av_bez, c.dependentOn ? "on" : "off");
    ke_xml_set_text(&kesa.config()->fl_in_dis_adv_input, c.advOff ? "1" : nullptr);
    open();
    // The list of shown questions grows over all cases, hence the comparison with a count taken
    // before the click.
    const size_t before = answers.shown().size();
    // The second button ("Ja, Felder ändern") ends the question with 11.
    if (c.press && std::string(c.press) == "Abbrechen") answers.press(QStringLiteral("Abbrechen"));
    if (c.press && std::string(c.press) != "Abbrechen") answers.answer(11);
    w<tevqKesaCheckBox>(":cb_foesj_fl_foesj")->click();
    ASSERT_EQ(answers.shown().size(), before + (c.press ? 1 : 0));
    if (c.press)
      EXPECT_TRUE(answers.shown().back().text.contains(QStringLiteral("FSJ/FÖJ/BUFDI direkt")));
    EXPECT_EQ(w<tevqKesaCheckBox>(":cb_foesj_fl_foesj")->isChecked(), c.foesjAfter);
    // Ticked and enabled are separate: with the helpers off the dependent box keeps its tick but
    // is disabled, because its enabling follows the main box alone.
    auto *dep = w<tevqKesaCheckBox>(":cb_foesj_fl_foesj_av_bez");
    EXPECT_EQ(dep->isChecked(), c.dependentAfter);
    EXPECT_EQ(dep->isEnabled(), c.foesjAfter);
  }
  // The new-employee wizard takes the change without asking.
  ke_xml_set_text(&kesa.config()->fl_in_dis_adv_input, nullptr);
  ke_xml_set_text(&p->fl_foesj_av_bez, "on");
  // The cast gives the null pointer the wizard's type and so picks that constructor. The record is
  // loaded by hand below, as openPage() is not used here.
  auto wizardPage = std::make_unique<tevqKesaPersStammExtra2>(
      static_cast<tevqKesaPersNew *>(nullptr), &kesa);
  page = wizardPage.get();
  bool fail = false;
  page->syncXML2Widgets(&pu, fail);
  const size_t before = answers.shown().size();
  w<tevqKesaCheckBox>(":cb_foesj_fl_foesj")->click();
  EXPECT_EQ(answers.shown().size(), before);
  EXPECT_FALSE(w<tevqKesaCheckBox>(":cb_foesj_fl_foesj_av_bez")->isChecked());
}

// Each pair holds the highest accepted value and the first refused one, for example 24 and 25
// hours a day.
TEST_F(StammExtra2, FieldLimits) {
  const struct {
    const char *field, *text;
    bool fails;
  } cases[] = {
      {":le_b_sttg", "360", false},        {":le_b_sttg", "361", true},
      {":le_stunden_tag", "24", false},    {":le_stunden_tag", "25", true},
      {":le_stunden_woche", "168", false}, {":le_stunden_woche", "169", true},
      {":le_stunden_monat", "744", false}, {":le_stunden_monat", "745", true},
      {":le_tage_monat", "30", false},     {":le_tage_monat", "31", true},
  };
  open();
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.text);
    // A fresh page for each row: validation covers the whole page, so a 361 left in :le_b_sttg
    // would also make the valid 24 of the next row fail.
    open();
    w<tevqKesaLineEdit>(c.field)->setText(QString::fromLatin1(c.text));
    bool fail = false;
    emit sub->validate(fail);
    EXPECT_EQ(fail, c.fails);
  }
}

// With plenk on, the page is read-only for root and for a user without the restricted permission;
// with plenk off neither setting matters.
TEST_F(StammExtra2, ReadOnlyRulesAndCorrectionFiles) {
  const struct {
    bool plenk, root, restricted, readOnly;
  } cases[] = {
      {false, true, false, false},  // no plenk company: no rule
      {true, true, true, true},     // built-in administrator
      {true, false, false, true},   // full access
      {true, false, true, false},   // restricted access edits
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.plenk << c.root << c.restricted);
    kesa.setPlenk(c.plenk);
    kesa.setRoot(c.root);
    kesa.setPermitted(TEVQ_KESA_PERM_RESTRICTED, c.restricted);
    open();
    EXPECT_EQ(page->readOnly(), c.readOnly);
  }
  // Plenk is off again, so what follows shows the effect of the file type alone.
  kesa.setPlenk(false);
  // In a correction file the page does not call itself read-only; its widgets are locked one by
  // one instead.
  pu.type = SPOOL_FT_PERSONAL_NACH;
  open();
  EXPECT_FALSE(page->readOnly());
  for (const char *key : {":cbx_sv_bula", ":le_b_sttg", ":cb_foesj_fl_foesj", ":cbx_lkk_uml_kk",
                          ":le_stunden_monat", ":cb_fl_ak_disable", ":pb_vw"})
    EXPECT_FALSE(ke_can_change(page->widget(key))) << key;
}

// The record holds "777" from SetUp. Opening and writing back without touching the combo must not
// empty it.
TEST_F(StammExtra2, UnknownLevyInsurerIsKept) {
  open();
  l_xml2_el_personal *out = writeBack();
  EXPECT_STREQ(out->pfkk, "777");
  l_xml2_el_personal_free(out);
}

TEST_F(StammExtra2, CustomerNumberTakenOverLocksTheImportedFields) {
  kesa.setModule("kunde_quellmark", true);
  open();
  std::vector<bool> reported;
  // Passes on only the import message that comes without a widget and with data, which is then
  // read as a bool.
  QObject::connect(&kesa, &tevqKesaIf::modInfo, page,
                   [&reported](tevq_kesa_mod_info k, const QWidget *w, void *data) {
                     if (k == TEVQ_KESA_MOD_INFO_DORVIN_IMP && !w && data)
                       reported.push_back(*static_cast<bool *>(data));
                   });
  auto *field = w<tevqKesaLineEdit>(":le_kunde_quellmark_dorvin_pnr");
  auto *button = w<QPushButton>(":pb_kunde_quellmark_dorvin_pnr");
  // Without the import layer the dialog says so and nothing changes.
  const size_t before = answers.shown().size();
  button->click();
  ASSERT_EQ(answers.shown().size(), before + 1);
  EXPECT_TRUE(answers.shown().back().text.contains(QStringLiteral("nicht enthalten")));
  EXPECT_TRUE(reported.empty());

  // Only the lock function is given; the number dialog is registered separately.
  tevqKesaPersDorvin::install(nullptr, extra2TestLock);
  tevqKesaPersDorvin::installPnrDialog(extra2TestPnrDialog);
  extra2TestLocks.clear();
  extra2TestPnr = 0;  // cancelled
  button->click();
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(extra2TestLocks.empty());
  // 4711 is filled up with zeros to six digits, so field and record hold "004711".
  extra2TestPnr = 4711;
  button->click();
  EXPECT_EQ(field->text(), QStringLiteral("004711"));
  EXPECT_EQ(reported, std::vector<bool>{true});
  // Has to stop the test here, since back() on an empty vector is undefined.
  ASSERT_FALSE(extra2TestLocks.empty());
  EXPECT_EQ(extra2TestLocks.back().first, 3);  // this page's fields disabled
  l_xml2_el_personal *out = writeBack();
  EXPECT_STREQ(out->kunde_quellmark_dorvin_pnr, "004711");
  l_xml2_el_personal_free(out);
  // TearDown resets only the editor, so these two are removed here.
  tevqKesaPersDorvin::install(nullptr, nullptr);
  tevqKesaPersDorvin::installPnrDialog(nullptr);
}

}  // namespace
