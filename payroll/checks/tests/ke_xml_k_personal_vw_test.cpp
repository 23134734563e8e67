// Person-group keys, carry-forward values, absences and continued pay in the
// first weeks.

#include "ke_xml_k_personal_vw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ke_check_harness.h"
#include "ke_xml_k_vj_const.h"

namespace {

// Tests four related checks of an employee: contribution keys against the person group,
// carry-forward values, absence codes, and continued pay soon after entry. The fixture holds one
// environment and one small company, and three helpers parse a piece of employee XML, load the
// constants of the year and run one check through the harness. The tests then compare message
// keys, often with values directly at and beyond a limit. Continued pay returns a number instead
// of messages and is called directly. The constants of the previous year are kept between calls,
// so one test counts how often they are loaded.
const char kFirmaKPersonalVw[] = "<FKN>1</FKN><BULA>Bayern</BULA>";

// GoogleTest creates a new fixture for each test, so employees and the company do not carry over
// from one test to the next.
class VwTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf_ = env_.firma(kFirmaKPersonalVw);
    // An assertion that fails in SetUp keeps the test body from running with a null company.
    ASSERT_TRUE(pf_);
  }
  // Runs the carry-forward check for the ordinary month. Year and month are those being checked;
  // the month up to which the values reach is a separate MO element inside VW.
  KeCheckResult vw(const std::string &inner, int year = 2024, int mo = 6) {
    const l_xml2_el_personal *pp = env_.personal("<PNR>1</PNR>" + inner);
    EXPECT_TRUE(pp);
    // ASSERT_TRUE cannot be used in a function that returns a value, so the helper leaves by hand.
    // The empty result could pass for "no messages", but the expectation above has already failed
    // the test.
    if (!pp) return {};
    const mx_const *pc = env_.constants(year);
    std::string path = keCheckPersonalPath(pp, 0, mo);
    return keCheckRun(path, [&](xml2_list **msgs, tev_el_estack *estack) {
      return ke_xml_k_personal_vw(msgs, KE_CHECK_FLAGS_CONTROL, pf_, pp, path.c_str(), year, mo, pc,
                                  estack);
    });
  }
  // Runs the person group check, which takes neither company nor month; the year matters through
  // the constants alone. June appears just to build a path.
  KeCheckResult keys(const std::string &inner, int year = 2024) {
    const l_xml2_el_personal *pp = env_.personal("<PNR>1</PNR>" + inner);
    EXPECT_TRUE(pp);
    if (!pp) return {};
    const mx_const *pc = env_.constants(year);
    std::string path = keCheckPersonalPath(pp, 0, 6);
    return keCheckRun(path, [&](xml2_list **msgs, tev_el_estack *estack) {
      return ke_xml_k_personal_pgrp_svs_anlage16(msgs, KE_CHECK_FLAGS_CONTROL, pp, path.c_str(), pc,
                                                 estack);
    });
  }
  // Always checks June 2024, so the day codes passed in should cover 30 days.
  KeCheckResult ufz(const std::string &inner) {
    const l_xml2_el_personal *pp = env_.personal("<PNR>1</PNR>" + inner);
    EXPECT_TRUE(pp);
    if (!pp) return {};
    const mx_const *pc = env_.constants(2024);
    std::string path = keCheckPersonalPath(pp, 0, 6);
    return keCheckRun(path, [&](xml2_list **msgs, tev_el_estack *estack) {
      return ke_xml_k_personal_ufz(msgs, KE_CHECK_FLAGS_CONTROL, pp, path.c_str(), 2024, 6, pc,
                                   estack);
    });
  }

  KeCheckEnv env_;
  // Comes from the environment and is not released here.
  const l_xml2_el_firma *pf_ = nullptr;
};

// Full contributions in all four branches, the set that an ordinary employee of group 101 passes
// with.
const char kKeysOk[] =
    "<KV>allgemeiner Beitrag</KV><RV>voller Beitrag</RV><AV>Arbeitslosenversicherung</AV>"
    "<PV>Pflegeversicherung</PV>";

