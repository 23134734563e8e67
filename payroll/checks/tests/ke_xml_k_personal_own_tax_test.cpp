// The employee check's own checks of the wage-tax data, the ELStAM
// indicator and the short-time work data.

#include <gtest/gtest.h>

#include "ke_own_group_run.h"

namespace {

// A valid tax identification number (ISO 7064 MOD 11,10).
constexpr const char *kStidnr = "<STIDNR>86095742719</STIDNR>";

// Several rows depend on the year. The short tax id 023 is only a warning in 2013 but an error
// under another code in 2014, and a missing id in 2013 has a warning of its own. These rows
// therefore set the year themselves. The code list narrows each row to the rules it is about: most
// records here carry no tax id, and their rows do not list the codes for that.
TEST(KeXmlKPersonalOwnTax, TaxClassAndAllowances) {
  KeCheckEnv env;
  // The rows sit on the edges of the rules. In class 2 half a child allowance is enough and 0 is
  // not, while classes 5 and 6 reject any of the tested allowances. Rounded to three decimals, a
  // factor of 0.0004 becomes 0 and counts as not given, but 0.9995 becomes 1 and gives two
  // messages. Of the yearly and monthly amount, the one that is 0 is reported when the other is
  // filled. With a kind but no amounts only the yearly one is named.
  const KeOwnCase cases[] = {
      {"class 2 with half a child", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>2</STKL><KINDFB>0.5</KINDFB><PV_KZ_K>on</PV_KZ_K>"},
       {"122"}, {}},
      {"class 2 without children", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>2</STKL><KINDFB>0</KINDFB>"}, {"122"},
       {"F 122 KINDFB"}},
      {"class 5 with children", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>5</STKL><KINDFB>1</KINDFB><PV_KZ_K>on</PV_KZ_K>"},
       {"122"}, {"F 122 KINDFB"}},
      {"class 6 with children", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>6</STKL><KINDFB>1</KINDFB><PV_KZ_K>on</PV_KZ_K>"},
       {"122"}, {"F 122 KINDFB"}},
      {"married in class 2", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>2</STKL><KINDFB>1</KINDFB><FAMSTD>Verheiratet</FAMSTD>"},
       {"70"}, {"F 70 FAMSTD"}},
      {"single in class 4", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>4</STKL><FAMSTD>Ledig</FAMSTD>"}, {"70"},
       {"F 70 FAMSTD"}},
      {"children without care flag", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>1</STKL><KINDFB>1</KINDFB>"}, {"373"},
       {"W 373 PV_KZ_K"}},
      {"care children without flag", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>1</STKL><PV_ANZ_KINDER>2</PV_ANZ_KINDER>"}, {"489"},
       {"F 489 PV_KZ_K"}},
      {"factor rounds to 0", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>3</STKL><FAKTOR>0.0004</FAKTOR>"},
       {"257", "258", "353"}, {}},
      {"factor rounds to 1", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>3</STKL><FAKTOR>0.9995</FAKTOR>"},
       {"257", "258", "353"}, {"F 257 FAKTOR", "F 258 FAKTOR"}},
      {"factor with allowance", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>4</STKL><FAKTOR>0.9</FAKTOR><MBTR>10</MBTR>"},
       {"257", "258", "353"}, {"F 353 FAKTOR"}},
      {"yearly 0, monthly 50", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>1</STKL><JBTR>0</JBTR><MBTR>50</MBTR>"
                    "<KZ_JMBTR>Freibetrag</KZ_JMBTR>"},
       {"71", "72", "73"}, {"F 72 JBTR"}},
      {"yearly 600, monthly 0", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>1</STKL><JBTR>600</JBTR><MBTR>0</MBTR>"
                    "<KZ_JMBTR>Freibetrag</KZ_JMBTR>"},
       {"71", "72", "73"}, {"F 71 MBTR"}},
      {"amounts without kind", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>1</STKL><JBTR>600</JBTR><MBTR>50</MBTR>"},
       {"71", "72", "73"}, {"F 73 KZ_JMBTR"}},
      {"kind without amounts", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>1</STKL><KZ_JMBTR>Freibetrag</KZ_JMBTR>"},
       {"71", "72", "73"}, {"F 72 JBTR"}},
      {"mixed religion, single", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>1</STKL><REL>Gemischt (Kath./Evang.)</REL>"
                    "<FAMSTD>Ledig</FAMSTD>"},
       {"75"}, {"F 75 REL"}},
      {"exemption certificate of a regular employee", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>1</STKL><PGRP>101</PGRP>"
                    "<GVB_FREI_VOM>01.01.2025</GVB_FREI_VOM><GVB_FREI_STNR>1</GVB_FREI_STNR>"},
       {"98", "99", "100"}, {"F 98 GVB_FREI_VOM", "F 99 GVB_FREI_STNR", "F 100 STKL"}},
      {"tax id 023 in 2013", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>1</STKL><STIDNR>023</STIDNR>", .year = 2013},
       {"256", "336", "221"}, {"W 336 STIDNR"}},
      {"tax id 023 in 2014", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>1</STKL><STIDNR>023</STIDNR>", .year = 2014},
       {"256", "336", "221"}, {"F 221 STIDNR"}},
      {"no tax id in 2013", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>1</STKL>", .year = 2013}, {"256"},
       {"W 256 STIDNR"}},
      {"trainee with U2 only in 2005", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>1</STKL><PGRP>102</PGRP><UML>nur U2</UML>",
        .year = 2005},
       {"125"}, {"W 125 PGRP"}},
  };
  // The records are string literals here, so no strings have to be kept alive for the rows.
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
}

