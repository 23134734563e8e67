// The services of the company layer without windows: the municipality key
// of a postal code, the numbering of insurer entries and the creation of a
// new company with its key.

#include <filesystem>
#include <algorithm>
#include <vector>

#include "company_fixture.h"
#include "ke_programs.h"
#include "globals_company.h"
#include "ke_firma_create.h"
#include "ke_la_attr_bits.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "plz_ags.h"
#include "tev_file_nofollow.h"
#include "tev_mem.h"
#include "tevqKesaKkBgBvNew.h"

namespace fs = std::filesystem;

namespace {

void addPlz(ke_xml_plz *t, const char *plz, const char *ort, const char *ags) {
  auto *e = static_cast<ke_xml_plz_el *>(ke_xml_plz_el_new(nullptr, nullptr));
  ke_xml_set_text(&e->plz, plz);
  ke_xml_set_text(&e->ort, ort);
  ke_xml_set_text(&e->ags, ags);
  tev_xml2_el_list_append(&t->plz_list, e);
}

template <typename T>
void addNr(xml2_list **list, void *(*make)(const char **, tev_el_estack *), const char *nr) {
  auto *e = static_cast<T *>(make(nullptr, nullptr));
  ke_xml_set_text(&e->nr, nr);
  tev_xml2_el_list_append(list, e);
}

}  // namespace

TEST(PlzAgs, PrefersTheRowOfTheTown) {
  auto *t = static_cast<ke_xml_plz *>(ke_xml_plz_new(nullptr, nullptr));
  addPlz(t, "01945", "Guteborn", "12066112");
  addPlz(t, "01945", "Hermsdorf", "12066144");
  addPlz(t, "70173", "Stuttgart", "08111000");
  addPlz(t, "99999", "Ohne", nullptr);
  struct {
    const char *plz, *ort, *ags;
  } cases[] = {
      {"01945", "Hermsdorf", "12066144"},  // the town's row, not the first
      {"01945", "hermsdorf", "12066144"},  // case does not matter
      {"01945", "Unbekannt", "12066112"},  // no town matches: the first row
      {"01945", nullptr, "12066112"},     {"70173", "Stuttgart", "08111000"},
      {"80331", "München", nullptr},  // not listed
      {"99999", "Ohne", nullptr},     // listed without key
      {"", "Stuttgart", nullptr},
  };
  for (const auto &c : cases) {
    const char *ags = plz_ags(t, c.plz, c.ort);
    if (c.ags)
      EXPECT_STREQ(ags, c.ags) << c.plz << " " << (c.ort ? c.ort : "-");
    else
      EXPECT_EQ(ags, nullptr) << c.plz;
  }
  EXPECT_EQ(plz_ags(nullptr, "70173", nullptr), nullptr);
  ke_xml_plz_free(t);
}

TEST(GenNr, InsurerRangesSkipUsedNumbersAnd800) {
  auto *f = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  EXPECT_EQ(tevqKesaKkBgBvNew::genNr(f, tevqKesaKkBgBvNew::KK), 1);
  EXPECT_EQ(tevqKesaKkBgBvNew::genNr(f, tevqKesaKkBgBvNew::BG), 700);
  EXPECT_EQ(tevqKesaKkBgBvNew::genNr(f, tevqKesaKkBgBvNew::BV), 900);
  EXPECT_EQ(tevqKesaKkBgBvNew::genNr(f, 4), -1);
  addNr<l_xml2_el_firma_kk>(&f->kk_list, l_xml2_el_firma_kk_new, "0");
  addNr<l_xml2_el_firma_kk>(&f->kk_list, l_xml2_el_firma_kk_new, "1");
  // A number used in any of the three lists is taken for all of them.
  addNr<l_xml2_el_firma_bv>(&f->bv_list, l_xml2_el_firma_bv_new, "2");
  addNr<l_xml2_el_firma_kk>(&f->kk_list, l_xml2_el_firma_kk_new, "700");
  EXPECT_EQ(tevqKesaKkBgBvNew::genNr(f, tevqKesaKkBgBvNew::KK), 3);
  EXPECT_EQ(tevqKesaKkBgBvNew::genNr(f, tevqKesaKkBgBvNew::BG), 701);
  // 800 is never given; above 999 nothing is free.
  for (int nr = 701; nr <= 799; ++nr)
    addNr<l_xml2_el_firma_bg2>(&f->bg2_list, l_xml2_el_firma_bg2_new, std::to_string(nr).c_str());
  EXPECT_EQ(tevqKesaKkBgBvNew::genNr(f, tevqKesaKkBgBvNew::BG), 801);
  for (int nr = 900; nr <= 999; ++nr)
    addNr<l_xml2_el_firma_bv>(&f->bv_list, l_xml2_el_firma_bv_new, std::to_string(nr).c_str());
  EXPECT_EQ(tevqKesaKkBgBvNew::genNr(f, tevqKesaKkBgBvNew::BV), -1);
  l_xml2_el_firma_free(f);
}

TEST(LaAttrBits, GrossDeductionIsAGrossPayBit) {
  // The sum reconciliation reverses such amounts; they stay gross pay.
  EXPECT_EQ(LA_ATTR_BRUTTOABZUG_BASIS, 0x2000u);
  EXPECT_TRUE(laAttrIsBrutto(LA_ATTR_BRUTTOABZUG_BASIS));
  EXPECT_FALSE(laAttrIsBrutto(LA_ATTR_NETTOABZUG));
  EXPECT_FALSE(laAttrIsBvErst(LA_ATTR_KUG_IST_ENTGELT));
}

