// Fully populated documents written as data files: the configuration, the
// window list, an employee and a company.

#include <gtest/gtest.h>

#include <string>

#include "ke_tempdir.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_record_fill.h"
#include "tev_xml2_wr.h"

namespace {

struct Stack {
  tev_el_estack *s = tev_err_new();
  ~Stack() { tev_err_free(s); }
  operator tev_el_estack *() { return s; }
  std::string text() {
    char *t = tev_err_join(s, "\n");
    std::string r = t ? t : "";
    tev_free(t);
    return r;
  }
};

struct DocCase {
  const char *name;
  const tev_xml2_el_desc *table;
  tev_xml2_fp_new make;
  tev_xml2_fp_free drop;
  const char *type;  // document type of the header, null without one
};

#define KE_DOC(T, TYPE) \
  { #T, T##_desc, T##_new, T##_free, TYPE }

const DocCase kDocs[] = {
    KE_DOC(ke_xml_config, "KE_CONFIG"),
    KE_DOC(ke_xml_winlist, nullptr),  // the window list carries no header
    KE_DOC(ke_xml_personal, "KE_PERSONAL"),
    KE_DOC(ke_xml_firma, "KE_FIRMA"),
};

// A fully populated document (every list with two members) with its header.
void *full_document(const DocCase &c) {
  void *doc = c.make(nullptr, nullptr);
  ke_test_fill_record(doc, c.table, c.name);
  const tev_xml2_el_desc *head = I_tev_xml2_el_desc_lookup("TEV_XML2_MAIN", c.table, 0);
  if (head) {
    auto *main = static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, nullptr));
    main->type = tev_strdup(c.type);
    main->module = tev_strdup("ke");
    *reinterpret_cast<tev_xml2_cel_main **>(static_cast<char *>(doc) + head->offset) = main;
  }
  return doc;
}

class DocumentFile : public ::testing::TestWithParam<DocCase> {};

TEST_P(DocumentFile, WrittenFileIsWellFormed) {
  const DocCase &c = GetParam();
  KeTempDir dir;
  const std::string path = dir.file(std::string(c.name) + ".xml");
  void *doc = full_document(c);
  Stack st;
  ASSERT_EQ(tev_xml2_wr(path.c_str(), doc, c.table, 0, st), 0) << st.text();
  std::string out;
  EXPECT_EQ(ke_run("xmllint --noout '" + path + "' 2>&1", &out), 0) << out;
  const std::string text = ke_read_file(path);
  if (c.type) {
    EXPECT_NE(text.find(std::string("TYPE=\"") + c.type + "\""), std::string::npos);
  }
  // Latin-1 texts stay Latin-1 bytes; markup characters are escaped.
  EXPECT_NE(text.find("\xe4\xf6\xfc\xdf &lt;&amp;&gt;"), std::string::npos);
  c.drop(doc);
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentFile, ::testing::ValuesIn(kDocs),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
