/*
 * Tests the checks for company, insurance, tax and member numbers against tables of valid numbers
 * and numbers broken in one chosen way. The return value tells whether a number is rejected, while
 * code and message in the result struct can also carry a mere warning, so the tables state them
 * separately. Rows get a fresh result and go through one comparing helper. Where a number breaks
 * several rules, the expected message also fixes which rule is reported.
 */
#include "mx_deuv_val.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char *value;
  // Kept apart from code because a number can be accepted with a warning: the insurance number
  // check returns 0 with code 3 or 4.
  int result;
  int code;
  const char *text;  // expected message ("" for none)
};

// res has to be a reference. Callers run the check in the first argument and pass the result it
// fills as the second; the order of evaluating arguments is not fixed, so a copy could be taken
// before the check has written to it.
void expect_case(int got, const mx_deuv_val_res &res, const Case &c) {
  EXPECT_EQ(got, c.result);
  EXPECT_EQ(res.code, c.code);
  EXPECT_STREQ(res.text, c.text);
}

TEST(MxDeuvVal, CompanyNumbers) {
  // Two final digits fit each number. Weighting 1234567 by 1, 2, 1, 2 and so on, with digit sums
  // of the products, gives 1+4+3+8+5+3+7 = 31, hence 1, or 1+5 = 6. "10612345" passes although its
  // sum of 21 asks for 1 or 6, because numbers starting with 106 to 108 are exempt; "10912345" is
  // not. "00000000" would fit by its sum of 0 and needs a rule of its own.
  const Case cases[] = {
      {"12345671", 0, 0, ""},
      {"12345676", 0, 0, ""},
      {"12345672", 1, 1, "Prüfziffer falsch"},
      // Eight digits: a shorter number is not filled up with zeros, even
      // where the filled-up one would fit ("5" as 00000005).
      {"1234567", 1, 1, "zu wenige Stellen (eine Betriebsnummer hat 8 Ziffern)"},
      {"5", 1, 1, "zu wenige Stellen (eine Betriebsnummer hat 8 Ziffern)"},
      {"83", 1, 1, "zu wenige Stellen (eine Betriebsnummer hat 8 Ziffern)"},
      {"1234561", 1, 1, "zu wenige Stellen (eine Betriebsnummer hat 8 Ziffern)"},
      {"01234561", 0, 0, ""},
      {"00000005", 0, 0, ""},
      {"10612345", 0, 0, ""},
      {"10812345", 0, 0, ""},
      {"10912345", 1, 1, "Prüfziffer falsch"},
      {"00000000", 1, 1, "Betriebsnummer '00000000' ungültig"},
      {"123456789", 1, 1, "zu viele Stellen"},
      {"1234-567", 1, 1, "nicht nummerisch"},
      {"", 1, 1, "nicht nummerisch"},
      {"98000006", 0, 0, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    mx_deuv_val_res res{};
    expect_case(mx_deuv_val_btrnr(c.value, &res), res, c);
  }
  // The result pointer may be null when only the verdict is wanted.
  EXPECT_EQ(mx_deuv_val_btrnr("12345672", nullptr), 1);
  EXPECT_EQ(mx_deuv_val_btrnr("12345671", nullptr), 0);
}

TEST(MxDeuvVal, CompanyNumberTrace) {
  mx_deuv_val_res res{};
  // The flag in the result struct turns on output to stderr, so it must be set, and the capture
  // started, before the call. The searches begin at the colon and leave open what is printed in
  // front of it. The second line shows both digits that would fit.
  res.trace = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(mx_deuv_val_btrnr("12345671", &res), 0);
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find(": '12345671'\n"), std::string::npos);
  EXPECT_NE(out.find(": [8] 1 || 6\n"), std::string::npos);
}

