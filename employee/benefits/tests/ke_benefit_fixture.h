/*
 * Builds a company, an employee and a small wage-type table in memory for each test and offers
 * helpers to write files and read them back. SetUp hangs the table into the globals before the
 * fake window receives them, and TearDown puts the old list back. The files of the period are
 * written when a test calls writePeriod or writeFile; storedLa2 and bytes then expose the stored
 * outcome, while firmaHasLa looks at the company in memory.
 */
#pragma once
// Fixture of the benefit-wizard tests: company 100 with employee 1 (fixed
// wage type 100) in period 05/2024, written with the program's writers and
// enciphered with a test key; employee 1 is selected; the default wage types
// 014, 015, 148, 149, 642 and 900 stand in for the year's table.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "globals.h"
#include "globals_company.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_xml2_desc.h"
#include "tevqKesaSpool.h"

class BenefitWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    kesa.setCurrent(100, 2024, 5);
    globals.addCompanyKey(100, "Muster GmbH");
    p = company.addEmployee(1, "Albers", "Anna");
    auto *year = static_cast<ke_xml_def_la *>(ke_xml_def_la_new(nullptr, nullptr));
    const struct {
      const char *la, *name, *attr;
    } defs[] = {{"014", "Firmenwagen 1 %", "35"},   {"015", "Firmenwagen Fahrten", "35"},
                {"148", "Fahrten pauschal AG", "32"}, {"149", "Fahrten pauschal AN", "32"},
                {"642", "Sachbezug Jobrad", "35"},   {"900", "Abzug Jobrad", "8"}};
    for (const auto &d : defs) {
      auto *e = static_cast<l_xml2_el_firma_la_def *>(l_xml2_el_firma_la_def_new(nullptr, nullptr));
      ke_xml_set_text(&e->la, d.la);
      ke_xml_set_text(&e->name, d.name);
      ke_xml_set_text(&e->attr_val, d.attr);
      tev_xml2_el_list_append(&year->la_list, e);
    }
    tev_xml2_el_list_append(&defLa_, year);
    savedDefLa_ = globals.globals()->def_la;
    globals.globals()->def_la = defLa_;
    kesa.setGlobals(globals.globals());
    kesa.setCurrentFirma(company.firma());
    kesa.setCurrentPnr(1);
  }
  void TearDown() override {
    // Restored before the free, so the globals do not point to freed elements when they are
    // destroyed.
    globals.globals()->def_la = savedDefLa_;
    tev_xml2_el_list_free(defLa_, ke_xml_def_la_free);
  }

  // An ASSERT leaves only this function, so a test goes on after a failed write unless it checks
  // for the failure itself.
  void writePeriod() {
    ASSERT_EQ(company.writePeriod(*kesa.spool(), 2024, 5, st), 0) << st.text();
  }
  std::string file(int type, int mo = 0, int year = 0) const {
    return tevqKesaSpool::fileName(type, 1, mo, year, kesa.currentZrDir());
  }
  // Writes a file of employee 1 of that kind holding one fixed wage type.
  void writeFile(int type, const char *la, const char *validTo, int mo = 4, int year = 2024) {
    auto *q = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    tev_xml2_el_desc_el_copy(q, p, l_xml2_el_personal_desc, 0);
    if (la) ke_fixture_add_la2(q, la, "10.00", "01.2024", validTo);
    const char *doc = type == SPOOL_FT_PERSONAL_NEU    ? KE_PERSONAL_NEU_TYPE
                      : type == SPOOL_FT_PERSONAL_NACH ? KE_PERSONAL_NACH_TYPE
                      : type == SPOOL_FT_PERSONAL_LSUM ? KE_PERSONAL_LSUM_TYPE
                                                       : KE_PERSONAL_TYPE;
    // The master file carries no month or year, so 0 is passed for both and mo and year are
    // ignored; the other types use them in the name.
    const bool recalc = type != SPOOL_FT_PERSONAL;
    EXPECT_EQ(savePersonalXML(q, file(type, recalc ? mo : 0, recalc ? year : 0).c_str(), 100, doc,
                              st),
              0)
        << st.text();
    l_xml2_el_personal_free(q);
  }
  // The stored record of a file (the caller frees it).
  ke_xml_personal *stored(const std::string &path) {
    return personalParse(path.c_str(), 100, st);
  }
  // "LA=BETRAG@VALID_FROM#SEQNR" of each fixed wage type of the master file.
  std::string storedLa2() {
    ke_xml_personal *doc = stored(file(SPOOL_FT_PERSONAL));
    std::string s;
    // A document that could not be parsed or has no personal element yields an empty string.
    for (xml2_list *l = doc && doc->personal ? doc->personal->la2_list : nullptr; l; l = l->next) {
      const auto *e = static_cast<const l_xml2_el_personal_la2 *>(l->v);
      s += std::string(e->la ? e->la : "") + "=" + (e->betrag ? e->betrag : "") + "@" +
           (e->valid_from ? e->valid_from : "") + "#" + (e->seqnr ? e->seqnr : "") + " ";
    }
    ke_xml_personal_free(doc);
    return s;
  }
  // Binary mode keeps line ends as stored. A file that cannot be opened gives an empty string, so
  // two missing files compare equal.
  std::string bytes(const std::string &path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool firmaHasLa(const char *la) const {
    for (xml2_list *l = company.firma()->la_list; l; l = l->next)
      if (ke_xml_same_text(static_cast<l_xml2_el_firma_la *>(l->v)->la, la)) return true;
    return false;
  }

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Muster GmbH"};
  KeFixtureStack st;
  // The initializer already calls ke_gui_app(), before SetUp runs.
  KeErrMessages errs{ke_gui_app()};
  KeScriptedAnswers answers;
  l_xml2_el_personal *p = nullptr;  // owned by the company fixture

 private:
  // Owned by the fixture from SetUp to TearDown; savedDefLa_ is only borrowed from the globals.
  xml2_list *defLa_ = nullptr;
  xml2_list *savedDefLa_ = nullptr;
};