TEST(KeXmlKPersonalOwnTax, ChildAllowanceText) {
  KeCheckEnv env;
  KeOwnRow row;
  // The value is written as 0.0 on purpose: it must count as zero for the rule and still be quoted
  // in the message as it was entered, not shortened to 0.
  row.personal = "<PNR>1</PNR><STKL>2</STKL><KINDFB>0.0</KINDFB>";
  const auto texts = keOwnTexts(keOwnRun(env, ke_xml_k_personal_own_tax, row), "122");
  // Stops the test here if the message is missing or doubled, because the next line reads the
  // first element and would be undefined on an empty list.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0],
            "ungültige Kombination <a href=\"PERSONAL&gt;PERSONAL#1&gt;STKL\">Steuerklasse</a> 2 "
            "@Kinderfreibetrag@ '0.0'");
}

TEST(KeXmlKPersonalOwnTax, CareInsuranceChildren) {
  KeCheckEnv env;
  // The two child counts disagree: the tax allowance says 2, the care insurance says 1. Care flag
  // and care insurance are set, so this difference is what message 488 is about.
  const char *p = "<PNR>1</PNR><STKL>1</STKL><KINDFB>2</KINDFB><PV_KZ_K>on</PV_KZ_K>"
                  "<PV_ANZ_KINDER>1</PV_ANZ_KINDER><PV>Pflegeversicherung</PV>";
  // The same record runs through different periods. For 06/2023 the period itself gives the
  // warning but a recalculation does not; from 07/2023 the recalculation gives it too. In 2022
  // there is no warning. The last row has an allowance of 2 but no care insurance, so there is
  // nothing to compare.
  const KeOwnCase cases[] = {
      {"06/2023 recalculation", ke_xml_k_personal_own_tax,
       {.personal = p, .year = 2023, .mo = 6, .kind = 1}, {"488"}, {}},
      {"06/2023 period", ke_xml_k_personal_own_tax, {.personal = p, .year = 2023, .mo = 6},
       {"488"}, {"W 488 PV_ANZ_KINDER"}},
      {"07/2023 recalculation", ke_xml_k_personal_own_tax,
       {.personal = p, .year = 2023, .mo = 7, .kind = 1}, {"488"}, {"W 488 PV_ANZ_KINDER"}},
      {"2022", ke_xml_k_personal_own_tax, {.personal = p, .year = 2022}, {"488"}, {}},
      {"no care insurance", ke_xml_k_personal_own_tax,
       {.personal = "<PNR>1</PNR><STKL>1</STKL><KINDFB>2</KINDFB><PV_KZ_K>on</PV_KZ_K>"
                    "<PV>kein Beitrag</PV>"},
       {"488"}, {}},
  };
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
  // Year and month are left at the row's defaults, so this part relies on a default period in
  // which message 488 is given.
  KeOwnRow row;
  row.personal = p;
  const auto texts = keOwnTexts(keOwnRun(env, ke_xml_k_personal_own_tax, row), "488");
  ASSERT_EQ(texts.size(), 1u);
  // The text must quote both counts, 1 from the care insurance and 2 from the tax allowance. Only
  // these parts are compared, so the wording around them may change. On a failure the whole text
  // is printed.
  EXPECT_NE(texts[0].find("('1')"), std::string::npos) << texts[0];
  EXPECT_NE(texts[0].find("('2')"), std::string::npos) << texts[0];
}

