// Employee files: names, defaults of a new employee, and the copy into a new
// period or a recalculation file with its rules.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "firma_files.h"
#include "ke_fixture_company.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_k_alter.h"
#include "ke_xml_lsum.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_vw.h"
#include "mx_const.h"
#include "personal_copy.h"
#include "personal_files.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tevqKesaSpool.h"

namespace fs = std::filesystem;

namespace {

// Pins what the employee file functions write and read back: saving, the name lookup, the defaults
// of a new employee and the copy into a new period or a recalculation file. CopyPersonal writes
// the source period of a fixture company, calls copyPersonalXML with the settings in CopyArgs and
// returns the parsed target; RecalcPersonal adds an employee with several fixed wage types. Tests
// change the employee in memory, and copy() writes the period anew on each call, so changes take
// effect with the next copy. Results outside the record stay in incomplete, has_dated_fix and dst.
void set_personal_files(char **field, const char *value) { ke_fixture_set(field, value); }

// Returns the record at position i, counted from zero, or null when the list is shorter. The cast
// is unchecked, so T must be the type the list really holds.
template <typename T>
T *at_personal_files(xml2_list *list, int i) {
  while (i-- > 0 && list) list = list->next;
  return list ? static_cast<T *>(list->v) : nullptr;
}

// Gives the absence months in list order as month/year without leading zeros, such as 3/2025.
// Month and year must be set in each entry, since a null cannot become a string.
std::vector<std::string> ufz_months(const l_xml2_el_personal *p) {
  std::vector<std::string> out;
  for (xml2_list *n = p->ufz_list; n; n = n->next) {
    auto *u = static_cast<l_xml2_el_personal_ufz *>(n->v);
    out.push_back(std::string(u->mo) + "/" + u->year);
  }
  return out;
}

// Makes null comparable and printable, and keeps an absent value apart from an empty one.
std::string text(const char *t) { return t ? t : "(null)"; }

TEST(PersonalFile, SaveAndReadTheNameFields) {
  KeFixtureGlobals globals;
  globals.addCompanyKey(4711);
  KeTempDir dir;
  l_xml2_el_personal *p = personalNewDefault(false, 2025, false);
  set_personal_files(&p->pnr, "17");
  // The text is Latin-1. The literal is split because d and e are hexadecimal digits and would
  // otherwise be read as part of the escape before them.
  set_personal_files(&p->name, "M\xfcller-L\xfc" "denscheid");
  set_personal_files(&p->vname, "J\xf6rg");
  set_personal_files(&p->is_del, "1");
  set_personal_files(&p->adat, "31.03.2025");
  const std::string path = dir.file("0000170000p.xml");
  KeFixtureStack st;
  ASSERT_EQ(savePersonalXML(p, path.c_str(), 4711, nullptr, st), 0) << st.text();
  EXPECT_EQ(ke_read_file(path).find("J\xf6rg"), std::string::npos) << "enciphered";

  ke_xml_personal *mp = personalParse(path.c_str(), 4711, st);
  ASSERT_NE(mp, nullptr) << st.text();
  // A null document type at saving gives KE_PERSONAL.
  EXPECT_STREQ(mp->tev_xml2_main->type, "KE_PERSONAL");
  EXPECT_STREQ(mp->personal->vname, "J\xf6rg");
  ke_xml_personal_free(mp);

  // Too small for the name on purpose: seven characters and the terminator fit, which leaves the
  // part up to the hyphen.
  char name[8], first[64];
  // The outputs start at -1, a value none of the checks expects, so an output left unset is
  // noticed.
  int pnr = -1, is_del = -1, reserved = -1, has_exit = -1;
  ASSERT_EQ(personalNameXML(path.c_str(), 4711, name, sizeof name, first, sizeof first, &pnr,
                            &is_del, &reserved, &has_exit, st),
            0)
      << st.text();
  EXPECT_STREQ(name, "M\xfcller-") << "cut to the buffer";
  EXPECT_STREQ(first, "J\xf6rg");
  EXPECT_EQ(pnr, 17);
  EXPECT_EQ(is_del, 1);
  EXPECT_EQ(reserved, 0);
  EXPECT_EQ(has_exit, 1);

  // Absent values, only some outputs, another document type.
  set_personal_files(&p->name, nullptr);
  set_personal_files(&p->is_del, nullptr);
  set_personal_files(&p->adat, nullptr);
  ASSERT_EQ(savePersonalXML(p, path.c_str(), 4711, "KE_PERSONAL_NEU", st), 0) << st.text();
  // Outputs that are not wanted may be null, with size 0 for a buffer.
  ASSERT_EQ(personalNameXML(path.c_str(), 4711, name, sizeof name, nullptr, 0, nullptr, &is_del,
                            nullptr, &has_exit, st),
            0);
  // An absent name must empty the buffer, which still holds the text of the call before.
  EXPECT_STREQ(name, "");
  EXPECT_EQ(is_del, 0);
  EXPECT_EQ(has_exit, 0);
  mp = personalParse(path.c_str(), 4711, st);
  ASSERT_NE(mp, nullptr);
  EXPECT_STREQ(mp->tev_xml2_main->type, "KE_PERSONAL_NEU");
  ke_xml_personal_free(mp);
  l_xml2_el_personal_free(p);

  KeFixtureStack st2;
  // A missing file gives 1 and a line on the stack that names the failing step.
  EXPECT_EQ(personalNameXML(dir.file("none.xml").c_str(), 4711, name, sizeof name, nullptr, 0,
                            nullptr, nullptr, nullptr, nullptr, st2),
            1);
  EXPECT_NE(st2.text().find("personalParse() fails"), std::string::npos) << st2.text();
}

TEST(PersonalNewDefault, Defaults) {
  // The rows sit on both sides of the year limits: uml is absent in 2005 and on from 2006, and
  // pgrp is 990 in the 2024 row that asks for the default group but null in the 2023 row that also
  // asks for it.
  const struct {
    bool no_nation;
    int year;
    bool default_pgrp;
    const char *nation, *uml, *pgrp;
  } cases[] = {
      {false, 2005, true, "000", nullptr, nullptr},
      {false, 2006, false, "000", "on", nullptr},
      {true, 2023, true, nullptr, "on", nullptr},
      {false, 2024, true, "000", "on", "990"},
      {false, 2024, false, "000", "on", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.year);
    l_xml2_el_personal *p = personalNewDefault(c.no_nation, c.year, c.default_pgrp);
    EXPECT_STREQ(p->psgrp, "001");
    ASSERT_NE(p->adr, nullptr);
    EXPECT_STREQ(p->adr->lkz, "D");
    EXPECT_EQ(text(p->nation), text(c.nation));
    EXPECT_STREQ(p->kz_lstja, "on");
    EXPECT_STREQ(p->fl_bg, "on");
    EXPECT_EQ(text(p->uml), text(c.uml));
    EXPECT_STREQ(p->kz_elstam, "2");
    EXPECT_STREQ(p->fl_portal, "on");
    EXPECT_STREQ(p->fl_epp, "off");
    EXPECT_EQ(text(p->pgrp), text(c.pgrp));
    // Number and name have no default and stay null until they are entered.
    EXPECT_EQ(p->pnr, nullptr);
    EXPECT_EQ(p->name, nullptr);
    l_xml2_el_personal_free(p);
  }
}

// Arguments of one copy that the tests vary.
struct CopyArgs {
  // Zero asks for a recalculation file in the source folder; another value is the month of the new
  // period and picks its folder.
  int new_mo = 0;
  // The month the copy is made for. In the file name copy() replaces 0 by 1.
  int mo = 0;
  int year = 0;
  // Must be set when new_mo is 0, because copy() then compares it as text to choose the file kind.
  // Null gives a normal employee file.
  const char *doc_type = nullptr;
  // A negative value means that the leave taken is not known, and no remainder is carried over.
  double leave_taken = -1.0;
  // Fills in the insurance number of an employee who has none; an existing number wins.
  const char *svnr = nullptr;
  // Marks employees as deleted when their exit date lies before the target month. An exit within
  // that month does not count.
  bool mark_exited = false;
  bool by_wizard = false;
  // Ends up as on or off in fl_uml_erst of the copy.
  bool uml_erst = false;
  // This date and the next replace the entry and exit dates in a recalculated file.
  const char *edat = nullptr;
  const char *adat = nullptr;
  // Cuts fixed amounts by the absence days of the calendar month instead of by social-insurance
  // days.
  bool cut_calendar_days = false;
};

// The fixture company with a key, its source period written, and the copy of
// one employee read back.
class CopyPersonal : public ::testing::Test {
 protected:
  KeFixtureGlobals globals;
  KeFixtureOwner owner;
  KeFixtureCompany company{4711, "Test GmbH"};
  // Owned by the fixture: made at the first request and freed in TearDown.
  mx_const *constants = nullptr;
  int incomplete = -1;
  int has_dated_fix = 0;
  // Path of the latest target, set before the copy runs, so a test can look for the file after a
  // failure too.
  std::string dst;

