// A print-out that cannot be made is told: the box names the file and why
// it cannot be written; a print-out that can be made shows nothing.

#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>

#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "tevq_print.h"

namespace {

TEST(Print, APdfThatCannotBeWrittenIsToldWithItsReason) {
  ke_gui_app();
  KeTempDir dir;
  // A plain file, so that the second case has a path leading through something that is not a
  // folder.
  ASSERT_TRUE(ke_write_file(dir.file("datei"), "x"));
  const struct {
    std::string file;
    bool made;
    // Null where the print-out is made; that branch continues before the reason is read.
    const char *reason;
  } cases[] = {
      {dir.file("fehlt/abst.pdf"), false, "gibt es nicht."},
      {dir.file("datei/abst.pdf"), false, "ist kein Ordner."},
      {dir.file("abst.pdf"), true, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(c.file));
    KeScriptedAnswers answers;
    // Set before printing begins, because a box would come up inside tevqPrintBegin; in the case
    // that succeeds the answer stays unused.
    answers.answer(0);
    QPainter painter;
    const bool begun = tevqPrintBegin(&painter, &printer);
    EXPECT_EQ(begun, c.made);
    if (begun) {
      painter.drawText(10, 10, QStringLiteral("Summenabstimmung"));
      EXPECT_TRUE(tevqPrintEnd(&painter, &printer));
      EXPECT_TRUE(answers.shown().empty());
      // Read only after tevqPrintEnd, when the PDF has been finished.
      EXPECT_GT(ke_read_file(c.file).size(), 0u);
      continue;
    }
    // Stops the test here unless exactly one box came up, as the next line takes the first.
    ASSERT_EQ(answers.shown().size(), 1u);
    const QString text = answers.shown()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("Der Ausdruck kann nicht erstellt werden.")))
        << text.toStdString();
    // The box text holds the path HTML-escaped, so the expected path is escaped too.
    EXPECT_TRUE(text.contains(QString::fromStdString(c.file).toHtmlEscaped())) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.reason))) << text.toStdString();
  }
}

}  // namespace
