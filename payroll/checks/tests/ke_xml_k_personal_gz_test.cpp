// Transition-zone and minijob checks against the limits of the compiled-in
// constants: the bounds exactly and one cent outside.

#include "ke_xml_k_personal_gz.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ke_check_harness.h"
#include "ke_check_wage_types.h"
#include "mx_const.h"
#include "mx_const_access.h"

namespace {

// Probes the transition zone and the minijob limit for June 2024, at the bounds and one cent
// beside them. SetUp() reads the zone limits from the constants, so the amounts follow them and
// are not written into the tests. fixedPay() and employee() build the record, and run() sends it
// through the zone check and then the minijob check, or through the latter alone. These
// contribution keys belong to each record made by employee().
const char kKeys[] =
    "<KV>allgemeiner Beitrag</KV><RV>voller Beitrag</RV><AV>Arbeitslosenversicherung</AV>"
    "<PV>Pflegeversicherung</PV>";

// Two decimals, so that min_ - 0.01 arrives in the XML as an exact cent amount despite binary
// rounding.
std::string money(double v) {
  char buf[32];
  snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Recurring pay goes into LA2_LIST; the one-off payments in UMS_LIST are the ones extrapolated to
// 30 days.
std::string fixedPay(double v) {
  return "<LA2_LIST><LA><SEQNR>1</SEQNR><LA>100</LA><BETRAG>" + money(v) +
         "</BETRAG></LA></LA2_LIST>";
}

class GzTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf_ = env_.firma(keCheckFirmaWithWageTypes());
    pc_ = env_.constants(2024);
    ASSERT_TRUE(pf_ && pc_);
    int missing = 0;
    min_ = mx_const_gz_min(pc_, 6, &missing);
    max_ = mx_const_gz_max(pc_, 6, &missing);
    // ZoneFlagAndPayBelowTheLowerLimit needs 400.00 and 400.01 to lie below the zone; a lower
    // limit at or under that would make its expectations meaningless.
    ASSERT_GT(min_, 400.01);
    ASSERT_GT(max_, min_);
  }
  // Both checks on an employee of June 2024.
  KeCheckResult run(const std::string &inner, bool minijob_only = false) {
    const l_xml2_el_personal *pp = env_.personal("<PNR>1</PNR>" + inner);
    EXPECT_TRUE(pp);
    if (!pp) return {};
    std::string path = keCheckPersonalPath(pp, 0, 6);
    return keCheckRun(path, [&](xml2_list **msgs, tev_el_estack *estack) {
      // The minijob check runs only if the zone check returned 0, so an abort in the first is
      // passed on and not followed by findings of the second.
      int rc = minijob_only ? 0
                            : ke_xml_k_personal_gz(pc_, msgs, KE_CHECK_FLAGS_CONTROL, pf_, pp,
                                                   path.c_str(), 0, 2024, 6, nullptr, estack);
      return rc ? rc
                : ke_xml_k_personal_minijob(pc_, msgs, KE_CHECK_FLAGS_CONTROL, pf_, pp,
                                            path.c_str(), 0, 2024, 6, nullptr, estack);
    });
  }
  // Entry in 2020 makes June a full month, so fixed pay is compared as it stands.
  std::string employee(const char *pgrp, const std::string &more) {
    return std::string("<EDAT>01.01.2020</EDAT><PGRP>") + pgrp + "</PGRP>" + kKeys + more;
  }

  KeCheckEnv env_;
  const l_xml2_el_firma *pf_ = nullptr;
  const mx_const *pc_ = nullptr;
  double min_ = 0, max_ = 0;
};

TEST_F(GzTest, LowerBoundBelongsToTheZone) {
  // The lower limit is inclusive: pay of exactly min_ without KZ_GZ is reported, one cent less is
  // not.
  EXPECT_TRUE(keCheckSame({"W 142 KZ_GZ"}, run(employee("101", fixedPay(min_)))));
  EXPECT_TRUE(keCheckSame({}, run(employee("101", fixedPay(min_ - 0.01)))));
}

TEST_F(GzTest, UpperBoundIsOutsideTheZone) {
  // The upper limit is exclusive: max_ itself is silent, and max_ - 0.01 is the highest amount
  // reported.
  EXPECT_TRUE(keCheckSame({}, run(employee("101", fixedPay(max_)))));
  EXPECT_TRUE(keCheckSame({"W 142 KZ_GZ"}, run(employee("101", fixedPay(max_ - 0.01)))));
}

TEST_F(GzTest, ZoneFlagAndPayBelowTheLowerLimit) {
  std::string flag = "<KZ_GZ>1</KZ_GZ>";
  // With the zone flag set, 400.00 is still accepted below the zone; 367 begins one cent higher.
  EXPECT_TRUE(keCheckSame({}, run(employee("101", flag + fixedPay(400.00)))));
  KeCheckResult r = run(employee("101", flag + fixedPay(400.01)));
  EXPECT_TRUE(keCheckSame({"W 367 KZ_GZ"}, r));
  ASSERT_EQ(r.msgs.size(), 1u);
  EXPECT_NE(r.msgs[0].text.find("EUR 400,01"), std::string::npos) << r.msgs[0].text;
  EXPECT_NE(r.msgs[0].text.find("Ab 01.10.2022"), std::string::npos) << r.msgs[0].text;
}

