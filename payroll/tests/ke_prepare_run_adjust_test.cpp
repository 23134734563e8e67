// Period adjustments of a run: the energy-price allowance of 09/2022 and its
// removal, and the eAU queries marked as sent.

#include <string>

#include <gtest/gtest.h>

#include "common_xml.h"
#include "firma_files.h"
#include "globals_company.h"
#include "ke_prepare_run_adjust.h"
#include "ke_run_fixture.h"
#include "ke_tempdir.h"
#include "ke_xml_eau.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tevqKesaSpool.h"

namespace {

// Appends a one-off payment with a fixed amount of 10.00; a null gen stands for an entry made by
// hand. This changes the employee in memory only, so it has to run before writePeriod to reach the
// file under test.
void add_ums(l_xml2_el_personal *p, const char *la, const char *seqnr, const char *gen) {
  auto *u = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
  ke_xml_set_text(&u->la, la);
  ke_xml_set_text(&u->seqnr, seqnr);
  ke_xml_set_text(&u->betrag, "10.00");
  ke_xml_set_text(&u->fl_ke_gen, gen);
  tev_xml2_el_list_append(&p->ums_list, u);
}

// Appends an eAU query; a null status gives a query without any state, which the marking has to
// leave as it is.
void add_eau(l_xml2_el_personal *p, const char *seqnr, const char *status) {
  auto *q = static_cast<l_xml2_el_eau_abfrage *>(l_xml2_el_eau_abfrage_new(nullptr, nullptr));
  ke_xml_set_text(&q->seqnr, seqnr);
  ke_xml_set_text(&q->fl_status, status);
  tev_xml2_el_list_append(&p->eau_abfrage_list, q);
}

// "LA:SEQNR:GEN" of each one-off payment.
std::string ums_prepare_run_adjust(const l_xml2_el_personal *p) {
  std::string out;
  for (const xml2_list *lp = p->ums_list; lp; lp = lp->next) {
    auto *u = static_cast<const l_xml2_el_personal_ums *>(lp->v);
    // A missing field becomes an empty part, so a payment 200 with number 1 and no flag reads
    // "200:1: ". The closing blank belongs to the expected texts as well.
    out += std::string(u->la ? u->la : "") + ":" + (u->seqnr ? u->seqnr : "") + ":" +
           (u->fl_ke_gen ? u->fl_ke_gen : "") + " ";
  }
  return out;
}

// The adjustments work on the files of a period, not on the objects here. A test therefore changes
// anna or bernd, writes the period, calls the adjustment and reads the file back through umsOf.
class Adjust : public ::testing::Test {
 protected:
  KeRunFixture f;
  l_xml2_el_personal *anna = f.company.addEmployee(1, "Meier", "Anna");
  l_xml2_el_personal *bernd = f.company.addEmployee(2, "Schulz", "Bernd");
  ke_xml_def_la *def = static_cast<ke_xml_def_la *>(ke_xml_def_la_new(nullptr, nullptr));

  Adjust() {
    auto *d = static_cast<l_xml2_el_firma_la_def *>(l_xml2_el_firma_la_def_new(nullptr, nullptr));
    ke_xml_set_text(&d->la, "634");
    ke_xml_set_text(&d->name, "Energiepreispauschale");
    tev_xml2_el_list_append(&def->la_list, d);
    // Drops the payments that addEmployee may have set up, so the expected texts list just what a
    // test adds. The pointer must be null after the free, or the next append would walk a freed
    // list.
    for (l_xml2_el_personal *p : f.company.employees()) {
      tev_xml2_el_list_free(p->ums_list, l_xml2_el_personal_ums_free);
      p->ums_list = nullptr;
    }
  }
  ~Adjust() override { ke_xml_def_la_free(def); }

  keRunEnv env(int year, int mo) {
    keRunEnv e = f.env(year, mo);
    // The environment only borrows def; the fixture frees it in its destructor.
    e.defLa = def;
    return e;
  }
  std::string umsOf(int year, int mo, int pnr) {
    ke_xml_personal *d = f.readPersonal(year, mo, pnr);
    // "?" keeps a failed read apart from an employee without payments, who gives "".
    std::string s = d ? ums_prepare_run_adjust(d->personal) : "?";
    ke_xml_personal_free(d);
    return s;
  }
};

// The second call must find the entry of the first and add nothing. Numbers 1 and 3 give 4: the
// gap at 2 is not filled, and the count plus one would be 3. Bernd has no fl_epp and gets no
// payment.
TEST_F(Adjust, AllowanceAddedOnceAtTheHeadWithTheNextNumber) {
  ke_xml_set_text(&anna->fl_epp, "on");
  add_ums(anna, "200", "1", nullptr);
  add_ums(anna, "300", "3", nullptr);
  ASSERT_TRUE(f.writePeriod(2022, 9));
  ASSERT_EQ(keRunAddEpp(env(2022, 9), f.st), 0) << f.st.text();
  ASSERT_EQ(keRunAddEpp(env(2022, 9), f.st), 0) << f.st.text();
  EXPECT_EQ(umsOf(2022, 9, 1), "634:4:on 200:1: 300:3: ");
  EXPECT_EQ(umsOf(2022, 9, 2), "");
  ke_xml_firma *firma = parseFirma(
      tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, f.periodDir(2022, 9).c_str()), f.kFkn,
      f.st);
  ASSERT_NE(firma, nullptr) << f.st.text();
  auto *la = static_cast<l_xml2_el_firma_la *>(firma->firma->la_list->v);
  EXPECT_STREQ(la->la, "634");
  // The new wage type stands first, before two others; a second insertion by the repeated call
  // would make it 4.
  EXPECT_EQ(tev_xml2_el_list_count(firma->firma->la_list), 3);
  ke_xml_firma_free(firma);
  bool wrote = false;
  for (const std::string &l : f.log.lines()) wrote |= l.find(": wr '") != std::string::npos;
  EXPECT_TRUE(wrote);
}

