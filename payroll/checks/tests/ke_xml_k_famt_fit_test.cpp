// The company's tax office against the shipped table of tax offices: an
// office number typed by hand beside the name and address of another office.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "globals.h"
#include "ke_check_harness.h"
#include "ke_xml_k.h"
#include "ke_xml_k_famt_fit.h"
#include "tev_estack.h"
#include "tev_xml2_parse.h"

namespace {

class FamtFit : public ::testing::Test {
 protected:
  void SetUp() override {
    tev_el_estack *st = tev_err_new();
    table = static_cast<ke_xml_famt *>(ke_xml_famt_new(nullptr, st));
    const std::string path = KE_SOURCE_DIR "/data/reference/etc/" KE_GLOBALS_FAMT;
    ASSERT_EQ(tev_xml2_parse(path.c_str(), table, ke_xml_famt_desc, 0, 0, st), 0);
    tev_err_free(st);
  }
  void TearDown() override { ke_xml_famt_free(table); }
  ke_xml_famt *table = nullptr;
};

// The stand-in table's office 9143 is "Finanzamt Beispielhausen", Amtsweg 5,
// 80331 München; 1127 is "Finanzamt Musterstadt" in Berlin.
TEST_F(FamtFit, NumberNameAndAddress) {
  struct Case {
    const char *nr, *name, *plz, *str;
    int verdict;
    const char *office;  // the office named by the verdict
    const char *text;
  } cases[] = {
      {"9143", "Finanzamt Beispielhausen", "80331", "Amtsweg 5", KE_K_FAMT_FITS, nullptr, ""},
      {"9143", "  finanzamt   beispielhausen ", nullptr, nullptr, KE_K_FAMT_FITS, nullptr, ""},
      {"9143", "FA Beispielhausen", "80331", "Amtsweg 5", KE_K_FAMT_FITS, nullptr, ""},
      // A number typed by hand beside another office's name and address.
      {"9244", "Finanzamt Beispielhausen", "80331", "Amtsweg 5", KE_K_FAMT_OTHER_OFFICE, "9143",
       "Name und Anschrift sind die des Finanzamts 'Finanzamt Beispielhausen' mit der BUFA-Nr. "
       "9143, angegeben ist die BUFA-Nr. 9244."},
      {"1127", "Finanzamt Beispielhausen", nullptr, nullptr, KE_K_FAMT_OTHER_OFFICE, "9143",
       "Name und Anschrift sind die des Finanzamts 'Finanzamt Beispielhausen' mit der BUFA-Nr. "
       "9143, angegeben ist die BUFA-Nr. 1127."},
      {"9244", "FA Regensburg", "80331", "Amtsweg 5", KE_K_FAMT_OTHER_OFFICE, "9143", nullptr},
      // The number of a known office beside a name the table does not know.
      {"9143", "Finanzamt Regensburg", "93049", "Landshuter Str. 4", KE_K_FAMT_OTHER_NAME,
       "9143",
       "Die BUFA-Nr. 9143 ist die des Finanzamts 'Finanzamt Beispielhausen', als Name ist "
       "'Finanzamt Regensburg' angegeben."},
      // Nothing the table knows: nothing to compare.
      {"9244", "Finanzamt Regensburg", "93049", "Landshuter Str. 4", KE_K_FAMT_FITS, nullptr, ""},
      {"9143", nullptr, nullptr, nullptr, KE_K_FAMT_FITS, nullptr, ""},
      {"", "Finanzamt Beispielhausen", nullptr, nullptr, KE_K_FAMT_FITS, nullptr, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.nr) + " " + (c.name ? c.name : "-"));
    tev_xml2_cel_adr adr{};
    adr.plz = const_cast<char *>(c.plz);
    adr.str = const_cast<char *>(c.str);
    const ke_xml_famt_el *office = nullptr;
    const int verdict = ke_xml_k_famt_fit(table, c.nr, c.name, &adr, &office);
    EXPECT_EQ(verdict, c.verdict);
    if (c.office) {
      ASSERT_NE(office, nullptr);
      EXPECT_STREQ(office->nr, c.office);
    } else {
      EXPECT_EQ(office, nullptr);
    }
    if (c.text) {
      EXPECT_EQ(ke_xml_k_famt_fit_text(verdict, office, c.nr, c.name), c.text);
    }
  }
  EXPECT_EQ(ke_xml_k_famt_fit(nullptr, "9244", "Finanzamt Beispielhausen", nullptr, nullptr),
            KE_K_FAMT_FITS);
}

// The control check's message: an error at the office number (a hint with
// "dis_elster" and for a known number beside another name).
TEST_F(FamtFit, TheCheckReportsAtTheOfficeNumber) {
  struct Case {
    const char *famt;
    unsigned flags;
    std::vector<std::string> expected;
  } cases[] = {
      {"<NAME>Finanzamt Beispielhausen</NAME><NR>9244</NR><ADR><STR>Amtsweg 5</STR>"
       "<PLZ>80331</PLZ><ORT>München</ORT></ADR>",
       0, {"F 38 FAMT>NR"}},
      {"<NAME>Finanzamt Beispielhausen</NAME><NR>9244</NR>", KE_K_FL_DIS_ELSTER,
       {"W 38 FAMT>NR"}},
      {"<NAME>Finanzamt Regensburg</NAME><NR>9143</NR>", 0, {"W 38 FAMT>NR"}},
      {"<NAME>Finanzamt Beispielhausen</NAME><NR>9143</NR>", 0, {}},
  };
  KeCheckEnv env;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.famt);
    const l_xml2_el_firma *pf =
        env.firma(std::string("<FKN>1</FKN><FAMT>") + c.famt + "</FAMT>");
    ASSERT_NE(pf, nullptr);
    KeCheckResult r = keCheckRun("FIRMA", [&](xml2_list **msgs, tev_el_estack *) {
      ke_xml_k_firma_famt_table(msgs, c.flags, pf, table, "FIRMA");
      return 0;
    });
    EXPECT_TRUE(keCheckSame(c.expected, r));
    if (!r.msgs.empty()) {
      EXPECT_NE(keCheckRender(r.msgs).find("@BUFA-Nr.@ und Finanzamt passen nicht zusammen"),
                std::string::npos)
          << keCheckRender(r.msgs);
    }
  }
}

}  // namespace
