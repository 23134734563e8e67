// The rendered text of every message of the message list, the fixed wage-
// type checks, the energy-price and social-insurance-number checks and the
// frame, against one golden file (KE_UPDATE_GOLDEN=1 rewrites it).

#include <gtest/gtest.h>

#include <string>

#include "ke_check_harness.h"
#include "ke_xml_k.h"
#include "ke_xml_k_personal_entry.h"
#include "ke_xml_k_personal_epp.h"
#include "ke_xml_k_personal_la.h"

namespace {

const char kPath[] = "PERSONAL>PERSONAL#1";

const char kDefLa[] =
    "<LA_LIST>"
    "<LA><LA>75</LA><ATTR_VAL>0</ATTR_VAL></LA>"
    "<LA><LA>100</LA><ATTR_VAL>2</ATTR_VAL></LA>"
    "<LA><LA>110</LA><ATTR_VAL>8192</ATTR_VAL><BASE_LA>100</BASE_LA></LA>"
    "<LA><LA>200</LA><ATTR_VAL>2251799813685248</ATTR_VAL></LA>"
    "<LA><LA>300</LA><ATTR_VAL>65536</ATTR_VAL></LA>"
    "</LA_LIST>";

std::string la2(const char *seqnr, const char *la, const char *betrag) {
  return std::string("<LA><SEQNR>") + seqnr + "</SEQNR><LA>" + la + "</LA><BETRAG>" + betrag +
         "</BETRAG></LA>";
}

class Golden : public ::testing::Test {
 protected:
  KeCheckEnv env;
  const l_xml2_el_firma *pf = env.firma("<FKN>1</FKN><FIRMA>Muster &amp; Co</FIRMA>");
  const ke_xml_def_la *def_la = env.defLa(kDefLa);
  std::string text;

  void la2Run(const std::string &personal, int year, int mo, int kind, unsigned flags) {
    const l_xml2_el_personal *pp = env.personal("<PNR>1</PNR>" + personal);
    const mx_const *pc = env.constants(year);
    ASSERT_NE(pp, nullptr);
    add(keCheckRun(kPath, [&](xml2_list **msgs, tev_el_estack *st) {
      return ke_xml_k_personal_la2(msgs, flags, pf, pp, kPath, kind, year, mo, def_la, pc, st);
    }));
  }
  void add(const KeCheckResult &r) {
    EXPECT_EQ(r.rc, 0) << r.estack;
    text += keCheckRender(r.msgs);
  }
};

TEST_F(Golden, MessageTexts) {
  const std::string days = "<EDAT>01.01.2020</EDAT><ST_TAGE>30</ST_TAGE><SV_TAGE>30</SV_TAGE>";
  // 108, 391, 134
  la2Run(days + "<PGRP>109</PGRP><LA2_LIST>" + la2("1", "75", "1") + la2("2", "075", "1") +
             la2("3", "200", "1") + "</LA2_LIST>",
         2025, 3, 0, 0);
  la2Run(days + "<LA2_LIST>" + la2("1", "9&lt;9&gt;", "1") + "</LA2_LIST>", 2025, 3, 0, 0);  // 127
  la2Run(days + "<LA2_LIST>" + la2("1", "100", "12.50") + "</LA2_LIST>", 2025, 3, 1, 0);  // 114
  la2Run("<ST_TAGE>0</ST_TAGE><LA2_LIST>" + la2("1", "100", "1") + "</LA2_LIST>", 2025, 3, 0,
         0);  // 107
  la2Run("<EDAT>02.04.2025</EDAT><ST_TAGE>30</ST_TAGE><LA2_LIST>" + la2("1", "100", "1") +
             "</LA2_LIST>",
         2025, 3, 0, 0);  // 112
  la2Run(days + "<ADAT>15.02.2025</ADAT><LA2_LIST>" + la2("1", "100", "1") + "</LA2_LIST>", 2025,
         3, 0, 0);  // 113
  la2Run("<EDAT>01.01.2005</EDAT><LA2_LIST>" + la2("1", "300", "1") + "</LA2_LIST>", 2010, 3, 0,
         0x2);  // 202

  // 127 and 123 of the gross deductions, 203 of the cost-centre split.
  const l_xml2_el_personal *babz = env.personal(
      "<PNR>1</PNR><LA2_LIST>" + la2("1", "100", "40.00") +
      "</LA2_LIST><UMS_LIST><UMS><LA>110</LA><SEQNR>1</SEQNR><BETRAG>50.00</BETRAG></UMS>"
      "<UMS><LA>500</LA><SEQNR>2</SEQNR><BETRAG>1.00</BETRAG></UMS></UMS_LIST>"
      "<LA_KOST_LIST><LA_KOST><LA>100</LA><KOST1>K&lt;1&gt;</KOST1><KOST3>K&lt;1&gt;</KOST3>"
      "</LA_KOST></LA_KOST_LIST>");
  add(keCheckRun(kPath, [&](xml2_list **msgs, tev_el_estack *st) {
    return ke_xml_k_personal_la_babz(msgs, pf, babz, kPath, 0, 2025, 3, def_la, st, nullptr, 0);
  }));
  add(keCheckRun(kPath, [&](xml2_list **msgs, tev_el_estack *st) {
    return ke_xml_k_personal_la_kost(msgs, 0, babz, kPath, st);
  }));

  // Energy-price lump sum: 485; then 483, 482, 479, 481.
  const l_xml2_el_personal *epp = env.personal(
      "<PNR>1</PNR><EDAT>15.09.2022</EDAT><FL_EPP>on</FL_EPP><STKL>6</STKL>"
      "<UMS_LIST><UMS><LA>634</LA><SEQNR>1</SEQNR><BETRAG>299.00</BETRAG></UMS></UMS_LIST>");
  for (int year : {2023, 2022})
    add(keCheckRun(kPath, [&](xml2_list **msgs, tev_el_estack *) {
      return ke_xml_k_personal_epp(msgs, epp, pf, 0, kPath, year, 8, 0);
    }));

  // Social-insurance number: 106 (invalid), 141, 106 (sex).
  for (const char *p : {"<SVNR>12150370M0&lt;6</SVNR>",
                        "<SVNR>12150370M006</SVNR><GDAT>16.03.1970</GDAT>",
                        "<SVNR>12150370M006</SVNR><SEX>W</SEX>"}) {
    const l_xml2_el_personal *pp = env.personal(std::string("<PNR>1</PNR>") + p);
    add(keCheckRun(kPath, [&](xml2_list **msgs, tev_el_estack *) {
      ke_xml_k_personal_svnr(msgs, kPath, 0, pp);
      return 0;
    }));
  }

  // The frame's own message 19: refunds without a company bank.
  KeCheckRow row{.name = "19",
                 .firma = "<FKN>1</FKN>",
                 .personal = "<PNR>1</PNR><EDAT>01.01.2020</EDAT><ERST_LIST><ERST><SEQNR>1</SEQNR>"
                             "<ART>K</ART></ERST></ERST_LIST>",
                 .year = 2025,
                 .mo = 3,
                 .flags = 0x40000 | 0x100000};
  KeCheckResult r19 = keCheckRunPersonal(env, row);
  for (const KeCheckMsg &m : r19.msgs)
    if (m.id == "19") text += keCheckRender({m});

  EXPECT_TRUE(keCheckGolden(KE_TEST_DATA_DIR "/messages.golden", text));
}

}  // namespace
