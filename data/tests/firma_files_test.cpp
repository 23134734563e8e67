// Company files: the write marker, names, defaults of a new company, the copy
// into a new period with its yearly conversions, and the previous period.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "firma_files.h"
#include "globals_company.h"
#include "ke_fixture_company.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_bg.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal_lists.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tevqKesaSpool.h"

namespace fs = std::filesystem;

namespace {

void set(char **field, const char *value) { ke_fixture_set(field, value); }

// Keeps list order, so comparing the result with a vector checks membership and order at once.
// Each id must be non-null, since it is turned into a std::string.
std::vector<std::string> hign_ids(const l_xml2_el_firma *f) {
  std::vector<std::string> ids;
  for (xml2_list *n = f->hign_list; n; n = n->next)
    ids.push_back(static_cast<l_xml2_el_hign *>(n->v)->id);
  return ids;
}

// Item i counted from 0, or null when the list is shorter: at(list, 2) on two nodes steps past the
// end and returns null. The list stores untyped pointers, so the caller must name the record type
// that is really in it.
template <typename T>
T *at(xml2_list *list, int i) {
  while (i-- > 0 && list) list = list->next;
  return list ? static_cast<T *>(list->v) : nullptr;
}

// Follows the marker through a round trip: present in the raw file, null in the record after
// saving and null again after parsing. No company key is added here, so the file can be searched
// as plain text.
TEST(FirmaFile, MarkerOnlyInTheWrittenFile) {
  KeFixtureGlobals globals;
  KeTempDir dir;
  KeFixtureCompany company(4711, "Test GmbH");
  const std::string path = dir.file("000000f.xml");
  KeFixtureStack st;
  ASSERT_EQ(saveFirmaXML(company.firma(), path.c_str(), 4711, st), 0) << st.text();
  // The caller's record must come back from saving without the marker, although the file has it.
  EXPECT_EQ(company.firma()->fl_plenk, nullptr);
  const std::string raw = ke_read_file(path);
  EXPECT_NE(raw.find("<FL_PLENK>KE-455</FL_PLENK>"), std::string::npos);
  EXPECT_NE(raw.find("TYPE=\"KE_FIRMA\""), std::string::npos);

  ke_xml_firma *mp = parseFirma(path.c_str(), 4711, st);
  ASSERT_NE(mp, nullptr) << st.text();
  ASSERT_NE(mp->firma, nullptr);
  EXPECT_EQ(mp->firma->fl_plenk, nullptr);
  EXPECT_STREQ(mp->firma->firma, "Test GmbH");
  EXPECT_STREQ(mp->tev_xml2_main->type, "KE_FIRMA");
  EXPECT_STREQ(mp->tev_xml2_main->module, "ke");
  // The parsed document belongs to the caller and is freed here; the name returned by
  // firmaNameXML() below is const and is not freed.
  ke_xml_firma_free(mp);

  const char *name = firmaNameXML(path.c_str(), 4711, st);
  ASSERT_NE(name, nullptr) << st.text();
  EXPECT_STREQ(name, "Test GmbH");

  // A company record without a name gives an empty name.
  set(&company.firma()->firma, nullptr);
  // Writes over the same path, so the next read has to deliver the new content and not the name
  // found before.
  ASSERT_EQ(saveFirmaXML(company.firma(), path.c_str(), 4711, st), 0) << st.text();
  name = firmaNameXML(path.c_str(), 4711, st);
  // Null stands for a failed read, so a nameless company must give a non-null result to be told
  // apart from it.
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "");
}

