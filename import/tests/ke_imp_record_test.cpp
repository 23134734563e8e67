// The record rules of the import assistant: one table row becomes a new
// employee record (defaults, field rules in column order, bank rules, row
// end), over the payroll constants of 2025, a company with health and
// accident insurers and the bank list of the build's reference files.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ke_check_harness.h"
#include "ke_imp_record.h"
#include "ke_imp_value.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_bg.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_parse.h"

namespace {

// Makes a missing element visible as "(unset)", so that it differs from one that is present but
// empty. The table relies on this: an empty JBTR cell gives "", an empty REL cell leaves the
// element unset.
std::string impRecTestS(const char *v) { return v ? v : "(unset)"; }

// The bank list is parsed once and shared by the tests of the suite, which just read it. The
// company is built afresh for each test, because some tests change its state.
class ImpRecordTest : public ::testing::Test {
 protected:
  // Runs once before the first test. The root element is created first and the parser then fills
  // it according to the description table; a result other than 0 is a failure, reported with the
  // path.
  static void SetUpTestSuite() {
    banks = static_cast<tev_xml2_cel_banken *>(tev_xml2_cel_banken_new(nullptr, nullptr));
    tev_el_estack *st = tev_err_new();
    const std::string path = std::string(KE_REFERENCE_DIR) + "/etc/banken13.xml";
    ASSERT_EQ(tev_xml2_parse(path.c_str(), banks, tev_xml2_cel_banken_desc, 0, 0, st), 0) << path;
    tev_err_free(st);
  }
  static void TearDownTestSuite() {
    tev_xml2_cel_banken_free(banks);
    banks = nullptr;
  }

  // The company is laid out for the lookups in the tables below. Number 5 exists twice, with the
  // inactive insurer first, so a search by number has to pass over it to reach "Techniker
  // Krankenkasse". Hazard code 0200 exists under both accident insurers, 0100 under just one,
  // which separates the ambiguous from the plain case.
  void SetUp() override {
    firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
    addKk("3", "01234567", "AOK Testland", false);
    addKk("5", "11111111", "Inaktive Kasse", true);
    addKk("5", "22222222", "Techniker Krankenkasse", false);
    addKk("12", "33333333", "Barmer", false);
    addBg("700", "15087927", "BG Bau", {{"15087927", "0100"}, {"15087927", "0200"}});
    addBg("701", "42884780", "BG Handel und Warenlogistik", {{"42884780", "0200"}});
    refs.constants = env.constants(2025);
    refs.firma = firma;
    refs.banks = banks;
  }
  void TearDown() override { l_xml2_el_firma_free(firma); }

  // Appends, so the insurers stand in the list in the order of the calls. The inactive flag is
  // left unset for an active insurer rather than set to some "off" value.
  void addKk(const char *nr, const char *bn, const char *name, bool inactive) {
    auto *k = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
    ke_xml_set_text(&k->nr, nr);
    ke_xml_set_text(&k->bn, bn);
    ke_xml_set_text(&k->name, name);
    if (inactive) ke_xml_set_text(&k->fl_inaktiv, "on");
    tev_xml2_el_list_append(&firma->kk_list, k);
  }
  // Each pair in gts is the company number and hazard code of one entry. The entry carries its own
  // company number beside that of the insurer, and a stored code is made of both.
  void addBg(const char *nr, const char *bn, const char *name,
             std::vector<std::pair<const char *, const char *>> gts) {
    auto *b = static_cast<l_xml2_el_firma_bg2 *>(l_xml2_el_firma_bg2_new(nullptr, nullptr));
    ke_xml_set_text(&b->nr, nr);
    ke_xml_set_text(&b->bn, bn);
    // The name belongs to the address element, so that element has to exist before the name can be
    // set.
    b->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
    ke_xml_set_text(&b->adr->name, name);
    for (auto &[gbn, g] : gts) {
      auto *t = static_cast<l_xml2_el_firma_bg2_gts *>(l_xml2_el_firma_bg2_gts_new(nullptr, nullptr));
      ke_xml_set_text(&t->bn, gbn);
      ke_xml_set_text(&t->gts, g);
      tev_xml2_el_list_append(&b->gts_list, t);
    }
    tev_xml2_el_list_append(&firma->bg2_list, b);
  }

