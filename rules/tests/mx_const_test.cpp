// Yearly payroll constants: loading, checks and the code lists.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "ke_tempdir.h"
#include "mx_base_compat.h"
#include "mx_const.h"
#include "mx_const_access.h"
#include "mx_test_util.h"

namespace {

// Exercises the loading of the yearly constants from the compiled-in table and from XML files. The
// helpers copy a year's compiled-in document into a string, change one spot in it and feed it back
// through a temporary file, so a refused load can be traced to that one change. Good loads are
// followed by lookups in the resulting lists and by a release with mx_const_free(), after which
// pointers taken from the lists must not be used. Refused loads give a null pointer, and the tests
// then look for the expected message in mx_test_take_errors().
std::string compiled_in(int year) {
  // The table has no stored size here: an entry with year 0 ends it, so 0 can never be a real
  // year.
  for (const mx_const_xml_entry *e = mx_const_xml_tab; e->year; ++e)
    if (e->year == year) return std::string(e->xml, static_cast<size_t>(*e->length));
  // A year not in the table gives an empty string, on which replace() and remove_element() then
  // report a failure because they find nothing.
  return {};
}

// Changes only the first occurrence, which one caller relies on for its "AK" entry. A text that
// isn't found is a failure, so a test can't pass on an unchanged document. ASSERT_NE leaves only
// this helper, though; the calling test runs on.
void replace(std::string &s, const std::string &from, const std::string &to) {
  size_t p = s.find(from);
  ASSERT_NE(p, std::string::npos) << from;
  s.replace(p, from.size(), to);
}

// Removes the first element of that name with its content. Tags must be written without attributes
// to be found.
void remove_element(std::string &s, const std::string &name) {
  size_t a = s.find("<" + name + ">");
  size_t b = s.find("</" + name + ">");
  ASSERT_TRUE(a != std::string::npos && b != std::string::npos) << name;
  // The 3 stands for the characters "</" and ">" of the closing tag. For "<YEAR>2025</YEAR>" at
  // position 0, a is 0 and b is 10, so 10 + 4 + 3 - 0 = 17 characters go, the whole element.
  s.erase(a, b + name.size() + 3 - a);
}

// Loads with flags 0, so the consistency checks run. The temporary directory lives only until the
// return, while the result belongs to the caller, who frees it.
mx_const *load_text(const std::string &text) {
  KeTempDir dir;
  std::string path = dir.file("mx_const.xml");
  // EXPECT and not ASSERT, because the ASSERT macros of googletest return without a value and so
  // don't compile in a function that returns a pointer.
  EXPECT_TRUE(ke_write_file(path, text));
  return mx_const_init_file(path.c_str(), 0);
}

}  // namespace

TEST(MxConst, EveryYearLoads) {
  // One description version for each year, indexed by year - 2005: 2023 is index 18 and so expects
  // 14. A new year needs an entry here as well as a higher loop end.
  const int versions[] = {1, 1, 1, 1, 2, 2, 3, 4, 5, 6, 7, 10, 10, 11, 11, 11, 12, 12, 14, 15, 15};
  for (int year = 2005; year <= 2025; ++year) {
    // Starts at -1, so that the 0 expected below proves that the loader wrote it.
    int missing = -1;
    mx_const *pc = mx_const_init(year, &missing, 0);
    ASSERT_NE(pc, nullptr) << year << mx_test_take_errors();
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(pc->year, year);
    EXPECT_EQ(pc->deuv_desc_ld_version, versions[year - 2005]) << year;
    // With flags 0 the version number is filled in but the description itself stays unloaded.
    EXPECT_EQ(pc->deuv_desc, nullptr);
    EXPECT_NE(std::string(pc->ident).find("Stand-in"), std::string::npos);
    // what the main window requires of every year
    EXPECT_NE(pc->ke_name_zsatz_list, nullptr);
    EXPECT_NE(pc->ke_name_vsatz_list, nullptr);
    EXPECT_NE(pc->ke_k_ign_list, nullptr);
    EXPECT_NE(pc->ke_k_uml_pnr_limit, nullptr);
    ASSERT_NE(pc->deuv_svm_desc, nullptr);
    EXPECT_NE(pc->deuv_svm_desc->lkz_list, nullptr);
    EXPECT_NE(pc->deuv_svm_desc->pgrp_list, nullptr);
    EXPECT_EQ(tev_xml2_el_list_count(pc->bula_list), 17);
    EXPECT_EQ(tev_xml2_el_list_count(pc->common_holiday_list), 9);
    // The limit is held as text, so it is compared as a string. 2011 is the last year with "20";
    // 2012 starts with "30".
    EXPECT_STREQ(pc->ke_k_uml_pnr_limit, year <= 2011 ? "20" : "30");
    mx_const_free(pc);
  }
  // Loading all the years must not leave any error text behind, even where the load itself
  // succeeded.
  EXPECT_EQ(mx_test_take_errors(), "");
}

