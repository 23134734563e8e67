// The rendered text of every message of the message list, the fixed wage-
// type checks, the energy-price and social-insurance-number checks and the
// frame, against one golden file (KE_UPDATE_GOLDEN=1 rewrites it).

#include <gtest/gtest.h>

#include <string>

#include "ke_check_harness.h"
#include "ke_xml_k.h"
#include "ke_xml_k_personal_entry.h"
#include "ke_xml_k_personal_epp.h"
#include "ke_xml_k_bank.h"
#include "ke_xml_k_firma.h"
#include "ke_xml_k_personal_la.h"
#include "ke_xml_personal.h"

namespace {

// Every employee record in this test carries PNR 1, so this one path fits them all. It goes to the
// check itself and, for employee runs, to keCheckRun.
const char kPath[] = "PERSONAL>PERSONAL#1";

// Wage-type definitions for the employee and company runs. The nonzero ATTR_VAL entries are single
// powers of two: 2 is 2^1, 8192 is 2^13, 65536 is 2^16 and 2251799813685248 is 2^51, so the last
// needs more than 32 bits. Type 110 names 100 as its base. Types 500, 501 and 634, which records
// below use, are absent here.
const char kDefLaKGolden[] =
    "<LA_LIST>"
    "<LA><LA>75</LA><ATTR_VAL>0</ATTR_VAL></LA>"
    "<LA><LA>100</LA><ATTR_VAL>2</ATTR_VAL></LA>"
    "<LA><LA>110</LA><ATTR_VAL>8192</ATTR_VAL><BASE_LA>100</BASE_LA></LA>"
    "<LA><LA>200</LA><ATTR_VAL>2251799813685248</ATTR_VAL></LA>"
    "<LA><LA>300</LA><ATTR_VAL>65536</ATTR_VAL></LA>"
    "</LA_LIST>";

// Builds one LA entry by plain concatenation. Nothing is escaped, so a caller must pass markup
// characters as XML entities, as the "9&lt;9&gt;" call does.
std::string la2(const char *seqnr, const char *la, const char *betrag) {
  return std::string("<LA><SEQNR>") + seqnr + "</SEQNR><LA>" + la + "</LA><BETRAG>" + betrag +
         "</BETRAG></LA>";
}

// Collects the rendered messages of many separate check runs in one string. The order of the runs
// is therefore part of the golden file: moving, adding or dropping one changes the text even when
// the checks behave the same.
class Golden : public ::testing::Test {
 protected:
  // Must stay declared before pf and def_la, whose initializers call it; members are initialized
  // in declaration order.
  KeCheckEnv env;
  const l_xml2_el_firma *pf = env.firma("<FKN>1</FKN><FIRMA>Muster &amp; Co</FIRMA>");
  const ke_xml_def_la *def_la = env.defLa(kDefLaKGolden);
  std::string text;

