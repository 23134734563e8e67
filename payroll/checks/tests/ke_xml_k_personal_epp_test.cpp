// Energy-price lump sum and social-insurance number of the employee.

#include <gtest/gtest.h>

#include <string>

#include "ke_check_harness.h"
#include "ke_xml_k.h"
#include "ke_xml_k_personal_epp.h"

namespace {

// Two tables of employee records drive the energy-price and social-insurance-number checks, one
// row per situation. Each row's XML is placed behind a personnel number, parsed through one
// environment per test and checked under the fixed path "P". The codes are then compared with the
// row's expected list, where an empty list means that nothing may be reported. This helper
// supplies the one-off payments for the first table.
std::string ums(const char *seqnr, const char *la, const char *betrag) {
  return std::string("<UMS><LA>") + la + "</LA><SEQNR>" + seqnr + "</SEQNR><BETRAG>" + betrag +
         "</BETRAG></UMS>";
}

struct EppCase {
  const char *name;
  std::string personal;
  int year, mo, kind;
  std::vector<std::string> expected;
};

TEST(KeXmlKPersonalEpp, Table) {
  // Exactly 300.00, the highest amount without a finding: the row with 300.01 gives 483, and two
  // payments of 150.00 add up to 300.00 and pass.
  const std::string e634 = "<UMS_LIST>" + ums("1", "634", "300.00") + "</UMS_LIST>";
  const std::string edat = "<EDAT>01.01.2020</EDAT>";
  // Rows often come in pairs around a bound, such as entry on 01.09.2022 (silent) and 02.09.2022
  // (481). The 2023 row also sets the option and tax class 6, yet expects 485 alone.
  const EppCase cases[] = {
      {"2023 with 634: only 485",
       edat + "<FL_EPP>on</FL_EPP><STKL>6</STKL><UMS_LIST>" + ums("1", "634", "1.00") +
           "</UMS_LIST>",
       2023, 3, 0, {"F 485 UMS_LIST:UMS"}},
      {"two halves", edat + "<UMS_LIST>" + ums("1", "634", "150.00") + ums("2", "634", "150.00") +
                         "</UMS_LIST>",
       2022, 9, 0, {}},
      {"300.01", edat + "<UMS_LIST>" + ums("1", "634", "300.01") + "</UMS_LIST>", 2022, 9, 0,
       {"F 483 UMS_LIST:UMS"}},
      {"option after September has no effect", edat + "<FL_EPP>on</FL_EPP><STKL>6</STKL>", 2022,
       10, 0, {}},
      {"option in August with 634", edat + "<FL_EPP>on</FL_EPP>" + e634, 2022, 8, 0,
       {"W 482 FL_EPP"}},
      {"tax class 6 with 634", edat + "<STKL>6</STKL>" + e634, 2022, 10, 0, {"W 479 FL_EPP"}},
      {"secondary by the wage-tax data", edat + "<ke-internal>xx steuerklasse: 6 xx</ke-internal>" +
                                             e634,
       2022, 10, 0, {"W 479 FL_EPP"}},
      {"wage-tax data but tax class 0",
       edat + "<STKL>0</STKL><ke-internal>Steuerklasse: 6</ke-internal>" + e634, 2022, 10, 0,
       {}},
      {"entry on 01.09.2022", "<EDAT>01.09.2022</EDAT>" + e634, 2022, 9, 0, {}},
      {"entry on 02.09.2022", "<EDAT>02.09.2022</EDAT>" + e634, 2022, 9, 0, {"F 481 FL_EPP"}},
      {"entry on 02.09.2022 with option", "<EDAT>02.09.2022</EDAT><FL_EPP>on</FL_EPP>", 2022, 9,
       0, {"F 481 FL_EPP"}},
      {"recalculation with option only",
       "<EDAT>02.09.2022</EDAT><FL_EPP>on</FL_EPP><STKL>6</STKL>", 2022, 8, 1, {}},
  };
  KeCheckEnv env;
  for (const EppCase &c : cases) {
    SCOPED_TRACE(c.name);
    const l_xml2_el_personal *pp = env.personal("<PNR>1</PNR>" + c.personal);
    // An unparsable record ends the whole table, whereas a wrong result further down lets the next
    // rows run.
    ASSERT_NE(pp, nullptr);
    KeCheckResult r = keCheckRun("P", [&](xml2_list **msgs, tev_el_estack *) {
      return ke_xml_k_personal_epp(msgs, pp, nullptr, c.kind, "P", c.year, c.mo, 0);
    });
    // The return code stays 0 in rows with F codes too; findings do not count as an abort.
    EXPECT_EQ(r.rc, 0);
    EXPECT_TRUE(keCheckSame(c.expected, r));
  }
}

// A null reason skips the text comparison; any other reason requires exactly one message.
struct SvnrCase {
  const char *name;
  const char *personal;
  std::vector<std::string> expected;
  const char *reason;
};

TEST(KeXmlKPersonalSvnr, Table) {
  // In 12150370M006 the digits 150370 are the birth date 15.03.1970 and the last digit is the
  // check digit. With M as 13, the weighted digit sums are 2+2+2+7+0+3+5+0+2+3+0+0 = 26, so the
  // check digit is 6 and the row ending in 7 fails.
  const SvnrCase cases[] = {
      {"valid", "<SVNR>12150370M006</SVNR><GDAT>15.03.1970</GDAT><SEX>m</SEX>", {}, nullptr},
      {"11 characters", "<SVNR>12150370M06</SVNR>", {"F 106 SVNR"}, "nicht 12stellig"},
      {"birth date differs", "<SVNR>12150370M006</SVNR><GDAT>16.03.1970</GDAT>",
       {"W 141 SVNR"}, "Geburtsdatum und Datum in der SV-Nummer abweichend"},
      {"sex differs", "<SVNR>12150370M006</SVNR><SEX>W</SEX>", {"W 106 SVNR"},
       "SV-Nummer und Geschlecht abweichend"},
      {"check digit", "<SVNR>12150370M007</SVNR>", {"F 106 SVNR"}, "Prüfziffer falsch"},
  };
  KeCheckEnv env;
  for (const SvnrCase &c : cases) {
    SCOPED_TRACE(c.name);
    const l_xml2_el_personal *pp = env.personal(std::string("<PNR>1</PNR>") + c.personal);
    KeCheckResult r = keCheckRun("P", [&](xml2_list **msgs, tev_el_estack *) {
      ke_xml_k_personal_svnr(msgs, "P", 0, pp);
      return 0;
    });
    EXPECT_TRUE(keCheckSame(c.expected, r));
    if (c.reason) {
      ASSERT_EQ(r.msgs.size(), 1u);
      // The suffix depends on the first letter of the reason: only the birth-date reason begins
      // with G and gets the longer ending. A new reason starting with G would get it as well.
      EXPECT_EQ(r.msgs[0].text, std::string("ungültige @Sozialversicherungsnummer@ (") +
                                    ke_xml_k_esc(c.reason) + (c.reason[0] == 'G' ? " (u.U. korrekt, wenn die Nummer so vergeben wurde))" : ")"));
    }
  }
}

}  // namespace
