// eAU query checks: status, dates against entry, exit and period, and the
// insurer of marginal employment.

#include "ke_xml_k_personal_eau.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ke_check_harness.h"

namespace {

// Feeds one eAU query inside an employee record to the list check for June 2024 and compares the
// reported codes with an expected list. query() and complete() build the XML, run() parses it
// through env_ and calls the check, and at() appends this location to each bare code. The leading
// space here separates the two, so "F 474" becomes "F 474 EAU_ABFRAGE_LIST:EAU_ABFRAGE".
const char kLocKPersonalEau[] = " EAU_ABFRAGE_LIST:EAU_ABFRAGE";
const char kEmployeeKPersonalEau[] = "<PNR>1</PNR><SVNR>12345678A123</SVNR><EDAT>01.01.2020</EDAT>";

std::string query(const char *status, const std::string &inner) {
  // The sequence number is fixed at 3; EmptyQuery expects it in the message text as "#3".
  return std::string("<EAU_ABFRAGE_LIST><EAU_ABFRAGE><SEQNR>3</SEQNR><FL_STATUS>") + status +
         "</FL_STATUS>" + inner + "</EAU_ABFRAGE></EAU_ABFRAGE_LIST>";
}
std::string complete(const char *date) {
  return std::string("<AU_AB_AG_DAT>") + date +
         "</AU_AB_AG_DAT><GD>1</GD><FL_MELD_DURCH_AN>on</FL_MELD_DURCH_AN>";
}

class EauTest : public ::testing::Test {
 protected:
  KeCheckResult run(const std::string &inner) {
    const l_xml2_el_personal *pp = env_.personal(inner);
    EXPECT_TRUE(pp);
    // EXPECT_TRUE does not leave the function, so a record that failed to parse must be stopped
    // here. The empty result would equal an empty expectation, but the failure is already
    // recorded.
    if (!pp) return {};
    std::string path = keCheckPersonalPath(pp, 0, 6);
    return keCheckRun(path, [&](xml2_list **msgs, tev_el_estack *) {
      return ke_xml_k_personal_eau_list(msgs, pp, nullptr, path.c_str(), 2024, 6,
                                        KE_CHECK_FLAGS_CONTROL);
    });
  }
  static std::vector<std::string> at(std::vector<std::string> codes) {
    for (std::string &c : codes) c += kLocKPersonalEau;
    return codes;
  }
  KeCheckEnv env_;
};

TEST_F(EauTest, SentQueryIsSilent) {
  // Status 1 silences even a query without any data; the same empty query with status 0 gives four
  // codes in EmptyQuery.
  EXPECT_TRUE(keCheckSame({}, run("<PNR>1</PNR>" + query("1", ""))));
  EXPECT_TRUE(keCheckSame({}, run(kEmployeeKPersonalEau + query("0", complete("10.06.2024")))));
}

TEST_F(EauTest, EmptyQuery) {
  KeCheckResult r = run("<PNR>1</PNR>" + query("0", ""));
  EXPECT_TRUE(keCheckSame(at({"W 470", "W 471", "W 472", "F 473"}), r));
  // Must abort on a wrong count, because the next line indexes msgs[3].
  ASSERT_EQ(r.msgs.size(), 4u);
  EXPECT_EQ(r.msgs[3].text, "@eAU Abfrage #3()@ enthält kein Datum des Beginns der AU.");
}

TEST_F(EauTest, StartDateAgainstEntryExitAndPeriod) {
  // The start lies one day before entry, the 14th against the 15th.
  EXPECT_TRUE(keCheckSame(at({"F 474"}), run("<PNR>1</PNR><SVNR>1</SVNR><EDAT>15.06.2024</EDAT>" +
                                             query("0", complete("14.06.2024")))));
  // 01.07.2024 is the first day after the June period that run() passes.
  EXPECT_TRUE(keCheckSame(at({"F 484"}), run(kEmployeeKPersonalEau + query("0", complete("01.07.2024")))));
  // Without an entry date a later month is not reported.
  EXPECT_TRUE(
      keCheckSame({}, run("<PNR>1</PNR><SVNR>1</SVNR>" + query("0", complete("01.07.2024")))));
  // The exit day itself still counts as employed: with exit on the 10th, a start on the 11th is
  // reported and one on the 10th is not.
  EXPECT_TRUE(keCheckSame(at({"F 475"}), run(kEmployeeKPersonalEau + std::string("<ADAT>10.06.2024</ADAT>") +
                                             query("0", complete("11.06.2024")))));
  EXPECT_TRUE(keCheckSame({}, run(kEmployeeKPersonalEau + std::string("<ADAT>10.06.2024</ADAT>") +
                                  query("0", complete("10.06.2024")))));
  // Differs from complete() only in GD, 4 instead of 1, so 471 can come from nothing else.
  EXPECT_TRUE(keCheckSame(
      at({"W 471"}), run(kEmployeeKPersonalEau + query("0",
                                           "<AU_AB_AG_DAT>10.06.2024</AU_AB_AG_DAT>"
                                           "<GD>4</GD><FL_MELD_DURCH_AN>on</FL_MELD_DURCH_AN>"))));
}

TEST_F(EauTest, PrivateAndMarginalInsurance) {
  EXPECT_TRUE(keCheckSame(at({"F 476"}),
                          run(kEmployeeKPersonalEau + std::string("<KV>Erstattung private Krankenvers.</KV>") +
                              query("0", complete("10.06.2024")))));
  EXPECT_TRUE(keCheckSame(at({"F 477"}), run(kEmployeeKPersonalEau + std::string("<PGRP>110</PGRP>") +
                                             query("0", complete("10.06.2024")))));
  KeCheckResult r = run(kEmployeeKPersonalEau + std::string("<PGRP>109</PGRP><KK2>999</KK2>") +
                        query("0", complete("10.06.2024")));
  ASSERT_TRUE(keCheckSame(at({"F 478"}), r));
  const std::string &text = r.msgs[0].text;
  // Compares only the end of the link and sentence, which leaves the rest of the message free to
  // change.
  EXPECT_NE(text.find(">Krankenkasse eAU</a>)."), std::string::npos) << text;
  EXPECT_TRUE(keCheckSame(
      {}, run(kEmployeeKPersonalEau + std::string("<PGRP>101</PGRP>") + query("0", complete("10.06.2024")))));
}

}  // namespace
