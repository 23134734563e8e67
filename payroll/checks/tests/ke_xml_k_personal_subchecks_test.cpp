// The pay, absence, refund, age, A1 and eAU sub-checks as the employee check
// calls them: one record that each of them reports on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ke_check_harness.h"
#include "ke_check_wage_types.h"

namespace {

// Runs the full employee check on one July 2024 record that carries a finding for each of nine
// sub-checks. A finding is searched by its key, which joins message type, number and locator, with
// the wage type after "#" where there is one. The search is for presence alone, so further
// messages or another order do not fail the test, but a sub-check that is no longer called does.
TEST(KeXmlKPersonalSubChecks, ReachedThroughTheEmployeeCheck) {
  KeCheckEnv env;
  const std::string firma =
      keCheckFirmaWithWageTypes("<FIRMA>Muster GmbH</FIRMA><KZ_UML>1</KZ_UML>");
  // The record must stay inconsistent in every part: cleaning up one element takes away the
  // finding that proves its sub-check ran. The two refund entries share the single day 01.07.2024,
  // which is also the one day with an absence code.
  KeCheckRow row{
      .name = "one finding per sub-check",
      .firma = firma.c_str(),
      .personal =
          "<PNR>1</PNR><NAME>Muster</NAME><VNAME>Erika</VNAME><SEX>W</SEX>"
          "<GDAT>01.08.1969</GDAT><EDAT>01.01.2020</EDAT><PGRP>101</PGRP>"
          "<KV>allgemeiner Beitrag</KV><RV>voller Beitrag</RV>"
          "<AV>1/2 Arbeitslosenversicherung</AV><PV>Pflegeversicherung</PV>"
          "<VW><LJ_GROBST>X</LJ_GROBST></VW>"
          "<UMS_LIST><UMS><LA>100</LA><BETRAG>0.00</BETRAG></UMS></UMS_LIST>"
          "<UFZ_LIST><UFZ><YEAR>2024</YEAR><MO>07</MO><DAYS>i..............................</DAYS>"
          "</UFZ></UFZ_LIST>"
          "<ERST_LIST><ERST><SEQNR>1</SEQNR><ART>1</ART><FROM>01.07.2024</FROM>"
          "<TO>01.07.2024</TO><KRANK><URSACHE>1</URSACHE></KRANK></ERST>"
          "<ERST><SEQNR>2</SEQNR><ART>1</ART><FROM>01.07.2024</FROM><TO>01.07.2024</TO>"
          "<KRANK><URSACHE>1</URSACHE></KRANK></ERST></ERST_LIST>"
          "<A1_ANTRAG_LIST><A1_ANTRAG><SEQNR>1</SEQNR><TYPE>e</TYPE></A1_ANTRAG></A1_ANTRAG_LIST>"
          "<EAU_ABFRAGE_LIST><EAU_ABFRAGE><SEQNR>1</SEQNR><FL_STATUS>0</FL_STATUS>"
          "</EAU_ABFRAGE></EAU_ABFRAGE_LIST>",
      .year = 2024,
      .mo = 7};
  KeCheckResult r = keCheckRunPersonal(env, row);
  // Findings about the record are messages and leave the return code at 0.
  EXPECT_EQ(r.rc, 0) << r.estack;
  const std::vector<std::string> keys = r.keys();
  // On a miss the rendered messages show what came instead.
  for (const char *want : {
           "W 374 UMS_LIST:UMS#100",              // one-off payments
           "F 175 UMS_LIST:UMS",                  // regular pay
           "F 218 VW",                            // carry-forward values
           "F 223 UFZ_LIST:UFZ",                  // absences
           "F 293 ERST_LIST:ERST",                // refund entries
           "F 311 UFZ_LIST:UFZ",                  // refunds against absences
           "F 158 AV",                            // age
           "W 400 A1_ANTRAG_LIST:A1_ANTRAG",      // A1 applications
           "F 473 EAU_ABFRAGE_LIST:EAU_ABFRAGE",  // eAU queries
       })
    EXPECT_NE(std::find(keys.begin(), keys.end(), want), keys.end()) << want << " missing; got:\n"
                                                                     << keCheckRender(r.msgs);
}

}  // namespace