TEST_F(VwTest, PersonGroupKeys) {
  EXPECT_TRUE(keCheckSame({}, keys(std::string("<PGRP>101</PGRP>") + kKeysOk)));
  // Each key is tested on its own: a raised health contribution and a flat
  // pension contribution are not allowed for the groups below.
  EXPECT_TRUE(keCheckSame({"F 195 PGRP"},
                          keys("<PGRP>109</PGRP><KV>erhöhter Beitrag</KV><RV>voller Beitrag</RV>"
                               "<AV>kein Beitrag</AV><PV>kein Beitrag</PV>")));
  // Four keys are given and two are refused. The message key does not say which, so the test pins
  // their number.
  EXPECT_TRUE(keCheckSame(
      {"F 195 PGRP", "F 195 PGRP"},
      keys("<PGRP>101</PGRP><KV>Beitrag zur LKK</KV>"
           "<RV>Pauschalbeitrag geringf. Besch.</RV><AV>1/2 Arbeitslosenversicherung (nur "
           "Arbeitnehmer)</AV><PV>1/4 Pflegeversicherung</PV>",
           2009)));
  // Groups 999 and 998 pass with full contributions.
  EXPECT_TRUE(keCheckSame({}, keys(std::string("<PGRP>999</PGRP>") + kKeysOk)));
  EXPECT_TRUE(keCheckSame({}, keys(std::string("<PGRP>998</PGRP>") + kKeysOk)));
}

// The person groups a clerk enters pass with their usual contribution groups
// in every year; a group insured only against accidents pays none.
TEST_F(VwTest, PersonGroupsWithTheirUsualKeys) {
  // The digits in these names follow the order health, pension, unemployment, nursing care, and 0
  // stands for no contribution. k3321 and k3121 differ in the second place, half against full
  // pension contribution.
  const std::string k1111 = kKeysOk;
  const std::string k3321 =
      "<KV>ermäßigter Beitrag</KV><RV>halber Beitrag</RV><AV>1/2 Arbeitslosenversicherung</AV>"
      "<PV>Pflegeversicherung</PV>";
  const std::string k3121 =
      "<KV>ermäßigter Beitrag</KV><RV>voller Beitrag</RV><AV>1/2 Arbeitslosenversicherung</AV>"
      "<PV>Pflegeversicherung</PV>";
  const std::string k6500 =
      "<KV>pauschal</KV><RV>Pauschalbeitrag geringf. Besch.</RV><AV>kein Beitrag</AV>"
      "<PV>kein Beitrag</PV>";
  const std::string k0000 =
      "<KV>kein Beitrag</KV><RV>kein Beitrag</RV><AV>kein Beitrag</AV><PV>kein Beitrag</PV>";
  // The last two cases belong together: group 190 passes without contributions, and with four full
  // ones each key is refused separately, giving four messages.
  const struct {
    const char *pgrp;
    std::string keys;
    std::vector<std::string> expected;
  } cases[] = {
      {"102", k1111, {}},
      {"103", k1111, {}},
      {"105", k1111, {}},
      {"106", "<KV>kein Beitrag</KV><RV>voller Beitrag</RV><AV>kein Beitrag</AV>"
              "<PV>kein Beitrag</PV>", {}},
      {"109", k6500, {}},
      {"110", k0000, {}},
      {"119", k3321, {}},
      {"120", k3121, {}},
      {"121", k1111, {}},
      {"122", k1111, {}},
      {"123", k1111, {}},
      {"190", k0000, {}},
      {"190", k1111, {"F 195 PGRP", "F 195 PGRP", "F 195 PGRP", "F 195 PGRP"}},
  };
  // Each group is tested with the constants of two years, because the permitted keys are looked up
  // per year.
  for (int year : {2017, 2025})
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(c.pgrp) + " " + std::to_string(year));
      EXPECT_TRUE(keCheckSame(c.expected, keys(std::string("<PGRP>") + c.pgrp + "</PGRP>" + c.keys,
                                               year)));
    }
}

