// Reporting-record descriptions: the compiled-in versions and files.

#include <gtest/gtest.h>

#include <string>

#include "ke_tempdir.h"
#include "mx_base_compat.h"
#include "mx_deuv_desc.h"
#include "mx_test_util.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Loads each compiled-in version of the record descriptions, tallies its records and fields with
// count() and compares the tally with the row in kCounts. A description is a list of records, each
// with its own list of fields, and further tests look entries up by id, by kenn or by kenn with
// merkm. Two channels carry messages: load errors are collected for mx_test_take_errors(), while
// names that can't be mapped go to stderr and don't fail the load. The remaining tests read
// descriptions from files, both good and broken, and check the printed dump. Whatever loads is
// released with mx_deuv_desc_free().
struct Counts {
  // The rows of kCounts are filled by position, so the order here must not change without them.
  // str, num and date add up to fields, as every field has one of these types: 147 + 56 + 10 = 213
  // in version 1.
  int version, bytes, records, no_kenn, merkm, fields, no_id, str, num, date, bn, svnr;
};

// The shape of each published layout version.
const Counts kCounts[] = {
    {1, 47917, 13, 0, 6, 213, 0, 147, 56, 10, 19, 1},
    {2, 139120, 43, 4, 13, 627, 0, 399, 193, 35, 44, 3},
    {3, 176699, 54, 6, 17, 812, 53, 508, 255, 49, 56, 4},
    {4, 148234, 45, 3, 14, 694, 73, 440, 228, 26, 50, 3},
    {5, 165474, 46, 3, 15, 782, 87, 489, 266, 27, 53, 3},
    {6, 165412, 46, 3, 15, 782, 88, 489, 266, 27, 53, 3},
    {7, 150156, 45, 3, 14, 704, 76, 448, 230, 26, 50, 3},
    {8, 155027, 49, 5, 14, 727, 78, 469, 232, 26, 50, 3},
    {9, 205560, 65, 7, 21, 956, 83, 644, 280, 32, 79, 3},
    {10, 207108, 67, 8, 21, 953, 71, 643, 278, 32, 79, 3},
    {11, 351006, 93, 19, 22, 1641, 94, 1144, 465, 32, 99, 3},
    {12, 356340, 95, 19, 24, 1663, 97, 1160, 469, 34, 103, 3},
    {13, 423509, 118, 21, 28, 1966, 95, 1245, 560, 161, 118, 4},
    {14, 427155, 123, 21, 27, 1979, 101, 1304, 575, 100, 119, 4},
    {15, 433460, 125, 21, 28, 2005, 98, 1322, 583, 100, 122, 5},
};

// Compares the contents and accepts null on either side, since records can lack a kenn and fields
// a validator. Two null pointers count as not equal.
bool is(const char *a, const char *b) { return a && b && std::string(a) == b; }

// Takes the version from the loaded object but the byte length from the table entry for the
// requested number, so a document stored under the wrong number shows up as a version mismatch.
Counts count(const mx_deuv_desc *d, int version) {
  // The braces set all counters to 0, which the additions below depend on.
  Counts c{};
  c.version = d->version;
  for (const mx_deuv_desc_xml_entry *e = mx_deuv_desc_xml_tab; e->version; ++e)
    if (e->version == version) c.bytes = *e->length;
  for (xml2_list *lp = d->rec_list; lp; lp = lp->next) {
    auto *r = static_cast<mx_deuv_desc_rec *>(lp->v);
    ++c.records;
    // Adds 1 for a null kenn and 0 otherwise; the lines for merkm, names, types and validators
    // count in the same way.
    c.no_kenn += !r->kenn;
    c.merkm += r->merkm != nullptr;
    for (xml2_list *fp = r->fld_list; fp; fp = fp->next) {
      auto *f = static_cast<mx_deuv_desc_fld *>(fp->v);
      ++c.fields;
      c.no_id += !f->id_cdef;
      c.str += f->type == MX_DEUV_DESC_FLD_TYPE_STRING;
      c.num += f->type == MX_DEUV_DESC_FLD_TYPE_NUM;
      c.date += f->type == MX_DEUV_DESC_FLD_TYPE_DATE;
      c.bn += is(f->hdl_fld_validator, "val_bn");
      c.svnr += is(f->hdl_fld_validator, "val_svnr");
    }
  }
  return c;
}

}  // namespace

