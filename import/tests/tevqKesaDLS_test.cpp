// DLS import: the export reader, the employee mapping, the import dialog
// with its wage-type assignment, and the whole import into company 100
// (March 2025). Exports are written by python3 (xml.etree for the index, the
// csv module for the tables) from a JSON description.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTableWidget>
#include <QTextBrowser>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "globals.h"
#include "globals_company.h"
#include "ke_import_fixture.h"
#include "ke_by_hand.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_bg.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "mx_misc_kk2.h"
#include "personal_files.h"
#include "tev_file_nofollow.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_wr.h"
#include "tevQCheckBox.h"
#include "tevQTextBrowser.h"
#include "tevqKesaDLSExport.h"
#include "tevqKesaDLSImport.h"
#include "tevqKesaDLSImportDialog.h"
#include "tevqKesaDLSLAMapping.h"
#include "tevqKesaDLSPersonal.h"
#include "tevqKesaListView.h"
#include "tevqKesaSpool.h"

namespace {

// Builds small DLS exports and sends them through the index reader, the employee mapping, the
// dialog and at last a whole import. A description is collected in memory and a python script
// turns it into files; the dialog and import tests share one standard export, so a change to one
// of its rows can break expectations far below. The fixtures build on each other: the import
// fixture runs the dialog fixture's set-up first and then adds insurers, tax offices and default
// wage types. The mapping test skips the files and feeds single rows straight to the code under
// test.
QString dlsL(const char *latin1) { return QString::fromLatin1(latin1); }
// Null becomes an empty text, so a missing element can be compared without a crash. A missing and
// an empty element look alike through it; where the difference matters, the tests compare the
// pointer itself.
std::string dlsS(const char *v) { return v ? v : ""; }

// --- export descriptions for the python writer ---------------------------------------

QJsonArray dlsJsonList(std::initializer_list<const char *> items) {
  QJsonArray a;
  for (const char *i : items) a.append(dlsL(i));
  return a;
}

// An export under construction. tables and extra_ run in parallel: table() appends to both, and
// write() joins the entries of the same index. An entry of tables may be replaced in place, but
// adding or removing one directly would break the pairing.
struct DlsExportDesc {
  QJsonObject desc;
  QJsonArray tables;
  QJsonObject files;

  // Returns the extra keys of the table just added, for settings such as url_after_name or no_url.
  // The reference points into a vector, and the next call of table() may move its contents, so it
  // has to be used before that.
  QJsonObject &table(const char *name, const char *url, std::initializer_list<const char *> cols,
                     std::vector<std::vector<const char *>> rows = {}) {
    QJsonObject t;
    t[QStringLiteral("name")] = dlsL(name);
    t[QStringLiteral("url")] = dlsL(url);
    t[QStringLiteral("columns")] = dlsJsonList(cols);
    QJsonArray r;
    for (const auto &row : rows) {
      QJsonArray a;
      for (const char *v : row) a.append(dlsL(v));
      r.append(a);
    }
    t[QStringLiteral("rows")] = r;
    tables.append(t);
    extra_.push_back(QJsonObject());
    return extra_.back();
  }
  void file(const char *name, const char *text) { files[dlsL(name)] = dlsL(text); }

  // Writes the export into dir; "" or the writer's complaint.
  std::string write(const std::string &dir) {
    QJsonArray all;
    for (qsizetype i = 0; i < tables.size(); ++i) {
      QJsonObject t = tables[i].toObject();
      const QJsonObject &x = extra_[static_cast<size_t>(i)];
      // The extras are laid over the finished table object, so an extra key of the same name
      // replaces the name, url, columns or rows given to table().
      for (auto it = x.begin(); it != x.end(); ++it) t[it.key()] = it.value();
      all.append(t);
    }
    QJsonObject d = desc;
    d[QStringLiteral("tables")] = all;
    d[QStringLiteral("files")] = files;
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QString::fromLatin1(KE_IMPORT_FIXTURES) + QStringLiteral("/dls_export.py"),
             QString::fromStdString(dir)});
    if (!p.waitForStarted()) return "python3 does not start";
    p.write(QJsonDocument(d).toJson());
    // Ends the script's standard input. A script that reads to the end would otherwise wait for
    // more while this side waits for it to finish.
    p.closeWriteChannel();
    p.waitForFinished();
    if (p.exitCode() != 0) return p.readAllStandardError().toStdString();
    return "";
  }

 private:
  std::vector<QJsonObject> extra_;
};

// The employee columns of the standard export.
#define DLS_T_AN_COLS                                                                        \
  "abr_jahr", "abr_mon", "pers_nr", "an_vorname", "an_nachname", "geb_dat", "geschl",        \
      "eintritt", "eintritt2", "eintritt_l", "austritt", "st_kl", "an_konf", "kfb", "hzb", \
      "jfb", "iban", "bic", "id_nr"

// A complete export: company, wage types, employees 17 (renumbered 117),
// 18 (renumbered 3, which exists), 5 (exists), 20 (left in January), 21
// (leaves in March); payroll lines of January and February; social insurance.
DlsExportDesc dlsStandardExport() {
  DlsExportDesc e;
  // Two company rows: the tests expect the data of the second one. Its name carries an ampersand
  // and angle brackets, which must reach the company record unchanged and must not act as markup
  // in the dialog.
  e.table("arbeitgeberstammdaten", "ag.csv",
          {"ag_name", "ag_strasse_nr", "ag_plz", "ag_ort", "bufa_nr_bfa"},
          {{"Alte Firma", "", "", "", ""},
           {"Muster & Söhne <GmbH>", "Hauptstr. 1", "10115", "Berlin", "2893"}});
  e.table("lohnartenstammdaten", "la.csv", {"la_nr", "la_beginn", "la_ende", "la_bez"},
          {{"100", "", "", "Gehalt DLS"}, {"200", "", "", "Prämie DLS"},
           {"300", "", "", "nicht genutzt"}});
  // Employee 17 has a January and a February row, and the February one must win; the other would
  // give the name Alt and tax class 1. Its eintritt2 of 00.00.0000 counts as no date, so the entry
  // date comes from eintritt_l, 01.04.2015, and not from eintritt, 01.01.2010.
  e.table("arbeitnehmerstammdaten", "an.csv", {DLS_T_AN_COLS},
          {{"2025", "1", "17", "Alt", "Alt", "", "", "", "", "", "", "1", "", "", "", "", "", "",
            ""},
           {"2025", "2", "17", "Erika", "Musterfrau", "01.02.1980", "", "01.01.2010",
            "00.00.0000", "01.04.2015", "", "4", "rk", "1,5", "1.200,00", "600",
            "DE02120300000000202051", "BYLADEM1001", "12345678901"},
           {"2025", "2", "18", "Otto", "Neu", "", "m", "01.01.2020", "", "", "", "1", "", "", "",
            "", "", "", ""},
           {"2025", "2", "5", "Max", "Vorhanden", "", "m", "01.01.2020", "", "", "", "1", "",
            "", "", "", "", "", ""},
           {"2025", "2", "20", "Gerd", "Weg", "", "m", "01.01.2020", "", "", "31.01.2025", "1",
            "", "", "", "", "", "", ""},
           {"2025", "2", "21", "Jörg", "Später", "", "", "01.01.2021", "", "", "15.03.2025", "",
            "ev", "", "", "", "", "BYLADEM1001", ""}});
  // For employee 17 and wage type 100, the fixed wage type is expected from the first February
  // line: -2.500,50 is stored as 2500.50, with 12,50 as the rate. The January line and the later
  // 9,99 must not show up, nor must wage type 300, whose only line has abr_zahl 2.
  e.table("lohnartenabrechnungsdaten", "laab.csv",
          {"abr_jahr", "abr_mon", "abr_zahl", "pers_nr", "la_nr", "betrag", "z_basis",
           "z_prozent"},
          {{"2025", "1", "1", "17", "100", "2.000,00", "", ""},
           {"2025", "2", "1", "17", "100", "-2.500,50", "12,50", ""},
           {"2025", "2", "1", "17", "100", "9,99", "", ""},
           {"2025", "2", "2", "17", "300", "1,00", "", ""},
           {"2025", "2", "1", "21", "200", "100,00", "", "25,00"}});
  // The insurer 12345679 of employee 17 ends up as number 000 and the 6 of employee 21 as number
  // 800. 99999901 stands only in the row of employee 20, who is not ticked, and in a row with
  // month 0, so it must not reach the company's list of insurers.
  e.table("sozialversicherungsdaten", "sv.csv",
          {"abr_jahr", "abr_mon", "pers_nr", "sv_nr", "pgrs", "bgrs", "taets", "betr_nr_uvt",
           "kassenbez", "betr_nr_kk", "betr_nr_ag", "staatangschl"},
          {{"2025", "2", "17", "12010180M513", "101", "1111", "123451291", "15087927", "AOK DLS",
            "12345679", "12345678", "DEU"},
           {"2025", "2", "21", "12010180M013", "10", "6500", "", "15087928", "", "6", "87654321",
            "SRB"},
           {"2025", "2", "20", "", "101", "1111", "", "", "", "99999901", "12345678", ""},
           {"2025", "0", "18", "", "101", "1111", "", "", "", "99999901", "12345678", ""}});
  // Both maps have the export's number on the left and the number used here on the right: employee
  // 17 becomes 117, wage type 100 becomes 250 and wage type 200 becomes 100.
  e.file("pnr.map", "17;117\n18;3\n");
  e.file("la.map", "100;250\n200;100\n");
  return e;
}