// The published combinations refuse what a group cannot pay: a mini-jobber
// pays no half pension contribution, a short-term employee none at all, an
// apprentice no reduced unemployment contribution.
TEST_F(VwTest, PublishedCombinationsRefuseOtherKeys) {
  const char *const none = "kein Beitrag";
  const struct {
    const char *pgrp, *kv, *rv, *av, *pv;
    // Keys are judged one by one, so a count is enough. Group 110 with no health contribution but
    // three others gives 3. Group 109 with reduced health and half pension contribution gives 1,
    // because the half pension contribution alone is already refused in the line before.
    int refused;  // how many of the four keys the group does not allow
  } cases[] = {
      {"109", "pauschal", "voller Beitrag", none, none, 0},
      {"109", "pauschal", "Pauschalbeitrag geringf. Besch.", none, none, 0},
      {"109", "pauschal", "halber Beitrag", none, none, 1},
      {"109", "ermäßigter Beitrag", "halber Beitrag", none, none, 1},
      {"110", none, none, none, none, 0},
      {"110", "pauschal", none, none, none, 1},
      {"110", none, "voller Beitrag", none, none, 1},
      {"110", none, "Pauschalbeitrag geringf. Besch.", "Arbeitslosenversicherung",
       "Pflegeversicherung", 3},
      {"102", "allgemeiner Beitrag", "voller Beitrag", "1/2 Arbeitslosenversicherung",
       "Pflegeversicherung", 1},
      {"104", none, "halber Beitrag", none, none, 0},
      {"104", "allgemeiner Beitrag", "voller Beitrag", none, none, 1},
      {"106", "pauschal", "voller Beitrag", none, none, 0},
      {"106", "allgemeiner Beitrag", "voller Beitrag", "Arbeitslosenversicherung", none, 2},
      {"114", "Beitrag zur LKK (nur Arbeitgeber)", "voller Beitrag", none, none, 0},
      {"114", "Beitrag zur LKK (nur Arbeitgeber)", "voller Beitrag", none, "Pflegeversicherung", 1},
  };
  for (int year : {2013, 2025})
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(c.pgrp) + " " + c.kv + "/" + c.rv + "/" + c.av + "/" + c.pv +
                   " " + std::to_string(year));
      // Repeats the same key as often as needed: 2 gives two equal entries, 0 an empty list that
      // demands silence.
      std::vector<std::string> expected(c.refused, "F 195 PGRP");
      EXPECT_TRUE(keCheckSame(expected, keys(std::string("<PGRP>") + c.pgrp + "</PGRP><KV>" + c.kv +
                                                 "</KV><RV>" + c.rv + "</RV><AV>" + c.av +
                                                 "</AV><PV>" + c.pv + "</PV>",
                                             year)));
    }
}

// Just the health key is given, and the single message shows that absent keys are not reported.
// The text is tested in two pieces around the link, so its target may change without breaking the
// test.
TEST_F(VwTest, PersonGroupKeyText) {
  KeCheckResult r = keys("<PGRP>109</PGRP><KV>erhöhter Beitrag</KV>");
  ASSERT_EQ(r.msgs.size(), 1u);
  EXPECT_NE(r.msgs[0].text.find("Für die @Personengruppe@ '109' ist diese <a href="),
            std::string::npos)
      << r.msgs[0].text;
  EXPECT_NE(r.msgs[0].text.find(">Krankenversicherung</a> 'erhöhter Beitrag' unzulässig"),
            std::string::npos)
      << r.msgs[0].text;
}

// An unknown group gives a message without a number, hence the two spaces in the key. An unknown
// contribution text is handled like one that is not permitted. Both leave the return code at 0, so
// one bad record does not fail the run.
TEST_F(VwTest, UnknownPersonGroupOrKeyTextIsAMessage) {
  for (int year : {2009, 2024}) {
    KeCheckResult r = keys(std::string("<PGRP>777</PGRP>") + kKeysOk, year);
    EXPECT_EQ(r.rc, 0);
    EXPECT_TRUE(keCheckSame({"F  PGRP"}, r));
  }
  KeCheckResult r;
  r = keys(
      "<PGRP>101</PGRP><KV>irgendwas</KV><RV>voller Beitrag</RV>"
      "<AV>Arbeitslosenversicherung</AV><PV>Pflegeversicherung</PV>");
  EXPECT_EQ(r.rc, 0);
  EXPECT_TRUE(keCheckSame({"F 195 PGRP"}, r));
}

