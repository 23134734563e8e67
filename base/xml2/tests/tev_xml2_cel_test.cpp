/*
 * Reads bank and account-chart lists from text in memory, looks entries up in them, and writes
 * records to a temporary directory to compare the text. The tests share no state: each makes its
 * records with a _new function, lets the reader or writer go through them by a descriptor table,
 * and releases them with the matching _free. Parse and write calls return 0 for success and leave
 * their messages on a TStack.
 */
#include <gtest/gtest.h>

#include <string>

#include "ke_tempdir.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"
#include "xml2_test_records.h"

namespace {

TEST(Xml2Cel, BankLookup) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<TEV_XML2_MAIN LIST_SORT=\"num\">\n"
      "<BANKEN_LIST>"
      "<BANK><BLZ>50010517</BLZ><BIC>INGDDEFFXXX</BIC><BANK>ING</BANK></BANK>"
      "<BANK><BLZ>10010010 </BLZ><BIC>PBNKDEFF100</BIC><BANK>Postbank</BANK></BANK>"
      "<BANK><BLZ>37040044</BLZ><BIC>COBADEFFXXX</BIC><BANK>Commerzbank</BANK></BANK>"
      "</BANKEN_LIST></TEV_XML2_MAIN>\n";
  auto *banks = static_cast<tev_xml2_cel_banken *>(tev_xml2_cel_banken_new(nullptr, nullptr));
  TStack st;
  ASSERT_EQ(tev_xml2_parse_buf(text.data(), static_cast<int>(text.size()), banks,
                               tev_xml2_cel_banken_desc, TEV_XML2_PARSE_FL_LIST_SORT, 0, st),
            0)
      << st.text();
  // Sorted by bank code on reading.
  EXPECT_STREQ(static_cast<tev_xml2_cel_bank *>(banks->bank_list->v)->bank, "Postbank");
  // An eight-character BIC stands for the one ending in XXX: INGDDEFF finds INGDDEFFXXX, but
  // PBNKDEFF does not find PBNKDEFF100. Bank codes must match in full, so 5001051 misses 50010517.
  // by_bic picks the field compared, and a BIC looked up with 0 finds nothing.
  struct Case {
    const char *code;
    int by_bic;
    const char *bank;
  } cases[] = {
      {"INGDDEFF", 1, "ING"},        {"INGDDEFFXXX", 1, "ING"},   {"COBADEFF", 1, "Commerzbank"},
      {"PBNKDEFF", 1, nullptr},      {"PBNKDEFF100", 1, "Postbank"}, {"50010517", 0, "ING"},
      {"10010010", 0, nullptr},  // the stored code has a trailing blank
      {"10010010 ", 0, "Postbank"},  {"5001051", 0, nullptr},     {"INGDDEFF", 0, nullptr},
  };
  for (const Case &c : cases) {
    tev_xml2_cel_bank *b = tev_xml2_cel_banken_lookup(banks, c.code, c.by_bic);
    if (c.bank) {
      ASSERT_NE(b, nullptr) << c.code;
      EXPECT_STREQ(b->bank, c.bank) << c.code;
    } else {
      EXPECT_EQ(b, nullptr) << c.code;
    }
  }
  tev_xml2_cel_banken_free(banks);
}

