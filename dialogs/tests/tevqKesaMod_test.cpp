// The change-log page base: import notice, empty comparison, print and cancel.

#include <string>

#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_xml_info.h"
#include "tevQPushButton.h"
#include "tevQTextBrowser.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_diff_prot.h"
#include "tevqKesaDiffProtIf.h"
#include "tevqKesaMod.h"
#include "tevq_err.h"

namespace {

// Services that compare nothing: a file named "same" gives no lines.
class FakeServices : public tevqKesaDiffProtIf {
 public:
  int cmpCalls = 0, printCalls = 0;
  bool previousWasNull = false;
  // Set by a test before the call that shall fail; both start false, so a test that leaves them
  // alone gets success.
  bool cmpFails = false, printFails = false;
  std::string title;

  int cmpFile(tevqKesaIf *, struct tev_xml2_diff_prot *prot, int flags, const char *previous,
              const char *current) override {
    ++cmpCalls;
    EXPECT_EQ(flags, 31);
    previousWasNull = previous == nullptr;
    // Fails with a line on the error stack plus a non-zero result, so the page can add a line of
    // its own.
    if (cmpFails) {
      tevq_err("%s: keRunCmpFile() fails", "cmp[cmp.cpp#1]");
      return 1;
    }
    // A current file with another name yields exactly one entry, which fmt() later turns into
    // "Zeilen: 1".
    if (std::string(current) != "same")
      tev_xml2_diff_prot_add(prot, 0, "Personal", nullptr, "1", "upd", nullptr);
    return 0;
  }
  std::string fmt(tevqKesaIf *, const struct tev_xml2_diff_prot *prot, bool) override {
    return "<qt>Zeilen: " + std::to_string(tev_xml2_el_list_count(prot->el_list)) + "</qt>";
  }
  int print(tevqKesaIf *, QPrinter *printer, const struct tev_xml2_diff_prot *,
            const char *t) override {
    ++printCalls;
    title = t ? t : "";
    if (printFails) {
      tevq_err("%s: QPainter::begin() fails", "print[print.cpp#1]");
      return 1;
    }
    QPainter p;
    // begin() fails when the printer cannot open its output; drawing on an inactive painter would
    // have no effect.
    if (!p.begin(printer)) return 1;
    p.drawText(100, 100, QStringLiteral("Protokoll"));
    p.end();
    return 0;
  }
};

class TestMod : public tevqKesaMod {
 public:
  TestMod(tevqKesaIf *kesa, const char *current) : tevqKesaMod(kesa, nullptr), current_(current) {}
  // The null QString stands for a missing previous file and reaches cmpFile() as a null pointer.
  int sync() override { return showDiff(QString(), QString::fromLatin1(current_)); }
  const char *title() override { return "Änderungsprotokoll 05.2025 Firma"; }

