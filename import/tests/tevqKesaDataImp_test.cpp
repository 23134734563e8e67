// The data-import dialog as a user drives it, its deletion of imported data,
// and the information dialog.

#include <sys/stat.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ke_import_fixture.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "tevQPushButton.h"
#include "tevQTextBrowser.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_xml2_desc.h"
#include "tev_file_nofollow.h"
#include "tevqKesaSpool.h"
#include "tevqKesaDataImp.h"
#include "tevqKesaInfo.h"
#include "tevqKesaLog.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"

namespace {

std::string s_DataImp(const char *v) { return v ? v : ""; }

std::string ke_read_file_DataImp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The visible push button with this text, or null.
QPushButton *ke_visible_button_DataImp(QWidget *w, const QString &text) {
  for (QPushButton *b : w->findChildren<QPushButton *>())
    if (b->isVisible() && b->text().remove(QLatin1Char('&')) == text) return b;
  return nullptr;
}

int importedCount(const l_xml2_el_personal *p) {
  int n = 0;
  for (xml2_list *u = p->ums_list; u; u = u->next)
    if (static_cast<l_xml2_el_personal_ums *>(u->v)->imp) ++n;
  return n;
}

}  // namespace

class DataImpDialog : public ImportTest {
 protected:
  // Opens path in a new dialog.
  tevqKesaDataImp *openFile(const std::string &path) {
    auto *d = new tevqKesaDataImp(&kesa);
    EXPECT_FALSE(d->openButton()->isEnabled());
    d->fnameField()->setText(QString::fromLocal8Bit(path.c_str()));
    EXPECT_TRUE(d->openButton()->isEnabled());
    d->open();
    return d;
  }
  std::string lastTitle() const { return answers.shown().back().title.toLatin1().toStdString(); }
  std::string lastText() const { return answers.shown().back().text.toLatin1().toStdString(); }
};

TEST_F(DataImpDialog, FiltersInTheirOrder) {
  struct {
    const char *bytes;
    int filter;
    const char *description;
  } rows[] = {
      {"U;1;100;5;;;;\n", 1, "Daten im CSV-Format"},  // both CSV filters read it: the first wins
      {"VS;100;3;2025;2.0\nU;1;100;5;;;;\n", 2, "Daten im CSV-Format"},  // a header only the second reads
      {"Pnr;LA\nU;1;100;5;;;;\n", 2, "Daten im CSV-Format"},
      {"<Id>TEV-DTAUS-01\n", 0, "DTAUS1-Format"},
      {"a;b;c;1;100;;;;;2,5;;\n", 3, "Daten aus der Zeiterfassung"},  // one line of time recording
  };
  for (const auto &r : rows) {
    tevqKesaDataImp *d = openFile(file("order.csv", r.bytes));
    EXPECT_EQ(d->currentFilter(), r.filter) << r.bytes;
    EXPECT_FALSE(d->openButton()->isEnabled());
    EXPECT_FALSE(d->fnameField()->isEnabled());
    EXPECT_TRUE(d->impButton()->isEnabled());
    EXPECT_TRUE(d->browser()->toPlainText().startsWith(QString::fromLatin1(r.description)))
        << r.bytes;
    delete d;
  }
  EXPECT_TRUE(kesa.errors.empty());
}

// A file of another kind is outside data: a plain message names the files
// the import reads (the movement data and absence exports only where they
// serve the company), no error report is offered, the reasons go to the log.
TEST_F(DataImpDialog, UnknownFileNamesWhatTheImportReads) {
  tevqKesaDataImp *d = openFile(file("unknown.txt", "Pnr;<b>LA</b>\n"));
  EXPECT_EQ(d->currentFilter(), -1);
  EXPECT_TRUE(d->openButton()->isEnabled());
  EXPECT_FALSE(d->impButton()->isEnabled());
  EXPECT_TRUE(kesa.errors.empty()) << kesa.errors[0];
  ASSERT_FALSE(answers.shown().empty());
  EXPECT_EQ(answers.shown().back().className, QStringLiteral("tevqKesaInfo"));
  const std::string e = lastText();
  EXPECT_NE(e.find("Der Inhalt dieser Datei konnte nicht erkannt werden."), std::string::npos) << e;
  for (const char *format : {"DTAUS1-Datei", "CSV-Datei mit Umsätzen", "CSV-Datei 2.0",
                             "Zeiterfassung Zorvat"})
    EXPECT_NE(e.find(format), std::string::npos) << format << "\n" << e;
  EXPECT_EQ(e.find("LODAS"), std::string::npos) << e;
  EXPECT_EQ(e.find("E2N"), std::string::npos) << e;
  EXPECT_EQ(e.find("match()"), std::string::npos) << e;
  const std::string log = ke_read_file_DataImp(kesa.log()->path());
  EXPECT_NE(log.find("tevqKesaDataImpFilterUmsCSV::match(): parse error at line #1"), std::string::npos)
      << log;
  EXPECT_NE(log.find("nothing but a heading line"), std::string::npos) << log;
  delete d;
}