TEST(Xml2Cel, ChartLookup) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<TEV_XML2_MAIN LIST_SORT=\"num\">\n"
      "<KONTO_LIST><KONTO_LIST_EL><LA>040</LA><KONTO>4120</KONTO></KONTO_LIST_EL>"
      "<KONTO_LIST_EL><LA>1</LA><KONTO>900</KONTO></KONTO_LIST_EL></KONTO_LIST>"
      "<NAME>SKR03</NAME><NAME_KURZ>03</NAME_KURZ></TEV_XML2_MAIN>";
  auto *chart = static_cast<tev_xml2_cel_skr_konten *>(tev_xml2_cel_skr_konten_new(nullptr, nullptr));
  TStack st;
  ASSERT_EQ(tev_xml2_parse_buf(text.data(), static_cast<int>(text.size()), chart,
                               tev_xml2_cel_skr_konten_desc, TEV_XML2_PARSE_FL_LIST_SORT, 0, st),
            0)
      << st.text();
  // The order is by number, not by text: as strings 040 would come before 1, and account 4120
  // would be first.
  EXPECT_STREQ(static_cast<tev_xml2_cel_konto *>(chart->konto_list->v)->konto, "900");
  ASSERT_NE(tev_xml2_cel_skr_konten_lookup(chart, 40), nullptr);
  EXPECT_STREQ(tev_xml2_cel_skr_konten_lookup(chart, 40)->konto, "4120");
  EXPECT_EQ(tev_xml2_cel_skr_konten_lookup(chart, 41), nullptr);
  // The list is written before the two names; an account without LA fails the read.
  KeTempDir dir;
  ASSERT_EQ(tev_xml2_wr(dir.file("c.xml").c_str(), chart, tev_xml2_cel_skr_konten_desc, 0, st), 0);
  std::string out = ke_read_file(dir.file("c.xml"));
  EXPECT_LT(out.find("<KONTO_LIST>"), out.find("<NAME>SKR03</NAME>"));
  tev_xml2_cel_skr_konten_free(chart);
  std::string bad = text;
  // The ten characters cut out are the whole LA element of the second account. The first account
  // keeps its own, so one incomplete entry is enough to fail the read.
  bad.replace(bad.find("<LA>1</LA>"), 10, "");
  chart = static_cast<tev_xml2_cel_skr_konten *>(tev_xml2_cel_skr_konten_new(nullptr, nullptr));
  TStack st2;
  EXPECT_EQ(tev_xml2_parse_buf(bad.data(), static_cast<int>(bad.size()), chart,
                               tev_xml2_cel_skr_konten_desc, 0, 0, st2), 1);
  EXPECT_NE(st2.text().find("missing mandatory element 'LA' in 'KONTO_LIST_EL'"), std::string::npos)
      << st2.text();
  tev_xml2_cel_skr_konten_free(chart);
}

TEST(Xml2Cel, AddressAndHeaderType) {
  struct Holder {
    tev_xml2_cel_adr *adr;
  };
  // A one-row table around the address record: the writer reaches adr through the Holder member
  // named in the row, and the null row ends the table.
  const tev_xml2_el_desc holder_desc[] = {
      TEV_XML2_ROW("ADR", TEV_XML2_EL_RECORD, Holder, adr, tev_xml2_cel_adr_new,
                   tev_xml2_cel_adr_free, tev_xml2_cel_adr_desc, 0, nullptr, nullptr),
      TEV_XML2_NULL_ROW};
  Holder h{static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr))};
  KeTempDir dir;
  TStack st;
  ASSERT_EQ(tev_xml2_wr(dir.file("a.xml").c_str(), &h, holder_desc, 0, st), 0);
  // The record exists but nothing has been put into it, and the writer then leaves its element
  // out. One filled field, below, brings it back with a tab of indent per level and CRLF line
  // ends.
  EXPECT_EQ(ke_read_file(dir.file("a.xml")).find("ADR"), std::string::npos);
  h.adr->email = tev_strdup("a@b.de");
  ASSERT_EQ(tev_xml2_wr(dir.file("a.xml").c_str(), &h, holder_desc, 0, st), 0);
  EXPECT_NE(ke_read_file(dir.file("a.xml")).find("\t<ADR>\r\n\t\t<EMAIL>a@b.de</EMAIL>\r\n\t</ADR>\r\n"),
            std::string::npos);
  tev_xml2_cel_adr_free(h.adr);
  // A file whose root has no TYPE gives an empty type.
  const char *type = tev_xml2_cel_main_get_type(dir.file("a.xml").c_str(), 0, st);
  ASSERT_NE(type, nullptr) << st.text();
  EXPECT_STREQ(type, "");
  // Null is the answer for a file that does not exist, which callers can tell from an empty type.
  EXPECT_EQ(tev_xml2_cel_main_get_type(dir.file("none.xml").c_str(), 0, st), nullptr);
}

}  // namespace