TEST(MxConst, YearsOutsideTheTableAreRefused) {
  int missing = -1;
  // A caller that passes the missing pointer learns of an absent year through the value 1, and no
  // error is logged. That lets it probe for a year without raising a message.
  EXPECT_EQ(mx_const_init(2026, &missing, 0), nullptr);
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(mx_test_take_errors(), "");
  // Without the pointer the same situation can only be told by a message, so here one is expected.
  EXPECT_EQ(mx_const_init(2004, nullptr, 0), nullptr);
  std::string err = mx_test_take_errors();
  // The match ends at '#', so the test does not depend on what the message prints after it.
  EXPECT_NE(err.find("mx_const_init()[mx_const#"), std::string::npos) << err;
  EXPECT_NE(err.find(": no mx_const for 2004 found"), std::string::npos) << err;
}

TEST(MxConst, DescriptionLoadsOnlyWhenAsked) {
  mx_const *pc = mx_const_init(2025, nullptr, MX_CONST_FL_LOAD_DEUV_DESC);
  ASSERT_NE(pc, nullptr) << mx_test_take_errors();
  ASSERT_NE(pc->deuv_desc, nullptr);
  // 15 is the same version the 2025 document names in DEUV_DESC_LD_VERSION, as the last entry of
  // the versions array in EveryYearLoads shows.
  EXPECT_EQ(pc->deuv_desc->version, 15);
  EXPECT_EQ(tev_xml2_el_list_count(pc->deuv_desc->rec_list), 125);
  mx_const_free(pc);
  // no version and no file named
  std::string text = compiled_in(2025);
  // 2025 names no description file of its own, so without the version there is nothing left to
  // load from.
  remove_element(text, "DEUV_DESC_LD_VERSION");
  KeTempDir dir;
  ASSERT_TRUE(ke_write_file(dir.file("c.xml"), text));
  // The description was asked for by flag, so failing to get it fails the whole load, and the
  // caller gets no half-filled constants.
  EXPECT_EQ(mx_const_init_file(dir.file("c.xml").c_str(), MX_CONST_FL_LOAD_DEUV_DESC), nullptr);
  EXPECT_NE(mx_test_take_errors().find(
                "unable to load deuv desc - please check if fname or version is defined in mx_const"),
            std::string::npos);
  // a named file that does not exist
  text = compiled_in(2025);
  // The search text is the opening version tag, which is put back at the end, so the document now
  // names both a file and version 15. The load must still fail: a named file is tried, and the
  // valid version is no substitute when it can't be read.
  replace(text, "<DEUV_DESC_LD_VERSION>", "<DEUV_DESC_LD_FNAME>" + dir.file("none.xml") +
                                              "</DEUV_DESC_LD_FNAME><DEUV_DESC_LD_VERSION>");
  ASSERT_TRUE(ke_write_file(dir.file("c.xml"), text));
  EXPECT_EQ(mx_const_init_file(dir.file("c.xml").c_str(), MX_CONST_FL_LOAD_DEUV_DESC), nullptr);
  EXPECT_NE(mx_test_take_errors().find("mx_deuv_desc_init_file() fails"), std::string::npos);
}

