// The control check's protocol: the text preparation of a message and the
// printout as PDF, read back with pdftotext and pdfinfo.

#include <string>
#include <vector>

#include <QPrintDialog>
#include <QPrinter>
#include <gtest/gtest.h>

#include "ke_k_fixture.h"
#include "ke_k_print.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_xml_k.h"
#include "tevqKesaK.h"

namespace {

// Moves on by a single character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int count_k_print(const std::string &text, const std::string &part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each row gives the raw message, the width and the lines wanted. In the fourth row the decoded <
// > and @ must survive, so entities may be resolved only after tags and @ marks are gone. In the
// last row "eins zwei" takes 9 of 10 characters and " drei" would make it 14, so the line breaks
// there.
TEST(KeKPrint, PreparePrintRemovesMarkupAndWraps) {
  struct Row {
    const char *text;
    int width;
    std::vector<const char *> want;
  } rows[] = {
      {"Die <a href=\"FIRMA(ADR\">Adresse</a> fehlt", 80, {"Die Adresse fehlt"}},
      {"Bei keinem <a href='PERSONAL'>Mitarbeiter</a> aktiviert.@@", 80,
       {"Bei keinem Mitarbeiter aktiviert."}},
      {"@PLZ@ und @Ort@ fehlen", 80, {"PLZ und Ort fehlen"}},
      {"Name &amp; &lt;Co&gt; &#64; &quot;x&quot;", 80, {"Name & <Co> @ \"x\""}},
      {"eins zwei drei vier", 10, {"eins zwei", "drei vier"}},
  };
  for (const Row &r : rows) {
    // The old entry shows that the result replaces the list's content instead of being appended to
    // it.
    QStringList lines{QStringLiteral("old")};
    EXPECT_TRUE(keKPreparePrint(QString::fromLatin1(r.text), r.width, lines));
    QStringList want;
    for (const char *w : r.want) want << QString::fromLatin1(w);
    EXPECT_EQ(lines, want) << r.text;
  }
  QStringList lines{QStringLiteral("kept")};
  // A width of 0 is refused, and the caller's list then stays as it was.
  EXPECT_FALSE(keKPreparePrint(QStringLiteral("x"), 0, lines));
  EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
}

// Prints the dialog's list through its print command into a PDF; the text
// as pdftotext gives it, runs of blanks made one.
std::string printed_k_print(tevqKesaK &k, const std::string &pdf, int *pages) {
  KeScriptedAnswers answers;
  // The answer has to be queued before doPrint() opens the dialog. It redirects the dialog's own
  // printer to the PDF file and then accepts.
  answers.run([&pdf](QDialog *d) {
    auto *dialog = qobject_cast<QPrintDialog *>(d);
    EXPECT_NE(dialog, nullptr);
    // 0 is QDialog::Rejected, so with any other dialog the printing is cancelled.
    if (!dialog) return 0;
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(QString::fromStdString(pdf));
    dialog->printer()->setPageSize(QPageSize(QPageSize::A4));
    return static_cast<int>(QDialog::Accepted);
  });
  k.doPrint();
  EXPECT_EQ(k.lastError(), "");
  std::string out, info;
  EXPECT_EQ(ke_run("qpdf --check " + pdf + " >/dev/null", nullptr), 0);
  EXPECT_EQ(ke_run("pdfinfo " + pdf, &info), 0);
  // The number is read behind the six characters of "Pages:", where atoi skips the blanks. Without
  // that label the count becomes 0, which fails the callers' lower limits.
  const size_t at = info.find("Pages:");
  *pages = at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
  EXPECT_EQ(ke_run("pdftotext -layout -enc UTF-8 " + pdf + " -", &out), 0);
  std::string text;
  // Tabs count as blanks, and a blank after a blank is dropped: "a", blank, tab, "b" becomes "a
  // b". Line ends stay, so that callers can search for "Firma\n".
  for (char c : out) {
    if ((c == ' ' || c == '\t') && !text.empty() && text.back() == ' ') continue;
    text += c == '\t' ? ' ' : c;
  }
  return text;
}

TEST(KeKPrint, ProtocolPagesHeadAndLabels) {
  KeKFixture f;
  f.company.addEmployee(1, "Meier", "Anna");
  ASSERT_TRUE(f.write()) << f.st.text();
  tevqKesaK k(nullptr, &f.kesa, true);
  k.start();
  ASSERT_EQ(k.lastError(), "");
  int pre = 0;
  // Takes the lowest code that the current constants allow for a provisional run, so the test
  // names no fixed code. pre stays 0 if there is none.
  for (int id = 1; id < 1000 && !pre; ++id)
    if (ke_xml_k_is_pre_allowed(f.kesa.currentConst(), id)) pre = id;
  ASSERT_GT(pre, 0);
  char code[8];
  // The message is stored with the plain number but printed with three digits, so 7 would be
  // looked for as "007".
  std::snprintf(code, sizeof code, "%03d", pre);
  ke_xml_k_msg_add(&k.list()->msg_list, "W", std::to_string(pre).c_str(), "PERSONAL>PERSONAL#1>ZZ",
                   "Vorab @erlaubt@ & gut");

  int pages = 0;
  const std::string text = printed_k_print(k, f.kesa.dir().file("k.pdf"), &pages);
  EXPECT_GE(pages, 1);
  EXPECT_EQ(count_k_print(text, "Seite: "), pages) << text;
  // Long texts are broken within the page: no word is cut off.
  EXPECT_NE(text.find("angegeben und"), std::string::npos) << text;
  EXPECT_EQ(count_k_print(text, "123 Kontrolle: Hinweis-/Fehlerprotokoll 02. 2025"), 1) << text;
  EXPECT_NE(text.find("Seite: 1"), std::string::npos);
  // If the employee's heading is missing, find gives npos, the largest value, and the comparison
  // fails.
  EXPECT_LT(text.find("Personal 000001 Meier, Anna"), text.find("Firma\n")) << text;
  // A hint whose code still allows a provisional run is labelled a hint,
  // as the view shows it, beside its text.
  EXPECT_NE(text.find(std::string("Hinweis: ") + code + " Vorab erlaubt & gut"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find(std::string("Fehler: ") + code), std::string::npos) << text;
  EXPECT_NE(text.find("Hinweis: 022"), std::string::npos) << text;
}

TEST(KeKPrint, ManyMessagesGoOnSeveralPagesEachWithItsHead) {
  KeKFixture f;
  for (int pnr = 1; pnr <= 12; ++pnr) f.company.addEmployee(pnr, "Name", "Vorname");
  ASSERT_TRUE(f.write()) << f.st.text();
  tevqKesaK k(nullptr, &f.kesa, true);
  k.start();
  ASSERT_EQ(k.lastError(), "");
  // One employee with more messages than a page holds.
  for (int i = 0; i < 60; ++i)
    ke_xml_k_msg_add(&k.list()->msg_list, "F", "166", "PERSONAL>PERSONAL#12>ADR", "Zeile %d", i);
  int pages = 0;
  const std::string text = printed_k_print(k, f.kesa.dir().file("k.pdf"), &pages);
  EXPECT_GE(pages, 3);
  // The company line is wanted once on each page, while the protocol's title below may come only
  // once in the whole printout.
  EXPECT_EQ(count_k_print(text, "t.e.v. Kontorix GmbH"), pages) << text;
  for (int n = 1; n <= pages; ++n)
    EXPECT_NE(text.find("Seite: " + std::to_string(n)), std::string::npos) << n;
  EXPECT_EQ(count_k_print(text, "Kontrolle: Hinweis-/Fehlerprotokoll"), 1);
  EXPECT_NE(text.find("Zeile 59"), std::string::npos);
  // Exactly 60 hits mean that no message was lost or printed twice where a page ends.
  EXPECT_EQ(count_k_print(text, "Zeile "), 60);
}

}  // namespace