TEST_F(Adjust, AllowanceNeedsTheDefaultWageType) {
  ke_xml_set_text(&anna->fl_epp, "on");
  ASSERT_TRUE(f.writePeriod(2022, 9));
  keRunEnv e = env(2022, 9);
  // Clears the pointer in this copy only, so the destructor still frees def.
  e.defLa = nullptr;
  EXPECT_EQ(keRunAddEpp(e, f.st), 1);
  EXPECT_NE(f.st.text().find("getLaDef(634) fails"), std::string::npos) << f.st.text();
  EXPECT_EQ(umsOf(2022, 9, 1), "");
}

// A 634 entry goes if it carries the generated flag or if its employee has fl_epp set. Both
// periods hold the same data, so the differing results come from the period alone.
TEST_F(Adjust, CleanupRemovesGeneratedAndMarkedEntriesOnly) {
  ke_xml_set_text(&anna->fl_epp, "on");
  add_ums(anna, "634", "1", nullptr);  // entered by hand, but the employee is marked
  add_ums(anna, "200", "2", nullptr);
  add_ums(bernd, "634", "1", nullptr);  // entered by hand, not marked: stays
  add_ums(bernd, "634", "2", "on");
  ASSERT_TRUE(f.writePeriod(2022, 9));
  ASSERT_TRUE(f.writePeriod(2022, 10));
  ASSERT_EQ(keRunCleanupEppGen(env(2022, 10), f.st), 0);
  EXPECT_EQ(umsOf(2022, 10, 1), "634:1: 200:2: ");  // another period: no effect
  ASSERT_EQ(keRunCleanupEppGen(env(2022, 9), f.st), 0) << f.st.text();
  EXPECT_EQ(umsOf(2022, 9, 1), "200:2: ");
  EXPECT_EQ(umsOf(2022, 9, 2), "634:1: ");
}

TEST_F(Adjust, EauQueriesMarkedAsSentExceptForDeletedEmployees) {
  add_eau(anna, "1", "0");
  add_eau(anna, "2", "3");
  add_eau(anna, "3", "9");
  add_eau(anna, "4", nullptr);
  add_eau(bernd, "1", "0");
  ke_xml_set_text(&bernd->is_del, "1");
  ASSERT_TRUE(f.writePeriod(2025, 2));
  // Taken before the call, so that even a rewrite with other bytes would show for the deleted
  // employee.
  const std::string bernd_before = ke_read_file(f.personalPath(2025, 2, 2));
  ASSERT_EQ(keRunSetEauStat(env(2025, 2), f.st), 0) << f.st.text();
  ke_xml_personal *d = f.readPersonal(2025, 2, 1);
  ASSERT_NE(d, nullptr);
  std::string states;
  for (const xml2_list *lp = d->personal->eau_abfrage_list; lp; lp = lp->next) {
    auto *q = static_cast<const l_xml2_el_eau_abfrage *>(lp->v);
    states += q->fl_status ? q->fl_status : "-";
  }
  ke_xml_personal_free(d);
  // One character per query in list order: 0 becomes 1, 3 becomes 4, 9 stays, and the query
  // without a state stays without one.
  EXPECT_EQ(states, "149-");
  EXPECT_EQ(ke_read_file(f.personalPath(2025, 2, 2)), bernd_before);
  bool logged = false;
  for (const std::string &l : f.log.lines()) logged |= l.find("EAU #2 '4'") != std::string::npos;
  EXPECT_TRUE(logged);
  // The marking starts with January 2023; the month before is still outside.
  EXPECT_FALSE(keEauMarkedByRun(2022, 12));
  EXPECT_TRUE(keEauMarkedByRun(2023, 1));
}

TEST_F(Adjust, UnreadableFileEndsTheWalk) {
  ASSERT_TRUE(f.writePeriod(2025, 2));
  ke_write_file(f.personalPath(2025, 2, 1), "<broken");
  EXPECT_EQ(keRunSetEauStat(env(2025, 2), f.st), 1);
  EXPECT_NE(f.st.text().find("commonParseXML() fails"), std::string::npos) << f.st.text();
}

}  // namespace
