#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common_settings.h"
#include "common_xml.h"
#include "data_access_fixture.h"
#include "ke_tempdir.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_keyring.h"
#include "mx_mnrbg.h"
#include "mx_mnrbg_validate_online.h"
#include "tev_crypt_stream.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_wr.h"
#include "win32_registry.h"

namespace {

// A company document with a name and a header of type KE_FIRMA.
ke_xml_firma *company(int fkn, const char *name) {
  auto *doc = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, nullptr));
  doc->firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  doc->firma->fkn = tev_strdup(std::to_string(fkn).c_str());
  doc->firma->firma = tev_strdup(name);
  doc->tev_xml2_main = commonNewHeader("KE_FIRMA");
  return doc;
}

class DataAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    commonSettingsReset();
    kA = test_random_key();
    kB = test_random_key();
    ring = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
    ring->user_name = tev_strdup("anna");
    keyringAddFirma(ring, 123, kA.c_str(), "Müller GmbH");
    keyringAddFirma(ring, 4711, kB.c_str(), "Schmidt KG");
    globals.g->keyring = ring;
  }
  void TearDown() override {
    commonSetLegacyNotify(nullptr);
    commonSetMayWrite(nullptr);
    commonSettingsReset();
  }
  // Writes a company file; 0 on success.
  int write(int fkn, const char *name, const std::string &path, unsigned flags = 0) {
    ke_xml_firma *doc = company(fkn, name);
    int rc = commonWriteXML(path.c_str(), doc, ke_xml_firma_desc, fkn, flags, st.s);
    ke_xml_firma_free(doc);
    return rc;
  }
  // Reads a company file and returns its name ("<failed>" on failure).
  std::string read(int fkn, const std::string &path, unsigned flags = 0) {
    auto *doc = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, nullptr));
    int rc = commonParseXML2(path.c_str(), doc, ke_xml_firma_desc, fkn, flags, st.s);
    std::string r = rc == 0 && doc->firma && doc->firma->firma ? doc->firma->firma : "<failed>";
    ke_xml_firma_free(doc);
    return r;
  }
  KeTempDir dir;
  TestStack st;
  TestGlobals globals;
  ke_xml_keyring *ring = nullptr;  // owned by the globals
  std::string kA, kB;
};

TEST_F(DataAccess, CompanyWithKeyIsEncipheredCompanyWithoutKeyIsPlain) {
  std::string a = dir.file("a.xml"), b = dir.file("b.xml"), c = dir.file("c.xml");
  ASSERT_EQ(write(123, "Müller GmbH", a), 0) << st.text();
  ASSERT_EQ(write(4711, "Schmidt KG", b), 0) << st.text();
  ASSERT_EQ(write(555, "Ohne Schlüssel AG", c), 0) << st.text();

  std::string bytes = ke_read_file(a);
  EXPECT_NE(bytes.find("CRYPTINFO=\"aes:"), std::string::npos);
  EXPECT_NE(bytes.find("TEV_XML2_CRYPT_MAC"), std::string::npos);
  EXPECT_EQ(bytes.find("Müller"), std::string::npos);
  EXPECT_EQ(bytes.find(kA), std::string::npos);
  EXPECT_NE(bytes.find("TYPE=\"KE_FIRMA\""), std::string::npos);
  std::string plain = ke_read_file(c);
  EXPECT_NE(plain.find("Ohne Schlüssel AG"), std::string::npos);
  EXPECT_EQ(plain.find("CRYPTINFO"), std::string::npos);

  // The shared streams are re-keyed by every call: reads in any order work.
  EXPECT_EQ(read(4711, b), "Schmidt KG") << st.text();
  EXPECT_EQ(read(123, a), "Müller GmbH") << st.text();
  EXPECT_EQ(read(555, c), "Ohne Schlüssel AG") << st.text();
  EXPECT_EQ(st.count(), 0);

  // The other company's key does not open the file.
  EXPECT_EQ(read(4711, a), "<failed>");
  EXPECT_TRUE(tev_err_has_code(st.s, TEV_ERR_CRYPT_KEY)) << st.text();
  tev_err_clear(st.s);

  // A plain file where an enciphered one is expected lacks its authentication code.
  EXPECT_EQ(read(123, c), "<failed>");
  EXPECT_TRUE(tev_err_has_code(st.s, TEV_ERR_CRYPT_NO_MAC)) << st.text();
  tev_err_clear(st.s);

  // Before login (no key ring) every company file is plain.
  globals.g->keyring = nullptr;
  std::string d = dir.file("d.xml");
  ASSERT_EQ(write(123, "Vor dem Login", d), 0);
  EXPECT_NE(ke_read_file(d).find("Vor dem Login"), std::string::npos);
  EXPECT_EQ(read(123, d), "Vor dem Login");
  globals.g->keyring = ring;
}

