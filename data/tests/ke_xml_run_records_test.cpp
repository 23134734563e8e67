// The smaller documents: run results, default wage types, activity keys,
// import definitions, the update index and the insurer view, with the
// lookups and the wage-input-list code.

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "data_access_fixture.h"
#include "globals_company.h"
#include "ke_tempdir.h"
#include "ke_xml_angtt.h"
#include "ke_xml_import.h"
#include "ke_xml_ke_update.h"
#include "ke_xml_kk.h"
#include "ke_xml_lv_pos_kz.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_record_fill.h"
#include "ke_xml_ret.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"

namespace {

// One document kind for the write-and-read test. There is no header type here, since these
// documents are written without a header record being set.
struct DocCaseRunRecords {
  const char *name;
  const tev_xml2_el_desc *table;
  tev_xml2_fp_new make;
  tev_xml2_fp_free drop;
};

// Pastes the suffixes _desc, _new and _free to the type name, so a type fits only if its table and
// functions follow that pattern.
#define KE_DOCRunRecords(T) {#T, T##_desc, T##_new, T##_free}

const DocCaseRunRecords kDocsRunRecords[] = {
    KE_DOCRunRecords(ke_xml_ret),    KE_DOCRunRecords(ke_xml_def_la),   KE_DOCRunRecords(ke_xml_angtt),
    KE_DOCRunRecords(ke_xml_import), KE_DOCRunRecords(ke_xml_kk),       KE_DOCRunRecords(ke_xml_pack),
    {"ke_xml_ke_update", ke_xml_ke_update_desc, ke_xml_ke_update_new, ke_xml_ke_update_free},
};

class SmallDocuments : public ::testing::TestWithParam<DocCaseRunRecords> {};

// Every document goes through the same steps: fill by table, write, read into a new record,
// compare. A field added to one of these tables is covered without a change here, as long as the
// fill helper knows its type.
TEST_P(SmallDocuments, WriteAndReadBackEqual) {
  const DocCaseRunRecords &c = GetParam();
  KeTempDir dir;
  TestStack st;
  void *doc = c.make(nullptr, nullptr);
  ke_test_fill_record(doc, c.table, c.name);
  std::string path = dir.file("doc.xml");
  ASSERT_EQ(tev_xml2_wr(path.c_str(), doc, c.table, 0, st.s), 0) << st.text();
  void *back = c.make(nullptr, nullptr);
  ASSERT_EQ(tev_xml2_parse(path.c_str(), back, c.table, 0, 0, st.s), 0) << st.text();
  // Rows that are never written are left out, as they hold values in doc and nothing in back.
  EXPECT_EQ(ke_test_record_diff(doc, back, c.table, true), "");
  c.drop(doc);
  c.drop(back);
}

INSTANTIATE_TEST_SUITE_P(Records, SmallDocuments, ::testing::ValuesIn(kDocsRunRecords),
                         [](const auto &info) { return std::string(info.param.name); });

// The element order in the file comes from the table and not from the order of assignment; jahr is
// set first here on purpose.
TEST(RunResults, InsurerNumberWrittenBeforeTheYear) {
  KeTempDir dir;
  TestStack st;
  auto *ret = static_cast<ke_xml_ret *>(ke_xml_ret_new(nullptr, nullptr));
  auto *bg = static_cast<ke_xml_ret_bg *>(ke_xml_ret_bg_new(nullptr, nullptr));
  bg->jahr = tev_strdup("2025");
  bg->bn = tev_strdup("12345678");
  tev_xml2_el_list_append(&ret->bg_list, bg);
  std::string path = dir.file("ret.xml");
  ASSERT_EQ(tev_xml2_wr(path.c_str(), ret, ke_xml_ret_desc, 0, st.s), 0) << st.text();
  std::string text = ke_read_file(path);
  EXPECT_LT(text.find("<BN>12345678</BN>"), text.find("<JAHR>2025</JAHR>"));
  ke_xml_ret_free(ret);
}

// The input holds NB elements inside NB_LIST. They have to arrive in nb_lsum_list, so that code
// working on the package sees one list whichever form the file had, and writing then uses the
// NB_LSUM form.
TEST(RunPackage, OlderRecalculationListReadIntoTheSameListAndWrittenAsNbLsum) {
  KeTempDir dir;
  TestStack st;
  std::string in = dir.file("in.xml");
  ke_write_file(in,
                "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                "<TEV_XML2_MAIN TEV_XML_RELEASE=\"3.0\" TYPE=\"KE_PACK\">\n"
                "<NB_LIST><NB><PNR>7</PNR><MO>3</MO><TYPE>pa</TYPE></NB></NB_LIST>\n"
                "</TEV_XML2_MAIN>\n");
  auto *pack = static_cast<ke_xml_pack *>(ke_xml_pack_new(nullptr, nullptr));
  ASSERT_EQ(tev_xml2_parse(in.c_str(), pack, ke_xml_pack_desc, 0, 0, st.s), 0) << st.text();
  ASSERT_EQ(tev_xml2_el_list_count(pack->nb_lsum_list), 1);
  std::string out = dir.file("out.xml");
  ASSERT_EQ(tev_xml2_wr(out.c_str(), pack, ke_xml_pack_desc, 0, st.s), 0) << st.text();
  std::string text = ke_read_file(out);
  EXPECT_NE(text.find("<NB_LSUM>"), std::string::npos);
  // The closing bracket matters: "<NB>" matches neither "<NB_LSUM>" nor "<NB_LIST>".
  EXPECT_EQ(text.find("<NB>"), std::string::npos);
  ke_xml_pack_free(pack);
}

// Covers the life of an index: fields set in memory stay out of the file, a reset empties the list
// but leaves the index itself to be freed, and a loaded index has its local path worked out anew
// from the file name.
TEST(UpdateIndex, MemoryOnlyFieldsNeverWritten) {
  KeTempDir dir;
  TestStack st;
  auto *idx = static_cast<ke_xml_ke_update *>(ke_xml_ke_update_new(nullptr, nullptr));
  idx->version = tev_strdup("25.0.4");
  auto *f = static_cast<ke_xml_ke_update_file *>(ke_xml_ke_update_file_new(nullptr, nullptr));
  f->fname = tev_strdup("bin/kesa_online25.gz");
  f->fl_upd = tev_strdup("1");
  f->local_fname = tev_strdup("/opt/kesa/bin/kesa_online25");
  tev_xml2_el_list_append(&idx->file_list, f);
  std::string path = dir.file(".index.xml");
  ASSERT_EQ(tev_xml2_wr(path.c_str(), idx, ke_xml_ke_update_desc, 0, st.s), 0) << st.text();
  std::string text = ke_read_file(path);
  // Searched without brackets, so the name would be found as an element and as an attribute.
  EXPECT_EQ(text.find("FL_UPD"), std::string::npos);
  EXPECT_EQ(text.find("LOCAL_FNAME"), std::string::npos);
  ke_xml_ke_update_reset(idx);
  EXPECT_EQ(idx->file_list, nullptr);
  ke_xml_ke_update_free(idx);

  ke_xml_ke_update *back = ke_xml_ke_update_load(path.c_str(), st.s);
  ASSERT_NE(back, nullptr) << st.text();
  auto *bf = static_cast<ke_xml_ke_update_file *>(back->file_list->v);
  // The file did not carry the local path, so it is derived here: "bin/kesa_online25.gz" goes
  // below the program folder and loses its ".gz". The text is compared before the index is freed.
  const char *local = ke_xml_ke_update_file_local_fname(bf, "/opt/kesa", "/srv/dat", st.s);
  ASSERT_NE(local, nullptr);
  EXPECT_STREQ(local, "/opt/kesa/bin/kesa_online25");
  ke_xml_ke_update_free(back);
}

// Pins down which names an index may carry. Accepted are relative paths with forward slashes whose
// parts are neither empty nor "." or "..". Refused are absolute paths, backslashes, a drive
// prefix, a line break, and names with nothing left after the folder or before the suffix: "a.gz"
// passes, ".gz" does not.
TEST(UpdateIndex, NamesStayInsideTheirFolder) {
  struct {
    const char *name;
    int valid;
  } cases[] = {
      {"bin/kesa_online25", 1}, {"data/etc/kk15.xml.gz", 1}, {"a.gz", 1},
      {"", 0},                  {"/etc/passwd", 0},          {"../x", 0},
      {"bin/../../x", 0},       {"data/../x", 0},            {"data/", 0},
      {"bin\\x.exe", 0},        {"bin//x", 0},               {"./x", 0},
      {"C:/x", 0},              {"x\ny", 0},                 {".gz", 0},
  };
  for (const auto &c : cases) EXPECT_EQ(ke_xml_ke_update_fname_valid(c.name), c.valid) << c.name;

  KeTempDir dir;
  TestStack st;
  std::string path = dir.file(".index.xml");
  ke_write_file(path,
                "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                "<TEV_XML2_MAIN TEV_XML_RELEASE=\"3.0\" ANY=\"ignored\"><VERSION>1</VERSION>"
                "<FILE_LIST><FILE_LIST_EL><FNAME>bin/ok</FNAME></FILE_LIST_EL>"
                "<FILE_LIST_EL><FNAME>data/../../evil</FNAME></FILE_LIST_EL></FILE_LIST>"
                "</TEV_XML2_MAIN>\n");
  // One bad name rejects the whole index, although the first entry, bin/ok, is valid. The message
  // shows that the load failed on the name and not earlier in the parser.
  EXPECT_EQ(ke_xml_ke_update_load(path.c_str(), st.s), nullptr);
  EXPECT_NE(st.text().find("invalid file name"), std::string::npos);
}

TEST(UpdateIndex, OverlongNamesAreRefusedAndLongPathsBuilt) {
  // A name of a downloaded index once ended the program when its local path
  // was formatted into a fixed buffer: overlong names are refused, and the
  // path of an accepted name is built whatever its length.
  const std::string part(255, 'a');
  // 255 + 1 + 255 = 511 characters. The cases below accept this length and refuse 513, and they
  // accept a part of 255 characters and refuse one of 256.
  const std::string longest = part + "/" + part;  // 511 characters
  const std::string overlong(2000, 'x');
  struct {
    std::string name;
    int valid;
  } cases[] = {
      {longest, 1},         {longest + "/b", 0}, {part + "b", 0},
      {"data/" + part, 1},  {overlong, 0},       {"bin/" + overlong + ".gz", 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ke_xml_ke_update_fname_valid(c.name.c_str()), c.valid) << c.name.size();

  TestStack st;
  auto *f = static_cast<ke_xml_ke_update_file *>(ke_xml_ke_update_file_new(nullptr, nullptr));
  // Set directly, without the loader, to show that building the local path checks the name itself
  // and does not rely on an earlier check.
  f->fname = tev_strdup(overlong.c_str());
  EXPECT_EQ(ke_xml_ke_update_file_local_fname(f, "/opt/kesa", "/srv/dat", st.s), nullptr);
  EXPECT_NE(st.text().find("invalid file name"), std::string::npos);
  // Without this the message of the refused name would still be on the stack, and the last check
  // of this test would pass even if the load reported nothing.
  tev_err_clear(st.s);

  // A long program folder and the longest name make a path past 1,024 bytes.
  const std::string program_dir = "/opt/" + std::string(600, 'p');
  // The overlong name has to be released before the pointer is replaced, because the record is the
  // only one holding it.
  tev_free(f->fname);
  f->fname = tev_strdup(longest.c_str());
  const char *local = ke_xml_ke_update_file_local_fname(f, program_dir.c_str(), "/srv/dat", st.s);
  ASSERT_NE(local, nullptr) << st.text();
  EXPECT_EQ(std::string(local), program_dir + "/" + longest);
  ke_xml_ke_update_file_free(f);

  KeTempDir dir;
  std::string path = dir.file(".index.xml");
  ke_write_file(path, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                      "<TEV_XML2_MAIN TEV_XML_RELEASE=\"3.0\"><VERSION>1</VERSION><FILE_LIST>"
                      "<FILE_LIST_EL><FNAME>bin/" + overlong + "</FNAME></FILE_LIST_EL>"
                      "</FILE_LIST></TEV_XML2_MAIN>\n");
  EXPECT_EQ(ke_xml_ke_update_load(path.c_str(), st.s), nullptr);
  EXPECT_NE(st.text().find("invalid file name"), std::string::npos);
}

// A leading "data/" is replaced by the data folder and a trailing ".gz" is dropped, both in any
// letter case; other names go below the program folder with their first part kept. The prefix
// includes its slash, so "datax/y" is an ordinary name and ends up in /opt/kesa/datax/y.
TEST(UpdateIndex, PrefixAndSuffixInAnyLetterCase) {
  struct {
    const char *name;
    const char *local;
  } cases[] = {
      {"DATA/etc/kk15.xml.GZ", "/srv/dat/etc/kk15.xml"},
      {"Data/doc/a.pdf.Gz", "/srv/dat/doc/a.pdf"},
      {"data/etc/kk15.xml", "/srv/dat/etc/kk15.xml"},
      {"bin/kesa_online25.gz", "/opt/kesa/bin/kesa_online25"},
      {"datax/y", "/opt/kesa/datax/y"},
  };
  TestStack st;
  for (const auto &c : cases) {
    // The record lives on the stack and its name points at a literal, so it must not be given to
    // the record's free function.
    ke_xml_ke_update_file f{};
    f.fname = const_cast<char *>(c.name);
    const char *local = ke_xml_ke_update_file_local_fname(&f, "/opt/kesa", "/srv/dat", st.s);
    ASSERT_NE(local, nullptr) << c.name << st.text();
    EXPECT_STREQ(local, c.local) << c.name;
  }
  // The validity check has to ignore case in the same way; otherwise "DATA/" would pass as a name
  // although nothing remains once the prefix is taken off.
  EXPECT_EQ(ke_xml_ke_update_fname_valid("DATA/"), 0);
  EXPECT_EQ(ke_xml_ke_update_fname_valid(".GZ"), 0);
}

// A missing file and an unreadable one both load as null. Callers tell them apart by nodata: 1
// with no message when there is no file, 0 with a message when reading failed.
TEST(ImportDefinitions, MissingUnreadableAndWrittenAsInfo) {
  KeTempDir dir;
  TestStack st;
  // Starts at a value that neither outcome uses, so the check proves that the call set it.
  int nodata = -1;
  EXPECT_EQ(ke_xml_import_load(dir.file("import.xml").c_str(), &nodata, st.s), nullptr);
  EXPECT_EQ(nodata, 1);
  EXPECT_EQ(st.count(), 0);

  // A folder in place of the file: it opens but cannot be read.
  std::string folder = dir.file("folder.xml");
  mkdir(folder.c_str(), 0700);
  EXPECT_EQ(ke_xml_import_load(folder.c_str(), &nodata, st.s), nullptr);
  EXPECT_EQ(nodata, 0);
  EXPECT_GT(st.count(), 0);
  // Drops the expected messages so that later failures print only their own.
  tev_err_clear(st.s);

  auto *imp = static_cast<ke_xml_import *>(ke_xml_import_new(nullptr, nullptr));
  imp->div = tev_strdup(";");
  imp->tev_xml2_main = static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, nullptr));
  // A wrong type is set on purpose: writing has to replace it, and the file read back carries
  // "KE_INFO".
  imp->tev_xml2_main->type = tev_strdup("OTHER");
  auto *fld = static_cast<ke_xml_import_field *>(ke_xml_import_field_new(nullptr, nullptr));
  fld->imp = tev_strdup("Nachname");
  fld->ke = tev_strdup("NAME");
  tev_xml2_el_list_append(&imp->field_list, fld);
  // The same path that was missing at the start of the test, now with a file behind it.
  std::string path = dir.file("import.xml");
  ASSERT_EQ(ke_xml_import_wr(path.c_str(), imp, st.s), 0) << st.text();
  ke_xml_import_free(imp);
  ke_xml_import *back = ke_xml_import_load(path.c_str(), &nodata, st.s);
  ASSERT_NE(back, nullptr) << st.text();
  EXPECT_STREQ(back->tev_xml2_main->type, "KE_INFO");
  EXPECT_STREQ(back->div, ";");
  EXPECT_STREQ(static_cast<ke_xml_import_field *>(back->field_list->v)->ke, "NAME");
  ke_xml_import_free(back);
}

