// The run results the windows of a period read: the current period's results
// first, then those of the last run; a month record of another year is not
// taken; the ELSTAM text source of the control check.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_ret_held.h"
#include "ke_xml_info.h"
#include "ke_xml_ret.h"
#include "tev_mem.h"
#include "tev_xml2_wr.h"
#include "tevqKesaRet.h"

namespace {

// Results with employee 7's month records (month, year, ELSTAM text).
struct HeldResults {
  KeFixtureOwner owner;
  tevqKesaRet ret{&owner, [] { return static_cast<const ke_xml_info *>(nullptr); }};

  HeldResults(std::initializer_list<std::tuple<const char *, const char *, const char *>> months) {
    KeFixtureStack st;
    auto *r = static_cast<ke_xml_ret *>(ke_xml_ret_new(nullptr, nullptr));
    auto *p = static_cast<ke_xml_ret_personal *>(ke_xml_ret_personal_new(nullptr, nullptr));
    p->pnr = tev_strdup("7");
    for (const auto &[mo, year, text] : months) {
      auto *m = static_cast<ke_xml_ret_personal_mo *>(ke_xml_ret_personal_mo_new(nullptr, nullptr));
      m->mo = tev_strdup(mo);
      if (year) m->year = tev_strdup(year);
      m->netto = tev_strdup(text);
      m->elstam = static_cast<ke_xml_ret_personal_mo_elstam *>(
          ke_xml_ret_personal_mo_elstam_new(nullptr, nullptr));
      m->elstam->text = tev_strdup(text);
      tev_xml2_el_list_append(&p->mo_list, m);
    }
    tev_xml2_el_list_append(&r->personal_list, p);
    const std::string path = owner.datHome() + std::string("/ret.xml");
    EXPECT_EQ(tev_xml2_wr(path.c_str(), r, ke_xml_ret_desc, 0, st), 0) << st.text();
    ke_xml_ret_free(r);
    EXPECT_EQ(ret.ldFile(path.c_str(), st), 0) << st.text();
  }
};

TEST(RetHeld, CurrentPeriodFirstThenLastRunAndOnlyTheSameYear) {
  ke_gui_app();
  keFakeKesa kesa;
  HeldResults last({{"1", "2025", "last 1"}, {"2", "2025", "last 2"}, {"3", nullptr, "last 3"}});
  HeldResults current({{"2", "2025", "current 2"}, {"4", "2024", "current 4/2024"}});
  const struct {
    tevqKesaRet *ret, *moRet;
    int mo, year;
    const char *want;  // NETTO of the record taken, null: none
  } cases[] = {
      {&last.ret, &current.ret, 2, 2025, "current 2"},
      {&last.ret, &current.ret, 1, 2025, "last 1"},
      {&last.ret, &current.ret, 3, 2025, "last 3"},  // no YEAR: taken
      {&last.ret, &current.ret, 4, 2025, nullptr},   // of 2024 only
      {&last.ret, &current.ret, 4, 2024, "current 4/2024"},
      {&last.ret, nullptr, 2, 2025, "last 2"},
      {nullptr, nullptr, 2, 2025, nullptr},
  };
  for (const auto &c : cases) {
    kesa.setRet(c.ret, c.moRet);
    const ke_xml_ret_personal_mo *m = keRetHeldMo(&kesa, 7, c.mo, c.year);
    if (!c.want) {
      EXPECT_EQ(m, nullptr) << c.mo << "/" << c.year;
      continue;
    }
    ASSERT_NE(m, nullptr) << c.mo << "/" << c.year;
    EXPECT_STREQ(m->netto, c.want);
  }

  // The control check reads the ELSTAM text of the object held.
  kesa.setRet(&last.ret, &current.ret);
  auto elstam = keRetElstamSource(&kesa);
  ASSERT_TRUE(elstam);
  EXPECT_EQ(elstam(7, 2), "current 2");
  EXPECT_EQ(elstam(7, 1), "");  // the current period's results hold no month 1
  EXPECT_EQ(elstam(8, 2), "");
  kesa.setRet(nullptr, nullptr);
  EXPECT_FALSE(keRetElstamSource(&kesa));
}

}  // namespace
