// File comparison: the completed fields of a changed employee, the days that
// travel with the key fields only, the normalisation by period, the kinds of
// file passed over, and the helpers of the protocol renderers.

#include <string>

#include <gtest/gtest.h>

#include "ke_cmp_file.h"
#include "ke_cmp_normalise.h"
#include "ke_run_fixture.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_xml2_diff_prot.h"
#include "tevqKesaSpool.h"

namespace {

// Owns a result pack for one comparison and frees it at the end of the scope. The record from
// first() still belongs to the pack and must not be used after it; null means that no employee was
// put into the pack.
struct Pack {
  ke_xml_pack *p = static_cast<ke_xml_pack *>(ke_xml_pack_new(nullptr, nullptr));
  ~Pack() { ke_xml_pack_free(p); }
  const l_xml2_el_personal *first() const {
    return p->personal_list ? static_cast<const l_xml2_el_personal *>(p->personal_list->v)
                            : nullptr;
  }
};

// Appends one wage type row with a split over two cost centres. The list holds the same row that
// is returned, so the caller may go on editing it but must not free it.
l_xml2_el_personal_la_kost *add_kost(l_xml2_el_personal *p, const char *la, const char *k1,
                                     const char *p1, const char *k2, const char *p2) {
  auto *k = static_cast<l_xml2_el_personal_la_kost *>(
      l_xml2_el_personal_la_kost_new(nullptr, nullptr));
  ke_xml_set_text(&k->la, la);
  ke_xml_set_text(&k->kost1, k1);
  ke_xml_set_text(&k->p1, p1);
  ke_xml_set_text(&k->kost2, k2);
  ke_xml_set_text(&k->p2, p2);
  tev_xml2_el_list_append(&p->la_kost_list, k);
  return k;
}

class CmpFile : public ::testing::Test {
 protected:
  KeRunFixture f;
  // The live record behind the employee's files. Each writePeriod() stores its state at that
  // moment, so a test makes a difference by editing it between two writes.
  l_xml2_el_personal *anna = f.company.addEmployee(1, "Meier", "Anna");

  // Compares employee 1 of the two periods into the pack.
  int cmp(Pack &pack, int y0, int m0, int y1, int m1, int protFlags = 0,
          struct tev_xml2_diff_prot *prot = nullptr) {
    // The former file goes first and the current one second, while the environment is that of the
    // current period. Flags and protocol are optional; a null protocol leaves just the pack to
    // look at.
    return keRunCmpFile(f.env(y1, m1), pack.p, prot, protFlags,
                        f.personalPath(y0, m0, 1).c_str(), f.personalPath(y1, m1, 1).c_str(),
                        false, f.st);
  }
};

// Only the shares change, from 50/50 to 60/40, yet both cost centres are expected beside them: a
// share without its cost centre would not say what it belongs to.
TEST_F(CmpFile, ChangedCostCentreSplitTravelsWhole) {
  add_kost(anna, "100", "10", "50.00", "20", "50.00");
  ASSERT_TRUE(f.writePeriod(2025, 4));
  auto *k = static_cast<l_xml2_el_personal_la_kost *>(anna->la_kost_list->v);
  ke_xml_set_text(&k->p2, "40.00");
  ke_xml_set_text(&k->p1, "60.00");
  ASSERT_TRUE(f.writePeriod(2025, 5));
  Pack pack;
  ASSERT_EQ(cmp(pack, 2025, 4, 2025, 5), 0) << f.st.text();
  const l_xml2_el_personal *d = pack.first();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->la_kost_list, nullptr);
  auto *dk = static_cast<const l_xml2_el_personal_la_kost *>(d->la_kost_list->v);
  EXPECT_STREQ(dk->i_dml_hint, "upd");
  EXPECT_STREQ(dk->kost1, "10");
  EXPECT_STREQ(dk->kost2, "20");
  EXPECT_STREQ(dk->p1, "60.00");
  EXPECT_STREQ(dk->p2, "40.00");
}

