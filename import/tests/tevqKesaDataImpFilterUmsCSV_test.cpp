// The two CSV layouts: separator, records and field rules, header, absence
// records with every date form, and files written by python3's csv module.

#include <cstdlib>
#include <string>
#include <vector>

#include "ke_import_fixture.h"
#include "tevqKesaDataImpFilterUmsCSV.h"
#include "tevqKesaDataImpFilterUmsCSV2.h"

namespace {

// One file and its outcome. Some rows take expect from a temporary string's c_str(); that holds
// because the temporary lives until the run call it is written in has ended, so such rows must not
// be stored for later.
struct Row {
  const char *name;
  std::string bytes;
  const char *expect;  // the list dump, or "!" + a part of the reasons
};

}  // namespace

class CsvImport : public ImportTest {
 protected:
  // Each row becomes a file of its own, so line numbers in the messages start at 1 again and one
  // filter must cope with many files in turn.
  void run(tevqKesaDataImpFilter &f, const std::vector<Row> &rows) {
    int i = 0;
    for (const Row &r : rows) {
      const std::string got = parse(f, file("case" + std::to_string(i++) + ".csv", r.bytes));
      const std::string want = r.expect;
      // An empty expectation is a real result, as for a file of comments only, and goes to the
      // exact comparison. For errors a part of the reasons is enough.
      if (!want.empty() && want[0] == '!')
        EXPECT_TRUE(got[0] == '!' && got.find(want.substr(1)) != std::string::npos)
            << r.name << ": " << got;
      else
        EXPECT_EQ(got, want) << r.name;
    }
  }
};

// The order is an optional tag, personnel number, wage type, amount, hours, surcharge, cost centre
// and cost unit. The dump shows the last six between colons, so 1;7;;8,5;25;K1;T1 becomes
// 1{007::8.5:25:K1:T1}. A T record replaces an earlier one of the same employee, while turnovers
// add up, even equal ones.
TEST_F(CsvImport, SeparatorRecordsAndFieldRules) {
  tevqKesaDataImpFilterUmsCSV f(&kesa, st, nullptr);
  // The 600 characters push the line over the reader's limit; the rest must not be taken for a
  // second line with an error of its own.
  const std::string longLine = "U;1;100;5;;;" + std::string(600, 'x') + ";\n";
  // The separator is settled by the first line and holds for the whole file, so a comma line in a
  // semicolon file fails. Amounts and hours change their decimal comma to a point, but the last T
  // column is kept as written: 1,5 stays 1,5. Personnel numbers have one to six digits and are not
  // 0.
  run(f, {
      {"U record, comma decimal", "U;1;100;10,50;;;;\n", "1{100:10.50::::}"},
      {"untagged, CR LF, padded wage type", "1;7;;8,5;25;K1;T1\r\n", "1{007::8.5:25:K1:T1}"},
      {"T record", "T;2;20;30;1,5\n", "2[20,30,1,5]"},
      {"T record, empty leave", "T;2;20;30;\n", "2[20,30,]"},
      {"later T replaces", "T;2;20;30;4\nT;2;21;;\n", "2[21,,]"},
      {"records accumulate, two equal turnovers",
       "U;3;100;5;;;;\n3;100;5;;;;\nT;3;1;2;3\n", "3[1,2,3]{100:5:::: 100:5::::}"},
      {"comma fixed by first line", "U,1,100,,\"1,5\",,\"K;1\",\n", "1{100::1.5::K;1:}"},
      {"quoted comma before first semicolon", "\"1\",100,\"2,5\",,,x;y,z\n",
       "1{100:2.5:::x;y:z}"},
      {"semicolon file, comma line", "U;1;100;5;;;;\nU,1,100,5,,,,\n", "!parse error at line #2"},
      {"neither amount nor hours", "U;1;100;;;;;\n", "!parse error at line #1"},
      {"amount not a number", "U;1;100;5x;;;;\n", "!parse error at line #1"},
      {"lower-case t is untagged", "t;1;20;30;2\n", "!parse error at line #1"},
      {"empty line", "U;1;100;5;;;;\n\nU;1;100;5;;;;\n", "!parse error at line #2"},
      {"white-space line at the end", "U;1;100;5;;;;\n   \n", "!parse error at line #2"},
      {"no separator", "hello\n", "!cannot determinate delimiter"},
      {"empty file", "", "!empty file"},
      {"personnel number 0", "U;0;100;5;;;;\n", "!parse error at line #1"},
      {"seven digits", "U;1234567;100;5;;;;\n", "!parse error at line #1"},
      {"overflow", "U;99999999999999999999;100;5;;;;\n", "!parse error at line #1"},
      {"leading zeros", "U;000001;100;5;;;;\n", "000001{100:5::::}"},
      {"wage type missing", "U;1;;5;;;;\n", "!parse error at line #1"},
      {"too many fields", "U;1;100;5;;;;;;;;;\n", "!tev_split2() fails (#1)"},
      {"unterminated quote", "U;1;100;\"5;;;;\n", "!tev_split2() fails (#1)"},
      {"line over the limit is one error", longLine, "!parse error at line #1"},
  });
}

