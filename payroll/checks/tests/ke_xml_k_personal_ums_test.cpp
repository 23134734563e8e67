// One-off payment checks: table rows over the employee's one-off payments,
// fixed wage types and absences of a month.

#include "ke_xml_k_personal_ums.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ke_check_harness.h"
#include "ke_check_wage_types.h"

namespace {

// Drives the one-off payment check from a table: a row describes an employee, a company and a
// month, and lists the message keys the check must give. The parameterised test turns the row into
// XML, parses it, loads the constants of the row's year and compares the messages with the list.
// Rows are filled by position, so a new field belongs at the end, and a row that sets a late field
// has to spell out those before it. Two separate tests look at message texts, which the keys do
// not cover.
struct UmsRow {
  const char *name;
  std::string personal;  // inner XML after PNR and EDAT
  int year = 2024;
  int mo = 6;
  // An empty list demands silence. A key is repeated when the same finding comes twice, as in
  // KugHoursWithoutTarget, where ordinary and sick hours each lack a target.
  std::vector<std::string> expected;
  // 1 checks a new calculation, 0 the ordinary month.
  int kind = 0;
  // Two rows add a bit to the default: 0x4000 turns finding 242 from an error into a warning, and
  // 0x8000 suppresses finding 389.
  unsigned flags = KE_CHECK_FLAGS_CONTROL;
  // Rows such as NoTaxDaysStops pass an empty string here just to reach the entry date behind it.
  std::string firma = "";  // extra inner XML of FIRMA
  // The default lies before most of the months tested. A row for an earlier month needs its own
  // date, as the one for June 2006 does, or the employee would not have entered yet.
  const char *edat = "01.01.2020";
};

// The arguments go into the XML unescaped, so they must be valid element content. The last one
// takes further elements of the payment, such as a surcharge.
std::string ums_k_personal_ums(const char *la, const char *betrag, const char *more = "") {
  return std::string("<UMS><LA>") + la + "</LA><BETRAG>" + betrag + "</BETRAG>" + more + "</UMS>";
}
// Takes the joined entries of a record at once, so that all payments share one list.
std::string umsList(const std::string &entries) { return "<UMS_LIST>" + entries + "</UMS_LIST>"; }
// The approval runs from January to December 2024 in month.year form. KugAfterApproval uses
// February 2025 to fall just outside it, while KugWithoutApprovalEnd replaces this text with one
// that has a start and no end.
const char kApproval[] =
    "<KUG_BEWILLIGUNG_VON>01.2024</KUG_BEWILLIGUNG_VON><KUG_BEWILLIGUNG_BIS>12.2024"
    "</KUG_BEWILLIGUNG_BIS>";
// June 2024 day codes with child care on the 3rd and quarantine on the 10th.
const char kIfsgDays[] =
    "<UFZ_LIST><UFZ><YEAR>2024</YEAR><MO>06</MO><DAYS>..I......Q"
    "....................</DAYS></UFZ></UFZ_LIST>";

// Rows print as their names.
void PrintTo(const UmsRow &row, std::ostream *os) { *os << row.name; }

// Holds no state of its own; the environment is created anew inside the test for each row.
class UmsTable : public ::testing::TestWithParam<UmsRow> {};

TEST_P(UmsTable, Messages) {
  const UmsRow &row = GetParam();
  KeCheckEnv env;
  // The row's company text is combined with the shared wage type definitions, which the payments
  // in the table refer to by number.
  const l_xml2_el_firma *pf = env.firma(keCheckFirmaWithWageTypes(row.firma));
  const l_xml2_el_personal *pp =
      env.personal(std::string("<PNR>1</PNR><EDAT>") + row.edat + "</EDAT>" + row.personal);
  // Stops on XML that did not parse, before the check is called with a null pointer.
  ASSERT_TRUE(pf && pp);
  // The constants have to follow the row's year, because the rows range from 2006 to 2025.
  const mx_const *pc = env.constants(row.year);
  // The harness and the check each get the path built from the same employee, kind and month, so
  // the locators of the messages fit the path the harness expects. The inner path is a temporary
  // that lives until the call has returned, which keeps its c_str() valid.
  KeCheckResult r = keCheckRun(
      keCheckPersonalPath(pp, row.kind, row.mo), [&](xml2_list **msgs, tev_el_estack *estack) {
        return ke_xml_k_personal_ums(msgs, row.flags, pf, pp,
                                     keCheckPersonalPath(pp, row.kind, row.mo).c_str(), row.kind,
                                     row.year, row.mo, nullptr, pc, estack);
      });
  // This holds for the rows named "Stops" too: an undefined wage type ends the work on the
  // payments with a message, and the call still succeeds.
  EXPECT_EQ(r.rc, 0) << r.estack;
  EXPECT_TRUE(keCheckSame(row.expected, r));
}

// Many rows come in pairs on both sides of a limit. An amount of 25.00 with a surcharge passes and
// 25.01 gives 167; actual pay of 2000.00 against a target of 2000.00 gives 242 and 1999.99 does
// not. In KugComponentsOfActualPay the 2500.00 less 600.00 leave 1900.00, below the target of
// 2000.00; KugComponentsAboveTarget drops the 600.00 and gets 242. In the "Stops" rows with two
// payments the second one would give a finding of its own if the check went on, so its absence
// from the list matters.
const std::vector<UmsRow> kRowsKPersonalUms = {
    {"ZeroAmountIsSkippedAndNextChecked",
     umsList(ums_k_personal_ums("100", "0.00") + ums_k_personal_ums("635", "10.00")),
     2024,
     6,
     {"W 374 UMS_LIST:UMS#100", "F 391 UMS_LIST:UMS#635"}},
    {"SurchargeZeroCountsAsZero",
     umsList(ums_k_personal_ums("400", "10.00", "<ZUSCHLAG>0</ZUSCHLAG>")),
     2024,
     6,
     {"W 374 UMS_LIST:UMS#400"}},
    {"RateOf25IsAllowed", umsList(ums_k_personal_ums("400", "25.00", "<ZUSCHLAG>50</ZUSCHLAG>")), 2024, 6, {}},
    {"RateAbove25",
     umsList(ums_k_personal_ums("400", "25.01", "<ZUSCHLAG>50</ZUSCHLAG>")),
     2024,
     6,
     {"W 167 UMS_LIST:UMS#400"}},
    {"RateBeforeJuly2006NotTested",
     umsList(ums_k_personal_ums("400", "40.00", "<ZUSCHLAG>50</ZUSCHLAG>")),
     2006,
     6,
     {},
     0,
     KE_CHECK_FLAGS_CONTROL,
     "",
     "01.01.2000"},
    {"InternalWageType634Allowed", umsList(ums_k_personal_ums("634", "300.00")), 2024, 6, {}},
    {"UndefinedWageTypeStops",
     umsList(ums_k_personal_ums("999", "1.00") + ums_k_personal_ums("635", "1.00")),
     2024,
     6,
     {"A 127 UMS_LIST:UMS#999"}},
    {"UndefinedBaseOfDeduction", umsList(ums_k_personal_ums("701", "10.00")), 2024, 6, {"A 127 UMS_LIST:UMS#701"}},
    {"NoTaxDaysStops",
     umsList(ums_k_personal_ums("100", "10.00") + ums_k_personal_ums("635", "1.00")),
     2024,
     6,
     {"A 109 UMS_LIST:UMS#100"},
     0,
     KE_CHECK_FLAGS_CONTROL,
     "",
     "15.07.2024"},
    {"EntryAfterTheMonthStops",
     umsList(ums_k_personal_ums("080", "10.00")),
     2024,
     6,
     {"A 115 UMS_LIST:UMS#080"},
     0,
     KE_CHECK_FLAGS_CONTROL,
     "",
     "01.07.2024"},
    {"ExitBeforeTheMonth",
     "<ADAT>31.05.2024</ADAT>" + umsList(ums_k_personal_ums("080", "10.00")),
     2024,
     6,
     {"W 116 UMS_LIST:UMS#080"}},
    {"ExitBeforeTheMonthOtherPayment",
     "<ADAT>31.05.2024</ADAT>" + umsList(ums_k_personal_ums("200", "10.00")),
     2024,
     6,
     {}},
    {"SeverancePayWithFlatTax",
     "<STKL>0</STKL>" + umsList(ums_k_personal_ums("500", "1000.00")),
     2024,
     6,
     {"F 330 UMS_LIST:UMS#500"}},
    {"KugTargetEqualToActual",
     "<KUG_STD>10</KUG_STD>" + umsList(ums_k_personal_ums("300", "2000.00") + ums_k_personal_ums("301", "2000.00")),
     2024,
     6,
     {"F 242 UMS_LIST:UMS"},
     0,
     KE_CHECK_FLAGS_CONTROL,
     kApproval},
    {"KugTargetEqualToActualPlain",
     "<KUG_STD>10</KUG_STD>" + umsList(ums_k_personal_ums("300", "2000.00") + ums_k_personal_ums("301", "2000.00")),
     2024,
     6,
     {"W 242 UMS_LIST:UMS"},
     0,
     KE_CHECK_FLAGS_CONTROL | 0x4000,
     kApproval},
    {"KugActualBelowTarget",
     "<KUG_STD>10</KUG_STD>" + umsList(ums_k_personal_ums("300", "2000.00") + ums_k_personal_ums("301", "1999.99")),
     2024,
     6,
     {},
     0,
     KE_CHECK_FLAGS_CONTROL,
     kApproval},
    {"KugActualWithoutTarget", umsList(ums_k_personal_ums("301", "100.00")), 2024, 6, {"F 241 UMS_LIST:UMS"}},
    {"KugWithoutHours",
     umsList(ums_k_personal_ums("300", "2000.00") + ums_k_personal_ums("301", "1000.00")),
     2024,
     6,
     {"F 243 KUG_STD"},
     0,
     KE_CHECK_FLAGS_CONTROL,
     kApproval},
    {"KugHoursWithoutTarget",
     "<KUG_STD>10</KUG_STD><KUG_STD_KRANK>3</KUG_STD_KRANK>",
     2024,
     6,
     {"F 244 UMS_LIST:UMS", "F 244 UMS_LIST:UMS"}},
    {"KugWithoutApprovalEnd",
     "<KUG_STD>10</KUG_STD>" + umsList(ums_k_personal_ums("300", "2000.00")),
     2024,
     6,
     {"F 487 UMS_LIST:UMS"},
     0,
     KE_CHECK_FLAGS_CONTROL,
     "<KUG_BEWILLIGUNG_VON>01.2024</KUG_BEWILLIGUNG_VON>"},
    {"KugAfterApproval",
     "<KUG_STD>10</KUG_STD>" + umsList(ums_k_personal_ums("300", "2000.00")),
     2025,
     2,
     {"F 487 UMS_LIST:UMS"},
     0,
     KE_CHECK_FLAGS_CONTROL,
     kApproval},
    {"KugComponentsOfActualPay",
     "<KUG_STD>10</KUG_STD><LA2_LIST><LA><SEQNR>1</SEQNR><LA>302</LA><BETRAG>2500.00</BETRAG></"
     "LA></LA2_LIST>" +
         umsList(ums_k_personal_ums("300", "2000.00") + ums_k_personal_ums("700", "600.00")),
     2024,
     6,
     {},
     0,
     KE_CHECK_FLAGS_CONTROL,
     kApproval},
    {"KugComponentsAboveTarget",
     "<KUG_STD>10</KUG_STD><LA2_LIST><LA><SEQNR>1</SEQNR><LA>302</LA><BETRAG>2500.00</BETRAG></"
     "LA></LA2_LIST>" +
         umsList(ums_k_personal_ums("300", "2000.00")),
     2024,
     6,
     {"F 242 UMS_LIST:UMS"},
     0,
     KE_CHECK_FLAGS_CONTROL,
     kApproval},
    {"KugHolidayMonth",
     "<KUG_STD>10</KUG_STD>" + umsList(ums_k_personal_ums("300", "2000.00")),
     2024,
     5,
     {"W 383 UMS_LIST:UMS"},
     0,
     KE_CHECK_FLAGS_CONTROL,
     kApproval},
    {"KugHolidayHoursGiven",
     "<KUG_STD>10</KUG_STD><KUG_STD_FT>8</KUG_STD_FT>" + umsList(ums_k_personal_ums("300", "2000.00")),
     2024,
     5,
     {},
     0,
     KE_CHECK_FLAGS_CONTROL,
     kApproval},
    {"KugApprentice",
     "<PGRP>102</PGRP><KUG_STD>10</KUG_STD>" + umsList(ums_k_personal_ums("300", "2000.00")),
     2024,
     6,
     {"W 378 PGRP"},
     0,
     KE_CHECK_FLAGS_CONTROL,
     kApproval},
    {"KugMinijob",
     "<PGRP>110</PGRP><KUG_STD>10</KUG_STD>" + umsList(ums_k_personal_ums("300", "2000.00")),
     2024,
     6,
     {"F 379 PGRP"},
     0,
     KE_CHECK_FLAGS_CONTROL,
     kApproval},
    {"TopUpWithoutTarget", umsList(ums_k_personal_ums("303", "100.00")), 2022, 7, {"F 249 LA_LIST:LA"}},
    {"TopUpInMarch2020",
     umsList(ums_k_personal_ums("303", "100.00")),
     2020,
     3,
     {"W 390 UMS_LIST:UMS#303", "F 249 LA_LIST:LA"}},
    {"TopUpWithTarget",
     "<KUG_STD>10</KUG_STD>" + umsList(ums_k_personal_ums("300", "2000.00") + ums_k_personal_ums("303", "100.00")),
     2024,
     6,
     {"W 250 LA_LIST:LA"},
     0,
     KE_CHECK_FLAGS_CONTROL,
     kApproval},
    {"TopUpWithNetTopUp",
     "<KUG_STD>10</KUG_STD><KUG_AUFSTOCKUNG_NETTO>80</KUG_AUFSTOCKUNG_NETTO>" +
         umsList(ums_k_personal_ums("300", "2000.00") + ums_k_personal_ums("303", "100.00")),
     2024,
     6,
     {"F 382 LA_LIST:LA"},
     0,
     KE_CHECK_FLAGS_CONTROL,
     kApproval},
    {"PeriodBoundWageTypeInJune2022", umsList(ums_k_personal_ums("304", "100.00")), 2022, 6, {"F 249 LA_LIST:LA"}},
    {"PeriodBoundWageTypeInJuly2022",
     umsList(ums_k_personal_ums("304", "100.00")),
     2022,
     7,
     {"F 389 UMS_LIST:UMS#304", "F 249 LA_LIST:LA"}},
    {"PeriodBoundWageTypeUnchecked",
     umsList(ums_k_personal_ums("304", "100.00")),
     2022,
     7,
     {"F 249 LA_LIST:LA"},
     0,
     KE_CHECK_FLAGS_CONTROL | 0x8000},
    {"NewCalculationWithoutAdvance", "", 2024, 6, {"W 126 UMS_LIST:UMS#80"}, 1},
    {"NewCalculationWithAdvance", umsList(ums_k_personal_ums("080", "100.00")), 2024, 6, {}, 1},
    {"FlatTaxWageType75",
     "<PGRP>109</PGRP>" + umsList(ums_k_personal_ums("075", "100.00")),
     2024,
     6,
     {"W 134 UMS_LIST:UMS#75"}},
    {"ChildCareDayWithoutAmount",
     kIfsgDays + umsList(ums_k_personal_ums("306", "50.00")),
     2024,
     6,
     {"F 394 UMS_LIST:UMS"}},
    {"ChildCareAmountWithoutDay", umsList(ums_k_personal_ums("305", "50.00")), 2024, 6, {"F 393 UMS_LIST:UMS"}},
    {"QuarantineAfterChildCareDay",
     kIfsgDays + umsList(ums_k_personal_ums("305", "50.00") + ums_k_personal_ums("306", "50.00")),
     2024,
     6,
     {}},
    {"QuarantineAmountWithoutDay", umsList(ums_k_personal_ums("306", "50.00")), 2024, 6, {"F 396 UMS_LIST:UMS"}},
    {"ChildCareVoluntarilyInsured",
     "<KV>freiwillig gesetzl. Versichert.</KV>" + std::string(kIfsgDays) +
         umsList(ums_k_personal_ums("305", "50.00") + ums_k_personal_ums("306", "50.00")),
     2024,
     6,
     {"F 398 UMS_LIST:UMS"}},
    {"PensionGroupWithoutPensionWageType", "<PGRP>998</PGRP>", 2024, 6, {"F 351 LA_LIST:LA"}},
    {"PensionGroupWithPensionWageType",
     "<PGRP>998</PGRP>" + umsList(ums_k_personal_ums("950", "500.00")),
     2024,
     6,
     {}},
    {"PensionGroupExitedEarlier", "<PGRP>998</PGRP><ADAT>31.05.2024</ADAT>", 2024, 6, {}},
};

// Each row becomes a test of its own, so one failing row does not hide the others.
INSTANTIATE_TEST_SUITE_P(Rows, UmsTable, ::testing::ValuesIn(kRowsKPersonalUms),
                         [](const ::testing::TestParamInfo<UmsRow> &info) {
                           // GoogleTest accepts just letters, digits and underscores in these
                           // names and requires them to be unique, which is why the rows have no
                           // spaces in their names, unlike the case names of other tests.
                           return std::string(info.param.name);
                         });

// The employee has no payments, so a new calculation gives the single finding about the missing
// advance. Its text must show March as "03", the form also used in the path.
TEST(UmsTexts, NewCalculationMonthHasTwoDigits) {
  KeCheckEnv env;
  const l_xml2_el_firma *pf = env.firma(keCheckFirmaWithWageTypes());
  const l_xml2_el_personal *pp = env.personal("<PNR>1</PNR><EDAT>01.01.2020</EDAT>");
  ASSERT_TRUE(pf && pp);
  // Kept in a variable because both the harness and the check inside the lambda use it.
  std::string path = keCheckPersonalPath(pp, 1, 3);
  KeCheckResult r = keCheckRun(path, [&](xml2_list **msgs, tev_el_estack *estack) {
    return ke_xml_k_personal_ums(msgs, KE_CHECK_FLAGS_CONTROL, pf, pp, path.c_str(), 1, 2024, 3,
                                 nullptr, env.constants(2024), estack);
  });
  // Exactly one message is required before the first is read; an empty list would make the index
  // invalid.
  ASSERT_EQ(r.msgs.size(), 1u);
  EXPECT_NE(r.msgs[0].text.find("in der Neurechnung 03 wurde"), std::string::npos);
}

// A value from the record appears in a message text that may contain markup of its own, so
// characters such as "<" must not get through as they are.
TEST(UmsTexts, RecordTextIsEscaped) {
  KeCheckEnv env;
  const l_xml2_el_firma *pf = env.firma(keCheckFirmaWithWageTypes());
  // The entities are needed for the XML parser, which would take a plain tag as a child element.
  // After parsing, the wage type is the text "<b>", which no definition matches.
  const l_xml2_el_personal *pp = env.personal(
      "<PNR>1</PNR><EDAT>01.01.2020</EDAT><UMS_LIST><UMS><LA>&lt;b&gt;</LA>"
      "<BETRAG>1.00</BETRAG></UMS></UMS_LIST>");
  ASSERT_TRUE(pf && pp);
  std::string path = keCheckPersonalPath(pp, 0, 6);
  KeCheckResult r = keCheckRun(path, [&](xml2_list **msgs, tev_el_estack *estack) {
    return ke_xml_k_personal_ums(msgs, KE_CHECK_FLAGS_CONTROL, pf, pp, path.c_str(), 0, 2024, 6,
                                 nullptr, env.constants(2024), estack);
  });
  ASSERT_EQ(r.msgs.size(), 1u);
  // Confirms that this is the finding about the undefined wage type, so that the next assertion
  // looks at the intended text.
  EXPECT_EQ(r.msgs[0].id, "127");
  EXPECT_EQ(r.msgs[0].text.find("<b>"), std::string::npos) << r.msgs[0].text;
}

}  // namespace