  void SetUp() override { globals.addCompanyKey(company.fkn()); }
  void TearDown() override {
    if (constants) mx_const_free(constants);
  }

  // The set made first is kept for the whole test whatever year is asked for later, so one test
  // must stay within one year.
  const mx_const *constantsOf(int year) {
    if (!constants) constants = mx_const_init(year, nullptr, 0);
    return constants;
  }

  std::string periodDir(int year, int mo) { return owner.spool()->dirName(company.fkn(), year, mo); }

  // Writes the period (src_year, src_mo) and copies employee pnr; the target
  // is the new period's master file or the recalculation file in the source
  // folder. Null when the copy failed (the stack holds why).
  ke_xml_personal *copy(int pnr, int src_year, int src_mo, const CopyArgs &a, KeFixtureStack &st) {
    // Written anew on each call, so that the source file holds what the test has changed in memory
    // since the last copy.
    EXPECT_EQ(company.writePeriod(*owner.spool(), src_year, src_mo, st), 0) << st.text();
    const std::string src_dir = periodDir(src_year, src_mo);
    const std::string src = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, src_dir.c_str());
    std::string dst_dir = src_dir;
    int kind = SPOOL_FT_PERSONAL;
    // A new period goes into a folder of its own, which has to be created; a recalculation stays
    // beside its source and differs by file kind.
    if (a.new_mo) {
      dst_dir = periodDir(a.year, a.new_mo);
      EXPECT_EQ(owner.spool()->mkdir(dst_dir.c_str(), st), 0);
    } else if (a.doc_type == std::string("KE_PERSONAL_NEU")) {
      kind = SPOOL_FT_PERSONAL_NEU;
    } else if (a.doc_type == std::string("KE_PERSONAL_NACH")) {
      kind = SPOOL_FT_PERSONAL_NACH;
    } else if (a.doc_type == std::string("KE_PERSONAL_LSUM")) {
      kind = SPOOL_FT_PERSONAL_LSUM;
    }
    dst = tevqKesaSpool::fileName(kind, pnr, a.mo ? a.mo : 1, a.year, dst_dir.c_str());
    // The company file of the target period (the source's for a recalculation).
    const std::string firma =
        tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, src_dir.c_str());
    // Reset so that a copy that never gets as far as setting the flag can be told from one that
    // does.
    incomplete = -1;
    // The constants are handed over for a recalculation only, where wage amounts may have to be
    // cut.
    if (copyPersonalXML(src.c_str(), dst.c_str(), company.fkn(), a.new_mo, a.mo, a.year,
                        a.doc_type, a.leave_taken, a.svnr, &incomplete,
                        a.new_mo ? nullptr : constantsOf(a.year), firma.c_str(), a.mark_exited,
                        a.by_wizard, a.uml_erst, a.edat, a.adat, &has_dated_fix,
                        a.cut_calendar_days, st) != 0) {
      return nullptr;
    }
    ke_xml_personal *mp = personalParse(dst.c_str(), company.fkn(), st);
    EXPECT_NE(mp, nullptr) << st.text();
    return mp;
  }
};

