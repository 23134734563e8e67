// The employee check's frame, its entry wrappers and shared helpers.

#include <gtest/gtest.h>

#include <string>

#include "ke_check_harness.h"
#include "ke_fixture_company.h"
#include "ke_xml_k.h"
#include "ke_xml_k_personal.h"
#include "ke_xml_k_personal_entry.h"

namespace {

// Exercises the employee check as a whole and the helpers it shares with others. The first group
// of tests puts a company, an employee and a month into a row, runs the check through the harness
// and looks at the return code, the error stack and the messages. The second group calls the
// retirement age, day counting and lookup functions directly with small inputs. Both groups keep
// two outcomes apart: a faulty record gives messages with return code 0, while missing constants
// give return code 1. The wage types defined here serve the rows that need amounts checked.
const char kDefLaKPersonal[] =
    "<LA_LIST>"
    "<LA><LA>100</LA><ATTR_VAL>2</ATTR_VAL></LA>"
    "<LA><LA>110</LA><ATTR_VAL>8192</ATTR_VAL><BASE_LA>100</BASE_LA></LA>"
    "<LA><LA>634</LA><ATTR_VAL>2251799813685248</ATTR_VAL></LA>"
    "</LA_LIST>";

const char kFirmaKPersonal[] = "<FKN>1</FKN><FIRMA>Muster GmbH</FIRMA>";

// The record holds wage type 999, which the table above does not define, so silence shows that the
// deleted employee was left out before any wage type was looked up. The exit at the end of 2022
// lies well before January 2025.
TEST(KeXmlKPersonal, DeletedWithOldExitGivesNothing) {
  KeCheckEnv env;
  KeCheckRow row{.name = "deleted",
                 .firma = kFirmaKPersonal,
                 .personal = "<PNR>4</PNR><IS_DEL>1</IS_DEL><ADAT>31.12.2022</ADAT>"
                             "<LA2_LIST><LA><SEQNR>1</SEQNR><LA>999</LA><BETRAG>1</BETRAG></LA>"
                             "</LA2_LIST>",
                 .year = 2025,
                 .mo = 1,
                 .expected = {},
                 .def_la = kDefLaKPersonal};
  KeCheckResult r = keCheckRunPersonal(env, row);
  EXPECT_EQ(r.rc, 0) << r.estack;
  EXPECT_TRUE(keCheckSame(row.expected, r));
}

// A year without constants is a failure of the call and not a finding about the employee: the
// return code is 1, the reason stands on the error stack, and the message list stays empty.
TEST(KeXmlKPersonal, ConstantsRequiredWithFlag) {
  KeCheckEnv env;
  KeCheckRow row{.name = "no constants of 2031",
                 .firma = kFirmaKPersonal,
                 .personal = "<PNR>4</PNR>",
                 .year = 2031,
                 .mo = 1,
                 .expected = {}};
  KeCheckResult r = keCheckRunPersonal(env, row);
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.estack.find("_MX requires mx_const"), std::string::npos) << r.estack;
  EXPECT_TRUE(r.msgs.empty());
}

