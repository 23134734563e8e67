// The master-data extras page: groups by module, the garnishment and
// partial-retirement enabling, the cost-centre combo with its creation
// question, and values kept by hidden groups.

#include "tevqKesaPersStammExtra.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "ke_by_hand.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_pers_page_test.h"
#include "ke_scripted_answers.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "tev_xml2_desc.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaKost.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersAbsentFields.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaSpool.h"

namespace {

// Opens the extras page with chosen modules on or off and checks which groups appear, which fields
// enable each other and what reaches the record. The fixture fills company lists and record fields
// that belong together, but leaves the modules to the tests, which must set them before open().
// Questions and the cost-centre editor are answered by scripted replies queued before the input
// that triggers them. Hidden groups and refilled combos are judged by writing back and comparing
// with the stored values.
const char *const kExtraModules[] = {"bs", "kost", "url", "pf", "atz", "vk", "abschlag", "rdat"};

// A null text makes a cost centre without a name, which the combo leaves out.
void addKost(l_xml2_el_firma *f, const char *kost, const char *text) {
  auto *k = static_cast<l_xml2_el_firma_kost *>(l_xml2_el_firma_kost_new(nullptr, nullptr));
  ke_xml_set_text(&k->kost, kost);
  ke_xml_set_text(&k->text, text);
  tev_xml2_el_list_append(&f->kost_list, k);
}

class StammExtra : public KePersPageTest<tevqKesaPersStammExtra> {
 protected:
  void SetUp() override {
    setUpEmployee(2025, 2);
    addKost(company.firma(), "K1", "Verwaltung");
    addKost(company.firma(), "K2", nullptr);  // no name: not offered
    auto *bs = static_cast<l_xml2_el_firma_bs *>(l_xml2_el_firma_bs_new(nullptr, nullptr));
    ke_xml_set_text(&bs->nr, "1");
    ke_xml_set_text(&bs->name, "Werk Nord");
    tev_xml2_el_list_append(&company.firma()->bs_list, bs);
    // The company lists this establishment as "1", the record says "001". The page has to match
    // both forms, as the cost-centre test expects "Werk Nord" to be shown.
    ke_xml_set_text(&p->bs, "001");
    ke_xml_set_text(&p->kost, "K1");
    ke_xml_set_text(&p->pf_ab_mo, "3");
    ke_xml_set_text(&p->pf_ab_year, "2025");
    ke_xml_set_text(&p->abschlag, "500.00");
    ke_xml_set_text(&p->vadat, "31.12.2024");
  }
  void modules(bool on) {
    for (const char *m : kExtraModules) kesa.setModule(m, on);
  }
  tevqKesaPersStammExtra *open() {
    openPage();
    return page;
  }
  // The cost-centre field typed and left.
  void typeKost(const char *text) {
    auto *le = w<tevqKesaLineEdit>(":le_kost");
    // Key presses insert into the existing text, so the old number must go first.
    le->clear();
    QTest::keyClicks(le, QString::fromLatin1(text));
    // Sent by hand, because the typing alone does not move the focus out of the field.
    emit le->leaveChanged();
  }
};

// Hiding a group must not cost the record its values: with all the listed modules off, what is
// written back equals what was stored.
TEST_F(StammExtra, GroupsFollowTheirModulesAndHiddenOnesKeepTheirValues) {
  modules(false);
  open();
  EXPECT_FALSE(page->anyModuleFieldGroupActive());
  EXPECT_TRUE(page->widget(":le_abschlag")->isHidden());
  l_xml2_el_personal *out = writeBack();
  for (const char *tag : {"BS", "KOST", "PF_AB_MO", "PF_AB_YEAR", "ABSCHLAG", "VADAT", "U_LJ"}) {
    // Yields the place of the tag's text inside the record. A null result means an unknown tag and
    // ends the test; the text itself may be null, and two null texts count as equal.
    char **a = tevqKesaPersAbsentFields::field(p, tag);
    char **b = tevqKesaPersAbsentFields::field(out, tag);
    ASSERT_TRUE(a && b) << tag;
    EXPECT_STREQ(*a, *b) << tag;
  }
  l_xml2_el_personal_free(out);

  // "abschlag" and "url" on: in creation order from row 10, 10 pixels apart.
  kesa.setModule("abschlag", true);
  // Switched on after "abschlag" yet expected above it: the position follows the order in which
  // the page creates its groups, not the order of switching on.
  kesa.setModule("url", true);
  open();
  EXPECT_TRUE(page->anyModuleFieldGroupActive());
  EXPECT_FALSE(page->widget(":le_url_lj")->isHidden());
  EXPECT_FALSE(page->widget(":le_abschlag")->isHidden());
  EXPECT_TRUE(page->widget(":le_kost")->isHidden());
  EXPECT_LT(page->widget(":le_url_lj")->y(), page->widget(":le_abschlag")->y());
  // The visible groups close up to the top and leave no gap for the hidden ones.
  EXPECT_LT(page->widget(":le_url_vj")->y(), 60);
}

TEST_F(StammExtra, GarnishmentAndPartialRetirementEnabling) {
  modules(true);
  open();
  auto *unterhalt = w<tevqKesaCheckBox>(":cb_pf_fl_unterhalt");
  auto *insolvenz = w<tevqKesaCheckBox>(":cb_pf_fl_vinsolvenz");
  // One digit per key in the order listed, 1 for enabled. After ticking maintenance, "100101"
  // reads: net amount on, :cbx_pf_up and :le_pf_schuld off, its own box on, the insolvency box
  // off, the month still on.
  auto state = [this]() {
    std::string s;
    for (const char *k : {":le_pf_unterhalt_vnetto", ":cbx_pf_up", ":le_pf_schuld",
                          ":cb_pf_fl_unterhalt", ":cb_pf_fl_vinsolvenz", ":le_pf_ab_mo"})
      s += page->widget(k)->isEnabled() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(state(), "011111");
  unterhalt->click();
  EXPECT_EQ(state(), "100101");
  // Needed before the next click: each of the two boxes disables the other while it is ticked, and
  // click() on a disabled box does nothing.
  unterhalt->click();
  insolvenz->click();
  EXPECT_EQ(state(), "010011");

  auto *atz = w<tevqKesaCheckBox>(":cb_atz");
  EXPECT_FALSE(page->widget(":le_atz_p_rente")->isEnabled());
  EXPECT_FALSE(page->widget(":cb_atz_fl_atz_ruhe")->isEnabled());
  atz->click();
  EXPECT_TRUE(page->widget(":le_atz_p_rente")->isEnabled());
  EXPECT_TRUE(page->widget(":cb_atz_fl_atz_ruhe")->isEnabled());

  // Field validators: month 13 and year 2023 are refused.
  w<tevqKesaLineEdit>(":le_atz_p_rente")->setVal("");
  for (auto [key, val] : {std::pair{":le_pf_ab_mo", "13"}, std::pair{":le_pf_ab_year", "2023"}}) {
    // Opened anew for each pair, so the refused month cannot be the reason why the year fails.
    open();
    w<tevqKesaLineEdit>(key)->setVal(val);
    bool fail = false;
    emit sub->validate(fail);
    EXPECT_TRUE(fail) << key;
  }
}

// Walks through the outcomes for a typed number: unknown and declined, known but nameless, unknown
// and created, and unknown with the question turned off.
TEST_F(StammExtra, CostCentreComboAndTheCreationQuestion) {
  modules(true);
  open();
  auto *cbx = page->kostBox();
  EXPECT_EQ(cbx->getKeyItem("K2"), nullptr);
  EXPECT_NE(cbx->getKeyItem("K1"), nullptr);
  EXPECT_TRUE(cbx->currentText().contains(QStringLiteral("Verwaltung")));

  // An unknown number: the question; "Nein" keeps the number, combo empty.
  answers.press(QStringLiteral("Nein"));
  // The field turns the input into capitals, so the question and the record show "NEU9".
  typeKost("neu9");
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Die Kostenstelle 'NEU9'")));
  EXPECT_EQ(page->kostField()->valLatin1(), "NEU9");
  EXPECT_TRUE(cbx->currentText().trimmed().isEmpty());
  // The number comes from the text field and not from the combo, which is empty at this point.
  l_xml2_el_personal *out = writeBack();
  EXPECT_STREQ(out->kost, "NEU9");
  l_xml2_el_personal_free(out);

  // A number the company has without a name is never offered for creation.
  typeKost("K2");
  EXPECT_EQ(answers.shown().size(), 1u);

  // "Ja, anlegen": the editor makes it, the company is written, the combo shows it.
  answers.press(QStringLiteral("Ja, anlegen")).run([](QDialog *d) {
    auto *kost = qobject_cast<tevqKesaKost *>(d);
    // EXPECT with an early return, because ASSERT needs a function returning void and this lambda
    // returns the dialog's result.
    EXPECT_NE(kost, nullptr);
    if (!kost) return 0;
    // The editor opens with the typed number already filled in.
    EXPECT_EQ(kost->numberField()->valLatin1(), "K3");
    kost->textField()->setVal("Vertrieb");
    kost->okButton()->click();
    return kost->result();
  });
  typeKost("K3");
  // A single entry also proves that the declined "NEU9" and the nameless "K2" did not write the
  // company.
  EXPECT_EQ(kesa.firmaSaves, (std::vector<int>{0}));
  EXPECT_TRUE(cbx->currentText().contains(QStringLiteral("Vertrieb")));
  EXPECT_EQ(page->kostField()->valLatin1(), "K3");
  // The establishment choice survived the refill.
  EXPECT_TRUE(w<tevqKesaComboBox>(":cbx_bs")->currentText().contains(QStringLiteral("Werk Nord")));

  // FL_IN_NO_ASK_KOST "1": no question.
  ke_xml_config *cfg = kesa.defaultConfig();
  ke_xml_set_text(&cfg->fl_in_no_ask_kost, "1");
  // The page is not opened again, so it has to look at the setting when the question is due, not
  // when it is built.
  kesa.replaceConfig(cfg);
  const size_t shown = answers.shown().size();
  typeKost("K4");
  EXPECT_EQ(answers.shown().size(), shown);
  EXPECT_TRUE(cbx->currentText().trimmed().isEmpty());
}

TEST_F(StammExtra, ReadOnlyRulesAndRecalculationFiles) {
  modules(true);
  ke_xml_set_text(&p->is_del, "1");
  open();
  EXPECT_TRUE(page->readOnly());
  // Cleared so that the deleted state does not hide the effect of the file type.
  ke_xml_set_text(&p->is_del, nullptr);
  pu.type = SPOOL_FT_PERSONAL_NACH;
  open();
  EXPECT_FALSE(page->readOnly());
  EXPECT_FALSE(ke_can_change(page->widget(":le_abschlag")));
  pu.type = SPOOL_FT_PERSONAL;
  // Under plenk, root gets a read-only page; taking root away makes it editable again.
  kesa.setPlenk(true);
  kesa.setRoot(true);
  open();
  EXPECT_TRUE(page->readOnly());
  kesa.setRoot(false);
  open();
  EXPECT_FALSE(page->readOnly());  // a restricted user edits it
}

// The combos are refilled on firmaChanged, and the choices for vk, establishment and cost centre
// must come through unchanged.
TEST_F(StammExtra, ChoicesSurviveACompanyChangeAndHolidayFiguresAreAnnounced) {
  auto *bv = static_cast<l_xml2_el_firma_bv *>(l_xml2_el_firma_bv_new(nullptr, nullptr));
  ke_xml_set_text(&bv->nr, "005");
  tev_xml2_el_list_append(&company.firma()->bv_list, bv);
  ke_xml_set_text(&p->vk, "005");
  modules(true);
  open();
  EXPECT_STREQ(page->keptVk(), "005");
  emit kesa.firmaChanged(0);
  l_xml2_el_personal *out = writeBack();
  EXPECT_STREQ(out->vk, "005");
  EXPECT_STREQ(out->bs, "001");
  EXPECT_STREQ(out->kost, "K1");
  l_xml2_el_personal_free(out);
  EXPECT_TRUE(page->kostBox()->currentText().contains(QStringLiteral("Verwaltung")));

  std::vector<double> got;
  QObject::connect(&kesa, &tevqKesaIf::modInfo,
                   [&](tevq_kesa_mod_info kind, const QWidget *w, void *data) {
                     if (kind != TEVQ_KESA_MOD_INFO_URLAUB) return;
                     EXPECT_EQ(w, sub.get());
                     auto *d = static_cast<const double *>(data);
                     // Copied while the signal is being handled, since the three figures are
                     // reached only through the bare pointer passed along with it.
                     got.assign(d, d + 3);
                   });
  auto *lj = w<tevqKesaLineEdit>(":le_url_lj");
  lj->setVal("28.50");
  // The announcement hangs on leaving the field; the first figure is the 28.50 just entered.
  emit lj->leaveChanged();
  EXPECT_EQ(got, (std::vector<double>{28.5, 0.0, 2.0}));
}

}  // namespace