TEST(MxDeuvDesc, EveryVersionLoadsWithItsPublishedShape) {
  for (const Counts &want : kCounts) {
    CaptureStderr();  // version 13 reports its unmapped names
    mx_deuv_desc *d = mx_deuv_desc_init_v(want.version);
    GetCapturedStderr();
    // Has to end the test when loading fails, since count() follows the pointer without a check.
    ASSERT_NE(d, nullptr) << want.version << mx_test_take_errors();
    Counts got = count(d, want.version);
    EXPECT_EQ(got.version, want.version);
    EXPECT_EQ(got.bytes, want.bytes) << want.version;
    EXPECT_EQ(got.records, want.records) << want.version;
    EXPECT_EQ(got.no_kenn, want.no_kenn) << want.version;
    EXPECT_EQ(got.merkm, want.merkm) << want.version;
    EXPECT_EQ(got.fields, want.fields) << want.version;
    EXPECT_EQ(got.no_id, want.no_id) << want.version;
    EXPECT_EQ(got.str, want.str) << want.version;
    EXPECT_EQ(got.num, want.num) << want.version;
    EXPECT_EQ(got.date, want.date) << want.version;
    EXPECT_EQ(got.bn, want.bn) << want.version;
    EXPECT_EQ(got.svnr, want.svnr) << want.version;
    // fields without a name keep id 0 but get their type; every record id is known
    // except version 13's own EEL records
    int unknown_recs = 0;
    for (xml2_list *lp = d->rec_list; lp; lp = lp->next) {
      auto *r = static_cast<mx_deuv_desc_rec *>(lp->v);
      // 0 is what the mapping returns for a name it doesn't know, so this counts the records whose
      // name has no number.
      unknown_recs += r->id == 0;
      for (xml2_list *fp = r->fld_list; fp; fp = fp->next) {
        auto *f = static_cast<mx_deuv_desc_fld *>(fp->v);
        // Holds for version 13 as well: its unmapped names never concern a field type, so a reader
        // can always tell text, number and date apart.
        EXPECT_NE(f->type, 0);
        if (!f->id_cdef) {
          EXPECT_EQ(f->id, 0);
        }
      }
    }
    EXPECT_EQ(unknown_recs, want.version == 13 ? 6 : 0) << want.version;
    mx_deuv_desc_free(d);
  }
  // Stays empty even though version 13 has names that can't be mapped, because those reports go to
  // stderr only.
  EXPECT_EQ(mx_test_take_errors(), "");
}

TEST(MxDeuvDesc, UnknownVersionsAreRefused) {
  // One below and one above the range of 1 to 15, and a negative number. 0 matters most, as it is
  // also the value that ends the table and must not be taken for a match.
  for (int v : {0, 16, -1}) {
    // Takes out what earlier calls left, so that the text examined below comes from this version's
    // attempt.
    mx_test_take_errors();
    EXPECT_EQ(mx_deuv_desc_init_v(v), nullptr);
    std::string err = mx_test_take_errors();
    EXPECT_NE(err.find("mx_deuv_desc_init_v()[mx_deuv_desc#"), std::string::npos) << err;
    EXPECT_NE(err.find(": no deuv_desc version " + std::to_string(v) + " found"), std::string::npos)
        << err;
  }
}

