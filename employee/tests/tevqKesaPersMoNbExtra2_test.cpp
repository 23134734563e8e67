// The correction page "Extras 2": what a correction-month file leaves
// editable, the partial-retirement switch and the pension-institution choice.

#include "tevqKesaPersMoNbExtra2.h"

#include <gtest/gtest.h>

#include <memory>

#include "ke_by_hand.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_pers_page_test.h"
#include "ke_scripted_answers.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaSpool.h"

namespace {

// Opens the correction page for February 2025 with the modules of its field groups switched on, so
// that the fields the tests look up are there.
class MoNbExtra2 : public KePersPageTest<tevqKesaPersMoNbExtra2> {
 protected:
  void SetUp() override {
    setUpEmployee(2025, 2);
    for (const char *m : {"atz", "vk", "foesj", "lkk", "stunden", "ak", "umlage_besonderheiten"})
      kesa.setModule(m, true);
    ke_xml_set_text(&p->vk, "042");  // not among the company's institutions
  }
  void open() { openPage(); }
};

TEST_F(MoNbExtra2, CorrectionFileLeavesItsFieldsEditable) {
  // Partial retirement has to be on in the record: without it the dependent fields are disabled,
  // as the next test shows, and the checks on them here would fail.
  ke_xml_set_text(&p->kz_atz, "on");
  pu.type = SPOOL_FT_PERSONAL_NACH;
  open();
  const struct {
    const char *key;
    bool enabled;
  } cases[] = {
      {":cbx_vk_vk", true},          {":cb_vk_fl_fz", true},        {":cb_atz", true},
      {":le_atz_p_aufstock", true},  {":cb_atz_fl_atz_ruhe", true}, {":cb_foesj_fl_foesj", true},
      {":cbx_lkk_uml_kk", true},     {":le_stunden_monat", true},   {":le_tage_monat", true},
      {":cb_fl_ak_disable", true},   {":cb_umlagebes", true},       {":le_stunden_tag", false},
      {":le_stunden_woche", false},
  };
  for (const auto &c : cases) {
    // Two separate properties: the hours per day and per week refuse input, yet they still count
    // as enabled, so they are not drawn grey.
    EXPECT_EQ(ke_can_change(page->widget(c.key)), c.enabled) << c.key;
    EXPECT_TRUE(page->widget(c.key)->isEnabled()) << c.key << ": drawn greyed out";
  }
}

// The record has no partial retirement set here, so its dependent fields start out truly disabled,
// not just read-only, and one click on the switch enables them.
TEST_F(MoNbExtra2, PartialRetirementSwitchAndKeptInstitution) {
  open();
  auto *atz = qobject_cast<tevqKesaCheckBox *>(page->widget(":cb_atz"));
  ASSERT_NE(atz, nullptr);
  EXPECT_FALSE(page->widget(":le_atz_p_rente")->isEnabled());
  EXPECT_FALSE(page->widget(":cb_atz_fl_atz_ruhe")->isEnabled());
  atz->click();
  EXPECT_TRUE(page->widget(":le_atz_p_rente")->isEnabled());
  EXPECT_TRUE(page->widget(":cb_atz_fl_atz_ruhe")->isEnabled());

  // A company change is announced while the page is open. The stored "042" matches no institution
  // of the company and must still come back from the page, neither emptied nor replaced by another
  // entry.
  emit kesa.firmaChanged(0);
  l_xml2_el_personal *out = writeBack();
  EXPECT_STREQ(out->vk, "042");
  l_xml2_el_personal_free(out);
}

}  // namespace