TEST_F(DataAccess, WriteKeyForWritingDataKeyForReading) {
  std::string kNew = test_random_key();
  ke_xml_key_firma *e = keyringGetFirma(ring, 123);
  e->data_key_wr = tev_strdup(kNew.c_str());
  std::string a = dir.file("a.xml");
  ASSERT_EQ(write(123, "Neuer Schlüssel", a), 0) << st.text();
  EXPECT_EQ(read(123, a), "<failed>");  // read uses DATA_KEY
  EXPECT_TRUE(tev_err_has_code(st.s, TEV_ERR_CRYPT_KEY));
  tev_err_clear(st.s);
  tev_free(e->data_key);
  e->data_key = tev_strdup(kNew.c_str());
  EXPECT_EQ(read(123, a), "Neuer Schlüssel") << st.text();
}

TEST_F(DataAccess, PlainModeWritesWithoutCipherAndCode) {
  globals.g->flags = KE_GLOBALS_FL_PLAIN;
  std::string a = dir.file("a.xml"), info = dir.file("info.xml");
  ASSERT_EQ(write(123, "Klartext", a), 0) << st.text();
  ASSERT_EQ(write(KE_COMMON_READWRITE_PARSE_FKN_INFO, "Periode", info), 0) << st.text();
  for (const std::string &p : {a, info}) {
    std::string bytes = ke_read_file(p);
    EXPECT_EQ(bytes.find("CRYPTINFO"), std::string::npos) << p;
    EXPECT_EQ(bytes.find("TEV_XML2_CRYPT_MAC"), std::string::npos) << p;
  }
  EXPECT_EQ(read(123, a), "Klartext") << st.text();
  globals.g->flags = 0;
  // Out of plain mode the period info is enciphered with its own passphrase.
  ASSERT_EQ(write(KE_COMMON_READWRITE_PARSE_FKN_INFO, "Periode", info), 0) << st.text();
  EXPECT_NE(ke_read_file(info).find("CRYPTINFO=\"aes:"), std::string::npos);
  EXPECT_EQ(read(KE_COMMON_READWRITE_PARSE_FKN_INFO, info), "Periode") << st.text();
  // Reading with bit 0x8 skips the authentication-code flag.
  globals.g->flags = KE_GLOBALS_FL_NO_MAC;
  std::string c = dir.file("c.xml");
  ke_write_file(c, ke_read_file(a));
  EXPECT_EQ(read(123, c), "Klartext") << st.text();
}

TEST_F(DataAccess, ConfigurationBeforeTheGlobalRecordExists) {
  Globals *saved = glob;
  glob = nullptr;
  auto *cfg = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  cfg->last_user = tev_strdup("anna");
  cfg->fl_in_nav = tev_strdup("1");
  std::string path = dir.file("config10.xml");
  ASSERT_EQ(commonWriteXML(path.c_str(), cfg, ke_xml_config_desc,
                           KE_COMMON_READWRITE_PARSE_FKN_CONFIG, 0, st.s),
            0)
      << st.text();
  ke_xml_config_free(cfg);
  cfg = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  ASSERT_EQ(commonParseXML(path.c_str(), cfg, ke_xml_config_desc,
                           KE_COMMON_READWRITE_PARSE_FKN_CONFIG, st.s),
            0)
      << st.text();
  EXPECT_STREQ(cfg->last_user, "anna");
  ke_xml_config_free(cfg);
  glob = saved;

  // With the global record the same file reads through the shared streams.
  cfg = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  ASSERT_EQ(commonParseXML(path.c_str(), cfg, ke_xml_config_desc,
                           KE_COMMON_READWRITE_PARSE_FKN_CONFIG, st.s),
            0)
      << st.text();
  EXPECT_STREQ(cfg->fl_in_nav, "1");
  ke_xml_config_free(cfg);
}

struct LegacyCalls {
  static inline int count = 0;
  static inline int failed = -1;
  static inline std::string path;
  static void notify(const char *p, int f) {
    ++count;
    failed = f;
    path = p;
  }
};