class FirmaCreate : public KeCompanyTest {
 protected:
  keFirmaNewArgs args(int fkn) {
    keFirmaNewArgs a;
    a.fkn = fkn;
    a.year = 2025;
    a.mo = 3;
    a.name = "Zweite Firma KG";
    a.str = "Königstraße 1";
    a.plz = "70173";
    a.ort = "Stuttgart";
    a.bula = "BW";
    return a;
  }
};

TEST_F(FirmaCreate, KeyFirstThenEncipheredFilesAndPeriod) {
  ASSERT_EQ(keFirmaCreate(&kesa, args(200), st), 0) << st.text();
  ke_xml_key_firma *key = keyringGetFirma(g.globals()->keyring, 200);
  ASSERT_NE(key, nullptr);
  EXPECT_STREQ(key->name, "Zweite Firma KG");
  EXPECT_TRUE(kesa.spool()->exists(200, 2025, 3));
  // The company file is enciphered with the new key: the name is not in
  // the file in the clear, and the file reads back with the key ring.
  EXPECT_EQ(bytes(firmaPath(200, 2025, 3)).find("Zweite Firma"), std::string::npos);
  ke_xml_firma *d = stored(200, 2025, 3);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->firma->fkn, "200");
  EXPECT_STREQ(d->firma->firma, "Zweite Firma KG");
  EXPECT_STREQ(d->firma->bula, "BW");
  ASSERT_NE(d->firma->adr, nullptr);
  EXPECT_STREQ(d->firma->adr->ort, "Stuttgart");
  ke_xml_firma_free(d);
  ke_xml_info *info = kesa.spool()->loadInfo(200, 2025, 3, st);
  ASSERT_NE(info, nullptr) << st.text();
  EXPECT_STREQ(info->zr_mo, "3");
  EXPECT_NE(info->create, nullptr);
  ke_xml_info_free(info);
  // The key ring on disk holds the entry too.
  ke_xml_keyring *ring =
      keyringLoad(kesa.datHome(), "tester", g.globals()->user->keyring_key, g.globals()->cs_rd, st);
  ASSERT_NE(ring, nullptr) << st.text();
  EXPECT_NE(keyringGetFirma(ring, 200), nullptr);
  ke_xml_keyring_free(ring);
}

TEST_F(FirmaCreate, UsedNumbersAreRefused) {
  // A company folder, a key-ring entry or an archive of the number: each
  // would mix two companies.
  g.addCompanyKey(300, "alt");
  fs::create_directories(kesa.spool()->archiveDir(400, -1, -1, -1, false));
  fs::create_directories(kesa.spool()->dirName(500, 0, 0));
  const std::string before = bytes(firmaPath());
  for (int fkn : {kFkn, 300, 400, 500, 0, 1000000}) {
    EXPECT_FALSE(keFirmaNumberRefused(&kesa, fkn).empty()) << fkn;
    EXPECT_NE(keFirmaCreate(&kesa, args(fkn), st), 0) << fkn;
    tev_err_clear(st);
  }
  EXPECT_TRUE(keFirmaNumberRefused(&kesa, 600).empty());
  EXPECT_EQ(bytes(firmaPath()), before);  // company 100 untouched
}

TEST_F(FirmaCreate, NoFolderWithoutAKeyRingEntry) {
  // The key ring cannot be saved: the company is not created at all.
  fs::remove_all(std::string(kesa.datHome()) + "/etc/users10");
  EXPECT_NE(keFirmaCreate(&kesa, args(200), st), 0);
  EXPECT_NE(st.text().find("setNewKey() fails"), std::string::npos) << st.text();
  EXPECT_EQ(keyringGetFirma(g.globals()->keyring, 200), nullptr);
  EXPECT_FALSE(fs::exists(kesa.spool()->dirName(200, 0, 0)));
  EXPECT_FALSE(kesa.spool()->exists(200, 0, 0));
}

// Four programs make one company number at once on a file system without
// renameat2's RENAME_NOREPLACE (a network share): one company is made, each
// other program is told who made it (or, coming later, that the number is
// taken) and takes its own key-ring entry out again; nothing of the
// company made is touched.
TEST_F(FirmaCreate, OfFourProgramsMakingOneNumberOneMakesItTheOthersAreTold) {
  tev_nofollow_refuse_rename_flags(true);
  const std::vector<int> codes = ke_run_programs(4, [&](int i) {
    // Four clerks: each with a key ring of its own.
    ke_xml_set_text(&g.globals()->keyring->user_name, ("tester" + std::to_string(i)).c_str());
    keFirmaNewArgs a = args(200);
    a.name = "Programm " + std::to_string(i);
    const int rc = keFirmaCreate(&kesa, a, st);
    const bool told =
        st.text().find("wurde inzwischen in einem anderen Programm angelegt (von Benutzer") !=
            std::string::npos ||
        st.text().find("ist bereits vergeben") != std::string::npos;
    return rc == 0 ? 0 : told && !keyringGetFirma(g.globals()->keyring, 200) ? 1 : 2;
  });
  const long made = std::count(codes.begin(), codes.end(), 0);
  const long told = std::count(codes.begin(), codes.end(), 1);
  tev_nofollow_refuse_rename_flags(false);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(told, 3);
  std::string names;
  for (const auto &e : fs::directory_iterator(kesa.spool()->spoolDir()))
    names += e.path().filename().string() + " ";
  EXPECT_TRUE(names == "000100 000200 " || names == "000200 000100 ") << names;
  std::string periods;
  for (const auto &e : fs::directory_iterator(kesa.spool()->dirName(200, 0, 0)))
    periods += e.path().filename().string() + " ";
  EXPECT_EQ(periods, "202503 ");
}
