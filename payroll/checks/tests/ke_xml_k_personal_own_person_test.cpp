// The employee check's own checks of the personal data: person group 990,
// names, birth year, activity key, entry and exit dates, address.

#include <gtest/gtest.h>

#include "ke_own_group_run.h"

namespace {

// Texts of the name-character messages of one record.
std::vector<std::string> name_texts(KeCheckEnv &env, const char *personal, const char *code) {
  KeOwnRow row;
  row.personal = personal;
  return keOwnTexts(keOwnRun(env, ke_xml_k_personal_own_names, row), code);
}

// True if at least one text contains part. An empty list gives false, so EXPECT_FALSE also holds
// when no message came.
bool any_contains(const std::vector<std::string> &texts, const std::string &part) {
  for (const auto &t : texts)
    if (t.find(part) != std::string::npos) return true;
  return false;
}

TEST(KeXmlKPersonalOwnPerson, NameCharacters) {
  KeCheckEnv env;
  // Hyphen and umlauts (Latin-1 bytes) are letters of a name.
  auto t = name_texts(env, "<PNR>1</PNR><PGRP>101</PGRP><NAME>Müller-Lüdenscheidt</NAME>", "103");
  // Asks about single phrases rather than an empty list, since the validator may add texts of its
  // own under the same id.
  EXPECT_FALSE(any_contains(t, "unzulaessiges Zeichen"));
  EXPECT_FALSE(any_contains(t, "beginnen"));
  // Digits pass the character test; the validator decides about them.
  t = name_texts(env, "<PNR>1</PNR><PGRP>101</PGRP><NAME>Müller2</NAME>", "103");
  EXPECT_FALSE(any_contains(t, "unzulaessiges Zeichen"));
  // A number sign first: one message for the character, one for the first letter.
  t = name_texts(env, "<PNR>1</PNR><PGRP>101</PGRP><NAME>#Meier</NAME>", "103");
  EXPECT_TRUE(any_contains(t, "@Formatfehler Name@ unzulaessiges Zeichen '#'"));
  EXPECT_TRUE(any_contains(t, "@Formatfehler Name@ Feld muss mit einem Buchstaben beginnen"));
  // Every wrong character gives its own message; "@" is kept out of the link markup.
  t = name_texts(env, "<PNR>1</PNR><PGRP>101</PGRP><NAME>Me@er!</NAME>", "103");
  EXPECT_TRUE(any_contains(t, "unzulaessiges Zeichen '&#64;'"));
  EXPECT_TRUE(any_contains(t, "unzulaessiges Zeichen '!'"));
  // Person group 999 skips the name checks.
  t = name_texts(env, "<PNR>1</PNR><PGRP>999</PGRP><NAME>#Meier</NAME>", "103");
  // Here the list itself must be empty: the same name brought at least two texts for group 101.
  EXPECT_TRUE(t.empty());
}

TEST(KeXmlKPersonalOwnPerson, FirstNameEnd) {
  KeCheckEnv env;
  KeOwnRow row;
  row.personal = "<PNR>1</PNR><PGRP>101</PGRP><VNAME>Anna </VNAME>";
  KeCheckResult r = keOwnRun(env, ke_xml_k_personal_own_names, row);
  // Rules out W 104 alone, comparing type and id joined as "W104"; a 104 of another type would not
  // fail this loop. The name ends in a space, which brings no hint, unlike the hyphen in the next
  // record.
  for (const KeCheckMsg &m : r.msgs) EXPECT_NE(m.type + m.id, "W104") << m.text;

  row.personal = "<PNR>1</PNR><PGRP>101</PGRP><VNAME>Anna-</VNAME>";
  r = keOwnRun(env, ke_xml_k_personal_own_names, row);
  // Counted, so that a second hint for the same name would fail. A trailing hyphen passes the
  // character test but breaks the rule that a name ends in a letter; the text names both ends
  // although only the last character is wrong.
  int hints = 0;
  for (const KeCheckMsg &m : r.msgs)
    if (m.type == "W" && m.id == "104") {
      ++hints;
      EXPECT_EQ(m.text, "@Formatfehler Vorname@ Feld muss mit einem Buchstaben beginnen und enden");
      EXPECT_EQ(m.locator, "PERSONAL>PERSONAL#1>VNAME");
    }
  EXPECT_EQ(hints, 1);

  row.personal = "<PNR>1</PNR><PGRP>101</PGRP><VNAME>Jürgen</VNAME>";
  r = keOwnRun(env, ke_xml_k_personal_own_names, row);
  EXPECT_FALSE(keOwnHas(r, "104"));
}

// Many rows come in pairs around a limit. Entry on 01.05.2024 for a birth on 01.05.2014 passes and
// one day earlier gives 264; for a birth on 15.03.1951, exit on 15.03.2011 gives 265 and on the
// 14th nothing. A missing activity is W 332 for 10/2011 and F 332 for 11/2011.
TEST(KeXmlKPersonalOwnPerson, DatesAndActivityKey) {
  KeCheckEnv env;
  // Activity code 11101 is a listed one. The rows that expect 160 need 11102 in its place, so they
  // spell out their record instead of using base; that code is reported in the default period but
  // not for 2010.
  const char *entry = "<PNR>1</PNR><PGRP>101</PGRP><ANG_TT1_2010>11101</ANG_TT1_2010>";
  // The entry date is part of base because the check stops without one, as MissingEntryStops
  // shows, and the rules that come after that point would give no messages.
  std::string base = std::string(entry) + "<EDAT>01.01.2020</EDAT>";
  std::vector<std::string> s;  // keeps the snippets alive
  auto p = [&](const std::string &extra) {
    s.push_back(base + extra);
    return s.back().c_str();
  };
  // Needed before the first p() call: if the vector grew, the strings would be relocated and the
  // pointers already stored in the table could dangle. The table makes 15 such calls, so 32 leaves
  // room; going beyond 32 needs a larger value.
  s.reserve(32);
  // The birth limits use the difference of the years: 2024 minus 2014 is 10 and passes, 2015 gives
  // 9 and fails; 1894 gives 130 and passes, 1893 gives 131 and fails. The birthday plays no part,
  // since somebody born on 15.06.2014 is still 9 in the default month March. Rows without year and
  // month run for March 2025, so an exit on 31.03.2025 is inside the period and 01.04.2025 gives
  // 117; month 12 moves that limit to 01.01.2026.
  const KeOwnCase cases[] = {
      {"birth 2015 in 2024", ke_xml_k_personal_own_dates,
       {.personal = p("<GDAT>15.06.2015</GDAT><ANG_TT2_2010>1111</ANG_TT2_2010>"), .year = 2024},
       {"110"}, {"F 110 GDAT"}},
      {"birth 2014 in 2024", ke_xml_k_personal_own_dates,
       {.personal = p("<GDAT>15.06.2014</GDAT><ANG_TT2_2010>1111</ANG_TT2_2010>"), .year = 2024},
       {"110"}, {}},
      {"birth 1893 in 2024", ke_xml_k_personal_own_dates,
       {.personal = p("<GDAT>15.06.1893</GDAT><ANG_TT2_2010>1111</ANG_TT2_2010>"), .year = 2024},
       {"110"}, {"F 110 GDAT"}},
      {"birth 1894 in 2024", ke_xml_k_personal_own_dates,
       {.personal = p("<GDAT>15.06.1894</GDAT><ANG_TT2_2010>1111</ANG_TT2_2010>"), .year = 2024},
       {"110"}, {}},
      {"activity 1513", ke_xml_k_personal_own_dates,
       {.personal = p("<GDAT>01.01.1980</GDAT><ANG_TT2_2010>1513</ANG_TT2_2010>")},
       {"333", "334", "335"}, {}},
      {"activity 1713", ke_xml_k_personal_own_dates,
       {.personal = p("<GDAT>01.01.1980</GDAT><ANG_TT2_2010>1713</ANG_TT2_2010>")},
       {"333", "334", "335"}, {"F 335 ANG_TT2_2010"}},
      {"activity 15", ke_xml_k_personal_own_dates,
       {.personal = p("<GDAT>01.01.1980</GDAT><ANG_TT2_2010>15</ANG_TT2_2010>")},
       {"333", "334", "335"}, {"F 334 ANG_TT2_2010"}},
      {"activity 9999", ke_xml_k_personal_own_dates,
       {.personal = p("<GDAT>01.01.1980</GDAT><ANG_TT2_2010>9999</ANG_TT2_2010>")},
       {"335"}, {"F 335 ANG_TT2_2010", "F 335 ANG_TT2_2010"}},
      {"listed activity code", ke_xml_k_personal_own_dates,
       {.personal = p("<GDAT>01.01.1980</GDAT><ANG_TT2_2010>1111</ANG_TT2_2010>")}, {"160"},
       {}},
      {"unlisted activity code", ke_xml_k_personal_own_dates,
       {.personal = "<PNR>1</PNR><PGRP>101</PGRP><EDAT>01.01.2020</EDAT>"
                    "<ANG_TT1_2010>11102</ANG_TT1_2010><ANG_TT2_2010>1111</ANG_TT2_2010>"},
       {"160"}, {"F 160 ANG_TT1_2010"}},
      {"unlisted activity code in 2010", ke_xml_k_personal_own_dates,
       {.personal = "<PNR>1</PNR><PGRP>101</PGRP><EDAT>01.01.2000</EDAT>"
                    "<ANG_TT1_2010>11102</ANG_TT1_2010><ANG_TT2_2010>1111</ANG_TT2_2010>",
        .year = 2010},
       {"160"}, {}},
      {"minijob contract form 1", ke_xml_k_personal_own_dates,
       {.personal = "<PNR>1</PNR><PGRP>109</PGRP><EDAT>01.01.2020</EDAT>"
                    "<ANG_TT1_2010>11101</ANG_TT1_2010><ANG_TT2_2010>1111</ANG_TT2_2010>"},
       {"162"}, {"F 162 ANG_TT2_2010"}},
      {"minijob contract form 2", ke_xml_k_personal_own_dates,
       {.personal = "<PNR>1</PNR><PGRP>109</PGRP><EDAT>01.01.2020</EDAT>"
                    "<ANG_TT1_2010>11101</ANG_TT1_2010><ANG_TT2_2010>1112</ANG_TT2_2010>"},
       {"162"}, {}},
      {"no activity 10/2011", ke_xml_k_personal_own_dates,
       {.personal = "<PNR>1</PNR><PGRP>101</PGRP><EDAT>01.01.2000</EDAT>"
                    "<GDAT>01.01.1970</GDAT><ANG_TT2_2010>1111</ANG_TT2_2010>",
        .year = 2011, .mo = 10},
       {"332"}, {"W 332 ANG_TT1_2010"}},
      {"no activity 11/2011", ke_xml_k_personal_own_dates,
       {.personal = "<PNR>1</PNR><PGRP>101</PGRP><EDAT>01.01.2000</EDAT>"
                    "<GDAT>01.01.1970</GDAT><ANG_TT2_2010>1111</ANG_TT2_2010>",
        .year = 2011, .mo = 11},
       {"332"}, {"F 332 ANG_TT1_2010"}},
      {"group 990 needs no activity", ke_xml_k_personal_own_dates,
       {.personal = "<PNR>1</PNR><PGRP>99a</PGRP><EDAT>01.01.2000</EDAT>"}, {"332", "333"}, {}},
      {"entry on the 10th birthday", ke_xml_k_personal_own_dates,
       {.personal = "<PNR>1</PNR><PGRP>101</PGRP><GDAT>01.05.2014</GDAT>"
                    "<EDAT>01.05.2024</EDAT>",
        .year = 2024, .mo = 6},
       {"264"}, {}},
      {"entry a day before the 10th birthday", ke_xml_k_personal_own_dates,
       {.personal = "<PNR>1</PNR><PGRP>101</PGRP><GDAT>01.05.2014</GDAT>"
                    "<EDAT>30.04.2024</EDAT>",
        .year = 2024, .mo = 6},
       {"264"}, {"F 264 GDAT"}},
      {"exit on the first of the next month", ke_xml_k_personal_own_dates,
       {.personal = p("<GDAT>01.01.1980</GDAT><ADAT>01.04.2025</ADAT>")}, {"117", "111"},
       {"W 117 ADAT"}},
      {"exit on the last day of the period", ke_xml_k_personal_own_dates,
       {.personal = p("<GDAT>01.01.1980</GDAT><ADAT>31.03.2025</ADAT>")}, {"117", "111"}, {}},
      {"exit in December rolls over", ke_xml_k_personal_own_dates,
       {.personal = p("<GDAT>01.01.1980</GDAT><ADAT>01.01.2026</ADAT>"), .mo = 12}, {"117"},
       {"W 117 ADAT"}},
      {"exit before entry", ke_xml_k_personal_own_dates,
       {.personal = p("<GDAT>01.01.1980</GDAT><ADAT>31.12.2019</ADAT>")}, {"111"},
       {"F 111 ADAT"}},
      {"birth date missing", ke_xml_k_personal_own_dates, {.personal = p("")}, {"64"},
       {"F 64 GDAT"}},
      {"birth date missing with dis_elster", ke_xml_k_personal_own_dates,
       {.personal = p(""), .flags = KE_CHECK_FLAGS_CONTROL | 0x1}, {"64"}, {"W 64 GDAT"}},
      {"over 60 at exit in 2011", ke_xml_k_personal_own_dates,
       {.personal = "<PNR>1</PNR><PGRP>101</PGRP><GDAT>15.03.1951</GDAT>"
                    "<EDAT>01.01.2000</EDAT><ADAT>15.03.2011</ADAT>",
        .year = 2011, .mo = 3},
       {"265"}, {"W 265 GDAT"}},
      {"a day before 60 at exit", ke_xml_k_personal_own_dates,
       {.personal = "<PNR>1</PNR><PGRP>101</PGRP><GDAT>15.03.1951</GDAT>"
                    "<EDAT>01.01.2000</EDAT><ADAT>14.03.2011</ADAT>",
        .year = 2011, .mo = 3},
       {"265"}, {}},
  };
  // Repeated keys matter: activity 9999 has F 335 twice in its expected list, one for each message
  // on the same field. In the rows without a birth date, the flag 0x1 turns F 64 into W 64 for the
  // same record.
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
}

TEST(KeXmlKPersonalOwnPerson, MissingEntryStops) {
  KeCheckEnv env;
  KeOwnRow row;
  // The exit date is there to prove the stop: if the check went on past the missing entry date,
  // the comparison behind 111 could still report it.
  row.personal = "<PNR>1</PNR><PGRP>101</PGRP><GDAT>01.01.1980</GDAT><ADAT>01.01.1970</ADAT>";
  int result = -1;
  const KeCheckResult r = keOwnRun(env, ke_xml_k_personal_own_dates, row, &result);
  EXPECT_EQ(result, KE_K_STOP);
  ASSERT_FALSE(r.msgs.empty());
  // Message 65 has to be the last one, which shows that nothing was reported after the stop.
  EXPECT_EQ(r.msgs.back().key(r.path), "A 65 EDAT");
  EXPECT_EQ(r.msgs.back().text, "Personal-Daten unvollständig (@Eintrittsdatum@)");
  EXPECT_FALSE(keOwnHas(r, "111"));
}

TEST(KeXmlKPersonalOwnPerson, ImmediateReportGroup) {
  KeCheckEnv env;
  // One row object is changed from step to step, so kind and personal keep their values until they
  // are set again. keCheckSame gets the whole result, without a list of ids, so an extra message
  // fails the step.
  KeOwnRow row;
  // Without social-insurance number and address: 53 and 376, no address fields.
  row.personal = "<PNR>1</PNR><PGRP>990</PGRP><NAME>Meier</NAME><VNAME>Anna</VNAME>"
                 "<EDAT>01.03.2025</EDAT><GDAT>01.01.1990</GDAT>";
  KeCheckResult r = keOwnRun(env, ke_xml_k_personal_own_990, row);
  EXPECT_TRUE(keCheckSame({"F 490 PGRP", "F 53 ADR", "F 376 SVNR"}, r));

  // An address without postcode and place.
  row.personal = "<PNR>1</PNR><PGRP>990</PGRP><NAME>Meier</NAME><VNAME>Anna</VNAME>"
                 "<EDAT>01.03.2025</EDAT><GDAT>01.01.1990</GDAT><ADR><STR>Weg 1</STR></ADR>";
  r = keOwnRun(env, ke_xml_k_personal_own_990, row);
  // With an ADR element present, message 53 gives way to one 166 for each missing part, here
  // postcode and place, so the same key is expected twice.
  EXPECT_TRUE(keCheckSame({"F 490 PGRP", "F 376 SVNR", "F 166 ADR", "F 166 ADR"}, r));

  // A new calculation gives only 491 and stops.
  row.kind = 1;
  int result = -1;
  r = keOwnRun(env, ke_xml_k_personal_own_990, row, &result);
  // The record is still the one with the incomplete address and no number, yet 491 stands alone:
  // the kind is tested before the content.
  EXPECT_TRUE(keCheckSame({"F 491 PGRP"}, r));
  EXPECT_EQ(result, KE_K_STOP);

  // Without entry date the check stops at 65; the immediate report switched off gives 492.
  row.kind = 0;
  row.personal = "<PNR>1</PNR><PGRP>990</PGRP><FL_DM_DISABLE>on</FL_DM_DISABLE>";
  r = keOwnRun(env, ke_xml_k_personal_own_990, row, &result);
  // Address and social-insurance number are missing too, but 53 and 376 do not appear: the names
  // are checked before the entry date, and the stop at 65 comes ahead of the other two.
  EXPECT_TRUE(keCheckSame({"F 490 PGRP", "F 492 PGRP", "F 51 NAME", "F 52 VNAME", "A 65 EDAT"}, r));
  EXPECT_EQ(result, KE_K_STOP);
}

// For a missing number, FL_SM on the company raises 376 from W to F. With birth name, place and
// country given, W 375 takes the place of 376, and group 999 gets neither.
TEST(KeXmlKPersonalOwnPerson, SocialInsuranceNumberAndBirthData) {
  KeCheckEnv env;
  // In group 999 the four keys set to no contribution pass without an insurer as long as no levy
  // is chosen: UML off gives nothing, UML on gives F 58 on KK. The record with neither group nor
  // keys gets one message for each of the five fields.
  const KeOwnCase cases[] = {
      {"no number, no birth data, immediate reports", ke_xml_k_personal_own_sv_keys,
       {.firma = "<FKN>1</FKN><FL_SM>on</FL_SM>",
        .personal = "<PNR>1</PNR><PGRP>101</PGRP><SEX>W</SEX>"},
       {"376", "375"}, {"F 376 SVNR"}},
      {"no number, no birth data", ke_xml_k_personal_own_sv_keys,
       {.personal = "<PNR>1</PNR><PGRP>101</PGRP><SEX>W</SEX>"}, {"376", "375"},
       {"W 376 SVNR"}},
      {"no number, birth data", ke_xml_k_personal_own_sv_keys,
       {.personal = "<PNR>1</PNR><PGRP>101</PGRP><SEX>W</SEX><GEB_NAME>Meier</GEB_NAME>"
                    "<GEB_ORT>Bonn</GEB_ORT><GEB_LAND>000</GEB_LAND>"},
       {"376", "375"}, {"W 375 SVNR"}},
      {"group 99x", ke_xml_k_personal_own_sv_keys,
       {.personal = "<PNR>1</PNR><PGRP>999</PGRP><SEX>W</SEX>"}, {"376", "375"}, {}},
      {"no sex", ke_xml_k_personal_own_sv_keys,
       {.personal = "<PNR>1</PNR><PGRP>101</PGRP><SVNR>x</SVNR><SEX></SEX>"}, {"366"},
       {"F 366 SEX"}},
      {"pension recipient without numbers", ke_xml_k_personal_own_sv_keys,
       {.personal = "<PNR>1</PNR><PGRP>998</PGRP><SEX>M</SEX>"}, {"344"}, {"W 344 PGRP"}},
      {"group 999 without insurer and levy", ke_xml_k_personal_own_sv_keys,
       {.personal = "<PNR>1</PNR><PGRP>999</PGRP><KV>kein Beitrag</KV><RV>kein Beitrag</RV>"
                    "<AV>kein Beitrag</AV><PV>kein Beitrag</PV><UML>off</UML>",
        .year = 2008},
       {"58", "59", "60", "61", "62"}, {}},
      {"group 999 with levy", ke_xml_k_personal_own_sv_keys,
       {.personal = "<PNR>1</PNR><PGRP>999</PGRP><KV>kein Beitrag</KV><RV>kein Beitrag</RV>"
                    "<AV>kein Beitrag</AV><PV>kein Beitrag</PV><UML>on</UML>",
        .year = 2008},
       {"58"}, {"F 58 KK"}},
      {"no keys", ke_xml_k_personal_own_sv_keys, {.personal = "<PNR>1</PNR>"},
       {"58", "59", "60", "61", "62"},
       {"F 58 KK", "F 59 KV", "F 60 PV", "F 61 RV", "F 62 AV"}},
  };
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
}

// Message 166 is raised per missing address part: a record lacking just the street gets one, and
// group 999 with an empty address gets none.
TEST(KeXmlKPersonalOwnPerson, AddressAndCostCentre) {
  KeCheckEnv env;
  // Where the company has a cost centre list, both a missing value and one outside the list give W
  // 68, so the key does not tell the two apart. The completeness rows show the effect of kind:
  // with kind 1 the names, the address and the hint 69 are no longer reported, while F 57 stays.
  const KeOwnCase cases[] = {
      {"address without street", ke_xml_k_personal_own_address,
       {.personal = "<PNR>1</PNR><PGRP>101</PGRP><ADR><PLZ>53111</PLZ><ORT>Bonn</ORT></ADR>"},
       {"166", "77"}, {"F 166 ADR"}},
      {"bad e-mail", ke_xml_k_personal_own_address,
       {.personal = "<PNR>1</PNR><PGRP>101</PGRP><ADR><STR>Weg 1</STR><PLZ>53111</PLZ>"
                    "<ORT>Bonn</ORT><EMAIL>anna.example.org</EMAIL></ADR>"},
       {"166", "435", "77"}, {"W 435 ADR>EMAIL"}},
      {"no person group", ke_xml_k_personal_own_address, {.personal = "<PNR>1</PNR>"}, {"77"},
       {"F 77 PGRP"}},
      {"group 999 address", ke_xml_k_personal_own_address,
       {.personal = "<PNR>1</PNR><PGRP>999</PGRP><ADR></ADR>"}, {"166"}, {}},
      {"no cost centre", ke_xml_k_personal_own_names,
       {.firma = "<FKN>1</FKN><KOST_LIST><KOST><KOST>10</KOST></KOST></KOST_LIST>",
        .personal = "<PNR>1</PNR><PGRP>101</PGRP>"},
       {"68"}, {"W 68 KOST"}},
      {"unknown cost centre", ke_xml_k_personal_own_names,
       {.firma = "<FKN>1</FKN><KOST_LIST><KOST><KOST>10</KOST></KOST></KOST_LIST>",
        .personal = "<PNR>1</PNR><PGRP>101</PGRP><KOST>20</KOST>"},
       {"68"}, {"W 68 KOST"}},
      {"known cost centre", ke_xml_k_personal_own_names,
       {.firma = "<FKN>1</FKN><KOST_LIST><KOST><KOST>10</KOST></KOST></KOST_LIST>",
        .personal = "<PNR>1</PNR><PGRP>101</PGRP><KOST>10</KOST>"},
       {"68"}, {}},
      {"basic completeness", ke_xml_k_personal_own_basic,
       {.personal = "<PNR>1</PNR><FL_DM_DISABLE>on</FL_DM_DISABLE>"},
       {"493", "51", "52", "53", "57", "69"},
       {"F 493 FL_DM_DISABLE", "F 51 NAME", "F 52 VNAME", "F 53 ADR", "F 57 STKL", "W 69 STKL"}},
      {"basic completeness, recalculation", ke_xml_k_personal_own_basic,
       {.personal = "<PNR>1</PNR>", .kind = 1}, {"51", "52", "53", "57", "69"}, {"F 57 STKL"}},
  };
  for (const KeOwnCase &c : cases) EXPECT_TRUE(keOwnSame(env, c));
}

TEST(KeXmlKPersonalOwnPerson, CostCentreLinkAndObsoleteNationality) {
  KeCheckEnv env;
  KeOwnRow row;
  row.firma = "<FKN>1</FKN><KOST_LIST><KOST><KOST>10</KOST></KOST></KOST_LIST>";
  row.personal = "<PNR>1</PNR><PGRP>101</PGRP><KOST>20</KOST>";
  KeCheckResult r = keOwnRun(env, ke_xml_k_personal_own_names, row);
  ASSERT_EQ(keOwnTexts(r, "68").size(), 1u);
  // The link names entry 20 although the company list holds only 10, so its target is built from
  // the employee's value and not from an entry that was found.
  EXPECT_EQ(keOwnTexts(r, "68")[0],
            "@Kostenstelle@ 20 nicht im <a href=\"FIRMA&gt;KOST_LIST:KOST#20\">Firmenstamm</a> "
            "beschriftet");

  row.personal = "<PNR>1</PNR><PGRP>101</PGRP><NATION>122</NATION>";
  r = keOwnRun(env, ke_xml_k_personal_own_tax, row);
  ASSERT_EQ(keOwnTexts(r, "494").size(), 1u);
  // An outdated nationality is still recognised: the text shows the old key together with its
  // label. Leaving NATION out gives a different message, 151.
  EXPECT_EQ(keOwnTexts(r, "494")[0],
            "Die @Staatsangehörigkeit@ 122 ('jugoslawisch') ist nicht mehr gültig. Bitte "
            "aktualisieren Sie die Angabe.");
  row.personal = "<PNR>1</PNR><PGRP>101</PGRP>";
  r = keOwnRun(env, ke_xml_k_personal_own_tax, row);
  EXPECT_EQ(keOwnKeys(r, "151"), std::vector<std::string>{"F 151 NATION"});
}

}  // namespace
