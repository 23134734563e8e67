/*
 * Merges small PDF files made by the fixture or by qpdf and checks the result from two sides. The
 * outside tools qpdf, pdfinfo and pdftotext tell whether the file is valid and has the right pages
 * in the right order, while string and regex searches check the exact bytes written. Each test
 * adds its inputs with addPDF() in page order and then calls exec(), which writes the output. All
 * documents of a test report to one error stack, so a failed step can be explained by its
 * messages. Inputs and outputs lie in a temporary folder that belongs to the test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
// GCC 12 reports a false -Wmaybe-uninitialized inside libstdc++'s regex
// automaton when optimising with the sanitizers on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <string>
#include <vector>

#include "ke_tempdir.h"
#include "pdf_fixture.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqPdfDoc.h"

namespace {

// The documents are local to the test bodies, so they are gone before the destructor frees the
// error stack they were given.
class PdfMergeTest : public ::testing::Test {
 protected:
  ~PdfMergeTest() override { tev_err_free(st); }
  std::string input(const std::string &name, const std::vector<std::string> &texts,
                    const std::string &version = "1.4") {
    std::string p = dir.file(name);
    PdfFixtureOptions opt;
    opt.version = version;
    // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT; the path is
    // returned even if writing failed.
    EXPECT_TRUE(ke_write_file(p, pdf_fixture_pages(texts, opt)));
    return p;
  }
  std::string errors() const {
    char *t = tev_err_join(st, "\n");
    std::string r = t ? t : "";
    tev_free(t);
    return r;
  }
  // The page texts in order, as poppler extracts them.
  static std::string texts(const std::string &pdf) {
    std::string out;
    if (ke_run("pdftotext " + pdf + " - 2>/dev/null", &out) != 0) return "<pdftotext fails>";
    std::string r;
    // pdftotext ends each page with a form feed, which becomes '|'; blanks and line breaks are
    // dropped because they depend on the layout. Two pages with A1 and B1 give "A1|B1|", so an
    // empty page still shows as a '|' of its own.
    for (char c : out) {
      if (c == '\f') {
        r += '|';
      } else if (c != '\n' && c != ' ') {
        r += c;
      }
    }
    return r;
  }
  static std::string pdfinfoPages(const std::string &pdf) {
    std::string out;
    ke_run("pdfinfo " + pdf + " 2>&1", &out);
    std::smatch m;
    // Without a page count the whole output is returned, so the failing comparison prints what
    // pdfinfo said.
    return std::regex_search(out, m, std::regex("Pages:\\s+(\\d+)")) ? m[1].str() : out;
  }
  static std::string qpdfCheck(const std::string &pdf) {
    std::string out;
    int rc = ke_run("qpdf --check " + pdf + " 2>&1", &out);
    return rc == 0 ? "ok" : out;
  }

  KeTempDir dir;
  tev_el_estack *st = tev_err_new();
};

TEST_F(PdfMergeTest, TwoInputsInOrder) {
  std::string out = dir.file("merged.pdf");
  tevqPdfDoc doc(out.c_str(), st);
  ASSERT_EQ(doc.addPDF(input("a.pdf", {"A1"}).c_str(), 0), 0);
  ASSERT_EQ(doc.addPDF(input("b.pdf", {"B1", "B2"}).c_str(), 0), 0);
  ASSERT_EQ(doc.exec(), 0) << errors();
  EXPECT_EQ(qpdfCheck(out), "ok");
  EXPECT_EQ(pdfinfoPages(out), "3");
  EXPECT_EQ(texts(out), "A1|B1|B2|");

  std::string pdf = ke_read_file(out);
  // Searching backwards from position 0 can match only at the start of the file.
  ASSERT_EQ(pdf.rfind("%PDF-1.4\n%\xe4\xf6\xfc\xdf\n", 0), 0u);
  // Each page: its contents, its resources (holder and font), its new page
  // object; then catalog, information and page tree.
  std::vector<int> order;
  std::regex head("(^|\n)(\\d+) 0 obj\n");
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), head); it != std::sregex_iterator(); ++it)
    order.push_back(std::stoi((*it)[2]));
  // The numbers 1 to 3 are kept for catalog, information and page tree, although these are written
  // last. Each page takes four numbers, 4 to 7, 8 to 11 and 12 to 15, so the page objects are 7,
  // 11 and 15, the ones named in /Kids below.
  EXPECT_EQ(order, (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2, 3}));
  EXPECT_NE(pdf.find("<</Type/Pages\n/Count 3\n/Kids [ 7 0 R 11 0 R 15 0 R]\n>>"), std::string::npos);
  EXPECT_NE(pdf.find("/Parent 3 0 R"), std::string::npos);
  EXPECT_NE(pdf.find("<</Producer (t.e.v. Kontorix GmbH - libpdf ("), std::string::npos);
  EXPECT_TRUE(std::regex_search(pdf, std::regex("/CreationDate \\(D:\\d{14}\\)\n/ModDate \\(D:\\d{14}\\)\n")));

  // One cross-reference entry per number, each "n" on its object's header.
  size_t x = pdf.rfind("xref\n0 16\n");
  ASSERT_NE(x, std::string::npos);
  // The heading "xref\n0 16\n" is 10 bytes long and each entry exactly 20, so entry nr starts at x
  // + 10 + 20 * nr; entry 4 is at x + 90. Entry 0 is the head of the free list.
  EXPECT_EQ(pdf.substr(x + 10, 20), "0000000000 65535 f \n");
  for (int nr = 1; nr < 16; nr++) {
    std::string e = pdf.substr(x + 10 + 20 * nr, 20);
    ASSERT_EQ(e.substr(10), " 00000 n \n") << nr;
    size_t off = std::stoul(e.substr(0, 10));
    // The offset has to hit the first digit of the object's number. The length compared is that
    // number plus the 6 characters of " 0 obj".
    EXPECT_EQ(pdf.compare(off, std::to_string(nr).size() + 6, std::to_string(nr) + " 0 obj"), 0) << nr;
  }
  // The number after startxref is the position of the table found above, and nothing may follow
  // %%EOF, not even a line break.
  EXPECT_EQ(pdf.substr(pdf.find("startxref\n") + 10), std::to_string(x) + "\n%%EOF");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(pdf, m, std::regex("/ID\\[<([0-9A-F]{32})><([0-9A-F]{32})>\\]\n")));
  // In a newly written file both parts of the ID are the same.
  EXPECT_EQ(m[1].str(), m[2].str());
  EXPECT_NE(pdf.find("trailer\n<</Size 16\n/Root 1 0 R\n/Info 2 0 R\n"), std::string::npos);
}

TEST_F(PdfMergeTest, VersionIsTheHighestOfTheInputs) {
  struct Case {
    std::vector<std::string> versions;
    std::string header;
  } cases[] = {
      {{"1.3", "1.6"}, "%PDF-1.6\n"},
      {{"1.3", "1.3"}, "%PDF-1.3\n"},
      {{"1.7", "1.5"}, "%PDF-1.7\n"},
      {{}, "%PDF-1.0\n"},
  };
  for (const auto &c : cases) {
    std::string out = dir.file("v.pdf");
    tevqPdfDoc doc(out.c_str(), st);
    int i = 0;
    // The order of the inputs must not matter: 1.6 comes last in its case and 1.7 first. The last
    // case adds no input at all, and exec() still has to write a valid page tree with no pages.
    for (const auto &v : c.versions)
      ASSERT_EQ(doc.addPDF(input("v" + std::to_string(i++) + ".pdf", {"x"}, v).c_str(), 0), 0);
    ASSERT_EQ(doc.exec(), 0) << errors();
    std::string pdf = ke_read_file(out);
    EXPECT_EQ(pdf.substr(0, 9), c.header);
    if (c.versions.empty()) {
      EXPECT_NE(pdf.find("<</Type/Pages\n/Count 0\n/Kids []\n>>"), std::string::npos);
    }
  }
}

TEST_F(PdfMergeTest, InputThatIsNotAPdf) {
  std::string bad = dir.file("bad.pdf");
  ASSERT_TRUE(ke_write_file(bad, "PK\3\4 not a pdf\n"));
  tevqPdfDoc doc(dir.file("o.pdf").c_str(), st);
  EXPECT_EQ(doc.addPDF(bad.c_str(), 0), -1);
  std::string e = errors();
  size_t outer = e.find(": error while adding pdf '" + bad + "'");
  size_t inner = e.find(": 1st line of pdf is not in the correct format");
  ASSERT_NE(outer, std::string::npos) << e;
  ASSERT_NE(inner, std::string::npos) << e;
  EXPECT_LT(outer, inner);  // the merger's line on top of the loader's
  ASSERT_NE(doc.parts, nullptr);  // the part stays in the list
}

TEST_F(PdfMergeTest, FailedMergeLeavesNoPartialFile) {
  // The target exists beforehand, so the test can see that a failed merge leaves its content
  // alone.
  std::string out = dir.file("merged.pdf");
  ASSERT_TRUE(ke_write_file(out, "previous"));
  std::string broken = dir.file("nobox.pdf");
  // The page has no /MediaBox, and neither has its parent. addPDF() still accepts the file; the
  // error comes up only in exec(), when the objects of the page are collected.
  ASSERT_TRUE(ke_write_file(broken, pdf_fixture_build({
      {1, "<< /Type /Catalog /Pages 3 0 R >>"}, {2, "<< >>"},
      {3, "<< /Type /Pages /Kids [5 0 R] /Count 1 >>"},
      {5, "<< /Type /Page /Parent 3 0 R /Resources << >> /Contents 6 0 R >>"},
      {6, "<< /Length 0 >>\nstream\n\nendstream"}})));
  tevqPdfDoc doc(out.c_str(), st);
  ASSERT_EQ(doc.addPDF(input("a.pdf", {"A1"}).c_str(), 0), 0);
  ASSERT_EQ(doc.addPDF(broken.c_str(), 0), 0);
  EXPECT_EQ(doc.exec(), -1);
  EXPECT_NE(errors().find("error while getting page ('1' of '" + broken + "')'s objs"),
            std::string::npos);
  EXPECT_EQ(ke_read_file(out), "previous");
  // The three files are the old merged.pdf and the inputs a.pdf and nobox.pdf; a fourth would be a
  // leftover of the merge.
  int files = 0;
  for (auto &e : std::filesystem::directory_iterator(dir.path())) files += !!e.is_regular_file();
  EXPECT_EQ(files, 3);  // no temporary file left

  // The folder does not exist. The constructor does not report this; exec() does, when it opens
  // the output.
  tevqPdfDoc nowhere(dir.file("missing/dir/x.pdf").c_str(), st);
  EXPECT_EQ(nowhere.exec(), -1);
  EXPECT_NE(errors().find("error could not open pdf"), std::string::npos);
}

TEST_F(PdfMergeTest, FilesWrittenByQpdf) {
  std::string a = input("a.pdf", {"A1", "A2"});
  std::string b = input("b.pdf", {"B1"});
  std::string q = dir.file("q.pdf");
  std::string log;
  // b is named before a, so q.pdf holds B1, A1, A2. Page order and file names then differ, and
  // adding a.pdf once more gives the five pages checked below.
  ASSERT_EQ(ke_run("qpdf --empty --pages " + b + " " + a + " -- " + q + " 2>&1", &log), 0) << log;
  std::string out = dir.file("merged.pdf");
  tevqPdfDoc doc(out.c_str(), st);
  ASSERT_EQ(doc.addPDF(q.c_str(), 7), 0) << errors();
  ASSERT_EQ(doc.addPDF(a.c_str(), 0), 0);
  ASSERT_EQ(doc.exec(), 0) << errors();
  EXPECT_EQ(qpdfCheck(out), "ok");
  EXPECT_EQ(pdfinfoPages(out), "5");
  EXPECT_EQ(texts(out), "B1|A1|A2|A1|A2|");

  // A linearized file: several sections, each with its trailer.
  std::string lin = dir.file("lin.pdf");
  ASSERT_EQ(ke_run("qpdf --linearize " + q + " " + lin + " 2>&1", &log), 0) << log;
  std::string out2 = dir.file("merged2.pdf");
  tevqPdfDoc doc3(out2.c_str(), st);
  ASSERT_EQ(doc3.addPDF(lin.c_str(), 0), 0) << errors();
  ASSERT_EQ(doc3.exec(), 0) << errors();
  EXPECT_EQ(qpdfCheck(out2), "ok");
  EXPECT_EQ(texts(out2), "B1|A1|A2|");

  // The same with compressed object streams is refused with a clear reason.
  std::string z = dir.file("z.pdf");
  ASSERT_EQ(ke_run("qpdf --object-streams=generate " + q + " " + z + " 2>&1", &log), 0) << log;
  tevqPdfDoc doc2(dir.file("m2.pdf").c_str(), st);
  // The refusal comes from addPDF() already, so a caller learns of it before any output is
  // written.
  EXPECT_EQ(doc2.addPDF(z.c_str(), 0), -1);
  EXPECT_NE(errors().find("are not supported"), std::string::npos) << errors();
}

}  // namespace
