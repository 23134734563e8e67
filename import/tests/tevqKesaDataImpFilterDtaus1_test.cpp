// The DTAUS1 tagged text: signature, header, employee and turnover blocks,
// field rules, and the customer-number conversion of "kunde_quellmark".

#include <string>

#include "ke_import_rows.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tevqKesaDataImpFilterDtaus1.h"

namespace {

const std::string kDtaus1Sig = "<Id>TEV-DTAUS-01\n";

// An employee block with its turnover lines.
std::string dtaus1Block(const std::string &emp, const std::string &ums) {
  return "<lohn-ze-person>\n" + emp + "\n<lohn-ze-person-umsatz>\n" + ums +
         "</lohn-ze-person-umsatz>\n</lohn-ze-person>\n";
}

}  // namespace

using Dtaus1Import = ImportRowsTest;

TEST_F(Dtaus1Import, HeaderBlocksAndFieldRules) {
  tevqKesaDataImpFilterDtaus1 f(&kesa, st, nullptr);
  const std::string b1 = dtaus1Block("1;20;21;2,5", "100;8,5;;25;K1;T1\n");
  run(f, {
      {"signature followed by text", "<Id>TEV-DTAUS-01 Lohn 03/2025\n" + b1,
       "1[20,21,2,5]{100::8.5:25:K1:T1}"},
      {"amount with two separators", kDtaus1Sig + dtaus1Block("1;;", "100;;1.234,5;;\n"),
       "!no wage type"},
      {"blocks, wage type unpadded",
       kDtaus1Sig + dtaus1Block("1;20;21;2,5", "7;8,5;;25;K1;T1\n200;;1234,5;;;\n"),
       "1[20,21,2,5]{7::8.5:25:K1:T1 200:1234.5::::}"},
      {"header, year 24", kDtaus1Sig + "<cont>100;x;24;3;</cont>\n", "HDR 100/3/2024|"},
      {"header, year 98", kDtaus1Sig + "<cont>100;x;98;3</cont>\n", "HDR 100/3/1998|"},
      {"header, year 2024, quoted", kDtaus1Sig + "<cont>'100';x;2024;'3'</cont>\n",
       "HDR 100/3/2024|"},
      {"header, no closing tag", kDtaus1Sig + "<cont>100;x;25;3\n", "HDR 100/3/2025|"},
      {"short header", kDtaus1Sig + "<cont>\n", "HDR //|"},
      {"header year no number", kDtaus1Sig + "<cont>100;x;2o24;3</cont>\n", "!is no number"},
      {"two employees in two blocks each",
       kDtaus1Sig + dtaus1Block("2;1;1", "100;1;;;\n") + dtaus1Block("2;;;", "100;;5;;\n"),
       "2[1,1,]{100::1:::}|2{100:5::::}"},
      {"turnovers outside blocks ignored",
       kDtaus1Sig + "100;1;;;\n<lohn-ze-person-umsatz>\n100;1;;;\n</lohn-ze-person-umsatz>\n" +
           "<lohn-ze-person>\n3;;\n100;9;;;\n</lohn-ze-person>\n",
       "3"},
      {"block open at the end is dropped",
       kDtaus1Sig + dtaus1Block("1;;", "100;1;;;\n") + "<lohn-ze-person>\n2;;\n", "1{100::1:::}"},
      {"end right after the opening tag", kDtaus1Sig + "<lohn-ze-person>\n",
       "!unexpected end of the file"},
      {"employee block inside one", kDtaus1Sig + "<lohn-ze-person>\n1;;\n<lohn-ze-person>\n",
       "!parse error at line #4"},
      {"closing tag without block", kDtaus1Sig + "</lohn-ze-person>\n", "!parse error at line #2"},
      {"tag inside both blocks",
       kDtaus1Sig + "<lohn-ze-person>\n1;;\n<lohn-ze-person-umsatz>\n<x>\n",
       "!parse error at line #5"},
      {"employee line too short", kDtaus1Sig + "<lohn-ze-person>\n1;2\n", "!parse error at line #3"},
      {"personnel number 0", kDtaus1Sig + "<lohn-ze-person>\n0;;\n", "!out of range"},
      {"personnel number 1000000", kDtaus1Sig + "<lohn-ze-person>\n1000000;;\n", "!out of range"},
      {"turnover too short", kDtaus1Sig + dtaus1Block("1;;", "100;1;;\n"),
       "!parse error at line #5"},
      {"turnover without hours and amount", kDtaus1Sig + dtaus1Block("1;;", "100;;;5;K\n"),
       "!without hours and amount"},
      {"wage type no number", kDtaus1Sig + dtaus1Block("1;;", "1x0;1;;;\n"), "!no wage type"},
      {"hours no number", kDtaus1Sig + dtaus1Block("1;;", "100;1h;;;\n"), "!no wage type"},
      {"no signature", "TEV-DTAUS-01\n", "!no matching signature"},
      {"empty file", "", "!empty file"},
      {"line over the limit", kDtaus1Sig + std::string(600, 'x') + "\n", "!line too long"},
  });
}