TEST_F(CopyPersonal, JanuaryCarriesLeaveAndClearsTheOldYear) {
  l_xml2_el_personal *a = company.addEmployee(1, "Alt", "Anna");
  set_personal_files(&a->pkv_basis, "150.00");
  set_personal_files(&a->b_stbr, "1000.00");
  // These dates lie in the old year and must be gone in January, while the second employee has
  // dates in 2025 that must stay.
  set_personal_files(&a->gvb_frei_vom, "01.01.2024");
  set_personal_files(&a->vadat, "30.06.2024");
  // No start year goes with this month, so January clears it; the second employee has 2025 as the
  // year and keeps the month.
  set_personal_files(&a->pf_ab_mo, "5");
  set_personal_files(&a->jbtr, "1200.00");
  a->vw = static_cast<l_xml2_el_personal_vw *>(l_xml2_el_personal_vw_new(nullptr, nullptr));
  ke_fixture_add_ufz(a, 2024, 12, std::string(31, '.').c_str());
  l_xml2_el_personal *b = company.addEmployee(2, "Abweichend", "Bernd");
  // This differing yearly leave takes the place of the usual 30 days when the remainder is worked
  // out.
  set_personal_files(&b->u_lj_abw, "28.00");
  set_personal_files(&b->vadat, "30.06.2025");
  set_personal_files(&b->pf_ab_mo, "5");
  set_personal_files(&b->pf_ab_year, "2025");

  CopyArgs args;
  args.new_mo = 1;
  args.mo = 1;
  args.year = 2025;
  args.leave_taken = 25.0;
  KeFixtureStack st;
  ke_xml_personal *mp = copy(1, 2024, 12, args, st);
  ASSERT_NE(mp, nullptr) << st.text();
  l_xml2_el_personal *p = mp->personal;
  EXPECT_EQ(incomplete, 0);
  EXPECT_STREQ(p->u_vj, "7.00");  // 2 + 30 - 25
  // The differing entitlement holds for one year only; u_lj keeps the regular 30.00.
  EXPECT_EQ(p->u_lj_abw, nullptr);
  EXPECT_STREQ(p->u_lj, "30.00");
  EXPECT_STREQ(p->fl_pkv_minvors, "on");
  EXPECT_EQ(p->pkv_basis, nullptr);
  EXPECT_EQ(p->b_stbr, nullptr);
  EXPECT_EQ(p->gvb_frei_vom, nullptr);
  EXPECT_EQ(p->vadat, nullptr);
  EXPECT_EQ(p->pf_ab_mo, nullptr);
  EXPECT_STREQ(p->jbtr, "1200.00") << "kept from 2011 on";
  EXPECT_EQ(p->vw, nullptr);
  // A new period: one-off values gone, absence months of every month kept,
  // January added.
  EXPECT_EQ(p->ums_list, nullptr);
  EXPECT_EQ(p->erst_list, nullptr);
  EXPECT_EQ(p->text_u, nullptr);
  // Pruning goes by month number, and no month lies below January, so December 2024 stays.
  EXPECT_EQ(ufz_months(p), (std::vector<std::string>{"12/2024", "1/2025"}));
  // The added month starts with one dot for each of January's 31 days.
  EXPECT_STREQ(at_personal_files<l_xml2_el_personal_ufz>(p->ufz_list, 1)->days, std::string(31, '.').c_str());
  EXPECT_STREQ(p->fl_uml_erst, "off");
  EXPECT_STREQ(p->fl_lkonto_buchstabe_m, "off");
  EXPECT_EQ(p->fl_kug_sv_100, nullptr);
  for (char *flag : {p->fl_kvpv_zusch_entgelt, p->fl_atz_ruhe, p->fl_lsttab_a, p->fl_epp})
    EXPECT_STREQ(flag, "off");
  // The header of the new file takes over no user data.
  EXPECT_EQ(mp->tev_xml2_main->userdata, nullptr);
  EXPECT_STREQ(mp->tev_xml2_main->type, "KE_PERSONAL");
  ASSERT_EQ(tev_xml2_el_list_count(p->la2_list), 1) << "fixed wage types stay";
  ke_xml_personal_free(mp);

  mp = copy(2, 2024, 12, args, st);
  ASSERT_NE(mp, nullptr) << st.text();
  EXPECT_STREQ(mp->personal->u_vj, "5.00");  // 2 + 28 - 25
  EXPECT_STREQ(mp->personal->vadat, "30.06.2025");
  EXPECT_STREQ(mp->personal->pf_ab_mo, "5");
  ke_xml_personal_free(mp);

  args.leave_taken = -1.0;
  // With the leave taken unknown, the remainder is left out and not guessed from the entitlement.
  mp = copy(1, 2024, 12, args, st);
  ASSERT_NE(mp, nullptr) << st.text();
  EXPECT_EQ(mp->personal->u_vj, nullptr);
  ke_xml_personal_free(mp);

  // Exactly used up: no remainder is written.
  args.leave_taken = 32.0;
  mp = copy(1, 2024, 12, args, st);
  ASSERT_NE(mp, nullptr) << st.text();
  // Here 2 + 30 - 32 is 0, and the field is null instead of holding 0.00.
  EXPECT_EQ(mp->personal->u_vj, nullptr);
  ke_xml_personal_free(mp);
}