TEST(FirmaFile, EncipheredWithTheCompanyKeyAndFailures) {
  KeFixtureGlobals globals;
  globals.addCompanyKey(4711);
  KeTempDir dir;
  KeFixtureCompany company(4711, "Geheim AG");
  const std::string path = dir.file("000000f.xml");
  KeFixtureStack st;
  ASSERT_EQ(saveFirmaXML(company.firma(), path.c_str(), 4711, st), 0) << st.text();
  // With a key added for 4711 the name must not appear in the raw bytes, while reading with the
  // same company number still finds it.
  EXPECT_EQ(ke_read_file(path).find("Geheim AG"), std::string::npos);
  const char *name = firmaNameXML(path.c_str(), 4711, st);
  ASSERT_NE(name, nullptr) << st.text();
  EXPECT_STREQ(name, "Geheim AG");

  // A fresh stack for each failure, so messages left by an earlier case cannot satisfy the
  // searches.
  KeFixtureStack st2;
  EXPECT_EQ(firmaNameXML(dir.file("missing.xml").c_str(), 4711, st2), nullptr);
  // Both layers leave their message: the parser that failed and the caller that passed the failure
  // on.
  EXPECT_NE(st2.text().find("parseFirma() fails"), std::string::npos) << st2.text();
  EXPECT_NE(st2.text().find("commonParseXML() fails"), std::string::npos) << st2.text();

  // A document without its company record is an error, not a stop.
  KeFixtureStack st3;
  ke_write_file(dir.file("empty.xml"),
                "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                "<TEV_XML2_MAIN TYPE=\"KE_FIRMA\"></TEV_XML2_MAIN>\n");
  EXPECT_EQ(firmaNameXML(dir.file("empty.xml").c_str(), 1, st3), nullptr);
  EXPECT_EQ(copyFirma(dir.file("empty.xml").c_str(), dir.file("out.xml").c_str(), 1, 2, 2025,
                      nullptr, st3),
            1);
  // The source is rejected before anything is written, so no target file may appear.
  EXPECT_FALSE(fs::exists(dir.file("out.xml")));

  KeFixtureStack st4;
  // The directory does not exist, so the write itself fails. The marker must be gone from the
  // record on this path as well.
  EXPECT_EQ(saveFirmaXML(company.firma(), dir.file("no/dir/f.xml").c_str(), 4711, st4), 1);
  EXPECT_NE(st4.text().find("commonWriteXML() fails"), std::string::npos);
  EXPECT_EQ(company.firma()->fl_plenk, nullptr);
}

// Attribute bits of default wage types.
constexpr unsigned long long B13 = 1ull << 13, B26 = 1ull << 26, B31 = 1ull << 31,
                             B32 = 1ull << 32, B39 = 1ull << 39, B44 = 1ull << 44,
                             NETTOABZUG = 0x8;

// Appends one default wage type to the list, which then holds the record. The attribute bits are
// stored as decimal text: B26 alone becomes "67108864", and B26 | B13 becomes "67117056". Without
// base_la that field is set to null.
void add_def(ke_xml_def_la *d, const char *la, const char *name, unsigned long long attr,
             const char *base_la = nullptr) {
  auto *p = static_cast<l_xml2_el_firma_la_def *>(l_xml2_el_firma_la_def_new(nullptr, nullptr));
  set(&p->la, la);
  set(&p->name, name);
  set(&p->attr_val, std::to_string(attr).c_str());
  set(&p->base_la, base_la);
  tev_xml2_el_list_append(&d->la_list, p);
}

