// The employee check's own checks of the insurance keys, person groups,
// private insurance, pension institution, levy insurer, special reports,
// the Minijob-Zentrale and the transition zone.

#include <gtest/gtest.h>

#include "ke_fixture_company.h"
#include "ke_own_group_run.h"
#include "ke_tempdir.h"
#include "mx_misc_kk2.h"
#include "ke_xml_k_today.h"

namespace {

// The four contribution keys all set to "no contribution", which the row names call keys 0000. It
// is a character array, so callers wrap the literal in front of it in std::string; two plain
// arrays cannot be joined with +.
const char k0000[] =
    "<KV>kein Beitrag</KV><RV>kein Beitrag</RV><AV>kein Beitrag</AV><PV>kein Beitrag</PV>";

// Puts the PNR element in front of a record. The result is a new string, so the tests keep it in a
// named variable: the row takes a bare c_str() pointer, which would dangle once a temporary ended.
std::string p(const std::string &s) { return "<PNR>1</PNR>" + s; }

// Several rows form pairs that differ in the year alone. Group 105 without contributions gives F
// 287 in the default period but W 161 for 2010; full pension insurance in group 109 is reported
// for 2004 and accepted in the default period. Keep both halves of such a pair, as one alone does
// not show that the rule depends on the year.
TEST(KeXmlKPersonalOwnInsurers, KeysAndPersonGroups) {
  KeCheckEnv env;
  const std::string none0000 = p(std::string("<PGRP>109</PGRP>") + k0000);
  const std::string g110rv = p("<PGRP>110</PGRP><RV>voller Beitrag</RV>");
  const std::string g109rv = p("<PGRP>109</PGRP><RV>voller Beitrag</RV>");
  const std::string priv0 = p("<KV>Erstattung private Krankenvers.</KV><SV_TAGE>0</SV_TAGE>");
  const std::string priv30 = p("<KV>Erstattung private Krankenvers.</KV><SV_TAGE>30</SV_TAGE>");
  const std::string pv_erst = p("<KV>allgemeiner Beitrag</KV><PV>Pflegeversicherung</PV>"
                                "<PV_ERST>20</PV_ERST>");
  const std::string g101flat = p("<PGRP>101</PGRP><KV>pauschal</KV><RV>voller Beitrag</RV>"
                                 "<AV>Arbeitslosenversicherung</AV><PV>kein Beitrag</PV>");
  const std::string g105 = p(std::string("<PGRP>105</PGRP>") + k0000);
  const std::string g101none = p(std::string("<PGRP>101</PGRP>") + k0000);
  const std::string vk5 = p("<VK>5</VK><RV>voller Beitrag</RV>");
  const std::string vk_bv = p("<RV>Erstattung Rentenversicherung</RV>");
  const std::string kk2_missing = p("<PGRP>110</PGRP><EDAT>01.03.2022</EDAT>");
  const std::string g999_2003 =
      p("<PGRP>101</PGRP><PV>1/2 Pflegeversicherung</PV>");
  // A row names the check, the input record, the message ids to compare and the keys expected
  // among them. Messages with other ids are left out of the comparison, so an empty last list
  // means that none of the listed ids appeared, not that the check was silent. Adding an id to a
  // row therefore tightens it. A year or month that is not set comes from the defaults of the row
  // type.
  const KeOwnCase cases[] = {
      {"109 with keys 0000", ke_xml_k_personal_own_pgrp_keys, {.personal = none0000.c_str()},
       {"287", "161", "429"}, {"W 161 PGRP", "F 429 PGRP"}},
      {"105 with keys 0000", ke_xml_k_personal_own_pgrp_keys, {.personal = g105.c_str()},
       {"287", "161", "429"}, {"F 287 PGRP"}},
      {"105 with keys 0000 in 2010", ke_xml_k_personal_own_pgrp_keys,
       {.personal = g105.c_str(), .year = 2010}, {"287", "161", "429"}, {"W 161 PGRP"}},
      {"101 with keys 0000", ke_xml_k_personal_own_pgrp_keys, {.personal = g101none.c_str()},
       {"287", "161", "429"}, {"W 161 PGRP"}},
      {"110 with full pension insurance", ke_xml_k_personal_own_insurers,
       {.personal = g110rv.c_str()}, {"87"}, {"F 87 RV"}},
      {"109 with full pension insurance", ke_xml_k_personal_own_insurers,
       {.personal = g109rv.c_str()}, {"87"}, {}},
      {"109 with full pension insurance in 2004", ke_xml_k_personal_own_insurers,
       {.personal = g109rv.c_str(), .year = 2004}, {"87"}, {"F 87 RV"}},
      {"109 with keys 0000: minijob hints", ke_xml_k_personal_own_insurers,
       {.personal = none0000.c_str()}, {"86", "88", "89", "325", "437"}, {"W 437 KK2"}},
      {"private, no social-insurance days", ke_xml_k_personal_own_insurers,
       {.personal = priv0.c_str()}, {"83", "184", "185"}, {}},
      {"private, 30 social-insurance days", ke_xml_k_personal_own_insurers,
       {.personal = priv30.c_str()}, {"83", "184", "185"},
       {"F 184 KV_FREIW", "W 185 PV_ERST", "F 83 KV_FREIW"}},
      {"private care contribution with statutory insurance", ke_xml_k_personal_own_insurers,
       {.personal = pv_erst.c_str()}, {"85", "156"}, {"F 85 PV_ERST", "F 156 PV_ERST"}},
      {"101 flat-rate with other keys", ke_xml_k_personal_own_insurers,
       {.personal = g101flat.c_str()}, {"86", "331"}, {"F 331 KV"}},
      {"pension institution with full pension insurance", ke_xml_k_personal_own_insurers,
       {.personal = vk5.c_str()}, {"90", "93"}, {"F 90 VK", "F 93 VK"}},
      {"professional pension without institution", ke_xml_k_personal_own_insurers,
       {.personal = vk_bv.c_str()}, {"226"}, {"F 226 RV"}},
      {"short-term employee without eAU insurer", ke_xml_k_personal_own_insurers,
       {.personal = kk2_missing.c_str()}, {"437", "439"}, {"W 437 KK2", "W 439 KK2"}},
      {"half care insurance", ke_xml_k_personal_own_insurers, {.personal = g999_2003.c_str()},
       {"139"}, {"W 139 PV"}},
  };
  // EXPECT_TRUE lets the loop go on after a mismatch, so one run reports all differing rows. The
  // rows share one environment.
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
}

// The insurer's kind is reached in steps: the employee's KK picks the company entry with that NR,
// its BN picks the table entry, and ART there gives the kind. KK 2 leads to 22222222 and ART 20,
// the agricultural insurer, for which the private amounts pass; KK 1 leads to 11111111 and ART 16
// and brings 83 and 156.
TEST(KeXmlKPersonalOwnInsurers, AgriculturalInsurerTakesPrivateContribution) {
  KeCheckEnv env;
  KeTempDir dir;
  const std::string path = dir.file("kk15.xml");
  ASSERT_TRUE(ke_write_file(
      path, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<TEV_XML2_MAIN><KK_LIST>"
            "<KK_LIST_EL><BN>11111111</BN><ART>16</ART></KK_LIST_EL>"
            "<KK_LIST_EL><BN>22222222</BN><ART>20</ART></KK_LIST_EL>"
            "</KK_LIST></TEV_XML2_MAIN>\n"));
  KeFixtureStack st;
  mx_misc_kk2_main *table = mx_misc_kk2_main_load(path.c_str(), st);
  // Prints the loader's error text on failure and ends the test before a null table reaches the
  // rows.
  ASSERT_NE(table, nullptr) << st.text();
  const char *firma = "<FKN>1</FKN><KK_LIST><KK><NR>1</NR><BN>11111111</BN></KK>"
                      "<KK><NR>2</NR><BN>22222222</BN></KK></KK_LIST>";
  const std::string lkk =
      p("<KK>2</KK><KV>allgemeiner Beitrag</KV><KV_FREIW>100</KV_FREIW><PV_ERST>5</PV_ERST>"
        "<PGRP>101</PGRP>");
  const std::string general =
      p("<KK>1</KK><KV>allgemeiner Beitrag</KV><KV_FREIW>100</KV_FREIW><PV_ERST>5</PV_ERST>"
        "<PGRP>101</PGRP>");
  const KeOwnCase cases[] = {
      {"agricultural", ke_xml_k_personal_own_insurers,
       {.firma = firma, .personal = lkk.c_str(), .kk2 = table}, {"83", "156"}, {}},
      {"general", ke_xml_k_personal_own_insurers,
       {.firma = firma, .personal = general.c_str(), .kk2 = table}, {"83", "156"},
       {"F 83 KV_FREIW", "F 156 PV_ERST"}},
  };
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
  // The kind is asked without repeating the insurer messages of the health-insurer check.
  KeOwnRow row;
  // This company has no insurer list, so KK 7 finds no entry and the kind stays unknown. The
  // agricultural exception then does not apply, and the private amount is still reported with 83.
  row.firma = "<FKN>1</FKN>";
  const std::string unknown = p("<KK>7</KK><KV>allgemeiner Beitrag</KV><KV_FREIW>1</KV_FREIW>");
  row.personal = unknown.c_str();
  const KeCheckResult r = keOwnRun(env, ke_xml_k_personal_own_insurers, row);
  EXPECT_EQ(keOwnKeys(r, "82").size(), 1u);  // the levy check names it once
  EXPECT_EQ(keOwnKeys(r, "83"), std::vector<std::string>{"F 83 KV_FREIW"});
  mx_misc_kk2_main_free(table);
}

// An insurer is accepted as the Minijob-Zentrale by its company number or by its number in the
// list: NR 6 passes through BN 98000006, and NR 800 passes although its BN is 12345678. Group 109
// must be there and group 101 must not, so KK 1 is reported for the first and KK 800 for the
// second.
TEST(KeXmlKPersonalOwnInsurers, MinijobZentrale) {
  KeCheckEnv env;
  const char *firma = "<FKN>1</FKN><KK_LIST><KK><NR>1</NR><BN>99999901</BN></KK>"
                      "<KK><NR>6</NR><BN>98000006</BN></KK>"
                      "<KK><NR>800</NR><BN>12345678</BN></KK></KK_LIST>";
  const std::string mini6 = p("<PGRP>109</PGRP><KK>6</KK>");
  const std::string mini800 = p("<PGRP>109</PGRP><KK>800</KK>");
  const std::string mini1 = p("<PGRP>109</PGRP><KK>1</KK>");
  const std::string reg800 = p("<PGRP>101</PGRP><KK>800</KK>");
  // KK 1 is in order for group 101, which leaves PFKK 6, leading to 98000006, as the reason for
  // the message on PFKK.
  const std::string reg_levy = p("<PGRP>101</PGRP><KK>1</KK><UML>on</UML><PFKK>6</PFKK>");
  const KeOwnCase cases[] = {
      {"minijob at company number 98000006", ke_xml_k_personal_own_minijob_zone,
       {.firma = firma, .personal = mini6.c_str()}, {"128", "129"}, {}},
      {"minijob at number 800", ke_xml_k_personal_own_minijob_zone,
       {.firma = firma, .personal = mini800.c_str()}, {"128", "129"}, {}},
      {"minijob elsewhere", ke_xml_k_personal_own_minijob_zone,
       {.firma = firma, .personal = mini1.c_str()}, {"128", "129"}, {"F 128 KK"}},
      {"regular employee at number 800", ke_xml_k_personal_own_minijob_zone,
       {.firma = firma, .personal = reg800.c_str()}, {"128", "129"}, {"F 128 KK"}},
      {"regular employee's levy insurer", ke_xml_k_personal_own_minijob_zone,
       {.firma = firma, .personal = reg_levy.c_str()}, {"128", "129"}, {"F 129 PFKK"}},
  };
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
}

TEST(KeXmlKPersonalOwnInsurers, TransitionZone) {
  KeCheckEnv env;
  const std::string gz2 = p("<PGRP>101</PGRP><KZ_GZ>2</KZ_GZ>");
  const std::string gz3_old = p("<PGRP>101</PGRP><KZ_GZ>3</KZ_GZ><EDAT>30.09.2022</EDAT>");
  const std::string gz3_new = p("<PGRP>101</PGRP><KZ_GZ>3</KZ_GZ><EDAT>01.10.2022</EDAT>");
  const std::string gz_trainee = p("<PGRP>102</PGRP><KZ_GZ>1</KZ_GZ>");
  const std::string gz_103 = p("<PGRP>103</PGRP><KZ_GZ>1</KZ_GZ>");
  // In the rest phase of partial retirement KV must hold the reduced rate; the next record changes
  // that key alone and brings 169.
  const std::string atz_rest =
      p("<KZ_ATZ>on</KZ_ATZ><FL_ATZ_RUHE>on</FL_ATZ_RUHE><KV>ermäßigter Beitrag</KV>");
  const std::string atz_rest_general =
      p("<KZ_ATZ>on</KZ_ATZ><FL_ATZ_RUHE>on</FL_ATZ_RUHE><KV>allgemeiner Beitrag</KV>");
  // Pay from other employments without KZ_MFB gives two F messages, 145 and 181, while the flag
  // without such pay gives just the hint W 164.
  const std::string other = p("<GZ_FREMD>100</GZ_FREMD><FREMD_EGA>50</FREMD_EGA>");
  const std::string mfb = p("<KZ_MFB>on</KZ_MFB>");
  const KeOwnCase cases[] = {
      {"indicator 2 in 06/2019", ke_xml_k_personal_own_minijob_zone,
       {.personal = gz2.c_str(), .year = 2019, .mo = 6}, {"377"}, {}},
      {"indicator 2 in 07/2019", ke_xml_k_personal_own_minijob_zone,
       {.personal = gz2.c_str(), .year = 2019, .mo = 7}, {"377"}, {"F 377 KZ_GZ"}},
      {"indicator 3, entry 30.09.2022", ke_xml_k_personal_own_minijob_zone,
       {.personal = gz3_old.c_str(), .year = 2023}, {"486"}, {}},
      {"indicator 3, entry 01.10.2022", ke_xml_k_personal_own_minijob_zone,
       {.personal = gz3_new.c_str(), .year = 2023}, {"486"}, {"F 486 KZ_GZ"}},
      {"trainee", ke_xml_k_personal_own_minijob_zone, {.personal = gz_trainee.c_str()}, {"130"},
       {"F 130 KZ_GZ"}},
      {"partial retirement group before 07/2019", ke_xml_k_personal_own_minijob_zone,
       {.personal = gz_103.c_str(), .year = 2019, .mo = 6}, {"130"}, {"F 130 KZ_GZ"}},
      {"partial retirement group from 07/2019", ke_xml_k_personal_own_minijob_zone,
       {.personal = gz_103.c_str(), .year = 2019, .mo = 7}, {"130"}, {}},
      {"rest phase, reduced rate", ke_xml_k_personal_own_minijob_zone,
       {.personal = atz_rest.c_str()}, {"169"}, {}},
      {"rest phase, general rate", ke_xml_k_personal_own_minijob_zone,
       {.personal = atz_rest_general.c_str()}, {"169"}, {"F 169 KV"}},
      {"pay from other employments", ke_xml_k_personal_own_minijob_zone,
       {.personal = other.c_str()}, {"145", "181", "164"}, {"F 145 KZ_MFB", "F 181 KZ_MFB"}},
      {"multiple employment without pay", ke_xml_k_personal_own_minijob_zone,
       {.personal = mfb.c_str()}, {"145", "181", "164"}, {"W 164 KZ_MFB"}},
  };
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
  KeOwnRow row;
  row.personal = other.c_str();
  const auto texts = keOwnTexts(keOwnRun(env, ke_xml_k_personal_own_minijob_zone, row), "145");
  ASSERT_EQ(texts.size(), 1u);
  // Compared character by character, including the two spaces after "ist" and the @ signs around
  // the field's name.
  EXPECT_EQ(texts[0],
            "Bei Entgelt aus einer anderen Beschäftigung ist  das Kennzeichen für "
            "@Mehrfachbeschäftigung@ zu setzen.");
}

// For reason 49 the exit date is compared with the current day, not with the pay period: on
// 17.12.2026 an exit on the 18th is reported and one on the 17th is not, though both lie in the
// period 12/2026. Reason 36 is reported when there is no exit date at all.
TEST(KeXmlKPersonalOwnInsurers, SpecialReportsAndAgeRule) {
  KeCheckEnv env;
  // Sets the current day used by the check, in the order day, month, year. This is shared state
  // outside env, so it has to be put back before the test ends.
  ke_xml_k_today_set(17, 12, 2026);
  const std::string tomorrow = p("<DEUV_REASON>49</DEUV_REASON><ADAT>18.12.2026</ADAT>");
  const std::string today = p("<DEUV_REASON>49</DEUV_REASON><ADAT>17.12.2026</ADAT>");
  // Text after the number is tolerated: "36 Austritt" is read as reason 36, while "xx" gives no
  // number and no message.
  const std::string no_exit = p("<DEUV_REASON>36 Austritt</DEUV_REASON>");
  const std::string bad_reason = p("<DEUV_REASON>xx</DEUV_REASON>");
  // Born on 10.05.1951, this employee turns 55 on 10.05.2006, after the entry on 01.02.2006. The
  // pay period decides, not the age at entry: 04/2006 gives nothing and 06/2006 gives 135. The
  // half key or KZ_RENTNER removes the message in that same month.
  const std::string older = p("<AV>Arbeitslosenversicherung</AV><GDAT>10.05.1951</GDAT>"
                              "<EDAT>01.02.2006</EDAT>");
  const std::string older_half =
      p("<AV>1/2 Arbeitslosenversicherung</AV><GDAT>10.05.1951</GDAT><EDAT>01.02.2006</EDAT>");
  const std::string pensioner = p("<AV>Arbeitslosenversicherung</AV><GDAT>10.05.1951</GDAT>"
                                  "<EDAT>01.02.2006</EDAT><KZ_RENTNER>on</KZ_RENTNER>");
  const std::string separate = p(std::string("<VADAT>30.04.2024</VADAT>") + k0000);
  const KeOwnCase cases[] = {
      {"reason 49, exit tomorrow", ke_xml_k_personal_own_insurers,
       {.personal = tomorrow.c_str(), .year = 2026, .mo = 12}, {"220"}, {"F 220 ADAT"}},
      {"reason 49, exit today", ke_xml_k_personal_own_insurers,
       {.personal = today.c_str(), .year = 2026, .mo = 12}, {"220"}, {}},
      {"reason 36 without exit", ke_xml_k_personal_own_insurers,
       {.personal = no_exit.c_str()}, {"220"}, {"F 220 ADAT"}},
      {"reason not a number", ke_xml_k_personal_own_insurers, {.personal = bad_reason.c_str()},
       {"220"}, {}},
      {"older new hire 2006, age 55", ke_xml_k_personal_own_insurers,
       {.personal = older.c_str(), .year = 2006, .mo = 6}, {"135"}, {"W 135 AV"}},
      {"older new hire 2006, age 55 from May only", ke_xml_k_personal_own_insurers,
       {.personal = older.c_str(), .year = 2006, .mo = 4}, {"135"}, {}},
      {"older new hire with the half key", ke_xml_k_personal_own_insurers,
       {.personal = older_half.c_str(), .year = 2006, .mo = 6}, {"135"}, {}},
      {"pensioner", ke_xml_k_personal_own_insurers,
       {.personal = pensioner.c_str(), .year = 2006, .mo = 6}, {"135"}, {}},
      {"separate report of an uninsured employee", ke_xml_k_personal_own_insurers,
       {.personal = separate.c_str()}, {"480"}, {"F 480 VADAT"}},
  };
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
  KeOwnRow row;
  row.personal = tomorrow.c_str();
  row.year = 2026;
  row.mo = 12;
  const auto texts = keOwnTexts(keOwnRun(env, ke_xml_k_personal_own_insurers, row), "220");
  // Reset before the assertions, because a failing ASSERT_EQ leaves the test at once and would
  // carry 17.12.2026 into later tests.
  ke_xml_k_today_set(0, 0, 0);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0],
            "bei <a href=\"PERSONAL&gt;PERSONAL#1&gt;DEUV_REASON\">DEÜV Sondermeldegrund</a> '49' kann "
            "das @Austrittsdatum@ ('18.12.2026') nicht hinter dem Tagesdatum ('17.12.2026') "
            "liegen");
}