 private:
  // Borrowed, not copied, so the text must outlive the page; the tests pass string literals.
  const char *current_;
};

class TevqKesaModTest : public ::testing::Test {
 protected:
  // Installs the fake services before a test body builds its page. Google Test makes a new fixture
  // for each test, so counters and switches start afresh.
  void SetUp() override {
    ke_gui_app();
    tevqKesaDiffProtIf::install(&services);
  }
  // The services object is a member and dies with the fixture, so the installed pointer has to go
  // first or it would dangle.
  void TearDown() override { tevqKesaDiffProtIf::install(nullptr); }
  FakeServices services;
  keFakeKesa kesa;
};

TEST_F(TevqKesaModTest, ImportedPeriodShowsNoticeOnly) {
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  // The filled export stamp is what turns the page into a notice. It is a heap copy because the
  // record is released with ke_xml_info_free() below.
  info->ke_export = tev_strdup("12.05.2025 10:00");
  kesa.setCurrentInfo(info);
  TestMod page(&kesa, "cur");
  EXPECT_EQ(page.sync(), 0);
  EXPECT_NE(page.browser()->toPlainText().indexOf(
                QStringLiteral("Daten von t.e.v. importiert (Stand: 12.05.2025 10:00)")),
            -1);
  EXPECT_FALSE(page.printButton()->isEnabled());
  EXPECT_EQ(services.cmpCalls, 0);
  // Detached before the free, so the fake never holds a pointer to a released record while the
  // page is still alive.
  kesa.setCurrentInfo(nullptr);
  ke_xml_info_free(info);
}

TEST_F(TevqKesaModTest, NoChangesLeavesPrintDisabled) {
  TestMod page(&kesa, "same");
  // The button starts disabled and only a comparison that found something enables it, so it is
  // checked before and after sync().
  EXPECT_FALSE(page.printButton()->isEnabled());
  EXPECT_EQ(page.sync(), 0);
  EXPECT_TRUE(services.previousWasNull);
  EXPECT_FALSE(page.printButton()->isEnabled());
}

TEST_F(TevqKesaModTest, PrintsToTheChosenPrinter) {
  TestMod page(&kesa, "cur");
  ASSERT_EQ(page.sync(), 0);
  EXPECT_EQ(page.browser()->toPlainText(), QStringLiteral("Zeilen: 1"));
  ASSERT_TRUE(page.printButton()->isEnabled());
  KeTempDir dir;
  std::string pdf = dir.file("p.pdf");
  KeScriptedAnswers answers;
  // The answer is queued before the click, because click() runs the slot, including its modal
  // dialog, to the end before it returns.
  answers.printToPdf(pdf);
  page.printButton()->click();
  EXPECT_EQ(services.printCalls, 1);
  EXPECT_EQ(services.title, "Änderungsprotokoll 05.2025 Firma");
  std::string out;
  // The lone dash makes pdftotext write to standard output, from where the text lands in out.
  EXPECT_EQ(ke_run("pdftotext " + pdf + " -", &out), 0);
  EXPECT_NE(out.find("Protokoll"), std::string::npos);
}

TEST_F(TevqKesaModTest, CancelledSetUpPrintsNothing) {
  TestMod page(&kesa, "cur");
  ASSERT_EQ(page.sync(), 0);
  KeScriptedAnswers answers;
  answers.answer(QDialog::Rejected);
  page.printButton()->click();
  EXPECT_EQ(services.printCalls, 0);
  EXPECT_EQ(answers.shown().size(), 1u);  // only the printer set-up
}

TEST_F(TevqKesaModTest, FailedComparisonLeavesThePageEmpty) {
  TestMod page(&kesa, "cur");
  services.cmpFails = true;
  EXPECT_EQ(page.sync(), 1);
  // A failed comparison leaves no half-filled protocol behind that could be shown or printed.
  EXPECT_EQ(page.protocol(), nullptr);
  EXPECT_TRUE(page.browser()->toPlainText().isEmpty());
  EXPECT_FALSE(page.printButton()->isEnabled());
  // Two lines are expected, one from the service and one from its caller. The joined text belongs
  // to the test and may be null, and the stack is cleared so that the lines do not linger in the
  // application object.
  char *stack = tev_err_join(ke_gui_app()->estack(), "|");
  std::string lines = stack ? stack : "";
  tev_free(stack);
  tev_err_clear(ke_gui_app()->estack());
  EXPECT_NE(lines.find("keRunCmpFile() fails"), std::string::npos) << lines;
  EXPECT_NE(lines.find("cmpFile() fails"), std::string::npos) << lines;
}

TEST_F(TevqKesaModTest, FailedPrintShowsTheInternalError) {
  TestMod page(&kesa, "cur");
  ASSERT_EQ(page.sync(), 0);
  services.printFails = true;
  KeScriptedAnswers answers;
  answers.answer(QDialog::Accepted);  // printer set-up
  answers.answer(QDialog::Accepted);  // the failure dialog
  page.printButton()->click();
  EXPECT_EQ(services.printCalls, 1);
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_NE(answers.shown()[1].text.indexOf(QStringLiteral("Ooops! interner fehler bei:")), -1)
      << answers.shown()[1].text.toStdString();
  EXPECT_NE(answers.shown()[1].text.indexOf(QStringLiteral("kePrintDiffProt() fails")), -1)
      << answers.shown()[1].text.toStdString();
  // The comparison stays on view and the button enabled, so a failed print can be tried again.
  EXPECT_EQ(page.browser()->toPlainText(), QStringLiteral("Zeilen: 1"));
  EXPECT_TRUE(page.printButton()->isEnabled());
}

}  // namespace