TEST(FirmaNewDefault, DefaultsAndWageTypesFromTheDefaultList) {
  auto *d = static_cast<ke_xml_def_la *>(ke_xml_def_la_new(nullptr, nullptr));
  add_def(d, "100", "Gehalt", B26 | B44 | B31);
  add_def(d, "101", "Nicht vorbelegt", B44);  // no bit 26: no company wage type
  add_def(d, "102", "Basis", B32);
  add_def(d, "103", "Auf Basis", B26 | B13, "102");  // base has bit 32
  add_def(d, "104", "Abzug", B26 | B39 | NETTOABZUG);
  add_def(d, "105", "Auf fremder Basis", B26 | B13, "101");  // base without bit 32
  add_def(d, "106", "Ohne Attribute", 0);
  // Built by hand because add_def() always writes an attribute value. Type 106 has the text "0"
  // and this one has no text at all; neither may become a company wage type.
  auto *nd = static_cast<l_xml2_el_firma_la_def *>(l_xml2_el_firma_la_def_new(nullptr, nullptr));
  set(&nd->la, "107");
  set(&nd->name, "Ohne ATTR_VAL");
  tev_xml2_el_list_append(&d->la_list, nd);

  l_xml2_el_firma *f = firmaNewDefault(d);
  EXPECT_STREQ(f->werktage, ".....  ");
  EXPECT_STREQ(f->kz_uml, "1");
  EXPECT_STREQ(f->fl_uml_insolvenz, "on");
  EXPECT_STREQ(f->fl_kug_kv_freiw_pfl, "off");
  EXPECT_STREQ(f->fl_sepa, "on");
  EXPECT_STREQ(f->fl_eau_archivieren, "on");
  EXPECT_EQ(f->fkn, nullptr);
  EXPECT_EQ(f->kk_list, nullptr);
  ASSERT_EQ(tev_xml2_el_list_count(f->psgrp_list), 1);
  auto *grp = at<l_xml2_el_psgrp>(f->psgrp_list, 0);
  EXPECT_STREQ(grp->nr, "001");
  EXPECT_STREQ(grp->name, "Allgemein");
  ASSERT_EQ(tev_xml2_el_list_count(grp->user_list), 1);
  EXPECT_STREQ(at<l_xml2_el_psgrp_user>(grp->user_list, 0)->name, "ke");

  // Bit 26 entries in reverse order: 105, 104, 103, 100.
  ASSERT_EQ(tev_xml2_el_list_count(f->la_list), 4);
  const char *order[] = {"105", "104", "103", "100"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(at<l_xml2_el_firma_la>(f->la_list, i)->la, order[i]);

  // The reversal puts definition 100, the first one added, at index 3; the lookups at 2, 1 and 0
  // below count back to 103, 104 and 105 in the same way.
  auto *la100 = at<l_xml2_el_firma_la>(f->la_list, 3);
  EXPECT_STREQ(la100->name, "Gehalt");
  EXPECT_STREQ(la100->fl_inaktiv, "off");
  EXPECT_STREQ(la100->fl_disable_kost_ebb, "off");
  // Type 100 has bits 31 and 44 besides 26, and 103 has neither: compare "on" here with "off" for
  // fl_sort_basic and null for fl_u1_erst there.
  EXPECT_STREQ(la100->fl_sort_basic, "on");
  EXPECT_STREQ(la100->fl_u1_erst, "on");
  EXPECT_EQ(la100->fl_auto_fix, nullptr);
  EXPECT_STREQ(la100->fl_bv_erst, "on");
  EXPECT_STREQ(la100->fl_bg, "on");
  EXPECT_STREQ(la100->kz_pf, "1");
  // The bits are turned into single fields; the raw value is not carried into the company's wage
  // type.
  EXPECT_EQ(la100->attr_val, nullptr);

  // Base 102 lacks bit 26 and so is no company wage type itself. The base must therefore be looked
  // up in the default list, not in the company's own list.
  auto *la103 = at<l_xml2_el_firma_la>(f->la_list, 2);
  EXPECT_STREQ(la103->fl_auto_fix, "on") << "base wage type 102 has bit 32";
  EXPECT_STREQ(la103->fl_sort_basic, "off");
  EXPECT_EQ(la103->fl_u1_erst, nullptr);

  auto *la104 = at<l_xml2_el_firma_la>(f->la_list, 1);
  EXPECT_EQ(la104->kz_pf, nullptr) << "bit 39";
  EXPECT_EQ(la104->fl_bg, nullptr) << "a net deduction is no gross pay";
  EXPECT_EQ(la104->fl_bv_erst, nullptr);

  // Bit 13 and an existing base are not enough: 101 has bit 44 but not bit 32, so the field stays
  // null.
  auto *la105 = at<l_xml2_el_firma_la>(f->la_list, 0);
  EXPECT_EQ(la105->fl_auto_fix, nullptr);

  // Without the default list the base rule does not apply.
  auto *d103 = at<l_xml2_el_firma_la_def>(d->la_list, 3);
  l_xml2_el_firma_la *alone = firmaNewDefaultLa(nullptr, d103);
  EXPECT_EQ(alone->fl_auto_fix, nullptr);
  l_xml2_el_firma_la_free(alone);
  // The same definition as in the call before, now with the list in which 102 can be found, so the
  // list alone makes the difference.
  l_xml2_el_firma_la *with = firmaNewDefaultLa(d, d103);
  EXPECT_STREQ(with->fl_auto_fix, "on");
  l_xml2_el_firma_la_free(with);

  l_xml2_el_firma_free(f);
  ke_xml_def_la_free(d);

  // A null default list is allowed and gives a company without wage types.
  l_xml2_el_firma *plain = firmaNewDefault(nullptr);
  EXPECT_EQ(plain->la_list, nullptr);
  l_xml2_el_firma_free(plain);
}

// Copies the fixture company (written into December of the year before or
// the month before) into (year, mo) and reads the copy back.
class CopyFirma : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the globals outlive the spool
  // owner and the company.
  KeFixtureGlobals globals;
  KeFixtureOwner owner;
  KeFixtureCompany company{185330, "Bau GmbH"};

  void SetUp() override { globals.addCompanyKey(company.fkn(), "Bau GmbH"); }

  // The caller frees the returned record and must check it for null. The checks are EXPECT_
  // because ASSERT_ macros return without a value and cannot be used in a function that returns
  // one.
  ke_xml_firma *copy(int year, int mo) {
    KeFixtureStack st;
    // Only January goes back a year: copy(2025, 1) reads 2024/12, while copy(2025, 13) reads
    // 2025/12.
    const int src_year = mo == 1 ? year - 1 : year;
    const int src_mo = mo == 1 ? 12 : mo - 1;
    // The source is written anew from the company record on each call. A copy into 2011/2 reads
    // the period that a copy into 2011/1 has just filled, and without this it would start from
    // converted values.
    EXPECT_EQ(company.writePeriod(*owner.spool(), src_year, src_mo, st), 0) << st.text();
    const std::string src = tevqKesaSpool::fileName(
        SPOOL_FT_FIRMA, 0, 0, 0, owner.spool()->dirName(company.fkn(), src_year, src_mo));
    const std::string dst_dir = owner.spool()->dirName(company.fkn(), year, mo);
    // The target directory has to exist before the copy, as writing into a missing one fails.
    EXPECT_EQ(owner.spool()->mkdir(dst_dir.c_str(), st), 0);
    const std::string dst = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dst_dir.c_str());
    // copyFirma() takes the month before the year, the reverse of copy() and dirName().
    EXPECT_EQ(copyFirma(src.c_str(), dst.c_str(), company.fkn(), mo, year, owner.spool(), st), 0)
        << st.text();
    ke_xml_firma *mp = parseFirma(dst.c_str(), company.fkn(), st);
    EXPECT_NE(mp, nullptr) << st.text();
    return mp;
  }
};