// The sub-checks run in their fixed order: fixed wage types, gross deductions,
// cost-centre split, energy-price lump sum. Other checks of the record may add
// their own messages; the order of these four is what counts.
TEST(KeXmlKPersonal, SubChecksInOrder) {
  KeCheckEnv env;
  // Wage type 110 names 100 as its base, and its 50.00 is more than the 40.00 paid under 100. The
  // second fixed entry writes the same number as 0100, and this spelling comes back in the message
  // locator.
  KeCheckRow row{
      .name = "order",
      .firma = kFirmaKPersonal,
      .personal = "<PNR>7</PNR><NAME>Muster</NAME><VNAME>Max</VNAME><EDAT>01.01.2020</EDAT>"
                  "<ST_TAGE>30</ST_TAGE><SV_TAGE>30</SV_TAGE><ZA>bar</ZA>"
                  "<LA2_LIST><LA><SEQNR>1</SEQNR><LA>100</LA><BETRAG>40.00</BETRAG></LA>"
                  "<LA><SEQNR>2</SEQNR><LA>0100</LA><BETRAG>0</BETRAG></LA></LA2_LIST>"
                  "<UMS_LIST><UMS><LA>110</LA><SEQNR>1</SEQNR><BETRAG>50.00</BETRAG></UMS>"
                  "<UMS><LA>634</LA><SEQNR>2</SEQNR><BETRAG>300.00</BETRAG></UMS></UMS_LIST>"
                  "<LA_KOST_LIST><LA_KOST><LA>100</LA><KOST1>1</KOST1><KOST2>1</KOST2></LA_KOST>"
                  "</LA_KOST_LIST>",
      .year = 2023,
      .mo = 3,
      .flags = 0x40000 | 0x100000,
      .def_la = kDefLaKPersonal};
  KeCheckResult r = keCheckRunPersonal(env, row);
  EXPECT_EQ(r.rc, 0) << r.estack;
  std::vector<std::string> order;
  // Matching whole keys keeps unrelated messages out of the comparison. A key such as "F 123
  // UMS_LIST:UMS" has its number at positions 2 to 4, so substr(2, 3) gives "123".
  for (const std::string &key : r.keys())
    if (key == "F 108 LA2_LIST:LA#0100" || key == "F 123 UMS_LIST:UMS" ||
        key == "F 203 LA_KOST_LIST:LA_KOST" || key == "F 485 UMS_LIST:UMS")
      order.push_back(key.substr(2, 3));
  EXPECT_EQ(order, (std::vector<std::string>{"108", "123", "203", "485"}))
      << keCheckSame({}, r).message();
}

// Absences with fewer day codes than their month (foreign data): the check
// names the month in an error of the employee, and the day counting of the
// other checks does not fail the check.
TEST(KeXmlKPersonal, ShortDayCodesAreAnErrorOfTheMonth) {
  // One dot stands for one day. 2025 is not a leap year, so 28 codes fill February.
  const std::string whole(31, '.'), februaryWhole(28, '.');
  // The second case checks March but has its gap in February, so the message must name the month
  // of the absence entry and not the month being checked.
  const struct {
    const char *name;
    std::string ufz;
    const char *text;  // null: no message
  } cases[] = {
      {"march short", "<UFZ><YEAR>2025</YEAR><MO>03</MO><DAYS>.....</DAYS></UFZ>",
       "des Monats 03/2025 sind unvollständig: für 5 von 31 Tagen"},
      {"february short", "<UFZ><YEAR>2025</YEAR><MO>02</MO><DAYS>..........</DAYS></UFZ>"
                         "<UFZ><YEAR>2025</YEAR><MO>03</MO><DAYS>" + whole + "</DAYS></UFZ>",
       "des Monats 02/2025 sind unvollständig: für 10 von 28 Tagen"},
      {"whole", "<UFZ><YEAR>2025</YEAR><MO>02</MO><DAYS>" + februaryWhole + "</DAYS></UFZ>"
                "<UFZ><YEAR>2025</YEAR><MO>03</MO><DAYS>" + whole + "</DAYS></UFZ>",
       nullptr},
  };
  for (const auto &c : cases) {
    // Names the case in each failure below, since all cases share the same assertions.
    SCOPED_TRACE(c.name);
    KeCheckEnv env;
    const std::string personal =
        "<PNR>7</PNR><NAME>Muster</NAME><VNAME>Max</VNAME><EDAT>01.01.2020</EDAT>"
        "<LA2_LIST><LA><SEQNR>1</SEQNR><LA>100</LA><BETRAG>3000.00</BETRAG></LA></LA2_LIST>"
        "<UFZ_LIST>" + c.ufz + "</UFZ_LIST>";
    KeCheckRow row{.name = c.name,
                   .firma = kFirmaKPersonal,
                   .personal = personal.c_str(),
                   .year = 2025,
                   .mo = 3,
                   .def_la = kDefLaKPersonal};
    KeCheckResult r = keCheckRunPersonal(env, row);
    EXPECT_EQ(r.rc, 0) << r.estack;
    const KeCheckMsg *found = nullptr;
    for (const KeCheckMsg &m : r.msgs)
      if (m.id == "557") found = &m;
    // The complete months must not give message 557 at all; other messages are of no interest
    // here.
    if (!c.text) {
      EXPECT_EQ(found, nullptr) << keCheckSame({}, r).message();
      continue;
    }
    // Ends the test here, because the lines below read through the pointer.
    ASSERT_NE(found, nullptr) << keCheckSame({}, r).message() << r.estack;
    EXPECT_EQ(found->type, "F");
    EXPECT_EQ(found->locator, "PERSONAL>PERSONAL#7>UFZ_LIST:UFZ");
    EXPECT_NE(found->text.find(c.text), std::string::npos) << found->text;
  }
}

