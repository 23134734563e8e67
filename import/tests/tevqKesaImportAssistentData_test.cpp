// The data page of the import assistant on its own: filled from a CSV file
// that python3's csv module writes (Latin-1, ";", header line) and a column
// mapping, edited and ticked like a user does, and the finish step that
// writes "import.xml" and the employee master files.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "ke_import_fixture.h"
#include "ke_imp_split.h"
#include "ke_by_hand.h"
#include "ke_xml_import.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_xml2_wr.h"
#include "tevqKesaImportAssistent.h"
#include "tevqKesaImportAssistentData.h"
#include "tevqKesaImportAssistentFile.h"
#include "tevqKesaSpool.h"

namespace {

std::string impPageS(const char *v) { return v ? v : "(unset)"; }

// Writes rows as python3's csv module does; returns false when python failed.
bool impPageWriteCsv(const std::string &path, const std::string &encoding,
                     const std::vector<std::vector<std::string>> &rowsLatin1) {
  std::ostringstream py;
  py << "import csv,sys\nrows=[";
  for (const auto &r : rowsLatin1) {
    py << "[";
    for (const auto &c : r) {
      py << "bytes([";
      for (unsigned char ch : c) py << int(ch) << ",";
      py << "]).decode('latin-1'),";
    }
    py << "],";
  }
  py << "]\nwith open(sys.argv[1],'w',newline='',encoding='" << encoding
     << "') as f:\n  csv.writer(f,delimiter=';').writerows(rows)\n";
  const std::string script = path + ".py";
  std::ofstream(script) << py.str();
  const std::string cmd = "python3 '" + script + "' '" + path + "'";
  return std::system(cmd.c_str()) == 0;
}

// The import table as the file page reads it: one row per line, Latin-1.
std::vector<std::vector<std::string>> impPageRead(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::vector<std::string>> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f;
    keImpSplit(line, ";", 1000, f, nullptr);
    lines.push_back(f);
  }
  return lines;
}

class ImportDataPageTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    kesa.setGlobals(globals.globals());
    page = new tevqKesaImportAssistentData(nullptr, &kesa);
    page->setBackEnabledHook([this](bool on) { backCalls.push_back(on); });
    // Latin-1 file with a header line; rows: importable, invalid date, a
    // stored employee, a personnel number twice.
    const std::string csv = kesa.dir().file("stamm.csv");
    ASSERT_TRUE(impPageWriteCsv(
        csv, "latin-1",
        {{"Konfession", "Nachname", "Vorname", "Pers-Nr", "Geburtstag", "Stundenlohn", "SV", "Frei"},
         {"ev", "Müller", "Jürgen", "42", "01.02.1980", "12,50", "1111", "x"},
         {"rk", "Schmidt", "Anna; Maria", "43", "31.04.2021", "", "", ""},
         {"", "Muster", "Max", "1", "", "", "", ""},
         {"", "Zwei", "Erste", "44", "", "", "", ""},
         {"", "Zwei", "Zweite", "44", "", "", "", ""}}));
    src.lines = impPageRead(csv);
    src.header = "1";
    src.numFmt = "1234,56";
    src.dateFmt = "DD.MM.YYYY";
    src.enc = "ISO-8859-1 - Western Europe";
    src.div = "Semikolon";
    src.hdr = "1";
    src.mapping = {{"Konfession", "REL", "Religion"},
                   {"Nachname", "NAME", "Name"},
                   {"Vorname", "VNAME", "Vorname"},
                   {"Pers-Nr", "PNR", "Personalnummer"},
                   {"Geburtstag", "GDAT", "Geburtsdatum"},
                   {"Stundenlohn", "STDSATZ", "Stundensatz"},
                   {"SV", "SVS", "SV-Schlüssel"},
                   {"Frei", "", ""}};
    page->setSource([this] { return src; });
  }
  void TearDown() override { delete page; }

  std::string row(int r) {
    std::string s = page->isTicked(r) ? "[x]" : "[ ]";
    for (int c = 1; c < page->columnCount(); ++c) s += "|" + page->cellText(r, c);
    return s;
  }
  std::string labels() {
    std::string s;
    for (int c = 0; c < page->columnCount(); ++c) s += (c ? "|" : "") + page->columnLabel(c);
    return s;
  }
  // The user types a value into a cell.
  void edit(int r, int c, const char *text) {
    page->table()->item(r, c) ? page->table()->item(r, c)->setText(QString::fromLatin1(text))
                              : page->table()->setItem(r, c, new QTableWidgetItem(QString::fromLatin1(text)));
  }
  // The user clicks the import mark.
  void click(int r) {
    QTableWidgetItem *it = page->table()->item(r, 0);
    it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
  std::string lastShown() {
    return answers.shown().empty() ? std::string() : answers.shown().back().text.toLatin1().toStdString();
  }
  bool exists(const std::string &p) { return access(p.c_str(), F_OK) == 0; }
  std::string importXml() { return std::string(kesa.datHome()) + "/etc/import.xml"; }

  tevqKesaImportAssistentData *page = nullptr;
  keImpDataSource src;
  std::vector<bool> backCalls;
};