TEST_F(CopyFirma, EveryMonthClearsOneOffValues) {
  // One ordinary month and one above twelve; both have their source in the same year.
  for (int mo : {2, 13}) {
    ke_xml_firma *mp = copy(2025, mo);
    ASSERT_NE(mp, nullptr);
    const l_xml2_el_firma *f = mp->firma;
    EXPECT_EQ(f->text_u, nullptr);
    // The monthly text survives, in contrast to text_u, which is cleared.
    EXPECT_STREQ(f->text_st, "Monatlicher Text");
    for (xml2_list *n = f->kk_list; n; n = n->next) {
      auto *kk = static_cast<l_xml2_el_firma_kk *>(n->v);
      EXPECT_STREQ(kk->fl_zmv_bm, "off");
      EXPECT_EQ(kk->kunde_quellmarc_dorvin_is_imp, nullptr);
      EXPECT_EQ(kk->kunde_quellmarc_dorvin_is_cr, nullptr);
    }
    for (xml2_list *n = f->la_list; n; n = n->next)
      EXPECT_EQ(static_cast<l_xml2_el_firma_la *>(n->v)->cr_mo, nullptr);
    // Not January: carry-forward values and every ignored notice stay.
    ASSERT_NE(f->vw, nullptr);
    EXPECT_STREQ(f->vw->sum_lst, "123.45");
    EXPECT_EQ(hign_ids(f), (std::vector<std::string>{"7", "120", "121", "300"}));
    ke_xml_firma_free(mp);
  }
}

