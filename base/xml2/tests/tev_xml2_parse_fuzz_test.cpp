// Inputs found by the fuzz targets of the reader (fuzz/xml2_*): each must give
// an error result, leak nothing and leave the record freeable.

#include <gtest/gtest.h>

#include <string>

#include "tev_xml2_parse.h"
#include "xml2_test_records.h"

namespace {

std::string doc(const std::string &body) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<TEV_XML2_MAIN TYPE=\"T\">\n" + body +
         "</TEV_XML2_MAIN>\n";
}

TEST(Xml2ReaderFuzzFinds, ElementInsideSimpleElementIsRefused) {
  const struct {
    std::string text;
    unsigned flags;
  } cases[] = {
      // The inner element filled the field, the outer one overwrote it (lost text).
      {doc("<NAME>x</NAME><ITEMS><ITEM ID=\"1\"><TEXT>e<TEXT>zwei</TEXT>ins</TEXT></ITEM></ITEMS>"), 0},
      {doc("<NAME>a<NAME>b</NAME>c</NAME>"), 0},
      {doc("<NAME>a<I>1</I></NAME>"), TEV_XML2_PARSE_FL_IGN_UNKNOWN},
      {doc("<NAME>x</NAME><I>1<I>2</I></I>"), 0},
      {doc("<NAME>x</NAME><TAGS><TAG>a<TAG>b</TAG></TAG></TAGS>"), 0},
      {doc("<NAME>x<ADR><CITY>K</CITY></ADR></NAME>"), 0},
  };
  for (const auto &c : cases) {
    for (int chunk : {1, 3, 0}) {
      auto *d = static_cast<t_doc *>(t_doc_new(nullptr, nullptr));
      TStack st;
      EXPECT_EQ(I_tev_xml2_parse_chunked(c.text.data(), static_cast<int>(c.text.size()), chunk, d,
                                         t_doc_desc, c.flags, nullptr, 0, st),
                1)
          << c.text;
      EXPECT_NE(st.text().find("inside the simple element"), std::string::npos) << st.text();
      t_doc_free(d);
    }
  }
}

}  // namespace
