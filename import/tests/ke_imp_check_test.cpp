// The value and row checks of the import assistant's data page, message by
// message, over the compiled-in payroll constants of 2025.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ke_check_harness.h"
#include "ke_imp_check.h"
#include "ke_xml_firma.h"
#include "ke_xml_text_value.h"
#include "tevqKesaImportAssistentCatalog.h"

namespace {

// Each test gets its own empty company element and a refs object that points at it. Because refs
// holds the pointer, a test can change firma, or a flag in refs, after SetUp, and the next check
// works with the new state without any rebuilding.
class ImpCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
    refs.constants = env.constants(2025);
    refs.firma = firma;
  }
  void TearDown() override { l_xml2_el_firma_free(firma); }

  // Runs the check of one field the way a table row needs it: name in, message out. An unknown
  // name adds a failure and returns "?", which equals no expected message, so a misspelt row in a
  // table shows up twice. EXPECT_NE is used because ASSERT_NE cannot return from a function that
  // has a result.
  std::string cell(const char *name, const char *text) {
    const keImpField *f = keImpFieldByName(name);
    EXPECT_NE(f, nullptr) << name;
    return f ? keImpCheckCell(*f, text, refs) : "?";
  }

  // Declared before refs, so it is destroyed after refs, which keeps a pointer obtained from it.
  KeCheckEnv env;
  l_xml2_el_firma *firma = nullptr;
  keImpRefs refs;
};

// One field name, the text of the cell, and the full message expected for it.
struct ImpCellCase {
  const char *name, *text, *message;  // "" passes
};

