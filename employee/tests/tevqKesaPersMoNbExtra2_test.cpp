// The correction page "Extras 2": what a correction-month file leaves
// editable, the partial-retirement switch and the pension-institution choice.

#include "tevqKesaPersMoNbExtra2.h"

#include <gtest/gtest.h>

#include <memory>

#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaSpool.h"

namespace {

class MoNbExtra2 : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    kesa.setCurrent(100, 2025, 2);
    kesa.setGlobals(globals.globals());
    kesa.setCurrentFirma(company.firma());
    for (const char *m : {"atz", "vk", "foesj", "lkk", "stunden", "ak", "umlage_besonderheiten"})
      kesa.setModule(m, true);
    p = company.addEmployee(1, "Albers", "Anna");
    ke_xml_set_text(&p->vk, "042");  // not among the company's institutions
    pu.pnr = 1;
    pu.type = SPOOL_FT_PERSONAL;
    pu.p = p;
  }
  void open() {
    sub = std::make_unique<tevqKesaPersTab2Sub>(nullptr, &kesa);
    page = new tevqKesaPersMoNbExtra2(sub.get(), &kesa);
    bool fail = false;
    emit sub->syncXML2Widgets(&pu, fail);
    EXPECT_FALSE(fail);
  }
  l_xml2_el_personal *writeBack() {
    auto *out = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    pers_userdata wb = pu;
    wb.p = out;
    bool fail = false;
    emit sub->syncWidgets2XML(&wb, fail);
    EXPECT_FALSE(fail);
    return out;
  }

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Muster GmbH"};
  KeErrMessages errs{ke_gui_app()};
  KeScriptedAnswers answers;
  l_xml2_el_personal *p = nullptr;
  pers_userdata pu;
  std::unique_ptr<tevqKesaPersTab2Sub> sub;
  tevqKesaPersMoNbExtra2 *page = nullptr;  // owned by sub
};

TEST_F(MoNbExtra2, CorrectionFileLeavesItsFieldsEditable) {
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
  for (const auto &c : cases) EXPECT_EQ(page->widget(c.key)->isEnabled(), c.enabled) << c.key;
}

TEST_F(MoNbExtra2, PartialRetirementSwitchAndKeptInstitution) {
  open();
  auto *atz = qobject_cast<tevqKesaCheckBox *>(page->widget(":cb_atz"));
  ASSERT_NE(atz, nullptr);
  EXPECT_FALSE(page->widget(":le_atz_p_rente")->isEnabled());
  EXPECT_FALSE(page->widget(":cb_atz_fl_atz_ruhe")->isEnabled());
  atz->click();
  EXPECT_TRUE(page->widget(":le_atz_p_rente")->isEnabled());
  EXPECT_TRUE(page->widget(":cb_atz_fl_atz_ruhe")->isEnabled());

  emit kesa.firmaChanged(0);
  l_xml2_el_personal *out = writeBack();
  EXPECT_STREQ(out->vk, "042");
  l_xml2_el_personal_free(out);
}

}  // namespace
