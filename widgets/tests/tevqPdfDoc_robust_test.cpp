// Damaged inputs and inputs of another producer (Qt's PDF writer).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include "ke_gui_app.h"
#include "ke_tempdir.h"
#include "pdf_fixture.h"
#include "tev_estack.h"
#include "tevqPdfDoc.h"

namespace {

TEST(PdfMergeRobust, DamagedInputsEndInACleanResult) {
  KeTempDir dir;
  std::string good = pdf_fixture_pages({"one", "two"});
  uint64_t seed = 7;
  // The fixed start value makes the damage repeatable, so a failing round can be run again. The
  // upper bits are used because the low bits of such a generator repeat after short periods. n
  // must not be 0.
  auto next = [&](uint64_t n) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return (seed >> 33) % n;
  };
  int merged = 0;
  for (int round = 0; round < 300; round++) {
    std::string bytes = good;
    if (round % 3 == 0) {
      bytes.resize(next(bytes.size()));  // cut short
    } else {
      // Between one and five spots are damaged: round 4 gives 1 + 4 = 5, round 5 gives 1 + 0 = 1.
      // An erase takes at most 8 bytes, so a round loses 40 at the most.
      for (int k = 0; k < 1 + round % 5; k++) {
        size_t at = next(bytes.size());
        switch (next(3)) {
          case 0: bytes[at] = static_cast<char>(next(256)); break;
          case 1: bytes.erase(at, 1 + next(8)); break;
          default: bytes.insert(at, std::string(1 + next(4), "<>[]()/R0 \n"[next(11)]));
        }
      }
    }
    std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
    ASSERT_TRUE(ke_write_file(in, bytes));
    tev_el_estack *st = tev_err_new();
    tevqPdfDoc doc(out.c_str(), st);
    // A refusal is as good as a merge here; what matters is that every round comes to an end.
    if (doc.addPDF(in.c_str(), 0) == 0 && doc.exec() == 0) merged++;
    tev_err_free(st);
  }
  // At least one damaged file has to get through, or the rounds would never have tested exec() to
  // its end.
  EXPECT_GT(merged, 0);
}

TEST(PdfMergeRobust, FilesOfQtsPdfWriter) {
  ke_gui_app();  // fonts for the painter
  KeTempDir dir;
  std::string qt = dir.file("qt.pdf");
  {
    // The block ends the painter first and then the writer, which completes the file before it is
    // read below.
    QPdfWriter writer(QString::fromStdString(qt));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&writer);
    p.drawText(100, 100, QStringLiteral("Seite Q1"));
    writer.newPage();
    p.drawText(100, 100, QStringLiteral("Seite Q2"));
  }
  std::string other = dir.file("o.pdf");
  ASSERT_TRUE(ke_write_file(other, pdf_fixture_pages({"X1"})));
  std::string out = dir.file("merged.pdf");
  tev_el_estack *st = tev_err_new();
  tevqPdfDoc doc(out.c_str(), st);
  ASSERT_EQ(doc.addPDF(qt.c_str(), 0), 0);
  ASSERT_EQ(doc.addPDF(other.c_str(), 0), 0);
  // The result is kept and the messages are copied before the stack is freed, because a failing
  // ASSERT leaves the test at once.
  int rc = doc.exec();
  char *e = tev_err_join(st, "\n");
  std::string errors = e ? e : "";
  free(e);
  tev_err_free(st);
  ASSERT_EQ(rc, 0) << errors;
  std::string log;
  EXPECT_EQ(ke_run("qpdf --check " + out + " 2>&1", &log), 0) << log;
  ASSERT_EQ(ke_run("pdftotext " + out + " - 2>/dev/null", &log), 0);
  size_t q1 = log.find("Seite Q1"), q2 = log.find("Seite Q2"), x1 = log.find("X1");
  EXPECT_NE(q1, std::string::npos) << log;
  EXPECT_LT(q1, q2);
  EXPECT_LT(q2, x1);
}

}  // namespace