// The same edited text goes through both ways of reading: the file loader skips a tag it doesn't
// know, while a direct parse with flags 0 stops at it. A misspelt tag in a compiled-in document is
// thus noticed, while an override file may carry more than this program knows.
TEST(MxConst, OverrideFileMayHoldUnknownElements) {
  std::string text = compiled_in(2025);
  replace(text, "<YEAR>2025</YEAR>", "<YEAR>2025</YEAR><NEW_FIGURE>1.5</NEW_FIGURE>");
  mx_const *pc = load_text(text);
  ASSERT_NE(pc, nullptr) << mx_test_take_errors();
  EXPECT_EQ(pc->year, 2025);
  mx_const_free(pc);
  // the compiled-in documents are read without skipping
  pc = mx_const_new();
  // A nonzero result means failure. The object came from mx_const_new() before the parse, so the
  // test still owns it and has to free it afterwards.
  EXPECT_NE(mx_base_parse_buf(text.data(), static_cast<int>(text.size()), pc, mx_const_tab, 0,
                              wd_err_anchor()),
            0);
  EXPECT_NE(mx_test_take_errors().find("undefined element tag 'NEW_FIGURE'"), std::string::npos);
  mx_const_free(pc);
}

TEST(MxConst, ConsistencyChecks) {
  // 2025 has one pension ceiling for all states; before 2025 the east one is lower
  std::string text = compiled_in(2025);
  // Only the year changes; the figures stay those of 2025. With equal ceilings for east and west
  // the rule for earlier years, nbl < abl, is false and the load is refused.
  replace(text, "<YEAR>2025</YEAR>", "<YEAR>2024</YEAR>");
  EXPECT_EQ(load_text(text), nullptr);
  std::string err = mx_test_take_errors();
  EXPECT_NE(err.find("pc->bbg_rvav_nbl < pc->bbg_rvav_abl"), std::string::npos) << err;
  EXPECT_NE(err.find("I_mx_const_init() fails"), std::string::npos) << err;
  // the monthly ceiling in cents must be a twelfth of the yearly one
  text = compiled_in(2023);
  // 730000 cents are 7300.00 a month, which is a twelfth of 87600 a year. One cent more gives
  // 7300.01, and the equality no longer holds.
  replace(text, "<KUG_ATZ_LBGR>730000</KUG_ATZ_LBGR>", "<KUG_ATZ_LBGR>730001</KUG_ATZ_LBGR>");
  EXPECT_EQ(load_text(text), nullptr);
  EXPECT_NE(mx_test_take_errors().find("pc->bbg_rvav_abl / 12 == pc->kug_atz_lbgr * 0.01"),
            std::string::npos);
  // flag 2 skips the checks
  KeTempDir dir;
  ASSERT_TRUE(ke_write_file(dir.file("c.xml"), text));
  // The file holds the 2023 text with the wrong cent that was refused just above, so a successful
  // load can only come from the flag.
  mx_const *pc = mx_const_init_file(dir.file("c.xml").c_str(), MX_CONST_FL_NO_CHECK);
  EXPECT_NE(pc, nullptr);
  mx_const_free(pc);
  // what the accessors need of a year is checked when loading
  text = compiled_in(2020);
  // Takes out a whole list, where the cases above alter values. Loading must notice the gap
  // itself, before an accessor is asked for a figure of that year.
  remove_element(text, "GZ_MAX_LIST");
  EXPECT_EQ(load_text(text), nullptr);
  EXPECT_NE(mx_test_take_errors().find("pc->gz_max_list"), std::string::npos);
  text = compiled_in(2025);
  // Bayern's own entry for "AK" comes before the common definitions
  replace(text, "<LSTA_NAME>Altkatholische Kirchensteuer</LSTA_NAME>",
          "<LSTA_NAME>Altkatholische Kirchensteuer</LSTA_NAME><KEY>8</KEY>");
  // Only the first "AK" entry received KEY 8, so it now disagrees with the common definition it is
  // compared to. An entry given in both places must have the same key in both.
  EXPECT_EQ(load_text(text), nullptr);
  EXPECT_NE(mx_test_take_errors().find("pr->key == pcr->key"), std::string::npos);
  // a missing mandatory text
  text = compiled_in(2025);
  // Matches the element together with its value. remove_element() with "CDEF" would take the first
  // such element in the document, whichever entry it belongs to.
  replace(text, "<CDEF>MX_CONST_UFZ_ID_U</CDEF>", "");
  EXPECT_EQ(load_text(text), nullptr);
  err = mx_test_take_errors();
  EXPECT_NE(err.find("missing mandatory element 'CDEF'"), std::string::npos) << err;
  // The outer function adds its own line to the parser's message, so the text shows both the cause
  // and the call that gave up.
  EXPECT_NE(err.find("mx_const_init_file()[mx_const#"), std::string::npos) << err;
}