TEST(MxDeuvDesc, Version1RowsAndLookups) {
  mx_deuv_desc *d = mx_deuv_desc_init_v(1);
  ASSERT_NE(d, nullptr);
  auto *first = static_cast<mx_deuv_desc_rec *>(d->rec_list->v);
  EXPECT_EQ(first->id, MX_DEUV_DESC_REC_ID_DBFE);
  // The length covers the fields without a gap: the kenn takes 4 places and the error field
  // checked further down takes 72, which makes 76.
  EXPECT_EQ(first->len, 76);
  EXPECT_STREQ(first->comment, "Datenbaustein Fehler");
  const mx_deuv_desc_fld *kenn = mx_deuv_desc_fld_lookup_id(first->fld_list, MX_DEUV_DESC_FLD_ID_DBFE_KENN);
  ASSERT_NE(kenn, nullptr);
  EXPECT_STREQ(kenn->default_val, "DBFE");
  // Positions count from 1, not 0. Code that cuts a field out of a buffer has to subtract one.
  EXPECT_EQ(kenn->start, 1);
  EXPECT_EQ(kenn->len, 4);
  mx_deuv_desc_rec *dsko = mx_deuv_desc_rec_lookup_id(d->rec_list, MX_DEUV_DESC_REC_ID_DSKO);
  ASSERT_NE(dsko, nullptr);
  EXPECT_EQ(dsko->len, 415);
  const mx_deuv_desc_fld *erst =
      mx_deuv_desc_fld_lookup_id(dsko->fld_list, MX_DEUV_DESC_FLD_ID_DSKO_BTRNR_ERST);
  ASSERT_NE(erst, nullptr);
  // The neighbouring fields join up: MERKM starts at 5 with 5 places, so this one starts at 10;
  // with 15 places it ends at 24 and BTRNR_EMPF starts at 25.
  EXPECT_EQ(erst->start, 10);
  EXPECT_EQ(erst->len, 15);
  EXPECT_STREQ(erst->hdl_fld_validator, "val_bn");
  const struct {
    int id, start, len;
  } dsko_fields[] = {{MX_DEUV_DESC_FLD_ID_DSKO_MERKM, 5, 5},
                     {MX_DEUV_DESC_FLD_ID_DSKO_BTRNR_EMPF, 25, 15}};
  for (auto f : dsko_fields) {
    const mx_deuv_desc_fld *p = mx_deuv_desc_fld_lookup_id(dsko->fld_list, f.id);
    ASSERT_NE(p, nullptr) << f.id;
    EXPECT_EQ(p->start, f.start);
    EXPECT_EQ(p->len, f.len);
  }
  const mx_deuv_desc_fld *fe = mx_deuv_desc_fld_lookup_id(first->fld_list, MX_DEUV_DESC_FLD_ID_DBFE_FE);
  ASSERT_NE(fe, nullptr);
  // Follows the kenn directly, 1 + 4 = 5, and ends at 5 + 72 - 1 = 76, the last place of the
  // record.
  EXPECT_EQ(fe->start, 5);
  EXPECT_EQ(fe->len, 72);
  mx_deuv_desc_rec *dsme = mx_deuv_desc_rec_lookup_kenn(d->rec_list, "DSME");
  ASSERT_NE(dsme, nullptr);
  const mx_deuv_desc_fld *svnr =
      mx_deuv_desc_fld_lookup_id(dsme->fld_list, MX_DEUV_DESC_FLD_ID_DEUV_DSME_SVNR);
  ASSERT_NE(svnr, nullptr);
  EXPECT_EQ(svnr->start, 64);
  EXPECT_STREQ(svnr->hdl_fld_validator, "val_svnr");
  // The id is a valid constant, but version 1 has no such record. The lookup answers null, so
  // callers working with several versions must test the result.
  EXPECT_EQ(mx_deuv_desc_rec_lookup_id(d->rec_list, MX_DEUV_DESC_REC_ID_VOSZ), nullptr);
  mx_deuv_desc_free(d);
}

