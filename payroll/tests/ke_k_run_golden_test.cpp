// The control check over a whole period, message for message: a company with
// several insurers and a few dozen employees of varied data (insurance and
// person-group keys, tax data, entries and exits, fixed and one-off wage
// types, absences, banks, deleted records, suppressed notices, a new and a
// back calculation), every message of the run (type, code, locator, text,
// in list order) against one golden file. KE_UPDATE_GOLDEN=1 rewrites it.

#include <gtest/gtest.h>

#include <string>

#include "firma_files.h"
#include "ke_check_harness.h"
#include "ke_k_fixture.h"
#include "ke_k_run.h"
#include "ke_run_env.h"
#include "ke_xml_k.h"
#include "ke_xml_k_personal.h"
#include "personal_files.h"
#include "tevqKesaSpool.h"

namespace {

// The content of the company record, without its root element. Insurer 4 has the company's own
// BTNR as its number, 5 has no name and 6 has no number; insurer 9, which some employees name, is
// not in the list at all. The wage types here are 100, 200 and 500 only, so an employee's 110, 300
// or 634 is known from kDefLaKRunGolden alone.
const char kFirmaKRunGolden[] =
    "<FKN>123</FKN><FIRMA>Muster &amp; Söhne GmbH</FIRMA><BTNR>12345678</BTNR><KZ_UML>1</KZ_UML>"
    "<ADR><STR>Hauptstraße 1</STR><PLZ>10115</PLZ><ORT>Berlin</ORT></ADR>"
    "<KK_LIST>"
    "<KK><NR>1</NR><BN>99999901</BN><NAME>Ersatzkasse Süd</NAME></KK>"
    "<KK><NR>2</NR><BN>99999902</BN><NAME>Zweite Kasse</NAME></KK>"
    "<KK><NR>3</NR><BN>99999903</BN><NAME>Dritte Kasse</NAME></KK>"
    "<KK><NR>4</NR><BN>12345678</BN><NAME>Unbekannte Kasse</NAME></KK>"
    "<KK><NR>5</NR><BN>10100099</BN></KK>"
    "<KK><NR>6</NR><NAME>Ohne Nummer</NAME></KK>"
    "</KK_LIST>"
    "<BG2_LIST><BG2><NR>1</NR><BN>15087927</BN><MNR>12</MNR></BG2></BG2_LIST>"
    "<LA_LIST><LA><LA>100</LA><NAME>Gehalt</NAME></LA><LA><LA>200</LA><NAME>Zulage</NAME></LA>"
    "<LA><LA>500</LA><NAME>Prämie</NAME></LA></LA_LIST>"
    "<HIGN_LIST><HIGN><ID>300</ID></HIGN></HIGN_LIST>";

// The wage type definitions that replace those of the environment. 110 names 100 as its base, and
// 500 is left out although the company lists it.
const char kDefLaKRunGolden[] =
    "<LA_LIST>"
    "<LA><LA>75</LA><ATTR_VAL>0</ATTR_VAL></LA>"
    "<LA><LA>100</LA><ATTR_VAL>2</ATTR_VAL></LA>"
    "<LA><LA>110</LA><ATTR_VAL>8192</ATTR_VAL><BASE_LA>100</BASE_LA></LA>"
    "<LA><LA>200</LA><ATTR_VAL>2251799813685248</ATTR_VAL></LA>"
    "<LA><LA>300</LA><ATTR_VAL>65536</ATTR_VAL></LA>"
    "<LA><LA>634</LA><ATTR_VAL>2251799813685248</ATTR_VAL></LA>"
    "</LA_LIST>";

// Both texts go into the XML as they stand, so the caller has to escape them: "9&lt;9&gt;" is read
// back as the wage type 9<9>.
std::string la2KRunGolden(int seqnr, const char *la, const char *betrag) {
  return "<LA><SEQNR>" + std::to_string(seqnr) + "</SEQNR><LA>" + la + "</LA><BETRAG>" + betrag +
         "</BETRAG></LA>";
}

// Parts of an employee record; employee n takes part n % size of each group,
// so that no two employees are alike.
const char *const kPersonParts[] = {
    "<NAME>Meier</NAME><VNAME>Anna</VNAME><SEX>W</SEX><GDAT>15.06.1980</GDAT>"
    "<SVNR>12150680M006</SVNR><ADR><STR>Hauptstr. 1</STR><PLZ>10115</PLZ><ORT>Berlin</ORT></ADR>",
    "<NAME>Schulz &amp; &lt;Söhne&gt;</NAME><VNAME>Bernd</VNAME><SEX>M</SEX>"
    "<GDAT>01.02.1958</GDAT><SVNR>1</SVNR>",
    "<NAME>Öztürk</NAME><VNAME>Ece</VNAME><SEX>m</SEX><GDAT>31.02.2001</GDAT>"
    "<ADR><PLZ>1</PLZ></ADR>",
    "<NAME>Lange</NAME><VNAME>Lea</VNAME><GDAT>12.12.2009</GDAT><NATION>000</NATION>",
    "<VNAME>Nur@Vorname</VNAME><SEX>W</SEX><GDAT>07.07.1947</GDAT><SVNR>12345678A123</SVNR>"
    "<ADR><STR>Weg 2</STR><PLZ>80331</PLZ><ORT>München</ORT></ADR>",
};
// The insurer numbers point into the KK_LIST of kFirmaKRunGolden, except 9, which has no entry
// there. The size of this table, like that of the others, is written as a plain number in
// employeeKRunGolden: a part added here is not used until the divisor there grows, and a part
// removed would let the index run past the end.
const char *const kInsuranceParts[] = {
    "<KK>1</KK><PGRP>101</PGRP><KV>allgemeiner Beitrag</KV><RV>voller Beitrag</RV>"
    "<AV>Arbeitslosenversicherung</AV><PV>Pflegeversicherung</PV><UML>on</UML>"
    "<ANG_TT1_2010>11101</ANG_TT1_2010><ANG_TT2_2010>1111</ANG_TT2_2010>",
    "<KK>2</KK><PGRP>109</PGRP><KV>pauschal</KV><RV>Pauschalbeitrag geringf. Besch.</RV>"
    "<AV>kein Beitrag</AV><PV>kein Beitrag</PV><PFKK>1</PFKK>",
    "<KK>3</KK><PGRP>110</PGRP><KV>kein Beitrag</KV><RV>kein Beitrag</RV>",
    "<KK>9</KK><PGRP>101</PGRP><KV>erhöhter Beitrag</KV><RV>voller Beitrag</RV>"
    "<AV>1/2 Arbeitslosenversicherung</AV><PV>1/2 Pflegeversicherung</PV>",
    "<KK>4</KK><PGRP>102</PGRP><KV>allgemeiner Beitrag</KV><RV>voller Beitrag</RV>"
    "<AV>Arbeitslosenversicherung</AV><PV>Pflegeversicherung</PV><ANG_TT2_2010>9999</ANG_TT2_2010>",
    "<KK>6</KK><PGRP>999</PGRP><KV>Erstattung private Krankenvers.</KV><KZ_GZ>1</KZ_GZ>",
    "<KK>5</KK><PGRP>990</PGRP><KV>freiwillig gesetzl. Versichert.</KV><KV_FREIW>100</KV_FREIW>",
};
const char *const kTaxParts[] = {
    "<STKL>1</STKL><KINDFB>0</KINDFB><STIDNR>86095742719</STIDNR><KZ_ELSTAM>1</KZ_ELSTAM>",
    "<STKL>6</STKL><STIDNR>12345678901</STIDNR>",
    "<STKL>4</STKL><KINDFB>0.5</KINDFB><FAKTOR>0.9</FAKTOR><FAMSTD>Verheiratet</FAMSTD>",
    "<STKL>0</STKL><KZ_VBEZ>on</KZ_VBEZ>",
};
// The dates are set around the period 02/2025: an entry long before it, one within it, one after
// it, an exit within it, an exit in the year before, and an exit that lies before its own entry.
const char *const kDateParts[] = {
    "<EDAT>01.01.2020</EDAT><ST_TAGE>30</ST_TAGE><SV_TAGE>30</SV_TAGE>",
    "<EDAT>10.02.2025</EDAT>",
    "<EDAT>01.03.2025</EDAT>",
    "<EDAT>01.01.2019</EDAT><ADAT>14.02.2025</ADAT><DEUV_REASON>30</DEUV_REASON>",
    "<EDAT>01.01.2019</EDAT><ADAT>31.12.2024</ADAT>",
    "<EDAT>15.05.2024</EDAT><ADAT>01.01.2024</ADAT>",
};

// Payment, wage type and absence data, chosen by n % 9. Remainder 8 falls to the default and gives
// nothing, so employees 8 and 17 have no such lists at all.
std::string listPartKRunGolden(int n) {
  switch (n % 9) {
    case 0:
      return "<ZA>Überweisung</ZA><AUSZ_BANK><IBAN>DE89370400440532013000</IBAN>"
             "<BIC>COBADEFFXXX</BIC></AUSZ_BANK><LA2_LIST>" +
             la2KRunGolden(1, "100", "3000.00") + "</LA2_LIST>";
    case 1:
      // This IBAN differs from that of case 0 in its last digit while the check digits stay 89, so
      // it fails the modulo 97 test. The wage types are a normal one, the definition table's 75
      // written with a leading zero, and one that is no number.
      return "<ZA>Überweisung</ZA><AUSZ_BANK><IBAN>DE89370400440532013001</IBAN></AUSZ_BANK>"
             "<LA2_LIST>" +
             la2KRunGolden(1, "100", "1500.00") + la2KRunGolden(2, "075", "1") +
             la2KRunGolden(3, "9&lt;9&gt;", "1") + "</LA2_LIST>";
    case 2:
      return "<ZA>bar</ZA><UMS_LIST><UMS><LA>110</LA><SEQNR>1</SEQNR><BETRAG>50.00</BETRAG></UMS>"
             "<UMS><LA>634</LA><SEQNR>2</SEQNR><BETRAG>300.00</BETRAG></UMS></UMS_LIST>";
    case 3:
      // One letter or dot per day: the literal has 17 characters and the 11 dots fill it up to the
      // 28 days of February 2025.
      return "<UFZ_LIST><UFZ><YEAR>2025</YEAR><MO>2</MO><DAYS>..vvvv..ff..uuuuu" +
             std::string(11, '.') + "</DAYS></UFZ></UFZ_LIST><LA2_LIST>" +
             la2KRunGolden(1, "100", "2000.00") + "</LA2_LIST>";
    case 4:
      // The number before the colon is the one in the company's BG2_LIST.
      return "<FL_BG>on</FL_BG><BG_GTS>15087927:7</BG_GTS><LA2_LIST>" +
             la2KRunGolden(1, "200", "10.00") + "</LA2_LIST>";
    case 5:
      return "<LA_KOST_LIST><LA_KOST><LA>100</LA><KOST1>1</KOST1><KOST2>1</KOST2></LA_KOST>"
             "</LA_KOST_LIST><LA2_LIST>" +
             la2KRunGolden(1, "100", "40.00") + "</LA2_LIST>";
    case 6:
      // A bank transfer with an old account number only, without an IBAN.
      return "<ZA>Überweisung</ZA><AUSZ_BANK><KONTO>1</KONTO></AUSZ_BANK><KUG_STD>10</KUG_STD>";
    case 7:
      // A negative one-off amount, on the wage type that has no definition.
      return "<UMS_LIST><UMS><LA>500</LA><SEQNR>1</SEQNR><BETRAG>-1.00</BETRAG></UMS></UMS_LIST>"
             "<LA2_LIST>" +
             la2KRunGolden(1, "300", "1") + "</LA2_LIST>";
    default:
      return "";
  }
}

// The divisors 5, 7, 4, 6 and 9 repeat together only after 1260 numbers, so the combinations
// differ. Employee 23, for example, takes the parts 3, 2, 3, 5 and 5, counted from 0. PNR has to
// stay the first element, because the test replaces it by its position.
std::string employeeKRunGolden(int pnr) {
  return "<PNR>" + std::to_string(pnr) + "</PNR>" + kPersonParts[pnr % 5] +
         kInsuranceParts[pnr % 7] + kTaxParts[pnr % 4] + kDateParts[pnr % 6] +
         listPartKRunGolden(pnr);
}

// "TYPE|ID|LOCATOR|TEXT" per message, as stored.
std::string renderKRunGolden(const ke_xml_k *list) {
  std::string out;
  for (const xml2_list *lp = list->msg_list; lp; lp = lp->next) {
    const auto *m = static_cast<const ke_xml_k_msg *>(lp->v);
    // A missing field is written as "(null)", so the golden file tells it from an empty one.
    for (const char *s : {m->type, m->id, m->locator}) {
      out += s ? s : "(null)";
      out += '|';
    }
    out += m->text ? m->text : "(null)";
    out += '\n';
  }
  return out;
}

TEST(KeKRunGolden, PeriodMessagesUnchanged) {
  KeKFixture f;
  ASSERT_TRUE(f.write()) << f.st.text();
  const std::string dir = f.periodDir();
  const int fkn = KeKFixture::kFkn;

  l_xml2_el_firma *pf = f.checks.firma(kFirmaKRunGolden);
  ASSERT_NE(pf, nullptr);
  // The company file belongs to no employee and no month, so these numbers are 0.
  const std::string firmaPath = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
  ASSERT_EQ(saveFirmaXML(pf, firmaPath.c_str(), fkn, f.st), 0) << f.st.text();

  // An ASSERT in here leaves only the lambda: the failure is recorded, but the test goes on with
  // the next file. kind, pnr and mo make up the file name, while the number inside the record
  // comes from inner, so the two can be made to differ.
  auto save = [&](const std::string &inner, int kind, int pnr, int mo, const char *type) {
    l_xml2_el_personal *pp = f.checks.personal(inner);
    ASSERT_NE(pp, nullptr) << inner;
    const std::string path = tevqKesaSpool::fileName(kind, pnr, mo, KeKFixture::kYear, dir.c_str());
    ASSERT_EQ(savePersonalXML(pp, path.c_str(), fkn, type, f.st), 0) << f.st.text();
  };
  constexpr int kVaried = 24;
  // 24 employees are enough for every part of each table, and each case of listPartKRunGolden, to
  // occur at least twice.
  for (int pnr = 1; pnr <= kVaried; ++pnr) save(employeeKRunGolden(pnr), SPOOL_FT_PERSONAL, pnr, 0, nullptr);
  // A deleted record with an exit of the previous year, one without any data.
  save("<PNR>25</PNR><IS_DEL>1</IS_DEL><ADAT>31.12.2024</ADAT><STIDNR>023</STIDNR>",
       SPOOL_FT_PERSONAL, 25, 0, nullptr);
  // With no month given, this and the other current records pass 0; only the recalculations below
  // name one.
  save("<PNR>26</PNR>", SPOOL_FT_PERSONAL, 26, 0, nullptr);
  // Suppressed notices of one employee.
  save(employeeKRunGolden(1).replace(0, 12, "<PNR>27</PNR>") +
           "<HIGN_LIST><HIGN><ID>376</ID></HIGN><HIGN><ID>108</ID></HIGN></HIGN_LIST>",
       SPOOL_FT_PERSONAL, 27, 0, nullptr);
  // A record whose number is not that of its file, and the employee of that
  // number (read later) suppressing a notice the first one got.
  save(employeeKRunGolden(2).replace(0, 12, "<PNR>29</PNR>"), SPOOL_FT_PERSONAL, 28, 0, nullptr);
  // The 12 characters replaced are exactly "<PNR>8</PNR>". This works for one-digit numbers only,
  // as "<PNR>10</PNR>" has 13.
  save(employeeKRunGolden(8).replace(0, 12, "<PNR>29</PNR>") +
           "<HIGN_LIST><HIGN><ID>376</ID></HIGN></HIGN_LIST>",
       SPOOL_FT_PERSONAL, 29, 0, nullptr);
  // A new calculation of January for employee 2 (with its base) and a back
  // calculation of January for employee 3.
  save(employeeKRunGolden(2), SPOOL_FT_PERSONAL_NEU, 2, 1, "KE_PERSONAL_NEU");
  // The base gets the same content as the new calculation, so the two records do not differ in
  // their data.
  save(employeeKRunGolden(2), SPOOL_FT_PERSONAL_BASE, 2, 1, nullptr);
  // The back calculation, unlike the new one, is saved without a base file.
  save(employeeKRunGolden(3), SPOOL_FT_PERSONAL_NACH, 3, 1, "KE_PERSONAL_NACH");

  keKRunEnv env;
  env.base = keRunEnvOf(&f.kesa);
  // Has to follow the assignment of env.base, which would overwrite it.
  env.base.defLa = f.checks.defLa(kDefLaKRunGolden);
  env.flags = KE_K_FL_MX | KE_K_FL_KE8_BANK | KE_K_FL_CURRENT;
  env.constants = f.checks.constants(KeKFixture::kYear);
  env.kk2 = f.checks.kk2();
  env.bv = f.checks.bv();
  env.bg = f.checks.bg();
  // The only bank known is the one whose BLZ 37040044 stands in the IBANs of the cases 0 and 1.
  env.banken = f.checks.banken(
      "<BANKEN_LIST><BANK><BLZ>37040044</BLZ><BIC>COBADEFFXXX</BIC><BANK>Commerzbank</BANK>"
      "</BANK></BANKEN_LIST>");
  ASSERT_NE(env.constants, nullptr);

  ke_xml_k *list = ke_xml_k_new();
  // Only an EXPECT, so that after a failed run the list is still freed and the messages found so
  // far are still compared.
  EXPECT_EQ(keKRun(env, KE_K_MODE_ALL, 0, 0, list, nullptr, f.st), 0) << f.st.text();
  const std::string text = renderKRunGolden(list);
  // The list can go before the comparison, since the rendered text is a copy of its own.
  ke_xml_k_free(list);
  EXPECT_TRUE(keCheckGolden(KE_TEST_DATA_DIR "/k_run_period.golden", text));
}

}  // namespace
