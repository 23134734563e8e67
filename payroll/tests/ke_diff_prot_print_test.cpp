// The change protocol printed to a PDF file.

#include <string>

#include <QPrinter>
#include <QString>
#include <gtest/gtest.h>

#include "kePrintDiffProt.h"
#include "keFmtDiffProt.h"
#include "keSaveCSVDiffProt.h"
#include "ke_cmp_file.h"
#include "ke_diff_prot_fixture.h"
#include "ke_gui_app.h"
#include "ke_run_fixture.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_xml_firma.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_diff_prot.h"
#include "tevqKesaSpool.h"

namespace {

int count(const std::string &text, const std::string &part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Prints prot to a PDF in dir and returns its text (pdftotext, UTF-8; source
// literals are Latin-1, so only ASCII is compared).
std::string printed(const KeTempDir &dir, const struct tev_xml2_diff_prot *prot, int mo,
                    const char *title) {
  ke_gui_app();
  std::string pdf = dir.file("prot.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QPageSize::A4));
    tev_el_estack *es = tev_err_new();
    EXPECT_EQ(kePrintDiffProt(ke_test_env(mo), &printer, prot, title, es), 0);
    tev_err_free(es);
  }
  std::string out;
  EXPECT_EQ(ke_run("qpdf --check " + pdf + " >/dev/null", nullptr), 0);
  EXPECT_EQ(ke_run("pdftotext -layout -enc UTF-8 " + pdf + " -", &out), 0);
  // Blanks as pdftotext spaces the columns: one blank for each run.
  std::string text;
  for (char c : out) {
    if (c == ' ' && !text.empty() && text.back() == ' ') continue;
    text += c;
  }
  return text;
}

TEST(KePrintDiffProt, PagesWithHeadsAndTitleOnFirstPage) {
  keProtBuilder b;
  b.section("Firma", "upd").key(1, "Firmenkennummer", "123456").key(1, "Firma", "Muster & Co");
  for (int i = 1; i <= 40; ++i) {
    std::string pnr = std::to_string(i);
    b.employee("Personal", "upd", pnr.c_str(), "Name", "Vorname").field(1, "Ort", "Berlin", "Bonn");
  }
  keProtPtr prot = b.take();
  KeTempDir dir;
  std::string text = printed(dir, prot.get(), 5, nullptr);
  EXPECT_NE(text.find("Seite: 1"), std::string::npos);
  EXPECT_NE(text.find("Seite: 2"), std::string::npos);
  EXPECT_EQ(count(text, "t.e.v. Kontorix GmbH"), count(text, "Seite: "));
  EXPECT_EQ(count(text, "nderungsprotokoll 05/2025"), 1) << text;
  EXPECT_NE(text.find("PNR: 000040 Name, Vorname"), std::string::npos);
  EXPECT_NE(text.find("Ort: Berlin (alt: Bonn)"), std::string::npos);
  EXPECT_NE(text.find("FKN: 123456 Muster & Co"), std::string::npos);
}

TEST(KePrintDiffProt, StoredOrderDaysPresentAndTitle) {
  keProtPtr prot = ke_test_protocol();
  KeTempDir dir;
  std::string text = printed(dir, prot.get(), 5, "Änderungsprotokoll FKN 123456 05/2025");
  EXPECT_NE(text.find("\xc3\x84nderungsprotokoll FKN 123456 05/2025"), std::string::npos);
  // Stored order: employee 7 before the recalculation of employee 1; employee 5 is printed.
  EXPECT_LT(text.find("PNR: 000007"), text.find("Personal Neuberechnung 03.2025"));
  EXPECT_NE(text.find("PNR: 000005"), std::string::npos);
  EXPECT_NE(text.find("01.03. bis 31.03. anwesend"), std::string::npos);
  EXPECT_NE(text.find("03.04. bis 05.04. Urlaub"), std::string::npos);
  EXPECT_NE(text.find("(ehemals Schmitt, Anna)"), std::string::npos);
  EXPECT_EQ(text.find("Satznr"), std::string::npos);
  // Captions and the first value of a list share a line.
  EXPECT_NE(text.find("Lohnarten"), std::string::npos);
}

TEST(KePrintDiffProt, LongValuesGoOnOverFurtherLines) {
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "Wort" + std::to_string(i) + " ";
  longText += "ENDE";
  keProtBuilder b;
  b.employee("Personal", "upd", "1", "A", "B").field(1, "Bemerkung", longText.c_str());
  keProtPtr prot = b.take();
  KeTempDir dir;
  std::string text = printed(dir, prot.get(), 5, nullptr);
  EXPECT_NE(text.find("Wort0"), std::string::npos);
  EXPECT_NE(text.find("Wort39 ENDE"), std::string::npos) << text;
}

TEST(KePrintDiffProt, MonthAbove12PrintsCompanyOnly) {
  keProtPtr prot = ke_test_protocol();
  KeTempDir dir;
  std::string text = printed(dir, prot.get(), 13, nullptr);
  EXPECT_NE(text.find("FKN: 123456"), std::string::npos);
  EXPECT_EQ(text.find("PNR: 000007"), std::string::npos);
}

// A file that cannot be written is told to the clerk (and no internal
// error is left to show).
TEST(KePrintDiffProt, UnwritableOutputIsToldToTheClerk) {
  ke_gui_app();
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QStringLiteral("/nonexistent-folder/x.pdf"));
  keProtPtr prot = ke_test_protocol();
  tev_el_estack *es = tev_err_new();
  KeScriptedAnswers answers;
  answers.answer(0);
  EXPECT_EQ(kePrintDiffProt(ke_test_env(), &printer, prot.get(), nullptr, es), 2);
  EXPECT_EQ(es->count, 0);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("/nonexistent-folder/x.pdf")))
      << answers.shown()[0].text.toStdString();
  tev_err_free(es);
}

}  // namespace