TEST_F(DataAccess, OlderCipherIsRetriedOnceAndTheFileRewritten) {
  // A file of an older release: the whole content under RC4, no authentication code.
  std::string a = dir.file("legacy.xml");
  tev_crypt_stream *rc4 = tev_crypt_stream_new(TEV_CRYPT_STREAM_RC4, 0, st.s);
  ASSERT_EQ(commonInitCS1(rc4, kA.c_str(), st.s), 0);
  ke_xml_firma *doc = company(123, "Altbestand");
  ASSERT_EQ(tev_xml2_wr_crypt(a.c_str(), nullptr, doc, ke_xml_firma_desc,
                              TEV_XML2_WR_FL_ENCRYPT_ALL, rc4, st.s),
            0)
      << st.text();
  ke_xml_firma_free(doc);
  tev_crypt_stream_free(rc4);
  ASSERT_NE(ke_read_file(a).find("CRYPTINFO=\"rc4:"), std::string::npos);
  std::string legacy = ke_read_file(a);

  // Outside data (an import) never gets the second chance.
  EXPECT_EQ(read(123, a, KE_COMMON_PARSE_FL_NO_LEGACY), "<failed>");
  EXPECT_TRUE(tev_err_has_code(st.s, TEV_ERR_CRYPT_CIPHER)) << st.text();
  tev_err_clear(st.s);
  EXPECT_EQ(ke_read_file(a), legacy);

  LegacyCalls::count = 0;
  commonSetLegacyNotify(LegacyCalls::notify);
  // A reader that may not write the company reads the file and leaves it.
  EXPECT_EQ(read(123, a), "Altbestand");
  EXPECT_EQ(st.count(), 0) << st.text();
  EXPECT_EQ(LegacyCalls::count, 0);
  EXPECT_EQ(ke_read_file(a), legacy);
  commonSetMayWrite([](int fkn) { return fkn == 4711; });
  EXPECT_EQ(read(123, a), "Altbestand");
  EXPECT_EQ(ke_read_file(a), legacy);
  EXPECT_EQ(LegacyCalls::count, 0);

  // The one that holds the company writes it back.
  commonSetMayWrite([](int fkn) { return fkn == 123; });
  EXPECT_EQ(read(123, a), "Altbestand");
  EXPECT_EQ(st.count(), 0) << st.text();
  EXPECT_EQ(LegacyCalls::count, 1);
  EXPECT_EQ(LegacyCalls::failed, 0);
  EXPECT_EQ(LegacyCalls::path, a);

  // Written back with AES and the authentication code; the next read is a normal one.
  std::string now = ke_read_file(a);
  EXPECT_NE(now.find("CRYPTINFO=\"aes:"), std::string::npos);
  EXPECT_NE(now.find("TEV_XML2_CRYPT_MAC"), std::string::npos);
  EXPECT_EQ(now.find("Altbestand"), std::string::npos);  // nothing in the clear
  EXPECT_EQ(read(123, a), "Altbestand") << st.text();
  EXPECT_EQ(LegacyCalls::count, 1);

  // The older cipher with the wrong key still fails, with the retry's error.
  std::string b = dir.file("legacy_b.xml");
  ke_write_file(b, legacy);
  EXPECT_EQ(read(4711, b), "<failed>");
  EXPECT_GE(st.count(), 1);
  EXPECT_EQ(LegacyCalls::count, 1);
  EXPECT_EQ(ke_read_file(b), legacy);
}

TEST_F(DataAccess, InstallationSettings) {
  EXPECT_STREQ(commonConfigPassphrase(), "3c9e04f7d16b5a28e0c4b9d731f6a05e");
  EXPECT_STREQ(commonInfoPassphrase(), "a5c3e8f10b7d2946c8e1f05a3b9d6c72");
  EXPECT_STREQ(commonDefaultPassword(), "qx");
  // A missing settings file keeps the defaults.
  ASSERT_EQ(commonSettingsLoad(dir.str().c_str(), st.s), 0);
  EXPECT_STREQ(commonDefaultPassword(), "qx");

  std::string info = dir.file("info.xml");
  ASSERT_EQ(write(KE_COMMON_READWRITE_PARSE_FKN_INFO, "Periode", info), 0) << st.text();

  std::string own = test_random_key();
  ke_write_file(dir.file("etc/kesa.ini"),
                "[crypt]\r\nINFO_PASSPHRASE=" + own + "\r\nDEFAULT_PASSWORD=anders\r\n");
  ASSERT_EQ(commonSettingsLoad(dir.str().c_str(), st.s), 0) << st.text();
  EXPECT_EQ(commonInfoPassphrase(), own);
  EXPECT_STREQ(commonDefaultPassword(), "anders");
  EXPECT_STREQ(commonConfigPassphrase(), "3c9e04f7d16b5a28e0c4b9d731f6a05e");
  // Files of the old passphrase no longer open.
  EXPECT_EQ(read(KE_COMMON_READWRITE_PARSE_FKN_INFO, info), "<failed>");
  tev_err_clear(st.s);

  // A malformed passphrase is refused without showing it.
  ke_write_file(dir.file("etc/kesa.ini"), "[crypt]\nCONFIG_PASSPHRASE=not-a-key-xyz\n");
  EXPECT_EQ(commonSettingsLoad(dir.str().c_str(), st.s), 1);
  EXPECT_EQ(st.text().find("not-a-key-xyz"), std::string::npos);
  EXPECT_NE(st.text().find("CONFIG_PASSPHRASE"), std::string::npos);
  EXPECT_STREQ(commonConfigPassphrase(), "3c9e04f7d16b5a28e0c4b9d731f6a05e");
  tev_err_clear(st.s);

  // A malformed file is refused as a whole; the values stay as they were.
  ke_write_file(dir.file("etc/kesa.ini"), "[crypt]\nDEFAULT_PASSWORD\n");
  EXPECT_EQ(commonSettingsLoad(dir.str().c_str(), st.s), 1);
  EXPECT_NE(st.text().find("malformed line 2"), std::string::npos) << st.text();
  EXPECT_STREQ(commonDefaultPassword(), "qx");
  tev_err_clear(st.s);
}

