// Refund applications, maternity supplement, refunds against absences,
// employment-ban and maternity wage types, and the age rules of
// unemployment insurance.

#include "ke_xml_k_personal_erst.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ke_check_harness.h"
#include "ke_check_wage_types.h"
#include "mx_common_misc.h"

namespace {

// Assembles employee records from XML fragments, runs the refund, maternity, absence, wage-type
// and age checks on them and compares the reported codes with an expected list. This helper,
// erstList() and march() make the fragments; run(), bvMgLa() and alter() parse them through env_,
// derive the path and pass the check to keCheckRun. There are three runners because the checks
// take different parameters. Passing null for art, from or to leaves that element out, which is
// how incomplete entries are made.
std::string erst(const char *seqnr, const char *art, const char *from, const char *to,
                 const std::string &more = "") {
  std::string s = std::string("<ERST><SEQNR>") + seqnr + "</SEQNR>";
  if (art) s += std::string("<ART>") + art + "</ART>";
  if (from) s += std::string("<FROM>") + from + "</FROM>";
  if (to) s += std::string("<TO>") + to + "</TO>";
  return s + more + "</ERST>";
}
std::string erstList(const std::string &entries) {
  return "<ERST_LIST>" + entries + "</ERST_LIST>";
}
// Entries of kind 1 need a cause in the completeness check; without it CompletenessByKind gets
// 302.
const char kCause[] = "<KRANK><URSACHE>1</URSACHE></KRANK>";
// March 2024 (31 days).
std::string march(const std::string &codes) {
  // One character stands for one day, and dots fill the month up to 31. "....vvvvv" has 9
  // characters and gets 22 dots, which puts v on the 5th to the 9th. Codes must not be longer than
  // 31 characters, since the unsigned subtraction would wrap to a huge length.
  return "<UFZ_LIST><UFZ><YEAR>2024</YEAR><MO>03</MO><DAYS>" + codes +
         std::string(31 - codes.size(), '.') + "</DAYS></UFZ></UFZ_LIST>";
}

using CheckFn = int (*)(xml2_list **, unsigned, const l_xml2_el_firma *, const l_xml2_el_personal *,
                        const char *, int, int, int, const mx_const *, tev_el_estack *);

class ErstTest : public ::testing::Test {
 protected:
  // Serves the checks that share the CheckFn signature. The defaults are kind 0 in March 2024, the
  // month march() builds; a test for another month must bring its own day codes and pass year and
  // mo.
  KeCheckResult run(CheckFn fn, const std::string &personal, const std::string &firma = "",
                    int kind = 0, unsigned flags = KE_CHECK_FLAGS_CONTROL, int year = 2024,
                    int mo = 3) {
    const l_xml2_el_firma *pf = env_.firma(keCheckFirmaWithWageTypes(firma));
    const l_xml2_el_personal *pp = env_.personal("<PNR>1</PNR>" + personal);
    EXPECT_TRUE(pf && pp);
    // The expectation above has already recorded the failure; returning here keeps null records
    // away from the check.
    if (!pf || !pp) return {};
    // The constants follow the tested year, so a test of another year is measured against the
    // values of that year.
    const mx_const *pc = env_.constants(year);
    std::string path = keCheckPersonalPath(pp, kind, mo);
    return keCheckRun(path, [&](xml2_list **msgs, tev_el_estack *estack) {
      return fn(msgs, flags, pf, pp, path.c_str(), kind, year, mo, pc, estack);
    });
  }
  // Repeats the steps of run() for a check with one more parameter, passed as null. The company
  // always has KZ_UML 1 and the month is always March; only the year varies, because the 2011 case
  // expects a different result from 2024.
  KeCheckResult bvMgLa(const std::string &personal, int year = 2024) {
    const l_xml2_el_firma *pf = env_.firma(keCheckFirmaWithWageTypes("<KZ_UML>1</KZ_UML>"));
    const l_xml2_el_personal *pp = env_.personal("<PNR>1</PNR>" + personal);
    EXPECT_TRUE(pf && pp);
    if (!pf || !pp) return {};
    const mx_const *pc = env_.constants(year);
    std::string path = keCheckPersonalPath(pp, 0, 3);
    return keCheckRun(path, [&](xml2_list **msgs, tev_el_estack *estack) {
      return ke_xml_k_personal_bv_mg_la(msgs, KE_CHECK_FLAGS_CONTROL, pf, pp, path.c_str(), 0, year,
                                        3, nullptr, pc, estack);
    });
  }
  // The age check takes neither a company record nor constants, so only the employee is parsed.
  KeCheckResult alter(const std::string &personal, int year, int mo,
                      unsigned flags = KE_CHECK_FLAGS_CONTROL) {
    const l_xml2_el_personal *pp = env_.personal("<PNR>1</PNR>" + personal);
    EXPECT_TRUE(pp);
    if (!pp) return {};
    std::string path = keCheckPersonalPath(pp, 0, mo);
    return keCheckRun(path, [&](xml2_list **msgs, tev_el_estack *) {
      return ke_xml_k_personal_alter(msgs, pp, path.c_str(), year, mo, flags);
    });
  }