TEST(MxDeuvDesc, Version15MarkLookups) {
  mx_deuv_desc *d = mx_deuv_desc_init_v(15);
  ASSERT_NE(d, nullptr);
  // In this version the kenn alone doesn't identify a record: nine share "VOSZ", and merkm selects
  // the wanted one.
  mx_deuv_desc_rec *r = mx_deuv_desc_rec_lookup_kenn_merkm(d->rec_list, "VOSZ", "_generic_");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->id, MX_DEUV_DESC_REC_ID_VOSZ);
  EXPECT_EQ(r->len, 105);
  r = mx_deuv_desc_rec_lookup_kenn(d->rec_list, "VOSZ");
  ASSERT_NE(r, nullptr);
  // Without the mark the lookup settles on another of the nine, not the generic record found
  // above, so code that needs a certain one has to pass merkm too.
  EXPECT_EQ(r->id, MX_DEUV_DESC_REC_ID_BWNAC_VOSZ);
  int vosz = 0;
  for (xml2_list *lp = d->rec_list; lp; lp = lp->next)
    vosz += is(static_cast<mx_deuv_desc_rec *>(lp->v)->kenn, "VOSZ");
  EXPECT_EQ(vosz, 9);
  // Null is a legal search value and finds a record that has no kenn; version 15 has 21 of them
  // according to kCounts.
  r = mx_deuv_desc_rec_lookup_kenn(d->rec_list, nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kenn, nullptr);
  EXPECT_EQ(mx_deuv_desc_rec_lookup_kenn_merkm(d->rec_list, "NCSZ", "_generic_")->len, 63);
  mx_deuv_desc_free(d);
}

TEST(MxDeuvDesc, Version13ReportsItsUnmappedNames) {
  CaptureStderr();
  mx_deuv_desc *d = mx_deuv_desc_init_v(13);
  // The capture ends before the assertion, so stderr is restored even if the load failed and the
  // test stops there.
  std::string err = GetCapturedStderr();
  ASSERT_NE(d, nullptr);
  int lines = 0;
  // Counts the messages: each search starts one character past the previous match, until find()
  // returns npos.
  for (size_t p = 0; (p = err.find("cannot map '", p)) != std::string::npos; ++p) ++lines;
  // Six record names, matching the six records with id 0 in the shape test, and 174 further names.
  // Giving one of them a number lowers this total.
  EXPECT_EQ(lines, 6 + 174);
  EXPECT_NE(err.find("cannot map 'MX_DEUV_DESC_REC_ID_EEL_VOSZ'"), std::string::npos);
  mx_deuv_desc_free(d);
}

TEST(MxDeuvDesc, UnknownElementSkippedInFilesRefusedInCompiledIn) {
  // A small document in the same form as the compiled-in ones: one record with one field and a
  // single unknown tag, EXTRA. All else in it is valid, so only that tag can decide the outcome.
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
      "<TEV_XML2_MAIN TEV_XML_RELEASE=\"2.0\"><VERSION>7</VERSION><REC_LIST><REC_LIST_EL>"
      "<ID_CDEF>MX_DEUV_DESC_REC_ID_DBFE</ID_CDEF><LEN>76</LEN><KENN>DBFE</KENN>"
      "<EXTRA>x</EXTRA><FLD_LIST><FLD_LIST_EL><ID_CDEF>MX_DEUV_DESC_FLD_ID_DBFE_KENN</ID_CDEF>"
      "<START>1</START><LEN>4</LEN><TYPE_CDEF>MX_DEUV_DESC_FLD_TYPE_STRING</TYPE_CDEF>"
      "</FLD_LIST_EL></FLD_LIST></REC_LIST_EL></REC_LIST></TEV_XML2_MAIN>\n";
  KeTempDir dir;
  ASSERT_TRUE(ke_write_file(dir.file("desc.xml"), doc));
  mx_deuv_desc *d = mx_deuv_desc_init_file(dir.file("desc.xml").c_str());
  ASSERT_NE(d, nullptr) << mx_test_take_errors();
  // The number is what the file says about itself; it isn't used to fetch the compiled-in version
  // 7, which has 45 records and not one.
  EXPECT_EQ(d->version, 7);
  auto *r = static_cast<mx_deuv_desc_rec *>(d->rec_list->v);
  EXPECT_EQ(r->id, MX_DEUV_DESC_REC_ID_DBFE);
  // The file gives the type as text, and loading has already turned it into its number, as it did
  // with the record id.
  EXPECT_EQ(static_cast<mx_deuv_desc_fld *>(r->fld_list->v)->type, MX_DEUV_DESC_FLD_TYPE_STRING);
  mx_deuv_desc_free(d);
  // the compiled-in documents are read without skipping
  d = mx_deuv_desc_new();
  // The same text is refused when parsed directly with flags 0. The object was made beforehand and
  // is still the test's to free after the failure.
  EXPECT_NE(mx_base_parse_buf(doc.data(), static_cast<int>(doc.size()), d, mx_deuv_desc_tab, 0,
                              wd_err_anchor()),
            0);
  EXPECT_NE(mx_test_take_errors().find("undefined element tag 'EXTRA'"), std::string::npos);
  mx_deuv_desc_free(d);
}