TEST_F(CsvImport, Csv2HeaderHeadingsAndComments) {
  tevqKesaDataImpFilterUmsCSV2 f(&kesa, st, nullptr);
  // The header gives company, month, year and version, with 25 read as 2025 and an empty version
  // accepted. A first line of headings is skipped, yet one starting with T is read as a T record
  // and fails. Unlike the first layout, t works in either case and the comma never separates.
  run(f, {
      {"header, two-digit year", "VS;100;3;25;2.0\nU;1;100;5;;;;\n", "HDR 100/3/2025|1{100:5::::}"},
      {"BOM before the header", "\xEF\xBB\xBFvs;100;3;2025;\n", "HDR 100/3/2025|"},
      {"version", "VS;100;3;25;1.0\n", "!Version '1.0' nicht unterstuetzt"},
      {"header not digits", "VS;1x;3;25;2.0\n", "!parse error at line #1"},
      {"heading line skipped", "Pnr;LA;Betrag\nU;1;100;5;;;;\n", "1{100:5::::}"},
      {"heading only", "Pnr;LA;Betrag\n", "!nothing but a heading line"},
      {"heading only, then empty lines", "Pnr;LA;Betrag\n\n\n", "!nothing but a heading line"},
      {"heading with T is a record", "Typ;Pnr;LA\n", "!parse error at line #1"},
      {"comments only", "# a\n# b\n", ""},
      {"t any case, U exact", "t;1;2;3;4\n", "1[2,3,4]"},
      {"lower-case u is untagged", "u;1;100;5;;;;\n", "!parse error at line #1"},
      {"comma is no separator", "U,1,100,5,,,,\nU;1;100;5;;;;\n", "!parse error at line #1"},
  });
}

