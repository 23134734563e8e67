// The export file: golden texts byte for byte (CR LF, the three separators
// and an absent one, apostrophes on and off, an absent sub-record, columns
// in table order), read back by Python's csv module, the default name, the
// description file's round trip, and a failed export leaving the old file.

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ke_fixture_company.h"
#include "ke_tempdir.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"
#include "tevq_kesa_exp_desc.h"
#include "tevq_kesa_exp_run.h"

namespace {

using Stack = KeFixtureStack;

// Swaps an owned C string: the old value is freed first, then a copy of v is stored, or null for
// an absent value. v must therefore not point into the string the field already holds.
void set(char **field, const char *v) {
  tev_free(*field);
  *field = v ? tev_strdup(v) : nullptr;
}

// Owns one export description for the length of a test and frees it in the destructor. Pass it by
// reference, as exportText does, because a copied Desc would free the same d twice. Anything that
// has to outlive it needs a duplicate of d.
struct Desc {
  tevq_kesa_exp_desc *d = static_cast<tevq_kesa_exp_desc *>(tevq_kesa_exp_desc_new(nullptr, nullptr));
  Desc(const char *name, const char *apos, const char *sep,
       std::vector<std::pair<const char *, const char *>> fields) {
    set(&d->name, name);
    set(&d->fl_apostroph, apos);
    set(&d->separator, sep);
    // A null second tag means the value sits directly in the employee record, as with {"PNR",
    // nullptr}, while {"ADR", "ORT"} reaches into the address. Pairs are appended in the order
    // given, which lets a test choose an order other than the table's.
    for (auto &[l1, l2] : fields) {
      auto *f = static_cast<tevq_kesa_exp_desc_field *>(tevq_kesa_exp_desc_field_new(nullptr, nullptr));
      set(&f->lv1_tag, l1);
      set(&f->lv2_tag, l2);
      tev_xml2_el_list_append(&d->field_list, f);
    }
  }
  ~Desc() { tevq_kesa_exp_desc_free(d); }
};

// Owns the employee records of a test. The vector may move its pointers when it grows, but the
// records stay where they are, so what add() returns is valid until the destructor runs.
struct People {
  std::vector<l_xml2_el_personal *> all;
  l_xml2_el_personal *add(const char *pnr, const char *name, const char *ort, const char *iban) {
    auto *p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    set(&p->pnr, pnr);
    set(&p->name, name);
    // A null ort or iban makes no sub-record here, which is how a test gets an employee without an
    // address or bank connection. The inner test keeps a sub-record that already exists instead of
    // replacing it.
    if (ort) {
      if (!p->adr) p->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
      set(&p->adr->ort, ort);
    }
    if (iban) {
      if (!p->ausz_bank)
        p->ausz_bank = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
      set(&p->ausz_bank->iban, iban);
    }
    all.push_back(p);
    return p;
  }
  // Builds a new vector of borrowed pointers on each call. Employees added later are missing from
  // an earlier result, and the pointers must not be used after People is gone.
  std::vector<const l_xml2_el_personal *> rows() const { return {all.begin(), all.end()}; }
  ~People() {
    for (auto *p : all) l_xml2_el_personal_free(p);
  }
};

// Runs the stream writer into memory, so the text can be compared without a file. The stream has
// to be closed before buf and len are read, because open_memstream brings them up to date only on
// a flush or close, and the buffer is then released with free(). A non-zero result becomes "FAIL",
// which matches no golden text.
std::string exportText(const Desc &d, const People &p, Stack &st) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  const int rc = tevq_kesa_exp_write_f(f, d.d, p.rows(), st);
  std::fclose(f);
  std::string out(buf, len);
  std::free(buf);
  return rc == 0 ? out : "FAIL";
}

// The table ends at the row whose caption is null, so the loop counts the rows before it and the
// constant must agree with that count. Index 17 is the last of the eighteen. Captions are held in
// ISO-8859-1, hence the single byte for the umlaut.
TEST(TevqKesaExpRun, FieldTableHasEighteenRowsInOrder) {
  int n = 0;
  while (tevq_kesa_exp_field_tab[n].caption) ++n;
  EXPECT_EQ(n, TEVQ_KESA_EXP_FIELD_COUNT);
  EXPECT_STREQ(tevq_kesa_exp_field_tab[0].lv1_tag, "PNR");
  EXPECT_STREQ(tevq_kesa_exp_field_tab[10].lv2_tag, "ORT");
  EXPECT_STREQ(tevq_kesa_exp_field_tab[17].caption, "Auszahlung Empf\xe4nger");
}