TEST_F(Dtaus1Import, CustomerNumbersWithTheModule) {
  for (int pnr : {17, 20}) {
    l_xml2_el_personal *p = company.addEmployee(pnr, "Kunde", "Karl");
    ke_xml_set_text(&p->kunde_quellmark_dorvin_pnr, "8017");
  }
  ke_xml_set_text(&company.employees()[0]->kunde_quellmark_dorvin_pnr, "17");
  // a damaged file whose personnel number is no number: skipped, not fatal
  l_xml2_el_personal *bad = company.addEmployee(21, "Kaputt", "Karl");
  ke_xml_set_text(&bad->kunde_quellmark_dorvin_pnr, "9999");
  ke_xml_set_text(&bad->pnr, "21x");
  writePeriod();
  const std::string bytes = kDtaus1Sig + dtaus1Block("8017;;", "100;1;;;\n") +
                            dtaus1Block("4711;;", "100;2;;;\n") + dtaus1Block("17;;", "") +
                            dtaus1Block("9999;;", "");
  kesa.setModule("kunde_quellmark", true);
  tevqKesaDataImpFilterDtaus1 f(&kesa, st, nullptr);
  run(f, {{"converted", bytes, "000017{100::1:::}|004711{100::2:::}|000001|009999"},
          {"too big for a personnel number", kDtaus1Sig + dtaus1Block("1000000;;", ""),
           "!out of range"}});
  kesa.setModule("kunde_quellmark", false);
  tevqKesaDataImpFilterDtaus1 g(&kesa, st, nullptr);
  run(g, {{"module off", bytes, "8017{100::1:::}|4711{100::2:::}|17|9999"}});
}

TEST_F(Dtaus1Import, WageTypeAsWrittenFindsTheFixedRate) {
  // The file writes wage type 020 as "20": the hourly rate is still the
  // employee's fixed wage type's, not the company's.
  l_xml2_el_firma_la *la = firmaLa("200");
  ASSERT_NE(la, nullptr);
  ke_fixture_set(&la->la, "020");
  ke_fixture_set(&la->std_satz, "14.00");
  l_xml2_el_personal *p = company.employees()[0];
  ke_fixture_add_la2(p, "020", nullptr, nullptr, nullptr);
  xml2_list *n = p->la2_list;
  while (n->next) n = n->next;
  auto *fix = static_cast<l_xml2_el_personal_la2 *>(n->v);
  ke_fixture_set(&fix->std_satz, "15.00");
  ke_fixture_set(&fix->zuschlag, "25");
  writePeriod();
  tevqKesaDataImpFilterDtaus1 f(&kesa, st, nullptr);
  ASSERT_EQ(parse(f, file("la.txt", kDtaus1Sig + dtaus1Block("1;;", "20;8;;;\n"))),
            "1{20::8:::}");
  bool ok = false;
  QString messages;
  ASSERT_EQ(f.validate(ok, messages), 0);
  EXPECT_TRUE(ok) << messages.toStdString();
  EXPECT_EQ(ke_imp_dump(f), "1{20:15.00:8:25::}");
}