TEST_F(VwTest, DaysOfThisYearFromTheEntryDate) {
  // Entry on 15.03., values up to June: 30 * 6 - (60 + 14) + 1 = 107 days.
  EXPECT_TRUE(keCheckSame(
      {}, vw("<EDAT>15.03.2024</EDAT><VW><MO>6</MO><LJ_KV_TAGE>107</LJ_KV_TAGE></VW>")));
  EXPECT_TRUE(keCheckSame(
      {"F 194 VW"}, vw("<EDAT>15.03.2024</EDAT><VW><MO>6</MO><LJ_KV_TAGE>108</LJ_KV_TAGE></VW>")));
  // The same formula for a full year gives 30 * 12 - (0 + 0) + 1 = 361, so the limit lies one day
  // above the 360 days of the year.
  EXPECT_TRUE(keCheckSame(
      {}, vw("<EDAT>01.01.2024</EDAT><VW><MO>12</MO><LJ_ST_TAGE>361</LJ_ST_TAGE></VW>", 2024, 12)));
}

// Without insurance days there is no room below the ceiling, so even 100.00 is too much.
TEST_F(VwTest, GrossWithoutDaysIsAboveTheCeiling) {
  EXPECT_TRUE(keCheckSame({"F 193 VW"},
                          vw("<EDAT>01.01.2020</EDAT><VW><MO>6</MO><LJ_KV_BR>100.00</LJ_KV_BR>"
                             "<LJ_ST_BR>100.00</LJ_ST_BR></VW>")));
}

// Both ranges include their end month: 1 to 6 and 6 to 12 share June, and one shared month is
// enough for the finding.
TEST_F(VwTest, TaxClassMonthsTwice) {
  EXPECT_TRUE(keCheckSame({"F 213 VW"}, vw("<EDAT>01.01.2020</EDAT><VW><MO>6</MO><STAMM_LIST>"
                                           "<STAMM><SEQNR>1</SEQNR><TYPE>stkl</TYPE><MO_FROM>1</"
                                           "MO_FROM><MO_TO>6</MO_TO><VAL>1</VAL></STAMM>"
                                           "<STAMM><SEQNR>2</SEQNR><TYPE>stkl</TYPE><MO_FROM>6</"
                                           "MO_FROM><MO_TO>12</MO_TO><VAL>3</VAL></STAMM>"
                                           "</STAMM_LIST></VW>")));
  // A range outside the months of a year is refused, not marked.
  EXPECT_TRUE(keCheckSame({"F 212 VW"}, vw("<EDAT>01.01.2020</EDAT><VW><MO>6</MO><STAMM_LIST>"
                                           "<STAMM><SEQNR>1</SEQNR><TYPE>stkl</TYPE><MO_FROM>1</"
                                           "MO_FROM><MO_TO>40</MO_TO><VAL>1</VAL></STAMM>"
                                           "</STAMM_LIST></VW>")));
}

// Wage tax, church tax and solidarity surcharge are each compared with the tax gross: 200.00,
// 250.00 and 300.00 all exceed 100.00, which gives three findings. In the second record the gross
// is absent and counts as zero, so the wage tax is again too high.
TEST_F(VwTest, TaxesAgainstTaxGross) {
  EXPECT_TRUE(keCheckSame(
      {"F 207 VW", "F 208 VW", "F 209 VW"},
      vw("<EDAT>01.01.2020</EDAT><VW><MO>6</MO><LJ_ST_BR>100.00</LJ_ST_BR><LJ_LST>200.00</LJ_LST>"
         "<LJ_KST>250.00</LJ_KST><LJ_SOLZ>300.00</LJ_SOLZ></VW>")));
  EXPECT_TRUE(keCheckSame({"F 207 VW", "F 206 VW"},
                          vw("<EDAT>01.01.2020</EDAT><VW><MO>6</MO><LJ_LST>200.00</LJ_LST>"
                             "<LJ_SO_BEZ>50.00</LJ_SO_BEZ></VW>")));
}

// A value of "00" counts as no open absence, while "01" is reported.
TEST_F(VwTest, CapitalLettersAndOpenAbsence) {
  EXPECT_TRUE(
      keCheckSame({"F 218 VW"}, vw("<EDAT>01.01.2020</EDAT><VW><LJ_GROBST>SBX</LJ_GROBST></VW>")));
  EXPECT_TRUE(keCheckSame({}, vw("<EDAT>01.01.2020</EDAT><VW><LJ_OFZ>00</LJ_OFZ></VW>")));
  EXPECT_TRUE(keCheckSame({"F 217 VW"}, vw("<EDAT>01.01.2020</EDAT><VW><LJ_OFZ>01</LJ_OFZ></VW>")));
}