// Two fields change, the surname and the second part of the activity. The unchanged title and
// first part must come along, because each group is sent as a whole.
TEST_F(CmpFile, NameAndActivityTravelWithTheirPartners) {
  ke_xml_set_text(&anna->name_titel, "Dr.");
  ke_xml_set_text(&anna->ang_tt1, "12345");
  ke_xml_set_text(&anna->ang_tt2, "1111");
  ASSERT_TRUE(f.writePeriod(2025, 4));
  ke_xml_set_text(&anna->name, "Meier-Lang");
  ke_xml_set_text(&anna->ang_tt2, "2222");
  ASSERT_TRUE(f.writePeriod(2025, 5));
  Pack pack;
  ASSERT_EQ(cmp(pack, 2025, 4, 2025, 5), 0) << f.st.text();
  const l_xml2_el_personal *d = pack.first();
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->name, "Meier-Lang");
  EXPECT_STREQ(d->name_titel, "Dr.");
  EXPECT_EQ(d->name_vsatz, nullptr);  // not set in the current record either
  EXPECT_STREQ(d->ang_tt1, "12345");
  EXPECT_STREQ(d->ang_tt2, "2222");
}

// One-off values travel even when unchanged, so they are all removed first. What is left are the
// days, equal in both periods, and the result must be a record with the key and the "upd" hint but
// without the days themselves.
TEST_F(CmpFile, DaysAloneSendTheKeyFields) {
  ke_xml_set_text(&anna->text_u, nullptr);
  ke_xml_set_text(&anna->fl_uml_erst, nullptr);
  tev_xml2_el_list_free(anna->ums_list, l_xml2_el_personal_ums_free);
  // Freeing the list does not reset the member, which would otherwise still point at freed rows
  // when the record is written.
  anna->ums_list = nullptr;
  tev_xml2_el_list_free(anna->erst_list, l_xml2_el_personal_erst_free);
  anna->erst_list = nullptr;
  ke_xml_set_text(&anna->st_tage, "30");
  ke_xml_set_text(&anna->sv_tage, "30");
  ASSERT_TRUE(f.writePeriod(2025, 4));
  ASSERT_TRUE(f.writePeriod(2025, 5));
  Pack pack;
  struct tev_xml2_diff_prot *prot =
      static_cast<struct tev_xml2_diff_prot *>(tev_xml2_diff_prot_new(nullptr, nullptr));
  ASSERT_EQ(cmp(pack, 2025, 4, 2025, 5, 0, prot), 0) << f.st.text();
  const l_xml2_el_personal *d = pack.first();
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->pnr, "1");
  EXPECT_STREQ(d->i_dml_hint, "upd");
  EXPECT_EQ(d->st_tage, nullptr);
  EXPECT_EQ(d->sv_tage, nullptr);
  EXPECT_EQ(d->name, nullptr);
  EXPECT_NE(prot->el_list, nullptr);  // the protocol shows the days
  tev_xml2_diff_prot_free(prot);
}

// Both periods are written from the same unchanged record, so whatever is in the pack is there
// without any difference between the files.
TEST_F(CmpFile, OneOffValuesAlwaysTravel) {
  ASSERT_TRUE(f.writePeriod(2025, 4));
  ASSERT_TRUE(f.writePeriod(2025, 5));
  Pack pack;
  ASSERT_EQ(cmp(pack, 2025, 4, 2025, 5), 0) << f.st.text();
  const l_xml2_el_personal *d = pack.first();
  ASSERT_NE(d, nullptr);
  EXPECT_NE(d->ums_list, nullptr);
  EXPECT_NE(d->erst_list, nullptr);
  EXPECT_STREQ(d->text_u, "Einmalig");
  EXPECT_EQ(d->u_vj, nullptr);  // only in January
}

