// The employee check's own checks of the special cases: payout bank of a
// recalculation, pension payments, levies, previously uninsured employees,
// leave and garnishment, separate report, voluntary year, partial
// retirement, minimum provision, immediate report, aid and allowances.

#include <gtest/gtest.h>

#include "ke_own_group_run.h"

namespace {

// Runs single rule groups of the employee check on small XML records and compares the messages
// they give with a fixed list. Each test builds its records as strings, puts them into a table of
// cases and sends the rows through one shared environment. A row names the group function, the
// input, the message codes the row is about and the messages expected, written as severity, code
// and field. An empty expected list means that none of those codes may appear. The strings must be
// declared before the table and outlive it, because the rows take pointers from them.
std::string p_k_personal_own_special(const std::string &s) { return "<PNR>1</PNR>" + s; }

// Message 283 needs a transfer: the cash row has no bank either and stays silent. A master record
// without any bank gives the message, while an IBAN without BIC gives it only in the row that sets
// the extra flag.
TEST(KeXmlKPersonalOwnSpecial, PayoutBankOfARecalculation) {
  KeCheckEnv env;
  const std::string transfer = p_k_personal_own_special("<ZA>Überweisung</ZA>");
  // The bank data sits in the master record, not in the personal record under test. The IBAN
  // agrees with the two older fields: after DE and the check digits 02 come the bank code 12030000
  // and the account 202051, padded to ten digits as 0000202051. What is left out is the BIC.
  const char *iban_only = "<PNR>1</PNR><AUSZ_BANK><IBAN>DE02120300000000202051</IBAN>"
                          "<KONTO>202051</KONTO><BLZ>12030000</BLZ></AUSZ_BANK>";
  // The first two rows share record, kind and master, so this flags value alone decides between a
  // message and none.
  const unsigned sepa = KE_CHECK_FLAGS_CONTROL | 0x400000;
  // The fields inside the braces are designated initializers and have to follow the declaration
  // order of the row type, so a new field such as kind goes after personal and before flags and
  // master, or the table does not compile.
  const KeOwnCase cases[] = {
      {"IBAN without BIC, IBAN company", ke_xml_k_personal_own_payout_bank,
       {.personal = transfer.c_str(), .kind = 1, .flags = sepa, .master = iban_only}, {"283"},
       {"F 283 ZA"}},
      {"IBAN without BIC, account company", ke_xml_k_personal_own_payout_bank,
       {.personal = transfer.c_str(), .kind = 1, .master = iban_only}, {"283"}, {}},
      {"no bank at all", ke_xml_k_personal_own_payout_bank,
       {.personal = transfer.c_str(), .kind = 2, .master = "<PNR>1</PNR>"}, {"283"},
       {"F 283 ZA"}},
      {"cash payment", ke_xml_k_personal_own_payout_bank,
       {.personal = "<PNR>1</PNR><ZA>bar</ZA>", .kind = 1, .master = "<PNR>1</PNR>"}, {"283"},
       {}},
  };
  // EXPECT_TRUE lets the loop go on after a failing row, so one run reports all rows that differ.
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
}

TEST(KeXmlKPersonalOwnSpecial, LeaveAndGarnishment) {
  KeCheckEnv env;
  // The highest values that still pass: 99 days for U_LJ and U_LJ_ABW, 999 for U_VJ.
  const std::string leave99 = p_k_personal_own_special("<U_LJ>99</U_LJ><U_VJ>999</U_VJ><U_LJ_ABW>99</U_LJ_ABW>");
  // Each value is just over its limit, so one record gives three messages. The 99.5 shows that the
  // fraction counts: cut to 99 it would pass.
  const std::string leave995 = p_k_personal_own_special("<U_LJ>99.5</U_LJ><U_VJ>1000</U_VJ><U_LJ_ABW>100</U_LJ_ABW>");
  // An amount of 0 is treated like a missing one, so the record earns message 182. The same record
  // with kind 1 gives none.
  const std::string garnishment = p_k_personal_own_special("<PF_FL_UNTERHALT>on</PF_FL_UNTERHALT>"
                                    "<PF_UNTERHALT_VNETTO>0</PF_UNTERHALT_VNETTO>");
  const KeOwnCase cases[] = {
      {"leave 99", ke_xml_k_personal_own_uninsured, {.personal = leave99.c_str()}, {"235"}, {}},
      {"leave 99.5", ke_xml_k_personal_own_uninsured, {.personal = leave995.c_str()}, {"235"},
       {"F 235 U_LJ", "F 235 U_VJ", "F 235 U_LJ_ABW"}},
      {"maintenance garnishment without net", ke_xml_k_personal_own_uninsured,
       {.personal = garnishment.c_str()}, {"182"}, {"F 182 PF_UNTERHALT_VNETTO"}},
      {"maintenance garnishment in a recalculation", ke_xml_k_personal_own_uninsured,
       {.personal = garnishment.c_str(), .kind = 1}, {"182"}, {}},
  };
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
}

TEST(KeXmlKPersonalOwnSpecial, UninsuredAndLevies) {
  KeCheckEnv env;
  // The four insurance keys all say that no contribution is paid. It is a variable and not a
  // literal, so the strings below wrap their first part in std::string before adding it; two
  // character pointers cannot be added.
  const char *k0000 =
      "<KV>kein Beitrag</KV><RV>kein Beitrag</RV><AV>kein Beitrag</AV><PV>kein Beitrag</PV>";
  const std::string g999 = p_k_personal_own_special(std::string("<PGRP>999</PGRP><UML>on</UML>") + k0000);
  // For group 109 only the health insurance key is objected to. The record has no care insurance
  // and neither of the two flags, yet 187 to 190 stay silent, unlike for group 101 below.
  const std::string bnv109 = p_k_personal_own_special("<PGRP>109</PGRP><FL_BNV>on</FL_BNV><KV>kein Beitrag</KV>");
  // Breaks four rules at once: the health key, the missing FL_KV_SZ, the reduced care key and the
  // missing FL_KVPV_ZUSCH_ENTGELT each give their own message.
  const std::string bnv101 = p_k_personal_own_special("<PGRP>101</PGRP><FL_BNV>on</FL_BNV><PV>1/2 Pflegeversicherung</PV>"
                               "<KV>allgemeiner Beitrag</KV>");
  // The counterpart of the record above with all four points put right, so the whole range 186 to
  // 190 must be silent.
  const std::string bnv101ok =
      p_k_personal_own_special("<PGRP>101</PGRP><FL_BNV>on</FL_BNV><PV>Pflegeversicherung</PV>"
        "<KV>freiwillig gesetzl. Versichert.</KV><FL_KV_SZ>on</FL_KV_SZ>"
        "<FL_KVPV_ZUSCH_ENTGELT>on</FL_KVPV_ZUSCH_ENTGELT>");
  // Both levy fields are set, which gives 442. The row also lists 172 to show that the message
  // about a missing levy does not come along with it.
  const std::string individual = p_k_personal_own_special("<PGRP>101</PGRP><UML>on</UML><FL_UML_BES_U2>on</FL_UML_BES_U2>");
  // Has no UML element. The result then hangs on the company: KZ_UML 1 gives the warning, KZ_UML
  // "ohne" gives nothing.
  const std::string no_levy = p_k_personal_own_special("<PGRP>101</PGRP><RV>voller Beitrag</RV>");
  // Paying no contributions at all does not excuse group 110 from the levy warning.
  const std::string no_levy_110 = p_k_personal_own_special(std::string("<PGRP>110</PGRP>") + k0000);
  // One record, two messages: 349 because the levy is set and 350 because KZ_VBEZ is not.
  const std::string g998 = p_k_personal_own_special("<PGRP>998</PGRP><UML>on</UML>");
  // The key is accepted for 05/2007 and rejected for 06/2007, so the two rows pin the month in
  // which it ends.
  const std::string nation = p_k_personal_own_special("<NATION>132</NATION>");
  const KeOwnCase cases[] = {
      {"999 with levy", ke_xml_k_personal_own_uninsured, {.personal = g999.c_str()}, {"180"},
       {"W 180 UML"}},
      {"previously uninsured minijob", ke_xml_k_personal_own_uninsured,
       {.personal = bnv109.c_str()}, {"186", "187", "188", "189", "190"}, {"F 186 KV"}},
      {"previously uninsured", ke_xml_k_personal_own_uninsured, {.personal = bnv101.c_str()},
       {"186", "187", "188", "189", "190"},
       {"F 187 KV", "F 188 FL_KV_SZ", "F 189 PV", "F 190 FL_KVPV_ZUSCH_ENTGELT"}},
      {"previously uninsured, complete", ke_xml_k_personal_own_uninsured,
       {.personal = bnv101ok.c_str()}, {"186", "187", "188", "189", "190"}, {}},
      {"individual levy with general levy", ke_xml_k_personal_own_nation_levies,
       {.firma = "<FKN>1</FKN><KZ_UML>1</KZ_UML>", .personal = individual.c_str()},
       {"442", "172"}, {"F 442 UML"}},
      {"no levy", ke_xml_k_personal_own_nation_levies,
       {.firma = "<FKN>1</FKN><KZ_UML>1</KZ_UML>", .personal = no_levy.c_str()}, {"172"},
       {"W 172 UML"}},
      {"no levy, company without levy", ke_xml_k_personal_own_nation_levies,
       {.firma = "<FKN>1</FKN><KZ_UML>ohne</KZ_UML>", .personal = no_levy.c_str()}, {"172"},
       {}},
      {"short-term employee without levy", ke_xml_k_personal_own_nation_levies,
       {.firma = "<FKN>1</FKN><KZ_UML>1</KZ_UML>", .personal = no_levy_110.c_str()}, {"172"},
       {"W 172 UML"}},
      {"pension recipient group", ke_xml_k_personal_own_nation_levies,
       {.personal = g998.c_str()}, {"349", "350"}, {"F 349 UML", "F 350 KZ_VBEZ"}},
      {"nationality 132 in 05/2007", ke_xml_k_personal_own_nation_levies,
       {.personal = nation.c_str(), .year = 2007, .mo = 5}, {"177"}, {}},
      {"nationality 132 in 06/2007", ke_xml_k_personal_own_nation_levies,
       {.personal = nation.c_str(), .year = 2007, .mo = 6}, {"177"}, {"F 177 NATION"}},
  };
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
}

TEST(KeXmlKPersonalOwnSpecial, SeparateReportAndPartialRetirement) {
  KeCheckEnv env;
  // VADAT has to be the last day of a month. April ends on the 30th, so this date passes and the
  // 29th in the next record fails.
  const std::string april30 = p_k_personal_own_special("<VADAT>30.04.2024</VADAT><EDAT>01.01.2020</EDAT>");
  const std::string april29 = p_k_personal_own_special("<VADAT>29.04.2024</VADAT><EDAT>01.01.2020</EDAT>");
  // 2024 is a leap year, so the 29th is the month's end here. The date also lies two months before
  // the period 04/2024, which shows that an earlier month of the same year is accepted.
  const std::string feb29 = p_k_personal_own_special("<VADAT>29.02.2024</VADAT><EDAT>01.01.2020</EDAT>");
  // A proper month end, rejected only because its year lies before the period's year. With kind 1
  // the same date passes.
  const std::string last_year = p_k_personal_own_special("<VADAT>31.12.2023</VADAT><EDAT>01.01.2020</EDAT>");
  // Month end and year are both right; what fails is that the date lies one day before the entry
  // on 01.02.2024.
  const std::string before_entry = p_k_personal_own_special("<VADAT>31.01.2024</VADAT><EDAT>01.02.2024</EDAT>");
  // Born on 01.05.1970, the employee is 54 in the period 06/2024 and turns 55 only on 01.05.2025.
  // Group and flag agree, so 251 stays silent and the age alone is reported.
  const std::string atz54 = p_k_personal_own_special("<PGRP>103</PGRP><KZ_ATZ>on</KZ_ATZ><GDAT>01.05.1970</GDAT>");
  const std::string atz_group = p_k_personal_own_special("<PGRP>103</PGRP>");
  // The flag is set, but group 101 and KZ_GZ 1 do not go with it. Both messages point to FL_FOESJ
  // and not to the fields that clash with it.
  const std::string foesj = p_k_personal_own_special("<FL_FOESJ>on</FL_FOESJ><PGRP>101</PGRP><KZ_GZ>1</KZ_GZ>");
  // The reverse case: the group is there without the flag, and the message points to PGRP.
  const std::string g123 = p_k_personal_own_special("<PGRP>123</PGRP>");
  const KeOwnCase cases[] = {
      {"separate report 30.04.2024", ke_xml_k_personal_own_special,
       {.personal = april30.c_str(), .year = 2024, .mo = 4}, {"196"}, {}},
      {"separate report 29.04.2024", ke_xml_k_personal_own_special,
       {.personal = april29.c_str(), .year = 2024, .mo = 4}, {"196"}, {"F 196 VADAT"}},
      {"separate report 29.02.2024", ke_xml_k_personal_own_special,
       {.personal = feb29.c_str(), .year = 2024, .mo = 4}, {"196"}, {}},
      {"separate report of last year", ke_xml_k_personal_own_special,
       {.personal = last_year.c_str(), .year = 2024, .mo = 4}, {"196"}, {"F 196 VADAT"}},
      {"separate report of last year in a recalculation", ke_xml_k_personal_own_special,
       {.personal = last_year.c_str(), .year = 2024, .mo = 4, .kind = 1}, {"196"}, {}},
      {"separate report before the entry", ke_xml_k_personal_own_special,
       {.personal = before_entry.c_str(), .year = 2024, .mo = 4}, {"196"}, {"F 196 VADAT"}},
      {"partial retirement at 54", ke_xml_k_personal_own_special,
       {.personal = atz54.c_str(), .year = 2024, .mo = 6}, {"251", "252", "253"},
       {"F 253 KZ_ATZ"}},
      {"partial retirement group without flag", ke_xml_k_personal_own_special,
       {.personal = atz_group.c_str()}, {"251", "252", "253"}, {"F 251 KZ_ATZ"}},
      {"voluntary year", ke_xml_k_personal_own_special, {.personal = foesj.c_str()},
       {"197", "337", "338"}, {"F 197 FL_FOESJ", "F 337 FL_FOESJ"}},
      {"group 123 without voluntary year", ke_xml_k_personal_own_special,
       {.personal = g123.c_str()}, {"197", "337", "338"}, {"F 338 PGRP"}},
  };
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
  // Runs the record for the age rule once more to compare the full text, which quotes the computed
  // age. Year and month must be those of the table row, since the age depends on the period.
  // Comparing with a list of one text also proves that the message comes exactly once.
  KeOwnRow row;
  row.personal = atz54.c_str();
  row.year = 2024;
  row.mo = 6;
  EXPECT_EQ(keOwnTexts(keOwnRun(env, ke_xml_k_personal_own_special, row), "253"),
            std::vector<std::string>{
                "Ein Mitarbeiter in @Altersteilzei@t muss mindestens 55 Jahre alt sein. Laut "
                "<a href=\"PERSONAL&gt;PERSONAL#1&gt;GDAT\">Geburtsdatum</a> ist der Mitarbeiter erst "
                "54."});
}

TEST(KeXmlKPersonalOwnSpecial, MinimumProvisionAndPensions) {
  KeCheckEnv env;
  const std::string minvors =
      p_k_personal_own_special("<STKL>1</STKL><PGRP>999</PGRP><KV>kein Beitrag</KV>");
  // The contributions add up to 200 + 50 = 250. A basic cover of 300 is above that and fails.
  const std::string basis = p_k_personal_own_special("<KV>Erstattung private Krankenvers.</KV><PKV_BASIS>300</PKV_BASIS>"
                              "<KV_FREIW>200</KV_FREIW><PV_ERST>50</PV_ERST>");
  // 250 against 200 + 50 is equal and passes, so only a cover strictly above the sum is an error.
  const std::string basis_ok = p_k_personal_own_special("<KV>Erstattung private Krankenvers.</KV><PKV_BASIS>250</PKV_BASIS>"
                                 "<KV_FREIW>200</KV_FREIW><PV_ERST>50</PV_ERST>");
  const std::string vbez = p_k_personal_own_special("<KZ_VBEZ>on</KZ_VBEZ>");
  // The year without its flag gives two messages, one on the missing flag and one on the year
  // itself.
  const std::string vbez_year = p_k_personal_own_special("<VBEZ_START_JAHR>1950</VBEZ_START_JAHR>");
  const std::string self_payer = p_k_personal_own_special("<KV>allgemeiner Beitrag</KV><FL_KV_SZ>on</FL_KV_SZ>");
  const KeOwnCase cases[] = {
      {"minimum provision hint", ke_xml_k_personal_own_special, {.personal = minvors.c_str()},
       {"259"}, {"W 259 FL_PKV_MINVORS"}},
      {"basic cover above the contributions", ke_xml_k_personal_own_special,
       {.personal = basis.c_str()}, {"260"}, {"F 260 PKV_BASIS"}},
      {"basic cover equal to the contributions", ke_xml_k_personal_own_special,
       {.personal = basis_ok.c_str()}, {"260"}, {}},
      {"pension payment without start year", ke_xml_k_personal_own_pension,
       {.personal = vbez.c_str()}, {"152", "153", "154"}, {"F 152 VBEZ_START_JAHR"}},
      {"start year without flag", ke_xml_k_personal_own_pension, {.personal = vbez_year.c_str()},
       {"152", "153", "154"}, {"F 153 KZ_VBEZ", "F 154 VBEZ_START_JAHR"}},
      {"self-payer with general key", ke_xml_k_personal_own_pension,
       {.personal = self_payer.c_str()}, {"155"}, {"F 155 FL_KV_SZ"}},
  };
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
}

TEST(KeXmlKPersonalOwnSpecial, AbsenceAndImmediateReport) {
  KeCheckEnv env;
  // Has no SVNR. Both rows use this record; the warning appears only where the company has
  // FL_SVAN20 set.
  const std::string no_numbers = p_k_personal_own_special("<PGRP>101</PGRP>");
  // The entitlement to aid clashes with the full care insurance key, and the message points to the
  // entitlement.
  const std::string aid = p_k_personal_own_special("<ZMV_FL_BEIHILFE>on</ZMV_FL_BEIHILFE><PV>Pflegeversicherung</PV>");
  // The automatic allowance and a fixed amount of 100 exclude each other; the fixed amount is the
  // field reported.
  const std::string allowance = p_k_personal_own_special("<ZVM_FL_KV_FREI_AUTO>on</ZVM_FL_KV_FREI_AUTO>"
                                  "<ZVM_KV_FREI>100</ZVM_KV_FREI>");
  const KeOwnCase cases[] = {
      {"immediate reports without number", ke_xml_k_personal_own_absence,
       {.firma = "<FKN>1</FKN><FL_SVAN20>on</FL_SVAN20>", .personal = no_numbers.c_str()},
       {"341"}, {"W 341 SVNR"}},
      {"no immediate reports", ke_xml_k_personal_own_absence, {.personal = no_numbers.c_str()},
       {"341"}, {}},
      {"aid entitlement", ke_xml_k_personal_own_absence, {.personal = aid.c_str()}, {"352"},
       {"F 352 ZMV_FL_BEIHILFE"}},
      {"fixed and automatic allowance", ke_xml_k_personal_own_absence,
       {.personal = allowance.c_str()}, {"399"}, {"F 399 ZVM_KV_FREI"}},
  };
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
}

}  // namespace