  KeCheckEnv env_;
};

TEST_F(ErstTest, OverlappingRefundPeriods) {
  // Both ends of a period belong to it: the 10th lies in both entries, which is enough for 293.
  EXPECT_TRUE(keCheckSame(
      {"F 293 ERST_LIST:ERST"},
      run(ke_xml_k_personal_erst,
          "<SEX>W</SEX>" + erstList(erst("1", "1", "01.03.2024", "10.03.2024", kCause) +
                                    erst("2", "1", "10.03.2024", "20.03.2024", kCause)))));
  // Ending on the 9th and starting on the 10th is adjacent, not overlapping.
  EXPECT_TRUE(keCheckSame(
      {}, run(ke_xml_k_personal_erst,
              "<SEX>W</SEX>" + erstList(erst("1", "1", "01.03.2024", "09.03.2024", kCause) +
                                        erst("2", "1", "10.03.2024", "20.03.2024", kCause)))));
  // The second entry starts earlier and encloses the first, so a comparison of neighbouring ends
  // in list order would not be enough to find it.
  EXPECT_TRUE(keCheckSame(
      {"F 293 ERST_LIST:ERST"},
      run(ke_xml_k_personal_erst,
          "<SEX>W</SEX>" + erstList(erst("1", "1", "05.03.2024", "06.03.2024", kCause) +
                                    erst("2", "1", "01.03.2024", "20.03.2024", kCause)))));
}

TEST_F(ErstTest, EntryWithoutValidKindIsReportedAndTheNextChecked) {
  // The invalid kind yields only 290 for the first entry, although it has no cause either. The
  // missing TO of the second entry shows that the loop went on.
  KeCheckResult r = run(ke_xml_k_personal_erst,
                        "<SEX>W</SEX>" + erstList(erst("1", "7", "01.03.2024", "02.03.2024") +
                                                  erst("2", "1", "05.03.2024", nullptr, kCause)));
  EXPECT_EQ(r.rc, 0);
  EXPECT_TRUE(keCheckSame({"F 290 ART", "F 292 TO"}, r));
  // Also in a recalculation, where completeness is not checked otherwise.
  r = run(ke_xml_k_personal_erst,
          "<SEX>W</SEX>" + erstList(erst("1", "x", "01.03.2024", "02.03.2024")), "", 2);
  EXPECT_EQ(r.rc, 0);
  EXPECT_TRUE(keCheckSame({"F 290 ART"}, r));
}

TEST_F(ErstTest, CompletenessByKind) {
  EXPECT_TRUE(
      keCheckSame({"F 302 URSACHE", "F 346 ERST_LIST:ERST"},
                  run(ke_xml_k_personal_erst,
                      "<PGRP>123</PGRP>" + erstList(erst("1", "1", "01.03.2024", "02.03.2024")))));
  // A man's employment-ban entry without the BV block collects three codes at once: for the sex,
  // for the missing ART_BV and 304.
  EXPECT_TRUE(
      keCheckSame({"F 433 ERST_LIST:ERST", "F 303 ART_BV", "F 304 ERST_LIST:ERST"},
                  run(ke_xml_k_personal_erst,
                      "<SEX>M</SEX>" + erstList(erst("1", "2", "01.03.2024", "02.03.2024")))));
  // With a woman and ART_BV supplied only 304 is left, and the additional flag 0x4000 lowers it
  // from F to W.
  EXPECT_TRUE(keCheckSame({"W 304 ERST_LIST:ERST"},
                          run(ke_xml_k_personal_erst,
                              "<SEX>W</SEX>" + erstList(erst("1", "2", "01.03.2024", "02.03.2024",
                                                             "<BV><ART_BV>1</ART_BV></BV>")),
                              "", 0, KE_CHECK_FLAGS_CONTROL | 0x4000)));
  // Without any MS block a single 314 replaces the codes for the separate fields, which appear
  // once the block exists, as in the next case.
  EXPECT_TRUE(
      keCheckSame({"F 314 ERST_LIST:ERST"},
                  run(ke_xml_k_personal_erst,
                      "<SEX>W</SEX>" + erstList(erst("1", "3", "01.03.2024", "02.03.2024")))));
  // The block holds only the two amounts, so the four other fields are reported one by one. 339
  // comes on top because the net amount of 1200.00 exceeds the gross amount of 1000.00.
  EXPECT_TRUE(keCheckSame(
      {"F 304 PLAN_TERM", "F 305 FRIST_BEG", "F 306 FRIST_END", "F 309 T_SATZ",
       "F 339 MSGZ_BRUTTO"},
      run(ke_xml_k_personal_erst,
          "<SEX>W</SEX>" +
              erstList(erst("1", "3", "01.03.2024", "02.03.2024",
                            "<MS><BRUTTO>1000.00</BRUTTO><NETTO>1200.00</NETTO></MS>")))));
}

TEST_F(ErstTest, MaternitySupplement) {
  // Without FL_MSGZ the supplement is not checked at all, so missing fields stay silent.
  EXPECT_TRUE(keCheckSame({}, run(ke_xml_k_personal_msgz, "<SEX>W</SEX>")));
  // The flag alone makes every supplement field due. 433 is added since the record has no SEX, so
  // a missing sex is treated like a man's here.
  EXPECT_TRUE(keCheckSame(
      {"F 295 MSGZ_PLAN_TERM", "F 296 MSGZ_S_FRIST_BEG", "F 297 MSGZ_S_FRIST_END",
       "F 298 MSGZ_T_SATZ", "F 299 MSGZ_BRUTTO", "F 300 MSGZ_NETTO", "F 433 ERST_LIST:ERST"},
      run(ke_xml_k_personal_msgz, "<FL_MSGZ>on</FL_MSGZ>")));
  // Complete except for the due date, which each case appends. 15.04.2024 lies within the
  // protection period from 01.03. to 30.06.2024 and passes, 15.07.2024 lies after its end and
  // gives 294.
  std::string data =
      "<FL_MSGZ>on</FL_MSGZ><SEX>W</SEX><MSGZ_T_SATZ>10.00</MSGZ_T_SATZ>"
      "<MSGZ_BRUTTO>3000.00</MSGZ_BRUTTO><MSGZ_NETTO>2000.00</MSGZ_NETTO>"
      "<MSGZ_S_FRIST_BEG>01.03.2024</MSGZ_S_FRIST_BEG>"
      "<MSGZ_S_FRIST_END>30.06.2024</MSGZ_S_FRIST_END>";
  EXPECT_TRUE(keCheckSame(
      {}, run(ke_xml_k_personal_msgz, data + "<MSGZ_PLAN_TERM>15.04.2024</MSGZ_PLAN_TERM>")));
  EXPECT_TRUE(keCheckSame(
      {"W 294 MSGZ_PLAN_TERM"},
      run(ke_xml_k_personal_msgz, data + "<MSGZ_PLAN_TERM>15.07.2024</MSGZ_PLAN_TERM>")));
}

TEST_F(ErstTest, UncoveredContinuedPayDays) {
  std::string firma = "<KZ_UML>1</KZ_UML>";
  // Four dots place the first v on the 5th, so the five days are reported as one period, 05.03. to
  // 09.03., and not day by day.
  KeCheckResult r = run(ke_xml_k_personal_aag_ufz, "<SEX>W</SEX>" + march("....vvvvv"), firma);
  ASSERT_TRUE(keCheckSame({"W 310 ERST_LIST:ERST"}, r));
  EXPECT_EQ(r.msgs[0].text,
            "Für die Fehlzeit 'Lohnfortzahlung' im Zeitraum 05.03.2024-09.03.2024 wurde kein "
            "@Erstattungsantrag@ angelegt.");
  // A single day is worded with "am" instead of a period, and the additional flag 0x1000000 raises
  // the finding from W to F.
  r = run(ke_xml_k_personal_aag_ufz, "<SEX>W</SEX>" + march("....v"), firma, 0,
          KE_CHECK_FLAGS_CONTROL | 0x1000000);
  ASSERT_TRUE(keCheckSame({"F 310 ERST_LIST:ERST"}, r));
  EXPECT_EQ(r.msgs[0].text,
            "Für die Fehlzeit 'Lohnfortzahlung' am 05.03.2024 wurde kein @Erstattungsantrag@ "
            "angelegt.");
  // Covered by a refund entry; one more day in the entry than absent gives 311.
  EXPECT_TRUE(keCheckSame({}, run(ke_xml_k_personal_aag_ufz,
                                  "<SEX>W</SEX>" + march("....vvvvv") +
                                      erstList(erst("1", "1", "05.03.2024", "09.03.2024")),
                                  firma)));
  // The entry runs to the 10th, whose day code is a dot. The five v days are covered, so 310 does
  // not appear beside 311.
  EXPECT_TRUE(keCheckSame({"F 311 UFZ_LIST:UFZ"},
                          run(ke_xml_k_personal_aag_ufz,
                              "<SEX>W</SEX>" + march("....vvvvv") +
                                  erstList(erst("1", "1", "05.03.2024", "10.03.2024")),
                              firma)));
  // An entry of a later month has no day in this one.
  EXPECT_TRUE(keCheckSame(
      {}, run(ke_xml_k_personal_aag_ufz,
              "<SEX>W</SEX>" + march("") + erstList(erst("1", "1", "05.04.2024", "10.04.2024")),
              firma)));
}

// A FROM in the month whose day part is below 1 (an imported record) tests a
// day outside the month's day codes: 311, as for a day beyond them.
TEST_F(ErstTest, RefundStartingBeforeTheFirstDayGives311) {
  // July needs 31 day codes: five v and 26 dots.
  const std::string july = "<UFZ_LIST><UFZ><YEAR>2024</YEAR><MO>07</MO><DAYS>vvvvv" +
                           std::string(26, '.') + "</DAYS></UFZ></UFZ_LIST>";
  // Negative, zero and non-numeric day parts, all two characters wide so that month and year keep
  // their places. The entry ends on the 5th with the last v day, which leaves the bad start as the
  // only cause of 311.
  for (const char *from : {"-9.07.2024", "00.07.2024", "xy.07.2024"}) {
    SCOPED_TRACE(from);
    EXPECT_TRUE(keCheckSame({"F 311 UFZ_LIST:UFZ"},
                            run(ke_xml_k_personal_aag_ufz,
                                "<SEX>W</SEX>" + july + erstList(erst("1", "1", from, "05.07.2024")),
                                "<KZ_UML>1</KZ_UML>", 0, KE_CHECK_FLAGS_CONTROL, 2024, 7)));
  }
}

TEST_F(ErstTest, LevyExemptAndU1OnlyCompanies) {
  // Matches the absence of the 5th to the 9th exactly, a combination that is silent with KZ_UML 1.
  // The codes below therefore depend on KZ_UML alone: 0 gives 312 and 2 gives 313.
  std::string one = erstList(erst("1", "1", "05.03.2024", "09.03.2024"));
  EXPECT_TRUE(keCheckSame({"F 312 ERST_LIST:ERST"},
                          run(ke_xml_k_personal_aag_ufz, "<SEX>W</SEX>" + march("....vvvvv") + one,
                              "<KZ_UML>0</KZ_UML>")));
  EXPECT_TRUE(keCheckSame({"F 313 ERST_LIST:ERST"},
                          run(ke_xml_k_personal_aag_ufz, "<SEX>W</SEX>" + march("....vvvvv") + one,
                              "<KZ_UML>2</KZ_UML>")));
}

TEST_F(ErstTest, NotLevyLiableAndMen) {
  // Absence and entry match here too; the difference from the silent case is that both levy fields
  // of the employee are off.
  EXPECT_TRUE(
      keCheckSame({"F 315 ERST_LIST:ERST"},
                  run(ke_xml_k_personal_aag_ufz,
                      "<SEX>W</SEX><UML>off</UML><FL_UML_BES_U1>off</FL_UML_BES_U1>" +
                          march("....vvvvv") + erstList(erst("1", "1", "05.03.2024", "09.03.2024")),
                      "<KZ_UML>1</KZ_UML>")));
  // "BBkk" forms two absences of two days each. Each absence gives one 443 for the man and one 310
  // for the missing refund entry, four messages in all.
  EXPECT_TRUE(keCheckSame(
      {"F 443 UFZ_LIST:UFZ", "F 443 UFZ_LIST:UFZ", "W 310 ERST_LIST:ERST", "W 310 ERST_LIST:ERST"},
      run(ke_xml_k_personal_aag_ufz, "<SEX>M</SEX>" + march("BBkk"), "<KZ_UML>1</KZ_UML>")));
}

TEST_F(ErstTest, BanAndMaternityWageTypes) {
  std::string ban_la =
      "<LA2_LIST><LA><SEQNR>1</SEQNR><LA>801</LA><BETRAG>100.00</BETRAG></LA></LA2_LIST>";
  // Wage type 801 is paid in a month without a B day; with B days, as in the next case, the two
  // agree.
  EXPECT_TRUE(keCheckSame({"F 326 UFZ_LIST:UFZ"}, bvMgLa(ban_la + march(""))));
  EXPECT_TRUE(keCheckSame({}, bvMgLa(ban_la + march("BBB"))));
  EXPECT_TRUE(keCheckSame({}, bvMgLa(march("BBB"))));
  // B days without the wage type are reported for 2011 but not for 2024. The absence is written
  // out because march() is fixed to 2024.
  EXPECT_TRUE(keCheckSame({"F 327 UFZ_LIST:UFZ"},
                          bvMgLa("<UFZ_LIST><UFZ><YEAR>2011</YEAR><MO>03</MO><DAYS>BBB</DAYS>"
                                 "</UFZ></UFZ_LIST>",
                                 2011)));
  std::string supplement = "<UMS_LIST><UMS><LA>800</LA><BETRAG>50.00</BETRAG></UMS></UMS_LIST>";
  // The counterpart of 326 for the supplement: wage type 800 is paid, but the month has no k day.
  EXPECT_TRUE(keCheckSame({"F 328 UFZ_LIST:UFZ"}, bvMgLa(supplement + march(""))));
  // The reverse case: k days, a daily rate and a refund entry of kind 3 are there, but no payment
  // with wage type 800.
  EXPECT_TRUE(keCheckSame({"W 329 UFZ_LIST:UFZ", "F 345 UMS_LIST:UMS"},
                          bvMgLa("<MSGZ_T_SATZ>12.00</MSGZ_T_SATZ>" + march("kkk") +
                                 erstList(erst("1", "3", "01.03.2024", "03.03.2024")))));
  // An undefined wage type is reported with its number appended to the location, here #999.
  EXPECT_TRUE(keCheckSame({"A 127 UMS_LIST:UMS#999"},
                          bvMgLa("<UMS_LIST><UMS><LA>999</LA><BETRAG>1.00</BETRAG></UMS>"
                                 "</UMS_LIST>" +
                                 march(""))));
}

TEST_F(ErstTest, AgeRules) {
  int years = 0, months = 0;
  // Pins the age that the next expectation relies on. The 55th birthday falls on 01.08.2024, so
  // July still counts as 54 years and 11 months; if the calculation changed, the test would stop
  // here.
  mx_common_age("01.08.1969", 2024, 7, &years, &months);
  ASSERT_EQ(years, 54);
  ASSERT_EQ(months, 11);
  EXPECT_TRUE(keCheckSame({"F 158 AV"}, alter("<GDAT>01.08.1969</GDAT><EDAT>01.01.2005</EDAT>"
                                              "<AV>1/2 Arbeitslosenversicherung</AV>",
                                              2024, 7)));
  KeCheckResult r = alter("<GDAT>10.05.1950</GDAT><AV>Arbeitslosenversicherung</AV>", 2024, 7);
  ASSERT_TRUE(keCheckSame({"F 158 AV"}, r));
  // For this birth date the limit of 65 years and 4 months was reached in September 2015, long
  // before July 2024. The message must name that limit and not a flat 65 years.
  EXPECT_NE(r.msgs[0].text.find("(65 Jahre + 4 Monate)"), std::string::npos) << r.msgs[0].text;
  // The same person with the half contribution gets a different code in 2019, 372 instead of 158.
  EXPECT_TRUE(
      keCheckSame({"F 372 AV"},
                  alter("<GDAT>10.05.1950</GDAT><AV>1/2 Arbeitslosenversicherung</AV>", 2019, 7)));
  // Person group 119 without a contribution is reported in January 2022; the case after it adds
  // flag 0x8000 to the same record and expects silence.
  EXPECT_TRUE(
      keCheckSame({"F 441 AV"},
                  alter("<GDAT>10.05.1950</GDAT><PGRP>119</PGRP><AV>kein Beitrag</AV>", 2022, 1)));
  EXPECT_TRUE(keCheckSame({}, alter("<GDAT>10.05.1950</GDAT><PGRP>119</PGRP><AV>kein Beitrag</AV>",
                                    2022, 1, KE_CHECK_FLAGS_CONTROL | 0x8000)));
  // Exit before the month ends the check.
  EXPECT_TRUE(keCheckSame({}, alter("<GDAT>10.05.1950</GDAT><ADAT>30.06.2024</ADAT>"
                                    "<AV>Arbeitslosenversicherung</AV>",
                                    2024, 7)));
}

}  // namespace