  // Parses the record, loads the constants of the given year and appends the messages of one la2
  // check. The ASSERT_NE leaves only this function, so after a null record the test body goes on
  // without that run's text.
  void la2Run(const std::string &personal, int year, int mo, int kind, unsigned flags) {
    const l_xml2_el_personal *pp = env.personal("<PNR>1</PNR>" + personal);
    const mx_const *pc = env.constants(year);
    ASSERT_NE(pp, nullptr);
    add(keCheckRun(kPath, [&](xml2_list **msgs, tev_el_estack *st) {
      return ke_xml_k_personal_la2(msgs, flags, pf, pp, kPath, kind, year, mo, def_la, pc, st);
    }));
  }
  // A nonzero return code is reported with the error stack but doesn't stop the test; the messages
  // found up to then are still appended.
  void add(const KeCheckResult &r) {
    EXPECT_EQ(r.rc, 0) << r.estack;
    text += keCheckRender(r.msgs);
  }
};

// The texts are compared only once, at the end, so a changed message shows up as a golden
// difference and not at the run that raised it. To find the run, match the difference with the
// message numbers in the comments beside the calls.
TEST_F(Golden, MessageTexts) {
  // Common prefix with an entry date long before the months under check and 30 days in both
  // counts. Runs that test the entry date or the day count itself leave it out and supply their
  // own elements.
  const std::string days = "<EDAT>01.01.2020</EDAT><ST_TAGE>30</ST_TAGE><SV_TAGE>30</SV_TAGE>";
  // 108, 391, 134
  la2Run(days + "<PGRP>109</PGRP><LA2_LIST>" + la2("1", "75", "1") + la2("2", "075", "1") +
             la2("3", "200", "1") + "</LA2_LIST>",
         2025, 3, 0, 0);
  // Once parsed, the wage type is 9<9>, which is not in the definitions and carries markup
  // characters.
  la2Run(days + "<LA2_LIST>" + la2("1", "9&lt;9&gt;", "1") + "</LA2_LIST>", 2025, 3, 0, 0);  // 127
  // The one la2 run with kind 1; the others pass 0.
  la2Run(days + "<LA2_LIST>" + la2("1", "100", "12.50") + "</LA2_LIST>", 2025, 3, 1, 0);  // 114
  // Tax days are present but 0, and neither an entry date nor SV_TAGE is given.
  la2Run("<ST_TAGE>0</ST_TAGE><LA2_LIST>" + la2("1", "100", "1") + "</LA2_LIST>", 2025, 3, 0,
         0);  // 107
  // Entry on 2 April 2025 lies two days after the end of March 2025, the month under check.
  la2Run("<EDAT>02.04.2025</EDAT><ST_TAGE>30</ST_TAGE><LA2_LIST>" + la2("1", "100", "1") +
             "</LA2_LIST>",
         2025, 3, 0, 0);  // 112
  // Leaving on 15 February 2025 puts the end of the employment before the checked March.
  la2Run(days + "<ADAT>15.02.2025</ADAT><LA2_LIST>" + la2("1", "100", "1") + "</LA2_LIST>", 2025,
         3, 0, 0);  // 113
  // Runs against the 2010 constants and is the one la2 run that sets a flag.
  la2Run("<EDAT>01.01.2005</EDAT><LA2_LIST>" + la2("1", "300", "1") + "</LA2_LIST>", 2010, 3, 0,
         0x2);  // 202

  // 127 and 123 of the gross deductions, 203 of the cost-centre split.
  const l_xml2_el_personal *babz = env.personal(
      "<PNR>1</PNR><LA2_LIST>" + la2("1", "100", "40.00") +
      "</LA2_LIST><UMS_LIST><UMS><LA>110</LA><SEQNR>1</SEQNR><BETRAG>50.00</BETRAG></UMS>"
      "<UMS><LA>500</LA><SEQNR>2</SEQNR><BETRAG>1.00</BETRAG></UMS></UMS_LIST>"
      "<LA_KOST_LIST><LA_KOST><LA>100</LA><KOST1>K&lt;1&gt;</KOST1><KOST3>K&lt;1&gt;</KOST3>"
      "</LA_KOST></LA_KOST_LIST>");
  // In this record type 110 deducts 50.00 while its base, type 100, has only 40.00, and type 500
  // has no definition at all.
  add(keCheckRun(kPath, [&](xml2_list **msgs, tev_el_estack *st) {
    return ke_xml_k_personal_la_babz(msgs, pf, babz, kPath, 0, 2025, 3, def_la, st, nullptr, 0);
  }));
  // Uses the same record as the run before. Its split gives KOST1 and KOST3 the same text K<1> and
  // leaves KOST2 out.
  add(keCheckRun(kPath, [&](xml2_list **msgs, tev_el_estack *st) {
    return ke_xml_k_personal_la_kost(msgs, 0, babz, kPath, st);
  }));

  // Energy-price lump sum: 485; then 483, 482, 479, 481.
  const l_xml2_el_personal *epp = env.personal(
      "<PNR>1</PNR><EDAT>15.09.2022</EDAT><FL_EPP>on</FL_EPP><STKL>6</STKL>"
      "<UMS_LIST><UMS><LA>634</LA><SEQNR>1</SEQNR><BETRAG>299.00</BETRAG></UMS></UMS_LIST>");
  // One record checked for two years. 2023 has to come first, because the golden text holds its
  // message 485 ahead of the four of 2022.
  for (int year : {2023, 2022})
    add(keCheckRun(kPath, [&](xml2_list **msgs, tev_el_estack *) {
      return ke_xml_k_personal_epp(msgs, epp, pf, 0, kPath, year, 8, 0);
    }));

  // Social-insurance number: 106 (invalid), 141, 106 (sex).
  for (const char *p : {"<SVNR>12150370M0&lt;6</SVNR>",
                        "<SVNR>12150370M006</SVNR><GDAT>16.03.1970</GDAT>",
                        "<SVNR>12150370M006</SVNR><SEX>W</SEX>"}) {
    // The first number has a '<' where a digit belongs. The other two use 12150370M006, which is
    // well formed: 150370 is the birth date 15.03.70, one day off the GDAT of 16.03.1970, and the
    // serial 00 after the letter belongs to the male range, against SEX W. The final 6 is the
    // correct check digit.
    const l_xml2_el_personal *pp = env.personal(std::string("<PNR>1</PNR>") + p);
    add(keCheckRun(kPath, [&](xml2_list **msgs, tev_el_estack *) {
      // This check returns nothing, so the lambda supplies the 0 that add expects.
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
  // Goes through the whole employee check and not a single function, so other messages may turn up
  // for so sparse a record. The loop below keeps just message 19, and the golden file doesn't
  // depend on the rest.
  KeCheckResult r19 = keCheckRunPersonal(env, row);
  for (const KeCheckMsg &m : r19.msgs)
    if (m.id == "19") text += keCheckRender({m});

  // Bank connections, addresses, text blocks and payment.
  const tev_xml2_cel_banken *banken = env.banken(
      "<BANKEN_LIST><BANK><BLZ>37040044</BLZ><BIC>COBADEFFXXX</BIC></BANK></BANKEN_LIST>");
  // The first account has a bank name only. The second ends in 001 in place of 000, so its check
  // digits 89 no longer fit, and its BIC contains a '<'. The third IBAN is valid and contains bank
  // code 37040044, but its BIC differs from the one the bank table above gives for that code.
  for (const char *bank : {"<BANK>x</BANK>",
                           "<IBAN>DE89370400440532013001</IBAN><BIC>co&lt;DEFF12</BIC>"
                           "<FL_SEPA_WARN>aus 123/456</FL_SEPA_WARN>",
                           "<IBAN>DE89370400440532013000</IBAN><BIC>ABCDDEFF</BIC>"}) {
    const l_xml2_el_personal *pp =
        env.personal(std::string("<PNR>1</PNR><AUSZ_BANK>") + bank + "</AUSZ_BANK>");
    add(keCheckRun(kPath, [&](xml2_list **msgs, tev_el_estack *) {
      ke_xml_k_bank(msgs, pp->ausz_bank, banken, "PERSONAL>PERSONAL#1>AUSZ_BANK", "Auszahlung ",
                    0x400800);
      return 0;
    }));
  }
  // Bank code and postcode are a single digit each, and the text has eleven lines joined by ten
  // line marks. Written as &amp;tev_nl; the marks survive XML parsing as the literal text
  // &tev_nl;.
  const l_xml2_el_personal *account = env.personal(
      "<PNR>1</PNR><AUSZ_BANK><BLZ>1</BLZ></AUSZ_BANK><ADR><PLZ>1</PLZ></ADR>"
      "<text_st>1&amp;tev_nl;2&amp;tev_nl;3&amp;tev_nl;4&amp;tev_nl;5&amp;tev_nl;6&amp;tev_nl;"
      "7&amp;tev_nl;8&amp;tev_nl;9&amp;tev_nl;10&amp;tev_nl;11</text_st>");
  // Three checks without a return value share one message list, which is rendered in one go.
  add(keCheckRun(kPath, [&](xml2_list **msgs, tev_el_estack *) {
    ke_xml_k_bank(msgs, account->ausz_bank, banken, "PERSONAL>PERSONAL#1>AUSZ_BANK", "Lohnart 97 ",
                  0xC00);
    ke_xml_k_adr(msgs, account->adr, "PERSONAL>PERSONAL#1>ADR", "", 0x1000);
    ke_xml_k_text(msgs, account->text_st, kPath, "Personal @Text (monatlich)@", "text_st");
    return 0;
  }));
  // The first wage type has an amount and a complete bank connection; the second, 501, has no
  // amount, just an account number, and no entry in the definitions. The employee has no
  // AUSZ_BANK.
  const l_xml2_el_personal *payment = env.personal(
      "<PNR>1</PNR><ZA>Überweisung</ZA><ABSCHLAG>10</ABSCHLAG><PF_FL_UNTERHALT>on"
      "</PF_FL_UNTERHALT><PF_SCHULD>5</PF_SCHULD><LA2_LIST><LA><SEQNR>1</SEQNR><LA>100</LA>"
      "<BETRAG>1</BETRAG><BANK><IBAN>DE89370400440532013000</IBAN><BIC>COBADEFFXXX</BIC></BANK>"
      "</LA><LA><SEQNR>2</SEQNR><LA>501</LA><BANK><KONTO>1</KONTO></BANK></LA></LA2_LIST>");
  add(keCheckRun(kPath, [&](xml2_list **msgs, tev_el_estack *st) {
    return ke_xml_k_personal_ke8_bank(msgs, 0x400000, pf, payment, banken, kPath, 0, def_la,
                                      nullptr, 2025, 3, st);
  }));
  // Payment method, advance and PF_SCHULD match the record above, but there is no wage-type list.
  // This goes through the variant of the check that takes no year and month.
  const l_xml2_el_personal *list_payment =
      env.personal("<PNR>1</PNR><ABSCHLAG>10</ABSCHLAG><PF_SCHULD>5</PF_SCHULD><ZA>Überweisung</ZA>");
  add(keCheckRun(kPath, [&](xml2_list **msgs, tev_el_estack *st) {
    return ke_xml_k_personal_bank(msgs, 0x400000, pf, list_payment, banken, kPath, 0, def_la,
                                  nullptr, st);
  }));
  // An employee with nothing but a number, so the payment method is missing altogether.
  const l_xml2_el_personal *no_za = env.personal("<PNR>1</PNR>");
  add(keCheckRun(kPath, [&](xml2_list **msgs, tev_el_estack *st) {
    return ke_xml_k_personal_bank(msgs, 0x400000, pf, no_za, banken, kPath, 0, def_la, nullptr,
                                  st);
  }));

  // The company: levy limit and insurer numbers.
  const l_xml2_el_firma *levy = env.firma("<FKN>1</FKN><KZ_UML>1</KZ_UML><BTNR>15087927</BTNR>"
                                          "<BBNRLB>50500003</BBNRLB>");
  const l_xml2_el_firma *no_levy = env.firma("<FKN>1</FKN><KZ_UML>0</KZ_UML>");
  // The two levy calls pass 31 with KZ_UML 1 and then 30 with KZ_UML 0, against the same 30 near
  // the end of both calls, so the value just above it and the equal one are both covered.
  add(keCheckRun("FIRMA", [&](xml2_list **msgs, tev_el_estack *st) {
    ke_xml_k_firma_uml(msgs, levy, 31, 2025, 3, "FIRMA", 30, st);
    ke_xml_k_firma_uml(msgs, no_levy, 30, 2025, 3, "FIRMA", 30, st);
    return ke_xml_k_firma_bn_ag(msgs, levy, env.kk2(), env.bg(), env.bv(), "FIRMA", st);
  }));

  // The company check.
  struct FirmaRun {
    // Company record as XML content. In the first row the two insurers are crossed: the tariff
    // position of insurer 1 carries the company number 15087931 of insurer 2, and that of insurer
    // 2 carries 15087927.
    const char *firma;
    // The year picks the constants as well as the period of the check, so a row with a new year
    // needs constants for that year.
    int year, mo;
    // All rows share 0x2, 0x40000 and 0x100000; the two rows for 2025 add 0x400000.
    unsigned flags;
  } firma_runs[] = {
      {"<FKN>1</FKN><KZ_UML>0</KZ_UML><FL_KUG_KV_FREIW_PFL>on</FL_KUG_KV_FREIW_PFL>"
       "<KUG_BEWILLIGUNG_BIS>01.2025</KUG_BEWILLIGUNG_BIS><RF>000-00</RF>"
       "<VW><VON_M>0</VON_M><SUM_LST>1</SUM_LST><SOL>5</SOL><P_KST>5</P_KST></VW>"
       "<FAMT><ZA>Überweisung</ZA></FAMT><KUG_AUFSTOCKUNG_NETTO>50</KUG_AUFSTOCKUNG_NETTO>"
       "<KUG_STAMMNUMMER>X1</KUG_STAMMNUMMER>"
       "<BG2_LIST><BG2><NR>1</NR><BN>15087927</BN><PIN>5</PIN><UNR>123456789017001</UNR>"
       "<GTS_LIST><GTS><NR>1</NR><BN>15087931</BN><GTS>0100</GTS></GTS></GTS_LIST></BG2>"
       "<BG2><NR>2</NR><BN>15087931</BN><PIN>12345</PIN><UNR>123456789016001</UNR>"
       "<ADR><NAME>BG &lt;Fremd&gt;</NAME></ADR>"
       "<GTS_LIST><GTS><NR>1</NR><BN>15087927</BN><GTS>0100</GTS></GTS></GTS_LIST></BG2>"
       "</BG2_LIST>"
       "<BV_LIST><BV><NR>1</NR><ZA>Überweisung</ZA></BV></BV_LIST>"
       "<KK_LIST><KK><NR>800</NR><BN>98094032</BN><AGKONTO>12345672</AGKONTO>"
       "<ZA>Überweisung</ZA></KK></KK_LIST>"
       "<LA_LIST><LA><LA>37</LA><NAME>steuerfrei</NAME><ATTR_VAL>0</ATTR_VAL></LA></LA_LIST>"
       "<BS_LIST><BS><NR>1</NR><PADR><LKZ>D</LKZ></PADR><ASP><TEL>abc</TEL></ASP></BS></BS_LIST>",
       2022, 6, 0x2 | 0x40000 | 0x100000},
      {"<FKN>1</FKN><FIRMA> Muster Abteilung</FIRMA><BTNR>10812345</BTNR><RF>170-01</RF>"
       "<ADR><STR>X</STR><PLZ>1</PLZ><ORT>M</ORT></ADR><BANK><BANK>x</BANK></BANK>"
       "<BG2_LIST><BG2><NR>3</NR><BN>12345678</BN></BG2></BG2_LIST>",
       2025, 3, 0x2 | 0x40000 | 0x100000 | 0x400000},
      {"<FKN>1</FKN><FIRMA>Max Muster</FIRMA><BTNR>90000000</BTNR><RF>999-99</RF>"
       "<BG2_LIST><BG2><NR>4</NR><BN>15087927</BN><MNR>12</MNR></BG2></BG2_LIST>"
       "<LA_LIST><LA><LA>501</LA></LA></LA_LIST>",
       2025, 12, 0x2 | 0x40000 | 0x100000 | 0x400000},
      {"<FKN>1</FKN><BG2_LIST><BG2><NR>1</NR></BG2><BG2><NR>2</NR><BN>15087927</BN>"
       "<GTS_LIST><GTS><NR>1</NR><BN>15087931</BN><GTS>0100</GTS></GTS></GTS_LIST>"
       "</BG2></BG2_LIST>",
       2010, 3, 0x2 | 0x40000 | 0x100000},
      {"<FKN>1</FKN><BG2_LIST><BG2><NR>1</NR></BG2><BG2><NR>2</NR></BG2></BG2_LIST>", 2008, 3,
       0x2 | 0x40000 | 0x100000},
  };
  for (const FirmaRun &run : firma_runs) {
    const l_xml2_el_firma *firma = env.firma(run.firma);
    // Here the assertion sits in the test body itself, so a null company ends the test before the
    // golden comparison.
    ASSERT_NE(firma, nullptr);
    const mx_const *pc = env.constants(run.year);
    add(keCheckRun("FIRMA", [&](xml2_list **msgs, tev_el_estack *st) {
      return ke_xml_k_mx_firma(msgs, run.flags, firma, banken, "FIRMA", env.kk2(), env.bg(),
                               nullptr, run.year, run.mo, def_la, pc, st);
    }));
  }

  // KE_TEST_DATA_DIR must expand to a string literal, as the file name is joined to it by literal
  // concatenation.
  EXPECT_TRUE(keCheckGolden(KE_TEST_DATA_DIR "/messages.golden", text));
}

}  // namespace
