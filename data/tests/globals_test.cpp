#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common_settings.h"
#include "dc2_iban.h"
#include "dc2_iban_banks.h"
#include "data_access_fixture.h"
#include "globals.h"
#include "ke_xml_angtt.h"
#include "globals_company.h"
#include "globals_rules.h"
#include "ke_tempdir.h"
#include "mx_misc_kk2_xgen.h"
#include "tev_prof.h"
#include "tev_xml2_cel.h"

namespace {

int count_lines(const char *path) {
  std::ifstream in(path);
  std::string line;
  int n = 0;
  while (std::getline(in, line))
    if (!line.empty() && line != "\r") ++n;
  return n;
}

std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

class GlobalsLoad : public ::testing::Test {
 protected:
  void TearDown() override { commonSettingsReset(); }
  TestStack st;
};

TEST_F(GlobalsLoad, FreeingTheRecordFreesLoadedActivityKeys) {
  Globals *g = loadGlobals(KE_REFERENCE_DIR, KE_REFERENCE_DIR, st.s, 0, false);
  ASSERT_NE(g, nullptr) << st.text();
  // Loaded on first use by the activity-key window; the leak checker sees it
  // if freeing the reference data forgets it.
  g->angtt = static_cast<ke_xml_angtt *>(ke_xml_angtt_new(nullptr, nullptr));
  EXPECT_EQ(freeGlobals(g), 0);
}

TEST_F(GlobalsLoad, LoadsTheBankDirectoryAndTheReferenceTables) {
  Globals *g = loadGlobals(KE_REFERENCE_DIR, KE_REFERENCE_DIR, st.s, 0, false);
  ASSERT_NE(g, nullptr) << st.text();
  EXPECT_EQ(st.count(), 0);
  EXPECT_TRUE(g->cs && g->cs_wr && g->cs_rd);
  EXPECT_EQ(g->keyring, nullptr);
  EXPECT_EQ(g->user, nullptr);
  EXPECT_EQ(g->famt, nullptr);
  EXPECT_EQ(g->angtt, nullptr);
  EXPECT_EQ(g->flags, 0u);

  // Every record of the Bundesbank file is in the directory.
  ASSERT_NE(g->banken, nullptr);
  EXPECT_EQ(tev_xml2_el_list_count(g->banken->bank_list), count_lines(KE_BLZ_FILE));
  const tev_xml2_cel_bank *b = tev_xml2_cel_banken_lookup(g->banken, "10000000", 0);
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(b->bank, "Bundesbank, Berlin");
  EXPECT_STREQ(b->bic, "MARKDEF1100");
  EXPECT_STREQ(b->berechnmtd, "09");
  EXPECT_EQ(tev_xml2_cel_banken_lookup(g->banken, "PBNKDEFF", 1),
            tev_xml2_cel_banken_lookup(g->banken, "10010010", 0));

  ASSERT_TRUE(g->skr03 && g->skr04);
  EXPECT_STREQ(g->skr03->name_kurz, "SKR03");
  ASSERT_NE(tev_xml2_cel_skr_konten_lookup(g->skr04, 1000), nullptr);
  EXPECT_STREQ(tev_xml2_cel_skr_konten_lookup(g->skr04, 1000)->konto, "6020");

  ASSERT_NE(g->plz, nullptr);
  EXPECT_EQ(tev_xml2_el_list_count(g->plz->plz_list), 8);
  ASSERT_NE(g->def_la, nullptr);
  auto *dl = static_cast<ke_xml_def_la *>(g->def_la->v);
  EXPECT_GE(tev_xml2_el_list_count(dl->la_list), 5);
  ASSERT_NE(dl->tev_xml2_main, nullptr);
  EXPECT_NE(std::string(dl->tev_xml2_main->creator).find("Stand-in"), std::string::npos);

  // The insurer lists come sorted.
  ASSERT_TRUE(g->kk2_main && g->bg_main && g->bv_main);
  xml2_list *kk = *ke_globals_table_list(g->kk2_main, ke_globals_kk.desc);
  // The two published insurers and the three stand-ins, by company number.
  ASSERT_EQ(tev_xml2_el_list_count(kk), 5);
  EXPECT_EQ(static_cast<mx_misc_kk2 *>(kk->v)->bn, 15027365);
  EXPECT_EQ(static_cast<mx_misc_kk2 *>(kk->next->v)->bn, 98000006);
  EXPECT_EQ(static_cast<mx_misc_kk2 *>(kk->next->next->v)->bn, 99999901);
  EXPECT_EQ(static_cast<mx_misc_kk2 *>(kk->next->next->next->next->v)->bn, 99999903);

  ASSERT_EQ(globalsLoadFamt(g, KE_REFERENCE_DIR, st.s), 0) << st.text();
  ASSERT_NE(g->famt, nullptr);
  EXPECT_EQ(tev_xml2_el_list_count(g->famt->f_list), 3);
  auto *fa = static_cast<ke_xml_famt_el *>(g->famt->f_list->v);
  ASSERT_NE(fa->adr, nullptr);
  EXPECT_STREQ(fa->adr->ort, "Berlin");
  freeGlobals(g);
}

// Name, place and check method of sample banks agree with ktoblzcheck.
TEST_F(GlobalsLoad, BanksAgreeWithKtoblzcheck) {
  if (ke_run("ktoblzcheck --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ktoblzcheck";
  Globals *g = loadGlobals(KE_REFERENCE_DIR, KE_REFERENCE_DIR, st.s, 0, false);
  ASSERT_NE(g, nullptr) << st.text();
  int i = 0, checked = 0;
  for (xml2_list *n = g->banken->bank_list; n; n = n->next, ++i) {
    if (i % 1500 != 0) continue;
    auto *b = static_cast<tev_xml2_cel_bank *>(n->v);
    // The first record of a bank code is the bank itself, as ktoblzcheck knows it.
    b = tev_xml2_cel_banken_lookup(g->banken, b->blz, 0);
    std::string out;
    ke_run(std::string("ktoblzcheck --outformat=oneline ") + b->blz + " 1", &out);
    std::vector<std::string> f;
    std::stringstream s(out);
    std::string part;
    while (std::getline(s, part, '\t')) f.push_back(rtrim(part));
    ASSERT_GE(f.size(), 6u) << out;
    // ktoblzcheck prints UTF-8; compare the ASCII names and all methods.
    bool ascii = true;
    for (unsigned char c : std::string(b->bank)) ascii = ascii && c < 0x80;
    if (ascii) {
      EXPECT_EQ(f[0] + ", " + f[1], b->bank) << b->blz;
    }
    EXPECT_EQ(f[5], b->berechnmtd) << b->blz;
    ++checked;
  }
  EXPECT_GE(checked, 10);
  freeGlobals(g);
}

// The shipped bank directory's IBAN rules: the Bundesbank file it is made
// from carries none, so the banks the rules name have theirs and every other
// bank gets the standard IBAN with the result that says so (55), never a
// silent rule 0.
TEST_F(GlobalsLoad, TheShippedBankDirectoryDerivesIbansByTheBanksRules) {
  Globals *g = loadGlobals(KE_REFERENCE_DIR, KE_REFERENCE_DIR, st.s, 0, false);
  ASSERT_NE(g, nullptr) << st.text();
  dc2_banken_list_set(g->banken->bank_list);
  const struct {
    const char *blz, *account;
    int rc;
    const char *iban, *bic;
  } cases[] = {
      // Rule 53: another account at another bank.
      {"55050000", "0000035000", 0, "DE94600501017401555913", "SOLADEST600"},
      {"86050000", "3535", 0, "DE61600501017461505611", "SOLADEST600"},
      // Rule 49: a fifth digit 9 turns the account round.
      {"30060010", "0000912345", 0, "DE41300600109123450000", "GENODEDDXXX"},
      // Rules 10, 22 and 43.
      {"50050201", "2000", 0, "DE42500502010000222000", "HELADEF1822"},
      {"43060967", "1111111", 0, "DE22430609672222200000", "GENODEM1GLS"},
      {"60651070", "1234", 0, "DE61666500850000001234", "PZHSDE66XXX"},
      // A bank without a known rule.
      {"10000000", "1234", 55, "DE30100000000000001234", "MARKDEF1100"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.blz);
    char iban[23] = "", bic[12] = "";
    EXPECT_EQ(dc2_iban_create("DE", c.blz, c.account, iban, bic), c.rc);
    EXPECT_STREQ(iban, c.iban);
    EXPECT_STREQ(bic, c.bic);
  }
  EXPECT_EQ(dc2_bank_ibanrule("55050000"), 53);
  // Every row has its rule field: the named bank's rule (its branches
  // too), or the mark of an unknown rule.
  int named = 0;
  for (xml2_list *n = g->banken->bank_list; n; n = n->next) {
    const auto *b = static_cast<const tev_xml2_cel_bank *>(n->v);
    const char *rule = dc2_banks_named_rule(b->blz);
    named += rule != nullptr;
    ASSERT_STREQ(b->ibanrule, rule ? rule : DC2_BANK_IBANRULE_UNKNOWN) << b->blz;
  }
  EXPECT_GE(named, 13);
  dc2_banken_list_set(nullptr);
  freeGlobals(g);
}

TEST_F(GlobalsLoad, MissingFileFailsAndFreesWhatWasRead) {
  KeTempDir dir;
  std::filesystem::copy(std::string(KE_REFERENCE_DIR) + "/etc", dir.file("etc"));
  std::filesystem::remove(dir.file("etc/skr04.xml"));
  Globals *g = loadGlobals(dir.str().c_str(), dir.str().c_str(), st.s, 0, false);
  EXPECT_EQ(g, nullptr);
  EXPECT_NE(st.text().find("tev_xml2_parse() fails"), std::string::npos) << st.text();
  EXPECT_NE(st.text().find("skr04.xml"), std::string::npos);
  tev_err_clear(st.s);

  // A damaged postal-code table is reported as such.
  std::filesystem::copy_file(std::string(KE_REFERENCE_DIR) + "/etc/skr04.xml",
                             dir.file("etc/skr04.xml"));
  ke_write_file(dir.file("etc/plzagsort.xml"), "<TEV_XML2_MAIN><PLZ_LIST><X/>");
  g = loadGlobals(dir.str().c_str(), dir.str().c_str(), st.s, 0, false);
  EXPECT_EQ(g, nullptr);
  EXPECT_NE(st.text().find("rd_plz() fails"), std::string::npos) << st.text();
  tev_err_clear(st.s);

  std::filesystem::remove(dir.file("etc/def_la.xml"));
  std::filesystem::copy_file(std::string(KE_REFERENCE_DIR) + "/etc/plzagsort.xml",
                             dir.file("etc/plzagsort.xml"), std::filesystem::copy_options::overwrite_existing);
  g = loadGlobals(dir.str().c_str(), dir.str().c_str(), st.s, 0, false);
  EXPECT_EQ(g, nullptr);
  EXPECT_NE(st.text().find("defLaLoad() fails"), std::string::npos) << st.text();
}

TEST_F(GlobalsLoad, TimingMarks) {
  KeTempDir dir;
  std::string log = dir.file("prof.txt");
  tev_profile *p = tev_profile_new(log.c_str(), st.s);
  ASSERT_NE(p, nullptr) << st.text();
  globalsSetProfile(p);
  Globals *g = loadGlobals(KE_REFERENCE_DIR, KE_REFERENCE_DIR, st.s, 0, false);
  globalsSetProfile(nullptr);
  tev_profile_free(p);
  ASSERT_NE(g, nullptr) << st.text();
  freeGlobals(g);
  std::string text = ke_read_file(log);
  for (const char *tag : {"add loadGlobals()", "banken (", "done (banken)", "done (skr04)",
                          "plz/ort/ags (", "done (kk)", "bg (done)", "bv (done)",
                          "del loadGlobals()"})
    EXPECT_NE(text.find(tag), std::string::npos) << tag << "\n" << text;
}

TEST(GlobalsRecord, NewAndFree) {
  Globals *g = newGlobals();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->cs, nullptr);
  EXPECT_EQ(g->banken, nullptr);
  EXPECT_EQ(g->flags, 0u);
  glob = g;
  EXPECT_EQ(freeGlobals(g), 0);
  EXPECT_EQ(glob, nullptr);  // no dangling process-wide pointer
  EXPECT_EQ(freeGlobals(nullptr), 0);
}

}  // namespace
