// Fully populated records written as data files and read back: every field
// that the tables write arrives unchanged, sub-records and lists included.

#include <gtest/gtest.h>

#include <string>

#include "ke_tempdir.h"
#include "ke_xml_config.h"
#include "ke_xml_config_module.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_record_fill.h"
#include "tev_crypt_stream.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"

namespace {

// Owns the error stack for one test. The destructor also runs when an ASSERT leaves the test
// early, and the conversion operator lets the object stand wherever the library expects the raw
// pointer.
struct StackRecordRoundtrip {
  tev_el_estack *s = tev_err_new();
  ~StackRecordRoundtrip() { tev_err_free(s); }
  operator tev_el_estack *() { return s; }
  std::string text() {
    char *t = tev_err_join(s, "\n");
    // The joined text is copied so that the library's buffer can be released here; a null result
    // becomes the empty string.
    std::string r = t ? t : "";
    tev_free(t);
    return r;
  }
};

// One document kind under test. The name serves three purposes: file name, seed of the filled
// texts and suffix of the test name, so it has to be unique and made of letters, digits and
// underscores.
struct RoundTripCase {
  const char *name;
  const tev_xml2_el_desc *table;
  tev_xml2_fp_new make;
  tev_xml2_fp_free drop;
  const char *type;  // document type of the header, null without one
};

// Builds the case from the naming pattern of the record code: ke_xml_firma gives the text
// "ke_xml_firma" plus ke_xml_firma_desc, ke_xml_firma_new and ke_xml_firma_free.
#define KE_DOCRecordRoundtrip(T, TYPE) \
  { #T, T##_desc, T##_new, T##_free, TYPE }

// A null type is only allowed for a table without a TEV_XML2_MAIN row, because the type is copied
// whenever that row exists.
const RoundTripCase kDocsRecordRoundtrip[] = {
    KE_DOCRecordRoundtrip(ke_xml_config, "KE_CONFIG"),  KE_DOCRecordRoundtrip(ke_xml_winlist, nullptr),
    KE_DOCRecordRoundtrip(ke_xml_config_user, nullptr), KE_DOCRecordRoundtrip(ke_xml_personal, "KE_PERSONAL"),
    KE_DOCRecordRoundtrip(ke_xml_firma, "KE_FIRMA"),
};

// Returns a filled document that the caller releases with c.drop. The fill helper skips the
// header, so it is created here and stored through the offset of its row, which works for any
// document type.
void *full_document_record_roundtrip(const RoundTripCase &c) {
  void *doc = c.make(nullptr, nullptr);
  ke_test_fill_record(doc, c.table, c.name);
  const tev_xml2_el_desc *head = I_tev_xml2_el_desc_lookup("TEV_XML2_MAIN", c.table, 0);
  if (head) {
    auto *main = static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, nullptr));
    main->type = tev_strdup(c.type);
    *reinterpret_cast<tev_xml2_cel_main **>(static_cast<char *>(doc) + head->offset) = main;
  }
  return doc;
}

class RecordRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RecordRoundTrip, WriteAndReadBackEqual) {
  const RoundTripCase &c = GetParam();
  KeTempDir dir;
  const std::string path = dir.file(std::string(c.name) + ".xml");
  void *doc = full_document_record_roundtrip(c);
  StackRecordRoundtrip st;
  ASSERT_EQ(tev_xml2_wr(path.c_str(), doc, c.table, 0, st), 0) << st.text();

  // Reading goes into a second, new document, so nothing from the first can hide a value that was
  // lost on the way.
  void *back = c.make(nullptr, nullptr);
  ASSERT_EQ(tev_xml2_parse(path.c_str(), back, c.table, 0, 0, st), 0) << st.text();
  // Only written rows are compared: fields flagged as not written were filled in doc but cannot
  // come back from the file.
  EXPECT_EQ(ke_test_record_diff(doc, back, c.table, true), "");
  c.drop(back);
  c.drop(doc);
}