// The entry in August lies before the checked September but after June, the last month of the
// values. The comparison therefore has to use the month inside VW.
TEST_F(VwTest, EntryAfterTheValuesMonth) {
  EXPECT_TRUE(keCheckSame({"F 215 VW"}, vw("<EDAT>01.08.2024</EDAT><VW><MO>6</MO></VW>", 2024, 9)));
}

// MO 1 means that no month of this year is carried forward, and the fields without the LJ_ prefix
// are tested against the previous year. The limit follows the same formula as above: 30 * 12 -
// (180 + 0) + 1 = 181.
TEST_F(VwTest, PreviousYearDaysAndGross) {
  // Entry on 01.07. of the previous year: at most 181 days.
  EXPECT_TRUE(
      keCheckSame({}, vw("<EDAT>01.07.2023</EDAT><VW><MO>1</MO><KV_TAGE>181</KV_TAGE></VW>")));
  EXPECT_TRUE(keCheckSame({"F 210 VW"},
                          vw("<EDAT>01.07.2023</EDAT><VW><MO>1</MO><KV_TAGE>182</KV_TAGE></VW>")));
  // Here the 30 days are plausible, and the gross of 99999.00 is far above what they allow.
  EXPECT_TRUE(
      keCheckSame({"F 211 VW"}, vw("<EDAT>01.01.2020</EDAT><VW><MO>1</MO><RV_TAGE>30</RV_TAGE>"
                                   "<RV_BR>99999.00</RV_BR></VW>")));
}

// The months from March on count. With values up to May these are March, April and May, so 3
// passes and 4 does not. With values up to February no such month exists, and even an entered 0 is
// reported.
TEST_F(VwTest, KugMonthsOf2020) {
  EXPECT_TRUE(keCheckSame(
      {"F 392 LJ_KUG_BM"},
      vw("<EDAT>01.01.2019</EDAT><VW><MO>5</MO><LJ_KUG_BM>4</LJ_KUG_BM></VW>", 2020, 6)));
  EXPECT_TRUE(keCheckSame(
      {}, vw("<EDAT>01.01.2019</EDAT><VW><MO>5</MO><LJ_KUG_BM>3</LJ_KUG_BM></VW>", 2020, 6)));
  EXPECT_TRUE(keCheckSame(
      {"F 392 LJ_KUG_BM"},
      vw("<EDAT>01.01.2019</EDAT><VW><MO>2</MO><LJ_KUG_BM>0</LJ_KUG_BM></VW>", 2020, 6)));
}

// Loading the constants for every employee would be slow in a large company. A thousand employees
// with previous-year values must therefore cause one load in total.
TEST_F(VwTest, PreviousYearConstantsLoadedOncePerRun) {
  // Empties the store first; constants left by an earlier test would make the count 0 instead of
  // 1.
  ke_xml_k_vj_const_release();
  // The counter keeps running across tests, so the difference is compared and not its value.
  int before = ke_xml_k_vj_const_loads();
  const mx_const *pc = env_.constants(2024);
  int checked = 0;
  for (int i = 1; i <= 1000; ++i) {
    const l_xml2_el_personal *pp =
        env_.personal("<PNR>" + std::to_string(i) +
                      "</PNR><EDAT>01.01.2020</EDAT><VW><MO>3</MO><KV_TAGE>360</KV_TAGE></VW>");
    ASSERT_TRUE(pp);
    std::string path = keCheckPersonalPath(pp, 0, 6);
    KeCheckResult r = keCheckRun(path, [&](xml2_list **msgs, tev_el_estack *estack) {
      return ke_xml_k_personal_vw(msgs, KE_CHECK_FLAGS_CONTROL, pf_, pp, path.c_str(), 2024, 6, pc,
                                  estack);
    });
    // Stops at the first employee that fails instead of repeating the same failure a thousand
    // times.
    ASSERT_EQ(r.rc, 0) << r.estack;
    ASSERT_TRUE(r.msgs.empty());
    ++checked;
  }
  EXPECT_EQ(checked, 1000);
  EXPECT_EQ(ke_xml_k_vj_const_loads() - before, 1);
  // Leaves the store empty for the tests that follow.
  ke_xml_k_vj_const_release();
}

