// Regular pay and section 23c checks: employed days, absence days and pay of
// June 2024 (30 days).

#include "ke_xml_k_personal_ofz.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ke_check_harness.h"
#include "ke_check_wage_types.h"

namespace {

// One table row. name also becomes the last part of the generated test's name, so it must be
// unique and hold just letters, digits or underscores. personal follows the PNR element in the
// record, and expected lists the keys of the whole run; an empty list means no message.
struct OfzRow {
  const char *name;
  std::string personal;
  std::vector<std::string> expected;
  bool c23 = false;  // run the section 23c check instead of the regular-pay check
};

// Takes one character per calendar day, first day first. June needs 30, for example 19 dots plus
// 11 'f' for an entry on the 20th; year and month match the 2024 and 6 passed to the check.
std::string days(const std::string &codes) {
  return "<UFZ_LIST><UFZ><YEAR>2024</YEAR><MO>06</MO><DAYS>" + codes + "</DAYS></UFZ></UFZ_LIST>";
}
// The wage type's LA element sits inside a record element that is also called LA, so both closing
// tags are needed. once() puts the same two values into UMS_LIST instead.
std::string fixed(const char *la, const char *betrag) {
  return std::string("<LA2_LIST><LA><SEQNR>1</SEQNR><LA>") + la + "</LA><BETRAG>" + betrag +
         "</BETRAG></LA></LA2_LIST>";
}
std::string once(const char *la, const char *betrag) {
  return std::string("<UMS_LIST><UMS><LA>") + la + "</LA><BETRAG>" + betrag +
         "</BETRAG></UMS></UMS_LIST>";
}
// Sick pay from the insurer on every day of June.
const std::string kSickAllMonth = days(std::string(30, 'f'));

// Rows print as their names.
void PrintTo(const OfzRow &row, std::ostream *os) { *os << row.name; }

class OfzTable : public ::testing::TestWithParam<OfzRow> {};

TEST_P(OfzTable, Messages) {
  const OfzRow &row = GetParam();
  KeCheckEnv env;
  const l_xml2_el_firma *pf = env.firma(keCheckFirmaWithWageTypes());
  const l_xml2_el_personal *pp = env.personal("<PNR>1</PNR>" + row.personal);
  ASSERT_TRUE(pf && pp);
  const mx_const *pc = env.constants(2024);
  std::string path = keCheckPersonalPath(pp, 0, 6);
  KeCheckResult r = keCheckRun(path, [&](xml2_list **msgs, tev_el_estack *estack) {
    // Both checks must keep the same signature, or the conditional has no common function pointer
    // type and stops compiling.
    auto fn = row.c23 ? ke_xml_k_personal_ofz_23c : ke_xml_k_personal_ofz_lfd_entgelt;
    return fn(msgs, KE_CHECK_FLAGS_CONTROL, pf, pp, path.c_str(), 0, 2024, 6, nullptr, pc, estack);
  });
  // Findings do not change rc: UndefinedWageType expects an A message and still needs 0 here.
  EXPECT_EQ(r.rc, 0) << r.estack;
  EXPECT_TRUE(keCheckSame(row.expected, r));
}

// Must stay below kSickAllMonth, because namespace-scope objects in one file are initialised from
// top to bottom. Entry on the 20th leaves 11 days, 20 to 30: 11 absence codes cover them all and
// no pay is demanded, while 10 codes leave the 30th uncovered and bring 175. In the 23c rows, 29
// 'f' plus a dot likewise keep the month partly insured, so the payment goes unreported.
const std::vector<OfzRow> kRows = {
    {"EntryOnThe20thWithoutPay", "<EDAT>20.06.2024</EDAT>", {"F 175 UMS_LIST:UMS"}},
    {"EntryOnThe20thAbsentEveryDay",
     "<EDAT>20.06.2024</EDAT>" + days(std::string(19, '.') + std::string(11, 'f')),
     {}},
    {"AbsentAllButOneDay",
     "<EDAT>20.06.2024</EDAT>" + days(std::string(19, '.') + std::string(10, 'f') + "."),
     {"F 175 UMS_LIST:UMS"}},
    {"RegularPay", "<EDAT>01.01.2020</EDAT>" + fixed("100", "3000.00"), {}},
    {"OnlyOtherPayment", "<EDAT>01.01.2020</EDAT>" + once("200", "500.00"), {"F 175 UMS_LIST:UMS"}},
    {"WageType16Alone", "<EDAT>01.01.2020</EDAT>" + once("016", "10.00"), {}},
    {"KugTargetAlone", "<EDAT>01.01.2020</EDAT>" + once("300", "2000.00"), {}},
    {"IfsgAlone", "<EDAT>01.01.2020</EDAT>" + once("305", "100.00"), {}},
    {"PersonGroup99x", "<EDAT>01.01.2020</EDAT><PGRP>990</PGRP>", {}},
    {"UndefinedWageType", "<EDAT>01.01.2020</EDAT>" + once("999", "1.00"), {"A 127 UMS_LIST:UMS"}},
    {"PayInMonthFreeOfInsurance",
     "<EDAT>01.01.2020</EDAT>" + kSickAllMonth + fixed("100", "50.00"),
     {"W 176 UMS_LIST:UMS"},
     true},
    {"CutFixedPayDoesNotCount",
     "<EDAT>01.01.2020</EDAT>" + kSickAllMonth + fixed("101", "50.00"),
     {},
     true},
    {"OneOffPayInFreeMonth",
     "<EDAT>01.01.2020</EDAT>" + kSickAllMonth + once("100", "50.00"),
     {"W 176 UMS_LIST:UMS"},
     true},
    {"MonthPartlyInsured",
     "<EDAT>01.01.2020</EDAT>" + days(std::string(29, 'f') + ".") + fixed("100", "50.00"),
     {},
     true},
    {"PrivateWithoutSickPayEqualSums",
     "<EDAT>01.01.2020</EDAT><KV>Erstattung private Krankenvers.</KV><FL_PKV_OKT>on</FL_PKV_OKT>" +
         kSickAllMonth + once("901", "50.00"),
     {},
     true},
    {"PrivateWithoutSickPayUnequalSums",
     "<EDAT>01.01.2020</EDAT><KV>Erstattung private Krankenvers.</KV><FL_PKV_OKT>on</FL_PKV_OKT>" +
         kSickAllMonth + once("100", "50.00"),
     {"F 192 UMS_LIST:UMS"},
     true},
    {"VoluntaryWithout23cSubsidy",
     "<EDAT>01.01.2020</EDAT><KV>freiwillig gesetzl. Versichert.</KV>" + kSickAllMonth +
         once("900", "50.00"),
     {"F 191 FL_KVPV_ZUSCH_ENTGELT"},
     true},
};

INSTANTIATE_TEST_SUITE_P(Rows, OfzTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<OfzRow> &info) {
                           return std::string(info.param.name);
                         });

}  // namespace