TEST_F(CopyPersonal, MarchPrunesAbsencesAndMarksExits) {
  l_xml2_el_personal *a = company.addEmployee(1, "Aus", "Anna");
  set_personal_files(&a->adat, "15.02.2025");
  // The months lie before, in and after March in the years before, of and after the target, so
  // that the pruning rule shows for each.
  for (auto [y, m] : {std::pair{2024, 3}, {2024, 2}, {2025, 1}, {2025, 2}, {2025, 5}, {2026, 1}})
    ke_fixture_add_ufz(a, y, m, "uu");
  l_xml2_el_personal *b = company.addEmployee(2, "Bleibt", "Bernd");
  // The last day of the target month: still employed in March, so no mark may appear.
  set_personal_files(&b->adat, "31.03.2025");
  // The start and end months make this a dated wage type, which the copy has to report through
  // has_dated_fix.
  ke_fixture_add_la2(b, "200", "10.00", "01.2025", "12.2025");
  ke_fixture_add_ufz(b, 2025, 3, "k");
  // These two values belong to the old month and must not reach the new one.
  set_personal_files(&b->kug_std, "10");
  set_personal_files(&b->st_tage, "30");
  set_personal_files(&b->svnr, "12345678A123");
  l_xml2_el_personal *c = company.addEmployee(3, "Neu", "Clara");
  (void)c;

  CopyArgs args;
  args.new_mo = 3;
  args.mo = 3;
  args.year = 2025;
  args.mark_exited = true;
  args.uml_erst = true;
  args.by_wizard = true;
  args.svnr = "65170839J003";
  KeFixtureStack st;
  ke_xml_personal *mp = copy(1, 2025, 2, args, st);
  ASSERT_NE(mp, nullptr) << st.text();
  // The exit on 15.02. is before 1 March, and mark_exited is set.
  EXPECT_STREQ(mp->personal->is_del, "1");
  // 2/2024, 1/2025 and 2/2025 have a month number below 3 and go. 3/2024 stays although it is a
  // year old, 1/2026 stays because its year is later, and the new month 3/2025 is appended at the
  // end.
  EXPECT_EQ(ufz_months(mp->personal),
            (std::vector<std::string>{"3/2024", "5/2025", "1/2026", "3/2025"}));
  EXPECT_STREQ(mp->personal->fl_uml_erst, "on");
  EXPECT_STREQ(mp->personal->cr_by_dat_wizard, "1");
  // The employee had no insurance number, so the one from the arguments is taken.
  EXPECT_STREQ(mp->personal->svnr, "65170839J003");
  EXPECT_EQ(has_dated_fix, 0) << "a deleted employee does not count";
  ke_xml_personal_free(mp);

  // The same employee into February: not yet left.
  args.new_mo = 2;
  args.mo = 2;
  // The exit on 15.02. falls within the target month, so the employee stays unmarked despite
  // mark_exited.
  mp = copy(1, 2025, 1, args, st);
  ASSERT_NE(mp, nullptr) << st.text();
  EXPECT_EQ(mp->personal->is_del, nullptr);
  ke_xml_personal_free(mp);

  // Without mark_exited nobody is marked.
  args.new_mo = 3;
  args.mo = 3;
  args.mark_exited = false;
  mp = copy(1, 2025, 2, args, st);
  ASSERT_NE(mp, nullptr) << st.text();
  EXPECT_EQ(mp->personal->is_del, nullptr);
  ke_xml_personal_free(mp);

  // Leaving at the end of March: kept; its March month is not doubled; the
  // dated fixed wage type is reported; a known insurance number stays.
  args.mark_exited = true;
  args.by_wizard = false;
  mp = copy(2, 2025, 2, args, st);
  ASSERT_NE(mp, nullptr) << st.text();
  const l_xml2_el_personal *p = mp->personal;
  EXPECT_EQ(p->is_del, nullptr);
  // March is in the source already, and its entry is kept with its days instead of a blank month
  // being added.
  EXPECT_EQ(ufz_months(p), (std::vector<std::string>{"3/2025"}));
  EXPECT_STREQ(at_personal_files<l_xml2_el_personal_ufz>(p->ufz_list, 0)->days, "k");
  EXPECT_EQ(has_dated_fix, 1);
  EXPECT_STREQ(p->svnr, "12345678A123");
  EXPECT_EQ(p->kug_std, nullptr);
  EXPECT_EQ(p->st_tage, nullptr);
  EXPECT_EQ(p->cr_by_dat_wizard, nullptr);
  ke_xml_personal_free(mp);
}

