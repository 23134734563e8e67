#include "mx_stnr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tev_estack.h"

namespace {

struct StnrCase {
  const char *bufa;
  const char *stnr;
  const char *message;  // nullptr: accepted
};

TEST(MxStnr, WrittenFormsByState) {
  const StnrCase cases[] = {
      {"9181", "181/815/08155", nullptr},
      // Bavaria writes the office's last three digits: what differs is the
      // office part, and the message names both.
      {"9181", "281/815/08155",
       "Finanzamt lt. Steuernummer (281) passt nicht zur BuFa-Nr. 9181 (Bayern: 181)"},
      {"9181", "182/815/08155",
       "Finanzamt lt. Steuernummer (182) passt nicht zur BuFa-Nr. 9181 (Bayern: 181)"},
      {"9143", "244/170/12345",
       "Finanzamt lt. Steuernummer (244) passt nicht zur BuFa-Nr. 9143 (Bayern: 143)"},
      {"9143", "143/170/12345", nullptr},
      {"9201", "201/170/12345", nullptr},
      {"9201", "101/170/12345",
       "Finanzamt lt. Steuernummer (101) passt nicht zur BuFa-Nr. 9201 (Bayern: 201)"},
      {"9181", "815/08155", nullptr},
      {"9181", "181/815",
       "falsche Anzahl von Ziffern im 2ten Bestandteil (korrektes Format 'NNN/NNNNN')"},
      {"2613", "113/123/12345",
       "Steuernummer muss mit '0' beginnen (Hessen, BuFa-Nr. 2613), nicht mit '1'"},
      {"2613", "014/123/12345",
       "Finanzamt lt. Steuernummer (14) passt nicht zur BuFa-Nr. 2613 (Hessen: 13)"},
      {"2613", "013/123/12345", nullptr},
      {"2613", "013/123",
       "falsche Anzahl von Bestandteilen (korrektes Format 'NNN/NNN/NNNNN')"},
      {"5117", "117/1234/1234", nullptr},
      // North Rhine-Westphalia: the office's last three digits too.
      {"5117", "217/1234/1234",
       "Finanzamt lt. Steuernummer (217) passt nicht zur BuFa-Nr. 5117 "
       "(Nordrhein-Westfalen: 117)"},
      {"5223", "223/1234/1234", nullptr},
      {"5117", "117/123/12345",
       "falsche Anzahl von Ziffern im 2ten Bestandteil (korrektes Format 'NNN/NNNN/NNNN')"},
      {"2803", "03/12345",
       "falsche Anzahl von Ziffern im 1ten Bestandteil (korrektes Format 'NNNNN/NNNNN')"},
      {"2803", "03123/12345", nullptr},
      {"2704", "04/123/1234/5", nullptr},
      {"2704", "04/123/12345",
       "falsche Anzahl von Bestandteilen (korrektes Format 'NN/NNN/NNNN/N')"},
      {"1125", "25/123/12345", nullptr},
      {"1125", "123/12345", nullptr},
      {"2201", "01/123/12345", nullptr},
      {"2201", "02/123/12345",
       "Finanzamt lt. Steuernummer (02) passt nicht zur BuFa-Nr. 2201 (Hamburg: 01)"},
      {"3201", "201/123/12340", nullptr},
      {"3201", "301/123/12340",
       "Bundesland Steuernummer (3) stimmt nicht mit Bundesland lt. BuFa-Nr. 3201 überein "
       "(Sachsen: 2)"},
      // Saxony writes 2 as its state digit, a 0 is not Saxony's.
      {"3201", "001/123/12340",
       "Bundesland Steuernummer (0) stimmt nicht mit Bundesland lt. BuFa-Nr. 3201 überein "
       "(Sachsen: 2)"},
      {"3201", "202/123/12340",
       "Finanzamt lt. Steuernummer (02) passt nicht zur BuFa-Nr. 3201 (Sachsen: 01)"},
      {"1010", "010/123/12345", nullptr},
      {"1010", "110/123/12345",
       "Bundesland Steuernummer (1) stimmt nicht mit Bundesland lt. BuFa-Nr. 1010 überein "
       "(Saarland: 0)"},
      {"1234", "123/123/12345",
       "BUFA-Nr. ungültig (Bundesland falsch): 1234, kein Bundesland hat die Kennzahl 12"},
      {"91", "181/815/08155", "BUFA-Nr. nicht mind. 4stellig ('91')"},
      {"91811", "181/815/08155", nullptr},
      {"9181", " 181 / 815 / 08155 ", nullptr},
      // Nothing but digits: a letter O for a zero, letters of the right
      // length, a quote or a backslash are named with their place.
      {"9181", "1a1/8x5/0815y",
       "die Steuernummer darf nur Ziffern enthalten, an der 2. Stelle steht 'a'"},
      {"3023", "02O/041/14426",
       "die Steuernummer darf nur Ziffern enthalten, an der 3. Stelle steht 'O'"},
      {"2301", "ab/cde/fghij",
       "die Steuernummer darf nur Ziffern enthalten, an der 1. Stelle steht 'a'"},
      {"9181", "'21/815/08150",
       "die Steuernummer darf nur Ziffern enthalten, an der 1. Stelle steht '''"},
      {"9181", "181\\815\\08155",
       "die Steuernummer darf nur Ziffern enthalten, an der 4. Stelle steht '\\'"},
      {"9181", "181/815/0815\t5",
       "Leerzeichen im 3ten Bestandteil (korrektes Format 'NNN/NNN/NNNNN')"},
      {"9181", "1 81/815/08155",
       "Leerzeichen im 1ten Bestandteil (korrektes Format 'NNN/NNN/NNNNN')"},
      {"9181", "181/815/08\x01" "55",
       "die Steuernummer darf nur Ziffern enthalten, an der 11. Stelle steht ein Steuerzeichen"},
      // The same number with blanks or dashes for the slashes, without
      // separators, or in the federal form of 13 digits.
      {"9181", "181 815 08155", nullptr},
      {"9181", "181  815   08155", nullptr},
      {"9181", "181-815-08155", nullptr},
      {"9181", "181 - 815 - 08155", nullptr},
      {"9181", "181/815-08155", nullptr},
      {"9181", "18181508155", nullptr},
      {"9181", " 18181508155 ", nullptr},
      {"9181", "815 08155", nullptr},
      {"2893", "2893081508152", nullptr},
      {"2893", "93081 50815", nullptr},
      {"5117", "11712341234", nullptr},
      {"2704", "0412312345", nullptr},
      {"9181", "28181508155",
       "Finanzamt lt. Steuernummer (281) passt nicht zur BuFa-Nr. 9181 (Bayern: 181)"},
      {"3201", "30112312340",
       "Bundesland Steuernummer (3) stimmt nicht mit Bundesland lt. BuFa-Nr. 3201 überein "
       "(Sachsen: 2)"},
      {"2613", "11312312345",
       "Steuernummer muss mit '0' beginnen (Hessen, BuFa-Nr. 2613), nicht mit '1'"},
      {"9181", "1818150815",
       "falsche Anzahl von Ziffern (10; korrektes Format 'NNN/NNN/NNNNN' oder 13 Ziffern)"},
      {"9181", "9182081508155",
       "die 13stellige Steuernummer beginnt mit 9182, nicht mit der BuFa-Nr. 9181"},
      {"9181", "9181181508155",
       "an der 5. Stelle der 13stelligen Steuernummer muss eine 0 stehen"},
      {"9181", "181 815 0815 5",
       "falsche Anzahl von Bestandteilen (korrektes Format 'NNN/NNN/NNNNN')"},
      {"9181", "181//815/08155",
       "falsche Anzahl von Bestandteilen (korrektes Format 'NNN/NNN/NNNNN')"},
      {"1234", "1231231234567",
       "BUFA-Nr. ungültig (Bundesland falsch): 1234, kein Bundesland hat die Kennzahl 12"},
  };
  tev_el_estack *es = tev_err_new();
  for (const auto &tc : cases) {
    SCOPED_TRACE(std::string(tc.bufa) + " " + tc.stnr);
    int err = -1;
    char msg[128] = "unchanged";
    EXPECT_EQ(mx_chk_stnr(tc.stnr, tc.bufa, &err, msg, es), 0);
    EXPECT_EQ(err, tc.message ? 1 : 0);
    if (tc.message) {
      EXPECT_STREQ(msg, tc.message);
    }
  }
  EXPECT_EQ(es->count, 0);
  tev_err_free(es);
}

TEST(MxStnr, MissingValuesAreNotChecked) {
  tev_el_estack *es = tev_err_new();
  int err = -1;
  char msg[128];
  EXPECT_EQ(mx_chk_stnr(nullptr, "9181", &err, msg, es), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(mx_chk_stnr("", "9181", &err, msg, es), 0);
  EXPECT_EQ(mx_chk_stnr("181/815/08155", "", &err, msg, es), 0);
  EXPECT_EQ(mx_chk_stnr("181/815/08155", nullptr, &err, msg, es), 0);
  EXPECT_EQ(err, 0);
  tev_err_free(es);
}

// Quotes, backslashes and many parts are wrong numbers like any other: a
// message, never a failure of the check.
TEST(MxStnr, NoNumberStopsTheCheck) {
  tev_el_estack *es = tev_err_new();
  const std::string longer(300, '1');
  const std::string many = "1/2/3/4/5/6/7/8/9/10/11/12/13/14/15/16/17";
  for (const std::string &t : {many, std::string("181/'815/08155"), std::string("'"),
                               std::string("\\"), std::string("\"181/815/08155\""), longer,
                               longer + "/1/1", std::string(" "), std::string("/")}) {
    SCOPED_TRACE(t);
    int err = 0;
    char msg[128] = "";
    EXPECT_EQ(mx_chk_stnr(t.c_str(), "9181", &err, msg, es), 0);
    EXPECT_EQ(err, 1);
    EXPECT_GT(strlen(msg), 0u);
    EXPECT_LT(strlen(msg), 128u);
  }
  int err = 0;
  char msg[128];
  EXPECT_EQ(mx_chk_stnr(many.c_str(), "9181", &err, msg, es), 0);
  EXPECT_STREQ(msg, "falsche Anzahl von Bestandteilen (korrektes Format 'NNN/NNN/NNNNN')");
  EXPECT_EQ(es->count, 0);
  tev_err_free(es);
}

TEST(MxStnr, ThirteenDigitForm) {
  struct Case {
    const char *bufa, *stnr, *to13;
  } cases[] = {
      {"9181", "181/815/08155", "9181081508155"},
      {"9181", "815/08155", "9181081508155"},
      {"1125", "25/123/12345", "1125012312345"},
      {"1125", "123/12345", "1125012312345"},
      {"2201", "01/123/12345", "2201012312345"},
      {"2704", "04/123/1234/5", "2704012312345"},
      {"2803", "03123/12345", "2803012312345"},
      {"5117", "117/1234/1234", "5117012341234"},
      {"3201", "201/123/12340", "3201012312340"},
      {"2613", "013/123/12345", "2613012312345"},
      {"9181", "181 815 08155", "9181081508155"},
      {"9181", " 181 / 815 / 08155 ", "9181081508155"},
      {"9181", "18181508155", "9181081508155"},
      {"9181", "815-08155", "9181081508155"},
      {"5117", "117-1234-1234", "5117012341234"},
      {"2704", "0412312345", "2704012312345"},
      {"2893", "2893081508152", "2893081508152"},
      {"9181", "181/815/0815", nullptr},
      {"1234", "123/123/12345", nullptr},
      {"91", "181/815/08155", nullptr},
      {"9181", "", nullptr},
  };
  for (const auto &tc : cases) {
    SCOPED_TRACE(std::string(tc.bufa) + " " + tc.stnr);
    const char *r = mx_stnr_to13(tc.stnr, tc.bufa);
    if (tc.to13) {
      EXPECT_STREQ(r, tc.to13);
    } else {
      EXPECT_EQ(r, nullptr);
    }
  }
}

}  // namespace