TEST_F(CsvImport, Csv2AbsenceDateForms) {
  tevqKesaDataImpFilterUmsCSV2 f(&kesa, st, nullptr);
  // Collects the message boxes in the order of the rows, to be compared as a whole at the end.
  std::vector<std::string> boxes;
  f.setBox([&](const char *t) { boxes.push_back(t); });
  const std::string none(31, '.');
  // The expected dump for employee 1 in March 2025: dots, with the given letters on the given
  // days.
  auto days = [&](std::initializer_list<std::pair<int, char>> set) {
    std::string d = none;
    for (auto [day, c] : set) d[day - 1] = c;
    return "1<2025/3:" + d + ">";
  };
  // Parts missing from a date are filled from the current period, so 10 alone means 10 March 2025.
  // A range is cut at the month's end: 30.3. to 5.4. marks days 30 and 31. An end given as the
  // bare day 2 after a start on the 12th leaves just the start day, whereas a full end date before
  // the start drops the record. Records starting in another month are dropped without an error.
  run(f, {
      {"range in the month", "FZ;1;U;03.03.2025;05.03.2025\n", days({{3, 'u'}, {4, 'u'}, {5, 'u'}}).c_str()},
      {"day only", "FZ;1;LFZ;10;\n", days({{10, 'v'}}).c_str()},
      {"eight digits", "FZ;1;KG;15032025;\n", days({{15, 'f'}}).c_str()},
      {"two-digit years, cut at month end", "FZ;1;U;30.3.25;5.4.25\n", days({{30, 'u'}, {31, 'u'}}).c_str()},
      {"day to beyond the month", "FZ;1;U;30.3.2025;40.3.2025\n", days({{30, 'u'}, {31, 'u'}}).c_str()},
      {"day to before day from", "FZ;1;U;12.3.2025;2\n", days({{12, 'u'}}).c_str()},
      {"later records overwrite", "FZ;1;U;1.3;3.3\nFZ;1;KG;2.3;\n", days({{1, 'u'}, {2, 'f'}, {3, 'u'}}).c_str()},
      {"starts in February: skipped", "FZ;1;U;28.02.2025;03.03.2025\n", ""},
      {"other year: skipped", "FZ;1;U;1.3.2024;\n", ""},
      {"ends before it starts: skipped", "FZ;1;U;1.3.2025;1.2.2025\n", ""},
      {"unknown code: skipped", "FZ;1;X;1.3.2025;\n", ""},
      {"start beyond the month", "FZ;1;U;32.3.2025;\n", "!parse error at line #1"},
      {"day 0", "FZ;1;U;0.3.2025;\n", "!parse error at line #1"},
      {"no personnel number", "FZ;;U;1.3;\n", "!parse error at line #1"},
      {"no date from", "FZ;1;U;;\n", "!parse error at line #1"},
      {"four fields", "FZ;1;U;1.3\n", "!parse error at line #1"},
      {"four date parts", "FZ;1;U;1.3.2025.1;\n", "!tev_split() fails"},
  });
  // Five messages for six refused files: the date with four parts fails while being split and
  // opens no box. Skipped records open none either.
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       "Fehlzeiten Import fehlgeschlagen.\nZeile 1 fehlerhaft.\nDatum-von fehlerhafte Format",
                       "Fehlzeiten Import fehlgeschlagen.\nZeile 1 fehlerhaft.\nDatum-von fehlerhafte Format",
                       "Fehlzeiten Import fehlgeschlagen.\nZeile 1 fehlerhaft.\nPersonalnummer fehlt.",
                       "Fehlzeiten Import fehlgeschlagen.\nZeile 1 fehlerhaft.\nDatum-von fehlt",
                       "Fehlzeiten Import fehlgeschlagen.\nZeile 1 fehlerhaft.\nAnzahl von Importfelder ist nicht 5.",
                   }));
}

TEST_F(CsvImport, Csv2LeapYearFebruary) {
  // The period is set to a leap year's February, so the month's end is the 29th.
  kesa.setCurrent(100, 2024, 2);
  tevqKesaDataImpFilterUmsCSV2 f(&kesa, st, nullptr);
  std::string d(31, '.');
  // Places 27 and 28 are days 28 and 29. Days 30 and 31 keep their dots, as the string has 31
  // places in February too.
  d[27] = d[28] = 'u';
  run(f, {{"28.02. to 03.03.", "FZ;1;U;28.02.2024;03.03.2024\n", ("1<2024/2:" + d + ">").c_str()}});
  // The same filter follows the new period. The range starts in February, so the March import
  // passes over it although 1 to 3 March lie inside.
  kesa.setCurrent(100, 2024, 3);
  run(f, {{"seen from March", "FZ;1;U;28.02.2024;03.03.2024\n", ""}});
}

