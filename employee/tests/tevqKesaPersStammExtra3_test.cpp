// The master-data page "Extras 3": the levy master switch and its flags,
// the working-time-model combo across a company change, correction files.

#include "tevqKesaPersStammExtra3.h"

#include <gtest/gtest.h>

#include <memory>

#include "ke_by_hand.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_pers_page_test.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "tev_xml2_desc.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaSpool.h"

namespace {

// Checks a master-data page whose three levy flags depend on a master switch and whose
// working-time combo is filled from the company. The fixture puts model "0001" into the company
// before a page is opened; tests then change the record, open the page and compare what is written
// back. Stored values have to survive both a model the company does not list and a refill of the
// combo while the page is open.
void extra3AddAzm(l_xml2_el_firma *f, const char *nr, const char *text) {
  auto *a = static_cast<l_xml2_el_firma_azm *>(l_xml2_el_firma_azm_new(nullptr, nullptr));
  ke_xml_set_text(&a->nr, nr);
  ke_xml_set_text(&a->text, text);
  tev_xml2_el_list_append(&f->azm_list, a);
}

class StammExtra3 : public KePersPageTest<tevqKesaPersStammExtra3> {
 protected:
  void SetUp() override {
    setUpEmployee(2025, 2);
    for (const char *m : {"sonder", "azm", "umlage_besonderheiten"}) kesa.setModule(m, true);
    extra3AddAzm(company.firma(), "0001", "Vollzeit");
  }
  void open() { openPage(); }
};

// One stored flag is enough to tick the master and enable all three flags. Switching the master
// off clears and disables them.
TEST_F(StammExtra3, LevyMasterSwitchClearsItsFlags) {
  ke_xml_set_text(&p->fl_uml_bes_u2, "on");
  open();
  EXPECT_TRUE(page->levyMaster()->isChecked());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(page->levyFlag(i)->isEnabled()) << i;
  page->levyMaster()->click();  // off
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(page->levyFlag(i)->isChecked()) << i;
    EXPECT_FALSE(page->levyFlag(i)->isEnabled()) << i;
  }
  l_xml2_el_personal *out = writeBack();
  // Flags the record never had stay absent (that is "off").
  EXPECT_STREQ(out->fl_uml_bes_u2, "off");
  // Accepts a missing text as well as "off"; only "on" would be wrong.
  EXPECT_FALSE(ke_xml_same_text(out->fl_uml_bes_u1, "on"));
  EXPECT_FALSE(ke_xml_same_text(out->fl_uml_bes_insolvenz, "on"));
  l_xml2_el_personal_free(out);

  // Master off from the start: flags disabled, stored values unchanged.
  ke_xml_set_text(&p->fl_uml_bes_u2, "off");
  open();
  EXPECT_FALSE(page->levyMaster()->isChecked());
  EXPECT_FALSE(page->levyFlag(1)->isEnabled());
  out = writeBack();
  EXPECT_STREQ(out->fl_uml_bes_u2, "off");
  // Stricter than above: with the master untouched, a flag missing from the record must not be
  // written as "off".
  EXPECT_EQ(out->fl_uml_bes_u1, nullptr);
  l_xml2_el_personal_free(out);
}

TEST_F(StammExtra3, WorkingTimeModelKeptAcrossCompanyChange) {
  // SetUp adds only "0001", so the combo has no entry for this number and the page must keep it by
  // itself.
  ke_xml_set_text(&p->azm, "0009");  // a model the company no longer has
  open();
  l_xml2_el_personal *out = writeBack();
  EXPECT_STREQ(out->azm, "0009");
  l_xml2_el_personal_free(out);

  ke_xml_set_text(&p->azm, "0001");
  open();
  // Added after open(), so the combo can know "0002" only if firmaChanged makes it read the list
  // again. The selected "0001" has to outlast that refill.
  extra3AddAzm(company.firma(), "0002", "Teilzeit");
  emit kesa.firmaChanged(0);
  auto *cbx = qobject_cast<tevqKesaComboBox *>(page->widget(":cbx_azm"));
  ASSERT_NE(cbx, nullptr);
  EXPECT_NE(cbx->getKeyItem("0002"), nullptr);
  out = writeBack();
  EXPECT_STREQ(out->azm, "0001");
  l_xml2_el_personal_free(out);
}

TEST_F(StammExtra3, CorrectionFileAndPlenkRules) {
  // The file type locks single widgets, while full access under plenk turns the whole page
  // read-only.
  pu.type = SPOOL_FT_PERSONAL_NACH;
  open();
  EXPECT_FALSE(page->readOnly());
  EXPECT_FALSE(ke_can_change(page->widget(":le_sonder1")));
  EXPECT_FALSE(ke_can_change(page->widget(":cbx_azm")));
  // Back to the normal file type, so the second rule is tested without the first.
  pu.type = SPOOL_FT_PERSONAL;
  kesa.setPlenk(true);
  kesa.setPermitted(TEVQ_KESA_PERM_RESTRICTED, false);  // full access
  open();
  EXPECT_TRUE(page->readOnly());
}

}  // namespace
