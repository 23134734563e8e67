// The check messages exported as "ke_fehler.xml" and read back.

#include <string>

#include <gtest/gtest.h>

#include "ke_fixture_company.h"
#include "ke_k_export.h"
#include "ke_tempdir.h"
#include "ke_xml_k.h"
#include "tev_xml2_parse.h"

namespace {

// The calls pass no employee number as such: the first argument after the type is the message
// code, and the 17 read back as exp_pnr appears only in the locator step PERSONAL#17. The FIRMA
// locator has no such step, so its message comes back without a number.
TEST(KeKExport, EmployeeNumbersAndReadBack) {
  ke_xml_k *list = ke_xml_k_new();
  ke_xml_k_msg_add(&list->msg_list, "W", "7", "PERSONAL>PERSONAL#17>ADR>PLZ", "@PLZ@ fehlt");
  ke_xml_k_msg_add(&list->msg_list, "d", nullptr, "PERSONAL>PERSONAL#17", "Personal @17@ A, B");
  ke_xml_k_msg_add(&list->msg_list, "F", "26", "FIRMA>FAMT>STNR", "Steuernummer <fehlt> & mehr");
  KeTempDir dir;
  KeFixtureStack st;
  std::string path = dir.file("ke_fehler.xml");
  ASSERT_EQ(keKExport(list, path.c_str(), st), 0) << st.text();
  ke_xml_k_free(list);
  std::string xml = ke_read_file(path);
  // xmllint judges the file independently of the parser used below; the third text, with its angle
  // brackets and ampersand, is well-formed only if escaped.
  EXPECT_EQ(ke_run("xmllint --noout " + path), 0);
  auto *back = static_cast<ke_xml_k *>(ke_xml_k_new());
  ASSERT_EQ(tev_xml2_parse_buf(xml.data(), static_cast<int>(xml.size()), back, ke_xml_k_desc, 0, 0, st), 0)
      << st.text();
  std::string got;
  for (xml2_list *lp = back->msg_list; lp; lp = lp->next) {
    auto *m = static_cast<ke_xml_k_msg *>(lp->v);
    got += std::string(m->type) + ":" + (m->exp_pnr ? m->exp_pnr : "-") + ":" + (m->text ? m->text : "") + "|";
  }
  // Entries read type:employee number:text, in the order added, with "-" for a missing number.
  EXPECT_EQ(got, "W:17:@PLZ@ fehlt|d:17:Personal @17@ A, B|F:-:Steuernummer <fehlt> & mehr|");
  EXPECT_EQ(xml.find("LINK_ID"), std::string::npos);
  ke_xml_k_free(back);
}

}  // namespace