// Rules of single years, each applied when a period of that year is started.
TEST_F(CopyPersonal, RulesOfSingleYears) {
  l_xml2_el_personal *p = company.addEmployee(1, "Jahr", "Jutta");
  // The company's pension institutions: number 1 only.
  auto *bv = static_cast<l_xml2_el_firma_bv *>(l_xml2_el_firma_bv_new(nullptr, nullptr));
  set_personal_files(&bv->nr, "1");
  set_personal_files(&bv->bn, "12345678");
  tev_xml2_el_list_append(&company.firma()->bv_list, bv);

  // Lambdas without captures convert to these plain function pointers, so a case can carry its own
  // preparation and check.
  struct Case {
    int year, new_mo;
    void (*prepare)(l_xml2_el_personal *);
    void (*check)(const l_xml2_el_personal *);
  };
  // Each row names the period to be started, the values set before and what must be left after.
  // Rows that differ in the month alone show that a rule is bound to that month.
  const Case cases[] = {
      {2010, 1, [](l_xml2_el_personal *q) { set_personal_files(&q->jbtr, "1.00"); set_personal_files(&q->faktor, "0.9"); },
       [](const l_xml2_el_personal *q) {
         // Cleared for 2010, whereas a copy into 2025 keeps the same field.
         EXPECT_EQ(q->jbtr, nullptr);
         EXPECT_EQ(q->faktor, nullptr);
         EXPECT_STREQ(q->fl_kug_sv_100, "off");
       }},
      {2009, 1, [](l_xml2_el_personal *q) { set_personal_files(&q->vk, "2"); set_personal_files(&q->kv, "erh\xf6hter Beitrag"); },
       [](const l_xml2_el_personal *q) {
         EXPECT_EQ(q->vk, nullptr) << "the company has no institution 2";
         // The raised contribution turns into the reduced one; the text is compared as Latin-1
         // bytes.
         EXPECT_STREQ(q->kv, "erm\xe4\xdfigter Beitrag");
       }},
      {2009, 1, [](l_xml2_el_personal *q) { set_personal_files(&q->vk, "1"); },
       [](const l_xml2_el_personal *q) { EXPECT_STREQ(q->vk, "1"); }},
      {2012, 1, [](l_xml2_el_personal *q) { set_personal_files(&q->fl_foesj, "on"); },
       [](const l_xml2_el_personal *q) { EXPECT_STREQ(q->pgrp, "123"); }},
      {2013, 1,
       [](l_xml2_el_personal *q) {
         set_personal_files(&q->gemeinde, "x");
         set_personal_files(&q->famt, "1234");
         set_personal_files(&q->ags, "01001000");
       },
       [](const l_xml2_el_personal *q) {
         // All three place fields are emptied when 2013 starts.
         EXPECT_EQ(q->gemeinde, nullptr);
         EXPECT_EQ(q->famt, nullptr);
         EXPECT_EQ(q->ags, nullptr);
       }},
      {2014, 1,
       [](l_xml2_el_personal *q) {
         set_personal_files(&q->stkl, "6");
         set_personal_files(&q->kz_elstam, "0");
         // Too short to be kept: the 11 digits of the next case survive, these three do not.
         set_personal_files(&q->stidnr, "023");
       },
       [](const l_xml2_el_personal *q) {
         EXPECT_STREQ(q->kz_elstam, "2");
         // The flag follows stkl: 6 gives on, and the 3 of the next case gives off.
         EXPECT_STREQ(q->fl_st_neben, "on");
         EXPECT_EQ(q->stidnr, nullptr);
       }},
      {2014, 1, [](l_xml2_el_personal *q) { set_personal_files(&q->stkl, "3"); set_personal_files(&q->stidnr, "12345678901"); },
       [](const l_xml2_el_personal *q) {
         EXPECT_STREQ(q->kz_elstam, "2");
         EXPECT_STREQ(q->fl_st_neben, "off");
         EXPECT_STREQ(q->stidnr, "12345678901");
       }},
      {2014, 1, [](l_xml2_el_personal *q) { set_personal_files(&q->stkl, nullptr); set_personal_files(&q->kz_elstam, "0"); },
       [](const l_xml2_el_personal *q) {
         // Without stkl neither the 0 changes nor is fl_st_neben set.
         EXPECT_STREQ(q->kz_elstam, "0");
         EXPECT_EQ(q->fl_st_neben, nullptr);
       }},
      {2014, 2, [](l_xml2_el_personal *q) { set_personal_files(&q->stkl, "6"); set_personal_files(&q->kz_elstam, "0"); },
       [](const l_xml2_el_personal *q) { EXPECT_STREQ(q->kz_elstam, "0") << "not January"; }},
      {2017, 1,
       [](l_xml2_el_personal *q) {
         set_personal_files(&q->av, "1/2 Arbeitslosenversicherung");
         // Born in 1950 and thus 67 in January 2017, so the half contribution ends. The next case,
         // born in 1980, keeps it.
         set_personal_files(&q->gdat, "01.01.1950");
       },
       [](const l_xml2_el_personal *q) { EXPECT_STREQ(q->av, "kein Beitrag"); }},
      {2017, 1,
       [](l_xml2_el_personal *q) {
         set_personal_files(&q->av, "1/2 Arbeitslosenversicherung");
         set_personal_files(&q->gdat, "15.06.1980");
       },
       [](const l_xml2_el_personal *q) { EXPECT_STREQ(q->av, "1/2 Arbeitslosenversicherung"); }},
      {2019, 7, [](l_xml2_el_personal *q) { set_personal_files(&q->kz_gz, "2"); },
       [](const l_xml2_el_personal *q) { EXPECT_STREQ(q->kz_gz, "1"); }},
      {2019, 6, [](l_xml2_el_personal *q) { set_personal_files(&q->kz_gz, "2"); },
       [](const l_xml2_el_personal *q) { EXPECT_STREQ(q->kz_gz, "2"); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.new_mo) + "/" + std::to_string(c.year));
    // The employee is the same throughout, so values of earlier cases remain unless they are set
    // again. The 2014 case with stkl 3 relies on this: its kz_elstam is the 0 left by the case
    // before, so the order of the rows matters.
    c.prepare(p);
    CopyArgs args;
    args.new_mo = c.new_mo;
    args.mo = c.new_mo;
    args.year = c.year;
    KeFixtureStack st;
    // The source is the month before the target: January 2010 is copied from 12/2009, July 2019
    // from 6/2019.
    const int src_year = c.new_mo == 1 ? c.year - 1 : c.year;
    const int src_mo = c.new_mo == 1 ? 12 : c.new_mo - 1;
    ke_xml_personal *mp = copy(1, src_year, src_mo, args, st);
    ASSERT_NE(mp, nullptr) << st.text();
    c.check(mp->personal);
    ke_xml_personal_free(mp);
  }
}