// The clerk types a path into the focused field, letters and all, and opens
// it with Return; then chooses another file of an unknown kind with "...".
TEST_F(DataImpDialog, APathIsTypedOrChosenAndAnUnknownFileIsNamedPlainly) {
  const std::string good = file("umsatz-maerz.csv", "U;1;100;5;;;;\n");
  const std::string other = file("kassenbuch-5.csv", "Datum;Text;Betrag\n01.03.2025;Porto;5,00\n");
  tevqKesaDataImp d(&kesa);
  d.show();
  QApplication::setActiveWindow(&d);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  QWidget *field = QApplication::focusWidget();
  ASSERT_EQ(field, d.fnameField());
  QTest::keyClicks(field, QString::fromLocal8Bit(other.c_str()));
  EXPECT_EQ(d.fnameField()->text(), QString::fromLocal8Bit(other.c_str()));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !answers.shown().empty(); }, 3000));
  ASSERT_FALSE(answers.shown().empty());
  EXPECT_EQ(answers.shown().back().className, QStringLiteral("tevqKesaInfo"));
  EXPECT_NE(lastText().find("Der Datenimport liest"), std::string::npos) << lastText();
  EXPECT_TRUE(kesa.errors.empty());

  // "..." with a file chooser in which the clerk types the other name.
  const size_t before = answers.shown().size();
  d.fnameField()->clear();
  QPushButton *search = ke_visible_button_DataImp(&d, QStringLiteral("..."));
  ASSERT_NE(search, nullptr);
  ASSERT_TRUE(search->isEnabled());
  bool chosen = false;
  QTimer::singleShot(200, [&] {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *fd = qobject_cast<QFileDialog *>(w); fd && fd->isVisible()) {
        // The chooser's name field, as the clerk types into it.
        auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name) continue;
        name->setFocus();
        QTest::keyClicks(name, QString::fromLocal8Bit(good.c_str()));
        QTest::keyClick(name, Qt::Key_Return);
        chosen = true;
      }
  });
  QTimer::singleShot(5000, [] {  // a chooser left open fails the test instead of waiting
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *fd = qobject_cast<QFileDialog *>(w); fd && fd->isVisible())
        QTest::keyClick(fd, Qt::Key_Escape);
  });
  QTest::mouseClick(search, Qt::LeftButton);
  EXPECT_TRUE(chosen);
  // The chosen file opens at once (the open button's animated click).
  EXPECT_TRUE(QTest::qWaitFor([&] { return d.currentFilter() != -1; }, 3000));
  EXPECT_EQ(answers.shown().size(), before);  // recognised: no message
  EXPECT_EQ(d.currentFilter(), 1);
  EXPECT_EQ(d.fnameField()->text(), QString::fromLocal8Bit(good.c_str()));
  EXPECT_TRUE(d.impButton()->isEnabled());
  EXPECT_TRUE(kesa.errors.empty());
}