// Reads the bytes unchanged, so that two states of a file can be compared exactly. A file that
// cannot be opened gives an empty text, not an error.
std::string dlsSlurp(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

// --- the reader -----------------------------------------------------------------------

class DlsReader : public ::testing::Test {
 protected:
  KeTempDir dir;
  // The sub-folder name lets one test keep several exports side by side. The check is an EXPECT
  // because an ASSERT returns without a value and cannot stand in a function that returns one.
  std::string write(DlsExportDesc &e, const char *sub = "exp") {
    const std::string d = dir.file(sub);
    const std::string err = e.write(d);
    EXPECT_EQ(err, "");
    return d;
  }
};

TEST_F(DlsReader, IndexFindsTablesAndColumnPositions) {
  DlsExportDesc e;
  e.desc[QStringLiteral("index")] = QStringLiteral("Index.xml");
  // Names in any letter case; the URL after the name; a primary key before
  // the columns does not count.
  QJsonObject &an = e.table("ArbeitnehmerStammdaten", "AN.csv",
                            {"ABR_JAHR", "abr_mon", "x_fremd", "PERS_NR", "an_vorname",
                             "an_nachname"});
  an[QStringLiteral("url_after_name")] = true;
  an[QStringLiteral("primary_key")] = dlsJsonList({"pers_nr"});
  e.table("sozialversicherungsdaten", "sv.csv", {"pers_nr", "betr_nr_ag"});
  // No URL of its own: takes the one seen last.
  e.table("lohnartenstammdaten", "unused.csv", {"la_nr"})[QStringLiteral("no_url")] = true;
  const std::string d = write(e);
  tevqKesaDLSIndex idx;
  QString err;
  ASSERT_EQ(tevqKesaDLSReadIndex(QString::fromStdString(d), &idx, &err), 0) << err.toStdString();
  const QString q = QString::fromStdString(d);
  EXPECT_EQ(idx.path[DLS_T_AN], q + QStringLiteral("/AN.csv"));
  EXPECT_EQ(idx.path[DLS_T_SV], q + QStringLiteral("/sv.csv"));
  EXPECT_EQ(idx.path[DLS_T_LA], q + QStringLiteral("/sv.csv"));
  // A table that the index does not name keeps an empty path.
  EXPECT_TRUE(idx.path[DLS_T_AG].isEmpty());
  // Positions count the columns as the index lists them, unknown ones included: x_fremd takes
  // position 2, which puts pers_nr at 3 and an_nachname at 5. A known column that the index lacks
  // gives -1.
  EXPECT_EQ(idx.col(DLS_T_AN, DLS_AN_ABR_JAHR), 0);
  EXPECT_EQ(idx.col(DLS_T_AN, DLS_AN_PERS_NR), 3);
  EXPECT_EQ(idx.col(DLS_T_AN, DLS_AN_NACHNAME), 5);
  EXPECT_EQ(idx.col(DLS_T_AN, DLS_AN_GEB_DAT), -1);
  EXPECT_EQ(idx.col(DLS_T_SV, DLS_SV_BETR_NR_AG), 1);
  EXPECT_EQ(idx.col(DLS_T_LA, DLS_LA_NR), 0);
  EXPECT_TRUE(idx.hasRequiredColumns());

  // Without "an_nachname" the employee table lacks a required column.
  DlsExportDesc e2;
  e2.table("arbeitnehmerstammdaten", "an.csv", {"abr_jahr", "abr_mon", "pers_nr", "an_vorname"});
  const std::string d2 = write(e2, "exp2");
  // Missing columns are no reading error: the result is 0, and the caller has to ask
  // hasRequiredColumns(). idx still comes from the first reading, where an_nachname was at
  // position 5; that old position must not survive the second one.
  ASSERT_EQ(tevqKesaDLSReadIndex(QString::fromStdString(d2), &idx, &err), 0);
  EXPECT_FALSE(idx.hasRequiredColumns());
  // No index at all.
  EXPECT_EQ(tevqKesaDLSReadIndex(QString::fromStdString(dir.file("none")), &idx, &err), 1);
}

TEST_F(DlsReader, IndexRefusesTablesOutsideTheExportAndUnsafeXml) {
  {
    DlsExportDesc e;
    e.table("arbeitnehmerstammdaten", "../outside.csv", {"pers_nr"});
    const std::string d = write(e, "bad");
    tevqKesaDLSIndex idx;
    QString err;
    EXPECT_EQ(tevqKesaDLSReadIndex(QString::fromStdString(d), &idx, &err), 4);
    // With result 4 the error text is the path exactly as the index gives it, so that a message
    // can quote it.
    EXPECT_EQ(err, QStringLiteral("../outside.csv"));
  }
  // An absolute path, two paths that go down one folder and up two, and one with a drive letter,
  // which is refused on this platform as well. From /x/exp, the path sub/../../x.csv would end at
  // /x/x.csv.
  for (const char *url : {"/etc/passwd", "sub/../../x.csv", "C:/x.csv", "a/../../b/x.csv"}) {
    const std::string xml = std::string("<d><Media><Table><Name>arbeitnehmerstammdaten</Name><URL>") +
                            url + "</URL></Table></Media></d>";
    tevqKesaDLSIndex idx;
    QString err;
    // Parsing from memory needs nothing on disk; /x/exp only serves as the folder that the paths
    // are measured against.
    EXPECT_EQ(tevqKesaDLSParseIndex(xml.data(), xml.size(), QStringLiteral("/x/exp"), &idx, &err),
              4)
        << url;
    EXPECT_EQ(err, dlsL(url));
  }
  // A sub-folder inside the export is fine.
  DlsExportDesc ok;
  ok.table("arbeitnehmerstammdaten", "data/an.csv", {"pers_nr"});
  const std::string d = write(ok, "ok");
  tevqKesaDLSIndex idx;
  QString err;
  EXPECT_EQ(tevqKesaDLSReadIndex(QString::fromStdString(d), &idx, &err), 0);

  const QString q = QStringLiteral("/x");
  auto parse = [&](const std::string &xml) {
    return tevqKesaDLSParseIndex(xml.data(), xml.size(), q, &idx, &err);
  };
  EXPECT_EQ(parse("<DataSet><Media><Table></Media></DataSet>"), 3);
  // 300 levels are more than the reader accepts. The message has to name the nesting, which tells
  // this refusal from that of the unclosed Table above.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<a>";
  for (int i = 0; i < 300; ++i) deep += "</a>";
  EXPECT_EQ(parse(deep), 3);
  EXPECT_TRUE(err.contains(QStringLiteral("nested")));
  // Each of the eight entities b to i repeats the one before it ten times, so resolving i would
  // give ten to the power of eight copies of the first text. The document has to be refused
  // instead of expanded.
  std::string lol = "<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
  const char *prev = "a";
  static const char *names[] = {"b", "c", "d", "e", "f", "g", "h", "i"};
  for (const char *n : names) {
    lol += std::string("<!ENTITY ") + n + " \"";
    for (int k = 0; k < 10; ++k) lol += std::string("&") + prev + ";";
    lol += "\">";
    prev = n;
  }
  lol += "]><d>&i;</d>";
  EXPECT_EQ(parse(lol), 3);
  // An external entity is not read.
  const std::string xxe =
      "<!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
      "<d><Media><Table><URL>a&x;b</URL><Name>arbeitnehmerstammdaten</Name></Table></Media></d>";
  const int rc = parse(xxe);
  // Either outcome will do, a refused document or one read without the entity. What counts is that
  // nothing from the named file gets into the path.
  EXPECT_TRUE(rc == 0 || rc == 3);
  EXPECT_FALSE(idx.path[DLS_T_AN].contains(QStringLiteral("root")));
  std::string huge(static_cast<size_t>(kDlsIndexMaxBytes) + 1, ' ');
  EXPECT_EQ(parse(huge), 3);
}

TEST(DlsValues, FieldsNumbersAndPeriods) {
  // An empty field comes back as a null string, quoted or not. A trailing semicolon opens one more
  // field, so a;b;;c; gives five; an empty line gives one. A doubled quote inside quotes is one
  // quote, and a single quote within an unquoted field is dropped.
  const struct {
    const char *line;
    std::vector<const char *> fields;  // "~" for a null field
  } splits[] = {
      {"a;b;;c;", {"a", "b", "~", "c", "~"}},
      {"\"12\";\"x;y\";\"say \"\"hi\"\"\"", {"12", "x;y", "say \"hi\""}},
      {"\"\";a\"b", {"~", "ab"}},
      {"", {"~"}},
  };
  for (const auto &c : splits) {
    const QStringList f = tevqKesaDLSSplit(dlsL(c.line));
    ASSERT_EQ(f.size(), static_cast<qsizetype>(c.fields.size())) << c.line;
    for (size_t i = 0; i < c.fields.size(); ++i) {
      if (std::string(c.fields[i]) == "~")
        EXPECT_TRUE(f[static_cast<qsizetype>(i)].isNull()) << c.line << " " << i;
      else
        EXPECT_EQ(f[static_cast<qsizetype>(i)], dlsL(c.fields[i])) << c.line << " " << i;
    }
  }
  // The quotes are removed by the split, not by the number reader. That one takes the whole text
  // or nothing: 12a gives 0, not 12.
  EXPECT_EQ(tevqKesaDLSInt(tevqKesaDLSSplit(dlsL("\"12\""))[0]), 12);
  EXPECT_EQ(tevqKesaDLSInt(dlsL("12a")), 0);
  // Here the dot groups thousands and the comma starts the decimals, while tevqKesaDLSKfb also
  // takes a dot as the decimal sign: 1.5 stays one and a half. Text that is no number gives 0.
  EXPECT_DOUBLE_EQ(tevqKesaDLSDecimal(dlsL("1.234,50")), 1234.50);
  EXPECT_DOUBLE_EQ(tevqKesaDLSDecimal(dlsL("-0,5")), -0.5);
  EXPECT_DOUBLE_EQ(tevqKesaDLSDecimal(dlsL("abc")), 0.0);
  EXPECT_DOUBLE_EQ(tevqKesaDLSDecimal(dlsL("123456789,12")), 123456789.12);
  EXPECT_DOUBLE_EQ(tevqKesaDLSKfb(dlsL("0,5")), 0.5);
  EXPECT_DOUBLE_EQ(tevqKesaDLSKfb(dlsL("1.5")), 1.5);
  // A period is year times 100 plus month, so 2025 and 3 give 202503. Month 13, year 0, a year of
  // five digits and a negative year all give 0, the value for no period.
  EXPECT_EQ(tevqKesaDLSPeriod(dlsL("2025"), dlsL("3")), 202503);
  EXPECT_EQ(tevqKesaDLSPeriod(dlsL("2025"), dlsL("13")), 0);
  EXPECT_EQ(tevqKesaDLSPeriod(dlsL("0"), dlsL("3")), 0);
  EXPECT_EQ(tevqKesaDLSPeriod(dlsL("99999"), dlsL("1")), 0);
  EXPECT_EQ(tevqKesaDLSPeriod(dlsL("-1"), dlsL("1")), 0);
}

TEST(DlsValues, LinesJoinAfterBackslashOnlyWithLf) {
  // The last argument switches the joining on. A backslash right before a line feed removes both,
  // so a;b and c;d become a;bc;d. With a carriage return between them, the backslash stays and the
  // line ends. The final line break does not open an empty line.
  const QStringList lf =
      tevqKesaDLSLinesOf(QByteArray("a;b\\\nc;d\ne\n"), tevqKesaDLSCodec::Latin1, true);
  EXPECT_EQ(lf, QStringList({dlsL("a;bc;d"), dlsL("e")}));
  const QStringList crlf =
      tevqKesaDLSLinesOf(QByteArray("a;b\\\r\nc;d\r\n"), tevqKesaDLSCodec::Latin1, true);
  EXPECT_EQ(crlf, QStringList({dlsL("a;b\\"), dlsL("c;d")}));
  const QStringList plain =
      tevqKesaDLSLinesOf(QByteArray("a\\\nb"), tevqKesaDLSCodec::Latin1, false);
  EXPECT_EQ(plain, QStringList({dlsL("a\\"), dlsL("b")}));
  const QStringList utf8 =
      tevqKesaDLSLinesOf(QByteArray("J\xc3\xb6rg\n"), tevqKesaDLSCodec::Utf8, true);
  EXPECT_EQ(utf8, QStringList({QString::fromUtf8("J\xc3\xb6rg")}));
}

TEST(DlsValues, MapDuplicates) {
  // With second set, both halves of a line have to be unique; without it only the left one, so two
  // wage types may share a target. Halves are compared as text, which makes 1 and 001 different.
  // In 9;1, 2;6, 3;7, 2;8 the first line has no partner, and the second meets the fourth through
  // its 2.
  const struct {
    std::vector<const char *> lines;
    bool second;
    // Null and an empty text differ here: two empty lines are a duplicate whose value is the empty
    // text.
    const char *dup;  // null: none
  } cases[] = {
      {{"1;5", "2;5"}, true, "5"},
      {{"1;5", "001;6"}, true, nullptr},
      {{"1;5", "1;6"}, true, "1"},
      {{"", ""}, true, ""},
      {{"100;200", "101;200"}, false, nullptr},
      {{"100;200", "100;201"}, false, "100"},
      // the first line with a partner counts, then the nearer partner
      {{"1;5", "2;5", "1;6"}, true, "5"},
      {{"1;5", "2;6", "1;5"}, true, "1"},
      {{"9;1", "2;6", "3;7", "2;8"}, true, "2"},
      {{"1;5", "2;6", "3;5"}, false, nullptr},
  };
  for (const auto &c : cases) {
    QStringList l;
    for (const char *s : c.lines) l << dlsL(s);
    QString v;
    EXPECT_EQ(tevqKesaDLSMapDuplicate(l, c.second, &v), c.dup != nullptr) << c.lines[0];
    if (c.dup) {
      EXPECT_EQ(v, dlsL(c.dup));
    }
  }
  const QStringList map = {dlsL("17;117"), dlsL("18;3")};
  // One function goes from the export's number to the shown one, the other back. A number without
  // a line stands for itself in both directions.
  EXPECT_EQ(tevqKesaDLSMapShown(map, 17), 117);
  EXPECT_EQ(tevqKesaDLSMapShown(map, 19), 19);
  EXPECT_EQ(tevqKesaDLSMapExport(map, 117), 17);
  EXPECT_EQ(tevqKesaDLSMapExport(map, 5), 5);
  // Read once; the first line naming a number counts.
  const tevqKesaDLSPnrMap once({dlsL("17;117"), dlsL("017;118"), dlsL("19;117"), dlsL("x")});
  // This class compares numbers, so 017 is 17 and its line does not change what 17 is shown as.
  // The ways back are still kept for each right-hand number: 118 leads to 17 although 17 is shown
  // as 117, and 117 leads to 17, not to 19. The line x, which has no pair, does no harm.
  EXPECT_EQ(once.shown(17), 117);
  EXPECT_EQ(once.shown(19), 117);
  EXPECT_EQ(once.exportNr(117), 17);
  EXPECT_EQ(once.exportNr(118), 17);
  EXPECT_EQ(once.shown(0), 0);
  EXPECT_EQ(once.shown(4), 4);
  // A large file: every line differs but the last.
  QStringList big;
  // Line i reads i;i+100000, so no half repeats. Comparing every line with every other would take
  // about 200 million comparisons at this size.
  for (int i = 1; i <= 20000; ++i)
    big << QString::number(i) + QLatin1Char(';') + QString::number(i + 100000);
  QString v;
  EXPECT_FALSE(tevqKesaDLSMapDuplicate(big, true, &v));
  big << QStringLiteral("30000;100005");
  EXPECT_TRUE(tevqKesaDLSMapDuplicate(big, true, &v));
  EXPECT_EQ(v, QStringLiteral("100005"));
  EXPECT_EQ(tevqKesaDLSPnrMap(big).shown(20000), 120000);
}

// --- the employee mapping ---------------------------------------------------------------

namespace {

// A one-line table whose columns are those named in values.
struct DlsOneLine {
  tevqKesaDLSTable t;
  DlsOneLine(int table, const std::map<std::string, std::string> &values) {
    // cols follows the reader's own order of known columns: cols[i] is the position of column i in
    // the line, or -1 if the case gives no value for it. A name that the table does not know is
    // dropped without notice.
    const auto &names = tevqKesaDLSIndex::columnNames(table);
    std::vector<int> cols(names.size(), -1);
    QStringList fields;
    for (size_t i = 0; i < names.size(); ++i) {
      auto it = values.find(names[i]);
      if (it == values.end()) continue;
      cols[i] = static_cast<int>(fields.size());
      fields << dlsL(it->second.c_str());
    }
    QStringList quoted;
    // Each field is put in quotes, so a semicolon in a value does not split it. A value must hold
    // no double quote, since none is doubled here.
    for (const QString &f : fields) quoted << QLatin1Char('"') + f + QLatin1Char('"');
    // Each table has its own numbering for the employee, year and month columns, and set() needs
    // those of the table at hand to find the row's key.
    const int pers = table == DLS_T_AN ? int(DLS_AN_PERS_NR) : int(DLS_SV_PERS_NR);
    const int y = table == DLS_T_AN ? int(DLS_AN_ABR_JAHR) : int(DLS_SV_ABR_JAHR);
    const int m = table == DLS_T_AN ? int(DLS_AN_ABR_MON) : int(DLS_SV_ABR_MON);
    t.set({quoted.join(QLatin1Char(';'))}, cols, pers, y, m);
  }
};

}  // namespace

TEST_F(ImportTest, DlsEmployeeFieldRules) {
  using M = std::map<std::string, std::string>;
  const M base = {{"abr_jahr", "2025"}, {"abr_mon", "2"}, {"pers_nr", "7"},
                  {"an_vorname", "Eva"}, {"an_nachname", "Test"}};
  struct Case {
    const char *name;
    M an, sv;
    std::function<void(const l_xml2_el_personal *)> check;
  };
  // Lays the case's values over the base row, so each case states only what it is about.
  auto with = [&base](M extra) {
    M m = base;
    for (auto &kv : extra) m[kv.first] = kv.second;
    return m;
  };
  const std::vector<Case> cases = {
      {"entry dates", with({{"eintritt2", "00.00.0000"}, {"eintritt_l", "01.04.2015"},
                            {"eintritt", "01.01.2010"}, {"austritt2", "00.00.0000"},
                            {"austritt_l", "00.00.0000"}, {"austritt", "00.00.0000"}}),
       {},
       [](const l_xml2_el_personal *p) {
         // eintritt2 is 00.00.0000 and counts as empty, so eintritt_l comes next and wins over
         // eintritt. All exit dates are zero dates, which leaves the exit date missing and not
         // empty.
         EXPECT_EQ(dlsS(p->edat), "01.04.2015");
         EXPECT_EQ(p->adat, nullptr);
       }},
      {"tax class 4, rk, kfb", with({{"st_kl", "4"}, {"an_konf", "rk"}, {"kfb", "1,5"},
                                     {"id_nr", "12345678901"}}),
       {},
       [](const l_xml2_el_personal *p) {
         EXPECT_EQ(dlsS(p->famstd), "Verheiratet");
         EXPECT_EQ(dlsS(p->rel), "Katholisch");
         EXPECT_EQ(dlsS(p->kindfb), "1.5");
         // The next case has the same identification number but an empty tax class and expects 0,
         // so the number alone does not set this flag.
         EXPECT_NE(dlsS(p->kz_elstam), "0");
       }},
      {"empty tax class", with({{"st_kl", ""}, {"kfb", ""}, {"id_nr", "12345678901"}}), {},
       [](const l_xml2_el_personal *p) {
         // An empty tax class is stored as 0 and goes with the family status Ledig; an empty
         // allowance for children becomes 0.0 instead of staying away.
         EXPECT_EQ(dlsS(p->stkl), "0");
         EXPECT_EQ(dlsS(p->famstd), "Ledig");
         EXPECT_EQ(dlsS(p->kz_elstam), "0");
         EXPECT_EQ(dlsS(p->kindfb), "0.0");
       }},
      {"allowances", with({{"hzb", "1.200,00"}}), {},
       [](const l_xml2_el_personal *p) {
         EXPECT_EQ(dlsS(p->jbtr), "1200");
         EXPECT_EQ(dlsS(p->kz_jmbtr), "Steuerhinzurechnungsbetrag");
       }},
      {"allowance replaced", with({{"hzb", "1.200,00"}, {"jfb", "600"}, {"mfb", "50"}}), {},
       [](const l_xml2_el_personal *p) {
         // hzb and jfb share one field, and jfb wins: 600, neither 1200 nor the sum of both. The
         // text in kz_jmbtr has to change along with it.
         EXPECT_EQ(dlsS(p->jbtr), "600");
         EXPECT_EQ(dlsS(p->mbtr), "50");
         EXPECT_EQ(dlsS(p->kz_jmbtr), "Steuerfreibetrag");
       }},
      {"tab b, bic without iban, factor", with({{"tab", "b"}, {"bic", "BYLADEM1001"},
                                                 {"stkl_faktor", "0,912"},
                                                 {"woech_arbz", "38,5"}}),
       {},
       [](const l_xml2_el_personal *p) {
         EXPECT_EQ(dlsS(p->kz_beslst), "off");
         // A BIC without an IBAN is no bank account, so payment falls back to Kasse and no bank
         // element is made.
         EXPECT_EQ(dlsS(p->za), "Kasse");
         EXPECT_EQ(p->ausz_bank, nullptr);
         EXPECT_EQ(dlsS(p->faktor), "0.912");
         EXPECT_EQ(dlsS(p->stunden_woche), "38.50");
       }},
      {"pension, care, country", with({{"v_empf_kz", "ja"}, {"v_empf_jahr", "2019"},
                                       {"zuschl_pv_kind", "JA"}, {"pv_kind_anzahl", "2"},
                                       {"an_land_hw", "AT"}, {"geschl", "m"}}),
       {{"abr_jahr", "2025"}, {"abr_mon", "2"}, {"pers_nr", "7"}, {"sv_nr", "12010180M513"},
        {"pgrs", "10"}, {"bgrs", "6500"}, {"taets", "123451291"}, {"staatangschl", "SRB"}},
       [](const l_xml2_el_personal *p) {
         EXPECT_EQ(dlsS(p->kz_vbez), "on");
         EXPECT_EQ(dlsS(p->vbez_start_jahr), "2019");
         EXPECT_EQ(dlsS(p->pv_kz_k), "on");
         EXPECT_EQ(dlsS(p->pv_anz_kinder), "2");
         EXPECT_EQ(dlsS(p->adr->lkz), "A");
         // The given sex wins over the insurance number, whose serial 51 would mean a woman.
         EXPECT_EQ(dlsS(p->sex), "M");
         EXPECT_EQ(dlsS(p->pgrp), "999");
         // The four digits of bgrs are read one by one: 6500 gives the flat rate for kv, the flat
         // contribution for rv and no contribution for av and pv.
         EXPECT_EQ(dlsS(p->kv), "pauschal");
         EXPECT_EQ(dlsS(p->rv), "Pauschalbeitrag geringf. Besch.");
         EXPECT_EQ(dlsS(p->av), "kein Beitrag");
         EXPECT_EQ(dlsS(p->pv), "kein Beitrag");
         // The first five digits of 123451291 are kept as they are. The remaining 1291 is expected
         // as 1211, so the second part is converted and not just copied.
         EXPECT_EQ(dlsS(p->ang_tt1_2010), "12345");
         EXPECT_EQ(dlsS(p->ang_tt2_2010), "1211");
         EXPECT_EQ(dlsS(p->nation), "170");
       }},
      {"sex from svnr, bgrs 1111, unknown country", with({{"an_land_hw", "XX"}}),
       {{"abr_jahr", "2025"}, {"abr_mon", "2"}, {"pers_nr", "7"}, {"sv_nr", "12010180M513"},
        {"pgrs", "101"}, {"bgrs", "1111"}, {"staatangschl", "ZZZ"}},
       [](const l_xml2_el_personal *p) {
         // No sex is given, so it comes from the insurance number: the two digits after the letter
         // are a serial, and from 50 upwards it stands for a woman. 12010180M513 has 51.
         EXPECT_EQ(dlsS(p->sex), "W");
         // An unknown country falls back to D, an unknown nationality to 000, so neither field is
         // left empty.
         EXPECT_EQ(dlsS(p->adr->lkz), "D");
         EXPECT_EQ(dlsS(p->pgrp), "101");
         EXPECT_EQ(dlsS(p->kv), "allgemeiner Beitrag");
         EXPECT_EQ(dlsS(p->rv), "voller Beitrag");
         EXPECT_EQ(dlsS(p->av), "Arbeitslosenversicherung");
         EXPECT_EQ(dlsS(p->pv), "Pflegeversicherung");
         EXPECT_EQ(dlsS(p->nation), "000");
       }},
      {"three-character bgrs, digits nationality", {},
       {{"abr_jahr", "2025"}, {"abr_mon", "2"}, {"pers_nr", "7"}, {"bgrs", "111"},
        {"staatangschl", "000"}},
       [](const l_xml2_el_personal *p) {
         // With three digits the group cannot be assigned to the four insurances, so none is set.
         EXPECT_EQ(p->kv, nullptr);
         EXPECT_EQ(dlsS(p->nation), "000");
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // An empty employee map stands for the base row, whereas an empty insurance map means that
    // there is no insurance row at all; the mapping then gets null and row -1.
    DlsOneLine an(DLS_T_AN, c.an.empty() ? base : c.an);
    // Declared outside the if because src only keeps a pointer to the table, which has to live
    // until the mapping is done.
    std::unique_ptr<DlsOneLine> sv;
    if (!c.sv.empty()) sv = std::make_unique<DlsOneLine>(DLS_T_SV, c.sv);
    tevqKesaDLSPersonalSource src;
    src.an = &an.t;
    src.anRow = 0;
    src.sv = sv ? &sv->t : nullptr;
    src.svRow = sv ? 0 : -1;
    src.exportPnr = 7;
    src.firma = company.firma();
    src.constants = kesa.currentConst();
    src.year = 2025;
    src.mo = 3;
    l_xml2_el_personal *p = personalNewDefault(false, 2025, false);
    tevqKesaDLSPersonalFill(p, src);
    c.check(p);
    l_xml2_el_personal_free(p);
  }
}

// --- the import dialog and the wage-type assignment -----------------------------------------

class DlsDialogTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    // The same number as betr_nr_ag in the standard export; any other would bring up the dialog's
    // warning about differing numbers.
    ke_xml_set_text(&company.firma()->btnr, "12345678");
    DlsExportDesc e = dlsStandardExport();
    exportDir = kesa.dir().file("dls");
    ASSERT_EQ(e.write(exportDir), "");
    QString err;
    ASSERT_EQ(tevqKesaDLSReadIndex(QString::fromStdString(exportDir), &index, &err), 0);
  }
  // Collects the ticks by the shown number in column 1, so that a test does not depend on the
  // order of the rows. Rows with the same shown number would fall together.
  std::map<std::string, bool> ticks(tevqKesaDLSImportDialog &d) {
    std::map<std::string, bool> out;
    tevqKesaListView *l = d.getPersonalTab();
    for (int i = 0; i < l->topLevelItemCount(); ++i)
      out[l->topLevelItem(i)->text(1).toStdString()] =
          l->topLevelItem(i)->checkState(0) == Qt::Checked;
    return out;
  }
  std::string exportDir;
  // The dialogs get a pointer to this index. As a member it outlives the dialogs that the tests
  // create.
  tevqKesaDLSIndex index;
};

TEST_F(DlsDialogTest, ShowsCompanyEmployeesAndPreselection) {
  tevqKesaDLSImportDialog d(&kesa, &index, {dlsL("100"), dlsL("200")}, {dlsL("17;117"), dlsL("18;3")},
                            {dlsL("100;250")});
  ASSERT_TRUE(d.isValid());
  d.init();
  // The insurance row of employee 21 has 87654321 in the same column, yet it does not count as a
  // company number here. That row names insurer 6, and the import test expects the value as that
  // insurer's agkonto.
  EXPECT_EQ(d.betriebsnummern(), QStringList({dlsL("12345678")}));
  const QString html = d.companyBrowser()->toHtml();
  EXPECT_TRUE(d.companyBrowser()->toPlainText().contains(dlsL("Muster & Söhne <GmbH>")));
  // Left as they are, the brackets would be taken for a tag and the text would vanish. The plain
  // text shows that the name is complete, the HTML that it was escaped.
  EXPECT_FALSE(html.contains(QStringLiteral("<GmbH>")));
  // Rows sorted by the shown number; 20 left before March, 21 leaves later.
  tevqKesaListView *l = d.getPersonalTab();
  // One row per employee, although 17 has two in the export. The shown numbers are 3, 5, 20, 21
  // and 117.
  ASSERT_EQ(l->topLevelItemCount(), 5);
  EXPECT_EQ(l->topLevelItem(0)->text(1), QStringLiteral("000003"));
  EXPECT_EQ(l->topLevelItem(4)->text(1), QStringLiteral("000117"));
  EXPECT_EQ(l->topLevelItem(4)->text(2), QStringLiteral("Musterfrau"));
  EXPECT_EQ(l->topLevelItem(4)->text(4), QStringLiteral("01.04.2015"));
  const auto t = ticks(d);
  EXPECT_TRUE(t.at("000117"));
  EXPECT_FALSE(t.at("000020"));
  EXPECT_TRUE(t.at("000021"));
  // Wage types of the latest period; 100 preset from la.map.
  const auto la = d.getLaList();
  ASSERT_EQ(la.size(), 2u);
  EXPECT_TRUE(la[0].selected && la[0].pla);
  EXPECT_EQ(la[0].laNr, 250);
  EXPECT_FALSE(la[1].selected);
  EXPECT_EQ(la[1].name, dlsL("Prämie DLS"));
  // No warning: the company's number is among the export's.
  for (const auto &s : answers.shown()) EXPECT_FALSE(s.text.contains(QStringLiteral("identisch")));

  // Dates sort by year, month, day; undated rows last ascending, first descending.
  l->sortItems(5, Qt::AscendingOrder);
  // Compared as text, 15.03.2025 would come before 31.01.2025.
  EXPECT_EQ(l->topLevelItem(0)->text(5), QStringLiteral("31.01.2025"));
  EXPECT_EQ(l->topLevelItem(1)->text(5), QStringLiteral("15.03.2025"));
  EXPECT_EQ(l->topLevelItem(4)->text(5), QString());
  l->sortItems(5, Qt::DescendingOrder);
  EXPECT_EQ(l->topLevelItem(0)->text(5), QString());
  EXPECT_EQ(l->topLevelItem(4)->text(5), QStringLiteral("31.01.2025"));

  // Changing the encoding reads again and resets the ticks.
  l->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  // With every tick removed, a tick found after the change of encoding can only come from the new
  // reading.
  for (int i = 0; i < l->topLevelItemCount(); ++i) l->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
  d.encodingBox()->setCurrentIndex(1);
  d.on_enc_changed(1);
  EXPECT_EQ(d.codec, tevqKesaDLSCodec::Utf8);
  EXPECT_TRUE(ticks(d).at("000117"));
  // The Latin-1 "ö" is no valid UTF-8: it does not come through as "ö".
  bool found = false;
  for (int i = 0; i < l->topLevelItemCount(); ++i)
    if (l->topLevelItem(i)->text(1) == QStringLiteral("000021"))
      found = l->topLevelItem(i)->text(3) == dlsL("Jörg");
  EXPECT_FALSE(found);
}

// An export in a folder whose name holds markup characters and a character
// outside Latin-1: a table that cannot be read is named as the file system
// names it.
TEST_F(DlsDialogTest, UnreadableTableIsNamedAsTheFileSystemNamesIt) {
  const std::string dir = kesa.dir().file("dls <A&B> \xe2\x82\xac");
  ASSERT_EQ(dlsStandardExport().write(dir), "");
  tevqKesaDLSIndex named;
  QString err;
  ASSERT_EQ(tevqKesaDLSReadIndex(QString::fromStdString(dir), &named, &err), 0);
  const QString table = named.path[DLS_T_SV];
  ASSERT_TRUE(table.contains(QString::fromUtf8("<A&B> \xe2\x82\xac"))) << table.toStdString();
  // The file goes away only after the index was read, so the index is good and the failure appears
  // when the dialog reads the table.
  ASSERT_TRUE(QFile::remove(table));
  tevqKesaDLSImportDialog d(&kesa, &named, {}, {}, {});
  d.init();
  ASSERT_FALSE(answers.shown().empty());
  EXPECT_TRUE(answers.shown().back().text.contains(QStringLiteral("Datei ") + table +
                                                    QStringLiteral(" nicht lessbar: ")))
      << answers.shown().back().text.toStdString();
}

TEST_F(DlsDialogTest, WarnsOnOtherBetriebsnummerAndChecksWageTypes) {
  ke_xml_set_text(&company.firma()->btnr, "99999999");
  tevqKesaDLSImportDialog d(&kesa, &index, {dlsL("100"), dlsL("200")}, {}, {});
  d.init();
  ASSERT_FALSE(answers.shown().empty());
  EXPECT_TRUE(answers.shown().back().text.contains(
      QStringLiteral("Betriebsnummer aus DLS ist nicht identisch")));
  // A selected wage type without a number keeps the dialog open.
  d.checkValues();  // nothing selected: accepted
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // Clears the accepted result, so that the check at the end proves a second acceptance and not
  // this one.
  d.setResult(0);

  // The assignment: select all, check the numbers, count the selection.
  auto *year = static_cast<ke_xml_def_la *>(ke_xml_def_la_new(nullptr, nullptr));
  // Makes 250 a known default wage type for 2025. 251 is not added, so typing it below has to be
  // refused.
  ke_xml_set_text(&year->year, "2025");
  auto *def = static_cast<l_xml2_el_firma_la_def *>(l_xml2_el_firma_la_def_new(nullptr, nullptr));
  ke_xml_set_text(&def->la, "250");
  ke_xml_set_text(&def->name, "Prämie");
  ke_xml_set_text(&def->attr_val, "4");
  tev_xml2_el_list_append(&year->la_list, def);
  tev_xml2_el_list_append(&globals.globals()->def_la, year);
  kesa.setGlobals(globals.globals());

  // Set up before la_mapping() opens the dialog, because that call does not return until the
  // dialog is done. The function works the dialog from inside and gives back its result.
  answers.run([](QDialog *dlg) {
    auto *m = qobject_cast<tevqKesaDLSLAMapping *>(dlg);
    EXPECT_NE(m, nullptr);
    if (!m) return 0;
    QTableWidget *t = m->table();
    EXPECT_EQ(t->rowCount(), 2);
    // PLA of an unselected row selects it; unselecting clears PLA.
    t->item(0, 4)->setCheckState(Qt::Checked);
    EXPECT_EQ(t->item(0, 0)->checkState(), Qt::Checked);
    t->item(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(t->item(0, 4)->checkState(), Qt::Unchecked);
    m->selectAllBox()->setChecked(true);
    m->onSelectAll();
    for (int r = 0; r < 2; ++r) {
      EXPECT_EQ(t->item(r, 0)->checkState(), Qt::Checked);
      EXPECT_EQ(t->item(r, 4)->checkState(), Qt::Checked);
    }
    // Three attempts: empty numbers are refused, then 1000 is refused both on typing and on
    // checking, and 251 on typing. The last attempt passes although both rows have 250, so a
    // shared target is allowed.
    m->checkValues();  // empty numbers
    t->item(0, 3)->setText(QStringLiteral("1000"));
    m->checkValues();
    t->item(0, 3)->setText(QStringLiteral("251"));  // unknown default wage type
    t->item(0, 3)->setText(QStringLiteral("250"));
    t->item(1, 3)->setText(QStringLiteral("250"));
    m->checkValues();
    return m->result();
  });
  d.la_mapping();
  // Counts the messages instead of only looking for one, so that a message shown twice or left out
  // is noticed.
  auto has = [this](const char *t) {
    int n = 0;
    for (const auto &s : answers.shown()) n += s.text.contains(dlsL(t)) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(has("Zum Import ausgewählte LA ist leer."), 1);
  EXPECT_EQ(has("Ungültige Lohnart."), 3);  // 1000 and 251 typed, 1000 saved
  EXPECT_EQ(has("2 Lohnarten zum Importieren ausgewählt."), 1);
  const auto la = d.getLaList();
  ASSERT_EQ(la.size(), 2u);
  EXPECT_TRUE(la[0].selected && la[0].pla);
  EXPECT_EQ(la[0].laNr, 250);
  EXPECT_EQ(la[1].dlsNr, QStringLiteral("200"));
  d.checkValues();
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

// --- the whole import -------------------------------------------------------------------------

class DlsImportTest : public DlsDialogTest {
 protected:
  void SetUp() override {
    DlsDialogTest::SetUp();
    Globals *g = globals.globals();
    // Health insurers: the shipped table plus the insurer 6 (98000006).
    std::string kk =
        dlsSlurp(std::string(KE_IMPORT_FIXTURES) + "/../../../data/reference/etc/kk15.xml");
    // Cuts the entry of 99999902 out of the list as text, from the opening tag before its number
    // to the closing tag after it; 13 is the length of that closing tag. Two changed copies are
    // then put in front of the first entry.
    const size_t at = kk.find("<KK_LIST_EL>");
    const size_t end = kk.find("</KK_LIST_EL>", kk.find("<BN>99999902")) + 13;
    const size_t begin = kk.rfind("<KK_LIST_EL>", kk.find("<BN>99999902"));
    std::string six = kk.substr(begin, end - begin);
    // Replaces every occurrence in the entry. The loop ends because the new number does not
    // contain the old one.
    for (size_t p; (p = six.find("99999902")) != std::string::npos;) six.replace(p, 8, "98000006");
    // 12 is the length of the name being replaced. If the reference list no longer held this name,
    // find() would give npos and replace() would throw.
    six.replace(six.find("Stand-in AOK"), 12, "Knappschaft X");
    // Copied after the renaming, so both entries are called Knappschaft X. The name AOK DLS
    // expected for 12345679 can therefore only come from the export.
    std::string ordinary = six;
    for (size_t p; (p = ordinary.find("98000006")) != std::string::npos;)
      ordinary.replace(p, 8, "12345679");
    kk.insert(at, six + ordinary);
    const std::string kkPath = kesa.dir().file("kk.xml");
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the loader opens it.
    std::ofstream(kkPath, std::ios::binary) << kk;
    g->kk2_main = mx_misc_kk2_main_load(kkPath.c_str(), st);
    ASSERT_NE(g->kk2_main, nullptr) << st.text();
    g->bg_main = const_cast<mx_misc_bg_main *>(env.bg());
    // Tax offices: 2893 with a four-digit postcode, 1234.
    auto *table = static_cast<ke_xml_famt *>(ke_xml_famt_new(nullptr, nullptr));
    // The postcode 1067 lacks its leading zero, and the import is expected to store 01067. Office
    // 1234 has the company's own postcode 10115, so a choice by postcode instead of by the number
    // 2893 would be noticed.
    for (const auto &[nr, plz] : {std::pair{"2893", "1067"}, std::pair{"1234", "10115"}}) {
      auto *f = static_cast<ke_xml_famt_el *>(ke_xml_famt_el_new(nullptr, nullptr));
      ke_xml_set_text(&f->nr, nr);
      f->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
      ke_xml_set_text(&f->adr->name, "Finanzamt Dresden");
      ke_xml_set_text(&f->adr->plz, plz);
      f->bank = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
      ke_xml_set_text(&f->bank->iban, "DE02120300000000202051");
      tev_xml2_el_list_append(&table->f_list, f);
    }
    g->famt = table;
    auto *year = static_cast<ke_xml_def_la *>(ke_xml_def_la_new(nullptr, nullptr));
    ke_xml_set_text(&year->year, "2025");
    auto *def =
        static_cast<l_xml2_el_firma_la_def *>(l_xml2_el_firma_la_def_new(nullptr, nullptr));
    // The import has to create wage type 250, which the company does not have, and takes it from
    // these defaults.
    ke_xml_set_text(&def->la, "250");
    ke_xml_set_text(&def->name, "Prämie");
    ke_xml_set_text(&def->attr_val, "4");
    tev_xml2_el_list_append(&year->la_list, def);
    tev_xml2_el_list_append(&g->def_la, year);
    kesa.setGlobals(g);
    // A company without health insurers.
    tev_xml2_el_list_free(company.firma()->kk_list, l_xml2_el_firma_kk_free);
    // The list was just freed, so the pointer has to go as well, or the import would walk through
    // freed memory.
    company.firma()->kk_list = nullptr;
    kesa.setModule("dls_imp", true);
  }
  void TearDown() override {
    globals.globals()->bg_main = nullptr;  // the environment's
  }
  // Runs the import; the dialog, shown and filled, gets "Importieren" as it
  // stands, or "Abbrechen".
  // dialog: 0 the run ends before the dialog, 1 it is accepted, 2 cancelled.
  bool runImport(tevqKesaDLSImport &imp, int dialog = 1) {
    // Stands in for the folder dialog. exportDir is read when the chooser is called, so a test may
    // point it to another export first.
    imp.setDirChooser([this] { return QString::fromStdString(exportDir); });
    const bool accept = dialog == 1;
    if (dialog != 0) answers.run([accept](QDialog *dlg) {
      auto *d = qobject_cast<tevqKesaDLSImportDialog *>(dlg);
      EXPECT_NE(d, nullptr);
      if (!d) return 0;
      // The result is cleared first, so what is returned at the end was set by the button. The
      // click has to wait until the dialog is shown and the waiting events are handled, because
      // before that its contents are missing.
      d->setResult(0);
      d->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
      QCoreApplication::processEvents();  // the dialog fills itself once shown
      EXPECT_TRUE(ke_click_shown(d, accept ? QStringLiteral("Importieren") : QStringLiteral("Abbrechen")));
      return d->result();
    });
    return imp.on_dls_import();
  }
  bool shownText(const char *text) {
    for (const auto &s : answers.shown())
      if (s.text.contains(dlsL(text))) return true;
    return false;
  }
  std::string firmaFile() {
    return dlsSlurp(tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 3, 2025, kesa.currentZrDir()));
  }
};

TEST_F(DlsImportTest, ImportsCompanyAndChosenEmployees) {
  tevqKesaDLSImport imp(&kesa, nullptr);
  ASSERT_TRUE(runImport(imp));
  EXPECT_TRUE(shownText("DLS-Daten erfolgreich importiert."));
  EXPECT_EQ(kesa.firmaSaves, std::vector<int>({1}));
  EXPECT_GE(kesa.syncReloads, 1);
  const l_xml2_el_firma *f = company.firma();
  EXPECT_EQ(dlsS(f->firma), "Muster & Söhne <GmbH>");
  EXPECT_EQ(dlsS(f->adr->str), "Hauptstr. 1");
  ASSERT_NE(f->famt, nullptr);
  EXPECT_EQ(dlsS(f->famt->nr), "2893");
  EXPECT_EQ(dlsS(f->famt->adr->plz), "01067");
  EXPECT_EQ(dlsS(f->famt->bank->iban), "DE02120300000000202051");
  // Health insurers: 6 from 800 with BN 6, an ordinary one from 000.
  std::vector<std::string> kk;
  for (const xml2_list *l = f->kk_list; l; l = l->next) {
    const auto *k = static_cast<const l_xml2_el_firma_kk *>(l->v);
    // One text for each insurer, made of nr, bn, name and agkonto, so that a single comparison
    // covers the entries and their order.
    kk.push_back(dlsS(k->nr) + "/" + dlsS(k->bn) + "/" + dlsS(k->name) + "/" + dlsS(k->agkonto));
  }
  // (numbers sorted as text)
  EXPECT_EQ(kk, std::vector<std::string>({"000/12345679/AOK DLS/",
                                          "800/6/Knappschaft X/87654321"}));
  std::vector<std::string> bg;
  for (const xml2_list *l = f->bg2_list; l; l = l->next) {
    const auto *b = static_cast<const l_xml2_el_firma_bg2 *>(l->v);
    bg.push_back(dlsS(b->nr) + "/" + dlsS(b->bn));
  }
  // 21 comes before 117 among the shown numbers, and its 15087928 gets 700, while 15087927 gets
  // 701. The employees' bg_bg below has to name the matching entry.
  EXPECT_EQ(bg, std::vector<std::string>({"700/15087928", "701/15087927"}));
  // Wage types: 100 renamed, 250 made from the defaults.
  EXPECT_EQ(dlsS(firmaLa("100")->name), "Prämie DLS");
  // By la.map the export's 200 takes over the company's 100 and the export's 100 becomes 250. The
  // default entry 250 is called Prämie, but the name from the export has to win.
  ASSERT_NE(firmaLa("250"), nullptr);
  EXPECT_EQ(dlsS(firmaLa("250")->name), "Gehalt DLS");

  // 17 is written as 117; fixed wage type from the first line of the latest period.
  l_xml2_el_personal *p = stored(117);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(dlsS(p->pnr), "000117");
  EXPECT_EQ(dlsS(p->name), "Musterfrau");
  EXPECT_EQ(dlsS(p->edat), "01.04.2015");
  EXPECT_EQ(dlsS(p->famstd), "Verheiratet");
  EXPECT_EQ(dlsS(p->rel), "Katholisch");
  EXPECT_EQ(dlsS(p->jbtr), "600");
  EXPECT_EQ(dlsS(p->kz_jmbtr), "Steuerfreibetrag");
  EXPECT_EQ(dlsS(p->za), "Überweisung");
  EXPECT_EQ(dlsS(p->kk), "000");
  EXPECT_EQ(dlsS(p->sex), "W");
  EXPECT_EQ(dlsS(p->bg_bg), "701");
  EXPECT_EQ(dlsS(p->ang_tt2_2010), "1211");
  EXPECT_EQ(dlsS(p->nation), "000");
  ASSERT_EQ(tev_xml2_el_list_count(p->la2_list), 1);
  const auto *la2 = static_cast<const l_xml2_el_personal_la2 *>(p->la2_list->v);
  EXPECT_EQ(dlsS(la2->la), "250");
  EXPECT_EQ(dlsS(la2->betrag), "2500.50");
  EXPECT_EQ(dlsS(la2->std_satz), "12.50");
  EXPECT_EQ(la2->zuschlag, nullptr);
  // The amount comes from February, but it applies from the month that is imported into.
  EXPECT_EQ(dlsS(la2->valid_from), "03.2025");
  l_xml2_el_personal_free(p);
  p = stored(21);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(dlsS(p->kk), "800");
  EXPECT_EQ(dlsS(p->bg_bg), "700");
  EXPECT_EQ(dlsS(p->nation), "170");
  EXPECT_EQ(dlsS(p->rel), "Evangelisch");
  ASSERT_EQ(tev_xml2_el_list_count(p->la2_list), 1);
  EXPECT_EQ(dlsS(static_cast<const l_xml2_el_personal_la2 *>(p->la2_list->v)->zuschlag), "25.00");
  l_xml2_el_personal_free(p);
  // 20 was not ticked; 5 and 18 (shown as 3) would overwrite existing files.
  EXPECT_EQ(stored(20), nullptr);
  p = stored(3);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(dlsS(p->name), "Muster");
  l_xml2_el_personal_free(p);
  ASSERT_EQ(imp.skipped().size(), 2);
  EXPECT_TRUE(imp.skipped()[0].startsWith(QStringLiteral("000003")));
  EXPECT_TRUE(shownText("Nicht importiert:"));
}

TEST_F(DlsImportTest, RenumberingNeverHidesAnotherEmployee) {
  // 17 is renumbered onto 21, which the export also holds unrenumbered; 18 is
  // renumbered beyond six digits.
  std::ofstream(exportDir + "/pnr.map", std::ios::binary) << "17;21\n18;1234567\n";
  tevqKesaDLSImport imp(&kesa, nullptr);
  ASSERT_TRUE(runImport(imp));
  // Whichever of the two rows comes first is written; the other one is listed.
  l_xml2_el_personal *p = stored(21);
  ASSERT_NE(p, nullptr);
  const bool wroteRenumbered = dlsS(p->name) == "Musterfrau";
  l_xml2_el_personal_free(p);
  // 123456 is what 1234567 would become if it were cut to six digits; no file may appear under it.
  EXPECT_EQ(stored(123456), nullptr);
  EXPECT_EQ(stored(17), nullptr);
  QStringList skipped = imp.skipped();
  // The order in the list depends on which row came first. Sorted as text, the numbers with
  // leading zeros stand before 1234567.
  skipped.sort();
  ASSERT_EQ(skipped.size(), 3) << skipped.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(skipped[0], dlsL("000005 Vorhanden, Max: Personalstamm schon vorhanden"));
  EXPECT_TRUE(skipped[1].startsWith(wroteRenumbered ? dlsL("000021 Sp")
                                                    : dlsL("000021 Musterfrau, Erika")))
      << skipped[1].toStdString();
  EXPECT_TRUE(skipped[1].endsWith(dlsL(": Personalstamm schon vorhanden")));
  EXPECT_EQ(skipped[2], QStringLiteral("1234567 Neu, Otto: Personalnummer größer als 999999"));
}

// A link that a clerk of a shared data directory left where an employee's
// file would go is named among the skipped, neither followed nor replaced.
TEST_F(DlsImportTest, ALinkWhereAnEmployeeWouldGoIsSkippedAndNamed) {
  ASSERT_TRUE(shareDataDir());
  const std::string at =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 21, 3, 2025, kesa.currentZrDir());
  const std::string target = kesa.dir().file("elsewhere-21.xml");
  // The target does not exist. A check that follows the link would find nothing there, and a plain
  // write would create the file elsewhere.
  ASSERT_EQ(symlink(target.c_str(), at.c_str()), 0);
  tevqKesaDLSImport imp(&kesa, nullptr);
  ASSERT_TRUE(runImport(imp));
  const QString skipped = imp.skipped().join(QLatin1Char('|'));
  EXPECT_TRUE(skipped.contains(QString::fromLatin1(tev_nofollow_link_text(at.c_str()).c_str())))
      << skipped.toStdString();
  // One skipped employee must not stop the others.
  l_xml2_el_personal *other = stored(117);
  EXPECT_NE(other, nullptr);
  l_xml2_el_personal_free(other);
  struct stat lst {};
  // lstat() looks at the link itself, so this shows that it was not replaced. access() below
  // follows it: the target must still be missing, which means nothing was written through the
  // link.
  ASSERT_EQ(lstat(at.c_str(), &lst), 0);
  EXPECT_TRUE(S_ISLNK(lst.st_mode));
  EXPECT_NE(access(target.c_str(), F_OK), 0);
}

TEST_F(DlsImportTest, ExportWithoutCompanyRowImportsNothing) {
  const std::string before = firmaFile();
  DlsExportDesc e = dlsStandardExport();
  QJsonObject ag = e.tables[0].toObject();
  ag[QStringLiteral("rows")] = QJsonArray();
  // Reading an array element as an object gives a copy, so the changed table has to be put back.
  e.tables[0] = ag;
  e.file("ag.csv", "");  // present, but without a line
  exportDir = kesa.dir().file("dls-no-company");
  ASSERT_EQ(e.write(exportDir), "");
  tevqKesaDLSImport imp(&kesa, nullptr);
  EXPECT_FALSE(runImport(imp));
  EXPECT_TRUE(shownText("Keine Arbeitgeberstammdaten im Export gefunden."));
  EXPECT_FALSE(shownText("DLS-Daten erfolgreich importiert."));
  EXPECT_TRUE(kesa.firmaSaves.empty());
  EXPECT_EQ(stored(117), nullptr);
  EXPECT_EQ(firmaFile(), before);
}

TEST_F(DlsImportTest, EndsBeforeTheCompanySaveLeaveTheCompanyAsItWas) {
  // Every attempt below uses the same import object and has to leave these bytes unchanged,
  // whatever point it gets to.
  const std::string before = firmaFile();
  // No Betriebsnummer: the chooser does not open.
  ke_xml_set_text(&company.firma()->btnr, nullptr);
  tevqKesaDLSImport imp(&kesa, nullptr);
  bool asked = false;
  imp.setDirChooser([&asked] {
    asked = true;
    return QString();
  });
  EXPECT_FALSE(imp.on_dls_import());
  EXPECT_FALSE(asked);
  EXPECT_TRUE(shownText("Für den DLS Import muss die Betriebsnummer"));
  // Put back so that the next attempts get past the first check and fail further on.
  ke_xml_set_text(&company.firma()->btnr, "12345678");

  // A faulty pnr.map, the dialog cancelled, a failed company save.
  std::ofstream(exportDir + "/pnr.map", std::ios::binary) << "1;5\n2;5\n";
  EXPECT_FALSE(runImport(imp, 0));
  EXPECT_TRUE(shownText("Datei pnr.map fehlerhaft! PNR 5 mehrmals verwendet."));
  std::ofstream(exportDir + "/pnr.map", std::ios::binary) << "17;117\n";
  EXPECT_FALSE(runImport(imp, 2));
  EXPECT_TRUE(kesa.firmaSaves.empty());
  kesa.setSaveFirmaResult(1);
  EXPECT_FALSE(runImport(imp));
  // The failed save is the only one that was tried; the cancelled run did not get that far.
  // Employees come after the company, so none is written, and the company has to be loaded again.
  EXPECT_EQ(kesa.firmaSaves.size(), 1u);
  EXPECT_GE(kesa.syncReloads, 1);
  EXPECT_EQ(stored(117), nullptr);
  EXPECT_EQ(firmaFile(), before);
  // The index names a table outside the export.
  std::ofstream(exportDir + "/index.xml", std::ios::binary)
      << "<d><Media><Table><URL>../x.csv</URL><Name>arbeitnehmerstammdaten</Name></Table>"
         "</Media></d>";
  EXPECT_FALSE(runImport(imp, 0));
  EXPECT_TRUE(shownText("außerhalb des Exportverzeichnisses"));
  EXPECT_EQ(firmaFile(), before);
  // The path as the index names it, markup characters and all.
  std::ofstream(exportDir + "/index.xml", std::ios::binary)
      << "<d><Media><Table><URL>../&lt;x&gt;&amp;\xe2\x82\xac.csv</URL>"
         "<Name>arbeitnehmerstammdaten</Name></Table></Media></d>";
  EXPECT_FALSE(runImport(imp, 0));
  // The XML parser has already turned the entities into plain characters, and the message must
  // show these without escaping them again.
  EXPECT_TRUE(answers.shown().back().text.contains(
      QString::fromUtf8("Exportverzeichnisses: ../<x>&\xe2\x82\xac.csv")))
      << answers.shown().back().text.toStdString();
}

namespace {

// Fails every write into an employee file but the first one written.
std::string dlsFirstEmployeeFile;
// Has the form of fwrite(), and returning 0 items reports a failed write. The hook only gets the
// stream, so it asks /proc for the path behind its descriptor. The first employee file is
// remembered by path because it may be written in several pieces; files without p.xml in their
// path, such as the company's, go through.
size_t dlsFailLaterEmployeeFiles(const void *data, size_t size, size_t count, FILE *f) {
  char link[64], path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(f));
  const ssize_t n = readlink(link, path, sizeof path - 1);
  // readlink() adds no terminating zero and returns -1 on failure, so the length has to be passed
  // on. A failure gives an empty path, and the write goes through as usual.
  const std::string p(path, n > 0 ? static_cast<size_t>(n) : 0);
  if (p.find("p.xml") != std::string::npos) {
    if (dlsFirstEmployeeFile.empty()) dlsFirstEmployeeFile = p;
    if (p != dlsFirstEmployeeFile) return 0;
  }
  return fwrite(data, size, count, f);
}

}  // namespace

// A failed employee save shows the error and stops; the program goes on and
// what was saved before stays.
TEST_F(DlsImportTest, FailedEmployeeSaveStopsAndKeepsTheFilesBefore) {
  tevqKesaDLSImport imp(&kesa, nullptr);
  // The name is kept outside the test, so a repeated run in the same process would otherwise start
  // with an old path.
  dlsFirstEmployeeFile.clear();
  tev_xml2_wr_set_write_hook(dlsFailLaterEmployeeFiles);
  // The company was saved before the employees: the run counts as done.
  EXPECT_TRUE(runImport(imp));
  // The hook applies to the whole process and would spoil the writes of later tests. The check
  // before it is an EXPECT, so this line is reached even if that one fails.
  tev_xml2_wr_set_write_hook(nullptr);
  EXPECT_FALSE(shownText("DLS-Daten erfolgreich importiert."));
  ASSERT_EQ(errs.texts.size(), 1u);
  EXPECT_NE(errs.texts[0].find("savePersonalXML() fails"), std::string::npos) << errs.texts[0];
  EXPECT_EQ(kesa.firmaSaves.size(), 1u);
  l_xml2_el_personal *a = stored(117), *b = stored(21);
  // Exactly one of the two ticked employees that have no file yet may be stored; which one depends
  // on the order of the rows.
  EXPECT_EQ((a != nullptr) + (b != nullptr), 1);
  l_xml2_el_personal_free(a);
  l_xml2_el_personal_free(b);
}
