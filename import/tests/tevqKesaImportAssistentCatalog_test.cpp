// The import assistant's field catalogue: its size, order, uniqueness and the
// rows tied to feature modules.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "ke_fake_kesa.h"
#include "tev_str.h"
#include "tevqKesaImportAssistentCatalog.h"

namespace {

// Folds byte by byte. The cast to unsigned char keeps bytes above 127, such as umlauts, from
// arriving as negative values where char is signed.
std::string catTestLower(const char *s) {
  std::string t(s);
  for (char &c : t) c = static_cast<char>(tev_char_lower_de(static_cast<unsigned char>(c)));
  return t;
}

// Counts the rows of one group that keImpFieldAvailable lets through for kesa, which is handed on
// as it is, null included. n starts at 0, so the loop does not run if the group look-up leaves it
// alone.
int catTestOffered(int group, const tevqKesaIf *kesa) {
  std::size_t n = 0;
  const keImpField *rows = keImpGroupFields(group, &n);
  int offered = 0;
  for (std::size_t i = 0; i < n; ++i) offered += keImpFieldAvailable(rows[i], kesa) ? 1 : 0;
  return offered;
}

}  // namespace

TEST(ImportAssistentCatalog, GroupsInOrderWithTheirRows) {
  // The total must equal the group sizes below: 28 + 13 + 35 = 76.
  EXPECT_EQ(keImpFieldCount(), 76u);
  const struct {
    int group;
    const char *title;
    std::size_t rows;
    const char *first;
    const char *last;
  } groups[] = {{keImpGroupAllgemein, "Allgemein", 28, "PNR", "U_LJ_ABW"},
                {keImpGroupSteuer, "Steuer", 13, "STIDNR", "VBEZ_START_JAHR"},
                {keImpGroupSozialversicherung, "Sozialversicherung", 35, "KK", "BG_GTS"}};
  // Index at which the next group has to start: 0, then 28, then 41, ending at 76.
  std::size_t at = 0;
  for (const auto &g : groups) {
    std::size_t n = 0;
    const keImpField *rows = keImpGroupFields(g.group, &n);
    EXPECT_STREQ(keImpGroupTitle(g.group), g.title);
    // Stops the test here on a wrong size, since rows[n - 1] below would read outside the group if
    // n were 0.
    ASSERT_EQ(n, g.rows) << g.title;
    // Compares addresses, not contents: a group has to be a slice of the one catalogue array, so a
    // copy with equal rows would fail.
    EXPECT_EQ(rows, &keImpFieldAt(at)) << "groups are contiguous and in order";
    EXPECT_STREQ(rows[0].name, g.first);
    EXPECT_STREQ(rows[n - 1].name, g.last);
    at += n;
  }
  // A number that belongs to no group gives null, not an empty title.
  EXPECT_EQ(keImpGroupTitle(3), nullptr);
}

TEST(ImportAssistentCatalog, NamesAndLabelsUniqueIgnoringCase) {
  std::set<std::string> seen;
  for (std::size_t i = 0; i < keImpFieldCount(); ++i) {
    const keImpField &f = keImpFieldAt(i);
    EXPECT_TRUE(seen.insert(catTestLower(f.name)).second) << f.name;
    // Names and labels share one set. Without the prefix, the name NAME and the label Name would
    // both fold to "name" and collide.
    EXPECT_TRUE(seen.insert("label:" + catTestLower(f.label)).second) << f.name;
    // Indexed by the numeric value of the field's kind, so this order has to follow the enum; a
    // kind added there needs its text here too, or the index runs past the array.
    const char *types[] = {"Number", "String", "Float", "Date", "Bool"};
    EXPECT_STREQ(f.type, types[static_cast<int>(f.kind)]) << f.name;
    // Holds both ways: a Float needs decimals, and another kind must have none.
    EXPECT_EQ(f.decimals != 0, f.kind == keImpFieldType::Float) << f.name;
  }
}