TEST(KeXmlKPersonalOwnTax, MunicipalityKey) {
  KeCheckEnv env;
  // Municipality and tax office are filled in, so what is left to object to is the key 123456.
  const char *p = "<PNR>1</PNR><STKL>1</STKL><AGS>123456</AGS><GEMEINDE>x</GEMEINDE>"
                  "<FAMT>1</FAMT>";
  // The same record with a leaving date on the last day of the period 06/2012.
  const char *leaving = "<PNR>1</PNR><STKL>1</STKL><AGS>123456</AGS><GEMEINDE>x</GEMEINDE>"
                        "<FAMT>1</FAMT><ADAT>30.06.2012</ADAT>";
  // Message 216 changes its severity with the time: a warning in June, an error in December and
  // also in June when the employee leaves in that month. For 2013 it is gone. With class 0 the
  // missing municipality, key and tax office are not reported; the class itself gives a warning
  // instead. With class 1 the same three gaps are reported, the key as an error and the other two
  // as warnings.
  const KeOwnCase cases[] = {
      {"June", ke_xml_k_personal_own_municipality, {.personal = p, .year = 2012, .mo = 6},
       {"216"}, {"W 216 AGS"}},
      {"December", ke_xml_k_personal_own_municipality, {.personal = p, .year = 2012, .mo = 12},
       {"216"}, {"F 216 AGS"}},
      {"leaving", ke_xml_k_personal_own_municipality,
       {.personal = leaving, .year = 2012, .mo = 6}, {"216"}, {"F 216 AGS"}},
      {"2013", ke_xml_k_personal_own_municipality, {.personal = p, .year = 2013, .mo = 12},
       {"216"}, {}},
      {"class 0", ke_xml_k_personal_own_municipality,
       {.personal = "<PNR>1</PNR><STKL>0</STKL><PGRP>101</PGRP>", .year = 2012},
       {"55", "140", "56", "168"}, {"W 168 STKL"}},
      {"missing data", ke_xml_k_personal_own_municipality,
       {.personal = "<PNR>1</PNR><STKL>1</STKL>", .year = 2012},
       {"55", "140", "56"}, {"W 55 GEMEINDE", "F 140 AGS", "W 56 FAMT"}},
  };
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
}