  // The elements of the record built from the cells.
  std::map<std::string, std::string> build(const std::vector<keImpCell> &cells) {
    // The record belongs to this function and is freed at the end. The values are copied into
    // strings before that, so the returned map holds no pointer into it. The last argument is
    // false here; DefaultsOfANewEmployee shows what true changes.
    l_xml2_el_personal *p = keImpBuildRecord(cells, refs, 2025, false);
    std::map<std::string, std::string> m;
    m["PNR"] = impRecTestS(p->pnr);
    // The address is a child element that may be absent. It is then reported as "(unset)", just
    // like a missing value; the bank below is handled the same way.
    m["LKZ"] = impRecTestS(p->adr ? p->adr->lkz : nullptr);
    m["ZA"] = impRecTestS(p->za);
    m["BANK"] = impRecTestS(p->ausz_bank ? p->ausz_bank->bank : nullptr);
    m["REL"] = impRecTestS(p->rel);
    m["FAMSTD"] = impRecTestS(p->famstd);
    m["KZ_ELSTAM"] = impRecTestS(p->kz_elstam);
    m["KINDFB"] = impRecTestS(p->kindfb);
    m["JBTR"] = impRecTestS(p->jbtr);
    m["KZ_JMBTR"] = impRecTestS(p->kz_jmbtr);
    m["KZ_VBEZ"] = impRecTestS(p->kz_vbez);
    m["KV"] = impRecTestS(p->kv);
    m["RV"] = impRecTestS(p->rv);
    m["AV"] = impRecTestS(p->av);
    m["PV"] = impRecTestS(p->pv);
    m["KZ_GZ"] = impRecTestS(p->kz_gz);
    m["SEX"] = impRecTestS(p->sex);
    // The activity key is stored in two elements. Joining them with a slash lets one expected
    // string cover both, as in "12345/6719", or "(unset)/(unset)" when the key was refused.
    m["ANG"] = impRecTestS(p->ang_tt1_2010) + "/" + impRecTestS(p->ang_tt2_2010);
    m["KK"] = impRecTestS(p->kk);
    m["KK2"] = impRecTestS(p->kk2);
    m["NATION"] = impRecTestS(p->nation);
    m["GEB_LAND"] = impRecTestS(p->geb_land);
    m["BG_BG"] = impRecTestS(p->bg_bg);
    m["BG_GTS"] = impRecTestS(p->bg_gts);
    m["PGRP"] = impRecTestS(p->pgrp);
    m["STATUS"] = impRecTestS(p->deuv_status_kz);
    m["U_VJ"] = impRecTestS(p->u_vj);
    m["IS_IMP"] = impRecTestS(p->kunde_quellmark_dorvin_is_imp);
    l_xml2_el_personal_free(p);
    return m;
  }