// Recalculation of April 2025: fixed wage types become one-off payments.
class RecalcPersonal : public CopyPersonal {
 protected:
  // Belongs to the company, so tests change it but do not free it.
  l_xml2_el_personal *p = nullptr;

  void SetUp() override {
    CopyPersonal::SetUp();
    p = company.addEmployee(1, "Nach", "Nina");
    // Fixed wage types: 100 (company FL_AUTO_FIX "on") 3000.00, 200 ("off")
    // 400.00, 300 with amount 0, 100 ended before April, an hourly rate.
    ke_fixture_add_la2(p, "200", "400.00", nullptr, nullptr);
    // An amount of zero must not become a payment.
    ke_fixture_add_la2(p, "300", "0.00", nullptr, nullptr);
    // Runs out in March, so it is not in force in the recalculated April.
    ke_fixture_add_la2(p, "400", "500.00", "01.2025", "03.2025");
    // Has no amount but gets an hourly rate below, which makes it stay a fixed wage type instead
    // of becoming a payment.
    ke_fixture_add_la2(p, "500", nullptr, nullptr, nullptr);
    // Position 4 is wage type 500, since the fixture's own wage type 100 comes first, followed by
    // 200, 300 and 400.
    set_personal_files(&at_personal_files<l_xml2_el_personal_la2>(p->la2_list, 4)->std_satz, "15.50");
    set_personal_files(&at_personal_files<l_xml2_el_personal_la2>(p->la2_list, 4)->zuschlag, "25");
    ke_fixture_add_ufz(p, 2025, 3, std::string(31, '.').c_str());
    // April becomes entry 1 of the absence list, behind March; a test further down relies on this
    // position.
    ke_fixture_add_ufz(p, 2025, 4, std::string(30, '.').c_str());
    set_personal_files(&p->text_st, "Monatstext");
  }

  // Recalculates April from the files of May: new_mo stays 0, so the result lands in the folder of
  // 5/2025. Returns null when the copy fails.
  ke_xml_personal *recalc(const char *type, KeFixtureStack &st, bool cut = false) {
    CopyArgs args;
    args.mo = 4;
    args.year = 2025;
    args.doc_type = type;
    args.uml_erst = true;
    args.cut_calendar_days = cut;
    return copy(1, 2025, 5, args, st);
  }

  // Renders each payment as number:wage type=amount in list order, so one comparison covers
  // numbering, order and amounts.
  static std::vector<std::string> payments(const l_xml2_el_personal *q) {
    std::vector<std::string> out;
    for (xml2_list *n = q->ums_list; n; n = n->next) {
      auto *u = static_cast<l_xml2_el_personal_ums *>(n->v);
      out.push_back(text(u->seqnr) + ":" + u->la + "=" + u->betrag);
    }
    return out;
  }
};

