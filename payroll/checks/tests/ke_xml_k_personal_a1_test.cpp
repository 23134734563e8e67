// A1 application checks: sent applications, the insurer rule, the texts by
// application type, places of employment and unknown types.

#include "ke_xml_k_personal_a1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ke_check_harness.h"

namespace {

// The location the A1 messages are expected at; at() appends it to the codes.
const char kLoc[] = "A1_ANTRAG_LIST:A1_ANTRAG";
// A complete employee. Tests derive variants by searching for exact substrings such as
// "<PGRP>101</PGRP>", so a change of spelling here breaks them: find then gives npos and replace
// throws std::out_of_range.
const char kEmployee[] =
    "<PNR>1</PNR><KK>101575519</KK><PGRP>101</PGRP><GEB_NAME>Muster</GEB_NAME>"
    "<GEB_ORT>Bonn</GEB_ORT><GEB_LAND>D</GEB_LAND>";
// The fields that types e, a and gme1 all need to pass without a message. LAND is F, the same as
// the default country of place().
const char kCommon[] =
    "<FL_AGE_TV>on</FL_AGE_TV><LAND>F</LAND><ANGTT_LAND>1</ANGTT_LAND>"
    "<AVAG_AG_RECHTSFORM>1</AVAG_AG_RECHTSFORM><AVAG_AG_SEKTOR>2</AVAG_AG_SEKTOR>"
    "<FL_AVAG_AG_UMSATZ_25>on</FL_AVAG_AG_UMSATZ_25><FL_AVAG_AG_ANZAN_25>on</FL_AVAG_AG_ANZAN_25>";
// What a posting, type e, needs on top of kCommon. E_GKV_KK equals the KK of kEmployee; a
// different number leads to message 419.
const char kPosting[] =
    "<E_FL_FRIST>on</E_FL_FRIST><E_FL_GKV>on</E_FL_GKV><E_GKV_KK>101575519</E_GKV_KK>"
    "<E_FL_AVAG_SOZSICH>on</E_FL_AVAG_SOZSICH><E_FL_AVAG_EGANSPRUCH>on</E_FL_AVAG_EGANSPRUCH>"
    "<E_FL_AVAG_AGV_ANWERBUNG>on</E_FL_AVAG_AGV_ANWERBUNG><E_FL_AVAG_AGV_AV>on</E_FL_AVAG_AGV_AV>"
    "<E_FL_AVAG_AGV_ENTLASSUNG>on</E_FL_AVAG_AGV_ENTLASSUNG>"
    "<E_FL_AVAG_AGV_AUFGABEN>on</E_FL_AVAG_AGV_AUFGABEN>";
// What an exception agreement, type a, needs on top of kCommon. It is complete only together with
// at least one place of employment.
const char kException[] =
    "<A_FL_BES_2MOD>on</A_FL_BES_2MOD><A_KZ_BES_AV>1</A_KZ_BES_AV>"
    "<A_FL_AGE_MBPFLICHT>on</A_FL_AGE_MBPFLICHT><A_FL_AGE_AEND>on</A_FL_AGE_AEND>"
    "<A_FL_AGE_WB>on</A_FL_AGE_WB><A_FL_ERK_AN>on</A_FL_ERK_AN>";

// A null land leaves the LAND element out entirely, which is how the tests for message 406 get a
// place without a country.
std::string place(int seqnr, const char *land = "F") {
  std::string s = "<BSTELLE><SEQNR>" + std::to_string(seqnr) +
                  "</SEQNR><NAME>Werk</NAME><PLZ>75001</PLZ><ORT>Paris</ORT>";
  if (land) s += std::string("<LAND>") + land + "</LAND>";
  return s + "</BSTELLE>";
}
// Numbers the places from 1 to count and gives them all the same country.
std::string places(int count, const char *land = "F") {
  std::string s = "<BSTELLE_LIST>";
  for (int i = 1; i <= count; ++i) s += place(i, land);
  return s + "</BSTELLE_LIST>";
}
// Wraps the inner XML as it is, so an empty string yields an application with just its number and
// type.
std::string application(const char *seqnr, const char *type, const std::string &inner) {
  return std::string("<A1_ANTRAG><SEQNR>") + seqnr + "</SEQNR><TYPE>" + type + "</TYPE>" + inner +
         "</A1_ANTRAG>";
}

class A1Test : public ::testing::Test {
 protected:
  // Puts the applications behind the employee's own fields and checks them for June 2024. If the
  // record can't be parsed, the failure is noted and an empty result returned, so callers must
  // test the message count before they index into msgs.
  KeCheckResult run(const std::string &applications, const std::string &employee = kEmployee) {
    const l_xml2_el_personal *pp =
        env_.personal(employee + "<A1_ANTRAG_LIST>" + applications + "</A1_ANTRAG_LIST>");
    EXPECT_TRUE(pp);
    if (!pp) return {};
    std::string path = keCheckPersonalPath(pp, 0, 6);
    return keCheckRun(path, [&](xml2_list **msgs, tev_el_estack *) {
      return ke_xml_k_personal_a1(msgs, pp, nullptr, path.c_str(), 2024, 6, KE_CHECK_FLAGS_CONTROL);
    });
  }
  // Works on its own copy of the list: "F 418" becomes "F 418 A1_ANTRAG_LIST:A1_ANTRAG". Messages
  // at another place, such as "F 426 KK", are written out without it.
  static std::vector<std::string> at(std::vector<std::string> codes) {
    for (std::string &c : codes) c += std::string(" ") + kLoc;
    return codes;
  }
  KeCheckEnv env_;
};

// Both applications would raise messages without their flag: the empty posting ten of them, and
// type x the one for an unknown type. Silence shows that either flag ends the check early.
TEST_F(A1Test, SentOrCancelledApplicationIsSilent) {
  EXPECT_TRUE(keCheckSame({}, run(application("1", "e", "<FL_SEND>on</FL_SEND>"))));
  EXPECT_TRUE(keCheckSame({}, run(application("1", "x", "<FL_STORNO>on</FL_STORNO>"))));
}

// A gme1 application passes without the kPosting block, but it still needs the insurer number and
// its places.
TEST_F(A1Test, CompleteApplicationsAreSilent) {
  EXPECT_TRUE(keCheckSame({}, run(application("1", "e", std::string(kCommon) + kPosting))));
  EXPECT_TRUE(
      keCheckSame({}, run(application("1", "a", std::string(kCommon) + kException + places(1)))));
  EXPECT_TRUE(keCheckSame(
      {}, run(application("1", "gme1",
                          std::string(kCommon) + places(2) + "<E_GKV_KK>101575519</E_GKV_KK>"))));
}

// These ten messages are the base for the count of 11 in UnknownTypeFailsOnlyThatApplication; a
// new mandatory field for postings changes both.
TEST_F(A1Test, EmptyPostingApplication) {
  EXPECT_TRUE(keCheckSame(at({"W 400", "F 405", "F 412", "F 413", "W 416", "F 418", "W 409",
                              "W 410", "W 411", "W 414"}),
                          run(application("1", "e", ""))));
}

TEST_F(A1Test, MissingStatutoryFlagCountsAsStatutory) {
  std::string inner = std::string(kCommon) + kPosting;
  inner.replace(inner.find("<E_FL_GKV>on</E_FL_GKV>"), 22, "");
  EXPECT_TRUE(keCheckSame({}, run(application("1", "e", inner))));
  // This is the insurer number of the application only. The employee keeps 101575519, and the
  // difference between the two gives 419.
  inner.replace(inner.find("101575519"), 9, "108018007");
  EXPECT_TRUE(keCheckSame(at({"W 419"}), run(application("1", "e", inner))));
  // No 419 for marginal employment.
  std::string marginal = kEmployee;
  marginal.replace(marginal.find("<PGRP>101</PGRP>"), 16, "<PGRP>109</PGRP>");
  EXPECT_TRUE(keCheckSame({}, run(application("1", "e", inner), marginal)));
  // The search text has the number set by the earlier edit, so these steps can't be reordered.
  inner.replace(inner.find("<E_GKV_KK>108018007</E_GKV_KK>"), 30, "");
  EXPECT_TRUE(keCheckSame(at({"F 418"}), run(application("1", "e", inner))));
}

// With the statutory flag off, the E_GKV_KK still in the record doesn't help: 404 asks for
// E_PKV_EINZUG_SGBIV_KK. Naming 108018007 there, which is not the employee's KK, leaves the
// warning 417.
TEST_F(A1Test, PrivatelyInsured) {
  std::string inner = std::string(kCommon) + kPosting;
  inner.replace(inner.find("<E_FL_GKV>on</E_FL_GKV>"), 22, "<E_FL_GKV>off</E_FL_GKV>");
  EXPECT_TRUE(keCheckSame(at({"F 404"}), run(application("1", "e", inner))));
  EXPECT_TRUE(keCheckSame(
      at({"W 417"}),
      run(application("1", "e",
                      inner + "<E_PKV_EINZUG_SGBIV_KK>108018007</E_PKV_EINZUG_SGBIV_KK>"))));
}

TEST_F(A1Test, TurnoverTextsByType) {
  std::string e = std::string(kCommon) + kPosting;
  // For a posting, one of the two 25% flags being off is enough for 414.
  e.replace(e.find("<FL_AVAG_AG_ANZAN_25>on"), 23, "<FL_AVAG_AG_ANZAN_25>off");
  KeCheckResult r = run(application("7", "e", e));
  // Has to be a fatal assertion, because the next line reads msgs[0].
  ASSERT_TRUE(keCheckSame(at({"W 414"}), r));
  EXPECT_EQ(r.msgs[0].text,
            "@A1 Antrag #7@: Erwirtschaftet das Unternehmen weniger als 25% des Umsatzes oder "
            "beschäftigt es weniger als 25% der Arbeitnehmer in Deutschland, wird der Antrag "
            "abgelehnt werden.");
  std::string a = std::string(kCommon) + kException + places(1);
  // For an exception agreement the turnover flag alone being off stays silent; 414 comes only once
  // the headcount flag is off too.
  a.replace(a.find("<FL_AVAG_AG_UMSATZ_25>on"), 24, "<FL_AVAG_AG_UMSATZ_25>off");
  EXPECT_TRUE(keCheckSame({}, run(application("8", "a", a))));
  a.replace(a.find("<FL_AVAG_AG_ANZAN_25>on"), 23, "<FL_AVAG_AG_ANZAN_25>off");
  r = run(application("8", "a", a));
  ASSERT_TRUE(keCheckSame(at({"W 414"}), r));
  EXPECT_EQ(r.msgs[0].text,
            "@A1 Antrag #8@: Einer Ausnahmevereinbarung kann nur zugestimmt werden, wenn "
            "mindestens 25% des Umsatzes in Deutschland erzielt wird oder mehr als 25% der "
            "Mitarbeiter in Deutschland tätig sind.");
}

TEST_F(A1Test, ExceptionAgreement) {
  std::string a = std::string(kCommon) + kException;
  EXPECT_TRUE(keCheckSame(at({"F 424"}), run(application("1", "a", a))));
  std::string ended = a + places(1);
  // With the value 5 an end date becomes mandatory (422). A date of 31.12.2023, before the checked
  // June 2024, is then answered with the warning 423.
  ended.replace(ended.find("<A_KZ_BES_AV>1"), 14, "<A_KZ_BES_AV>5");
  EXPECT_TRUE(keCheckSame(at({"F 422"}), run(application("1", "a", ended))));
  EXPECT_TRUE(
      keCheckSame(at({"W 423"}),
                  run(application("1", "a", ended + "<A_BES_AV_ADAT>31.12.2023</A_BES_AV_ADAT>"))));
  // A missing insurer is reported at the employee's KK field, not at the application.
  std::string no_kk = kEmployee;
  no_kk.replace(no_kk.find("<KK>101575519</KK>"), 18, "");
  EXPECT_TRUE(keCheckSame({"F 426 KK"}, run(application("1", "a", a + places(1)), no_kk)));
}

// Between 1 and 30 places are accepted: none and 31 both give 460, exactly 30 is silent. A missing
// country is reported once for each place, hence two 406 for two places.
TEST_F(A1Test, PlacesOfEmploymentInSeveralStates) {
  std::string g = std::string(kCommon) + "<E_GKV_KK>101575519</E_GKV_KK>";
  EXPECT_TRUE(keCheckSame(at({"F 460"}), run(application("1", "gme1", g))));
  EXPECT_TRUE(keCheckSame(at({"F 460"}), run(application("1", "gme1", g + places(31)))));
  EXPECT_TRUE(keCheckSame({}, run(application("1", "gme1", g + places(30)))));
  EXPECT_TRUE(
      keCheckSame(at({"F 406", "F 406"}), run(application("1", "gme1", g + places(2, nullptr)))));
}

TEST_F(A1Test, PlacesOfAPosting) {
  std::string e = std::string(kCommon) + kPosting;
  EXPECT_TRUE(keCheckSame(at({"F 407"}), run(application("1", "e", e + places(1, "I")))));
  EXPECT_TRUE(keCheckSame(at({"F 406"}), run(application("1", "e", e + places(1, nullptr)))));
  KeCheckResult r = run(application("1", "e", e + places(1, "I")));
  ASSERT_EQ(r.msgs.size(), 1u);
  EXPECT_NE(r.msgs[0].text.find("Beschäftigungsstelle #1 weicht"), std::string::npos);
}

TEST_F(A1Test, UnknownTypeFailsOnlyThatApplication) {
  // The unknown type adds one message without an id, and the empty posting after it adds its ten,
  // which makes 11. The return code stays 0, so one bad application doesn't fail the whole check.
  KeCheckResult r = run(application("1", "x", "") + application("2", "e", ""));
  EXPECT_EQ(r.rc, 0) << r.estack;
  ASSERT_FALSE(r.msgs.empty());
  EXPECT_EQ(r.msgs[0].type, "F");
  EXPECT_EQ(r.msgs[0].id, "");
  EXPECT_NE(r.msgs[0].text.find("unbekannter Antragstyp 'x'"), std::string::npos);
  // The second application is still checked in full.
  EXPECT_EQ(r.msgs.size(), 11u);
}

}  // namespace
