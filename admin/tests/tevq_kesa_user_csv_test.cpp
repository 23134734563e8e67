// The user CSV in both layouts, against fixed expected files.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ke_fixture_company.h"
#include "ke_tempdir.h"
#include "ke_xml_keyring.h"
#include "tev_mem.h"
#include "tevq_kesa_user_csv.h"
#include "tevq_kesa_user_info.h"

namespace {

// Three users cover the cases of the export: ke as main user with both companies, anna with a ring
// of her own, and bert, for whom the tests pass no ring at all.
struct UserCsvFixture : ::testing::Test {
  void SetUp() override {
    ke = info("ke", "Administrator", 0);
    anna = info("anna", "Anna Müller", 1);
    bert = info("bert", nullptr, 0);
    rootKr = ring(nullptr);
    keyringAddFirma(rootKr, 123, "k", "Alpha");
    keyringAddFirma(rootKr, 456789, "k", "Beta");
    annaKr = ring("01.02.2026 10:30");
    keyringAddFirma(annaKr, 456789, "k", "Beta");   // restricted, first: decides the role
    keyringAddFirma(annaKr, 123, "k", "Alpha");     // stored unpadded: no column
    // Marks the head of the list, which is company 456789 because it was added first. Company 123
    // stays unrestricted and shows up as "voll".
    static_cast<ke_xml_key_firma *>(annaKr->firma_list->v)->fl_restricted = tev_strdup("1");
  }
  void TearDown() override {
    // The three records are never linked into a list, so each is freed by itself.
    for (tevq_kesa_user_info *p : {ke, anna, bert}) tevq_kesa_user_info_free(p);
    ke_xml_keyring_free(rootKr);
    ke_xml_keyring_free(annaKr);
  }
  // pw is 1 for a password of the user's own and is printed as "ja", 0 as "nein". A null full name
  // stays null and is exported as an empty name.
  static tevq_kesa_user_info *info(const char *name, const char *full, int pw) {
    tevq_kesa_user_info *p = tevq_kesa_user_info_new();
    p->name = tev_strdup(name);
    p->fullname = full ? tev_strdup(full) : nullptr;
    p->fl_password = pw;
    return p;
  }
  // A null lastMod leaves the date unset, as in the main user's ring.
  static ke_xml_keyring *ring(const char *lastMod) {
    auto *kr = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
    kr->last_mod = lastMod ? tev_strdup(lastMod) : nullptr;
    return kr;
  }
  tevq_kesa_user_info *ke, *anna, *bert;
  ke_xml_keyring *rootKr, *annaKr;
};

// Without a ring, bert's line ends after the password column when ke exports, but gets a "?" when
// anna does. The main user is shown as Hauptnutzer whichever ring is passed for him. Company
// numbers are padded, so 123 appears as 000123.
TEST_F(UserCsvFixture, DefaultLayout) {
  // The main user exports: bert's key ring could not be read.
  EXPECT_EQ(userCsvDefault({{anna, annaKr}, {bert, nullptr}, {ke, rootKr}}, "ke"),
            "Nutzer;Name;Passwort;Zugriff\n"
            "anna;'Anna Müller';ja;'456789:eingeschraenkt,000123:voll'\n"
            "bert;'';nein\n"
            "ke;'Administrator';nein;Hauptnutzer\n");
  // anna exports: the others' rights are not hers to see.
  EXPECT_EQ(userCsvDefault({{anna, annaKr}, {bert, nullptr}, {ke, annaKr}}, "anna"),
            "Nutzer;Name;Passwort;Zugriff\n"
            "anna;'Anna Müller';ja;'456789:eingeschraenkt,000123:voll'\n"
            "bert;'';nein;?\n"
            "ke;'Administrator';nein;Hauptnutzer\n");
}

// The header gets one FKN column for each number in fkns, and a user's numbers fill them from the
// left: anna's 456789 stands in FKN1 and FKN2 stays empty. Separators at the end of a line are
// part of the expected text.
TEST_F(UserCsvFixture, PlenkLayout) {
  const std::vector<std::string> fkns = {"000123", "456789"};
  EXPECT_EQ(userCsvPlenk({{anna, annaKr}, {bert, nullptr}, {ke, rootKr}}, "ke", fkns),
            "userID;username;Passwort;role1;role2;FKN1;FKN2;"
            "Zugriff;Stammdaten;Bewegungsdaten;Stand;Aenderungsprotokoll\n"
            "anna;Anna Müller;ja;Stammdaten;;456789;;eingeschraenkt;Schreibrechte;Leserechte;"
            "01.02.2026 10:30;;\n"
            "bert;;nein;?;?;;;;?;;;;;\n"
            "ke;Administrator;nein;Administrator;;000123;456789;voll;;;\n");
  // Here it is the other way round from the default layout: for an exporter other than the main
  // user the unknown rights stay empty, and the "?" appears only when ke exports.
  EXPECT_EQ(userCsvPlenk({{bert, nullptr}}, "anna", fkns),
            "userID;username;Passwort;role1;role2;FKN1;FKN2;"
            "Zugriff;Stammdaten;Bewegungsdaten;Stand;Aenderungsprotokoll\n"
            "bert;;nein;;;;;\n");
}

// A full name holding the separator or a quote keeps the columns: Python's
// csv module (apostrophes for the default layout, double quotes for the
// other) reads each name whole in its own column.
TEST_F(UserCsvFixture, PythonCsvReadsFullNamesWithSeparatorsWhole) {
  KeTempDir dir;
  KeFixtureStack st;
  // The name holds the separator and both kinds of quote, so each layout has to protect it from
  // its own enclosing character.
  tevq_kesa_user_info *sean = info("sean", "O'Brien; Sean \"Junior\"", 0);
  const std::vector<UserCsvRow> rows = {{anna, annaKr}, {sean, nullptr}, {ke, rootKr}};
  const std::string def = dir.file("default.csv"), plenk = dir.file("plenk.csv");
  ASSERT_EQ(userCsvWrite(def.c_str(), userCsvDefault(rows, "ke"), st), 0) << st.text();
  ASSERT_EQ(userCsvWrite(plenk.c_str(), userCsvPlenk(rows, "ke", {"000123", "456789"}), st), 0)
      << st.text();
  // Both texts are finished by now. rows still holds the freed pointer and must not be used from
  // here on.
  tevq_kesa_user_info_free(sean);
  // Prints the name column of each line after the header, then the number of fields in sean's
  // line. That is 3 in the default layout, where a line without a ring ends after the password,
  // and 14 in the other.
  const std::string cmd =
      "python3 -c \"import csv,sys\n"
      "for p,q in ((sys.argv[1], chr(39)), (sys.argv[2], chr(34))):\n"
      " r=list(csv.reader(open(p, encoding='latin-1', newline=''), delimiter=';', quotechar=q))\n"
      " print('|'.join(x[1] for x in r[1:]), len(r[2]))\" '" +
      def + "' '" + plenk + "'";
  std::string out;
  ASSERT_EQ(ke_run(cmd, &out), 0) << out;
  EXPECT_EQ(out,
            "Anna M\xc3\xbcller|O'Brien; Sean \"Junior\"|Administrator 3\n"
            "Anna M\xc3\xbcller|O'Brien; Sean \"Junior\"|Administrator 14\n");
}

// The second write has to replace the first completely, and its byte \xe4 must arrive unconverted.
// A single directory entry shows that no temporary file stays behind. A missing folder is not
// created but gives 1.
TEST(UserCsvFile, WrittenWholeOrNotAtAll) {
  KeTempDir dir;
  KeFixtureStack st;
  const std::string path = dir.file("ke-nutzer.csv");
  ASSERT_EQ(userCsvWrite(path.c_str(), "a;b\n", st), 0) << st.text();
  ASSERT_EQ(userCsvWrite(path.c_str(), "Nutzer;\xe4\n", st), 0) << st.text();
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "Nutzer;\xe4\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.str()),
                          std::filesystem::directory_iterator()),
            1);
  const std::string missing = dir.file("nicht/da.csv");
  EXPECT_EQ(userCsvWrite(missing.c_str(), "x\n", st), 1);
}

}  // namespace