// Each employee covers one edge. With apostrophes on, employee 9 gives '9','',, because a null
// value in the record itself is still enclosed, while a value from an absent sub-record is written
// as nothing at all. O'Brien gets his apostrophe doubled only when values are enclosed.
TEST(TevqKesaExpRun, GoldenTexts) {
  People p;
  p.add("1", "Meier", "Berlin", "DE02120300000000202051");
  p.add("10", "O'Brien, Kay", "K\xf6ln", nullptr);  // no bank connection
  l_xml2_el_personal *noAdr = p.add("9", nullptr, nullptr, nullptr);
  (void)noAdr;
  // Fields given out of table order: the columns stay in table order.
  const std::vector<std::pair<const char *, const char *>> fields = {
      {"AUSZ_BANK", "IBAN"}, {"ADR", "ORT"}, {"NAME", nullptr}, {"PNR", nullptr}};
  // In the cases without apostrophes the separator is a colon or semicolon, so the comma in
  // "O'Brien, Kay" needs no quoting there and the text appears as stored.
  struct Case {
    const char *apos, *sep, *golden;
  } cases[] = {
      {"on", "Komma",
       "Personalnummer,Name,Ort,Auszahlung IBAN\r\n"
       "'1','Meier','Berlin','DE02120300000000202051'\r\n"
       "'10','O''Brien, Kay','K\xf6ln',\r\n"
       "'9','',,\r\n"},
      {"off", "Doppelpunkt",
       "Personalnummer:Name:Ort:Auszahlung IBAN\r\n"
       "1:Meier:Berlin:DE02120300000000202051\r\n"
       "10:O'Brien, Kay:K\xf6ln:\r\n"
       "9:::\r\n"},
      {nullptr, "Semikolon",
       "Personalnummer;Name;Ort;Auszahlung IBAN\r\n"
       "1;Meier;Berlin;DE02120300000000202051\r\n"
       "10;O'Brien, Kay;K\xf6ln;\r\n"
       "9;;;\r\n"},
      {"ON", nullptr,  // only "on" encloses; an absent separator is ";"
       "Personalnummer;Name;Ort;Auszahlung IBAN\r\n"
       "1;Meier;Berlin;DE02120300000000202051\r\n"
       "10;O'Brien, Kay;K\xf6ln;\r\n"
       "9;;;\r\n"},
  };
  for (const Case &c : cases) {
    // All cases share one expectation, so the trace is what tells which separator and apostrophe
    // setting failed.
    SCOPED_TRACE(std::string(c.sep ? c.sep : "(none)") + " " + (c.apos ? c.apos : "(none)"));
    // A new stack for each case keeps the messages of one export out of the failure text of the
    // next.
    Stack st;
    Desc d("Test", c.apos, c.sep, fields);
    EXPECT_EQ(exportText(d, p, st), c.golden) << st.text();
  }
  // No pair of the table: an empty header and empty lines.
  Stack st;
  // An unknown pair is no error, it only selects no column. The header and the three employees
  // then give four bare line ends.
  Desc none("Leer", "on", "Komma", {{"XYZ", nullptr}});
  EXPECT_EQ(exportText(none, p, st), "\r\n\r\n\r\n\r\n");
}

// newline='' hands the CR LF to the csv module unchanged, and latin-1 matches the bytes of the
// file. Employee 2 has no address, so his third column must come back empty and not be missing.
TEST(TevqKesaExpRun, PythonCsvReadsTheStoredValues) {
  KeTempDir dir;
  People p;
  p.add("1", "Meier", "Berlin", "DE02120300000000202051");
  p.add("2", "M\xfcller", nullptr, nullptr);
  const struct {
    const char *sep, *ch;
  } seps[] = {{"Komma", ","}, {"Doppelpunkt", ":"}, {"Semikolon", ";"}};
  // One interpreter for the three files (each with its separator).
  std::string cmd =
      "python3 -c \"import csv,sys\n"
      "for p,d in zip(sys.argv[1::2], sys.argv[2::2]):\n"
      " r=list(csv.reader(open(p, encoding='latin-1', newline=''), delimiter=d))\n"
      " print('|'.join('/'.join(x) for x in r))\"";
  // Each pass adds a path and its delimiter to the command, and the script pairs them up again
  // with the two slices of sys.argv. The single quotes are needed because a bare semicolon would
  // end the shell command.
  for (const auto &s : seps) {
    Stack st;
    Desc d("Test", "off", s.sep, {{"PNR", nullptr}, {"NAME", nullptr}, {"ADR", "ORT"}});
    const std::string path = dir.file(std::string("exp-") + s.sep + ".csv");
    ASSERT_EQ(tevq_kesa_exp_write(path.c_str(), d.d, p.rows(), st), 0) << st.text();
    cmd += " '" + path + "' '" + s.ch + "'";
  }
  std::string out;
  ASSERT_EQ(ke_run(cmd, &out), 0) << out;
  // Python decodes the stored byte \xfc and prints it as UTF-8, so two bytes are expected here.
  // The same line comes three times, as the separator must not change what is read.
  const std::string line = "Personalnummer/Name/Ort|1/Meier/Berlin|2/M\xc3\xbcller/\n";
  EXPECT_EQ(out, line + line + line);
}

