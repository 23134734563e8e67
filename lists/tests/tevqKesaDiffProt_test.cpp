// The change-protocol dialog over two periods written with the program's
// writers: the protocol shown, the attendance switch, the printout (read back
// with pdftotext), the CSV export of module "develop" (read back with
// Python's csv module) and a failing computation.

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_window_fit.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_xml_info.h"
#include "ke_xml_personal.h"
#include "mx_const.h"
#include "personal_files.h"
#include "tevQApplication.h"
#include "tevQCheckBox.h"
#include "tevQPushButton.h"
#include "tevQTextBrowser.h"
#include "tev_estack.h"
#include "tevqKesaDiffProt.h"
#include "tevqKesaSpool.h"

namespace {

constexpr int kDpFkn = 123;

// Two periods of company 123 are stored, 01 and 02.2025, then one name is altered in the file of
// 02 alone, so the protocol has a difference to report. Tests find it by looking for "Meyer", as
// the employee was stored as "Meier".
class DiffProtWin : public ::testing::Test {
 protected:
  KeFixtureGlobals g;
  keFakeKesa kesa;
  KeFixtureStack st;
  KeFixtureCompany company{kDpFkn, "Muster GmbH"};
  // Raw pointer owned by the fixture and freed in TearDown(). constants frees itself, and as it is
  // declared after kesa it goes first, so kesa must have let go of both by then.
  ke_xml_info *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  std::unique_ptr<mx_const, void (*)(mx_const *)> constants{mx_const_init(2025, nullptr, 0),
                                                            mx_const_free};

  void SetUp() override {
    ke_gui_app();
    g.addCompanyKey(kDpFkn, "Muster GmbH");
    kesa.setGlobals(g.globals());
    kesa.setCurrentInfo(info);
    kesa.setCurrentConst(constants.get());
    l_xml2_el_personal *p = company.addEmployee(1, "Meier", "Anna");
    // One character per day from the 1st: K on the 1st to 3rd, U on the 4th and 5th. The test
    // without constants looks for the K days as "01.02. bis 03.02. Kennzeichen K".
    ke_fixture_add_ufz(p, 2025, 2, "KKKUU...........................");
    company.addEmployee(2, "Schulz", "Bernd");
    for (int mo : {1, 2}) ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, mo, st), 0) << st.text();
    kesa.setCurrent(kDpFkn, 2025, 2);
    // The employee's wage entry changed in the current period.
    const std::string path =
        tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, kesa.currentZrDir());
    // Read, changed and saved back to the same path; doc belongs to this function, which frees it
    // once saved.
    ke_xml_personal *doc = personalParse(path.c_str(), kDpFkn, st);
    ASSERT_NE(doc, nullptr) << st.text();
    ke_fixture_set(&doc->personal->name, "Meyer");
    ASSERT_EQ(savePersonalXML(doc->personal, path.c_str(), kDpFkn, KE_PERSONAL_TYPE, st), 0)
        << st.text();
    ke_xml_personal_free(doc);
  }
  void TearDown() override {
    // kesa lets go of the pointers before info is freed here and constants with the fixture. The
    // error stacks are reached through free functions and are not part of the fixture, so lines
    // left by a failing computation would otherwise meet the next test.
    kesa.setCurrentInfo(nullptr);
    kesa.setCurrentConst(nullptr);
    ke_xml_info_free(info);
    tev_err_clear(wd_err_anchor());
    tev_err_clear(ke_gui_app()->estack());
  }
  static std::string text(tevqKesaDiffProt &d) {
    return d.textView()->toPlainText().toStdString();
  }
};

TEST_F(DiffProtWin, WindowFitsItsTexts) {
  kesa.setOnlineHelp(true);
  // The factory runs init() before it hands the dialog over, so the protocol text is in the window
  // that gets examined.
  const std::string faults = ke_window_fit_both([&] {
    auto d = std::make_unique<tevqKesaDiffProt>(&kesa);
    d->init();
    return std::unique_ptr<QWidget>(std::move(d));
  });
  EXPECT_TRUE(faults.empty()) << faults;
}

TEST_F(DiffProtWin, ShowsTheProtocolAndTogglingAttendancesTwiceGivesTheSameText) {
  tevqKesaDiffProt d(&kesa);
  EXPECT_FALSE(d.closeButton()->isEnabled());
  EXPECT_FALSE(d.printButton()->isEnabled());
  d.init();
  // Kept as the reference for the comparison after two clicks: the first leaves the box checked,
  // the second takes that back, and the text has to be identical again.
  const std::string shown = text(d);
  EXPECT_NE(shown.find("Meyer"), std::string::npos) << shown;
  EXPECT_TRUE(d.closeButton()->isEnabled());
  EXPECT_TRUE(d.printButton()->isEnabled());
  // Without module "develop" there is no CSV export.
  EXPECT_TRUE(d.csvButton()->isHidden());

  d.show();
  QAbstractButton *attendance = d.attendanceBox();
  ASSERT_TRUE(attendance->isVisible() && attendance->isEnabled());
  QTest::mouseClick(attendance, Qt::LeftButton);
  EXPECT_TRUE(attendance->isChecked());
  QTest::mouseClick(attendance, Qt::LeftButton);
  EXPECT_EQ(text(d), shown);
}