TEST_F(RecalcPersonal, NewCalculationWholeMonth) {
  KeFixtureStack st;
  // Of the five fixed wage types, 100 and 200 become payments. 300 has amount 0, 400 ended in
  // March and 500 has only a rate. The payment 200=50.00 was in the source before and comes first.
  ke_xml_personal *mp = recalc("KE_PERSONAL_NEU", st);
  ASSERT_NE(mp, nullptr) << st.text();
  const l_xml2_el_personal *q = mp->personal;
  EXPECT_STREQ(mp->tev_xml2_main->type, "KE_PERSONAL_NEU");
  // The one-off payment of the source stays; all are numbered anew.
  EXPECT_EQ(payments(q),
            (std::vector<std::string>{"1:200=50.00", "2:100=3000.00", "3:200=400.00"}));
  // Only the month's absences and the hourly rates in force stay.
  EXPECT_EQ(ufz_months(q), (std::vector<std::string>{"4/2025"}));
  ASSERT_EQ(tev_xml2_el_list_count(q->la2_list), 1);
  auto *rate = at_personal_files<l_xml2_el_personal_la2>(q->la2_list, 0);
  EXPECT_STREQ(rate->la, "500");
  EXPECT_STREQ(rate->std_satz, "15.50");
  // The rate keeps the number it had as the fifth fixed wage type, unlike the payments, which are
  // numbered anew.
  EXPECT_STREQ(rate->seqnr, "5");
  // The supplement of 25 is dropped, although the rate itself stays.
  EXPECT_EQ(rate->zuschlag, nullptr);
  EXPECT_EQ(q->text_st, nullptr);
  EXPECT_EQ(q->is_del, nullptr);
  EXPECT_STREQ(q->fl_uml_erst, "on");
  EXPECT_EQ(incomplete, 0);
  // The file name carries the recalculated month.
  EXPECT_EQ(fs::path(dst).filename(), "0000010425pe.xml");
  ke_xml_personal_free(mp);
}

TEST_F(RecalcPersonal, NewCalculationCutBySocialInsuranceDays) {
  // The changed date reaches the source file because recalc() writes the period again before it
  // copies.
  set_personal_files(&p->adat, "15.04.2025");  // 15 social-insurance days in April
  KeFixtureStack st;
  ke_xml_personal *mp = recalc("KE_PERSONAL_NEU", st);
  ASSERT_NE(mp, nullptr) << st.text();
  // 3000 / 30 * 15 for the wage type with FL_AUTO_FIX; 200 keeps its amount.
  EXPECT_EQ(payments(mp->personal),
            (std::vector<std::string>{"1:200=50.00", "2:100=1500.00", "3:200=400.00"}));
  ke_xml_personal_free(mp);
}

TEST_F(RecalcPersonal, NewCalculationCutByCalendarDays) {
  std::string days(30, '.');
  // Each letter stands for one day of the month, so positions 0 to 9 are 1 to 10 April.
  for (int d = 0; d < 10; ++d) days[d] = 'o';  // 10 absence days
  set_personal_files(&at_personal_files<l_xml2_el_personal_ufz>(p->ufz_list, 1)->days, days.c_str());
  KeFixtureStack st;
  // The last argument switches to calendar days. The employee has no exit date here, so the
  // absences alone reduce the amount.
  ke_xml_personal *mp = recalc("KE_PERSONAL_NEU", st, true);
  ASSERT_NE(mp, nullptr) << st.text();
  // 3000 / 30 * (30 - 10); 200 (FL_AUTO_FIX "off") keeps its amount.
  EXPECT_EQ(payments(mp->personal),
            (std::vector<std::string>{"1:200=50.00", "2:100=2000.00", "3:200=400.00"}));
  ke_xml_personal_free(mp);
}

TEST_F(RecalcPersonal, BackCalculationAndDeletedEmployee) {
  set_personal_files(&p->is_del, "1");
  KeFixtureStack st;
  ke_xml_personal *mp = recalc("KE_PERSONAL_NACH", st);
  ASSERT_NE(mp, nullptr) << st.text();
  const l_xml2_el_personal *q = mp->personal;
  // Unlike the new calculation, the back calculation turns no fixed wage types into payments and
  // drops the source's payment as well.
  EXPECT_EQ(q->ums_list, nullptr);
  EXPECT_EQ(q->ufz_list, nullptr);
  EXPECT_EQ(q->erst_list, nullptr);
  // A deleted employee has no days in the month, yet the recalculated file itself is not marked as
  // deleted.
  EXPECT_STREQ(q->st_tage, "0");
  EXPECT_STREQ(q->sv_tage, "0");
  EXPECT_EQ(q->is_del, nullptr);
  // The name reads as number 000001, month 04 and year 25. The ending is pa for KE_PERSONAL_NACH,
  // pe for KE_PERSONAL_NEU and pl for KE_PERSONAL_LSUM.
  EXPECT_EQ(fs::path(dst).filename(), "0000010425pa.xml");
  ke_xml_personal_free(mp);

  mp = recalc("KE_PERSONAL_NEU", st);
  ASSERT_NE(mp, nullptr) << st.text();
  EXPECT_STREQ(mp->personal->st_tage, "0");
  EXPECT_STREQ(mp->personal->sv_tage, "0");
  EXPECT_EQ(mp->personal->is_del, nullptr);
  ke_xml_personal_free(mp);
}