// The company's single rate entry starts in 01.2004 and holds a U2 rate but no U1 rate. In 2005
// the U1+U2 record therefore gets 95, while the one with U2 alone passes. The rows must keep
// tables set to false, as that is what leads them to the older checks.
TEST(KeXmlKPersonalOwnInsurers, LevyWithoutInsurerTable) {
  KeCheckEnv env;
  // Without the health-insurer table the older levy checks run on the company list.
  const char *firma = "<FKN>1</FKN><KK_LIST><KK><NR>1</NR><NAME>Ohne Nummer</NAME><SA_LIST>"
                      "<SA><SEQNR>1</SEQNR><VALID_FROM>01.2004</VALID_FROM><U2>0.3</U2></SA>"
                      "</SA_LIST></KK></KK_LIST>";
  const std::string u1u2 = p("<PFKK>1</PFKK><UML>U1+U2</UML>");
  const std::string u2 = p("<PFKK>1</PFKK><UML>nur U2</UML>");
  // PFKK 4 has no entry in the company list, so the levy insurer itself is reported with 94 and no
  // message about a rate follows.
  const std::string unknown = p("<PFKK>4</PFKK><UML>nur U2</UML>");
  // No levy choice is given; since the company entry has a rate, that gap is reported on UML. The
  // next record is the reverse, a levy choice without PFKK.
  const std::string no_levy = p("<PFKK>1</PFKK>");
  const std::string no_pfkk = p("<UML>U1+U2</UML>");
  const KeOwnCase cases[] = {
      {"U1 rate missing", ke_xml_k_personal_own_insurers,
       {.firma = firma, .personal = u1u2.c_str(), .year = 2005, .tables = false},
       {"94", "95", "96", "92"}, {"F 95 UML"}},
      {"U2 only", ke_xml_k_personal_own_insurers,
       {.firma = firma, .personal = u2.c_str(), .year = 2005, .tables = false},
       {"94", "95", "96", "92"}, {}},
      {"unknown levy insurer", ke_xml_k_personal_own_insurers,
       {.firma = firma, .personal = unknown.c_str(), .year = 2005, .tables = false},
       {"94", "95", "96"}, {"F 94 PFKK"}},
      {"no levy given though the company has rates", ke_xml_k_personal_own_insurers,
       {.firma = firma, .personal = no_levy.c_str(), .year = 2005, .tables = false}, {"97"},
       {"F 97 UML"}},
      {"levy without levy insurer", ke_xml_k_personal_own_insurers,
       {.firma = firma, .personal = no_pfkk.c_str(), .year = 2005, .tables = false}, {"92"},
       {"F 92 PFKK"}},
  };
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
}

}  // namespace