// The two flag values differ only in bit 0x40. With it, a missing switch and "off" count as equal
// and the field stays out; without it, the step from missing to "off" is a change and travels.
TEST_F(CmpFile, AbsentEqualsOffWithProtocolFlag) {
  ke_xml_set_text(&anna->fl_portal, nullptr);
  ASSERT_TRUE(f.writePeriod(2025, 4));
  ke_xml_set_text(&anna->fl_portal, "off");
  ASSERT_TRUE(f.writePeriod(2025, 5));
  Pack with_flag, without;
  ASSERT_EQ(cmp(with_flag, 2025, 4, 2025, 5, 0x47), 0) << f.st.text();
  ASSERT_EQ(cmp(without, 2025, 4, 2025, 5, 0x07), 0) << f.st.text();
  // The record is in the pack even without a difference in the switch, because the fixture's
  // one-off values bring it there.
  ASSERT_NE(with_flag.first(), nullptr);
  EXPECT_EQ(with_flag.first()->fl_portal, nullptr);
  ASSERT_NE(without.first(), nullptr);
  EXPECT_STREQ(without.first()->fl_portal, "off");
}

TEST_F(CmpFile, KindsPassedOverAndMissingFiles) {
  ASSERT_TRUE(f.writePeriod(2025, 4));
  const std::string dir = f.periodDir(2025, 4);
  Pack pack;
  const keRunEnv env = f.env(2025, 4);
  for (int kind : {SPOOL_FT_INFO, SPOOL_FT_PERSONAL_NEU, SPOOL_FT_PERSONAL_LSUM}) {
    const std::string path = tevqKesaSpool::fileName(kind, 1, 2, 2025, dir.c_str());
    // The content is no XML, so a result of 0 shows that these kinds are passed over by their file
    // name before anything is parsed.
    ke_write_file(path, "not read");
    EXPECT_EQ(keRunCmpFile(env, pack.p, nullptr, 0, path.c_str(), nullptr, false, f.st), 0)
        << kind << f.st.text();
  }
  EXPECT_EQ(pack.p->personal_list, nullptr);
  // A null path and a path without a file count alike as missing. With neither side present the
  // call fails, and the null path appears as '' in the message.
  EXPECT_EQ(keRunCmpFile(env, pack.p, nullptr, 0, nullptr, (dir + "/nix.xml").c_str(), false,
                         f.st),
            1);
  EXPECT_NE(f.st.text().find("both files not exist (''/'"), std::string::npos) << f.st.text();
  // An unreadable company file fails with the reader's line.
  const std::string bad = dir + "/000000f.xml";
  ke_write_file(bad, "<broken");
  Pack p2;
  EXPECT_EQ(keRunCmpFile(env, p2.p, nullptr, 0, nullptr, bad.c_str(), false, f.st), 1);
  EXPECT_NE(f.st.text().find("commonParseXML() fails"), std::string::npos);
}

