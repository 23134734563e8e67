// The field dependencies of the social-insurance pages as plain functions:
// the enabling table and the four cascades over a scratch record.

#include <gtest/gtest.h>

#include <string>

#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "tevqKesaPersSvRules.h"

namespace {

// The enabling and cascade tests fill a scratch record with texts, hand it to a rule function and
// check the outcome, with no window involved. The enabling function answers with a set of states,
// while a cascade changes the record itself and reports how many fields it changed and their
// names. A record that has been through a cascade is therefore no longer the input it was. SvRec
// owns one record until its destructor, and set() returns the object so that fields are filled in
// a chain, a later text replacing an earlier one.
struct SvRec {
  l_xml2_el_personal *p =
      static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  ~SvRec() { l_xml2_el_personal_free(p); }
  SvRec &set(char *l_xml2_el_personal::*f, const char *v) {
    ke_xml_set_text(&(p->*f), v);
    return *this;
  }
};

// An employee with every contribution, nothing private, no flags.
void svRulesFull(SvRec &r, const char *pgrp) {
  // The baseline for the cascades. kz_gz gets "0" rather than staying unset, and "0" counts as not
  // chosen: group 102 refuses the transitional zone, yet its cascade below reports no change.
  r.set(&l_xml2_el_personal::pgrp, pgrp)
      .set(&l_xml2_el_personal::kv, "allgemeiner Beitrag")
      .set(&l_xml2_el_personal::rv, "voller Beitrag")
      .set(&l_xml2_el_personal::av, "Arbeitslosenversicherung")
      .set(&l_xml2_el_personal::pv, "Pflegeversicherung")
      .set(&l_xml2_el_personal::kz_gz, "0");
}

TEST(SvRules, TransitionalZoneByPersonGroup) {
  // Zone refused for these groups and open for the rest of the numbers tried. The second list
  // holds direct neighbours such as 101 and 103 around 102 or 120 and 124 around 121 to 123, so a
  // rule written as too wide a range fails here.
  for (int g : {102, 107, 109, 110, 121, 122, 123}) EXPECT_FALSE(tevqKesaPersSvPgrpAllowsGz(g)) << g;
  for (int g : {0, 101, 103, 108, 111, 120, 124, 990, 999}) EXPECT_TRUE(tevqKesaPersSvPgrpAllowsGz(g)) << g;
}

TEST(SvRules, EnablingTable) {
  // The first five columns are the input, the others the expected states. Rows are filled by
  // position, so a flag left out shifts all later ones to the left; if the row ends in 0 or 1 it
  // still compiles, with minvorsCheck silently 0.
  struct Case {
    const char *pgrp, *kv, *minvors, *basis, *kinder;
    bool gz, kvOn, rv, av, pv, sz, priv, minvorsOn, basisOn, kk2, anz, dm;
    // -1 stands in exactly those rows where minvorsOn is 1. Where the field is closed, the
    // expected value is 0 or 1: for the private refund, 1 with an empty basic cover and 0 with
    // 120.00 entered.
    int minvorsCheck;
  };
  const Case cases[] = {
      // Nothing set: everything open except the eAU insurer.
      {nullptr, nullptr, nullptr, nullptr, nullptr, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, -1},
      {"101", "allgemeiner Beitrag", nullptr, nullptr, "on", 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0},
      {"109", "allgemeiner Beitrag", nullptr, nullptr, nullptr, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0},
      {"110", "kein Beitrag", nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0},
      {"999", "kein Beitrag", "off", nullptr, nullptr, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0, -1},
      {"999", "kein Beitrag", "on", nullptr, nullptr, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, -1},
      // Private refund with empty basic cover: the minimum allowance is checked.
      {"999", "Erstattung private Krankenvers.", nullptr, nullptr, nullptr, 1, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 1},
      {"101", "Erstattung private Krankenvers.", "on", "120.00", nullptr, 1, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0},
      {"101", "freiwillig gesetzl. Versichert.", nullptr, nullptr, nullptr, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0},
      {"990", "allgemeiner Beitrag", nullptr, nullptr, nullptr, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"121", "allgemeiner Beitrag", nullptr, nullptr, nullptr, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0},
  };
  for (const Case &c : cases) {
    SvRec r;
    r.set(&l_xml2_el_personal::pgrp, c.pgrp)
        .set(&l_xml2_el_personal::kv, c.kv)
        .set(&l_xml2_el_personal::fl_pkv_minvors, c.minvors)
        .set(&l_xml2_el_personal::pkv_basis, c.basis)
        .set(&l_xml2_el_personal::pv_kz_k, c.kinder);
    const tevqKesaPersSvStates s = tevqKesaPersSvControls(r.p);
    const std::string what = std::string(c.pgrp ? c.pgrp : "-") + "/" + (c.kv ? c.kv : "-");
    EXPECT_EQ(s.gz, c.gz) << what;
    EXPECT_EQ(s.kv, c.kvOn) << what;
    EXPECT_EQ(s.rv, c.rv) << what;
    EXPECT_EQ(s.av, c.av) << what;
    EXPECT_EQ(s.pv, c.pv) << what;
    EXPECT_EQ(s.sz, c.sz) << what;
    EXPECT_EQ(s.priv, c.priv) << what;
    EXPECT_EQ(s.minvors, c.minvorsOn) << what;
    EXPECT_EQ(s.pkvBasis, c.basisOn) << what;
    EXPECT_EQ(s.kk2, c.kk2) << what;
    EXPECT_EQ(s.anzKinder, c.anz) << what;
    EXPECT_EQ(s.dm, c.dm) << what;
    // Closing dm goes together with unchecking it: groups 990 and 999 expect dm false and
    // dmUncheck true, the other rows the reverse.
    EXPECT_EQ(s.dmUncheck, !c.dm) << what;
    EXPECT_EQ(s.minvorsCheck, c.minvorsCheck) << what;
  }
}

TEST(SvRules, PersonGroupCascade) {
  struct Case {
    const char *pgrp;
    const char *kk2, *gz, *kvFreiw, *minvors;
    const char *names;
  };
  // The names come in a fixed order, joined by a comma and a blank, and cover just the fields that
  // really changed. Group 109 keeps its eAU insurer "1" while 101 loses it, and a private amount
  // of "0.00" is passed over where "150.00" is named.
  const Case cases[] = {
      {"110", nullptr, "0", nullptr, nullptr,
       "Krankenversicherung, Rentenversicherung, Arbeitslosenversicherung, Pflegeversicherung"},
      {"109", "1", "0", nullptr, nullptr, "Arbeitslosenversicherung, Pflegeversicherung"},
      {"101", "1", "0", nullptr, nullptr, "Krankenkasse eAU"},
      {"101", nullptr, "0", "0.00", nullptr, ""},
      {"121", nullptr, "1", nullptr, nullptr, "Gleitzone"},
      {"102", nullptr, "0", nullptr, nullptr, ""},
      {"101", nullptr, "0", nullptr, "on", "PKV Mindestvorsorgepauschale"},
      {"110", nullptr, "2", "150.00", nullptr,
       "Krankenversicherung, Rentenversicherung, Privater Krankenversicherungsbeitrag, "
       "Arbeitslosenversicherung, Pflegeversicherung, Gleitzone"},
  };
  for (const Case &c : cases) {
    SvRec r;
    svRulesFull(r, c.pgrp);
    // Set after svRulesFull, which writes kz_gz "0" itself and would overwrite the value of the
    // case.
    r.set(&l_xml2_el_personal::kk2, c.kk2)
        .set(&l_xml2_el_personal::kz_gz, c.gz)
        .set(&l_xml2_el_personal::kv_freiw, c.kvFreiw)
        .set(&l_xml2_el_personal::fl_pkv_minvors, c.minvors);
    std::string names;
    const int n = tevqKesaPersSvCascadePgrp(r.p, &names);
    EXPECT_EQ(names, c.names) << c.pgrp;
    // The cases give no count of their own; the returned number only has to be zero exactly when
    // no name is reported.
    EXPECT_EQ(n == 0, names.empty()) << c.pgrp;
  }
  // Applied values.
  SvRec r;
  svRulesFull(r, "110");
  tevqKesaPersSvCascadePgrp(r.p, nullptr);
  for (const char *v : {r.p->kv, r.p->rv, r.p->av, r.p->pv}) EXPECT_STREQ(v, "kein Beitrag");
  SvRec gz;
  svRulesFull(gz, "121");
  // Without this "1" the record would already hold the expected "0" from svRulesFull, and the
  // check would prove nothing.
  ke_xml_set_text(&gz.p->kz_gz, "1");
  tevqKesaPersSvCascadePgrp(gz.p, nullptr);
  EXPECT_STREQ(gz.p->kz_gz, "0");
}

TEST(SvRules, KvMinimumAllowanceAndMultipleEmploymentCascades) {
  {  // Leaving the private refund empties the private amounts, not zero ones.
    SvRec r;
    svRulesFull(r, "101");
    r.set(&l_xml2_el_personal::kv_freiw, "210.50").set(&l_xml2_el_personal::pv_erst, "0");
    std::string names;
    // Two private amounts are set but the count is 1, because pv_erst "0" is passed over. The
    // emptied field ends as a null pointer, not as an empty or zero text.
    EXPECT_EQ(tevqKesaPersSvCascadeKv(r.p, &names), 1);
    EXPECT_EQ(names, "Privater Krankenversicherungsbeitrag");
    EXPECT_EQ(r.p->kv_freiw, nullptr);
  }
  {  // The private refund takes the care contribution away.
    SvRec r;
    svRulesFull(r, "101");
    // Replaces the baseline's KV text. The care contribution is still the one from svRulesFull,
    // which gives the cascade something to take away.
    r.set(&l_xml2_el_personal::kv, "Erstattung private Krankenvers.")
        .set(&l_xml2_el_personal::fl_kv_sz, "on");
    std::string names;
    tevqKesaPersSvCascadeKv(r.p, &names);
    EXPECT_EQ(names, "Pflegeversicherung, Selbstzahler (freiw.gesetzl.Versicherung)");
    EXPECT_STREQ(r.p->pv, "kein Beitrag");
  }
  {  // Group 999 without KV contribution keeps the minimum allowance.
    SvRec r;
    svRulesFull(r, "999");
    r.set(&l_xml2_el_personal::kv, "kein Beitrag")
        .set(&l_xml2_el_personal::fl_pkv_minvors, "on")
        .set(&l_xml2_el_personal::pkv_basis, "80.00");
    std::string names;
    // The basic cover of 80.00 survives this cascade too, although the flag is on. Clearing it is
    // left to the minimum-allowance cascade, which is why the next call still finds one field to
    // change.
    EXPECT_EQ(tevqKesaPersSvCascadeKv(r.p, &names), 0);
    // Checking the minimum allowance empties the basic cover.
    EXPECT_EQ(tevqKesaPersSvCascadeMinvors(r.p, &names), 1);
    EXPECT_EQ(names, "PKV Basissicherung");
  }
  {
    SvRec r;
    r.set(&l_xml2_el_personal::kz_mfb, "off").set(&l_xml2_el_personal::gz_fremd, "0.00");
    std::string names;
    EXPECT_EQ(tevqKesaPersSv2CascadeMfb(r.p, &names), 0);
    r.set(&l_xml2_el_personal::gz_fremd, "450.00");
    EXPECT_EQ(tevqKesaPersSv2CascadeMfb(r.p, &names), 1);
    EXPECT_EQ(names, "Fremdentgelt");
    // The amount is set again because the call before took it away; otherwise the 0 could come
    // from an empty field instead of from the flag being on.
    r.set(&l_xml2_el_personal::kz_mfb, "on").set(&l_xml2_el_personal::gz_fremd, "450.00");
    EXPECT_EQ(tevqKesaPersSv2CascadeMfb(r.p, nullptr), 0);
  }
}

// The keys a new employee of each person group takes first are keys the
// year's published combinations allow: 6100 for a mini-jobber (6500 before
// 2013), 0000 for a short-term employee.
TEST(SvRules, GroupKeysOfANewEmployee) {
  // Keys stand in the order kv, rv, av, pv, so {6, 1, 0, 0} is 6100. Group 998 is the unknown one,
  // and its empty keys are never compared.
  const struct {
    int pgrp, year;
    bool known;
    tevqKesaPersSvKeys keys;
  } cases[] = {
      {101, 2025, true, {1, 1, 1, 1}}, {102, 2025, true, {1, 1, 1, 1}},
      {104, 2025, true, {0, 1, 0, 0}}, {106, 2025, true, {0, 1, 0, 0}},
      {108, 2025, true, {3, 1, 0, 1}}, {109, 2025, true, {6, 1, 0, 0}},
      {109, 2012, true, {6, 5, 0, 0}}, {110, 2025, true, {0, 0, 0, 0}},
      {111, 2025, true, {1, 1, 1, 1}}, {112, 2025, true, {4, 1, 1, 1}},
      {114, 2025, true, {5, 1, 1, 0}}, {116, 2025, true, {3, 1, 0, 1}},
      {999, 2025, true, {0, 0, 0, 0}}, {998, 2025, false, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.pgrp) + " " + std::to_string(c.year));
    int missing = 0;
    // The constants are loaded for the year of each case, as the result depends on it: group 109
    // has pension key 5 in 2012 and 1 in 2025.
    mx_const *pc = mx_const_init(c.year, &missing, 0);
    ASSERT_NE(pc, nullptr);
    tevqKesaPersSvKeys k;
    ASSERT_EQ(tevqKesaPersSvGroupKeys(c.pgrp, c.year, pc, &k), c.known);
    if (c.known) {
      EXPECT_EQ(k.kv, c.keys.kv);
      EXPECT_EQ(k.rv, c.keys.rv);
      EXPECT_EQ(k.av, c.keys.av);
      EXPECT_EQ(k.pv, c.keys.pv);
    }
    mx_const_free(pc);
  }
  tevqKesaPersSvKeys k;
  // The same group and year succeed above, so the refusal here comes from the absent constants
  // alone.
  EXPECT_FALSE(tevqKesaPersSvGroupKeys(109, 2025, nullptr, &k));
}

}  // namespace