TEST(TevqKesaExpRun, ValuesHoldingTheSeparatorKeepTheColumns) {
  // A value with the separator, a quote or a line break is quoted as CSV
  // quotes it: Python's csv module (with the export's enclosing character)
  // reads every stored value back in its own column.
  KeTempDir dir;
  People p;
  // Between them, name and town hold all three separators and a double quote, so whichever
  // separator is used, at least one value needs quoting. Employee 2 adds an apostrophe, which
  // matters when apostrophes enclose, and a line break inside a value.
  p.add("1", "Meier, Kay; \"Sohn\"", "Bad Homburg: Stadt", nullptr);
  p.add("2", "O'Brien", "Zeile 1\nZeile 2", nullptr);
  // quote is a word and not the character itself, which would have to be escaped for the shell.
  // The script turns "dq" into chr(34) and anything else into chr(39).
  const struct {
    const char *sep, *ch, *apos, *quote;
  } cases[] = {{"Komma", ",", "off", "dq"},     {"Doppelpunkt", ":", "off", "dq"},
               {"Semikolon", ";", "off", "dq"}, {"Komma", ",", "on", "ap"},
               {"Semikolon", ";", "on", "ap"}};
  // The doubled backslashes survive C++ and the double quotes of the shell, so Python sees \n and
  // replaces the line break within a value by '#'. Each file thus prints exactly one line.
  std::string cmd =
      "python3 -c \"import csv,sys\n"
      "a=sys.argv[1:]\n"
      "for i in range(0, len(a), 3):\n"
      " r=list(csv.reader(open(a[i], encoding='latin-1', newline=''), delimiter=a[i+1], "
      "quotechar=chr(34) if a[i+2]=='dq' else chr(39)))\n"
      " print('|'.join('/'.join(x) for x in r).replace('\\\\n', '#'))\"";
  // Numbers the files, since a separator occurs more than once in the cases, and afterwards says
  // how many equal lines to expect.
  int n = 0;
  for (const auto &c : cases) {
    Stack st;
    Desc d("Test", c.apos, c.sep, {{"PNR", nullptr}, {"NAME", nullptr}, {"ADR", "ORT"}});
    const std::string path = dir.file("sep-" + std::to_string(n++) + ".csv");
    ASSERT_EQ(tevq_kesa_exp_write(path.c_str(), d.d, p.rows(), st), 0) << st.text();
    cmd += " '" + path + "' '" + c.ch + "' '" + c.quote + "'";
  }
  std::string out;
  ASSERT_EQ(ke_run(cmd, &out), 0) << out;
  const std::string line =
      "Personalnummer/Name/Ort|1/Meier, Kay; \"Sohn\"/Bad Homburg: Stadt|2/O'Brien/Zeile 1#Zeile "
      "2\n";
  std::string all;
  for (int i = 0; i < n; ++i) all += line;
  EXPECT_EQ(out, all);
}

TEST(TevqKesaExpRun, FailedExportLeavesTheOldFile) {
  KeTempDir dir;
  const std::string path = dir.file("old.csv");
  ASSERT_TRUE(ke_write_file(path, "old content\r\n"));
  People p;
  p.add("1", "Meier", nullptr, nullptr);
  p.add("2", "Schulz", nullptr, nullptr);
  Stack st;
  // A field table with a tag the address does not know: the first two
  // employees have no address, the third fails the export half-way.
  const tevq_kesa_exp_field tab[] = {{"Personalnummer", "PNR", nullptr},
                                     {"Kaputt", "ADR", "NOPE"},
                                     {nullptr, nullptr, nullptr}};
  // The pair has to be in both the description and the table passed to the export: the description
  // selects the column, and the table leads to the tag that fails.
  Desc bad("Bad", "on", "Komma", {{"PNR", nullptr}, {"ADR", "NOPE"}});
  p.add("3", "Albers", "Bonn", nullptr);
  EXPECT_EQ(tevq_kesa_exp_write(path.c_str(), bad.d, p.rows(), st, tab), 1);
  EXPECT_NE(st.text().find("lv2_tag 'NOPE' ('ADR') unknown"), std::string::npos) << st.text();
  EXPECT_EQ(ke_read_file(path), "old content\r\n");
  // -A also lists names that start with a dot, so a hidden temporary file would show up here too.
  std::string ls;
  ke_run("ls -A '" + dir.str() + "'", &ls);
  EXPECT_EQ(ls, "old.csv\n");  // no temporary file left behind
}