// Normalising clears fields in place, so fill() restores them before each period tried. The
// periods lie on both sides of a rule where it matters: firma2 stays in 2025/5 and goes in 2017/1,
// fl_svan20 goes in 2012/1 and stays in 2013/2.
TEST(CmpNormalise, RowsHoldForTheirPeriods) {
  auto *firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  auto fill = [&] {
    ke_xml_set_text(&firma->text_u, "u");
    ke_xml_set_text(&firma->firma2, "zwei");
    ke_xml_set_text(&firma->fl_svan20, "on");
    // Address and wage type row are created on the first call only; later calls refill the same
    // objects, so the lists do not grow.
    if (!firma->adr)
      firma->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
    ke_xml_set_text(&firma->adr->str, "Weg 1");
    ke_xml_set_text(&firma->adr->ort, "Ort");
    if (!firma->la_list) {
      auto *la = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
      tev_xml2_el_list_append(&firma->la_list, la);
    }
    auto *la = static_cast<l_xml2_el_firma_la *>(firma->la_list->v);
    ke_xml_set_text(&la->fl_bv_erst, "on");
  };
  fill();
  keCmpNormaliseFirma(firma, 2025, 5);
  EXPECT_EQ(firma->text_u, nullptr);
  EXPECT_STREQ(firma->firma2, "zwei");
  EXPECT_STREQ(firma->adr->str, "Weg 1");
  fill();
  keCmpNormaliseFirma(firma, 2017, 1);
  EXPECT_EQ(firma->firma2, nullptr);
  fill();
  keCmpNormaliseFirma(firma, 2010, 7);
  EXPECT_EQ(firma->adr->str, nullptr);
  EXPECT_EQ(firma->adr->ort, nullptr);
  fill();
  keCmpNormaliseFirma(firma, 2012, 1);
  EXPECT_EQ(static_cast<l_xml2_el_firma_la *>(firma->la_list->v)->fl_bv_erst, nullptr);
  EXPECT_EQ(firma->fl_svan20, nullptr);
  fill();
  keCmpNormaliseFirma(firma, 2013, 2);
  EXPECT_STREQ(firma->fl_svan20, "on");
  l_xml2_el_firma_free(firma);

  auto *p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  // The same value is tried in two periods: in 2009/1 it is replaced by the fixed text "-99.99"
  // instead of being cleared, in 2012/2 it is left as it is.
  ke_xml_set_text(&p->u_vj, "3.00");
  ke_xml_set_text(&p->stidnr, "12345678901");
  ke_xml_set_text(&p->fl_kug_sv_100, "on");
  keCmpNormalisePersonal(p, 2009, 1);
  EXPECT_STREQ(p->u_vj, "-99.99");
  EXPECT_EQ(p->stidnr, nullptr);
  EXPECT_EQ(p->fl_kug_sv_100, nullptr);
  ke_xml_set_text(&p->u_vj, "3.00");
  ke_xml_set_text(&p->fl_kug_sv_100, "on");
  keCmpNormalisePersonal(p, 2012, 2);
  EXPECT_STREQ(p->u_vj, "3.00");
  EXPECT_STREQ(p->fl_kug_sv_100, "on");
  l_xml2_el_personal_free(p);
}

TEST(CmpHelpers, Fmt02d) {
  EXPECT_STREQ(keFmt02d(1), "01");
  EXPECT_STREQ(keFmt02d(31), "31");
  // The valid range is 1 to 31. The death test matches the text of the assertion, so changing the
  // condition's wording breaks it, as does a build with assertions turned off.
  EXPECT_DEATH(keFmt02d(0), "n <= 31 && n > 0");
}

// The list holds an employee section of three lines followed by a company section. Month 12 leaves
// the cursor alone. Month 13 moves it to the last line of the employee section, "Steuerklasse",
// and not beyond, so that a loop's own step to next lands on "Firma". At a company section it
// returns false.
TEST(CmpHelpers, Skip13PlusPassesOverEmployeeSections) {
  struct tev_xml2_diff_prot *prot =
      static_cast<struct tev_xml2_diff_prot *>(tev_xml2_diff_prot_new(nullptr, nullptr));
  tev_xml2_diff_prot_add(prot, 0, "Personal", nullptr, "1", "upd", nullptr);
  tev_xml2_diff_prot_add(prot, 1, "Personalnummer", "1", nullptr, "1", nullptr);
  tev_xml2_diff_prot_add(prot, 1, "Steuerklasse", nullptr, nullptr, "3", "1");
  tev_xml2_diff_prot_add(prot, 0, "Firma", nullptr, "1", "upd", nullptr);
  xml2_list *cursor = prot->el_list;
  EXPECT_FALSE(keDiffProtSkip13Plus(&cursor, 12));
  EXPECT_EQ(cursor, prot->el_list);
  EXPECT_TRUE(keDiffProtSkip13Plus(&cursor, 13));
  ASSERT_NE(cursor->next, nullptr);
  EXPECT_STREQ(static_cast<tev_xml2_diff_prot_el *>(cursor->next->v)->name, "Firma");
  cursor = cursor->next;
  EXPECT_FALSE(keDiffProtSkip13Plus(&cursor, 13));
  tev_xml2_diff_prot_free(prot);
}

}  // namespace

