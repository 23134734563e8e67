// The change-log page of the dialog framework over the run code's services:
// a changed employee of the current period against the previous one, shown
// as rich text (record values escaped) and printed to a PDF.

#include <string>

#include <QTest>
#include <gtest/gtest.h>

#include "keDiffProtServices.h"
#include "ke_by_hand.h"
#include "ke_diff_prot_fixture.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_run_fixture.h"
#include "ke_scripted_answers.h"
#include "ke_xml_personal.h"
#include "tevQPushButton.h"
#include "tevQTextBrowser.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_xml2_diff_prot.h"
#include "tevqKesaMod.h"
#include "tevqKesaSpool.h"

namespace {

// The page of one employee: the previous period's file against the current one.
class PersPage : public tevqKesaMod {
 public:
  PersPage(tevqKesaIf *kesa, int pnr) : tevqKesaMod(kesa, nullptr), pnr_(pnr) {}
  // Names the same employee's file in two period folders and passes both paths to showDiff(),
  // whose result it returns: 0 for a filled page, 1 when the files are missing. The month is
  // lowered without a carry into the year, so the current month has to be 2 or later; the
  // fixture's 2025/2 gives 2025/1 as the former side.
  int sync() override {
    const tevqKesaSpool &spool = *kesa->spool();
    const int fkn = kesa->currentFkn(), year = kesa->currentYear(), mo = kesa->currentMo();
    std::string prev = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr_, 0, 0,
                                               spool.dirName(fkn, year, mo - 1));
    std::string cur = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr_, 0, 0,
                                              spool.dirName(fkn, year, mo));
    return showDiff(QString::fromLatin1(prev.c_str()), QString::fromLatin1(cur.c_str()));
  }
  const char *title() override { return "Änderungen Meier"; }

 private:
  int pnr_;
};

class DiffProtServices : public ::testing::Test {
 protected:
  // The application object has to exist before the first widget, and the services have to be
  // installed before a page calls showDiff().
  void SetUp() override {
    ke_gui_app();
    keDiffProtServicesInstall();
    fake.setGlobals(f.g.globals());
    // The setter wants a non-const pointer, but this is the one static table the tests share, so
    // it must not be changed or freed through the fake.
    fake.setCurrentConst(const_cast<mx_const *>(ke_test_const2025()));
    fake.setCurrent(KeRunFixture::kFkn, 2025, 2);
    l_xml2_el_personal *anna = f.company.addEmployee(1, "Meier", "Anna");
    f.company.addEmployee(2, "Schulz", "Bernd");
    ASSERT_EQ(f.company.writePeriod(*fake.spool(), 2025, 1, f.st), 0) << f.st.text();
    // Renamed only after January is on disk, so the former file keeps "Meier" and February gets a
    // name with both & and < in it.
    ke_fixture_set(&anna->name, "Meier & <Söhne>");
    ASSERT_EQ(f.company.writePeriod(*fake.spool(), 2025, 2, f.st), 0) << f.st.text();
  }
  // Takes out what SetUp() installed, so it does not reach into later tests.
  void TearDown() override { tevqKesaDiffProtIf::install(nullptr); }

  KeRunFixture f;
  keFakeKesa fake;
};

TEST_F(DiffProtServices, ChangedNameIsShownEscapedAndPrinted) {
  PersPage page(&fake, 1);
  ASSERT_EQ(page.sync(), 0);
  ASSERT_NE(page.protocol(), nullptr);
  EXPECT_GT(tev_xml2_el_list_count(page.protocol()->el_list), 0);
  const QString shown = page.browser()->toPlainText();
  // The changed surname heads the section, with the former one.
  EXPECT_TRUE(shown.contains(QStringLiteral("Meier & <Söhne>, Anna")))
      << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("(ehemals Meier, Anna)"))) << shown.toStdString();
  // Unescaped, <Söhne> would be read as a tag and lost from the text, so the page source must hold
  // it as entities.
  EXPECT_NE(page.browser()->toHtml().indexOf(QStringLiteral("&lt;Söhne&gt;")), -1);
  ASSERT_TRUE(page.printButton()->isEnabled());

  const std::string pdf = fake.dir().file("prot.pdf");
  KeScriptedAnswers answers;
  // The answer is set up before the click that asks for it.
  answers.printToPdf(pdf);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  ASSERT_TRUE(ke_click_shown(&page, QStringLiteral("Drucken")));
  EXPECT_EQ(answers.shown().size(), 1u);  // the set-up only, no failure
  std::string out;
  ASSERT_EQ(ke_run("pdftotext -enc UTF-8 " + pdf + " -", &out), 0);
  const QString text = QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
  for (const QString &want : {QStringLiteral("Änderungen Meier"), QStringLiteral("Meier & <Söhne>"),
                              QStringLiteral("Seite: 1")})
    EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << out;
}

// Employee 9 was never added, so neither period has a file for that number.
TEST_F(DiffProtServices, MissingFilesFail) {
  PersPage missing(&fake, 9);
  EXPECT_EQ(missing.sync(), 1);
  EXPECT_EQ(missing.protocol(), nullptr);
  EXPECT_FALSE(missing.printButton()->isEnabled());
  // Empties both error stacks, so the expected failure is not carried into later tests.
  tev_err_clear(wd_err_anchor());
  tev_err_clear(ke_gui_app()->estack());
}

}  // namespace
