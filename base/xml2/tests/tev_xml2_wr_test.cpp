/*
 * Checks the XML writer by its output: most tests fill a record, write it through a descriptor
 * table into a temporary folder, and then compare the text, parse it back or look at the result
 * code and the error stack. Failed writes are provoked by an overlong attribute, a simulated full
 * disk and unusable folders, and the old file must survive wherever there was one. The simulated
 * disk works through a global byte budget and a global write hook, so the hook has to be taken out
 * again before other tests write. The last test calls the character conversion, escaping and
 * attribute lookup directly.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "ke_account.h"
#include "ke_tempdir.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"
#include "tev_xml2_wr_dtd.h"
#include "xml2_test_records.h"

namespace {

// Ends in a slash because the file names of kGolden are appended as they are.
const std::string kDataWr = std::string(KE_SOURCE_DIR) + "/base/xml2/tests/data/";

struct DocWr {
  t_doc *d;
  DocWr() : d(t_make_doc()) {}
  ~DocWr() { t_doc_free(d); }
};

// Writes into a folder that lasts only for this call and returns the text. t_fix_created evens out
// the creation time, without which no two runs would compare equal. The check is an EXPECT because
// an ASSERT cannot be used in a function that returns a value.
std::string write_text(const void *rec, const tev_xml2_el_desc *table, unsigned flags) {
  KeTempDir dir;
  TStack st;
  std::string path = dir.file("out.xml");
  EXPECT_EQ(tev_xml2_wr(path.c_str(), rec, table, flags, st), 0) << st.text();
  return t_fix_created(ke_read_file(path));
}

// Pairs a stored file with the writer flags that produce it. The same record is used for all rows,
// so the files differ by their flags alone.
struct Golden {
  const char *file;
  unsigned flags;
} const kGolden[] = {
    {"doc_plain.xml", 0},
    {"doc_empty_strings.xml", TEV_XML2_WR_FL_EMPTY_STRINGS},
    {"doc_no_indent.xml", TEV_XML2_WR_FL_NO_INDENT},
    {"doc_no_dml_hint.xml", TEV_XML2_WR_FL_NO_DML_HINT},
    {"doc_utf8.xml", TEV_XML2_WR_FL_UTF8},
    {"doc_utf8_no_indent.xml", TEV_XML2_WR_FL_UTF8 | TEV_XML2_WR_FL_NO_INDENT |
                                   TEV_XML2_WR_FL_EMPTY_STRINGS},
};

TEST(Xml2Writer, GoldenFiles) {
  DocWr doc;
  // With KE_UPDATE_GOLDEN set, the stored files are overwritten before the comparison, which then
  // compares the new text with itself. Such a run renews the files and proves nothing about the
  // writer.
  const bool update = getenv("KE_UPDATE_GOLDEN") != nullptr;
  for (const Golden &g : kGolden) {
    std::string got = write_text(doc.d, t_doc_desc, g.flags);
    if (update) ke_write_file(kDataWr + g.file, got);
    EXPECT_EQ(got, ke_read_file(kDataWr + g.file)) << g.file;
  }
}

TEST(Xml2Writer, GoldenFilesAreWellFormed) {
  // A non-zero result means that the shell found no xmllint; the test is then skipped, not failed.
  if (ke_run("command -v xmllint >/dev/null") != 0) GTEST_SKIP() << "xmllint missing";
  for (const Golden &g : kGolden) {
    std::string out;
    EXPECT_EQ(ke_run("xmllint --noout '" + kDataWr + g.file + "' 2>&1", &out), 0) << g.file << out;
  }
}

TEST(Xml2Writer, ElementForms) {
  DocWr doc;
  std::string plain = write_text(doc.d, t_doc_desc, 0);
  // Root line: release and creation time before the header's attributes.
  EXPECT_NE(plain.find("<TEV_XML2_MAIN TEV_XML_RELEASE=\"3.0\" CREATED=\"01.01.2026 00:00:00\" "
                       "MODULE=\"ke\" RELEASE=\"25.0.4\" TYPE=\"KE_TEST\" "
                       "USERDATA=\"a&quot;b&amp;c\">\r\n"),
            std::string::npos);
  // The search text has no closing bracket, so it would also find the element with attributes.
  // Empty, absent and unset optional texts leave no trace without TEV_XML2_WR_FL_EMPTY_STRINGS.
  EXPECT_EQ(plain.find("<EMPTY"), std::string::npos);
  EXPECT_EQ(plain.find("<ABSENT"), std::string::npos);
  EXPECT_EQ(plain.find("<NOTE"), std::string::npos);
  EXPECT_NE(plain.find("\t<ESC>a&lt;b &amp; &quot;c&quot; &apos;d&apos; &gt;</ESC>\r\n"),
            std::string::npos);
  EXPECT_NE(plain.find("\t<D>1.500000</D>\r\n\t<I>0</I>\r\n\t<L>-1</L>\r\n"), std::string::npos);
  EXPECT_NE(plain.find("\t\t<TAG>A</TAG>\r\n\t\t<TAG>B&lt;</TAG>\r\n"), std::string::npos);
  std::string empty = write_text(doc.d, t_doc_desc, TEV_XML2_WR_FL_EMPTY_STRINGS);
  EXPECT_NE(empty.find("\t<EMPTY></EMPTY>\r\n"), std::string::npos);
  std::string noind = write_text(doc.d, t_doc_desc, TEV_XML2_WR_FL_NO_INDENT);
  EXPECT_NE(noind.find("<ADR><CITY>Köln</CITY></ADR>\r\n"), std::string::npos);
  std::string utf8 = write_text(doc.d, t_doc_desc, TEV_XML2_WR_FL_UTF8);
  // The same name takes two bytes for its umlaut here, and the encoding in the XML declaration has
  // to change along with it.
  EXPECT_NE(utf8.find("<NAME>M\xC3\xBCller</NAME>"), std::string::npos);
  EXPECT_NE(utf8.find("encoding=\"UTF-8\""), std::string::npos);
}

TEST(Xml2Writer, NamespacesAndDtd) {
  DocWr doc;
  KeTempDir dir;
  for (unsigned flags : {unsigned(TEV_XML2_WR_FL_NS), TEV_XML2_WR_FL_NS | TEV_XML2_WR_FL_DTD,
                         TEV_XML2_WR_FL_NS | TEV_XML2_WR_FL_DTD | TEV_XML2_WR_FL_UTF8}) {
    std::string path = dir.file("ns.xml");
    TStack st;
    ASSERT_EQ(tev_xml2_wr(path.c_str(), doc.d, t_doc_desc, flags, st), 0) << st.text();
    std::string text = ke_read_file(path);
    // The release attribute carries the suffix ";NS" when namespaces are written.
    EXPECT_NE(text.find("TEV_XML_RELEASE=\"3.0;NS\""), std::string::npos);
    EXPECT_NE(text.find("<t_doc:NAME>"), std::string::npos);
    // A list member takes its prefix from the parent and the list element (t_doc_ITEMS), while its
    // attribute has the prefix of the member's own table (t_item), declared on the same tag.
    EXPECT_NE(text.find("<t_doc_ITEMS:ITEM xmlns:t_item=\"http://www.kesa-online.de/xml2\" t_item:ID=\"2\""),
              std::string::npos)
        << text;
    t_doc *back = static_cast<t_doc *>(t_doc_new(nullptr, nullptr));
    // The reader gets no namespace flag and still has to match the prefixed names to the same
    // table.
    EXPECT_EQ(tev_xml2_parse(path.c_str(), back, t_doc_desc, 0, 0, st), 0) << st.text();
    EXPECT_EQ(t_diff(doc.d, back, t_doc_desc), "");
    t_doc_free(back);
    if (flags & TEV_XML2_WR_FL_DTD) {
      EXPECT_NE(text.find("standalone=\"yes\""), std::string::npos);
      EXPECT_NE(text.find("<!DOCTYPE TEV_XML2_MAIN ["), std::string::npos);
    }
    if (ke_run("command -v xmllint >/dev/null") == 0) {
      std::string out;
      EXPECT_EQ(ke_run("xmllint --noout '" + path + "' 2>&1", &out), 0) << out << text;
    }
  }
  // A table without end row cannot have namespaces when they are required.
  TStack st;
  // With TEV_XML2_WR_FL_NS_REQUIRED the lack of a namespace description is an error result,
  // reported on the stack.
  EXPECT_EQ(tev_xml2_wr(dir.file("x.xml").c_str(), doc.d, tev_xml2_cel_main_doc,
                        TEV_XML2_WR_FL_NS | TEV_XML2_WR_FL_NS_REQUIRED, st),
            1);
  EXPECT_NE(st.text().find("missing NS description"), std::string::npos);
  // The DTD as a file of its own.
  ASSERT_EQ(tev_xml2_wr_dtd(dir.file("d.dtd").c_str(), nullptr, t_doc_desc, 0, st), 0);
  std::string dtd = ke_read_file(dir.file("d.dtd"));
  // Only NAME stands without a question mark, as the mandatory element; the optional ones carry
  // it. A list becomes a starred group, as in (ITEM)*, so it may have no members at all.
  EXPECT_NE(dtd.find("<!ELEMENT TEV_XML2_MAIN (NAME,EMPTY?,ABSENT?,ESC?,D?,I?,L?,ADR?,ITEMS?,TAGS?,KEYED?,"
                     "KEYS?,NOTE?)>"),
            std::string::npos)
      << dtd;
  EXPECT_NE(dtd.find("<!ELEMENT ITEMS (ITEM)*>"), std::string::npos);
  EXPECT_NE(dtd.find("\tTYPE CDATA #IMPLIED\n"), std::string::npos);
}

TEST(Xml2Writer, SubRecordPresence) {
  // Sub-record without text: left out; mandatory row: empty element pair; number field: written.
  struct Opt {
    t_sub *adr;
  };
  // The two tables differ in the mandatory flag alone, so any difference in the output comes from
  // that flag.
  const tev_xml2_el_desc opt_desc[] = {
      TEV_XML2_ROW("ADR", TEV_XML2_EL_RECORD, Opt, adr, t_sub_new, t_sub_free, t_sub_desc, 0,
                   nullptr, nullptr),
      TEV_XML2_NULL_ROW};
  const tev_xml2_el_desc man_desc[] = {
      TEV_XML2_ROW("ADR", TEV_XML2_EL_RECORD, Opt, adr, t_sub_new, t_sub_free, t_sub_desc,
                   TEV_XML2_FL_MANDATORY, nullptr, nullptr),
      TEV_XML2_NULL_ROW};
  Opt o{static_cast<t_sub *>(t_sub_new(nullptr, nullptr))};
  // The record exists but holds only an empty text, which does not count as data; a null pointer
  // would not test this.
  o.adr->name = tev_strdup("");
  EXPECT_EQ(write_text(&o, opt_desc, 0).find("ADR"), std::string::npos);
  EXPECT_NE(write_text(&o, man_desc, 0).find("\t<ADR>\r\n\t</ADR>\r\n"), std::string::npos);
  EXPECT_NE(write_text(&o, opt_desc, TEV_XML2_WR_FL_EMPTY_STRINGS).find("\t\t<NAME></NAME>"),
            std::string::npos);
  // A non-empty DML hint alone makes a record count as holding data.
  o.adr->i_dml_hint = tev_strdup("del");
  EXPECT_NE(write_text(&o, opt_desc, 0).find("\t<ADR I_DML_HINT=\"del\">\r\n\t</ADR>"),
            std::string::npos);
  t_sub_free(o.adr);
  // A member with a number attribute always counts.
  EXPECT_EQ(tev_xml2_wr_has_data(nullptr, t_item_desc, 0), 0);
  t_item it{};
  EXPECT_EQ(tev_xml2_wr_has_data(&it, t_item_desc, 0), 1);
}

// A sub-record or a list member whose texts are all empty but which holds a
// string attribute is written with its attribute and read back, in every
// form of the writer.
TEST(Xml2Writer, RecordWithOnlyAStringAttributeReadsBack) {
  KeTempDir dir;
  const std::string path = dir.file("k.xml");
  for (unsigned flags : {0u, unsigned(TEV_XML2_WR_FL_NO_INDENT), unsigned(TEV_XML2_WR_FL_NS),
                         unsigned(TEV_XML2_WR_FL_UTF8)}) {
    SCOPED_TRACE(flags);
    t_doc *d = static_cast<t_doc *>(t_doc_new(nullptr, nullptr));
    d->main = static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, nullptr));
    d->main->type = tev_strdup("KE_TEST");
    d->name = tev_strdup("n");
    d->keyed = static_cast<t_keyed *>(t_keyed_new(nullptr, nullptr));
    d->keyed->key = tev_strdup("K1");
    // The text is left empty so that the key attribute is the only data in this record; without it
    // counting, the whole element would vanish from the file.
    d->keyed->text = tev_strdup("");
    for (const char *k : {"M1", "M2"}) {
      auto *m = static_cast<t_keyed *>(t_keyed_new(nullptr, nullptr));
      m->key = tev_strdup(k);
      tev_xml2_el_list_append(&d->keys, m);
    }
    TStack st;
    ASSERT_EQ(tev_xml2_wr(path.c_str(), d, t_doc_desc, flags, st), 0) << st.text();
    const std::string text = ke_read_file(path);
    EXPECT_NE(text.find("KEY=\"K1\""), std::string::npos) << text;
    EXPECT_NE(text.find("KEY=\"M2\""), std::string::npos) << text;
    t_doc *back = static_cast<t_doc *>(t_doc_new(nullptr, nullptr));
    ASSERT_EQ(tev_xml2_parse(path.c_str(), back, t_doc_desc, 0, 0, st), 0) << st.text();
    // An element that was left out would leave this pointer null, and the next line would read
    // through it.
    ASSERT_NE(back->keyed, nullptr) << text;
    EXPECT_STREQ(back->keyed->key, "K1");
    EXPECT_EQ(t_diff(d, back, t_doc_desc), "") << text;
    t_doc_free(back);
    t_doc_free(d);
  }
  // An empty attribute is no data.
  t_keyed k{};
  k.key = tev_strdup("");
  EXPECT_EQ(tev_xml2_wr_has_data(&k, t_keyed_desc, 0), 0);
  tev_free(k.key);
}

TEST(Xml2Writer, AttributeLimitIsAnErrorResult) {
  DocWr doc;
  KeTempDir dir;
  std::string path = dir.file("d.xml");
  TStack st;
  // 129 bytes hold 128 characters and the terminator. The first write uses 127 of them, and the
  // later strcat fills the last place without another allocation.
  doc.d->main->userdata = static_cast<char *>(tev_realloc(doc.d->main->userdata, 129));
  memset(doc.d->main->userdata, 'u', 127);
  doc.d->main->userdata[127] = 0;
  ASSERT_EQ(tev_xml2_wr(path.c_str(), doc.d, t_doc_desc, 0, st), 0) << st.text();
  std::string before = ke_read_file(path);
  EXPECT_NE(before.find(std::string(127, 'u')), std::string::npos);
  // One more character makes 128, which is refused, so 127 is the longest value that passes.
  strcat(doc.d->main->userdata, "u");
  EXPECT_EQ(tev_xml2_wr(path.c_str(), doc.d, t_doc_desc, 0, st), 1);
  EXPECT_NE(st.text().find("attribute 'USERDATA' holds 128 characters"), std::string::npos);
  EXPECT_EQ(ke_read_file(path), before);
  // A single entry in the folder means that the refused write left no temporary file next to the
  // old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Bytes that full_disk still lets through; each round of the test sets it anew before writing.
size_t g_budget = 0;
// Takes the place of fwrite and behaves like a disk that fills up. With a budget of 10, a write of
// 16 bytes puts 10 into the file, sets the budget to 0 and returns 0, so later writes fail as
// well. errno is set after the real fwrite, which might change it, because the test expects its
// message on the error stack.
size_t full_disk(const void *data, size_t size, size_t count, FILE *f) {
  size_t n = size * count;
  if (n > g_budget) {
    fwrite(data, 1, g_budget, f);
    g_budget = 0;
    errno = ENOSPC;
    return 0;
  }
  g_budget -= n;
  return fwrite(data, size, count, f);
}

TEST(Xml2Writer, FailedWriteKeepsOldFile) {
  DocWr doc;
  KeTempDir dir;
  std::string path = dir.file("d.xml");
  ASSERT_TRUE(ke_write_file(path, "old contents\n"));
  // The disk fills at the first byte, early on, or well into the document, and each time the
  // result must be an error with the old contents intact.
  for (size_t budget : {0, 10, 200, 600}) {
    g_budget = budget;
    tev_xml2_wr_set_write_hook(full_disk);
    TStack st;
    EXPECT_EQ(tev_xml2_wr(path.c_str(), doc.d, t_doc_desc, TEV_XML2_WR_FL_TMPFILE, st), 1);
    // The hook is global, so it is removed before the checks and before any other test writes
    // through it.
    tev_xml2_wr_set_write_hook(nullptr);
    EXPECT_NE(st.text().find("No space left on device"), std::string::npos) << st.text();
    EXPECT_EQ(ke_read_file(path), "old contents\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
  // An unwritable folder: the account's own, read-only (as an unprivileged
  // account: root writes anywhere).
  std::string why;
  EXPECT_TRUE(ke_unprivileged_run({dir.str()}, [&](std::string *w) {
    // Reading and entering the folder stay allowed but creating a file in it does not, so the
    // write fails even though the old file can still be read.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    TStack st;
    const int rc = tev_xml2_wr(path.c_str(), doc.d, t_doc_desc, 0, st);
    // The rights come back before the verdict is formed, whatever the result was; without them the
    // folder's contents could not be removed later.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    *w = "rc " + std::to_string(rc) + ": " + st.text();
    return rc == 1 && ke_read_file(path) == "old contents\n";
  }, &why)) << why;
  // A folder that does not exist.
  TStack st;
  // The message names mkstemp(), as the writer already fails at creating its temporary file.
  EXPECT_EQ(tev_xml2_wr(dir.file("no/such/d.xml").c_str(), doc.d, t_doc_desc, 0, st), 1);
  EXPECT_NE(st.text().find("mkstemp()"), std::string::npos);
  // Success replaces the file and leaves no temporary behind.
  TStack ok;
  EXPECT_EQ(tev_xml2_wr(path.c_str(), doc.d, t_doc_desc, 0, ok), 0);
  EXPECT_NE(ke_read_file(path).find("KE_TEST"), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Xml2Writer, TwoThreadsWriteTwoFiles) {
  DocWr doc;
  KeTempDir dir;
  std::string expect = write_text(doc.d, t_doc_desc, TEV_XML2_WR_FL_UTF8);
  // Both threads read the same record, so the writer must not change it or keep state between
  // calls that they would share. The path, the error stack and the failure counter are separate
  // for each thread; the counters are plain integers and are added up only after both joins.
  auto work = [&](const std::string &path, int *failures) {
    for (int i = 0; i < 50; ++i) {
      TStack st;
      if (tev_xml2_wr(path.c_str(), doc.d, t_doc_desc, TEV_XML2_WR_FL_UTF8, st) ||
          t_fix_created(ke_read_file(path)) != expect)
        ++*failures;
    }
  };
  int f1 = 0, f2 = 0;
  std::thread t1(work, dir.file("a.xml"), &f1), t2(work, dir.file("b.xml"), &f2);
  t1.join();
  t2.join();
  EXPECT_EQ(f1 + f2, 0);
}

TEST(Xml2Conv, Utf8AndEscapes) {
  char out[32];
  const unsigned char mueller[] = "Müller";
  // The length 6 counts one byte for each character, so this source has to be stored in ISO
  // 8859-1: as UTF-8 the literal would have 7 bytes and the last letter would be cut off.
  I_tev_xml2_iso8859_2_utf8(mueller, 6, out, sizeof out);
  EXPECT_STREQ(out, "M\xC3\xBCller");
  char *back = I_tev_xml2_utf8_2_iso8859(reinterpret_cast<unsigned char *>(out),
                                         static_cast<unsigned>(strlen(out)), nullptr);
  EXPECT_STREQ(back, "Müller");
  tev_free(back);
  // These two bytes encode 4 * 64 + 0 = 256, the first code above the single-byte range, so the
  // conversion gives null instead of a substitute character.
  const unsigned char above[] = "\xC4\x80";
  EXPECT_EQ(I_tev_xml2_utf8_2_iso8859(above, 2, nullptr), nullptr);
  // A lead byte whose second byte is missing gives null too, not the part converted so far.
  const unsigned char cut[] = "a\xC3";
  EXPECT_EQ(I_tev_xml2_utf8_2_iso8859(cut, 2, nullptr), nullptr);
  char buf[64];
  // Escaping comes after formatting: the "&" of the format string itself is escaped along with the
  // brackets of the argument. The 2 sets the number of tabs.
  EXPECT_STREQ(tev_xml2_el_sprintf_esc(buf, sizeof buf, 2, "T", "%s&%d", "<a>", 1),
               "\t\t<T>&lt;a&gt;&amp;1</T>\n");
  // An empty text yields an empty string, not an empty pair of tags.
  EXPECT_STREQ(tev_xml2_el_sprintf_esc(buf, sizeof buf, 2, "T", "%s", ""), "");
  // Names and values alternate up to a null pointer. Looking up "IV" finds "ns:Iv", so the prefix
  // is skipped and case is ignored, and the value comes back converted from UTF-8.
  const char *attrs[] = {"ns:Iv", "x\xC3\xA4", "other", "1", nullptr};
  int failed = -1;
  EXPECT_STREQ(tev_xml2_attr_get("IV", attrs, nullptr, &failed), "x\xE4");
  EXPECT_EQ(failed, 0);
  // A null result has two meanings, told apart by failed: 0 says that the attribute is absent, 1
  // that its value could not be converted. The bad value below encodes 5 * 64 + 1 = 321, which
  // does not fit into one byte.
  EXPECT_EQ(tev_xml2_attr_get("missing", attrs, nullptr, &failed), nullptr);
  EXPECT_EQ(failed, 0);
  const char *bad[] = {"A", "\xC5\x81", nullptr};
  TStack st;
  EXPECT_EQ(tev_xml2_attr_get("a", bad, st, &failed), nullptr);
  EXPECT_EQ(failed, 1);
}

}  // namespace