// The wording tells which check refused the value. KV "12" fails the general value check
// ("Feldwert von ..."), while KV "4" gets past it and is refused by the field's own rule
// ("Ungültige ..."). SVS "11111" is reported as too long, so the length is judged ahead of the
// rule that refuses "111". PNR is the field here whose empty cell is refused. Limits are tested on
// both sides: 999999 passes and 1000000 fails, 999 passes and 1000 fails.
TEST_F(ImpCheckTest, CellMessagesWordForWord) {
  // For dates, 29.02.2000 exists but 29.02.1900 does not, since 1900 was no leap year. The year
  // 0050 passes because years 0 to 99 count as 19xx in the date rule, whereas 13.09.1752 lies one
  // day before the first date that rule accepts.
  const ImpCellCase cases[] = {
      // empty cells of optional fields pass whatever their type and rule
      {"STKL", "", ""},
      {"SVS", "", ""},
      {"GDAT", "", ""},
      {"NAME", "", ""},
      {"PNR", "", "Feldwert von \"Personalnummer\" ist ungültig!"},
      {"PNR", "abc", "Feldwert von \"Personalnummer\" ist ungültig!"},
      {"PNR", "999999", ""},
      {"PNR", "1000000", "Feldwert von \"Personalnummer\" ist ungültig!"},
      {"STKL", "abc", ""},
      {"STKL", "9", "Feldwert von \"Steuerklasse\" ist ungültig!"},
      {"NAME", "1234567890123456789012345678901", "Feld \"Name\" ist zu lang!"},
      {"KK_BN", "1234567", "Feld \"Krankenkasse Betriebsnummer\" ist zu kurz!"},
      {"KK_BN", "123456789", "Feld \"Krankenkasse Betriebsnummer\" ist zu lang!"},
      {"KV", "12", "Feldwert von \"Krankenversicherung\" ist ungültig!"},
      {"KV", "allgemeiner Beitrag", ""},
      {"KV", "ermäßigter Beitrag", ""},
      {"KV", "4", "Ungültige Krankenversicherung"},
      {"KV", "2", "Ungültige Krankenversicherung"},
      {"DEUV_STATUS_KZ", "2", ""},
      {"DEUV_STATUS_KZ", "3", "Feldwert von \"Status-Kennzeichen\" ist ungültig!"},
      {"SVS", "1111", ""},
      {"SVS", "1711", "Ungültige SV-Schlüssel"},
      {"SVS", "111", "Ungültige SV-Schlüssel"},
      {"SVS", "4111", "Ungültige SV-Schlüssel"},
      {"SVS", "11111", "Feld \"SV-Schlüssel\" ist zu lang!"},
      // decimals compared on the value rounded to the field's decimals
      {"STDSATZ", "9999.99", ""},
      {"STDSATZ", "9999.98", ""},
      {"STDSATZ", "10000.00", "Feldwert von \"Stundensatz\" ist ungültig!"},
      {"FAKTOR", "0.999", ""},
      {"FAKTOR", "0.998", ""},
      {"FAKTOR", "1.000", "Feldwert von \"Faktor\" ist ungültig!"},
      {"FAKTOR", "0.000", "Feldwert von \"Faktor\" ist ungültig!"},
      {"U_VJ", "999.99", ""},
      {"PKV_BASIS", "1999.99", ""},
      {"KINDFB", "9.5", ""},
      {"KINDFB", "10.0", "Feldwert von \"Kinderfreibetrag\" ist ungültig!"},
      {"STDSATZ", "12.5a", "Ungültige Stundensatz"},
      // a decimal field without a rule of its own still takes numbers only
      {"U_VJ", "12,5", "Ungültige Urlaub Vorjahr"},
      {"KV_FREIW", "150.00 EUR", "Ungültige Privater KV-Beitrag"},
      {"GDAT", "29.02.2000", ""},
      {"GDAT", "29.02.1900", "Feld \"Geburtsdatum\": ungültiges Datum!"},
      {"GDAT", "31.04.2021", "Feld \"Geburtsdatum\": ungültiges Datum!"},
      {"GDAT", "01.01.20200", "Feld \"Geburtsdatum\": ungültiges Datum!"},
      {"GDAT", "13.09.1752", "Feld \"Geburtsdatum\": ungültiges Datum!"},
      {"GDAT", "01.01.0050", ""},
      {"LKZ", "d", ""},
      {"LKZ", "SRB", ""},
      {"LKZ", "Dtl", "Ungültige Landeskennzeichen oder Land"},
      {"LKZ", "Frankreich", ""},
      {"LKZ", "Atlantis", "Ungültige Landeskennzeichen oder Land"},
      {"ZA", "Überweisung", ""},
      {"ZA", "bar", "Ungültige Zahlungsart"},
      {"ZA", "2", ""},
      {"FAMSTD", "Verheiratet", ""},
      {"FAMSTD", "geschieden", "Ungültige Familienstand"},
      {"ANGTT", "12345a789", "Ungültige Tätigkeitsschlüssel"},
      {"ANGTT", "123456789", ""},
      {"RV", "halber Beitrag", ""},
      {"RV", "2", "Ungültige Rentenversicherung"},
      {"AV", "3", "Ungültige Arbeitslosenversicherung"},
      {"PV", "1/4 Pflegeversicherung", ""},
      {"GZ", "Ja", ""},
      {"GZ", "vielleicht", "Ungültige Übergangsbereich"},
      {"NAME_VSATZ", "van der", ""},
      {"NAME_VSATZ", "vonne", "Ungültige Namenvorsatz"},
      {"NAME_ZSATZ", "Freiherr", ""},
      {"BG", "700", ""},
      {"BG", "999", ""},
      {"BG", "1000", "Feldwert von \"Berufsgenossenschaft Nummer\" ist ungültig!"},
      {"REL", "rk", ""},
      {"REL", "0", ""},
      {"REL", "Gemischt", ""},
      {"REL", "islamisch", "Ungültige Religion"},
  };
  // EXPECT_EQ rather than ASSERT_EQ lets the remaining rows run after a mismatch, and the trailing
  // text names the row, as the line number is the same for the whole table. The result is a
  // std::string, so the comparison is by content and not by pointer.
  for (const ImpCellCase &c : cases) EXPECT_EQ(cell(c.name, c.text), c.message) << c.name << " '" << c.text << "'";
}

// The same values are checked before and after the flag is set: health group 4, and a key that
// starts with 5, are refused without it and pass with it. The first half proves that the flag is
// what makes the difference.
TEST_F(ImpCheckTest, LkkWidensHealthGroups) {
  EXPECT_EQ(cell("KV", "4"), "Ungültige Krankenversicherung");
  EXPECT_EQ(cell("SVS", "5111"), "Ungültige SV-Schlüssel");
  refs.lkk = true;
  EXPECT_EQ(cell("KV", "4"), "");
  EXPECT_EQ(cell("KV", "LKK"), "");
  EXPECT_EQ(cell("SVS", "5111"), "");
}