// Written through a cipher stream with an authentication code over all values,
// as the company files are: the employee and company records and the feature
// modules become enciphered blocks, and still read back equal.
TEST_P(RecordRoundTrip, EncipheredWriteAndReadBackEqual) {
  const RoundTripCase &c = GetParam();
  KeTempDir dir;
  const std::string path = dir.file(std::string(c.name) + ".xml");
  // The array has 17 bytes with its terminator; the length 16 passed below leaves the terminator
  // out of the key.
  const char key[] = "0123456789abcdef";
  StackRecordRoundtrip st;
  // Writer and reader need a stream each: the direction is fixed by the flag at creation, and 0
  // selects deciphering. Both get the same key.
  tev_crypt_stream *wr =
      tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_FL_ENCRYPT, st);
  tev_crypt_stream *rd = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, st);
  ASSERT_TRUE(wr && rd) << st.text();
  ASSERT_EQ(tev_crypt_stream_init(wr, key, 16), 0);
  ASSERT_EQ(tev_crypt_stream_init(rd, key, 16), 0);

  void *doc = full_document_record_roundtrip(c);
  // The flag asks for the authentication code over all values; reading below passes the matching
  // parse flag.
  ASSERT_EQ(tev_xml2_wr_crypt(path.c_str(), nullptr, doc, c.table, TEV_XML2_WR_FL_MAC_ALL, wr, st),
            0)
      << st.text();
  const std::string text = ke_read_file(path);
  // Rows flagged for encipherment leave no plain text behind: the whole employee
  // or company record, the members of the feature-module list.
  for (const tev_xml2_el_desc *row = c.table; row->name; ++row) {
    if (!(row->flags & TEV_XML2_FL_CRYPT)) continue;
    // This is the seed the fill helper builds for sub-records and list members. For a list row L
    // of ke_xml_config the members carry "ke_xml_config.L0" and "ke_xml_config.L1", so the prefix
    // "ke_xml_config.L" finds either one if it was left readable. Changing the seed format there
    // would make this search find nothing and pass without testing anything.
    const std::string plain = std::string(c.name) + "." + row->name;
    EXPECT_EQ(text.find(plain), std::string::npos) << row->name << " written in the clear";
  }
  // The loop above checks nothing when no top-level row is flagged, so the cipher mark is asked
  // for separately in every document.
  EXPECT_NE(text.find("CRYPTINFO=\"aes:"), std::string::npos);

  void *back = c.make(nullptr, nullptr);
  ASSERT_EQ(tev_xml2_parse_crypt(path.c_str(), back, c.table, TEV_XML2_PARSE_FL_MAC_ALL, rd, 0, st),
            0)
      << st.text();
  EXPECT_EQ(ke_test_record_diff(doc, back, c.table, true), "");
  c.drop(back);
  c.drop(doc);
  tev_crypt_stream_free(wr);
  tev_crypt_stream_free(rd);
}

// Runs both tests above for each of the five documents, ten tests in all.
INSTANTIATE_TEST_SUITE_P(Documents, RecordRoundTrip, ::testing::ValuesIn(kDocsRecordRoundtrip),
                         [](const auto &info) { return std::string(info.param.name); });

// The configuration as the program fills it: feature modules switched on for
// companies and for all, suppressed messages; and a user's window list.
TEST(ConfigRoundTrip, ModulesMessagesAndWindows) {
  KeTempDir dir;
  auto *cfg = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  cfg->ke_version = tev_strdup("25.0.4");
  cfg->last_user = tev_strdup("ke");
  cfg->fl_in_nav = tev_strdup("1");
  cfg->uuid = tev_strdup("0f0e0d0c");
  // Two companies get the first module by number, while -1 switches the second on for all
  // companies. The checks after reading rely on company 8 not being named here.
  ke_xml_config_module_enable(cfg, 123, "kuerzung_nach_kalendertagen");
  ke_xml_config_module_enable(cfg, 7, "kuerzung_nach_kalendertagen");
  ke_xml_config_module_enable(cfg, -1, "imp_w_mac");
  // The leading zero is deliberate input for the lookup below, which is asked for the number 120.
  for (const char *id : {"16", "0120"}) {
    auto *ci = static_cast<ke_xml_config_cinfo *>(ke_xml_config_cinfo_new(nullptr, nullptr));
    ci->id = tev_strdup(id);
    tev_xml2_el_list_append(&cfg->cinfo_list, ci);
  }
  StackRecordRoundtrip st;
  const std::string path = dir.file("config10.xml");
  ASSERT_EQ(tev_xml2_wr(path.c_str(), cfg, ke_xml_config_desc, 0, st), 0) << st.text();
  auto *back = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  ASSERT_EQ(tev_xml2_parse(path.c_str(), back, ke_xml_config_desc, 0, 0, st), 0) << st.text();
  // Compares every written field; the checks that follow ask the lookup functions on the document
  // that was read, not on the one built here.
  EXPECT_EQ(ke_test_record_diff(cfg, back, ke_xml_config_desc, true), "");
  EXPECT_EQ(ke_xml_config_module_is_active(back, 123, "kuerzung_nach_kalendertagen"), 1);
  EXPECT_EQ(ke_xml_config_module_is_active(back, 8, "kuerzung_nach_kalendertagen"), 0);
  // Company 8 has no entry of its own, so this answer can only come from the -1 entry.
  EXPECT_EQ(ke_xml_config_module_is_active(back, 8, "imp_w_mac"), 1);
  // The number 120 finds the id "0120", so ids are matched by value and not by their spelling.
  ASSERT_TRUE(ke_xml_config_cinfo_find(back->cinfo_list, 120));
  EXPECT_FALSE(ke_xml_config_cinfo_find(back->cinfo_list, 17));
  ke_xml_config_free(back);
  ke_xml_config_free(cfg);

  // Window positions and sizes are held as texts, like the other fields set by hand in this test.
  auto *wl = static_cast<ke_xml_winlist *>(ke_xml_winlist_new(nullptr, nullptr));
  for (const char *name : {"pers", "firma"}) {
    auto *w = static_cast<ke_xml_config_win *>(ke_xml_config_win_new(nullptr, nullptr));
    w->name = tev_strdup(name);
    w->x = tev_strdup("10");
    w->y = tev_strdup("20");
    w->width = tev_strdup("640");
    w->height = tev_strdup("480");
    tev_xml2_el_list_append(&wl->win_list, w);
  }
  const std::string wpath = dir.file("ke.winlist.xml");
  ASSERT_EQ(tev_xml2_wr(wpath.c_str(), wl, ke_xml_winlist_desc, 0, st), 0) << st.text();
  auto *wback = static_cast<ke_xml_winlist *>(ke_xml_winlist_new(nullptr, nullptr));
  ASSERT_EQ(tev_xml2_parse(wpath.c_str(), wback, ke_xml_winlist_desc, 0, 0, st), 0) << st.text();
  EXPECT_EQ(ke_test_record_diff(wl, wback, ke_xml_winlist_desc, true), "");
  EXPECT_EQ(tev_xml2_el_list_count(wback->win_list), 2);
  ke_xml_winlist_free(wback);
  ke_xml_winlist_free(wl);
}

}  // namespace