TEST_F(DataAccess, InstallationSettingsOfTheOnlineCheck) {
  // The section [mnrbg] of the same file configures the online member-number check.
  mx_mnrbg_online_configure(nullptr);
  ke_write_file(dir.file("etc/kesa.ini"),
                "[crypt]\nDEFAULT_PASSWORD=anders\n[mnrbg]\nBASE_URL=http://service.example.invalid\n");
  ASSERT_EQ(commonSettingsLoad(dir.str().c_str(), st.s), 0) << st.text();
  EXPECT_STREQ(commonDefaultPassword(), "anders");
  mx_mnrbg_vd vd{};
  // The address was taken (and is refused before anything is sent: plain HTTP).
  EXPECT_EQ(mx_mnrbg_validate_online("15087927", "1", 0, &vd, st.s), 1);
  EXPECT_NE(st.text().find("must use HTTPS"), std::string::npos) << st.text();
  tev_err_clear(st.s);

  // Without the file the passphrases and password fall back to their defaults;
  // the online check keeps what it has.
  std::filesystem::remove(dir.file("etc/kesa.ini"));
  ASSERT_EQ(commonSettingsLoad(dir.str().c_str(), st.s), 0) << st.text();
  EXPECT_STREQ(commonDefaultPassword(), "qx");
  EXPECT_EQ(mx_mnrbg_validate_online("15087927", "1", 0, &vd, st.s), 1);
  EXPECT_NE(st.text().find("must use HTTPS"), std::string::npos) << st.text();
  tev_err_clear(st.s);

  ke_write_file(dir.file("etc/kesa.ini"), "[mnrbg]\nTIMEOUT_MS=soon\n");
  EXPECT_EQ(commonSettingsLoad(dir.str().c_str(), st.s), 1);
  EXPECT_NE(st.text().find("TIMEOUT_MS is not a positive number"), std::string::npos);
  tev_err_clear(st.s);
  mx_mnrbg_online_configure(nullptr);
}

TEST_F(DataAccess, HeaderBackupAndTables) {
  tev_xml2_cel_main *h = commonNewHeader("KE_PERSONAL");
  EXPECT_STREQ(h->type, "KE_PERSONAL");
  EXPECT_STREQ(h->module, "ke");
  EXPECT_STREQ(h->release, "25.0.4");
  EXPECT_STREQ(h->os, win32OsDescription());
  ASSERT_NE(h->module_link, nullptr);
  std::string link = h->module_link;
  EXPECT_EQ(link.size(), 17u);
  EXPECT_EQ(link[6], '.');
  EXPECT_EQ(h->afn, nullptr);
  tev_xml2_cel_main_free(h);

  std::string f = dir.file("x.xml");
  EXPECT_EQ(commonBackup(f.c_str(), st.s), 0);  // missing source: nothing
  EXPECT_FALSE(std::filesystem::exists(f + ".0"));
  ke_write_file(f, "inhalt");
  ke_write_file(f + ".0", "a");
  ke_write_file(f + ".1", "b");
  ASSERT_EQ(commonBackup(f.c_str(), st.s), 0) << st.text();
  EXPECT_EQ(ke_read_file(f + ".2"), "inhalt");
  ASSERT_EQ(commonBackup(f.c_str(), st.s), 0);
  EXPECT_EQ(ke_read_file(f + ".3"), "inhalt");
  int files = 0;
  for (auto &e : std::filesystem::directory_iterator(dir.path())) files += !e.is_directory();
  EXPECT_EQ(files, 5);

  struct {
    int n, rank;
  } ranks[] = {{99, 0}, {5, 15}, {12, 1012}, {85, 1085}, {40, 140}, {0, 10}, {19, 1019}, {20, 120}};
  for (auto &r : ranks) EXPECT_EQ(commonSortRank(r.n), r.rank) << r.n;
  struct {
    int code, target;
  } nav[] = {{21, 20}, {71, 70}, {99, 99}, {12, 0}, {20, 20}, {83, 83}, {0, 0}};
  for (auto &c : nav) EXPECT_EQ(globalsNavCode(c.code), c.target) << c.code;
}

}  // namespace
