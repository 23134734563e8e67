// Fixed wage-type checks of the employee: directly and through the control
// check's entry.

#include <gtest/gtest.h>

#include <string>

#include "ke_check_harness.h"
#include "ke_xml_k.h"
#include "ke_xml_k_personal_la.h"
#include "mx_ufz.h"

namespace {

// Default wage types of the rows: 75, 100 (social-insurance pay), 110 (gross
// deduction on 100), 200 and 634 (internal), 300 ("Mutterschaftsgeld").
const char kDefLaKPersonalLa[] =
    "<LA_LIST>"
    "<LA><LA>75</LA><ATTR_VAL>0</ATTR_VAL></LA>"
    "<LA><LA>100</LA><ATTR_VAL>2</ATTR_VAL></LA>"
    "<LA><LA>110</LA><ATTR_VAL>8192</ATTR_VAL><BASE_LA>100</BASE_LA></LA>"
    "<LA><LA>200</LA><ATTR_VAL>2251799813685248</ATTR_VAL></LA>"
    "<LA><LA>634</LA><ATTR_VAL>2251799813685248</ATTR_VAL></LA>"
    "<LA><LA>300</LA><ATTR_VAL>65536</ATTR_VAL></LA>"
    "</LA_LIST>";

// Company wage type 120 cuts its fixed amount by social-insurance days.
const char kFirmaKPersonalLa[] =
    "<FKN>1</FKN><FIRMA>Muster GmbH</FIRMA>"
    "<LA_LIST><LA><LA>120</LA><NAME>Gehalt</NAME><ATTR_VAL>2</ATTR_VAL>"
    "<FL_AUTO_FIX>on</FL_AUTO_FIX></LA></LA_LIST>";

// Builds one fixed wage-type entry. A null argument leaves its element out, so an entry without
// from and to has no limits of validity. The wage type is passed as text because "75" and "075"
// must reach the check as different spellings of the same number.
std::string la2_k_personal_la(const char *seqnr, const char *la, const char *betrag, const char *from = nullptr,
                const char *to = nullptr) {
  std::string s = std::string("<LA><SEQNR>") + seqnr + "</SEQNR><LA>" + la + "</LA>";
  if (betrag) s += std::string("<BETRAG>") + betrag + "</BETRAG>";
  if (from) s += std::string("<VALID_FROM>") + from + "</VALID_FROM>";
  if (to) s += std::string("<VALID_TO>") + to + "</VALID_TO>";
  return s + "</LA>";
}

// The rows fill this struct by position, so the order of the fields must not change.
struct La2Case {
  const char *name;
  std::string personal;  // inside PERSONAL, after PNR
  // kind 0 is used for most rows. With kind 1, a new calculation, a fixed amount other than zero
  // is reported: "5" gives A 114, "0.00" passes.
  int year, mo, kind;
  // 0x4 lowers finding 113 from F to W, as the two rows with an exit on 28.02.2025 show.
  unsigned flags;
  std::vector<std::string> expected;
};

// Flags 0: tax and social-insurance days come from ST_TAGE and SV_TAGE.
TEST(KeXmlKPersonalLa2, Table) {
  // A base that raises no finding by itself: entry long before the month and 30 days each for tax
  // and social insurance. Rows about days or the entry date write their own values instead,
  // because the base would hide the finding.
  const std::string days = "<EDAT>01.01.2020</EDAT><ST_TAGE>30</ST_TAGE><SV_TAGE>30</SV_TAGE>";
  // Used by the maternity rows of 2010 and 2011, where an entry in 2020 would lie after the month
  // checked. They run with flag 0x2 and give no day counts.
  const std::string old_entry = "<EDAT>01.01.2005</EDAT>";
  // Duplicates are found by number but told apart by spelling: 75 and 075, both valid in March
  // 2025, give F 108 on the second. Two entries written "100" are versions of one wage type, and
  // the start 03.2025 replaces 01.2025. An undefined wage type ends the check, so 200 after 999 is
  // not reported, although it gives F 391 elsewhere. 634 has the same attribute as 200 but passes.
  // Wage type 120 has no tax days either, yet A 107 stays away because its fixed amount is cut to
  // nothing.
  const La2Case cases[] = {
      {"nothing wrong", days + "<LA2_LIST>" + la2_k_personal_la("1", "100", "3000.00") + "</LA2_LIST>", 2025, 3,
       0, 0, {}},
      {"75 and 075 both valid",
       days + "<LA2_LIST>" + la2_k_personal_la("1", "75", "10.00") + la2_k_personal_la("2", "075", "20.00") + "</LA2_LIST>",
       2025, 3, 0, 0, {"F 108 LA2_LIST:LA#075"}},
      {"same text, later start wins, no duplicate",
       days + "<LA2_LIST>" + la2_k_personal_la("1", "100", "10.00", "01.2025") +
           la2_k_personal_la("2", "100", "20.00", "03.2025") + "</LA2_LIST>",
       2025, 3, 0, 0, {}},
      {"valid only in another month",
       days + "<LA2_LIST>" + la2_k_personal_la("1", "75", "10.00") + la2_k_personal_la("2", "075", "20.00", "05.2025") +
           "</LA2_LIST>",
       2025, 3, 0, 0, {}},
      {"undefined stops", days + "<LA2_LIST>" + la2_k_personal_la("1", "999", "1") + la2_k_personal_la("2", "200", "1") +
                              "</LA2_LIST>",
       2025, 3, 0, 0, {"A 127 LA2_LIST:LA#999"}},
      {"wage type of 1000 and more is undefined",
       days + "<LA2_LIST>" + la2_k_personal_la("1", "1000", "1") + "</LA2_LIST>", 2025, 3, 0, 0,
       {"A 127 LA2_LIST:LA#1000"}},
      {"amount in a new calculation", days + "<LA2_LIST>" + la2_k_personal_la("1", "100", "5") + "</LA2_LIST>",
       2025, 3, 1, 0, {"A 114 LA2_LIST:LA#100"}},
      {"zero amount in a new calculation",
       days + "<LA2_LIST>" + la2_k_personal_la("1", "100", "0.00") + "</LA2_LIST>", 2025, 3, 1, 0, {}},
      {"no tax days",
       "<EDAT>01.01.2020</EDAT><ST_TAGE>0</ST_TAGE><SV_TAGE>30</SV_TAGE><LA2_LIST>" +
           la2_k_personal_la("1", "100", "5") + "</LA2_LIST>",
       2025, 3, 0, 0, {"A 107 LA2_LIST:LA#100"}},
      {"entry after the month",
       "<EDAT>01.04.2025</EDAT><ST_TAGE>30</ST_TAGE><SV_TAGE>30</SV_TAGE><LA2_LIST>" +
           la2_k_personal_la("1", "100", "5") + "</LA2_LIST>",
       2025, 3, 0, 0, {"A 112 LA2_LIST:LA#100"}},
      {"exit before the month",
       days + "<ADAT>28.02.2025</ADAT><LA2_LIST>" + la2_k_personal_la("1", "100", "5") + "</LA2_LIST>", 2025,
       3, 0, 0, {"F 113 LA2_LIST:LA#100"}},
      {"exit before the month as hint",
       days + "<ADAT>28.02.2025</ADAT><LA2_LIST>" + la2_k_personal_la("1", "100", "5") + "</LA2_LIST>", 2025,
       3, 0, 0x4, {"W 113 LA2_LIST:LA#100"}},
      {"deleted employee: no 107, 112, 113",
       "<IS_DEL>1</IS_DEL><EDAT>01.04.2025</EDAT><ST_TAGE>0</ST_TAGE><LA2_LIST>" +
           la2_k_personal_la("1", "100", "5") + "</LA2_LIST>",
       2025, 3, 0, 0, {}},
      {"cut by social-insurance days to nothing",
       "<EDAT>01.01.2020</EDAT><ST_TAGE>0</ST_TAGE><SV_TAGE>0</SV_TAGE><LA2_LIST>" +
           la2_k_personal_la("1", "120", "3000.00") + "</LA2_LIST>",
       2025, 3, 0, 0, {}},
      {"internal wage type",
       days + "<LA2_LIST>" + la2_k_personal_la("1", "200", "1") + la2_k_personal_la("2", "634", "300") + "</LA2_LIST>", 2025,
       3, 0, 0, {"F 391 LA2_LIST:LA#200"}},
      {"person group 109 with 75",
       days + "<PGRP>109</PGRP><LA2_LIST>" + la2_k_personal_la("1", "75", "1") + "</LA2_LIST>", 2025, 3, 0, 0,
       {"W 134 LA_LIST:LA#75"}},
      {"maternity pay before 2011 without maternity days",
       old_entry + "<LA2_LIST>" + la2_k_personal_la("1", "300", "1") + "</LA2_LIST>", 2010, 3, 0, 0x2,
       {"W 202 UFZ_LIST:UFZ"}},
      {"maternity pay from 2011", old_entry + "<LA2_LIST>" + la2_k_personal_la("1", "300", "1") + "</LA2_LIST>",
       2011, 3, 0, 0x2, {}},
  };
  KeCheckEnv env;
  const l_xml2_el_firma *pf = env.firma(kFirmaKPersonalLa);
  const ke_xml_def_la *def_la = env.defLa(kDefLaKPersonalLa);
  for (const La2Case &c : cases) {
    SCOPED_TRACE(c.name);
    const l_xml2_el_personal *pp = env.personal("<PNR>1</PNR>" + c.personal);
    // ASSERT leaves the whole test here, so the rows after a broken record would not run.
    ASSERT_NE(pp, nullptr);
    // The constants belong to a year and the rows use 2010, 2011 and 2025, so they are fetched for
    // each row.
    const mx_const *pc = env.constants(c.year);
    KeCheckResult r = keCheckRun("PERSONAL>PERSONAL#1", [&](xml2_list **msgs, tev_el_estack *st) {
      return ke_xml_k_personal_la2(msgs, c.flags, pf, pp, "PERSONAL>PERSONAL#1", c.kind, c.year,
                                   c.mo, def_la, pc, st);
    });
    // Findings are not failures: rc stays 0 for rows with F or A messages too. The error stack is
    // printed because it tells why rc differs.
    EXPECT_EQ(r.rc, 0) << r.estack;
    EXPECT_TRUE(keCheckSame(c.expected, r));
  }
}

TEST(KeXmlKPersonalLa2, MaternityDaysSilenceTheHint) {
  KeCheckEnv env;
  // The constants are needed before the employee record, since the absence letter for its calendar
  // is looked up in them.
  const mx_const *pc = env.constants(2010);
  ASSERT_NE(pc, nullptr);
  // The letter for absence 11 is taken from the constants of 2010, so the test does not depend on
  // which letter that is.
  const char *mutter = mx_ufz_id2aid(pc, 11);
  ASSERT_NE(mutter, nullptr);
  // One character for each day of March. Index 4 is the fifth of the month; a single marked day is
  // enough to keep W 202 away, which the table above expects for 2010 without such a calendar.
  std::string days(31, '.');
  days[4] = mutter[0];
  const l_xml2_el_personal *pp = env.personal(
      "<PNR>1</PNR><EDAT>01.01.2005</EDAT><ST_TAGE>30</ST_TAGE><SV_TAGE>30</SV_TAGE><LA2_LIST>" +
      la2_k_personal_la("1", "300", "1") + "</LA2_LIST><UFZ_LIST><UFZ><YEAR>2010</YEAR><MO>3</MO><DAYS>" +
      days + "</DAYS></UFZ></UFZ_LIST>");
  const l_xml2_el_firma *pf = env.firma(kFirmaKPersonalLa);
  const ke_xml_def_la *def_la = env.defLa(kDefLaKPersonalLa);
  KeCheckResult r = keCheckRun("P", [&](xml2_list **msgs, tev_el_estack *st) {
    return ke_xml_k_personal_la2(msgs, 0x2, pf, pp, "P", 0, 2010, 3, def_la, pc, st);
  });
  EXPECT_EQ(r.rc, 0) << r.estack;
  EXPECT_TRUE(keCheckSame({}, r));
}

TEST(KeXmlKPersonalLa2, UnknownAbsenceLetterFailsWithLine) {
  KeCheckEnv env;
  const mx_const *pc = env.constants(2010);
  std::string days(31, '.');
  // The unknown letter stands on the first of March, inside the month that is checked, so the
  // calendar has to be read to reach it.
  days[0] = '~';
  const l_xml2_el_personal *pp = env.personal(
      "<PNR>1</PNR><EDAT>01.01.2005</EDAT><LA2_LIST>" + la2_k_personal_la("1", "300", "1") +
      "</LA2_LIST><UFZ_LIST><UFZ><YEAR>2010</YEAR><MO>3</MO><DAYS>" + days +
      "</DAYS></UFZ></UFZ_LIST>");
  const l_xml2_el_firma *pf = env.firma(kFirmaKPersonalLa);
  KeCheckResult r = keCheckRun("P", [&](xml2_list **msgs, tev_el_estack *st) {
    // No default wage types are passed here. Even so, no finding about wage type 300 is expected,
    // because the call ends as a failure.
    return ke_xml_k_personal_la2(msgs, 0x2, pf, pp, "P", 0, 2010, 3, nullptr, pc, st);
  });
  EXPECT_EQ(r.rc, 1);
  // Only one word of the error stack is compared, so the rest of its wording can change without
  // breaking the test.
  EXPECT_NE(r.estack.find("fails"), std::string::npos) << r.estack;
  EXPECT_TRUE(r.msgs.empty());
}

// lists holds the fixed wage types (LA2_LIST), the one-off ones (UMS_LIST) or both, since a
// deduction and its base may stand in different lists.
struct BabzCase {
  const char *name;
  std::string lists;
  std::vector<std::string> expected;
};

TEST(KeXmlKPersonalLaBabz, GrossDeductionAgainstItsBase) {
  // Deduction 110 has 100 as its base wage type. 50.00 against 40.00 gives F 123, and 50.00
  // against 50.00 is still allowed. In the row with hours, 10.00 times 2 is 20.00, and 150 percent
  // of that is 30.00, which stays below 40.00. Undefined 050 stops the check, so the deduction of
  // 50.00 without any base after it is not reported. Keys for one-off entries do not carry the
  // wage type, while those for fixed entries do, as in LA#997.
  const BabzCase cases[] = {
      {"deduction above its base",
       "<LA2_LIST>" + la2_k_personal_la("1", "100", "40.00") + "</LA2_LIST><UMS_LIST><UMS><LA>110</LA>"
       "<SEQNR>1</SEQNR><BETRAG>50.00</BETRAG></UMS></UMS_LIST>",
       {"F 123 UMS_LIST:UMS"}},
      {"deduction equal to its base",
       "<LA2_LIST>" + la2_k_personal_la("1", "100", "50.00") + "</LA2_LIST><UMS_LIST><UMS><LA>110</LA>"
       "<SEQNR>1</SEQNR><BETRAG>50.00</BETRAG></UMS></UMS_LIST>",
       {}},
      {"hours and surcharge count",
       "<LA2_LIST>" + la2_k_personal_la("1", "100", "40.00") + "</LA2_LIST><UMS_LIST><UMS><LA>110</LA>"
       "<SEQNR>1</SEQNR><BETRAG>10.00</BETRAG><STD>2</STD><ZUSCHLAG>150</ZUSCHLAG></UMS>"
       "</UMS_LIST>",
       {}},
      {"undefined one-off wage type stops",
       "<UMS_LIST><UMS><LA>050</LA><SEQNR>1</SEQNR><BETRAG>1</BETRAG></UMS>"
       "<UMS><LA>110</LA><SEQNR>2</SEQNR><BETRAG>50.00</BETRAG></UMS></UMS_LIST>",
       {"A 127 UMS_LIST:UMS"}},
      {"undefined fixed wage type",
       "<LA2_LIST>" + la2_k_personal_la("1", "997", "1") + "</LA2_LIST>", {"A 127 LA2_LIST:LA#997"}},
  };
  KeCheckEnv env;
  const l_xml2_el_firma *pf = env.firma(kFirmaKPersonalLa);
  const ke_xml_def_la *def_la = env.defLa(kDefLaKPersonalLa);
  for (const BabzCase &c : cases) {
    SCOPED_TRACE(c.name);
    const l_xml2_el_personal *pp = env.personal("<PNR>1</PNR>" + c.lists);
    KeCheckResult r = keCheckRun("P", [&](xml2_list **msgs, tev_el_estack *st) {
      return ke_xml_k_personal_la_babz(msgs, pf, pp, "P", 0, 2025, 3, def_la, st, nullptr, 0);
    });
    EXPECT_EQ(r.rc, 0) << r.estack;
    EXPECT_TRUE(keCheckSame(c.expected, r));
    // Picks the rows that expect finding 123 by single characters of the key: in "F 123" position
    // 2 is '1' and position 4 is '3', while "A 127" has '7' there. A new row with a number such as
    // 113 would match as well and be held to the texts below.
    if (c.expected.size() == 1 && c.expected[0][2] == '1' && c.expected[0][4] == '3') {
      ASSERT_EQ(r.msgs.size(), 1u);
      // The text has to name both sides, the base wage type 100 and the deduction 110, because the
      // key shows neither.
      EXPECT_NE(r.msgs[0].text.find("Lohnart 100"), std::string::npos) << r.msgs[0].text;
      EXPECT_NE(r.msgs[0].text.find("(110)"), std::string::npos) << r.msgs[0].text;
    }
  }
}

TEST(KeXmlKPersonalLaKost, CostCentreTwiceGivesOneMessage) {
  KeCheckEnv env;
  // Entry 100 has cost centre 10 in three fields and gives one message, not one per pair. Entry
  // 200 has no repeat, and its missing KOST3 and KOST4 do not count as equal. Entry 300 repeats
  // both 5 and 7 and gives two messages, so three are expected in all.
  const l_xml2_el_personal *pp = env.personal(
      "<PNR>1</PNR><LA_KOST_LIST>"
      "<LA_KOST><LA>100</LA><KOST1>10</KOST1><KOST2>20</KOST2><KOST3>10</KOST3><KOST4>10</KOST4>"
      "</LA_KOST>"
      "<LA_KOST><LA>200</LA><KOST1>10</KOST1><KOST2>20</KOST2><KOST5>30</KOST5></LA_KOST>"
      "<LA_KOST><LA>300</LA><KOST2>5</KOST2><KOST3>7</KOST3><KOST4>5</KOST4><KOST5>7</KOST5>"
      "</LA_KOST>"
      "</LA_KOST_LIST>");
  KeCheckResult r = keCheckRun("P", [&](xml2_list **msgs, tev_el_estack *st) {
    return ke_xml_k_personal_la_kost(msgs, 0, pp, "P", st);
  });
  EXPECT_EQ(r.rc, 0);
  // The three keys are identical, so they prove only the number of messages. The texts below show
  // which entry and which cost centre each one belongs to.
  EXPECT_TRUE(keCheckSame({"F 203 LA_KOST_LIST:LA_KOST", "F 203 LA_KOST_LIST:LA_KOST",
                           "F 203 LA_KOST_LIST:LA_KOST"},
                          r));
  ASSERT_EQ(r.msgs.size(), 3u);
  EXPECT_NE(r.msgs[0].text.find("Lohnart '100'"), std::string::npos);
  EXPECT_NE(r.msgs[0].text.find("Kostenstelle '10'"), std::string::npos);
  // Within entry 300 the order follows the first appearance: 5 stands in KOST2 and comes before 7
  // in KOST3.
  EXPECT_NE(r.msgs[1].text.find("Kostenstelle '5'"), std::string::npos);
  EXPECT_NE(r.msgs[2].text.find("Kostenstelle '7'"), std::string::npos);
}

}  // namespace