// The code i on three days gives three findings, one per day. The same days pass when the health
// key stands for private insurance.
TEST_F(VwTest, PrivateSickDaysForAPubliclyInsuredEmployee) {
  // Three codes and 27 dots make up the 30 days of June.
  std::string days = "<UFZ_LIST><UFZ><YEAR>2024</YEAR><MO>06</MO><DAYS>iii" + std::string(27, '.') +
                     "</DAYS></UFZ></UFZ_LIST>";
  EXPECT_TRUE(keCheckSame({"F 223 UFZ_LIST:UFZ", "F 223 UFZ_LIST:UFZ", "F 223 UFZ_LIST:UFZ"},
                          ufz("<KV>allgemeiner Beitrag</KV>" + days)));
  EXPECT_TRUE(keCheckSame({}, ufz("<KV>Erstattung private Krankenvers.</KV>" + days)));
}

// Hours and day codes must support each other: a day with j needs sick hours, which is an error
// without them, while sick hours without such a day give a warning. Holiday hours may equal the
// total hours but not exceed them, so 8 of 8 pass and 8 of 4 do not.
TEST_F(VwTest, KugSickHours) {
  std::string sick = "<UFZ_LIST><UFZ><YEAR>2024</YEAR><MO>06</MO><DAYS>j" + std::string(29, '.') +
                     "</DAYS></UFZ></UFZ_LIST>";
  std::string none = "<UFZ_LIST><UFZ><YEAR>2024</YEAR><MO>06</MO><DAYS>" + std::string(30, '.') +
                     "</DAYS></UFZ></UFZ_LIST>";
  EXPECT_TRUE(keCheckSame({"F 248 KUG_STD_KRANK"}, ufz(sick)));
  EXPECT_TRUE(keCheckSame({}, ufz("<KUG_STD_KRANK>8</KUG_STD_KRANK>" + sick)));
  EXPECT_TRUE(keCheckSame({"W 247 UFZ_LIST:UFZ"}, ufz("<KUG_STD_KRANK>8</KUG_STD_KRANK>" + none)));
  EXPECT_TRUE(keCheckSame({"F 384 KUG_STD_FT"},
                          ufz("<KUG_STD>4</KUG_STD><KUG_STD_FT>8</KUG_STD_FT>" + none)));
  EXPECT_TRUE(keCheckSame({}, ufz("<KUG_STD>8</KUG_STD><KUG_STD_FT>8</KUG_STD_FT>" + none)));
}

// The function reports whether a continued pay code falls within the first 28 days after entry.
// Days of employment before the month use up part of these 28, so the part of June that is scanned
// gets shorter the earlier the entry was.
TEST_F(VwTest, ContinuedPayInTheFirstWeeks) {
  const mx_const *pc = env_.constants(2024);
  auto first_weeks = [&](const char *edat, const std::string &codes) {
    const l_xml2_el_personal *pp =
        env_.personal(std::string("<PNR>1</PNR><EDAT>") + edat +
                      "</EDAT><UFZ_LIST><UFZ><YEAR>2024</YEAR><MO>06</MO><DAYS>" + codes +
                      "</DAYS></UFZ></UFZ_LIST>");
    // A record that did not parse gives -1, which equals neither expected answer and so fails the
    // comparison.
    return pp ? ke_xml_k_personal_lfz_first_weeks(pp, 2024, 6, pc) : -1;
  };
  // Places the code on day 20: inside the window for an entry on 01.06., outside it for one on
  // 20.05.
  std::string day20 = std::string(19, '.') + "v" + std::string(10, '.');
  // Entry on 01.06.: days 1 to 28 are scanned.
  EXPECT_EQ(first_weeks("01.06.2024", day20), 1);
  // Day 29 is the first one outside the window.
  EXPECT_EQ(first_weeks("01.06.2024", std::string(28, '.') + "v."), 0);
  // Entry on 20.05.: 12 days before the first, days 1 to 16 are scanned.
  EXPECT_EQ(first_weeks("20.05.2024", std::string(15, '.') + "V" + std::string(14, '.')), 1);
  EXPECT_EQ(first_weeks("20.05.2024", day20), 0);
  // Entry long before the month.
  EXPECT_EQ(first_weeks("01.01.2024", day20), 0);
}

}  // namespace