TEST_F(DataImpDialog, ImportReportsTheCountsAndDeleteTakesItBack) {
  std::string days(31, '.');
  ke_fixture_add_ufz(company.employees()[2], 2025, 3, days.c_str());
  writePeriod();
  tevqKesaDataImp *d = openFile(fixture("turnovers.csv"));
  ASSERT_EQ(d->currentFilter(), 2);
  d->imp();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(lastTitle(), "Datenimport erfolgreich");
  EXPECT_NE(lastText().find("3 Personaldaten verändert"), std::string::npos) << lastText();
  EXPECT_NE(lastText().find("4 Umsätze importiert"), std::string::npos) << lastText();
  EXPECT_NE(lastText().find("blauer Farbe"), std::string::npos) << lastText();
  delete d;
  l_xml2_el_personal *p = stored(1);
  EXPECT_EQ(importedCount(p), 3);
  l_xml2_el_personal_free(p);

  ASSERT_EQ(tevqKesaDataImp::del(&kesa), 0);
  EXPECT_EQ(lastTitle(), "Löschen Import-Umsätze");
  EXPECT_EQ(lastText(), "Es wurden 4 Umsätze bei 2 Personen gelöscht.");
  for (int pnr = 1; pnr <= 5; ++pnr) {
    p = stored(pnr);
    EXPECT_EQ(importedCount(p), 0);
    EXPECT_EQ(tev_xml2_el_list_count(p->ums_list), 1);  // the fixture's own turnover
    if (pnr == 3) {
      auto *u = static_cast<l_xml2_el_personal_ufz *>(p->ufz_list->v);
      EXPECT_EQ(s_DataImp(u->days), days);
      EXPECT_EQ(u->days_bak_imp, nullptr);
    }
    l_xml2_el_personal_free(p);
  }
  ASSERT_EQ(tevqKesaDataImp::del(&kesa), 0);
  EXPECT_EQ(lastText(), "Es wurden keine zu löschenden Umsätze gefunden.");
}

TEST_F(DataImpDialog, AbsenceOnlyImportAndItsDeletion) {
  ke_fixture_add_ufz(company.employees()[0], 2025, 3, std::string(31, '.').c_str());
  writePeriod();
  tevqKesaDataImp *d = openFile(file("fz.csv", "FZ;1;U;3.3.2025;4.3.2025\n"));
  d->imp();
  EXPECT_NE(lastText().find("1 Personaldaten verändert"), std::string::npos) << lastText();
  EXPECT_EQ(lastText().find("Umsätze"), std::string::npos) << lastText();
  delete d;
  ASSERT_EQ(tevqKesaDataImp::del(&kesa), 0);
  EXPECT_EQ(lastText(), "Es wurden 1 importierte Fehlzeiten gelöscht.");
}

TEST_F(DataImpDialog, FindingsKeepTheDialogOpenAndWriteNothing) {
  tevqKesaDataImp *d = openFile(file("nobody.csv", "U;9;100;5;;;;\nU;8;100;5;;;;\n"));
  d->imp();
  EXPECT_NE(d->result(), QDialog::Accepted);
  EXPECT_EQ(lastTitle(), "Probleme Datenimport");
  EXPECT_NE(lastText().find("Personalnummer 000009 existiert nicht\nPersonalnummer 000008 existiert nicht"),
            std::string::npos)
      << lastText();
  EXPECT_TRUE(d->impButton()->isEnabled());
  delete d;
}

// A clerk of a shared data directory moved an employee's file elsewhere and
// left a link in its place: the import's check names the link instead of
// reading through it, the deletion leaves it out and takes back the other
// employees' imports, and the file the link points at stays as it was.
// In a shared data directory, and in one on a file server (FUSE).
class DataImpDialogLinked : public DataImpDialog, public ::testing::WithParamInterface<bool> {};

TEST_P(DataImpDialogLinked, ALinkInAnEmployeesPlaceIsNamedAndLeftAlone) {
  tevqKesaDataImp *d = openFile(fixture("turnovers.csv"));
  d->imp();
  ASSERT_EQ(d->result(), QDialog::Accepted);
  delete d;
  if (!shareDataDir(GetParam())) GTEST_SKIP() << fuseWhy;
  const std::string moved = plantLink(2);
  const std::string before = ke_read_file_DataImp(moved);
  const std::string link =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 2, 3, 2025, kesa.currentZrDir());

  d = openFile(file("two.csv", "U;2;100;5;;;;\n"));
  d->imp();
  EXPECT_NE(d->result(), QDialog::Accepted);
  EXPECT_EQ(lastTitle(), "Probleme Datenimport");
  EXPECT_NE(lastText().find(tev_nofollow_link_text(link.c_str())), std::string::npos) << lastText();
  delete d;

  ASSERT_EQ(tevqKesaDataImp::del(&kesa), 0);
  EXPECT_EQ(lastText(), "Es wurden 3 Umsätze bei 1 Personen gelöscht.");
  EXPECT_EQ(ke_read_file_DataImp(moved), before);
  struct stat lst {};
  ASSERT_EQ(lstat(link.c_str(), &lst), 0);
  EXPECT_TRUE(S_ISLNK(lst.st_mode));
}