TEST_F(ImportDataPageTest, FillConvertsInCatalogueOrderAndTicksImportableRows) {
  page->fillTable();
  EXPECT_EQ(labels(),
            "Imp.|Personalnummer|Name|Vorname|Geburtsdatum|Stundensatz|Religion|SV-Schlüssel");
  ASSERT_EQ(page->rowCount(), 5);
  EXPECT_EQ(row(0), "[x]|42|Müller|Jürgen|01.02.1980|12.50|ev|1111");
  EXPECT_EQ(row(1), "[ ]|43|Schmidt|Anna; Maria|31.04.2021||rk|");
  EXPECT_EQ(row(2), "[ ]|1|Muster|Max||||");  // a stored employee
  EXPECT_EQ(row(3), "[x]|44|Zwei|Erste||||");
  EXPECT_EQ(row(4), "[ ]|44|Zwei|Zweite||||");  // the same number again
  EXPECT_EQ(page->countLabel()->text().toLatin1().toStdString(), "2 von 5 Datensätze werden importiert");
  EXPECT_EQ(page->refusedRow(), -1);
  EXPECT_EQ(page->dataColumn(0, 1), 6);
  EXPECT_EQ(page->dataColumn(7, 1), -1);
  EXPECT_EQ(answers.shown().size(), 0u);
}

TEST_F(ImportDataPageTest, WithoutHeaderColumnsAreKnownByNumber) {
  src.header = "";
  src.mapping = {{"4", "PNR", "Personalnummer"}, {"2", "NAME", "Name"}, {"3", "VNAME", "Vorname"}};
  page->fillTable();
  ASSERT_EQ(page->rowCount(), 6);
  EXPECT_EQ(row(0), "[ ]|Pers-Nr|Nachname|Vorname");
  EXPECT_EQ(row(1), "[x]|42|Müller|Jürgen");
}

TEST_F(ImportDataPageTest, RefillEmptiesCellsOfTheEarlierMapping) {
  page->fillTable();
  src.mapping = {{"Pers-Nr", "PNR", "Personalnummer"},
                 {"Nachname", "NAME", "Name"},
                 {"Vorname", "VNAME", "Vorname"},
                 {"Konfession", "STKL", "Steuerklasse"}};
  src.lines[1][0] = "";  // row 0 has no value for the new column
  page->fillTable();
  EXPECT_EQ(labels(), "Imp.|Personalnummer|Name|Vorname|Steuerklasse");
  EXPECT_EQ(row(0), "[x]|42|Müller|Jürgen|");
}

// Two file columns on one program field (as "Name" and "Nachname" both map to
// NAME by default): each keeps a data column of its own, in mapping-list
// order, whether the rows are known by their column or by their name; the
// import applies the later column last.
TEST_F(ImportDataPageTest, AFieldMappedTwiceGetsAColumnPerMapping) {
  for (const bool byColumn : {false, true}) {
    SCOPED_TRACE(byColumn ? "by column" : "by name");
    src.mapping = {{"Konfession", "NAME", "Name"},
                   {"Nachname", "NAME", "Name"},
                   {"Vorname", "VNAME", "Vorname"},
                   {"Pers-Nr", "PNR", "Personalnummer"}};
    if (byColumn)
      for (int i = 0; i < 4; ++i) src.mapping[i].column = i;
    page->fillTable();
    EXPECT_EQ(labels(), "Imp.|Personalnummer|Name|Name|Vorname");
    EXPECT_EQ(page->dataColumn(0, 1), 2);
    EXPECT_EQ(page->dataColumn(1, 1), 3);
    EXPECT_EQ(page->dataColumn(3, 1), 1);
    EXPECT_EQ(row(0), "[x]|42|ev|Müller|Jürgen");
    EXPECT_EQ(row(2), "[ ]|1||Muster|Max");
  }
  edit(4, 1, "45");  // the second 44 gets a number of its own
  ASSERT_TRUE(page->importTicked(nullptr)) << lastShown();
  l_xml2_el_personal *p = stored(42);
  ASSERT_NE(p, nullptr) << st.text();
  EXPECT_EQ(impPageS(p->name), "Müller");
  l_xml2_el_personal_free(p);
}