TEST_F(CopyFirma, JanuaryDropsCarryForwardAndNotices120And121) {
  ke_xml_firma *mp = copy(2025, 1);
  ASSERT_NE(mp, nullptr);
  // The whole carry-forward record goes, not just its sums.
  EXPECT_EQ(mp->firma->vw, nullptr);
  // The source list is 7, 120, 121, 300; the ids that remain keep their order.
  EXPECT_EQ(hign_ids(mp->firma), (std::vector<std::string>{"7", "300"}));
  EXPECT_EQ(mp->firma->text_u, nullptr);
  ke_xml_firma_free(mp);
}

// One company record is given a candidate for each conversion and then copied into several
// periods. The rows pair a period that converts with others that must not, so a conversion that
// also ran in a neighbouring month or a later year would show up.
TEST_F(CopyFirma, YearlyConversions) {
  l_xml2_el_firma *f = company.firma();
  // Health insurers of the conversions of 2011 and 2020.
  set(&at<l_xml2_el_firma_kk>(f->kk_list, 0)->bn, "85100670");
  set(&at<l_xml2_el_firma_kk>(f->kk_list, 1)->bn, "15035218");
  // Wage types 132 to 134; (185330, 133) keeps its value.
  for (const char *la : {"132", "133", "134"}) {
    // These land at indexes 2 to 4, behind the two wage types of the fixture company; the checks
    // below rely on that. They start as "off" so that a conversion to "on" is visible.
    auto *pla = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
    set(&pla->la, la);
    set(&pla->fl_bg, "off");
    tev_xml2_el_list_append(&f->la_list, pla);
  }
  set(&f->fkn, "185332");  // exception only for 133
  // Accident insurers, one of them of the 2013 merger.
  for (const char *bn : {"29036720", "99999999"}) {
    auto *bg = static_cast<l_xml2_el_firma_bg2 *>(l_xml2_el_firma_bg2_new(nullptr, nullptr));
    set(&bg->nr, bn[0] == '2' ? "1" : "2");
    set(&bg->bn, bn);
    // The phone number is set so that the check for null later can tell a replaced address from
    // one whose fields were merely overwritten.
    bg->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
    set(&bg->adr->name, "Alte BG");
    set(&bg->adr->tel, "0123");
    tev_xml2_el_list_append(&f->bg2_list, bg);
  }
  // Pension institutions, one without company number.
  for (const char *bn : {"12345678", ""}) {
    // Two institutions go in, so a count of 1 after the copy into 2009/1 means that one was
    // dropped.
    auto *bv = static_cast<l_xml2_el_firma_bv *>(l_xml2_el_firma_bv_new(nullptr, nullptr));
    set(&bv->nr, bn[0] ? "1" : "2");
    set(&bv->bn, bn[0] ? bn : nullptr);
    tev_xml2_el_list_append(&f->bv_list, bv);
  }
  set(&f->fl_uml_insolvenz, "off");

  // One row: the target period, then the values the copy must have. Each starting value is the one
  // seen in the rows without a conversion, for example "off" for insolvenz.
  struct Expect {
    int year, mo;
    const char *kk0, *kk1;
    const char *bg_132, *bg_133, *bg_134;
    const char *bg2_bn;
    int bv_count;
    const char *insolvenz;
  };
  // Trace for {2013, 1}: the source is 2012/12, wage types 132 and 134 turn from "off" to "on",
  // 133 stays "off", and insurer 29036720 becomes 14066582. In {2014, 1} all of these are back at
  // their starting values. The change of the second health insurer belongs to February 2020, not
  // to a January.
  const Expect cases[] = {
      {2009, 1, "85100670", "15035218", "off", "off", "off", "29036720", 1, "on"},
      {2009, 2, "85100670", "15035218", "off", "off", "off", "29036720", 2, "off"},
      {2011, 1, "87880235", "15035218", "off", "off", "off", "29036720", 2, "off"},
      {2011, 2, "85100670", "15035218", "off", "off", "off", "29036720", 2, "off"},
      {2013, 1, "85100670", "15035218", "on", "off", "on", "14066582", 2, "off"},
      {2014, 1, "85100670", "15035218", "off", "off", "off", "29036720", 2, "off"},
      {2020, 2, "85100670", "48698890", "off", "off", "off", "29036720", 2, "off"},
      {2020, 3, "85100670", "15035218", "off", "off", "off", "29036720", 2, "off"},
  };
  for (const Expect &e : cases) {
    // Adds the target period, such as "2/2020", to the message of any check that fails in this
    // round.
    SCOPED_TRACE(std::to_string(e.mo) + "/" + std::to_string(e.year));
    ke_xml_firma *mp = copy(e.year, e.mo);
    ASSERT_NE(mp, nullptr);
    const l_xml2_el_firma *c = mp->firma;
    EXPECT_STREQ(at<l_xml2_el_firma_kk>(c->kk_list, 0)->bn, e.kk0);
    EXPECT_STREQ(at<l_xml2_el_firma_kk>(c->kk_list, 1)->bn, e.kk1);
    EXPECT_STREQ(at<l_xml2_el_firma_la>(c->la_list, 2)->fl_bg, e.bg_132);
    EXPECT_STREQ(at<l_xml2_el_firma_la>(c->la_list, 3)->fl_bg, e.bg_133);
    EXPECT_STREQ(at<l_xml2_el_firma_la>(c->la_list, 4)->fl_bg, e.bg_134);
    auto *bg = at<l_xml2_el_firma_bg2>(c->bg2_list, 0);
    EXPECT_STREQ(bg->bn, e.bg2_bn);
    // The new address is expected only where the number has changed as well.
    if (std::string(e.bg2_bn) == "14066582") {
      EXPECT_STREQ(bg->adr->name, "BG Bau");
      EXPECT_STREQ(bg->adr->str, "Hildegardstr. 29/30");
      EXPECT_STREQ(bg->adr->plz, "10715");
      EXPECT_STREQ(bg->adr->ort, "Berlin");
      EXPECT_EQ(bg->adr->tel, nullptr) << "the old address is replaced";
    }
    // The second insurer takes no part in the merger and keeps its number in each row.
    EXPECT_STREQ(at<l_xml2_el_firma_bg2>(c->bg2_list, 1)->bn, "99999999");
    EXPECT_EQ(tev_xml2_el_list_count(c->bv_list), e.bv_count);
    EXPECT_STREQ(c->fl_uml_insolvenz, e.insolvenz);
    ke_xml_firma_free(mp);
  }
}