// Appends an entry to the end of the list and returns it for pointer comparison. The list holds
// the entry, so the pointer is good only until the list's owner is freed. A null from makes an
// entry without a start date.
ke_xml_kk_sa *add_sa(ke_xml_kk_el *kk, const char *seqnr, const char *from) {
  auto *sa = static_cast<ke_xml_kk_sa *>(ke_xml_kk_sa_new(nullptr, nullptr));
  sa->seqnr = tev_strdup(seqnr);
  sa->valid_from = from ? tev_strdup(from) : nullptr;
  tev_xml2_el_list_append(&kk->sa_list, sa);
  return sa;
}

TEST(InsurerView, FindAndRatesValidInAMonth) {
  auto *kk = static_cast<ke_xml_kk *>(ke_xml_kk_new(nullptr, nullptr));
  for (const char *bn : {"101", "202"}) {
    auto *el = static_cast<ke_xml_kk_el *>(ke_xml_kk_el_new(nullptr, nullptr));
    el->bn = tev_strdup(bn);
    tev_xml2_el_list_append(&kk->kk_list, el);
  }
  EXPECT_EQ(ke_xml_kk_find(kk, nullptr), nullptr);
  EXPECT_EQ(ke_xml_kk_find(kk, "303"), nullptr);
  ke_xml_kk_el *el = ke_xml_kk_find(kk, "202");
  ASSERT_NE(el, nullptr);
  EXPECT_STREQ(el->bn, "202");
  // An element without entries gives null and no failure.
  EXPECT_EQ(ke_xml_kk_sa_at(el, 2025, 6), nullptr);

  // Both list orders of the dated entries give the same answers.
  for (bool july_first : {false, true}) {
    auto *e = static_cast<ke_xml_kk_el *>(ke_xml_kk_el_new(nullptr, nullptr));
    ke_xml_kk_sa *jan = nullptr, *jul = nullptr;
    if (july_first) jul = add_sa(e, "2", "07.2025");
    jan = add_sa(e, "1", "01.2025");
    if (!july_first) jul = add_sa(e, "2", "07.2025");
    // The entry with the latest start not after the asked month is chosen: June 2025 still gets
    // January, July gets the new one in its first month, and December 2024 lies before both and
    // gets none.
    EXPECT_EQ(ke_xml_kk_sa_at(e, 2025, 6), jan);
    EXPECT_EQ(ke_xml_kk_sa_at(e, 2025, 7), jul);
    EXPECT_EQ(ke_xml_kk_sa_at(e, 2024, 12), nullptr);
    // An undated entry serves only when no dated one applies. Of the two added here the first is
    // returned for December 2024, while December 2025 still gives the July entry.
    ke_xml_kk_sa *undated = add_sa(e, "3", nullptr);
    add_sa(e, "4", nullptr);
    EXPECT_EQ(ke_xml_kk_sa_at(e, 2024, 12), undated);
    EXPECT_EQ(ke_xml_kk_sa_at(e, 2025, 12), jul);
    // With equal start dates the later list member wins, the opposite of the undated entries,
    // where the first one wins. A rewrite of the search loop has to keep both rules.
    ke_xml_kk_sa *jul2 = add_sa(e, "5", "07.2025");
    EXPECT_EQ(ke_xml_kk_sa_at(e, 2025, 8), jul2);
    // These elements were never added to kk, so each pass frees its own.
    ke_xml_kk_el_free(e);
  }
  ke_xml_kk_free(kk);
}