// Two file columns of one header text, both mapped to one field, the rows
// known by their name only: each column fills a data column of its own (not
// the first twice), and a single entry of a repeated text takes both.
TEST_F(ImportDataPageTest, TwoColumnsOfOneHeaderTextMappedToOneFieldFillBoth) {
  src.lines[0][0] = src.lines[0][1] = "Name";
  src.mapping = {{"Name", "NAME", "Name"},
                 {"Name", "NAME", "Name"},
                 {"Vorname", "VNAME", "Vorname"},
                 {"Pers-Nr", "PNR", "Personalnummer"}};
  page->fillTable();
  EXPECT_EQ(labels(), "Imp.|Personalnummer|Name|Name|Vorname");
  EXPECT_EQ(page->dataColumn(0, 1), 2);
  EXPECT_EQ(page->dataColumn(1, 1), 3);
  EXPECT_EQ(row(0), "[x]|42|ev|Müller|Jürgen");
  EXPECT_EQ(row(1).substr(0, 18), "[x]|43|rk|Schmidt|");

  src.mapping.erase(src.mapping.begin());
  page->fillTable();
  EXPECT_EQ(labels(), "Imp.|Personalnummer|Name|Vorname");
  EXPECT_EQ(page->dataColumn(0, 1), 2);
  EXPECT_EQ(page->dataColumn(1, 1), 2);
  EXPECT_EQ(row(0), "[x]|42|Müller|Jürgen");  // the later column last, as before
}

TEST_F(ImportDataPageTest, TickingARefusedRowAndCorrectingIt) {
  page->fillTable();
  click(1);
  EXPECT_FALSE(page->isTicked(1));
  EXPECT_EQ(lastShown(), "Feld \"Geburtsdatum\": ungültiges Datum!");
  EXPECT_EQ(page->refusedRow(), 1);
  EXPECT_TRUE(backCalls.empty());  // toggling a mark keeps Back
  // A wrong value is refused again and leaves the row unticked.
  edit(1, 4, "32.04.2021");
  EXPECT_EQ(lastShown(), "Feld \"Geburtsdatum\": ungültiges Datum!");
  EXPECT_FALSE(page->isTicked(1));
  EXPECT_TRUE(backCalls.empty());
  // The correction ticks the refused row and switches Back off.
  edit(1, 4, "30.04.2021");
  EXPECT_TRUE(page->isTicked(1));
  EXPECT_EQ(page->refusedRow(), -1);
  EXPECT_EQ(backCalls, std::vector<bool>{false});
  EXPECT_EQ(page->countLabel()->text().toLatin1().toStdString(), "3 von 5 Datensätze werden importiert");
  // A ticked row whose value turns invalid loses its mark.
  edit(0, 5, "10000");
  EXPECT_EQ(lastShown(), "Feldwert von \"Stundensatz\" ist ungültig!");
  EXPECT_FALSE(page->isTicked(0));
  EXPECT_EQ(page->countLabel()->text().toLatin1().toStdString(), "2 von 5 Datensätze werden importiert");
}

TEST_F(ImportDataPageTest, ChangingAPersonnelNumberFreesTheOther) {
  page->fillTable();
  click(4);
  EXPECT_EQ(lastShown(), "Personalnummer 44 ist bereits vergeben!");
  EXPECT_FALSE(page->isTicked(4));
  edit(4, 1, "45");
  EXPECT_TRUE(page->isTicked(4));
  click(2);
  EXPECT_EQ(lastShown(), "Personalnummer 1 ist bereits vergeben!");
}