// The state is changed in place on the company that refs points to, so one test can go through
// three of them. "10" and "ohne" are the telling values: Baden-Wuerttemberg takes "10" and refuses
// "ohne", the unknown state does the opposite.
TEST_F(ImpCheckTest, ChurchTaxByState) {
  // A state the constants know: its relations, "0", and the fixed words.
  ke_xml_set_text(&firma->bula, "Baden-Wuerttemberg");
  EXPECT_TRUE(keImpChurchTaxOk("Israelitisch", refs));
  EXPECT_TRUE(keImpChurchTaxOk("10", refs));
  EXPECT_TRUE(keImpChurchTaxOk("0", refs));
  EXPECT_TRUE(keImpChurchTaxOk("rk", refs));
  EXPECT_TRUE(keImpChurchTaxOk("--", refs));
  EXPECT_FALSE(keImpChurchTaxOk("ohne", refs));
  EXPECT_FALSE(keImpChurchTaxOk("11", refs));
  // In a state without that relation the number is refused.
  ke_xml_set_text(&firma->bula, "Bayern");
  EXPECT_FALSE(keImpChurchTaxOk("10", refs));
  // An unknown state takes the fixed list.
  ke_xml_set_text(&firma->bula, "Atlantis");
  EXPECT_TRUE(keImpChurchTaxOk("ohne", refs));
  EXPECT_TRUE(keImpChurchTaxOk("03", refs));
  EXPECT_FALSE(keImpChurchTaxOk("10", refs));
}

// The set drops duplicates, so its size counts distinct codes: a code entered twice in place of
// another would give 229. The first and last entries are pinned by index as well, which catches a
// reordering at either end.
TEST_F(ImpCheckTest, CountryCodes) {
  std::set<std::string> codes(std::begin(keImpCountryCodes), std::end(keImpCountryCodes));
  EXPECT_EQ(codes.size(), 230u);
  EXPECT_STREQ(keImpCountryCodes[0], "D");
  EXPECT_STREQ(keImpCountryCodes[229], "SRB");
}

// labels and cells belong together by position. taken holds the personnel numbers already in use.
// col is the zero-based index of the refused cell, counting the "Imp." column, or -1 when the row
// passes or the message concerns the row as a whole.
struct ImpRowCase {
  std::vector<std::string> labels, cells;
  std::set<int> taken;
  const char *message;
  int col;
};

// The personnel number is judged by the row check itself: "1000000" gives "Personalnummer
// ungültig!" with col -1, not the cell message that the same text gets in CellMessagesWordForWord.
// A refused ordinary cell carries its column, as "9" under "Steuerklasse" does with col 4.
TEST_F(ImpCheckTest, RowMessagesInOrder) {
  const std::vector<std::string> std3 = {"Imp.", "Personalnummer", "Name", "Vorname"};
  const ImpRowCase cases[] = {
      {{"Imp.", "Name", "Vorname"}, {"", "A", "B"}, {}, "Feld \"Personalnummer\" nicht definiert!", -1},
      {std3, {"", "0", "A", "B"}, {}, "Personalnummer ungültig!", -1},
      {std3, {"", "", "A", "B"}, {}, "Personalnummer ungültig!", -1},
      {std3, {"", "1000000", "A", "B"}, {}, "Personalnummer ungültig!", -1},
      {std3, {"", "999999", "A", "B"}, {}, "", -1},
      {std3, {"", "42", "A", "B"}, {42}, "Personalnummer 42 ist bereits vergeben!", -1},
      {{"Imp.", "Personalnummer", "Name"}, {"", "7", "A"}, {}, "Feld \"Vorname\" nicht definiert!", -1},
      {{"Imp.", "Personalnummer", "Vorname"}, {"", "7", "A"}, {}, "Feld \"Name\" nicht definiert!", -1},
      {{"Imp.", "Personalnummer", "Name", "Vorname", "Steuerklasse"},
       {"", "7", "A", "B", "9"}, {}, "Feldwert von \"Steuerklasse\" ist ungültig!", 4},
      // the last personnel-number column counts
      {{"Imp.", "Personalnummer", "Name", "Vorname", "Personalnummer"},
       {"", "7", "A", "B", "0"}, {}, "Personalnummer ungültig!", -1},
      // a column whose header no catalogue label is never tested
      {{"Imp.", "Personalnummer", "Name", "Vorname", "Unbekannt"},
       {"", "7", "A", "B", "x"}, {}, "", -1},
  };
  for (const ImpRowCase &c : cases) {
    // The callback answers from the case's own set whether a number is in use, so no stored
    // employees are needed. Capturing c by reference is enough, as c lives for the whole loop
    // pass.
    keImpRowResult r = keImpCheckRow(c.labels, c.cells, refs,
                                     [&c](int pnr) { return c.taken.count(pnr) > 0; });
    // Cell 1 merely labels a failure. It is the personnel number except in the first case, which
    // has no such column and shows the name instead.
    EXPECT_EQ(r.message, c.message) << c.cells[1];
    EXPECT_EQ(r.col, c.col) << c.message;
  }
}

}  // namespace