// Each row gives the fields of one wage entry, the month asked for and the code expected. Several
// rows set two conditions at once, so they also fix which rule is tested first.
TEST(WageInputListCode, Rules) {
  struct {
    // A null pointer stands for a field that is absent, which is not the same as "0". The last
    // field is a code already stored in the entry: a stored "9" stays although an amount is
    // present, and for "97" a stored "0" gives "9" just as no code does, while "1" is kept.
    const char *la, *betrag, *from, *to, *std_satz, *zuschlag, *kz;
    // The validity rows depend on these: an entry from 01.2025 to 02.2025 asked for in March 2025
    // gives "9", one open-ended from 03.2025 gives "8" in January 2026, and the same start asked
    // for in February 2025 gives "9" because it has not begun.
    int year, mo;
    const char *code;
  } cases[] = {
      {"10", "100.00", nullptr, nullptr, nullptr, nullptr, "9", 2025, 3, "9"},
      {"10", "100.00", "01.2025", "02.2025", nullptr, nullptr, nullptr, 2025, 3, "9"},
      {"10", "100.00", "03.2025", nullptr, nullptr, nullptr, nullptr, 2026, 1, "8"},
      {"10", "0", nullptr, nullptr, nullptr, "25", nullptr, 2025, 3, "3"},
      {"10", "0", nullptr, nullptr, nullptr, nullptr, "3", 2025, 3, "3"},
      {"10", nullptr, nullptr, nullptr, "12.50", nullptr, nullptr, 2025, 3, "2"},
      {"10", nullptr, nullptr, nullptr, nullptr, nullptr, "2", 2025, 3, "2"},
      {"97", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 2025, 3, "9"},
      {"97", nullptr, nullptr, nullptr, nullptr, nullptr, "0", 2025, 3, "9"},
      {"97", nullptr, nullptr, nullptr, nullptr, nullptr, "1", 2025, 3, "1"},
      {"10", "0", nullptr, nullptr, nullptr, nullptr, nullptr, 2025, 3, "1"},
      // A month without year and without end: that month of the asked year only.
      {"10", "5", "03", nullptr, nullptr, nullptr, nullptr, 2025, 3, "8"},
      {"10", "5", "03", nullptr, nullptr, nullptr, nullptr, 2025, 4, "9"},
      {"10", "5", "03.2025", nullptr, nullptr, nullptr, nullptr, 2025, 2, "9"},
  };
  for (const auto &c : cases) {
    // Fields not named below stay null. The texts are borrowed literals, so the function under
    // test may read them but must not change them, and the entry is never freed.
    l_xml2_el_personal_la2 la{};
    la.la = const_cast<char *>(c.la);
    la.betrag = const_cast<char *>(c.betrag);
    la.valid_from = const_cast<char *>(c.from);
    la.valid_to = const_cast<char *>(c.to);
    la.std_satz = const_cast<char *>(c.std_satz);
    la.zuschlag = const_cast<char *>(c.zuschlag);
    la.kz_lv_pos = const_cast<char *>(c.kz);
    EXPECT_STREQ(ke_xml_lv_pos_kz(&la, c.year, c.mo), c.code)
        << c.la << " " << (c.betrag ? c.betrag : "-") << " " << c.year << "/" << c.mo;
  }
}

}  // namespace