TEST_F(ImportDataPageTest, ImportWritesDefinitionAndMasterFiles) {
  page->fillTable();
  edit(4, 1, "45");  // the second 44 gets a number of its own (and stays unticked)
  ke_xml_import *def = nullptr;
  ASSERT_TRUE(page->importTicked(&def));
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(lastShown(), "2 Datensätze erfolgreich importiert.");
  l_xml2_el_personal *p = stored(42);
  ASSERT_NE(p, nullptr) << st.text();
  EXPECT_EQ(impPageS(p->pnr), "000042");
  EXPECT_EQ(impPageS(p->name), "Müller");
  EXPECT_EQ(impPageS(p->std_stdsatz), "12.50");
  EXPECT_EQ(impPageS(p->rel), "Evangelisch");
  EXPECT_EQ(impPageS(p->kv), "allgemeiner Beitrag");
  EXPECT_EQ(impPageS(p->kunde_quellmark_dorvin_is_imp), "2");
  l_xml2_el_personal_free(p);
  p = stored(44);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(impPageS(p->vname), "Erste");
  l_xml2_el_personal_free(p);
  EXPECT_FALSE(exists(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 43, 3, 2025, kesa.currentZrDir())));
  // The definition presets the next run.
  int nodata = 0;
  ke_xml_import *back = ke_xml_import_load(importXml().c_str(), &nodata, st);
  ASSERT_NE(back, nullptr) << st.text();
  EXPECT_EQ(impPageS(back->div), "Semikolon");
  EXPECT_EQ(impPageS(back->hdr), "1");
  EXPECT_EQ(impPageS(back->num), "1234,56");
  EXPECT_EQ(tev_xml2_el_list_count(back->field_list), 8);
  auto *last = static_cast<ke_xml_import_field *>(back->field_list->next->next->next->next->next->next->next->v);
  EXPECT_EQ(impPageS(last->imp), "Frei");
  EXPECT_TRUE(!last->ke || !*last->ke);
  ke_xml_import_free(back);
  ke_xml_import_free(def);
}

TEST_F(ImportDataPageTest, NothingTickedOrADuplicateImportsNothing) {
  page->fillTable();
  for (int r = 0; r < page->rowCount(); ++r) page->setTicked(r, false);
  EXPECT_FALSE(page->importTicked(nullptr));
  EXPECT_EQ(lastShown(), "Nichts zu Importieren!");
  // A number that another row holds, ticked or not, blocks the import at the
  // first ticked row that carries it.
  page->fillTable();
  EXPECT_TRUE(page->isTicked(3));
  EXPECT_FALSE(page->importTicked(nullptr));
  EXPECT_EQ(lastShown(), "Personalnummer 44 ist bereits vergeben!");
  EXPECT_FALSE(page->isTicked(3));
  EXPECT_TRUE(page->isTicked(0));
  EXPECT_FALSE(exists(importXml()));
  EXPECT_FALSE(exists(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 42, 3, 2025, kesa.currentZrDir())));
}

// Fails every write into a second employee file of the period folder.
std::string impPageFirstSpoolFile;
size_t impPageFailSecondFile(const void *data, size_t size, size_t count, FILE *f) {
  char link[64], path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(f));
  ssize_t n = readlink(link, path, sizeof path - 1);
  std::string p(path, n > 0 ? static_cast<size_t>(n) : 0);
  if (p.find("/spool25/") != std::string::npos) {
    if (impPageFirstSpoolFile.empty()) impPageFirstSpoolFile = p;
    if (p != impPageFirstSpoolFile) return 0;
  }
  return fwrite(data, size, count, f);
}

TEST_F(ImportDataPageTest, AFailedSaveStopsTheImportAndKeepsWhatWasSaved) {
  page->fillTable();
  edit(4, 1, "45");
  impPageFirstSpoolFile.clear();
  tev_xml2_wr_set_write_hook(impPageFailSecondFile);
  const bool ok = page->importTicked(nullptr);
  tev_xml2_wr_set_write_hook(nullptr);
  EXPECT_FALSE(ok);
  ASSERT_EQ(errs.texts.size(), 1u);
  EXPECT_NE(errs.texts[0].find("Ooops! interner fehler bei:\ntevqKesaImportAssistent::accept()"),
            std::string::npos);
  EXPECT_NE(errs.texts[0].find("savePersonalXML() fails"), std::string::npos);
  EXPECT_TRUE(exists(importXml()));
  l_xml2_el_personal *p = stored(42);
  EXPECT_NE(p, nullptr);
  l_xml2_el_personal_free(p);
  EXPECT_FALSE(exists(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 44, 3, 2025, kesa.currentZrDir())));
  // The saved row lost its mark; a second press imports the rest.
  EXPECT_FALSE(page->isTicked(0));
  EXPECT_TRUE(page->isTicked(3));
  EXPECT_TRUE(page->importTicked(nullptr));
  EXPECT_EQ(lastShown(), "1 Datensätze erfolgreich importiert.");
  p = stored(44);
  EXPECT_NE(p, nullptr);
  l_xml2_el_personal_free(p);
}