TEST(MxConst, CodeLists2025) {
  mx_const *pc = mx_const_init(2025, nullptr, 0);
  ASSERT_NE(pc, nullptr);
  // The one-letter codes differ by case: "u" is the full day of leave and "U" the half day. A
  // lookup that ignored case would mix them up.
  const mx_const_ufz *u = mx_const_ufz_lookup_aid(pc->ufz_list, "u");
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->id, MX_CONST_UFZ_ID_U);
  EXPECT_STREQ(u->cdef, "MX_CONST_UFZ_ID_U");
  u = mx_const_ufz_lookup_aid(pc->ufz_list, "U");
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->id, MX_CONST_UFZ_ID_U_HALB);
  EXPECT_STREQ(u->short_name, "1/2 Urlaub");
  EXPECT_EQ(mx_const_ufz_lookup_id(pc->ufz_list, MX_CONST_UFZ_ID_IFSG_Q)->aid[0], 'Q');
  EXPECT_EQ(mx_const_ufz_lookup_short_name(pc->ufz_list, "Pflegezeit")->id, MX_CONST_UFZ_ID_PFL);
  // Having a constant for an id doesn't mean the year's list contains it; a lookup can give null,
  // and callers have to allow for that.
  EXPECT_EQ(mx_const_ufz_lookup_id(pc->ufz_list, MX_CONST_UFZ_ID_KG_E), nullptr);
  EXPECT_EQ(mx_const_ufz_lookup_aid(pc->ufz_list, "X"), nullptr);
  // holidays of 2025
  EXPECT_EQ(mx_const_holiday_name(pc, "Bayern", 18, 5), nullptr);
  // The arguments are day, then month: 19, 6 is 19 June. The same date gives null for Berlin-West
  // below, since the answer depends on the state as well.
  EXPECT_STREQ(mx_const_holiday_name(pc, "Bayern", 19, 6), "Fronleichnam");
  EXPECT_EQ(mx_const_holiday_name(pc, "Berlin-West", 19, 6), nullptr);
  EXPECT_STREQ(mx_const_holiday_name(pc, "Berlin-Ost", 8, 3), "Internationaler Frauentag");
  EXPECT_STREQ(mx_const_holiday_name(pc, "Sachsen", 19, 11), "Buss- und Bettag");
  // Movable holidays must match the calendar of the year. Easter Sunday 2025 is 20 April, so
  // Karfreitag is two days earlier, on 18 April, and Pfingstmontag 50 days later, on 9 June.
  EXPECT_STREQ(mx_const_holiday_name(pc, "Hessen", 18, 4), "Karfreitag");
  EXPECT_STREQ(mx_const_holiday_name(pc, "Hessen", 9, 6), "Pfingstmontag");
  // Takes the state names from the loaded list itself, so every listed state must be accepted by
  // the holiday lookup and get the common holiday.
  for (xml2_list *lp = pc->bula_list; lp; lp = lp->next)
    EXPECT_STREQ(mx_const_holiday_name(pc, static_cast<mx_const_bula *>(lp->v)->name, 1, 5),
                 "Tag der Arbeit");
  // reporting and company-data lists
  const mx_val *sector = mx_val_lookup(pc->a1_sektor_list, 5);
  ASSERT_NE(sector, nullptr);
  EXPECT_EQ(sector->id, 5);
  EXPECT_STREQ(mx_val_lookup(pc->deuv_svm_desc->reason_list, 10)->val,
               "Anmeldung - Beginn der Beschäftigung");
  EXPECT_STREQ(mx_val_lookup(pc->deuv_svm_desc->pgrp_list, 101)->val,
               "svpfl. Beschäftigte ohne bes. Merkmale");
  EXPECT_STREQ(mx_string_val_lookup(pc->lkz_post_list, "AL")->val, "Albanien");
  // These rows are keyed by the group as text, "101", whereas pgrp_list just above is searched
  // with the number 101.
  EXPECT_STREQ(mx_const_pgrp_svs_anl16_lookup(pc->pgrp_svs_anl16_list, "101")->val_kv, "012369");
  EXPECT_EQ(mx_const_a1_land_lookup(pc->a1_desc->land_list, 124)->s_key[0], 'B');
  // A country has three keys that need not agree: here s_key is "EL" while the postal code is
  // "GR", and the numeric key is 134. Each has its own lookup, and using the wrong one finds
  // another entry or none.
  EXPECT_STREQ(mx_const_a1_land_lookup_s_key(pc->a1_desc->land_list, "EL")->alt_lkz_post_id, "GR");
  EXPECT_EQ(mx_const_a1_land_lookup_alt_lkz_post_id(pc->a1_desc->land_list, "GR")->n_key, 134);
  // 0 is a real numeric key, the entry whose s_key starts with 'D', so it can't be used to mean
  // "no country".
  EXPECT_EQ(mx_const_a1_land_lookup(pc->a1_desc->land_list, 0)->s_key[0], 'D');
  const mx_const_dsbd_rf *form = mx_const_dsbd_rf_lookup(pc->dsbd_rf_list, "170-01");
  ASSERT_NE(form, nullptr);
  EXPECT_STREQ(form->auswahl_kurz_ps, "e.K., e.Kfr., e.Kfm.");
  EXPECT_EQ(mx_const_bg_lookup(pc->bg_list, 1064065)->maxlen, 12);
  const mx_const_dsbd_negativ *neg = static_cast<mx_const_dsbd_negativ *>(pc->dsbd_negativ_list->v);
  EXPECT_STREQ(neg->bez, "Absender");
  // The label and the spellings are separate data: the label reads "Absender", while the
  // upper-case form has to be found in the entry's own ss_list.
  EXPECT_NE(mx_string_val_lookup_val(neg->ss_list, "ABSENDER"), nullptr);
  // sizes of the 2025 lists
  struct {
    // Borrowed from pc and not owned, so the table may only be walked while pc is still alive.
    const xml2_list *lp;
    int n;
  } sizes[] = {{pc->lkz_post_list, 41}, {pc->dsbd_bbnr_schutz, 162}, {pc->dsbd_rf_list, 71},
               {pc->dsbd_negativ_list, 54}, {pc->bg_list, 71}, {pc->a1_desc->land_list, 32},
               {pc->pgrp_svs_anl16_list, 25}, {pc->a1_sektor_list, 22},
               {pc->deuv_svm_desc->reason_list, 31}, {pc->deuv_svm_desc->pgrp_list, 26},
               {pc->deuv_svm_desc->kv_list, 8}, {pc->deuv_svm_desc->rv_list, 4},
               {pc->deuv_svm_desc->av_list, 3}, {pc->deuv_svm_desc->pv_list, 3},
               {pc->deuv_svm_desc->lkz_list, 205}, {pc->deuv_svm_desc->lkz_obsolete_list, 9},
               {pc->deuv_svm_desc->angtt_list, 19}, {pc->deuv_svm_desc->status_kz_list, 2},
               {pc->deuv_svm_desc->gz_list, 3}};
  for (auto &s : sizes) EXPECT_EQ(tev_xml2_el_list_count(s.lp), s.n);
  // the company window sorts the legal forms in place
  xml2_list *first = pc->dsbd_rf_list;
  // The head node must stay the same, because pc keeps pointing at it. Were another node to become
  // the head, pc->dsbd_rf_list would no longer reach the whole list.
  EXPECT_EQ(mx_const_dsbd_rf_list_sort(pc->dsbd_rf_list), first);
  // Compares each entry with its successor and stops at the last one, which has none. Equal names
  // may stand side by side, hence "less or equal", and the order is that of mx_base_coll().
  for (xml2_list *lp = pc->dsbd_rf_list; lp->next; lp = lp->next)
    EXPECT_LE(mx_base_coll(static_cast<mx_const_dsbd_rf *>(lp->v)->auswahl_kurz_ps,
                           static_cast<mx_const_dsbd_rf *>(lp->next->v)->auswahl_kurz_ps),
              0);
  EXPECT_NE(mx_test_print([&](FILE *fp) { mx_const_dump(fp, 0, pc, 0); }).find("\tyear: 2025\n"),
            std::string::npos);
  mx_const_free(pc);
}

