// The editor of a new company wage type and the property list of a company
// wage type, as the employee pages use them.

#include <gtest/gtest.h>

#include <string>

#include "globals.h"
#include "globals_company.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_text_value.h"
#include "laAttrHtmlFirmaLa.h"
#include "tev_xml2_desc.h"
#include "tevqKesaLa.h"
#include "tevqKesaLineEdit.h"

namespace {

// Tests the new wage type editor together with laAttrHtmlFirmaLa(), which renders a wage type's
// properties. The fixture gives the company one wage type, 100, and swaps its own default list for
// 2024 into the shared globals. The editor checks numbers against the company list and takes
// attributes from the defaults, so both must be in place before it is built. The destructor undoes
// the swap.
class CompanyLa : public ::testing::Test {
 protected:
  CompanyLa() {
    ke_gui_app();
    kesa.setCurrent(100, 2024, 6);
    firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
    auto *la = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
    ke_xml_set_text(&la->la, "100");
    ke_xml_set_text(&la->name, "Gehalt");
    ke_xml_set_text(&la->attr_val, "0");
    tev_xml2_el_list_append(&firma->la_list, la);
    kesa.setCurrentFirma(firma);
    // Default wage types of 2024: 250 a "sonstiger Bezug" on base wage type 100.
    auto *year = static_cast<ke_xml_def_la *>(ke_xml_def_la_new(nullptr, nullptr));
    // Defaults are grouped by year, and this one matches the period set with setCurrent() above;
    // the wage types hang below the year entry.
    ke_xml_set_text(&year->year, "2024");
    auto *def = static_cast<l_xml2_el_firma_la_def *>(l_xml2_el_firma_la_def_new(nullptr, nullptr));
    ke_xml_set_text(&def->la, "250");
    ke_xml_set_text(&def->name, "Prämie");
    ke_xml_set_text(&def->attr_val, "4");
    ke_xml_set_text(&def->base_la, "100");
    tev_xml2_el_list_append(&year->la_list, def);
    tev_xml2_el_list_append(&defs, year);
    // The previous list is kept so that the destructor can put it back.
    saved = globals.globals()->def_la;
    globals.globals()->def_la = defs;
    kesa.setGlobals(globals.globals());
  }
  ~CompanyLa() override {
    // Must come before the free below, or the globals would still point to the released list while
    // they are torn down.
    globals.globals()->def_la = saved;
    tev_xml2_el_list_free(defs, ke_xml_def_la_free);
    kesa.setCurrentFirma(nullptr);
    l_xml2_el_firma_free(firma);
  }
  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeScriptedAnswers answers;
  l_xml2_el_firma *firma;
  xml2_list *defs = nullptr;
  xml2_list *saved = nullptr;
};

TEST_F(CompanyLa, NewWageTypeTakesTheDefaultAttributes) {
  tevqKesaLa editor(&kesa, firma->la_list, 0);
  ASSERT_TRUE(editor.isOk());
  // Setting the number this way also fills in the name from the default wage type 250.
  editor.setLa("250");
  EXPECT_EQ(editor.numberField()->val(), QStringLiteral("250"));
  EXPECT_EQ(editor.nameField()->val(), QStringLiteral("Prämie"));
  EXPECT_FALSE(editor.validate());
  l_xml2_el_firma_la *la = editor.syncWidgets2XML(nullptr);
  EXPECT_STREQ(la->la, "250");
  // Attributes and base wage type have no input here; they come from the default entry, so "4" and
  // "100" must match the fixture.
  EXPECT_STREQ(la->attr_val, "4");
  EXPECT_STREQ(la->base_la, "100");
  EXPECT_STREQ(la->fl_inaktiv, "off");
  // The property list names the attribute and the base wage type.
  const std::string html = laAttrHtmlFirmaLa(&kesa, la, false);
  // rfind() with position 0 only matches at the start, so this tests the prefix.
  EXPECT_EQ(html.rfind("<qt><p>Eigenschaften:<ul>", 0), 0u) << html;
  EXPECT_NE(html.find("<li>sonstiger Bezug</li>"), std::string::npos);
  EXPECT_NE(html.find("Basis-Lohnart 100"), std::string::npos);
  l_xml2_el_firma_la_free(la);
}

TEST_F(CompanyLa, NumbersInUseAndEmptyNamesAreRefused) {
  tevqKesaLa editor(&kesa, firma->la_list, 0);
  // 100 is already in the company list, so the number alone causes the refusal; the name is filled
  // in.
  editor.numberField()->setVal("100");
  editor.nameField()->setVal("Noch ein Gehalt");
  EXPECT_TRUE(editor.validate());
  // 123 is free, which leaves the empty name as the only reason to refuse.
  editor.numberField()->setVal("123");
  editor.nameField()->setVal("");
  EXPECT_TRUE(editor.validate());
  editor.nameField()->setVal("Neu");
  EXPECT_FALSE(editor.validate());
  l_xml2_el_firma_la *la = editor.syncWidgets2XML(nullptr);
  EXPECT_STREQ(la->attr_val, "0");  // no default wage type: no attributes
  l_xml2_el_firma_la_free(la);
  // A plain company wage type has nothing to show.
  EXPECT_EQ(laAttrHtmlFirmaLa(&kesa, kesa.getFirmaLa(100), false), "");
}

}  // namespace