TEST(MxDeuvDesc, FileFailures) {
  KeTempDir dir;
  mx_test_take_errors();
  // A file that can't be opened is reported like one that can't be parsed: the result is null,
  // with a line from the parser's caller.
  EXPECT_EQ(mx_deuv_desc_init_file(dir.file("missing.xml").c_str()), nullptr);
  std::string err = mx_test_take_errors();
  EXPECT_NE(err.find("mx_deuv_desc_init_file()[mx_deuv_desc#"), std::string::npos) << err;
  EXPECT_NE(err.find("tev_xml2_parse() fails"), std::string::npos) << err;
  // a record without its mandatory ID_CDEF
  ASSERT_TRUE(ke_write_file(dir.file("bad.xml"),
                            "<TEV_XML2_MAIN><VERSION>1</VERSION><REC_LIST><REC_LIST_EL><LEN>4</LEN>"
                            "</REC_LIST_EL></REC_LIST></TEV_XML2_MAIN>"));
  // The record has a length but no ID_CDEF. One incomplete record is enough to refuse the whole
  // file, so a caller never receives a partial description.
  EXPECT_EQ(mx_deuv_desc_init_file(dir.file("bad.xml").c_str()), nullptr);
  err = mx_test_take_errors();
  EXPECT_NE(err.find("missing mandatory element 'ID_CDEF'"), std::string::npos) << err;
}

TEST(MxDeuvDesc, DumpPrintsNamesBesideIds) {
  mx_deuv_desc *d = mx_deuv_desc_init_v(1);
  ASSERT_NE(d, nullptr);
  std::string out = mx_test_print([&](FILE *fp) { mx_deuv_desc_dump(fp, 0, d, 0); });
  // rfind() with position 0 can only match at the very start, so this tests the prefix without
  // searching the rest.
  EXPECT_EQ(out.rfind("struct mx_deuv_desc *: ", 0), 0u);
  EXPECT_NE(out.find("\t\t\t\tid: 5 (MX_DEUV_DESC_REC_ID_DBFE)\n"), std::string::npos);
  EXPECT_NE(out.find("type: 1 (MX_DEUV_DESC_FLD_TYPE_STRING)"), std::string::npos);
  EXPECT_NE(out.find("default_val: 'DBFE'"), std::string::npos);
  // A text that isn't set is printed as NULL without quotes, which keeps it apart from an empty
  // string; set texts stand in single quotes, as in 'DBFE'.
  EXPECT_NE(out.find("hdl_rec_validator: NULL"), std::string::npos);
  std::string one = mx_test_print([&](FILE *fp) {
    // The second argument is the indent in tabs, the last one selects the form: 1 puts the members
    // on one line in braces, where the dump above with 0 gives each its own line.
    mx_deuv_desc_fld_dump(fp, 1, static_cast<mx_deuv_desc_fld *>(
                                     static_cast<mx_deuv_desc_rec *>(d->rec_list->v)->fld_list->v),
                          1);
  });
  EXPECT_EQ(one.rfind("\tstruct mx_deuv_desc_fld *: ", 0), 0u);
  EXPECT_NE(one.find("{id: 2 (MX_DEUV_DESC_FLD_ID_DBFE_KENN), id_cdef: 'MX_DEUV_DESC_FLD_ID_DBFE_KENN', start: 1"),
            std::string::npos)
      << one;
  // The closing brace and a single line end must be the last three characters, so nothing is
  // printed after them.
  EXPECT_EQ(one.substr(one.size() - 3), " }\n");
  mx_deuv_desc_free(d);
  // Dumping a null pointer is allowed and prints "null" after the type name, still with the indent
  // of two tabs.
  EXPECT_EQ(mx_test_print([](FILE *fp) { mx_deuv_desc_rec_dump(fp, 2, nullptr, 0); }),
            "\t\tstruct mx_deuv_desc_rec *: null\n");
}
