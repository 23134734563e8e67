// The editor of a new company cost centre and the company's pay-slip texts.

#include "tevqKesaKost.h"

#include <gtest/gtest.h>

#include <string>

#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_desc.h"
#include "tevqKesaFirmaText.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaTextEdit.h"

namespace {

// Checks two editors against one company record that already holds cost centre K1. The cost centre
// dialog gets the existing list to find duplicates and returns a separate new record, while the
// text page reads from and writes into the company record directly.
class CompanyKost : public ::testing::Test {
 protected:
  CompanyKost() {
    ke_gui_app();
    kesa.setCurrent(100, 2025, 2);
    firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
    auto *k = static_cast<l_xml2_el_firma_kost *>(l_xml2_el_firma_kost_new(nullptr, nullptr));
    ke_xml_set_text(&k->kost, "K1");
    tev_xml2_el_list_append(&firma->kost_list, k);
    kesa.setCurrentFirma(firma);
  }
  ~CompanyKost() override {
    // kesa outlives this destructor body, so it must let go of the record before that is freed.
    kesa.setCurrentFirma(nullptr);
    l_xml2_el_firma_free(firma);
  }
  keFakeKesa kesa;
  KeScriptedAnswers answers;
  l_xml2_el_firma *firma;
};

TEST_F(CompanyKost, NewCostCentreNeedsAFreeNumberAndAName) {
  tevqKesaKost dlg(&kesa, firma->kost_list, nullptr);
  ASSERT_TRUE(dlg.isOk());
  const struct {
    const char *kost, *text;
    bool refused;
  } cases[] = {
      {"", "Name", true}, {"K1", "Name", true}, {"K2", "", true}, {"K2", "Vertrieb", false}};
  for (const auto &c : cases) {
    dlg.numberField()->setVal(c.kost);
    dlg.textField()->setVal(c.text);
    // validate() returns true when the input is refused, hence the direct comparison with
    // c.refused.
    EXPECT_EQ(dlg.validate(), c.refused) << c.kost << "/" << c.text;
  }
  // The widgets still hold the last row of the table, so the accepted case has to stay last. The
  // caller owns the returned record and frees it below.
  l_xml2_el_firma_kost *k = dlg.syncWidgets2XML(nullptr);
  EXPECT_STREQ(k->kost, "K2");
  EXPECT_STREQ(k->text, "Vertrieb");
  l_xml2_el_firma_kost_free(k);
}

TEST_F(CompanyKost, CompanyTextsRoundTripWithLineBreaks) {
  ke_xml_set_text(&firma->text_st, "Frohe&tev_nl;Weihnachten");
  tevqKesaFirmaText page(nullptr, &kesa);
  bool error = false;
  page.syncXML2Widgets(firma, error);
  EXPECT_EQ(page.stField()->toPlainText(), QStringLiteral("Frohe\nWeihnachten"));
  EXPECT_TRUE(page.uField()->toPlainText().isEmpty());
  page.uField()->setPlainText(QStringLiteral("Einmal\nDanke"));
  page.stField()->clear();
  page.syncWidgets2XML(firma, error);
  EXPECT_FALSE(error);
  // A cleared field is stored as null, not as an empty string.
  EXPECT_EQ(firma->text_st, nullptr);
  EXPECT_STREQ(firma->text_u, "Einmal&tev_nl;Danke");
}

}  // namespace