TEST_F(CopyFirma, FailureLeavesTheTargetUntouched) {
  KeFixtureStack st;
  const std::string dst = owner.dir().file("target.xml");
  // Known content in the target, so that a copy which opened or emptied the file before reading
  // its source would be noticed.
  ke_write_file(dst, "old");
  EXPECT_EQ(copyFirma(owner.dir().file("missing.xml").c_str(), dst.c_str(), company.fkn(), 1,
                      2025, nullptr, st),
            1);
  EXPECT_NE(st.text().find("commonParseXML() fails"), std::string::npos);
  EXPECT_EQ(ke_read_file(dst), "old");

  KeFixtureStack st2;
  // Here the source is good and the target directory is missing, so the failure has to come from
  // writing.
  ASSERT_EQ(company.writePeriod(*owner.spool(), 2025, 1, st2), 0) << st2.text();
  const std::string src =
      tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, owner.spool()->dirName(company.fkn(), 2025, 1));
  EXPECT_EQ(copyFirma(src.c_str(), owner.dir().file("no/dir/f.xml").c_str(), company.fkn(), 2,
                      2025, nullptr, st2),
            1);
  EXPECT_NE(st2.text().find("commonWriteXML() fails"), std::string::npos);
}

// Two rules are checked. From January the highest existing month of the year before is taken, and
// gaps do not matter. From a later month only the month directly before it counts, and if that is
// missing there is no previous period.
TEST(FirmaPrevPeriod, MissingMonthsAndMonthsAboveTwelve) {
  KeFixtureOwner owner;
  const tevqKesaSpool &spool = *owner.spool();
  // An empty directory is enough for a period to count as existing; no files are needed.
  auto make = [&](int year, int mo) { fs::create_directories(spool.dirName(7, year, mo)); };
  // Turns a null path into "-" so that results compare as strings, and copies the path before the
  // next call.
  auto prev = [&](int year, int mo, bool *none) {
    owner.setCurrent(7, year, mo);
    const char *p = getPrevZRPath(&owner, none);
    return p ? std::string(p) : std::string("-");
  };
  bool none = true;
  // Nothing there.
  EXPECT_EQ(prev(2025, 1, &none), "-");
  EXPECT_TRUE(none);
  EXPECT_EQ(prev(2025, 3, &none), "-");
  EXPECT_TRUE(none);

  make(2024, 12);
  EXPECT_EQ(prev(2025, 1, &none), spool.dirName(7, 2024, 12));
  EXPECT_FALSE(none);
  // Month 13 now wins over 12, so the search for January does not stop at December.
  make(2024, 13);
  EXPECT_EQ(prev(2025, 1, &none), spool.dirName(7, 2024, 13));
  make(2024, 30);
  make(2024, 15);  // 14 missing: the highest existing month wins
  EXPECT_EQ(prev(2025, 1, &none), spool.dirName(7, 2024, 30));
  // Within a year it is month minus one, even though 2024/30 exists by now.
  EXPECT_EQ(prev(2024, 13, &none), spool.dirName(7, 2024, 12));
  EXPECT_EQ(prev(2024, 14, &none), spool.dirName(7, 2024, 13));
  EXPECT_EQ(prev(2024, 15, &none), "-") << "month 14 is missing: no older month is taken";
  EXPECT_TRUE(none);
  // Closing the gap is all it takes for month 15 to find its predecessor.
  make(2024, 14);
  EXPECT_EQ(prev(2024, 15, &none), spool.dirName(7, 2024, 14));

  make(2025, 2);
  EXPECT_EQ(prev(2025, 3, &none), spool.dirName(7, 2025, 2));
  EXPECT_FALSE(none);
  EXPECT_EQ(prev(2025, 5, &none), "-") << "April is missing: no older month is taken";
  EXPECT_TRUE(none);
  // A company without periods.
  owner.setCurrent(8, 2025, 1);
  // The flag pointer may be null. Company 8 must not pick up the directories made for company 7.
  EXPECT_EQ(getPrevZRPath(&owner, nullptr), nullptr);
}

// Known codes map to themselves, 11 and 15 fall back to 10, and the other values tried, a negative
// one among them, give 0.
TEST(FirmaNavCode, Table) {
  const int valid[] = {10, 14, 12, 41, 43, 42, 44, 59, 13, 60, 62,
                       80, 70, 86, 87, 98, 89, 90, 61, 81, 83, 82, 45};
  for (int c : valid) EXPECT_EQ(firmaNavCode(c), c) << c;
  EXPECT_EQ(firmaNavCode(11), 10);
  EXPECT_EQ(firmaNavCode(15), 10);
  for (int c : {0, 1, 16, 46, 99, -10}) EXPECT_EQ(firmaNavCode(c), 0) << c;
}

}  // namespace