// Another clerk makes the master file of employee 44 while the import is
// writing it (after the row check found the number free).
std::string impPageColleagueFile;
size_t impPageColleagueMakes44(const void *data, size_t size, size_t count, FILE *f) {
  char link[64], path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(f));
  ssize_t n = readlink(link, path, sizeof path - 1);
  const std::string p(path, n > 0 ? static_cast<size_t>(n) : 0);
  if (p.rfind(impPageColleagueFile + "~", 0) == 0 && access(impPageColleagueFile.c_str(), F_OK) != 0)
    std::ofstream(impPageColleagueFile) << "colleague";
  return fwrite(data, size, count, f);
}

TEST_F(ImportDataPageTest, AnEmployeeAnotherClerkMadeMeanwhileIsKept) {
  page->fillTable();
  edit(4, 1, "45");
  impPageColleagueFile = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 44, 3, 2025, kesa.currentZrDir());
  tev_xml2_wr_set_write_hook(impPageColleagueMakes44);
  const bool ok = page->importTicked(nullptr);
  tev_xml2_wr_set_write_hook(nullptr);
  EXPECT_FALSE(ok);
  EXPECT_EQ(lastShown(), "Personalnummer 44 ist bereits vergeben!");
  EXPECT_TRUE(errs.texts.empty());
  std::ifstream in(impPageColleagueFile);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "colleague");
  l_xml2_el_personal *p = stored(42);
  EXPECT_NE(p, nullptr);
  l_xml2_el_personal_free(p);
  EXPECT_FALSE(page->isTicked(0));
  EXPECT_FALSE(page->isTicked(3));
}

// As a new user: a Latin-1 file with a header line through the three pages
// of the wizard; the finish writes the master files and "import.xml", which
// presets the next run.
TEST_F(ImportDataPageTest, ThroughTheWizardAsANewUser) {
  QDir().mkpath(QString::fromLocal8Bit(kesa.datHome()) + QStringLiteral("/etc"));
  kesa.setModule("imp", true);
  const std::string csv = kesa.dir().file("neu.csv");
  ASSERT_TRUE(impPageWriteCsv(csv, "latin-1",
                              {{"Personalnummer", "Nachname", "Vorname", "Steuerklasse"},
                               {"2001", "Müller", "Jörg", "3"},
                               {"2", "Stored", "Already", "1"},
                               {"2002", "Weiß", "Anna; Lena", "1"}}));
  {
    tevqKesaImportAssistent w(&kesa, nullptr);
    ASSERT_TRUE(w.constructed());
    showAndLoad(w, csv);
    // The user picks the file's character set; the file is read again.
    ke_choose_in_combo(w.filePage()->encodingList(), QStringLiteral("ISO8859-1 - Westeuropa"));
    ASSERT_TRUE(ke_click_shown(&w, QStringLiteral("Weiter")));
    ASSERT_TRUE(ke_click_shown(&w, QStringLiteral("Weiter")));
    ASSERT_EQ(w.currentPage(), w.dataPage());
    auto *d = static_cast<tevqKesaImportAssistentData *>(w.dataPage());
    ASSERT_EQ(d->rowCount(), 3);
    EXPECT_EQ(d->columnLabel(1), "Personalnummer");
    EXPECT_TRUE(d->isTicked(0));
    EXPECT_FALSE(d->isTicked(1));
    EXPECT_TRUE(d->isTicked(2));
    EXPECT_EQ(d->cellText(2, 3), "Anna; Lena");
    ASSERT_TRUE(ke_click_shown(&w, QStringLiteral("Importieren")));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(lastShown(), "2 Datensätze erfolgreich importiert.");
  }
  for (int pnr : {2001, 2002}) {
    l_xml2_el_personal *p = stored(pnr);
    ASSERT_NE(p, nullptr) << pnr << st.text();
    EXPECT_EQ(impPageS(p->kunde_quellmark_dorvin_is_imp), "2");
    EXPECT_EQ(impPageS(p->famstd), pnr == 2001 ? "Verheiratet" : "Ledig");
    l_xml2_el_personal_free(p);
  }
  l_xml2_el_personal *p = stored(2002);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(impPageS(p->name), "Weiß");
  l_xml2_el_personal_free(p);
  ASSERT_TRUE(exists(importXml()));
  tevqKesaImportAssistent again(&kesa, nullptr);
  ASSERT_NE(again.importDefinition(), nullptr);
  EXPECT_EQ(impPageS(again.importDefinition()->div), "Semikolon");
  EXPECT_EQ(tev_xml2_el_list_count(again.importDefinition()->field_list), 4);
  EXPECT_EQ(again.filePage()->separatorText(), QStringLiteral("Semikolon"));
  EXPECT_EQ(again.filePage()->encodingText(), QStringLiteral("ISO8859-1 - Westeuropa"));
}

}  // namespace