TEST(ImportAssistentCatalog, RowsAsTheProgramUsesThem) {
  const struct {
    const char *name;
    const char *label;
    int required;
    const char *type;
    double min, max;
    int decimals;
    const char *module;
  } rows[] = {
      {"PNR", "Personalnummer", 1, "Number", 1, 999999, 0, nullptr},
      {"NAME", "Name", 1, "String", -1, 30, 0, nullptr},
      {"VNAME", "Vorname", 1, "String", -1, 30, 0, nullptr},
      {"GDAT", "Geburtsdatum", 0, "Date", -1, 10, 0, nullptr},
      {"KOTR", "Kostenträger", 0, "String", -1, 10, 0, "kost"},
      {"U_LJ_ABW", "Urlaub Abweichend im lfd. Jahr", 0, "Float", -1, 999.99, 2, "url"},
      {"KINDFB", "Kinderfreibetrag", 0, "Float", 0, 9.5, 1, nullptr},
      {"FAKTOR", "Faktor", 0, "Float", 0.001, 0.999, 3, nullptr},
      {"NEBEN", "Nebenbeschäftigung", 0, "Bool", -1, -1, 0, nullptr},
      {"SVNR", "Versicherungsnummer", 0, "String", 12, 12, 0, nullptr},
      {"ANGTT", "Tätigkeitsschlüssel", 0, "String", -1, 9, 0, nullptr},
      {"GZ", "Übergangsbereich", 0, "Number", 0, 2, 0, nullptr},
      {"BG_BN", "Berufsgenossenschaft Betriebsnummer", 0, "String", 8, 8, 0, "bg_multi"},
  };
  int required = 0;
  // PNR, NAME and VNAME already make up the total of 3, so a further mandatory field fails here
  // even if the sample rows leave it out.
  for (std::size_t i = 0; i < keImpFieldCount(); ++i) required += keImpFieldAt(i).required;
  EXPECT_EQ(required, 3);
  for (const auto &r : rows) {
    const keImpField *f = keImpFieldByName(r.name);
    ASSERT_NE(f, nullptr) << r.name;
    // Same pointer expected: label and name must lead to one catalogue entry.
    EXPECT_EQ(keImpFieldByLabel(r.label), f) << r.name;
    EXPECT_EQ(f->required, r.required) << r.name;
    EXPECT_STREQ(f->type, r.type) << r.name;
    EXPECT_DOUBLE_EQ(f->minimum, r.min) << r.name;
    EXPECT_DOUBLE_EQ(f->maximum, r.max) << r.name;
    EXPECT_EQ(f->decimals, r.decimals) << r.name;
    if (r.module) EXPECT_STREQ(f->module, r.module) << r.name;
    else EXPECT_EQ(f->module, nullptr) << r.name;
  }
}

TEST(ImportAssistentCatalog, LookUps) {
  EXPECT_EQ(keImpFieldByName("name"), nullptr) << "exact name only";
  EXPECT_EQ(keImpFieldByName(nullptr), nullptr);
  // A null name means that no field may match. The upper-case TÄTIGKEITSSCHLÜSSEL finds its label
  // only if the folding covers umlauts as well as ASCII letters.
  const struct {
    const char *text;
    const char *name;
  } nocase[] = {{"Name", "NAME"},       {"NAME", "NAME"},   {"name", "NAME"},
                {"geburtsdatum", "GDAT"}, {"STEUERKLASSE", "STKL"},
                {"TÄTIGKEITSSCHLÜSSEL", "ANGTT"}, {"Nachname", nullptr}, {"", nullptr}};
  for (const auto &c : nocase) {
    const keImpField *f = keImpFieldByNameOrLabelNoCase(c.text);
    if (c.name) {
      ASSERT_NE(f, nullptr) << c.text;
      EXPECT_STREQ(f->name, c.name) << c.text;
    } else {
      EXPECT_EQ(f, nullptr) << c.text;
    }
  }
}

TEST(ImportAssistentCatalog, ModuleRowsOfferedOnlyWithTheirModule) {
  keFakeKesa kesa;
  // Switched off explicitly, so the counts don't rest on the fake's defaults.
  kesa.setModule("kost", false);
  kesa.setModule("url", false);
  kesa.setModule("bg_multi", false);
  // The three modules together hide 28 - 23 = 5 rows here and 35 - 32 = 3 in Sozialversicherung;
  // Steuer keeps its 13.
  EXPECT_EQ(catTestOffered(keImpGroupAllgemein, &kesa), 23);
  EXPECT_EQ(catTestOffered(keImpGroupSteuer, &kesa), 13);
  EXPECT_EQ(catTestOffered(keImpGroupSozialversicherung, &kesa), 32);
  // The same object is changed and asked again, so availability has to follow the current module
  // state, not an earlier answer.
  kesa.setModule("kost", true);
  kesa.setModule("url", true);
  kesa.setModule("bg_multi", true);
  EXPECT_EQ(catTestOffered(keImpGroupAllgemein, &kesa), 28);
  EXPECT_EQ(catTestOffered(keImpGroupSozialversicherung, &kesa), 35);
  // Without a kesa, module rows are held back as if their modules were off.
  EXPECT_EQ(catTestOffered(keImpGroupAllgemein, nullptr), 23);
}