TEST_F(GzTest, PersonGroupsOutsideTheZone) {
  // The pay is the amount that gives 142 for group 101, so the silence comes from the person group
  // or, in the last case, from FL_FOESJ.
  EXPECT_TRUE(keCheckSame({}, run(employee("110", fixedPay(min_)))));
  EXPECT_TRUE(keCheckSame({}, run(employee("102", fixedPay(min_)))));
  EXPECT_TRUE(keCheckSame({}, run(employee("101", "<FL_FOESJ>on</FL_FOESJ>" + fixedPay(min_)))));
}

TEST_F(GzTest, OneOffPaymentIsExtrapolatedTo30Days) {
  // Entry on the 16th of June: 15 social-insurance days, 300.00 counts as 600.00.
  std::string ums = "<UMS_LIST><UMS><LA>100</LA><BETRAG>300.00</BETRAG></UMS></UMS_LIST>";
  // 300.00 / 15 * 30 = 600.00. The expectations hold only while this amount lies inside the zone
  // and above the minijob limit; the unextrapolated 300.00 would be silent in both checks.
  KeCheckResult r = run(std::string("<EDAT>16.06.2024</EDAT><PGRP>101</PGRP>") + kKeys + ums);
  EXPECT_TRUE(keCheckSame({"W 142 KZ_GZ"}, r));
  ASSERT_EQ(r.msgs.size(), 1u);
  EXPECT_NE(r.msgs[0].text.find("EUR 600,00 (hochgerechnet auf 30 Tage)"), std::string::npos)
      << r.msgs[0].text;
  KeCheckResult m =
      run(std::string("<EDAT>16.06.2024</EDAT><PGRP>109</PGRP><STIDNR>12345678901</STIDNR>") + ums,
          true);
  EXPECT_TRUE(keCheckSame({"W 348 PGRP"}, m));
}

TEST_F(GzTest, MonthWithoutSocialInsuranceDaysIsNotCompared) {
  std::string ums = "<UMS_LIST><UMS><LA>100</LA><BETRAG>300.00</BETRAG></UMS></UMS_LIST>";
  // Exit in May leaves 0 insurance days in June, so there is nothing to divide by in the
  // extrapolation and the payment must not be compared.
  EXPECT_TRUE(keCheckSame(
      {}, run(std::string("<EDAT>01.01.2020</EDAT><ADAT>31.05.2024</ADAT><PGRP>101</PGRP>") +
              kKeys + ums)));
  EXPECT_TRUE(keCheckSame({}, run("<EDAT>01.01.2020</EDAT><ADAT>31.05.2024</ADAT><PGRP>109</PGRP>"
                                  "<STIDNR>12345678901</STIDNR>" +
                                      ums,
                                  true)));
}

TEST_F(GzTest, MinijobLimit) {
  std::string id = "<STIDNR>12345678901</STIDNR>";
  // The highest minijob pay is one cent below the start of the zone, so one cent more already
  // gives 348.
  double limit = min_ - 0.01;
  EXPECT_TRUE(keCheckSame({}, run(employee("109", id + fixedPay(limit)), true)));
  KeCheckResult r = run(employee("109", id + fixedPay(limit + 0.01)), true);
  EXPECT_TRUE(keCheckSame({"W 348 PGRP"}, r));
  ASSERT_EQ(r.msgs.size(), 1u);
  // The limit as the clerk reads amounts: German ("537,99 EUR").
  std::string german = money(limit);
  german[german.find('.')] = ',';
  EXPECT_NE(r.msgs[0].text.find("maximal " + german + " EUR"), std::string::npos)
      << r.msgs[0].text;
  // The dotted form must be absent too, otherwise a message carrying both spellings would pass.
  EXPECT_EQ(r.msgs[0].text.find(money(limit)), std::string::npos) << r.msgs[0].text;
}

TEST_F(GzTest, MinijobTaxIdAndPensionExemption) {
  // The missing STIDNR causes 436 and the flat-rate pension key 347. The pensioner flag in the
  // next case removes only 347.
  EXPECT_TRUE(keCheckSame(
      {"W 436 PGRP", "W 347 RV"},
      run("<EDAT>01.01.2020</EDAT><PGRP>109</PGRP><RV>Pauschalbeitrag geringf. Besch.</RV>",
          true)));
  EXPECT_TRUE(keCheckSame(
      {"W 436 PGRP"},
      run("<EDAT>01.01.2020</EDAT><PGRP>109</PGRP><RV>Pauschalbeitrag geringf. Besch.</RV>"
          "<KZ_RENTNER>on</KZ_RENTNER>",
          true)));
}

TEST_F(GzTest, UndefinedWageTypeStops) {
  // Expects a single A 127 although run() has two checks to offer for this record.
  EXPECT_TRUE(keCheckSame(
      {"A 127 UMS_LIST:UMS"},
      run(employee("101", "<UMS_LIST><UMS><LA>999</LA><BETRAG>1.00</BETRAG></UMS></UMS_LIST>"))));
}

}  // namespace
