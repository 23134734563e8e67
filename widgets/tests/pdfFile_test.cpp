/*
 * Writes small PDF files into a temporary directory, loads them with pdfFile and checks the
 * version, the page list, single extracted pages and a newly written copy. Each file is put
 * together from numbered object bodies, so that a test can place one oddity in an otherwise
 * ordinary file. A file has to be loaded before its pages are asked for. Errors come back as -1 or
 * null, with the reason on the error stack that the fixture shares with every pdfFile of a test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ke_tempdir.h"
#include "pdfFile.h"
#include "pdf_fixture.h"
#include "tev_estack.h"
#include "tev_mem.h"

namespace {

struct StackPdfFile {
  tev_el_estack *s = tev_err_new();
  ~StackPdfFile() { tev_err_free(s); }
  // An empty string stands for a stack that gives no text, so the result can be searched and
  // printed directly.
  std::string text() const {
    char *t = tev_err_join(s, "\n");
    std::string r = t ? t : "";
    tev_free(t);
    return r;
  }
};

// For an object with a stream, piece 0 is the dictionary and piece 1 the stream's bytes. The piece
// asked for must exist.
std::string piece_pdfFile(const PDFData_obj *o, int i = 0) {
  const PDFData_obj_data *d = o->data;
  while (i-- > 0) d = d->next;
  return std::string(d->data, d->size);
}

// Each test gets a directory and an error stack of its own. Within a test the messages add up
// until they are cleared. The pdfFile objects are locals of the test body, so they are gone before
// the stack they report to is freed.
class PdfFileTest : public ::testing::Test {
 protected:
  // Returns the path by value. Where the call stands directly in the argument of loadPDF, the
  // string lives until that call has ended. The check is an EXPECT because an ASSERT cannot be
  // used in a function that returns a value.
  std::string write(const std::string &name, const std::string &bytes) {
    std::string p = dir.file(name);
    EXPECT_TRUE(ke_write_file(p, bytes));
    return p;
  }
  KeTempDir dir;
  StackPdfFile st;
};

TEST_F(PdfFileTest, LoadsHeaderVariantsAndPages) {
  struct Case {
    PdfFixtureOptions opt;
    uint32_t major, minor;
  } cases[] = {
      {{"1.4", "\n", true, ""}, 1, 4},
      {{"1.4", "\r\n", true, ""}, 1, 4},  // CR LF after the header
      {{"1.7", "\r", true, ""}, 1, 7},
      {{"1.3", "\n", false, ""}, 1, 3},   // no document information
  };
  for (const auto &c : cases) {
    pdfFile f(st.s);
    std::string p = write("a.pdf", pdf_fixture_pages({"one", "two"}, c.opt));
    ASSERT_EQ(f.loadPDF(p.c_str()), 0) << st.text();
    EXPECT_EQ(f.major, c.major);
    EXPECT_EQ(f.minor, c.minor);
    EXPECT_STREQ(f.root, "1 0 R");
    EXPECT_EQ(f.info != nullptr, c.opt.info);
    // Asked before gen_PAGE_TOC, so the count must not depend on the page list having been built.
    EXPECT_EQ(f.countPages(), 2);
    ASSERT_EQ(f.gen_PAGE_TOC(), 0) << st.text();
    EXPECT_STREQ(f.pages, "5 0 R 7 0 R");
  }
}

TEST_F(PdfFileTest, RefusesWhatItCannotRead) {
  // A sound file, cut off below just before its cross-reference table, so that the reader runs out
  // of lines where it expects more.
  std::string good = pdf_fixture_pages({"x"});
  struct Case {
    std::string bytes, message;
  } cases[] = {
      {"plain text\nnothing else\n", ": 1st line of pdf is not in the correct format 'plain text\n...'"},
      {"", ": error while receiving next line"},
      {good.substr(0, good.find("xref")), ": error while receiving next line"},
      {pdf_fixture_build({{1, "<< /Type /ObjStm /N 1 /First 4 /Length 3 >>\nstream\nabc\nendstream"}}),
       "pdf files with object streams are not supported"},
      {pdf_fixture_build({{1, "<</Type/XRef/Size 2/W[1 2 1]/Length 3>>\nstream\nabc\nendstream"}}),
       "pdf files with cross-reference streams are not supported"},
      {pdf_fixture_build({{1, "<< /Type /Catalog >>"}}, {"1.5", "\n", false, " /XRefStm 99"}),
       "pdf files with cross-reference streams are not supported"},
      {pdf_fixture_build({{1, "<< /Type /Catalog /Pages 3 0 R"}}), " - dead loop"},
  };
  for (const auto &c : cases) {
    // Without this a message left by an earlier case could satisfy the search, as several cases
    // expect the same text.
    tev_err_clear(st.s);
    pdfFile f(st.s);
    std::string p = write("bad.pdf", c.bytes);
    EXPECT_EQ(f.loadPDF(p.c_str()), -1) << c.message;
    EXPECT_NE(st.text().find(c.message), std::string::npos) << st.text();
  }
  pdfFile f(st.s);
  EXPECT_EQ(f.loadPDF(dir.file("missing.pdf").c_str()), -1);
  EXPECT_NE(st.text().find("error could not get information about pdf"), std::string::npos);
}

// An update is appended to the unchanged file, with a table that lists just the objects it brings.
// The later object 6 must take the place of the first one, and the later trailer decides which
// Info counts.
TEST_F(PdfFileTest, IncrementalUpdateReplacesObjects) {
  std::string base = pdf_fixture_pages({"old"});
  // The update redefines the page's content and gives a new Info.
  std::string content = pdf_fixture_content("new");
  std::string upd = base;
  // An offset is the length of the file before the object is appended, so it has to be taken
  // first.
  long off6 = static_cast<long>(upd.size());
  upd += "6 0 obj\n<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
         "\nendstream\nendobj\n";
  long off9 = static_cast<long>(upd.size());
  upd += "9 0 obj\n<< /Producer (update) >>\nendobj\n";
  long xref = static_cast<long>(upd.size());
  char e1[32], e2[32];
  // A table entry is exactly 20 bytes: ten digits, a space, five digits, a space, the letter, a
  // space and the line feed.
  snprintf(e1, sizeof e1, "%010ld 00000 n \n", off6);
  snprintf(e2, sizeof e2, "%010ld 00000 n \n", off9);
  // Each part of the table starts with its first object number and its count, so 6 and 9, which do
  // not follow each other, need a part each.
  upd += std::string("xref\n6 1\n") + e1 + "9 1\n" + e2 +
         "trailer\n<< /Size 10 /Root 1 0 R /Info 9 0 R /Prev 0 >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  pdfFile f(st.s);
  ASSERT_EQ(f.loadPDF(write("u.pdf", upd).c_str()), 0) << st.text();
  EXPECT_STREQ(f.info, "9 0 R");
  int n6 = 0;
  // Counts the objects with number 6, since a lookup alone would not show an old one left in the
  // list.
  for (PDFData_obj *o = f.objs; o; o = o->next) n6 += o->nr == 6;
  EXPECT_EQ(n6, 1);
  char ref[] = "6 0 R";
  PDFData_obj *o6 = getPDFData_obj(f.objs, ref, st.s);
  ASSERT_NE(o6, nullptr);
  // The line end before endstream is kept as part of the stream's data, hence the added line feed.
  EXPECT_EQ(piece_pdfFile(o6, 1), content + "\n");
}

TEST_F(PdfFileTest, NestedPageTreeInDocumentOrder) {
  std::vector<PdfFixtureObj> objs = {
      {1, "<< /Type /Catalog /Pages 3 0 R >>"},
      {2, "<< /Producer (t) >>"},
      {3, "<< /Type /Pages /Kids [10 0 R 4 0 R 13 0 R] /Count 4 >>"},
      {4, "<< /Type /Pages /Parent 3 0 R /Kids [11 0 R 12 0 R] /Count 2 >>"},
      {9, "<< /Length 0 >>\nstream\n\nendstream"},
  };
  // These are the pages themselves. Objects 3 and 4 above are nodes of the tree, and all four
  // pages share the empty content of object 9.
  for (int nr : {10, 11, 12, 13})
    objs.push_back({nr, "<< /Type /Page /MediaBox [0 0 10 10] /Resources << >> /Contents 9 0 R >>"});
  pdfFile f(st.s);
  ASSERT_EQ(f.loadPDF(write("n.pdf", pdf_fixture_build(objs)).c_str()), 0) << st.text();
  ASSERT_EQ(f.gen_PAGE_TOC(), 0) << st.text();
  // Object 4 is replaced by its own pages at the place where it stands among the Kids, so 11 and
  // 12 come between 10 and 13.
  EXPECT_STREQ(f.pages, "10 0 R 11 0 R 12 0 R 13 0 R");

  // A wrong Count is found out.
  objs[2].body = "<< /Type /Pages /Kids [10 0 R 4 0 R 13 0 R] /Count 5 >>";
  pdfFile g(st.s);
  ASSERT_EQ(g.loadPDF(write("c.pdf", pdf_fixture_build(objs)).c_str()), 0);
  // Loading does not look at Count, building the page list does. The message counts words, three
  // to a reference: 4 pages found make 12, a Count of 5 makes 15.
  EXPECT_EQ(g.gen_PAGE_TOC(), -1);
  EXPECT_NE(st.text().find("count of elements('12') in toc is different form calculated count('15')"),
            std::string::npos);
  // A node that names itself ends in an error, not a loop.
  objs[3].body = "<< /Type /Pages /Kids [4 0 R] /Count 1 >>";
  // The index is the place in the vector, not the object number: this is object 3, which now leads
  // to object 4, whose only kid is itself.
  objs[2].body = "<< /Type /Pages /Kids [4 0 R] /Count 1 >>";
  pdfFile h(st.s);
  ASSERT_EQ(h.loadPDF(write("l.pdf", pdf_fixture_build(objs)).c_str()), 0);
  EXPECT_EQ(h.gen_PAGE_TOC(), -1);
}

TEST_F(PdfFileTest, PageWithInlineResourcesAndContentArray) {
  std::string s1 = "q 9 0 R Q";  // looks like a reference, inside a stream
  std::string s2 = "\r\nBT ET";   // data starting with line-end bytes
  std::vector<PdfFixtureObj> objs = {
      {1, "<< /Type /Catalog /Pages 3 0 R >>"},
      {2, "<< /Producer (t) >>"},
      {3, "<< /Type /Pages /Kids [5 0 R] /Count 1 >>"},
      {4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
      {5, "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 595 842] /Rotate 90\n"
          "/Resources << /Font << /F1 4 0 R >> >> /Contents [6 0 R 7 0 R] >>"},
      {6, "<< /Length " + std::to_string(s1.size()) + " >>\nstream\n" + s1 + "\nendstream"},
      {7, "<< /Length 8 0 R >>\nstream\r\n" + s2 + "\r\nendstream"},
      {8, std::to_string(s2.size())},
      {9, "<< /Producer (not part of the page) >>"},
      {10, "[(upstream) (streams)]"},  // the word inside texts
  };
  pdfFile f(st.s);
  ASSERT_EQ(f.loadPDF(write("p.pdf", pdf_fixture_build(objs)).c_str()), 0) << st.text();
  uint32_t next = 20;
  // Takes the page's index from 0, the reference to write as its Parent, and the next free object
  // number. No page list was built before, so the call has to manage without one.
  PDFData_obj *list = f.getPageObj(0, "3 0 R", &next);
  ASSERT_NE(list, nullptr) << st.text();
  std::vector<PDFData_obj *> v;
  for (PDFData_obj *o = list; o; o = o->next) v.push_back(o);
  // Array holder, both streams, the length object, resources holder, font, new page.
  ASSERT_EQ(v.size(), 7u);
  // Objects are numbered in list order from the number passed in: the array of contents is 20, the
  // streams 21 and 22, the length 23, the resources 24, the font 25 and the page 26.
  for (size_t i = 0; i < v.size(); i++) EXPECT_EQ(v[i]->nr, 20 + i);
  // The page carries 26 but next still stands at it, so a caller must count on by one before it
  // extracts another page, or two objects share the number.
  EXPECT_EQ(next, 26u);  // the page object's number is the caller's to take
  EXPECT_EQ(piece_pdfFile(v[0]), "[21 0 R 22 0 R]\n");
  // The text in the stream that looks like a reference is neither renumbered nor followed, so
  // object 9 is not in the list.
  EXPECT_EQ(piece_pdfFile(v[1], 1), s1 + "\n");
  EXPECT_EQ(piece_pdfFile(v[2]), " /Length 23 0 R ");
  // Just one line end after the word stream is skipped. The CR LF that follows belongs to the data
  // and has to survive.
  EXPECT_EQ(piece_pdfFile(v[2], 1), s2 + "\r\n");
  EXPECT_EQ(piece_pdfFile(v[4]), " /Font << /F1 25 0 R >> ");
  EXPECT_EQ(piece_pdfFile(v[6]),
            "/Type/Page\n/Parent 3 0 R\n/Contents 20 0 R\n/Resources 24 0 R\n/MediaBox [0 0 595 842]\n");
  freePDFData_obj_list(list);

  char ref10[] = "10 0 R";
  ASSERT_NE(getPDFData_obj(f.objs, ref10, st.s), nullptr);
  EXPECT_EQ(piece_pdfFile(getPDFData_obj(f.objs, ref10, st.s)), "[(upstream) (streams)]\n");

  // The loaded objects are unchanged.
  char ref[] = "6 0 R";
  // The extracted page is made of copies. If renumbering had touched the loaded objects, this one
  // would carry 21 and a second extraction would start from wrong numbers.
  EXPECT_EQ(getPDFData_obj(f.objs, ref, st.s)->nr, 6u);
  // The file has a single page, so index 1 is already past the end.
  EXPECT_EQ(f.getPageObj(1, "3 0 R", &next), nullptr);
  EXPECT_NE(st.text().find("no ref for page 1"), std::string::npos);
}

TEST_F(PdfFileTest, PageWithoutMediaBoxIsRefused) {
  std::vector<PdfFixtureObj> objs = {
      {1, "<< /Type /Catalog /Pages 3 0 R >>"},
      {2, "<< >>"},
      {3, "<< /Type /Pages /Kids [5 0 R] /Count 1 /MediaBox [0 0 1 1] >>"},
      {5, "<< /Type /Page /Parent 3 0 R /Resources << >> /Contents 6 0 R >>"},
      {6, "<< /Length 0 >>\nstream\n\nendstream"},
  };
  pdfFile f(st.s);
  ASSERT_EQ(f.loadPDF(write("m.pdf", pdf_fixture_build(objs)).c_str()), 0);
  uint32_t next = 4;
  // The parent node has a MediaBox, but the page's own dictionary is what counts here, so the page
  // is refused. The message names the object by number and generation.
  EXPECT_EQ(f.getPageObj(0, "3 0 R", &next), nullptr);
  EXPECT_NE(st.text().find("no MediaBox element in page_obj (nr= 5-0)"), std::string::npos);
}

TEST_F(PdfFileTest, WritesLoadedFileAnew) {
  pdfFile f(st.s);
  ASSERT_EQ(f.loadPDF(write("in.pdf", pdf_fixture_pages({"alpha", "beta"})).c_str()), 0);
  std::string out = dir.file("out.pdf");
  ASSERT_EQ(f.writePDF(out.c_str()), 0) << st.text();
  std::string log;
  // Needs qpdf on the search path. Its error output is joined to the log, so a failure shows what
  // it objected to.
  EXPECT_EQ(ke_run("qpdf --check " + out + " 2>&1", &log), 0) << log;
  EXPECT_NE(ke_read_file(out).find("%\xe4\xf6\xfc\xdf\n"), std::string::npos);
  // Loaded into a second object, so that the page count comes from the written file and not from
  // what f still holds.
  pdfFile g(st.s);
  ASSERT_EQ(g.loadPDF(out.c_str()), 0) << st.text();
  EXPECT_EQ(g.countPages(), 2);
}

}  // namespace