// A new calculation without its base in a period made from exported data:
// the base is the nearest earlier month's recalculation of the same month
// (new calculation before back-calculation), else the month's own master
// file; without the export the missing base fails.
TEST_F(CmpFile, NewCalculationWithoutBaseTakesTheNearestEarlierOne) {
  ke_xml_set_text(&anna->stkl, "1");
  for (int mo : {2, 3, 4, 5}) ASSERT_TRUE(f.writePeriod(2025, mo));
  const std::string dir = f.periodDir(2025, 5);
  // Set after the master files are written: they all hold class 1, and only the new calculation
  // holds 5.
  ke_xml_set_text(&anna->stkl, "5");
  // February's new calculation, stored in the folder of May: the month in the file name is the one
  // recalculated, the folder is the period in which it was done.
  const std::string pe = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_NEU, 1, 2, 2025, dir.c_str());
  ASSERT_TRUE(f.writePersonalAs(anna, pe, "KE_PERSONAL_NEU"));
  // The tax class of the base the comparison took.
  auto baseTaxClass = [&]() -> std::string {
    Pack pack;
    struct tev_xml2_diff_prot *prot =
        static_cast<struct tev_xml2_diff_prot *>(tev_xml2_diff_prot_new(nullptr, nullptr));
    std::string old = "(failed)";
    if (keRunCmpNeuNachFile(f.env(2025, 5), pack.p, prot, 0, dir.c_str(), pe.c_str(), f.st) == 0) {
      old = "(none)";
      for (const xml2_list *lp = prot->el_list; lp; lp = lp->next) {
        auto *e = static_cast<const tev_xml2_diff_prot_el *>(lp->v);
        if (e->val_new && std::string(e->val_new) == "5" && e->val_old) old = e->val_old;
      }
    }
    tev_xml2_diff_prot_free(prot);
    return old;
  };
  EXPECT_EQ(baseTaxClass(), "(failed)");
  EXPECT_NE(f.st.text().find(" not exist"), std::string::npos) << f.st.text();
  // Cleared so that the messages printed by later checks do not include this expected error.
  tev_err_clear(f.st);

  // This entry alone turns the failure into a fallback. No earlier recalculation exists yet, so a
  // master file with class 1 is the base.
  ke_xml_set_text(&f.info->ke_export, "01.05.2025 08:00");
  EXPECT_EQ(baseTaxClass(), "1") << f.st.text();
  // The files pile up, and each row must win over those before it: March's back-calculation gives
  // 3, March's new calculation beats it with 6, and April's back-calculation beats both with 4,
  // since the nearer month counts before the kind. The order of the rows is therefore part of the
  // test.
  const struct {
    int folder, kind;
    const char *taxClass;
  } earlier[] = {
      {3, SPOOL_FT_PERSONAL_NACH, "3"},
      {3, SPOOL_FT_PERSONAL_NEU, "6"},
      {4, SPOOL_FT_PERSONAL_NACH, "4"},
  };
  for (const auto &e : earlier) {
    SCOPED_TRACE(e.taxClass);
    // Each file gets a class of its own, different from 1 and 5, so the old value tells which file
    // was the base.
    ke_xml_set_text(&anna->stkl, e.taxClass);
    ASSERT_TRUE(f.writePersonalAs(
        anna, tevqKesaSpool::fileName(e.kind, 1, 2, 2025, f.periodDir(2025, e.folder).c_str()),
        e.kind == SPOOL_FT_PERSONAL_NEU ? "KE_PERSONAL_NEU" : "KE_PERSONAL_NACH"));
    EXPECT_EQ(baseTaxClass(), e.taxClass) << f.st.text();
  }
}