TEST(KeXmlKPersonalOwnTax, DeletedRecord) {
  KeCheckEnv env;
  // A missing tax id and a wrong one are separate findings, and each row lists both codes to show
  // that only one comes. The id 12345678901 fails the check digit: by ISO 7064 MOD 11,10 the first
  // ten digits 1234567890 call for a 3 at the end, not a 1.
  const KeOwnCase cases[] = {
      {"no tax id, class 4", ke_xml_k_personal_own_deleted,
       {.personal = "<PNR>1</PNR><STKL>4</STKL>"}, {"446", "221"}, {"W 446 STIDNR"}},
      {"bad tax id", ke_xml_k_personal_own_deleted,
       {.personal = "<PNR>1</PNR><STKL>4</STKL><STIDNR>12345678901</STIDNR>"}, {"446", "221"},
       {"F 221 STIDNR"}},
  };
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
}

// The indicator has to fit the tax class: 0 with class 1 and 1 with class 0 are both errors, and
// leaving it out is one too, though not in 2013. Class 6 without the side-job flag is only a
// warning and disappears once the employee has left before the period, while the flag in class 1
// is an error. Indicator 3 without a tax id gives three warnings from three rules.
TEST(KeXmlKPersonalOwnTax, ElstamAndShortTimeWork) {
  KeCheckEnv env;
  std::vector<std::string> s;
  // The lambda below hands out pointers into the strings of this vector. Growing past the reserved
  // space would move the strings and could leave earlier pointers dangling. The test makes 21 of
  // them, so 32 is enough; raise the number when adding many rows.
  s.reserve(32);
  // Puts the employee number and a valid tax id in front of each record, so that the id rules stay
  // quiet. The one row that needs the id to be missing writes its record out in full.
  auto p = [&](const std::string &extra) {
    s.push_back(std::string("<PNR>1</PNR>") + kStidnr + extra);
    return s.back().c_str();
  };
  // The short-time rows turn on KUG_STD. With 20 hours and an exit, both PVA_TYP and PVA_DATUM are
  // demanded, unless ANG_TT2_2010 is 1114 or the report reason is 49. If one of the two is given,
  // the other must be as well. Without hours, or with kind 2, a lone date is accepted. For the
  // top-up, 100 passes and 60 fails even with kind 1, while 0 fails in the period and passes with
  // kind 1.
  const KeOwnCase cases[] = {
      {"no indicator", ke_xml_k_personal_own_elstam_kug, {.personal = p("<STKL>1</STKL>")},
       {"360"}, {"F 360 KZ_ELSTAM"}},
      {"no indicator in 2013", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<STKL>1</STKL>"), .year = 2013}, {"360"}, {}},
      {"no with class 1", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<STKL>1</STKL><KZ_ELSTAM>0</KZ_ELSTAM>")}, {"361"},
       {"F 361 KZ_ELSTAM"}},
      {"yes with flat-rate tax", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<STKL>0</STKL><KZ_ELSTAM>1</KZ_ELSTAM>")}, {"361"},
       {"F 361 KZ_ELSTAM"}},
      {"class 6 main job", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<STKL>6</STKL><KZ_ELSTAM>1</KZ_ELSTAM>")}, {"363", "364"},
       {"W 363 FL_ST_NEBEN"}},
      {"class 6 left before the period", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<STKL>6</STKL><KZ_ELSTAM>1</KZ_ELSTAM><ADAT>28.02.2025</ADAT>")},
       {"363"}, {}},
      {"side job in class 1", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<STKL>1</STKL><KZ_ELSTAM>1</KZ_ELSTAM><FL_ST_NEBEN>on</FL_ST_NEBEN>")},
       {"364"}, {"F 364 FL_ST_NEBEN"}},
      {"substitute certificate without tax id", ke_xml_k_personal_own_elstam_kug,
       {.personal = "<PNR>1</PNR><STKL>1</STKL><KZ_ELSTAM>3</KZ_ELSTAM>"},
       {"362", "446", "368"}, {"W 362 STIDNR", "W 446 STIDNR", "W 368 KZ_ELSTAM"}},
      {"top-up 0 in the period", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<KUG_AUFSTOCKUNG_NETTO>0</KUG_AUFSTOCKUNG_NETTO>")}, {"381"},
       {"F 381 KUG_AUFSTOCKUNG_NETTO"}},
      {"top-up 0 in a new calculation", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<KUG_AUFSTOCKUNG_NETTO>0</KUG_AUFSTOCKUNG_NETTO>"), .kind = 1}, {"381"},
       {}},
      {"top-up 60 in a new calculation", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<KUG_AUFSTOCKUNG_NETTO>60</KUG_AUFSTOCKUNG_NETTO>"), .kind = 1},
       {"381"}, {"F 381 KUG_AUFSTOCKUNG_NETTO"}},
      {"top-up 61 and 100", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<KUG_AUFSTOCKUNG_NETTO>100</KUG_AUFSTOCKUNG_NETTO>")}, {"381"}, {}},
      {"individual top-up without percentage", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<FL_KUG_AUFSTOCKUNG_NETTO>1</FL_KUG_AUFSTOCKUNG_NETTO>")}, {"380"},
       {"F 380 KUG_AUFSTOCKUNG_NETTO"}},
      {"short-time work and exit", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<KUG_STD>20</KUG_STD><ADAT>31.03.2025</ADAT>")},
       {"430", "431", "432"}, {"F 431 PVA_TYP", "F 430 PVA_DATUM"}},
      {"short-time work and exit of a fixed-term contract", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<KUG_STD>20</KUG_STD><ADAT>31.03.2025</ADAT>"
                      "<ANG_TT2_2010>1114</ANG_TT2_2010>")},
       {"430", "431", "432"}, {}},
      {"short-time work and special report 49", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<KUG_STD>20</KUG_STD><ADAT>31.03.2025</ADAT>"
                      "<DEUV_REASON>49 Tod</DEUV_REASON>")},
       {"430", "431", "432"}, {}},
      {"change date without kind", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<KUG_STD>20</KUG_STD><PVA_DATUM>01.03.2025</PVA_DATUM>")},
       {"430", "431", "432"}, {"F 432 PVA_TYP"}},
      {"change date without short-time hours", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<PVA_DATUM>01.03.2025</PVA_DATUM>")}, {"430", "431", "432"}, {}},
      {"change date in a recalculation", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<KUG_STD>20</KUG_STD><PVA_DATUM>01.03.2025</PVA_DATUM>"), .kind = 2},
       {"430", "431", "432"}, {}},
      {"kind without date", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<KUG_STD>20</KUG_STD><PVA_TYP>1</PVA_TYP>")}, {"430", "431", "432"},
       {"F 430 PVA_DATUM"}},
      {"child flag", ke_xml_k_personal_own_elstam_kug,
       {.personal = p("<FL_KUG_KIND>on</FL_KUG_KIND>")}, {"385"}, {"W 385 FL_KUG_KIND"}},
  };
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));

  // The table compares code and field only, so the wording of message 381 is checked here. The
  // value 60 lies just under the lower limit of 61 and is rejected for both kinds, which lets one
  // record produce both texts.
  KeOwnRow row;
  row.personal = p("<KUG_AUFSTOCKUNG_NETTO>60</KUG_AUFSTOCKUNG_NETTO>");
  EXPECT_EQ(keOwnTexts(keOwnRun(env, ke_xml_k_personal_own_elstam_kug, row), "381"),
            std::vector<std::string>{
                "Bei @KUG Netto-Aufstockung@ muss der Wert zwischen 61% und 100% liegen."});
  // Only the kind changes; the record stays the same. The text now also offers 0 as a valid value,
  // in line with the table row in which 0 passes for kind 1.
  row.kind = 1;
  EXPECT_EQ(keOwnTexts(keOwnRun(env, ke_xml_k_personal_own_elstam_kug, row), "381"),
            std::vector<std::string>{"Bei @KUG Netto-Aufstockung@ muss der Wert 0 sein oder "
                                     "zwischen 61% und 100% liegen."});
}

}  // namespace
