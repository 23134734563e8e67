// Every mandatory text of every document the program writes, left empty or
// not set (as an import line without the field, or a record made in code,
// leaves it), is written and reads back as an empty text, plain and
// enciphered with the authentication code over all values: no such record
// makes its own file unreadable. (A list member that holds nothing but such
// texts holds no data and is left out, as every member without data.)

#include <gtest/gtest.h>

#include <string>

#include "globals.h"
#include "globals_company.h"
#include "ke_tempdir.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_keyring.h"
#include "ke_xml_kk.h"
#include "ke_xml_listpack.h"
#include "ke_xml_note.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_record_fill.h"
#include "ke_xml_ret.h"
#include "ke_xml_user.h"
#include "tev_crypt_stream.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"

namespace {

struct MandatoryDoc {
  const char *name;
  const tev_xml2_el_desc *table;
  tev_xml2_fp_new make;
  tev_xml2_fp_free drop;
};

#define KE_MANDATORY_DOC(T) \
  { #T, T##_desc, T##_new, T##_free }

const MandatoryDoc kMandatoryDocs[] = {
    KE_MANDATORY_DOC(ke_xml_config),   KE_MANDATORY_DOC(ke_xml_personal),
    KE_MANDATORY_DOC(ke_xml_firma),    KE_MANDATORY_DOC(ke_xml_keyring),
    KE_MANDATORY_DOC(ke_xml_user),     KE_MANDATORY_DOC(ke_xml_listpack),
    KE_MANDATORY_DOC(ke_xml_note),     KE_MANDATORY_DOC(ke_xml_pack),
    KE_MANDATORY_DOC(ke_xml_ret),      KE_MANDATORY_DOC(ke_xml_kk),
    KE_MANDATORY_DOC(ke_xml_famt),     KE_MANDATORY_DOC(ke_xml_plz),
    KE_MANDATORY_DOC(ke_xml_def_la),
};

char *&mandatory_field(void *record, const tev_xml2_el_desc *row) {
  return *reinterpret_cast<char **>(static_cast<char *>(record) + row->offset);
}
void *mandatory_sub(const void *record, const tev_xml2_el_desc *row) {
  return *reinterpret_cast<void *const *>(static_cast<const char *>(record) + row->offset);
}

// Empties every mandatory text below record, every other one left unset;
// returns how many.
int blank_mandatory(void *record, const tev_xml2_el_desc *table) {
  int n = 0;
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (row->type == TEV_XML2_EL_STRING && (row->flags & TEV_XML2_FL_MANDATORY)) {
      char *&f = mandatory_field(record, row);
      tev_free(f);
      f = n % 2 ? nullptr : tev_strdup("");
      ++n;
    } else if (row->type == TEV_XML2_EL_RECORD && std::string(row->name) != "TEV_XML2_MAIN") {
      if (void *sub = mandatory_sub(record, row)) n += blank_mandatory(sub, row->sub_table);
    } else if (row->type == TEV_XML2_EL_LIST) {
      for (auto *l = static_cast<xml2_list *>(mandatory_sub(record, row)); l; l = l->next)
        n += blank_mandatory(l->v, row->sub_table);
    }
  }
  return n;
}

// The path of the first mandatory text below record that is not there or
// not empty; "" when all are empty texts.
std::string unblanked(const void *record, const tev_xml2_el_desc *table, const std::string &path) {
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    const std::string at = path + ">" + row->name;
    if (row->type == TEV_XML2_EL_STRING && (row->flags & TEV_XML2_FL_MANDATORY)) {
      const char *s = mandatory_field(const_cast<void *>(record), row);
      if (!s || *s) return at + (s ? " holds '" + std::string(s) + "'" : " is missing");
    } else if (row->type == TEV_XML2_EL_RECORD && std::string(row->name) != "TEV_XML2_MAIN") {
      if (const void *sub = mandatory_sub(record, row)) {
        const std::string d = unblanked(sub, row->sub_table, at);
        if (!d.empty()) return d;
      }
    } else if (row->type == TEV_XML2_EL_LIST) {
      for (auto *l = static_cast<xml2_list *>(mandatory_sub(record, row)); l; l = l->next) {
        const std::string d = unblanked(l->v, row->sub_table, at);
        if (!d.empty()) return d;
      }
    }
  }
  return "";
}

struct MandatoryStream {
  tev_crypt_stream *cs;
  explicit MandatoryStream(bool encrypt, tev_el_estack *st) {
    cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES,
                              TEV_CRYPT_STREAM_FL_KEYGEN |
                                  (encrypt ? TEV_CRYPT_STREAM_FL_ENCRYPT : 0u),
                              st);
    tev_crypt_stream_init(cs, tev_crypt_stream_keygen_ascii2key("0f1e2d3c4b5a69788796a5b4c3d2e1f0", st),
                          16);
  }
  ~MandatoryStream() { tev_crypt_stream_free(cs); }
};

std::string mandatory_errors(tev_el_estack *st) {
  char *t = tev_err_join(st, "\n");
  std::string r = t ? t : "";
  tev_free(t);
  return r;
}

class MandatoryText : public ::testing::TestWithParam<MandatoryDoc> {};

TEST_P(MandatoryText, EmptyOrUnsetReadsBackEmpty) {
  const MandatoryDoc &c = GetParam();
  KeTempDir dir;
  const std::string path = dir.file("doc.xml");
  void *doc = c.make(nullptr, nullptr);
  ke_test_fill_record(doc, c.table, c.name);
  ASSERT_GT(blank_mandatory(doc, c.table), 0) << c.name;
  for (bool enciphered : {false, true}) {
    tev_el_estack *st = tev_err_new();
    int rc;
    {
      MandatoryStream wr(true, st);
      rc = enciphered ? tev_xml2_wr_crypt(path.c_str(), nullptr, doc, c.table,
                                          TEV_XML2_WR_FL_MAC_ALL, wr.cs, st)
                      : tev_xml2_wr(path.c_str(), doc, c.table, 0, st);
    }
    ASSERT_EQ(rc, 0) << c.name << "\n" << mandatory_errors(st);
    void *back = c.make(nullptr, nullptr);
    {
      MandatoryStream rd(false, st);
      rc = enciphered ? tev_xml2_parse_crypt(path.c_str(), back, c.table,
                                             TEV_XML2_PARSE_FL_MAC_ALL, rd.cs, 0, st)
                      : tev_xml2_parse(path.c_str(), back, c.table, 0, 0, st);
    }
    EXPECT_EQ(rc, 0) << c.name << (enciphered ? " enciphered" : " plain") << "\n"
                     << mandatory_errors(st);
    EXPECT_EQ(unblanked(back, c.table, c.name), "") << (enciphered ? "enciphered" : "plain");
    c.drop(back);
    tev_err_free(st);
  }
  c.drop(doc);
}

INSTANTIATE_TEST_SUITE_P(EveryDocument, MandatoryText, ::testing::ValuesIn(kMandatoryDocs),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