// The legal forms, the company-name words, the person groups with their
// contribution rows and the hints a user may suppress, as the checks and the
// windows rely on them.
TEST(MxConst, CompanyAndPersonGroupLists2025) {
  mx_const *pc = mx_const_init(2025, nullptr, 0);
  ASSERT_NE(pc, nullptr);
  int plausi = 0;
  const mx_const_dsbd_rf *last = nullptr;
  for (xml2_list *lp = pc->dsbd_rf_list; lp; lp = lp->next) {
    // After the loop this holds the final entry in document order. The test loads its own copy of
    // 2025, so the sorting done in CodeLists2025 has no influence on it.
    last = static_cast<mx_const_dsbd_rf *>(lp->v);
    plausi += last->fl_plausi ? 1 : 0;
  }
  EXPECT_EQ(plausi, 52);
  ASSERT_NE(last, nullptr);
  EXPECT_STREQ(last->rf, "999-04");
  const mx_const_dsbd_rf *ek = mx_const_dsbd_rf_lookup(pc->dsbd_rf_list, "170-01");
  ASSERT_NE(ek, nullptr);
  EXPECT_STREQ(ek->ps_alternativ,
               "eingetragener Kaufmann, eingetragene Kauffrau, eingetragenes Einzelunternehmen, "
               "e. K., e. Kfr., e. Kfm.");
  EXPECT_STREQ(ek->err_hint, "die Firmierung muss eine Angabe zur Rechtsform enthalten");
  const mx_const_dsbd_rf *home = mx_const_dsbd_rf_lookup(pc->dsbd_rf_list, "180-02");
  ASSERT_NE(home, nullptr);
  // Not every form takes part in the plausibility count above: this one has the flag at 0 and
  // still carries a hint text.
  EXPECT_EQ(home->fl_plausi, 0);
  EXPECT_STREQ(home->auswahl_lang, "Privathaushalt");
  EXPECT_STREQ(home->err_hint, "ausgeschriebener Vorname und Zuname erforderlich");

  // The last labels of the word list and the spellings of "z.H.".
  std::vector<std::string> labels;
  const mx_const_dsbd_negativ *zh = nullptr;
  for (xml2_list *lp = pc->dsbd_negativ_list; lp; lp = lp->next) {
    auto *n = static_cast<mx_const_dsbd_negativ *>(lp->v);
    labels.push_back(n->bez);
    if (labels.back() == "z.H.") zh = n;
  }
  // Has to stop the test on a mismatch, since end() - 4 in the next check is only valid with at
  // least four labels.
  ASSERT_EQ(labels.size(), 54u);
  EXPECT_EQ(std::vector<std::string>(labels.end() - 4, labels.end()),
            (std::vector<std::string>{"vormals", "z.H.", "zu Händen", "zHd."}));
  ASSERT_NE(zh, nullptr);
  std::vector<std::string> spellings;
  for (xml2_list *lp = zh->ss_list; lp; lp = lp->next)
    spellings.push_back(static_cast<mx_string_val *>(lp->v)->val);
  // Compares the order too, and the spellings are distinct by case and blanks: "z.H.", "Z.H." and
  // "z. H." are three entries.
  EXPECT_EQ(spellings, (std::vector<std::string>{"z.H.", "Z.H.", "z. H.", "zH"}));

  // Every person group a clerk may choose has its contribution row, except
  // the pension recipients, whom the check leaves out before the lookup.
  for (int g : {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 119, 120, 121, 122, 123, 190}) {
    const mx_val *v = mx_val_lookup(pc->deuv_svm_desc->pgrp_list, g);
    ASSERT_NE(v, nullptr) << g;
    EXPECT_EQ(std::string(v->val).find("Platzhalter"), std::string::npos) << g;
  }
  EXPECT_STREQ(mx_val_lookup(pc->deuv_svm_desc->pgrp_list, 102)->val, "Auszubildende");
  for (xml2_list *lp = pc->deuv_svm_desc->pgrp_list; lp; lp = lp->next) {
    const int g = static_cast<mx_val *>(lp->v)->id;
    // Leaves 25 of the 26 groups, which agrees with the 25 contribution rows counted in
    // CodeLists2025.
    if (g == 998) continue;
    // The id is turned into text because the rows are keyed by strings. The temporary string lives
    // until the end of the whole expression, long enough for the lookup.
    EXPECT_NE(mx_const_pgrp_svs_anl16_lookup(pc->pgrp_svs_anl16_list, std::to_string(g).c_str()),
              nullptr)
        << g;
  }

  // Each hint that may be suppressed has a text of its own that fits the
  // notice "NNN text" (511 characters) and holds no mark of the check.
  int hints = 0;
  for (xml2_list *lp = pc->ke_k_ign_list; lp; lp = lp->next, ++hints) {
    auto *v = static_cast<mx_val *>(lp->v);
    // Stops before the std::string is built, which must not be done from a null pointer.
    ASSERT_NE(v->val, nullptr) << v->id;
    const std::string text = v->val;
    // The 4 counts three digits and a blank in front, so the text itself may have at most 507
    // bytes.
    EXPECT_LE(text.size() + 4, 511u) << v->id;
    EXPECT_EQ(text.find('@'), std::string::npos) << v->id << " " << text;
    // Looks at every percent sign, so that none can be taken for a printf conversion. "50 % "
    // passes, as does a sign at the very end; "%s" and "%.2f" fail. The cast is needed because
    // isalnum() is undefined for negative char values, which bytes of umlauts can be.
    for (size_t p = text.find('%'); p != std::string::npos; p = text.find('%', p + 1))
      EXPECT_TRUE(p + 1 == text.size() || (!isalnum(static_cast<unsigned char>(text[p + 1])) &&
                                               text[p + 1] != '.'))
          << v->id << " " << text;
    EXPECT_EQ(text.find("darf ignoriert"), std::string::npos) << v->id;
  }
  EXPECT_EQ(hints, 51);
  EXPECT_STREQ(mx_val_lookup(pc->ke_k_ign_list, 42)->val,
               "Im Firmenstamm ist Abrechnung ohne Umlage angegeben. Es wird keine Umlage "
               "abgeführt.");
  mx_const_free(pc);
}