// The name loses its space, slash and dot, and the number is padded to six digits: "Lohn
// Daten/2025.v1" with 12 gives LohnDaten2025v1-000012.csv.
TEST(TevqKesaExpRun, DefaultNameAndFolder) {
  EXPECT_EQ(tevq_kesa_exp_default_name(QStringLiteral("/d/mail"), "Lohn Daten/2025.v1", 12),
            QStringLiteral("/d/mail/LohnDaten2025v1-000012.csv"));
  auto *config = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  // The fallback folder is used without a configuration, with no folder configured, and also when
  // the default flag is "1". In the last case fl_dta_dir is still set, so the flag takes
  // precedence over it.
  EXPECT_EQ(tevq_kesa_exp_default_dir(nullptr, "/mail"), QStringLiteral("/mail"));
  EXPECT_EQ(tevq_kesa_exp_default_dir(config, "/mail"), QStringLiteral("/mail"));
  set(&config->fl_dta_dir, "/exports");
  EXPECT_EQ(tevq_kesa_exp_default_dir(config, "/mail"), QStringLiteral("/exports"));
  set(&config->fl_dta_dir_expimp_default, "1");
  EXPECT_EQ(tevq_kesa_exp_default_dir(config, "/mail"), QStringLiteral("/mail"));
  ke_xml_config_free(config);
}

TEST(TevqKesaExpDesc, FileRoundTripKeepsUnknownPairsAndOrder) {
  KeTempDir dir;
  const std::string path = dir.file("exp_desc.xml");
  auto *m = static_cast<tevq_kesa_exp_desc_main *>(tevq_kesa_exp_desc_main_new(nullptr, nullptr));
  Desc a("Adressen", "on", "Komma", {{"ADR", "ORT"}, {"PNR", nullptr}, {"OLD", "X"}});
  Desc b("Bank", "off", nullptr, {{"AUSZ_BANK", "IBAN"}});
  // The list receives duplicates because a and b free their own descriptions at the end of the
  // test. Bank is appended first on purpose: only the sort can put Adressen at the head, which is
  // checked after reading.
  tev_xml2_el_list_append(&m->exp_list, tevq_kesa_exp_desc_dup(b.d));
  tev_xml2_el_list_append(&m->exp_list, tevq_kesa_exp_desc_dup(a.d));
  tevq_kesa_exp_desc_list_sort(m->exp_list);
  Stack st;
  ASSERT_EQ(tev_xml2_wr(path.c_str(), m, tevq_kesa_exp_desc_main_desc, 0, st), 0) << st.text();
  tevq_kesa_exp_desc_main_free(m);
  const std::string text = ke_read_file(path);
  EXPECT_NE(text.find("<EXP_LIST_EL>"), std::string::npos) << text;
  // An absent separator must not be written as an empty element. It has to come back as null, as
  // checked for Bank below, so that absent and empty stay distinct.
  EXPECT_EQ(text.find("<SEPARATOR></SEPARATOR>"), std::string::npos) << text;

  auto *r = static_cast<tevq_kesa_exp_desc_main *>(tevq_kesa_exp_desc_main_new(nullptr, nullptr));
  ASSERT_EQ(tev_xml2_parse(path.c_str(), r, tevq_kesa_exp_desc_main_desc, 0, 0, st), 0) << st.text();
  ASSERT_EQ(tevq_kesa_exp_desc_list_count(r->exp_list), 2);
  auto *first = static_cast<tevq_kesa_exp_desc *>(r->exp_list->v);
  EXPECT_STREQ(first->name, "Adressen");
  // A lookup compares both tags, and a null second tag matches only a field without one. PNR alone
  // is therefore found, while PNR with "X" is not.
  EXPECT_NE(tevq_kesa_exp_desc_field_find(first->field_list, "OLD", "X"), nullptr);
  EXPECT_NE(tevq_kesa_exp_desc_field_find(first->field_list, "PNR", nullptr), nullptr);
  EXPECT_EQ(tevq_kesa_exp_desc_field_find(first->field_list, "PNR", "X"), nullptr);
  tevq_kesa_exp_desc *bank = tevq_kesa_exp_desc_find(r->exp_list, "Bank");
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->separator, nullptr);
  tevq_kesa_exp_desc_main_free(r);
}

}  // namespace