INSTANTIATE_TEST_SUITE_P(DataDirectory, DataImpDialogLinked, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "OnFuse" : "Shared"; });

// Each further format imported through the dialog and taken back by the
// deletion, with the fixture files in both line-end forms; the movement
// data and the absence export in the companies they serve.
TEST_F(DataImpDialog, TaggedTimeRecordingMovementAndAbsenceFilesImportAndDelete) {
  struct {
    const char *fixture;
    int fkn, filter;
    int turnovers;  // imported into employee 1
    bool absence;
  } rows[] = {
      {"dtaus1.txt", 100, 0, 2, false},
      {"zorv.csv", 100, 3, 1, true},
      {"lodas.txt", 312671, 4, 1, false},
      {"e2n.csv", 202821, 5, 0, true},
  };
  const std::string days(31, '.');
  for (const auto &r : rows) {
    KeFixtureCompany other{r.fkn, "Zweite GmbH"};
    KeFixtureCompany &c = r.fkn == 100 ? company : other;
    if (r.fkn != 100) {
      globals.addCompanyKey(r.fkn, "Zweite GmbH");
      for (int pnr : {1, 2}) c.addEmployee(pnr, "Muster", "Max");
    }
    for (const char *la : {"151", "067"}) {
      auto *fla = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
      ke_xml_set_text(&fla->la, la);
      tev_xml2_el_list_append(&c.firma()->la_list, fla);
    }
    for (xml2_list *n = c.firma()->la_list; n; n = n->next)  // hours need no rate
      ke_xml_set_text(&static_cast<l_xml2_el_firma_la *>(n->v)->fl_auto_schnitt, "on");
    ke_fixture_add_ufz(c.employees()[0], 2025, 3, days.c_str());
    kesa.setCurrent(r.fkn, 2025, 3);
    kesa.setCurrentFirma(c.firma());
    ASSERT_EQ(c.writePeriod(*kesa.spool(), 2025, 3, st), 0) << st.text();
    auto stored1 = [&] {
      const char *path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 3, 2025, kesa.currentZrDir());
      ke_xml_personal *doc = personalParse(path, r.fkn, st);
      return std::unique_ptr<ke_xml_personal, void (*)(ke_xml_personal *)>(
          doc, [](ke_xml_personal *d) { ke_xml_personal_free(d); });
    };
    for (bool crlf : {false, true}) {
      SCOPED_TRACE(std::string(r.fixture) + (crlf ? " CR LF" : " LF"));
      std::string bytes;
      std::ifstream in(fixture(r.fixture), std::ios::binary);
      const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (char ch : raw) {
        if (ch == '\r') continue;
        if (ch == '\n' && crlf) bytes += '\r';
        bytes += ch;
      }
      tevqKesaDataImp *d = openFile(file(r.fixture, bytes));
      ASSERT_EQ(d->currentFilter(), r.filter) << (kesa.errors.empty() ? "" : kesa.errors.back());
      d->imp();
      EXPECT_EQ(d->result(), QDialog::Accepted) << lastText();
      delete d;
      auto doc = stored1();
      ASSERT_TRUE(doc && doc->personal) << st.text();
      EXPECT_EQ(importedCount(doc->personal), r.turnovers);
      auto *u = static_cast<l_xml2_el_personal_ufz *>(doc->personal->ufz_list->v);
      EXPECT_EQ(s_DataImp(u->days) != days, r.absence);
      ASSERT_EQ(tevqKesaDataImp::del(&kesa), 0);
      doc = stored1();
      EXPECT_EQ(importedCount(doc->personal), 0);
      u = static_cast<l_xml2_el_personal_ufz *>(doc->personal->ufz_list->v);
      EXPECT_EQ(s_DataImp(u->days), days);
      EXPECT_EQ(u->days_bak_imp, nullptr);
    }
    kesa.setCurrentFirma(company.firma());
  }
}

TEST(InfoDialog, F4AndF12Close) {
  ke_gui_app();
  keFakeKesa kesa;
  for (Qt::Key key : {Qt::Key_F4, Qt::Key_F12}) {
    tevqKesaInfo box(&kesa, QStringLiteral("Titel"), QStringLiteral("<qt>viel Text</qt>"));
    box.show();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    QTest::keyClick(box.browser(), key);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.result() == QDialog::Accepted; }, 2000)) << key;
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.size(), QSize(400, 400));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Titel"));
  }
}