TEST_F(RecalcPersonal, DatesAndWageSums) {
  // Calls copy() directly, because recalc() has no parameters for the two dates.
  CopyArgs args;
  args.mo = 4;
  args.year = 2025;
  args.doc_type = "KE_PERSONAL_NEU";
  args.edat = "01.02.2025";
  args.adat = "30.04.2025";
  KeFixtureStack st;
  ke_xml_personal *mp = copy(1, 2025, 5, args, st);
  ASSERT_NE(mp, nullptr) << st.text();
  EXPECT_STREQ(mp->personal->edat, "01.02.2025");
  EXPECT_STREQ(mp->personal->adat, "30.04.2025");
  ke_xml_personal_free(mp);

  // The dates stay set in the arguments, so the null edat below shows that this document type
  // ignores them.
  args.doc_type = "KE_PERSONAL_LSUM";
  mp = copy(1, 2025, 5, args, st);
  ASSERT_NE(mp, nullptr) << st.text();
  EXPECT_STREQ(mp->tev_xml2_main->type, "KE_PERSONAL_LSUM");
  const l_xml2_el_personal *q = mp->personal;
  EXPECT_STREQ(q->pnr, "1");
  EXPECT_STREQ(q->name, "Nach");
  EXPECT_STREQ(q->vname, "Nina");
  EXPECT_EQ(q->lsum, nullptr) << "an empty record is not written";
  EXPECT_EQ(q->edat, nullptr) << "only number and names are kept";
  EXPECT_EQ(q->la2_list, nullptr);
  EXPECT_EQ(fs::path(dst).filename(), "0000010425pl.xml");
  ke_xml_personal_free(mp);
}

TEST_F(RecalcPersonal, FailuresLeaveTheTargetUntouched) {
  // Without an entry date the social-insurance days cannot be counted.
  set_personal_files(&p->edat, nullptr);
  KeFixtureStack st;
  // recalc() returns null here because the copy failed, not because the parsing did; the stack
  // names the step.
  EXPECT_EQ(recalc("KE_PERSONAL_NEU", st), nullptr);
  EXPECT_NE(st.text().find("mx_ufz_sv_tage3() fails"), std::string::npos) << st.text();
  // The source was read, but the copy stopped before it was finished.
  EXPECT_EQ(incomplete, 1);
  // The failure comes before the write, so not even a partial file exists under the target name.
  EXPECT_FALSE(fs::exists(dst));

  KeFixtureStack st2;
  // Set back because the failed recalculation left it at 1, which would hide that this call does
  // not touch it.
  incomplete = -1;
  EXPECT_EQ(copyPersonalXML(owner.dir().file("missing.xml").c_str(), dst.c_str(), company.fkn(),
                            3, 3, 2025, nullptr, -1.0, nullptr, &incomplete, nullptr, nullptr,
                            false, false, false, nullptr, nullptr, nullptr, false, st2),
            1);
  EXPECT_NE(st2.text().find("commonParseXML() fails"), std::string::npos);
  EXPECT_EQ(incomplete, -1) << "the source was never read";

  // A target folder that does not exist.
  set_personal_files(&p->edat, "01.01.2020");
  KeFixtureStack st3;
  // The copies below bypass copy(), so the period has to be written here to get the restored entry
  // date into the source. The missing folder is then the only cause of failure.
  ASSERT_EQ(company.writePeriod(*owner.spool(), 2025, 5, st3), 0);
  const std::string src =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, periodDir(2025, 5).c_str());
  EXPECT_EQ(copyPersonalXML(src.c_str(), owner.dir().file("no/dir/x.xml").c_str(), company.fkn(),
                            6, 6, 2025, nullptr, -1.0, nullptr, &incomplete, nullptr, nullptr,
                            false, false, false, nullptr, nullptr, nullptr, false, st3),
            1);
  EXPECT_NE(st3.text().find("commonWriteXML() fails"), std::string::npos);
  // Reading succeeded and writing did not, which leaves the flag at 1 as in the first case.
  EXPECT_EQ(incomplete, 1);
}

TEST(RetirementAge, StandIn) {
  // The age is taken on the first of the month. Born on 01.03.1946, an employee is 65 at the start
  // of March 2011 and counts; born on 15.03.1946, only from April. The limit rises with the birth
  // year: 65 years and 4 months for 1950, 66 for 1958 and 67 for 1964. A null or empty birth date
  // gives 0.
  const struct {
    const char *gdat;
    int year, mo, expected;
  } cases[] = {
      {nullptr, 2025, 1, 0},         {"", 2025, 1, 0},
      {"01.01.1950", 2015, 5, 1},    // 65 years 4 months reached
      {"01.01.1950", 2015, 4, 0},    // 65 years 3 months
      {"15.03.1946", 2011, 3, 0},    // 64 years 11 months at the start of March
      {"15.03.1946", 2011, 4, 1},    // 65 years at the start of April
      {"01.03.1946", 2011, 3, 1},    // 65 years at the start of March
      {"01.01.1964", 2031, 1, 1},    // 67
      {"01.01.1964", 2030, 12, 0},
      {"01.01.1958", 2024, 1, 1},    // 66
  };
  for (const auto &c : cases)
    EXPECT_EQ(ke_xml_k_alter_text(c.gdat, c.year, c.mo), c.expected) << text(c.gdat);
}

}  // namespace