  KeCheckEnv env;
  l_xml2_el_firma *firma = nullptr;
  keImpRefs refs;
  // Static because SetUpTestSuite runs before any fixture object exists; SetUp hands the pointer
  // on through refs.
  static tev_xml2_cel_banken *banks;
};

tev_xml2_cel_banken *ImpRecordTest::banks = nullptr;

// cells are the columns of a row from left to right, as pairs of field name and text. element must
// be a key that build() fills: the lookup by [] yields an empty string for any other key, which an
// expected "" would match.
struct ImpRecCase {
  std::vector<keImpCell> cells;
  const char *element;
  const char *expected;
};

// Several cases hold two cells to show which one wins. STKL 3 alone implies "Verheiratet", but an
// explicit FAMSTD replaces that. An insurer number in KK wins over the company number in KK_BN.
// SVS wins over a KV cell to its right: "3211" leaves "ermäßigter Beitrag" although KV says
// "allgemeiner Beitrag". An IBAN turns ZA "0" from "Kasse" into "Überweisung". A bank name in the
// row is kept, and the name found by BIC fills in when there is none and an IBAN is present.
TEST_F(ImpRecordTest, FieldRules) {
  // The contribution key is read digit by digit as KV, RV, AV, PV: "0110" gives no KV and an AV
  // contribution. ANGTT is cut after five digits, and an 8 in the eighth place is stored as 1, so
  // "123456789" becomes 12345 and 6719, while the 2 in "123456729" stays. PNR is padded to six
  // digits and KK to three. A hazard code is stored as company number, colon and the code filled
  // with blanks to eight characters. NATION knows "BELGISCH" but not "Dänemark", whereas GEB_LAND
  // accepts both the adjective and the country name.
  const ImpRecCase cases[] = {
      {{{"PNR", "42"}}, "PNR", "000042"},
      {{{"PNR", "42"}}, "IS_IMP", "2"},
      // country
      {{{"LKZ", "A"}}, "LKZ", "A"},
      {{{"LKZ", "Frankreich"}}, "LKZ", "F"},
      {{{"LKZ", "deutschland"}}, "LKZ", "DE"},
      {{{"LKZ", "Atlantis"}}, "LKZ", "D"},
      {{{"LKZ", ""}}, "LKZ", "D"},
      // payment
      {{{"ZA", "0"}}, "ZA", "Kasse"},
      {{{"ZA", "2"}}, "ZA", "Kasse"},
      {{{"ZA", "ohne"}}, "ZA", "Kasse"},
      {{{"ZA", ""}}, "ZA", "Kasse"},
      {{{"ZA", "1"}}, "ZA", "Überweisung"},
      {{{"ZA", "Überweisung"}}, "ZA", "Überweisung"},
      {{{"ZA", "bar"}}, "ZA", "(unset)"},
      {{{"ZA", "0"}, {"IBAN", "DE02100100100006820101"}}, "ZA", "Überweisung"},
      // bank name by BIC (an 8-character BIC is found under its XXX form)
      {{{"IBAN", "DE02100100100006820101"}, {"BIC", "PBNKDEFF"}}, "BANK",
       "Postbank Ndl der DB Privat- und Firmenkundenbank, Berlin"},
      {{{"IBAN", "DE02100100100006820101"}, {"BIC", "PBNKDEFF"}, {"BANK", "Meine Bank"}},
       "BANK", "Meine Bank"},
      {{{"BIC", "PBNKDEFF"}}, "BANK", "(unset)"},
      // tax
      {{{"STKL", "3"}}, "FAMSTD", "Verheiratet"},
      {{{"STKL", "1"}}, "FAMSTD", "Ledig"},
      {{{"STKL", "3"}, {"FAMSTD", "ledig"}}, "FAMSTD", "Ledig"},
      {{{"STKL", "1"}}, "KZ_ELSTAM", "0"},
      {{{"STKL", "1"}, {"STIDNR", "12345678901"}}, "KZ_ELSTAM", "2"},
      {{{"STKL", "0"}, {"STIDNR", "12345678901"}}, "KZ_ELSTAM", "0"},
      {{{"KINDFB", ""}}, "KINDFB", "0.0"},
      {{{"KINDFB", "1.5"}}, "KINDFB", "1.5"},
      {{{"JBTR", ""}}, "KZ_JMBTR", "Steuerfreibetrag"},
      {{{"JBTR", ""}}, "JBTR", ""},
      {{{"VBEZ_START_JAHR", "2020"}}, "KZ_VBEZ", "on"},
      {{{"VBEZ_START_JAHR", ""}}, "KZ_VBEZ", "on"},
      {{{"VBEZ", "Nein"}, {"VBEZ_START_JAHR", "2020"}}, "KZ_VBEZ", "off"},
      {{{"U_VJ", "12.5"}}, "U_VJ", "12.50"},
      // decimals rounded as written, half away from zero
      {{{"U_VJ", "2.675"}}, "U_VJ", "2.68"},
      {{{"KINDFB", "0.25"}}, "KINDFB", "0.3"},
      // religion without a company state
      {{{"REL", "ev"}}, "REL", "Evangelisch"},
      {{{"REL", "Gemischt (Kath./Evang.)"}}, "REL", "Gemischt (Kath./Evang.)"},
      {{{"REL", "01"}}, "REL", "Katholisch"},
      {{{"REL", ""}}, "REL", "(unset)"},
      {{{"REL", "ohne"}}, "REL", "(unset)"},
      // contribution groups
      {{{"SVS", "1111"}}, "KV", "allgemeiner Beitrag"},
      {{{"SVS", "1111"}}, "RV", "voller Beitrag"},
      {{{"SVS", "1111"}}, "AV", "Arbeitslosenversicherung"},
      {{{"SVS", "1111"}}, "PV", "Pflegeversicherung"},
      {{{"SVS", "0110"}}, "KV", "kein Beitrag"},
      {{{"SVS", "0110"}}, "AV", "Arbeitslosenversicherung"},
      {{{"SVS", "3211"}, {"KV", "allgemeiner Beitrag"}}, "KV", "ermäßigter Beitrag"},
      {{{"SVS", "3211"}}, "RV", "kein Beitrag"},
      {{{"RV", "2"}}, "RV", "kein Beitrag"},
      {{{"RV", "halber Beitrag"}}, "RV", "halber Beitrag"},
      {{{"KV", "FREIWILLIG GESETZL. VERSICHERT."}}, "KV", "freiwillig gesetzl. Versichert."},
      {{{"KV", "Erstattung private Krankenvers."}}, "KV", "Erstattung private Krankenvers."},
      {{{"PV", "kein Beitrag"}}, "PV", "kein Beitrag"},
      {{{"PNR", "1"}}, "KZ_GZ", "0"},
      {{{"GZ", "Ja, Rentenpunkte"}}, "KZ_GZ", "2"},
      {{{"GZ", "Ja"}}, "KZ_GZ", "1"},
      {{{"GZ", "2"}}, "KZ_GZ", "2"},
      {{{"GZ", "nein"}}, "KZ_GZ", "0"},
      // gender, also from the insurance number
      {{{"GESCHLECHT", "w"}}, "SEX", "W"},
      {{{"GESCHLECHT", "männlich"}}, "SEX", "M"},
      {{{"SVNR", "12010180W512"}, {"GESCHLECHT", "x"}}, "SEX", "W"},
      {{{"SVNR", "12010180M042"}, {"GESCHLECHT", "x"}}, "SEX", "M"},
      {{{"GESCHLECHT", "x"}}, "SEX", "(unset)"},
      // activity key
      {{{"ANGTT", "123456789"}}, "ANG", "12345/6719"},
      {{{"ANGTT", "123456729"}}, "ANG", "12345/6729"},
      {{{"ANGTT", "12345"}}, "ANG", "(unset)/(unset)"},
      // health insurers by number, company number and name
      {{{"KK", "5"}}, "KK", "005"},
      {{{"KK", "7"}}, "KK", "(unset)"},
      {{{"KK_BN", "11111111"}}, "KK", "(unset)"},
      {{{"KK_BN", "33333333"}}, "KK", "012"},
      {{{"KK", "3"}, {"KK_BN", "33333333"}}, "KK", "003"},
      {{{"KK_NAME", "Techniker"}}, "KK", "005"},
      {{{"KK_NAME", "Barmer Ersatzkasse"}}, "KK", "012"},
      {{{"KK_NAME", "AOK Testlandkreis"}}, "KK", "003"},
      {{{"KK_NAME", "Zz"}}, "KK", "(unset)"},
      {{{"KK2", "12"}}, "KK2", "012"},
      // countries of the reporting procedure
      {{{"NATION", "Atlantis"}}, "NATION", "000"},
      {{{"NATION", "124"}}, "NATION", "124"},
      {{{"NATION", "BELGISCH"}}, "NATION", "124"},
      {{{"NATION", "Dänemark"}}, "NATION", "000"},
      {{{"GEB_LAND", "belgisch"}}, "GEB_LAND", "124"},
      {{{"GEB_LAND", "Dänemark"}}, "GEB_LAND", "126"},
      {{{"PGRP", "101"}}, "PGRP", "101"},
      {{{"PGRP", "77"}}, "PGRP", "(unset)"},
      {{{"DEUV_STATUS_KZ", "Gesellschafter-Geschäftsführer"}}, "STATUS", "2"},
      {{{"DEUV_STATUS_KZ", "Ehegatte"}}, "STATUS", "1"},
      // accident insurers
      {{{"BG", "700"}}, "BG_BG", "700"},
      {{{"BG_BN", "42884780"}}, "BG_BG", "701"},
      {{{"BG_NAME", "BG Handel und Warenlogistik"}}, "BG_BG", "701"},
      {{{"BG_NAME", "BG"}}, "BG_BG", "(unset)"},
      {{{"BG_GTS", "0100"}}, "BG_GTS", "15087927:0100    "},
      {{{"BG_GTS", "0200"}}, "BG_GTS", "42884780:0200    "},
      {{{"BG_GTS", "15087927:0200    "}}, "BG_GTS", "15087927:0200    "},
  };
  // Each case builds its own record, so no value carries over from one to the next.
  for (const ImpRecCase &c : cases) {
    // Spells out the row, for example "STKL=3 FAMSTD=ledig ", since the cases share one line
    // number and several share the same element.
    std::string what;
    for (const keImpCell &cell : c.cells) what += cell.first + "=" + cell.second + " ";
    EXPECT_EQ(build(c.cells)[c.element], c.expected) << what;
  }
}

// With a state set, numbers and names are resolved through that state's relations: "10" becomes
// "Israelitisch (Baden)". Short forms such as "rk" and "ev" still work.
TEST_F(ImpRecordTest, ReligionOfTheCompanyState) {
  ke_xml_set_text(&firma->bula, "Baden-Wuerttemberg");
  EXPECT_EQ(build({{"REL", "10"}})["REL"], "Israelitisch (Baden)");
  EXPECT_EQ(build({{"REL", "rk"}})["REL"], "Katholisch");
  EXPECT_EQ(build({{"REL", "ev"}})["REL"], "Evangelisch");
  // Part of a name is enough when no key matches: "Alt" is found in "Altkatholisch".
  EXPECT_EQ(build({{"REL", "Alt"}})["REL"], "Altkatholisch");
  // An exact key wins over a name that merely contains the value.
  EXPECT_EQ(build({{"REL", "1"}})["REL"], "Katholisch");
  // "ak" does not occur in "Altkatholisch", so this match has to come from the key.
  EXPECT_EQ(build({{"REL", "ak"}})["REL"], "Altkatholisch");
  EXPECT_EQ(build({{"REL", ""}})["REL"], "(unset)");
}

// The elements asked for here have no cell in the row, so their values come from the defaults and
// not from a field rule. KV and PV start as "kein Beitrag" rather than unset.
TEST_F(ImpRecordTest, DefaultsOfANewEmployee) {
  auto m = build({{"PNR", "7"}, {"NAME", "Muster"}});
  EXPECT_EQ(m["LKZ"], "D");
  EXPECT_EQ(m["NATION"], "000");
  EXPECT_EQ(m["KV"], "kein Beitrag");
  EXPECT_EQ(m["PV"], "kein Beitrag");
  EXPECT_EQ(m["KZ_ELSTAM"], "0");
  EXPECT_EQ(m["PGRP"], "(unset)");
  // An empty row is a valid input and still yields a full record. With the last argument true the
  // person group is preset to 990; the same element stayed unset above, where build() passes
  // false.
  l_xml2_el_personal *p = keImpBuildRecord({}, refs, 2025, true);
  EXPECT_STREQ(p->pgrp, "990");
  l_xml2_el_personal_free(p);
}

}  // namespace