namespace {

// The company's wage types are the one list a reader sorts when the file names
// a sort: by wage-type number, numerically.
TEST(FirmaRoundTrip, WageTypesSortedByNumberWhenTheFileAsks) {
  KeTempDir dir;
  auto *doc = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, nullptr));
  doc->tev_xml2_main = static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, nullptr));
  doc->tev_xml2_main->type = tev_strdup("KE_FIRMA");
  // Sorting takes two things: this entry in the file's header and the list-sort flag given to the
  // parser below.
  doc->tev_xml2_main->list_sort = tev_strdup("num");
  doc->firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  doc->firma->fkn = tev_strdup("000123");
  // Both lists get the same values in the same order, so a difference after reading comes from the
  // list and not from the data. As numbers the order is 30, 31, 200, 1000; sorted as text it would
  // be 030, 1000, 200, 31, which tells the two kinds of sort apart.
  for (const char *la : {"200", "030", "1000", "31"}) {
    auto *p = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
    p->la = tev_strdup(la);
    tev_xml2_el_list_append(&doc->firma->la_list, p);
    auto *k = static_cast<l_xml2_el_firma_kost *>(l_xml2_el_firma_kost_new(nullptr, nullptr));
    k->kost = tev_strdup(la);
    tev_xml2_el_list_append(&doc->firma->kost_list, k);
  }
  StackRecordRoundtrip st;
  const std::string path = dir.file("firma.xml");
  ASSERT_EQ(tev_xml2_wr(path.c_str(), doc, ke_xml_firma_desc, 0, st), 0) << st.text();
  auto *back = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, nullptr));
  ASSERT_EQ(
      tev_xml2_parse(path.c_str(), back, ke_xml_firma_desc, TEV_XML2_PARSE_FL_LIST_SORT, 0, st), 0)
      << st.text();
  // Each list is flattened into one string with a blank after each value, so a single comparison
  // covers order, count and spelling, including the zero kept in "030".
  std::string las, kosts;
  for (xml2_list *l = back->firma->la_list; l; l = l->next)
    las += std::string(static_cast<l_xml2_el_firma_la *>(l->v)->la) + " ";
  for (xml2_list *l = back->firma->kost_list; l; l = l->next)
    kosts += std::string(static_cast<l_xml2_el_firma_kost *>(l->v)->kost) + " ";
  EXPECT_EQ(las, "030 31 200 1000 ");
  EXPECT_EQ(kosts, "200 030 1000 31 ");  // other lists keep the file's order
  ke_xml_firma_free(back);
  ke_xml_firma_free(doc);
}

}  // namespace