// With kind 1 the check runs for a new calculation, and the month becomes a level of its own in
// the path: February gives NE#02. The locators of the messages have to carry this level too, or a
// finding would point at the ordinary month.
TEST(KeXmlKPersonal, RecalculationPath) {
  KeCheckEnv env;
  KeCheckRow row{.name = "new calculation",
                 .firma = kFirmaKPersonal,
                 .personal = "<PNR>7</PNR><EDAT>01.01.2020</EDAT>"
                             "<LA2_LIST><LA><SEQNR>1</SEQNR><LA>100</LA><BETRAG>1</BETRAG></LA>"
                             "</LA2_LIST>",
                 .year = 2023,
                 .mo = 2,
                 .kind = 1,
                 .flags = 0x40000 | 0x100000,
                 .def_la = kDefLaKPersonal};
  KeCheckResult r = keCheckRunPersonal(env, row);
  EXPECT_EQ(r.path, "PERSONAL>PERSONAL#7>NE#02");
  EXPECT_EQ(r.rc, 0) << r.estack;
  bool found = false;
  // Each message 114 is tested for type and locator, and the flag makes sure that there was at
  // least one.
  for (const KeCheckMsg &m : r.msgs)
    if (m.id == "114") {
      found = true;
      EXPECT_EQ(m.type, "A");
      EXPECT_EQ(m.locator, "PERSONAL>PERSONAL#7>NE#02>LA2_LIST:LA#100");
    }
  EXPECT_TRUE(found) << keCheckSame({}, r).message();
}

// The function writes the required age as text and returns whether the given age reaches it. For
// birth year 1950 the limit is 65 years and 4 months, so 65 and 4 gives 1 while 65 and 3 gives 0.
// The text covers the singular "Monat" and leaves out zero months.
TEST(KeXmlKPersonal, RetirementAgeText) {
  struct Case {
    int birth_year, years, months, reached;
    const char *text;
  } cases[] = {
      {1950, 65, 4, 1, "65 Jahre + 4 Monate"}, {1950, 65, 3, 0, "65 Jahre + 4 Monate"},
      {1947, 65, 1, 1, "65 Jahre + 1 Monat"},  {1964, 66, 11, 0, "67 Jahre"},
      {1946, 65, 0, 1, "65 Jahre"},            {1990, 67, 0, 1, "67 Jahre"},
  };
  for (const Case &c : cases) {
    char buf[64] = "";
    EXPECT_EQ(ke_xml_k_alter_text_fmt(c.birth_year, c.years, c.months, buf, sizeof buf),
              c.reached)
        << c.birth_year;
    EXPECT_STREQ(buf, c.text);
  }
  // A caller that needs just the answer may pass no buffer.
  EXPECT_EQ(ke_xml_k_alter_text_fmt(1950, 66, 0, nullptr, 0), 1);
}

// The month in which the age is completed does not count yet. Born on 15.03.1950, the employee
// completes 65 years and 4 months on 15.07.2015, so July gives 0 and August gives 1. A missing
// birth date gives 0.
TEST(KeXmlKPersonal, RetirementAgeReached) {
  EXPECT_EQ(ke_xml_k_retirement_age_reached(nullptr, 2025, 1), 0);
  EXPECT_EQ(ke_xml_k_retirement_age_reached("15.03.1950", 2015, 8), 1);  // 65 years 4 months
  EXPECT_EQ(ke_xml_k_retirement_age_reached("15.03.1950", 2015, 7), 0);
  EXPECT_EQ(ke_xml_k_retirement_age_reached("01.01.1960", 2025, 1), 0);
}

