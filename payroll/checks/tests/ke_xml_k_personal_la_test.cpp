// Fixed wage-type checks of the employee, through the control check's entry.

#include <gtest/gtest.h>

#include "ke_check_harness.h"

namespace {

// Default wage types of the rows: 75, 100 (fixed pay), 110 (gross deduction
// on 100), 200 (internal), 634 (internal), 300 ("Mutterschaftsgeld").
const char kDefLa[] =
    "<LA_LIST>"
    "<LA><LA>75</LA><ATTR_VAL>0</ATTR_VAL></LA>"
    "<LA><LA>100</LA><ATTR_VAL>2</ATTR_VAL></LA>"
    "<LA><LA>110</LA><ATTR_VAL>8192</ATTR_VAL><BASE_LA>100</BASE_LA></LA>"
    "<LA><LA>200</LA><ATTR_VAL>2251799813685248</ATTR_VAL></LA>"
    "<LA><LA>634</LA><ATTR_VAL>2251799813685248</ATTR_VAL></LA>"
    "<LA><LA>300</LA><ATTR_VAL>65536</ATTR_VAL></LA>"
    "</LA_LIST>";

const char kFirma[] = "<FKN>1</FKN><FIRMA>Muster GmbH</FIRMA>";

TEST(KeXmlKPersonalLa, DuplicateByNumberGives108) {
  KeCheckEnv env;
  KeCheckRow row{.name = "75 and 075",
                 .firma = kFirma,
                 .personal =
                     "<PNR>1</PNR><EDAT>01.01.2020</EDAT>"
                     "<LA2_LIST><LA><SEQNR>1</SEQNR><LA>75</LA><BETRAG>10.00</BETRAG></LA>"
                     "<LA><SEQNR>2</SEQNR><LA>075</LA><BETRAG>20.00</BETRAG></LA>"
                     // regular pay, so that the month is not one without pay (175)
                     "<LA><SEQNR>3</SEQNR><LA>100</LA><BETRAG>3000.00</BETRAG></LA>"
                     "</LA2_LIST>",
                 .year = 2025,
                 .mo = 3,
                 .expected = {"F 108 LA2_LIST:LA#075"},
                 .def_la = kDefLa};
  KeCheckResult r = keCheckRunPersonal(env, row);
  EXPECT_EQ(r.rc, 0) << r.estack;
  EXPECT_TRUE(keCheckSame(row.expected, r));
}

}  // namespace
