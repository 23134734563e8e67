// The employee check's own field checks and the insurer and accident checks
// through the control check's entry: a complete employee gives none of their
// messages; single gaps give exactly theirs.

#include <gtest/gtest.h>

#include <string>

#include "ke_check_harness.h"

namespace {

// The codes of the own field checks and of the insurer and accident checks.
const std::vector<std::string> kCodes = {
    // personal data, address, dates, activity key
    "51", "52", "53", "64", "65", "68", "77", "103", "104", "110", "111", "117", "151", "160",
    "162", "166", "170", "177", "224", "264", "265", "285", "332", "333", "334", "335", "344",
    "366", "375", "376", "435", "455", "490", "491", "492", "493", "494",
    // tax data
    "40", "55", "56", "57", "69", "70", "71", "72", "73", "75", "76", "79", "98", "99", "100",
    "122", "133", "140", "152", "153", "154", "168", "216", "221", "256", "257", "258", "259",
    "260", "336", "353", "360", "361", "362", "363", "364", "368", "373", "446", "488", "489",
    // insurance keys, insurers, person groups
    "32", "33", "34", "58", "59", "60", "61", "62", "83", "85", "86", "87", "88", "89", "90",
    "93", "94", "95", "96", "128", "129", "138", "139", "143", "156", "161", "171", "184",
    "185", "225", "226", "227", "236", "287", "325", "331", "429", "437", "438", "439",
    // levies, transition zone, special cases
    "92", "97", "125", "130", "131", "135", "136", "145", "150", "155", "164", "165", "169",
    "172", "180", "181", "186", "187", "188", "189", "190", "196", "197", "220", "245", "251",
    "252", "253", "337", "338", "341", "349", "350", "352", "377", "399", "442", "480", "486",
    // payment, leave, garnishment, short-time work
    "19", "182", "235", "254", "283", "284", "380", "381", "385", "430", "431", "432",
    // health insurer and accident insurer
    "82", "146", "147", "198", "199", "200", "201", "84", "342", "343", "178", "179", "183",
    "229", "230", "231", "232", "233", "234", "261", "369", "370"};

// Insurer 1 and accident insurer 1 are in the shipped tables.
const char kFirmaKPersonalOwnWhole[] =
    "<FKN>1</FKN><FIRMA>Muster GmbH</FIRMA><BULA>Nordrhein-Westfalen</BULA>"
    "<KK_LIST><KK><NR>1</NR><BN>99999901</BN><NAME>Ersatzkasse</NAME></KK></KK_LIST>"
    "<BG2_LIST><BG2><NR>1</NR><BN>15087927</BN><GTS_LIST><GTS><NR>1</NR><BN>15087927</BN>"
    "<GTS>0100</GTS><FL_DEFAULT>on</FL_DEFAULT></GTS></GTS_LIST></BG2></BG2_LIST>";

const char kComplete[] =
    "<PNR>1</PNR><NAME>Meier</NAME><VNAME>Anna</VNAME><PGRP>101</PGRP><SEX>W</SEX>"
    "<GDAT>15.05.1980</GDAT><EDAT>01.01.2020</EDAT><SVNR>65150580M527</SVNR>"
    "<NATION>000</NATION><ADR><STR>Hauptstraße 1</STR><PLZ>53111</PLZ><ORT>Bonn</ORT></ADR>"
    "<STKL>1</STKL><FAMSTD>Ledig</FAMSTD><STIDNR>86095742719</STIDNR><KZ_ELSTAM>1</KZ_ELSTAM>"
    "<KK>1</KK><KV>allgemeiner Beitrag</KV><RV>voller Beitrag</RV>"
    "<AV>Arbeitslosenversicherung</AV><PV>Pflegeversicherung</PV>"
    "<ANG_TT1_2010>11101</ANG_TT1_2010><ANG_TT2_2010>1111</ANG_TT2_2010><FL_BG>on</FL_BG>";

KeCheckResult run(KeCheckEnv &env, const std::string &personal, int kind = 0) {
  KeCheckRow row{.name = "employee", .firma = kFirmaKPersonalOwnWhole, .personal = personal.c_str(),
                 .year = 2025, .mo = 3, .kind = kind};
  if (kind != 0) row.master = kComplete;
  return keCheckOnly(keCheckRunPersonal(env, row), kCodes);
}

std::string with(const std::string &extra) { return kComplete + extra; }

std::string without(const std::string &element) {
  std::string s = kComplete;
  const std::string open = "<" + element + ">", close = "</" + element + ">";
  const size_t a = s.find(open), b = s.find(close);
  return s.erase(a, b + close.size() - a);
}

TEST(KeXmlKPersonalOwnWhole, CompleteEmployeeGivesNothing) {
  KeCheckEnv env;
  const KeCheckResult r = run(env, kComplete);
  EXPECT_EQ(r.rc, 0) << r.estack;
  EXPECT_TRUE(keCheckSame({}, r));
}

TEST(KeXmlKPersonalOwnWhole, SingleGaps) {
  KeCheckEnv env;
  const struct {
    std::string personal;
    int kind;
    std::vector<std::string> expected;
  } cases[] = {
      {without("NAME"), 0, {"F 51 NAME"}},
      {without("STKL"), 0, {"F 57 STKL"}},
      {without("KK"), 0, {"F 58 KK"}},
      {with("<KV_FREIW>120</KV_FREIW>"), 0, {"F 83 KV_FREIW"}},
      {without("FL_BG"), 0, {"W 179 FL_BG"}},
      {with("<BG_GTS>15087927:7</BG_GTS>"), 0, {"F 369 BG_GTS"}},
      {with("<KZ_GZ>2</KZ_GZ>"), 0, {"F 377 KZ_GZ"}},
      {with("<U_LJ>100</U_LJ>"), 0, {"F 235 U_LJ"}},
      {with("<ADAT>01.04.2025</ADAT>"), 0, {"W 117 ADAT"}},
      // The recalculation of a transfer without payout bank in the master record.
      {with("<ZA>Überweisung</ZA>"), 1, {"F 283 ZA"}},
  };
  for (const auto &c : cases) {
    const KeCheckResult r = run(env, c.personal, c.kind);
    EXPECT_EQ(r.rc, 0) << r.estack;
    EXPECT_TRUE(keCheckSame(c.expected, r)) << c.personal;
  }
}

TEST(KeXmlKPersonalOwnWhole, MissingEntryDateStopsTheCheck) {
  KeCheckEnv env;
  const KeCheckResult r = run(env, without("EDAT") + "<U_LJ>100</U_LJ>");
  EXPECT_EQ(r.rc, 0) << r.estack;
  EXPECT_TRUE(keCheckSame({"A 65 EDAT"}, r));
}

}  // namespace
