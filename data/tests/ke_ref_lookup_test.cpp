/*
 * Builds small XML record lists in memory and asks three lookups about them: the German text of a
 * history action, the town of a postal code, and the default wage type of a year. The lists are
 * filled through the same constructors and append calls in each case, and the order of appending
 * matters where two entries could answer. Pointers returned by a lookup are read before the list
 * they came from is freed.
 */
#include <gtest/gtest.h>

#include <string>

#include "globals_company.h"
#include "ke_ref_lookup.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_desc.h"

namespace {

TEST(RefLookup, HistoryActionTexts) {
  const struct {
    const char *action, *text;
  } cases[] = {
      {"import", "importiert"},           {"create", "Zeitraum angelegt"},
      {"complete", "vorläufig ausgewertet"}, {"final_complete", "endgültig ausgewertet"},
      {"reopen", "wieder geöffnet"},     {"fkn_rename", "FKN geändert"},
      {"zr_rename", "Zeitraum geändert"}, {"delete", ""},
      {nullptr, ""},
  };
  // EXPECT_STREQ tells null from "", so an unlisted action such as "delete" and a null action must
  // both give an empty text, not null.
  for (const auto &c : cases) EXPECT_STREQ(keInfoActionText(c.action), c.text);
}

TEST(RefLookup, TownOfAPostalCodeAndWhetherItHasSeveral) {
  auto *t = static_cast<ke_xml_plz *>(ke_xml_plz_new(nullptr, nullptr));
  for (auto [code, town] : {std::pair{"01067", "Dresden"}, {"54341", "Fell"}, {"54341", "Riol"},
                            {"80331", "München"}}) {
    auto *e = static_cast<ke_xml_plz_el *>(ke_xml_plz_el_new(nullptr, nullptr));
    ke_xml_set_text(&e->plz, code);
    ke_xml_set_text(&e->ort, town);
    tev_xml2_el_list_append(&t->plz_list, e);
  }
  const struct {
    const char *plz, *town;
    bool several;
  } cases[] = {{"01067", "Dresden", false}, {"54341", "Fell", true}, {"80331", "München", false},
               {"12345", nullptr, false}};
  for (const auto &c : cases) {
    // Starts as the opposite of the expected flag, so a lookup that leaves it unwritten fails,
    // also for 12345, which has no town.
    bool several = !c.several;
    const char *town = plz_ort(t, c.plz, &several);
    if (c.town)
      EXPECT_STREQ(town, c.town);
    else
      EXPECT_EQ(town, nullptr);
    EXPECT_EQ(several, c.several) << c.plz;
  }
  EXPECT_EQ(plz_ort(nullptr, "01067", nullptr), nullptr);
  ke_xml_plz_free(t);
}

// A null year makes the entry that serves years without one of their own.
ke_xml_def_la *def_year(const char *year, const char *la, const char *name) {
  auto *d = static_cast<ke_xml_def_la *>(ke_xml_def_la_new(nullptr, nullptr));
  ke_xml_set_text(&d->year, year);
  auto *e = static_cast<l_xml2_el_firma_la_def *>(l_xml2_el_firma_la_def_new(nullptr, nullptr));
  ke_xml_set_text(&e->la, la);
  ke_xml_set_text(&e->name, name);
  tev_xml2_el_list_append(&d->la_list, e);
  return d;
}

TEST(RefLookup, DefaultWageTypeOfTheYearElseOfEveryYear) {
  xml2_list *list = nullptr;
  tev_xml2_el_list_append(&list, def_year("2024", "1000", "Gehalt 2024"));
  tev_xml2_el_list_append(&list, def_year(nullptr, "1000", "Gehalt"));
  EXPECT_STREQ(defLaCurrentLookup(list, 2024, 1000)->name, "Gehalt 2024");
  // No entry is dated 2025, so the undated one answers; for 2024 the dated one wins.
  EXPECT_STREQ(defLaCurrentLookup(list, 2025, 1000)->name, "Gehalt");
  EXPECT_EQ(defLaCurrentLookup(list, 2024, 1001), nullptr);
  defLaFree(list);
}

}  // namespace