TEST(KeXmlKPersonal, TaxDaysFromTheRecordWithoutConstants) {
  KeCheckEnv env;
  const l_xml2_el_personal *none = env.personal("<PNR>1</PNR>");
  const l_xml2_el_personal *some =
      env.personal("<PNR>2</PNR><ST_TAGE>12</ST_TAGE><SV_TAGE>11</SV_TAGE>");
  KeFixtureStack st;
  // Starting at -1 shows that the function really writes the zeros for a record without day
  // fields.
  int tax = -1, sv = -1;
  EXPECT_EQ(ke_xml_k_personal_st_tage(0, none, 2025, 3, nullptr, &tax, &sv, st), 0);
  EXPECT_EQ(tax, 0);
  EXPECT_EQ(sv, 0);
  // The second result is optional: null is accepted and the tax days still arrive.
  EXPECT_EQ(ke_xml_k_personal_st_tage(0, some, 2025, 3, nullptr, &tax, nullptr, st), 0);
  EXPECT_EQ(tax, 12);
}

// With flag 0x2 the days are counted from the entry date. The record claims 1 tax day although the
// entry on 16.03. leaves about half a month, so a result above 1 and below 30 can be neither the
// recorded value nor a full month.
TEST(KeXmlKPersonal, DaysCountedWithConstants) {
  KeCheckEnv env;
  const mx_const *pc = env.constants(2025);
  const l_xml2_el_personal *pp =
      env.personal("<PNR>1</PNR><EDAT>16.03.2025</EDAT><ST_TAGE>1</ST_TAGE>");
  KeFixtureStack st;
  int tax = -1, sv = -1;
  ASSERT_EQ(ke_xml_k_personal_st_tage(0x2, pp, 2025, 3, pc, &tax, &sv, st), 0) << st.text();
  EXPECT_GT(tax, 1);
  EXPECT_LT(tax, 30);
  EXPECT_GT(sv, 1);
  EXPECT_LT(sv, 30);
  // Counting needs the constants, so the same call without them fails.
  EXPECT_EQ(ke_xml_k_personal_st_tage(0x2, pp, 2025, 3, nullptr, &tax, &sv, st), 1);
}

TEST(KeXmlKPersonal, PeriodDaysAndHelpers) {
  KeCheckEnv env;
  const l_xml2_el_personal *pp =
      env.personal("<PNR>1</PNR><EDAT>15.12.2024</EDAT><ADAT>31.12.20</ADAT>");
  int e = 0, a = 0, first = 0, next = 0;
  ke_xml_k_personal_period_days(pp, 12, 2024, &e, &a, &first, &next);
  // Dates are packed as day + 31 * month + 403 * year, so that later dates give larger numbers.
  // 15.12.2024 becomes 15 + 372 + 815672 = 816059. The values are for comparing: 31.12.2024 is
  // 816075 and 01.01.2025 is 816107, a step of 32 for one day.
  EXPECT_EQ(e, 15 + 12 * 31 + 2024 * 403);
  EXPECT_EQ(a, -1);  // malformed exit date
  EXPECT_EQ(first, 1 + 12 * 31 + 2024 * 403);
  // The month after December is January of the next year, so the year has to move along with it.
  EXPECT_EQ(next, 1 + 1 * 31 + 2025 * 403);

  // The pair of nulls ends the table, which is passed without a length.
  const ke_xml_k_pair table[] = {{"a", "1"}, {"b", "2"}, {nullptr, nullptr}};
  EXPECT_STREQ(ke_xml_k_pair_lookup("b", table), "2");
  // A key that is not in the table ends the process instead of returning null, so callers may look
  // up just keys they know to be there. The death test runs the call in a child process.
  EXPECT_DEATH(ke_xml_k_pair_lookup("c", table), "Assertion failed");
}

}  // namespace