TEST(MxConst, AbsenceTypesGrowOverTheYears) {
  const struct {
    int year, types;
  } cases[] = {{2005, 30}, {2015, 35}, {2020, 39}, {2025, 41}};
  for (auto c : cases) {
    mx_const *pc = mx_const_init(c.year, nullptr, 0);
    ASSERT_NE(pc, nullptr);
    // The 41 types of 2025 equal the number of letters in the order string checked in the next
    // test, so a new type means changing both.
    EXPECT_EQ(tev_xml2_el_list_count(pc->ufz_list), c.types) << c.year;
    mx_const_free(pc);
  }
}

TEST(MxConst, AbsenceTypesFrom2023CarryTheirCellData) {
  // List order is the order of the calendar's choices; the empty type has no
  // short name, selection number or day label.
  for (int year : {2023, 2024, 2025}) {
    mx_const *pc = mx_const_init(year, nullptr, 0);
    ASSERT_NE(pc, nullptr);
    std::string order;
    for (xml2_list *lp = pc->ufz_list; lp; lp = lp->next)
      order += static_cast<mx_const_ufz *>(lp->v)->aid;
    // The two literals join into one string of 13 + 28 = 41 letters, one for each type. Both
    // content and sequence count, so moving a type within the list fails here.
    EXPECT_EQ(order, ".vVfuUBbcdkeg" "HhPGZijlmnopqrEstwxyaFTDIMQR") << year;
    const mx_const_ufz *nop = mx_const_ufz_lookup_id(pc->ufz_list, MX_CONST_UFZ_ID_NOP);
    ASSERT_NE(nop, nullptr);
    // Absent texts are null pointers, not empty strings, so code that prints them has to test
    // first.
    EXPECT_EQ(nop->short_name, nullptr);
    EXPECT_EQ(nop->tag_name, nullptr);
    EXPECT_EQ(nop->nav_select, 0);
    EXPECT_STREQ(nop->ke_color, "#FFFFFF");
    const struct {
      int id;
      const char *key_index;
      int nav;
      const char *color;
      int itsg;
      // The "\\n" in the expected labels is a backslash followed by an n, two characters of the
      // stored text, and not a line break.
      const char *tag;
    } cases[] = {
        {MX_CONST_UFZ_ID_LFZ, "10.3", 22, "#FFFF00", 0, "Entgelt-\\nfortzahlung"},
        {MX_CONST_UFZ_ID_U_HALB, "21", 21, "#7EC0EE", 0, "1/2 Urlaub"},
        {MX_CONST_UFZ_ID_KPFL_LFZ, "10.8", 108, "#FFFF00", 0, "Kinderpflege\\nbez. Freistellung"},
        {MX_CONST_UFZ_ID_23C, "10.2", 60, "#999999", 1, "Entgelt (23c)"},
        {MX_CONST_UFZ_ID_IFSG_Q_AMT, "25", 0, "#b3ffb3", 0, "IfSG Beh.\\nQuarantäne"},
    };
    for (const auto &c : cases) {
      const mx_const_ufz *u = mx_const_ufz_lookup_id(pc->ufz_list, c.id);
      ASSERT_NE(u, nullptr) << c.id;
      EXPECT_STREQ(u->key_index, c.key_index) << c.id;
      // 0 is not reserved for the empty type: MX_CONST_UFZ_ID_IFSG_Q_AMT has it too, so it can't
      // be used to recognise that type.
      EXPECT_EQ(u->nav_select, c.nav) << c.id;
      EXPECT_STREQ(u->ke_color, c.color) << c.id;
      EXPECT_EQ(u->fl_itsg, c.itsg) << c.id;
      EXPECT_STREQ(u->tag_name, c.tag) << c.id;
    }
    // This mark is absent from 2023 on and present in 2022, which is loaded after the loop;
    // together the two checks fix the year in which it ends.
    EXPECT_EQ(std::string(pc->ident).find("UFZ_LIST(KEY_INDEX"), std::string::npos) << year;
    mx_const_free(pc);
  }
  mx_const *old = mx_const_init(2022, nullptr, 0);
  ASSERT_NE(old, nullptr);
  EXPECT_NE(std::string(old->ident).find("UFZ_LIST(KEY_INDEX,TAG_NAME,KE_COLOR,NAV_SELECT)"),
            std::string::npos);
  mx_const_free(old);
}