TEST_F(CsvImport, Csv2DayLettersOf2025) {
  // Runs parallel to the letters below: the code at an index belongs to the letter at the same
  // index, for example LFZ at 3 to v. A new code needs its letter at the same place, and the
  // loops' 24 raised.
  const char *codes[] = {"U",   "UH",  "UU",  "LFZ", "LFZH", "KG", "KKM", "KKO",
                         "UF",  "FSTM", "FSTO", "B",  "M",   "E",  "KKG", "PMP",
                         "POP", "PZ",  "KUG", "WD",  "EUEB", "ZD", "AUS", "KBE"};
  const char letters[] = "uUovVfghaTFBkeiGPZjrEtwy";
  std::string bytes;
  // Every code gets its own employee, so that one file covers all of them and no record overwrites
  // another.
  for (int i = 0; i < 24; ++i)
    bytes += "FZ;" + std::to_string(i + 1) + ";" + codes[i] + ";1.3.2025;\n";
  tevqKesaDataImpFilterUmsCSV2 f(&kesa, st, nullptr);
  const std::string got = parse(f, file("codes.csv", bytes));
  for (int i = 0; i < 24; ++i) {
    // The search for 1< also hits the end of 11< and 21<. No letter occurs twice, so only the
    // right employee's entry can match.
    const std::string want = std::to_string(i + 1) + "<2025/3:" + letters[i] + std::string(30, '.') + ">";
    EXPECT_NE(got.find(want), std::string::npos) << codes[i] << ": " << got;
  }
}

// python3's csv module quotes fields holding the separator or quotes and
// doubles the quotes inside; both filters read back what it wrote.
TEST_F(CsvImport, FilesWrittenByPython) {
  const std::string path = kesa.dir().file("python.csv");
  // Python ends rows with CR LF by itself, and newline='' keeps it from changing that. The rows
  // cover a separator and doubled quotes within fields, a T record, and an untagged record with
  // hours but no amount.
  const std::string script =
      "import csv,sys\n"
      "w=csv.writer(open(sys.argv[1],'w',newline=''),delimiter=';')\n"
      "w.writerow(['U','1','100','12,50','','','Kost;1','Tr\"ger \"A\"'])\n"
      "w.writerow(['T','2','20','30','2'])\n"
      "w.writerow(['3','200','','7.5','','\"','x'])\n";
  // The shell gets the script in single quotes. Each single quote inside is therefore written as a
  // closing quote, an escaped quote and an opening one.
  const std::string cmd = "python3 -c '" + [&] {
    std::string s;
    for (char c : script) s += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return s;
  }() + "' " + path;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Both filters must give the same dump: in this file nothing depends on the rules in which they
  // differ.
  const char *want = "1{100:12.50:::Kost;1:Tr\"ger \"A\"}|2[20,30,2]|3{200::7.5::\":x}";
  tevqKesaDataImpFilterUmsCSV f1(&kesa, st, nullptr);
  EXPECT_EQ(parse(f1, path), want);
  tevqKesaDataImpFilterUmsCSV2 f2(&kesa, st, nullptr);
  EXPECT_EQ(parse(f2, path), want);
}

TEST_F(CsvImport, OnlyRegularFilesAreRead) {
  // Opening a FIFO for reading normally waits for a writer. None exists here, so match must find
  // out the file type without such an open, or the test would hang.
  const std::string fifo = kesa.dir().file("fifo.csv");
  ASSERT_EQ(std::system(("mkfifo " + fifo).c_str()), 0);
  tevqKesaDataImpFilterUmsCSV f(&kesa, st, nullptr);
  // Starts true, so that match has to clear it on failure itself.
  bool found = true;
  EXPECT_NE(f.match(found, fifo.c_str()), 0);
  EXPECT_FALSE(found);
  EXPECT_EQ(f.list(), nullptr);
  EXPECT_NE(st.text().find("is not a regular file"), std::string::npos) << st.text();
}