TEST_F(DiffProtWin, PrintoutCarriesItsTitle) {
  tevqKesaDiffProt d(&kesa);
  d.init();
  KeTempDir out;
  const std::string pdf = out.file("prot.pdf");
  KeScriptedAnswers answers;
  answers.printToPdf(pdf);
  d.print();
  EXPECT_EQ(ke_run("qpdf --check '" + pdf + "' >/dev/null", nullptr), 0);
  std::string printed;
  ASSERT_EQ(ke_run("pdftotext -enc Latin1 '" + pdf + "' -", &printed), 0);
  // The company number is padded to six digits and the period written month first. pdftotext is
  // told to give Latin-1, so this literal has to hold Latin-1 bytes for its first letter to match.
  EXPECT_NE(printed.find("Änderungsprotokoll FKN 000123 02/2025"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Meyer"), std::string::npos) << printed;
}

TEST_F(DiffProtWin, CsvExportOfModuleDevelopReadsBackWithPythonsCsv) {
  // Set before the dialog is built. The button then shows at once but stays disabled until init()
  // has a protocol to export.
  kesa.setModule("develop", true);
  tevqKesaDiffProt d(&kesa);
  d.show();
  EXPECT_FALSE(d.csvButton()->isHidden());
  EXPECT_FALSE(d.csvButton()->isEnabled());
  d.init();
  EXPECT_TRUE(d.csvButton()->isEnabled());

  KeTempDir out;
  const std::string csv = out.file("anderswo.csv");
  {
    KeScriptedAnswers answers;
    answers.saveFileName(QString::fromStdString(csv));
    d.print_csv();
  }
  ASSERT_TRUE(std::filesystem::exists(csv));
  std::string rows;
  // The script splits at ';' as the export does and prints the row count and the cells holding
  // "Meyer". "Meyer, Anna" found there shows that surname and first name share one cell.
  ASSERT_EQ(ke_run("python3 -c \"import csv,sys\n"
                   "rows=list(csv.reader(open(sys.argv[1],encoding='latin-1',newline=''),"
                   "delimiter=';'))\n"
                   "print(len(rows)); print([c for r in rows for c in r if 'Meyer' in c])\" '" +
                       csv + "'",
                   &rows),
            0)
      << rows;
  EXPECT_NE(rows.find("Meyer, Anna"), std::string::npos) << rows;
  // The box names the file chosen.
  ASSERT_FALSE(kesa.infos.empty());
  EXPECT_EQ(kesa.infos.back().first, 20);
  EXPECT_NE(kesa.infos.back().second.find(csv), std::string::npos) << kesa.infos.back().second;

  // A file that cannot be written: the error box, the dialog stays.
  KeErrMessages errors{ke_gui_app()};
  {
    KeScriptedAnswers answers;
    answers.saveFileName(QString::fromStdString(out.file("fehlt/x.csv")));
    d.print_csv();
  }
  ASSERT_EQ(errors.texts.size(), 1u);
  EXPECT_NE(errors.texts[0].find("csv_export() fails"), std::string::npos) << errors.texts[0];
  EXPECT_TRUE(d.isVisible());
}

// A period of a year this version has no constants for (one an earlier
// version made): the protocol still shows and prints, the absence days by
// their codes.
TEST_F(DiffProtWin, APeriodWithoutConstantsOfItsYearStillShowsAndPrints) {
  kesa.setCurrentConst(nullptr);
  tevqKesaDiffProt d(&kesa);
  d.show();
  d.init();
  const std::string shown = text(d);
  EXPECT_NE(shown.find("Meyer"), std::string::npos) << shown;
  EXPECT_NE(shown.find("01.02. bis 03.02. Kennzeichen K"), std::string::npos) << shown;
  KeTempDir out;
  const std::string pdf = out.file("prot.pdf");
  KeScriptedAnswers answers;
  answers.printToPdf(pdf);
  d.print();
  std::string printed;
  ASSERT_EQ(ke_run("pdftotext -enc Latin1 '" + pdf + "' -", &printed), 0);
  EXPECT_NE(printed.find("Kennzeichen K"), std::string::npos) << printed;
}

TEST_F(DiffProtWin, FailingComputationClosesWithTheErrorBox) {
  kesa.setCurrent(kDpFkn, 2025, 5);  // no such period
  KeErrMessages errors{ke_gui_app()};
  tevqKesaDiffProt d(&kesa);
  // Shown first, so that isVisible() being false afterwards proves that init() closed the dialog;
  // a dialog not yet shown would be invisible as well.
  d.show();
  d.init();
  ASSERT_EQ(errors.texts.size(), 1u);
  EXPECT_NE(errors.texts[0].find("Ooops! interner fehler bei:"), std::string::npos);
  EXPECT_NE(errors.texts[0].find("kePrepareRun() fails"), std::string::npos) << errors.texts[0];
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_FALSE(d.printButton()->isEnabled());
}

}  // namespace