TEST(MxDeuvVal, SocialInsuranceNumbers) {
  // "12150370M006" holds area 12, the date 15.03.70, a letter, the serial 00 and the check digit
  // 6. A differing birth date or sex only warns (codes 3 and 4, return 0), and a wrong check digit
  // takes precedence over the date warning. -1 means the sex is unknown, and a null or empty birth
  // date skips that comparison. Month 00 is allowed with days up to 95 and raises no date warning.
  // Day 32 is invalid: less the offset of 32 it would be day 0.
  struct SvCase {
    const char *svnr, *birth;
    int male;
    Case expect;
  } cases[] = {
      {"12150370M006", nullptr, -1, {"", 0, 0, ""}},
      {"12150370M006", "15.03.1970", 1, {"", 0, 0, ""}},
      {"12150370M006", "", -1, {"", 0, 0, ""}},
      {"12150370M006", "16.03.1970", -1,
       {"", 0, 3,
        "Geburtsdatum und Datum in der SV-Nummer abweichend (u.U. korrekt, wenn die Nummer "
        "so vergeben wurde)"}},
      {"12150370M006", nullptr, 0, {"", 0, 4, "SV-Nummer und Geschlecht abweichend"}},
      {"12150370M007", "16.03.1970", -1, {"", 1, 2, "Prüfziffer falsch"}},
      {"01150370M006", nullptr, -1, {"", 1, 2, "Ungültige Bereichsnummer"}},
      {"12320370M006", nullptr, -1, {"", 1, 2, "Ungültiger Tag"}},
      {"12151370M006", nullptr, -1, {"", 1, 2, "Ungültiger Monat"}},
      {"12150070M003", "01.01.1970", -1, {"", 0, 0, ""}},
      {"12960070M006", nullptr, -1, {"", 1, 2, "Monat 0; Tag > 95"}},
      {"12150370m006", nullptr, -1, {"", 1, 2, "9te Stelle kein Buchstabe aus A-Z"}},
      {"12150370Ä006", nullptr, -1, {"", 1, 2, "9te Stelle kein Buchstabe aus A-Z"}},
      {"121503x0M006", nullptr, -1, {"", 1, 2, "7te Stelle nicht numerisch"}},
      {"12150370M0x6", nullptr, -1, {"", 1, 2, "11te Stelle nicht numerisch"}},
      {"12150370M06", nullptr, -1, {"", 1, 2, "nicht 12stellig"}},
      {nullptr, nullptr, -1, {"", 1, 2, "nicht 12stellig"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.svnr ? c.svnr : "null");
    mx_deuv_val_res res{};
    expect_case(mx_deuv_val_svnr(c.svnr, c.birth, c.male, &res), res, c.expect);
  }
}

TEST(MxDeuvVal, SocialInsuranceNumberWithDayOffset) {
  // A second number for the same date carries 32 more in its day field.
  mx_deuv_val_res res{};
  // Day 47 stands for 47 - 32 = 15, so the birth date matches without a warning. The check digit
  // is computed over the 47 as written, which is why it is 3 here and 6 for the plain date.
  EXPECT_EQ(mx_deuv_val_svnr("12470370M003", "15.03.1970", -1, &res), 0) << res.text;
  EXPECT_EQ(res.code, 0);
}

TEST(MxDeuvVal, CompanyRegistrationNumbers) {
  // The number is optional, so empty passes. The last three digits are the suffix and the digit
  // before them is the check digit: 016001 turned into 017001 changes just that digit and fails.
  const Case cases[] = {
      {"", 0, 0, ""},
      {"123456789016001", 0, 0, ""},
      {"123456789016000", 1, 8, "Der Suffix der Unternehmensnummer muss größer als '000' sein"},
      {"123456789017001", 1, 8, "Unternehmensnummer fehlerhaft (Prüfziffernfehler)."},
      {"12345678901600", 1, 8, "Die Unternehmensnummer muss 15 stellig sein."},
      {"12345678901600x", 1, 8, "Die Unternehmensnummer darf nur aus Ziffern bestehen."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    mx_deuv_val_res res{};
    expect_case(mx_deuv_val_unr(c.value, &res), res, c);
  }
  mx_deuv_val_res res{};
  EXPECT_EQ(mx_deuv_val_unr(nullptr, &res), 0);
  // The bare check digit test reports through its return value alone and treats a non-digit as a
  // failure.
  EXPECT_EQ(mx_deuv_val_unr_pz("123456789016001"), 0);
  EXPECT_EQ(mx_deuv_val_unr_pz("12345678901600x"), 1);
}

TEST(MxDeuvVal, TaxIdentificationNumbers) {
  // Repetition is judged on the first ten digits only: "12345678901" has two 1s, but the second is
  // the check digit, so the required repetition is missing. Exactly one digit may repeat, at most
  // three times. The rows ending in 'x' show that repetition is examined before the check digit:
  // four 1s are reported first, and only "1123456789x" gets as far as the 'x'. The position in the
  // message counts from 1.
  const Case cases[] = {
      {"11234567890", 0, 0, ""},
      {"36574261809", 0, 0, ""},
      {"36574261890", 1, 1, "Die Prüfziffer der Steueridentifikationsnummer ist falsch."},
      {"12345678901", 1, 1,
       "Die Steueridentifikaionsnummer enthält keine obligatorische Ziffernwiederholung."},
      {"01234567891", 1, 1,
       "An erster Stelle der Steueridentifikationsnummer darf nie eine '0' stehen."},
      {"11223456789", 1, 1,
       "Es darf nur eine Ziffer wiederholt werden. In der eingegebenen "
       "Steueridentifikationsnummer werden die Ziffern '1' und '2' wiederholt."},
      {"1111234567x", 1, 1,
       "Eine Ziffer darf nur maximal 3 mal vorkommen. Die eingegebene "
       "Steueridentifikationsnummer enthält die Ziffer '1' 4 mal."},
      {"1123456789x", 1, 1,
       "Die Prüfziffer 'x' der Steueridentifikationsnummer ist nicht numerisch."},
      {"112345a7890", 1, 1,
       "Die Steueridentifikationsnummer enthält an 7. Stelle einen nichtnumerischen Wert."},
      {"1123456789", 1, 1,
       "Die Steueridentifikationsnummer hat nicht die vorgeschriebene Länge von 11 Zeichen."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    mx_deuv_val_res res{};
    expect_case(mx_deuv_val_stidnr(c.value, &res), res, c);
  }
}

TEST(MxDeuvVal, PensionInstitutionMemberNumbers) {
  // The number is read from the right: in "120459" the 9 is the check digit, 045 the institution
  // and 12 the member part. "12000" therefore has institution 000, outside 1 to 199. A separator
  // may be repeated but not mixed with another kind or doubled. In "V/0459" the member part has
  // neither a digit nor a '?', so the letter alone is not enough.
  const Case cases[] = {
      {"120459", 0, 0, ""},
      {"12000", 1, 1, "Die BV-Nummer ist nicht im Bereich von 1 bis 199."},
      {"?1234", 1, 1, "Die Mitgliedsnummer BV ist fehlerhaft, falsche Prüfsumme."},
      // passes the '?' rules, but the '?' stands among the institution digits
      {"1?234", 1, 1, "Die BV-Nummer (Stellen 4 bis 2 von rechts) ist nicht numerisch."},
      {"?12345", 1, 1,
       "Das Sonderzeichen '?' darf nur in einer 5stelligen Mitgliedsnummer BV auftreten."},
      {"12?345", 1, 1, "Die Mitgliedsnummer BV enthält ein '?' an nichtzulässiger Stelle."},
      {"1.2/0459", 1, 1,
       "Die Mitgliedsnummer darf nur ein Sonderzeichen der Gruppe './-' enthalten (dieses "
       "dann auch mehrmals)."},
      {"1..20459", 1, 1, "Die Sonderzeichen './-' dürfen nicht nebeneinander stehen."},
      {"1V0459", 1, 1,
       "Die Buchstaben 'V' und 'W' und das Sonderzeichen '?' dürfen nur an erster Stelle "
       "stehen."},
      {".120459", 1, 1,
       "Die erste Stelle muss eine Ziffer, ein 'V', ein 'W', oder ein '?' sein."},
      {"12a0459", 1, 1, "Die Mitgliedsnummer BV enthält nichtzulässige Zeichen."},
      {"1204", 1, 1,
       "Die Mitgliedsnummer BV hat nicht die vorgeschriebene Länge von 5 bis 17 Zeichen."},
      {"12045.", 1, 1, "Die Prüfziffer der Mitgliedsnummer BV ist nicht numerisch."},
      {"12.459", 1, 1, "Die BV-Nummer (Stellen 4 bis 2 von rechts) ist nicht numerisch."},
      {"V/0459", 1, 1,
       "Die Mitgliedsnummer enthält nicht mindestens eine Ziffer oder ein '?'."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    mx_deuv_val_res res{};
    expect_case(mx_deuv_val_bv_mnr(c.value, &res), res, c);
  }
}

TEST(MxDeuvVal, CompanyNumbersOfTheMinersInsurer) {
  // The leading three digits decide, not a range of eight-digit values: 1060000 has only seven
  // digits and still matches. Negative numbers and those with fewer than three digits do not.
  EXPECT_EQ(mx_bn_in_106_108(10712345), 1);
  EXPECT_EQ(mx_bn_in_106_108(10612345), 1);
  EXPECT_EQ(mx_bn_in_106_108(1060000), 1);
  EXPECT_EQ(mx_bn_in_106_108(10912345), 0);
  EXPECT_EQ(mx_bn_in_106_108(-106), 0);
  EXPECT_EQ(mx_bn_in_106_108(10), 0);
}

TEST(MxDeuvVal, LaterMessageOverwritesEarlier) {
  mx_deuv_val_res res{};
  // The code is no ranking: 2 replaces 3 simply because it is set later. The text is built
  // printf-style, so a literal percent sign in a message would have to be doubled.
  mx_deuv_val_res_set(&res, 3, "first");
  mx_deuv_val_res_set(&res, 2, "second %d", 2);
  EXPECT_EQ(res.code, 2);
  EXPECT_STREQ(res.text, "second 2");
  // An accepted number also clears what was there before, so a message must be picked up before
  // the same struct goes to the next check.
  EXPECT_EQ(mx_deuv_val_stidnr("11234567890", &res), 0);
  EXPECT_EQ(res.code, 0);
  EXPECT_STREQ(res.text, "");
}

}  // namespace