namespace {

l_xml2_el_firma_bg2 *addBg(l_xml2_el_firma *f, const char *nr, const char *pin) {
  auto *bg = static_cast<l_xml2_el_firma_bg2 *>(l_xml2_el_firma_bg2_new(nullptr, nullptr));
  ke_xml_set_text(&bg->nr, nr);
  ke_xml_set_text(&bg->bn, "15087927");
  ke_xml_set_text(&bg->unr, "120600874536001");
  ke_xml_set_text(&bg->pin, pin);
  tev_xml2_el_list_append(&f->bg2_list, bg);
  return bg;
}

}  // namespace

// The accident insurer's PIN is a secret of the company: the change protocol
// on the screen, in its CSV file and on paper says that it was entered or
// changed, never the digits (it showed them as typed, old and new).
TEST(KeDiffProtSecret, PinOfTheAccidentInsurerIsNamedNotShown) {
  KeRunFixture f;
  l_xml2_el_firma_bg2 *bg = addBg(f.company.firma(), "1", "24680");
  addBg(f.company.firma(), "3", "86420");
  ASSERT_TRUE(f.writePeriod(2025, 4));
  // The third insurer goes, the first gets a new PIN, a second comes.
  xml2_list *third = f.company.firma()->bg2_list->next;
  f.company.firma()->bg2_list->next = nullptr;
  tev_xml2_el_list_free(third, l_xml2_el_firma_bg2_free);
  ke_xml_set_text(&bg->pin, "13579");
  ke_xml_set_text(&bg->mnr, "4711");
  addBg(f.company.firma(), "2", "97531");
  ASSERT_TRUE(f.writePeriod(2025, 5));
  const std::string prev = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, f.periodDir(2025, 4).c_str());
  const std::string cur = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, f.periodDir(2025, 5).c_str());
  auto *prot = static_cast<struct tev_xml2_diff_prot *>(tev_xml2_diff_prot_new(nullptr, nullptr));
  keProtPtr hold(prot);
  ASSERT_EQ(keRunCmpFile(f.env(2025, 5), nullptr, prot, 71, prev.c_str(), cur.c_str(), false, f.st), 0)
      << f.st.text();
  KeTempDir dir;
  const keDiffProtEnv env = ke_test_env(5);
  const struct {
    const char *form;
    std::string text;
  } forms[] = {
      {"screen", keFmtDiffProt(env, prot, false)},
      {"csv", keSaveCSVDiffProt(env, prot, false)},
      {"print", printed(dir, prot, 5, nullptr)},
  };
  for (const auto &form : forms) {
    SCOPED_TRACE(form.form);
    for (const char *digits : {"24680", "13579", "97531", "86420"})
      EXPECT_EQ(form.text.find(digits), std::string::npos) << digits << "\n" << form.text;
    // The changed one and the new one are named; a field beside them shows its value.
    EXPECT_NE(form.text.find("ndert)"), std::string::npos) << form.text;
    EXPECT_NE(form.text.find("(eingetragen)"), std::string::npos) << form.text;
    EXPECT_NE(form.text.find("(gel"), std::string::npos) << form.text;
    EXPECT_NE(form.text.find("4711"), std::string::npos) << form.text;
  }
}
