#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <filesystem>
#include <string>

#include "data_access_fixture.h"
#include "ke_memory_scan.h"
#include "ke_tempdir.h"
#include "ke_version.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tev_crypt_stream.h"
#include "tev_secret_mem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_wr.h"

namespace {

class KeyRing : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.file("etc/users10"));
    home = dir.str();
  }
  KeTempDir dir;
  std::string home;
  TestStack st;
  TestGlobals globals;
};

ke_xml_keyring *two_companies(const std::string &k1, const std::string &k2) {
  auto *kr = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  kr->user_name = tev_strdup("anna");
  kr->user_password = tev_strdup("Geheim-1");
  keyringAddFirma(kr, 123, k1.c_str(), "Müller GmbH");
  keyringAddFirma(kr, 4711, k2.c_str(), "Schmidt KG");
  return kr;
}

TEST_F(KeyRing, FileNames) {
  EXPECT_STREQ(keyringFname("/d", "anna"), "/d/etc/users10/anna.keyring.xml");
  EXPECT_STREQ(userFname("/d", "anna"), "/d/etc/users10/anna.xml");
  for (const char *bad : {"", ".", "..", "a/b", "../x", "a\\b", "a\nb"})
    EXPECT_EQ(userNameValid(bad), 0) << bad;
  EXPECT_EQ(userNameValid("Anna Müller"), 1);
  int exists = -1;
  EXPECT_EQ(userExists(home.c_str(), "../../etc/passwd", &exists, st.s), 1);
  EXPECT_EQ(exists, 0);
}

TEST_F(KeyRing, UserWithPassword) {
  int exists = -1;
  ASSERT_EQ(userExists(home.c_str(), "anna", &exists, st.s), 0);
  EXPECT_EQ(exists, 0);
  auto *u = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
  u->name = tev_strdup("anna");
  u->fullname = tev_strdup("Anna Müller");
  u->last_fkn = tev_strdup("123");
  std::string ring_key = test_random_key();
  u->access = static_cast<ke_xml_user_access *>(ke_xml_user_access_new(nullptr, nullptr));
  u->access->keyring_key = tev_strdup(ring_key.c_str());
  ASSERT_EQ(userSave(home.c_str(), u, "Geheim-1", glob->cs_wr, false, st.s), 0) << st.text();
  ke_xml_user_free(u);
  ASSERT_EQ(userExists(home.c_str(), "anna", &exists, st.s), 0);
  EXPECT_EQ(exists, 1);

  // Neither the key-ring key nor the password is in the file in the clear.
  std::string bytes = ke_read_file(userFname(home.c_str(), "anna"));
  EXPECT_EQ(bytes.find(ring_key), std::string::npos);
  EXPECT_EQ(bytes.find("Geheim-1"), std::string::npos);
  EXPECT_NE(bytes.find("TEV_XML2_CRYPT_MAC"), std::string::npos);

  int wrong = -1;
  ke_xml_user *back = userLoad(home.c_str(), "anna", "Geheim-1", &wrong, glob->cs_rd, st.s);
  ASSERT_NE(back, nullptr) << st.text();
  EXPECT_EQ(wrong, 0);
  EXPECT_STREQ(back->fullname, "Anna Müller");
  EXPECT_STREQ(back->last_fkn, "123");
  ASSERT_NE(back->access, nullptr);
  EXPECT_EQ(back->access->keyring_key, ring_key);
  ke_xml_user_free(back);

  // A wrong password: null, the flag, and an empty error stack.
  back = userLoad(home.c_str(), "anna", "geheim-1", &wrong, glob->cs_rd, st.s);
  EXPECT_EQ(back, nullptr);
  EXPECT_EQ(wrong, 1);
  EXPECT_EQ(st.count(), 0) << st.text();

  // A missing user file is a read error, not a wrong password.
  back = userLoad(home.c_str(), "bert", "x", &wrong, glob->cs_rd, st.s);
  EXPECT_EQ(back, nullptr);
  EXPECT_EQ(wrong, 0);
  EXPECT_GE(st.count(), 1);
}

// A user file of an older release kept the key-ring key at its top level, in
// the clear, also for a user with a password. It still reads, and the next
// save keeps the key only inside the enciphered block.
TEST_F(KeyRing, UserFileWithTheKeyRingKeyInTheClearIsRewrittenSafely) {
  std::string ring_key = test_random_key();
  auto *u = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
  u->name = tev_strdup("anna");
  u->keyring_key = tev_strdup(ring_key.c_str());
  // Written as the older release did: the password's stream, no ACCESS.
  ASSERT_EQ(tev_crypt_stream_init(glob->cs_wr, "Geheim-1", 8), 0);
  ASSERT_EQ(tev_xml2_wr_crypt_nons(userFname(home.c_str(), "anna"), u, ke_xml_user_desc,
                                   TEV_XML2_WR_FL_MAC_ALL, glob->cs_wr, st.s),
            0)
      << st.text();
  ke_xml_user_free(u);
  ASSERT_NE(ke_read_file(userFname(home.c_str(), "anna")).find(ring_key), std::string::npos);

  int wrong = -1;
  ke_xml_user *old = userLoad(home.c_str(), "anna", "Geheim-1", &wrong, glob->cs_rd, st.s);
  ASSERT_NE(old, nullptr) << st.text();
  EXPECT_EQ(old->access, nullptr);
  EXPECT_EQ(old->keyring_key, ring_key);
  old->last_fkn = tev_strdup("4711");
  ASSERT_EQ(userSave(home.c_str(), old, "Geheim-1", glob->cs_wr, false, st.s), 0) << st.text();
  // The record keeps its key, now where the login looks first.
  EXPECT_EQ(old->keyring_key, nullptr);
  ASSERT_NE(old->access, nullptr);
  EXPECT_EQ(old->access->keyring_key, ring_key);
  ke_xml_user_free(old);

  std::string bytes = ke_read_file(userFname(home.c_str(), "anna"));
  EXPECT_EQ(bytes.find(ring_key), std::string::npos);
  EXPECT_EQ(bytes.find("<KEYRING_KEY"), std::string::npos);
  ke_xml_user *back = userLoad(home.c_str(), "anna", "Geheim-1", &wrong, glob->cs_rd, st.s);
  ASSERT_NE(back, nullptr) << st.text();
  EXPECT_EQ(back->keyring_key, nullptr);
  ASSERT_NE(back->access, nullptr);
  EXPECT_EQ(back->access->keyring_key, ring_key);
  EXPECT_STREQ(back->last_fkn, "4711");
  ke_xml_user_free(back);
}

// The user file holds the key of the key ring: without a password nothing is
// written, and a file already there stays as it was.
TEST_F(KeyRing, UserFileIsNeverWrittenInTheClear) {
  auto *u = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
  u->name = tev_strdup("ke");
  u->keyring_key = tev_strdup("00112233445566778899aabbccddeeff");
  ASSERT_EQ(userSave(home.c_str(), u, "qx", glob->cs_wr, true, st.s), 0) << st.text();
  const std::string before = ke_read_file(userFname(home.c_str(), "ke"));
  EXPECT_NE(before.find("CRYPTINFO"), std::string::npos);
  EXPECT_EQ(before.find("00112233445566778899aabbccddeeff"), std::string::npos);
  ke_xml_set_text(&u->last_fkn, "100");
  for (const char *password : {static_cast<const char *>(nullptr), ""}) {
    EXPECT_EQ(userSave(home.c_str(), u, password, glob->cs_wr, true, st.s), 1);
    EXPECT_NE(st.text().find("the user file is not written"), std::string::npos) << st.text();
    tev_err_clear(st.s);
  }
  EXPECT_EQ(userSave(home.c_str(), u, "qx", nullptr, true, st.s), 1);
  tev_err_clear(st.s);
  ke_xml_user_free(u);
  EXPECT_EQ(ke_read_file(userFname(home.c_str(), "ke")), before);
}

// An older release wrote the user file in the clear (no cipher block, no
// authentication code) when it had no password at hand. Such a file is read
// once so that it can be written enciphered again, but only with its key
// ring: a key that opens nothing, or a password the key ring contradicts,
// is refused.
TEST_F(KeyRing, UserFileWrittenInTheClearIsReadOnceWithItsKeyRing) {
  const std::string ring_key = test_random_key();
  ke_xml_keyring *kr = two_companies(test_random_key(), test_random_key());
  ASSERT_EQ(keyringSave(home.c_str(), kr, ring_key.c_str(), glob->cs_wr, st.s), 0) << st.text();
  ke_xml_keyring_free(kr);
  auto write_clear = [&](const std::string &key) {
    auto *u = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
    u->name = tev_strdup("anna");
    u->last_fkn = tev_strdup("123");
    u->keyring_key = tev_strdup(key.c_str());
    ASSERT_EQ(tev_xml2_wr_crypt_nons(userFname(home.c_str(), "anna"), u, ke_xml_user_desc,
                                     TEV_XML2_WR_FL_TMPFILE, nullptr, st.s),
              0)
        << st.text();
    ke_xml_user_free(u);
    ASSERT_EQ(ke_read_file(userFname(home.c_str(), "anna")).find("CRYPTINFO"), std::string::npos);
  };

  write_clear(ring_key);
  int wrong = -1;
  ke_xml_user *u = userLoad(home.c_str(), "anna", "Geheim-1", &wrong, glob->cs_rd, st.s);
  ASSERT_NE(u, nullptr) << st.text();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(st.s->count, 0) << st.text();
  EXPECT_EQ(u->keyring_key, ring_key);
  EXPECT_STREQ(u->last_fkn, "123");

  // The key ring names another password: a wrong password, nothing read.
  ke_xml_user *other = userLoad(home.c_str(), "anna", "qx", &wrong, glob->cs_rd, st.s);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(wrong, 1);
  EXPECT_EQ(st.s->count, 0) << st.text();

  // Written again, it is enciphered and reads with the password only.
  ASSERT_EQ(userSave(home.c_str(), u, "Geheim-1", glob->cs_wr, true, st.s), 0) << st.text();
  ke_xml_user_free(u);
  const std::string bytes = ke_read_file(userFname(home.c_str(), "anna"));
  EXPECT_NE(bytes.find("CRYPTINFO"), std::string::npos);
  EXPECT_EQ(bytes.find(ring_key), std::string::npos);
  u = userLoad(home.c_str(), "anna", "Geheim-1", &wrong, glob->cs_rd, st.s);
  ASSERT_NE(u, nullptr) << st.text();
  ASSERT_NE(u->access, nullptr);
  EXPECT_EQ(u->access->keyring_key, ring_key);
  ke_xml_user_free(u);
  EXPECT_EQ(userLoad(home.c_str(), "anna", "qx", &wrong, glob->cs_rd, st.s), nullptr);
  EXPECT_EQ(wrong, 1);

  // A key ring of an older release without USER_PASSWORD: no password can
  // be checked, so none opens the clear file (neither the one the key ring
  // lacks nor any other), and the file stays as it was.
  {
    const std::string ring2 = test_random_key();
    ke_xml_keyring *old = two_companies(test_random_key(), test_random_key());
    tev_free(old->user_password);
    old->user_password = nullptr;
    ASSERT_EQ(keyringSave(home.c_str(), old, ring2.c_str(), glob->cs_wr, st.s), 0) << st.text();
    ke_xml_keyring_free(old);
    write_clear(ring2);
    const std::string before = ke_read_file(userFname(home.c_str(), "anna"));
    for (const char *pw : {"Geheim-1", "irgendwas"}) {
      SCOPED_TRACE(pw);
      wrong = -1;
      EXPECT_EQ(userLoad(home.c_str(), "anna", pw, &wrong, glob->cs_rd, st.s), nullptr);
      EXPECT_EQ(wrong, 0);
      EXPECT_NE(st.text().find("names no password"), std::string::npos) << st.text();
      tev_err_clear(st.s);
    }
    EXPECT_EQ(ke_read_file(userFname(home.c_str(), "anna")), before);
  }

  // A clear file whose key opens no key ring is refused.
  write_clear(test_random_key());
  EXPECT_EQ(userLoad(home.c_str(), "anna", "Geheim-1", &wrong, glob->cs_rd, st.s), nullptr);
  EXPECT_EQ(wrong, 0);
  EXPECT_NE(st.text().find("written in the clear"), std::string::npos) << st.text();
  tev_err_clear(st.s);
}

// The data directory may lie deep: names longer than any fixed buffer.
TEST_F(KeyRing, DeepDataDirectory) {
  std::string deep = dir.str();
  while (deep.size() < 700) deep += "/ein-recht-langer-ordnername-fuer-die-daten";
  std::filesystem::create_directories(deep + "/etc/users10");
  EXPECT_EQ(keyringFname(deep.c_str(), "anna"), deep + "/etc/users10/anna.keyring.xml");
  EXPECT_EQ(userFname(deep.c_str(), "anna"), deep + "/etc/users10/anna.xml");
  const std::string ring_key = test_random_key();
  ke_xml_keyring *kr = two_companies(test_random_key(), test_random_key());
  ASSERT_EQ(keyringSave(deep.c_str(), kr, ring_key.c_str(), glob->cs_wr, st.s), 0) << st.text();
  ke_xml_keyring_free(kr);
  kr = keyringLoad(deep.c_str(), "anna", ring_key.c_str(), glob->cs_rd, st.s);
  ASSERT_NE(kr, nullptr) << st.text();
  ke_xml_keyring_free(kr);
  auto *u = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
  u->name = tev_strdup("anna");
  u->keyring_key = tev_strdup(ring_key.c_str());
  ASSERT_EQ(userSave(deep.c_str(), u, "Geheim-1", glob->cs_wr, true, st.s), 0) << st.text();
  ke_xml_user_free(u);
  int wrong = -1;
  u = userLoad(deep.c_str(), "anna", "Geheim-1", &wrong, glob->cs_rd, st.s);
  ASSERT_NE(u, nullptr) << st.text();
  ke_xml_user_free(u);
}

TEST_F(KeyRing, SaveAndLoadTwoCompanies) {
  std::string k1 = test_random_key(), k2 = test_random_key(), ring = test_random_key();
  ke_xml_keyring *kr = two_companies(k1, k2);
  keyringAddUser(kr, "ke", "admin-key", st.s);
  ke_xml_key_firma *f1 = keyringGetFirma(kr, 123);
  ASSERT_NE(f1, nullptr);
  f1->data_key_wr = tev_strdup(test_random_key().c_str());  // memory only
  f1->portal_pass = tev_strdup("portal-secret");
  kr->tev_xml2_main = static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, nullptr));
  kr->tev_xml2_main->list_sort = tev_strdup("num");
  ASSERT_EQ(keyringSave(home.c_str(), kr, ring.c_str(), glob->cs_wr, st.s), 0) << st.text();
  EXPECT_STREQ(kr->tev_xml2_main->list_sort, "alnum");
  std::string wr_key = f1->data_key_wr;
  ke_xml_keyring_free(kr);

  std::string bytes = ke_read_file(keyringFname(home.c_str(), "anna"));
  for (const std::string &secret : {k1, k2, wr_key, std::string("portal-secret"),
                                    std::string("Geheim-1")})
    EXPECT_EQ(bytes.find(secret), std::string::npos);
  EXPECT_NE(bytes.find("LIST_SORT=\"alnum\""), std::string::npos);

  kr = keyringLoad(home.c_str(), "anna", ring.c_str(), glob->cs_rd, st.s);
  ASSERT_NE(kr, nullptr) << st.text();
  EXPECT_STREQ(kr->user_password, "Geheim-1");
  EXPECT_EQ(tev_xml2_el_list_count(kr->firma_list), 2);
  ke_xml_key_firma *a = keyringGetFirma(kr, 123);
  ke_xml_key_firma *b = ke_xml_keyring_find_firma(kr, 4711);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->data_key, k1);
  EXPECT_EQ(a->data_key_wr, nullptr);  // never written
  EXPECT_STREQ(a->name, "Müller GmbH");
  EXPECT_STREQ(a->portal_pass, "portal-secret");
  EXPECT_EQ(b->data_key, k2);
  ke_xml_key_user *ku = ke_xml_keyring_user_lookup(kr, "ke");
  ASSERT_NE(ku, nullptr);
  EXPECT_STREQ(ku->key, "admin-key");
  EXPECT_EQ(ke_xml_keyring_user_lookup(kr, "KE"), nullptr);
  ke_xml_keyring_free(kr);

  // Never written in the clear.
  kr = two_companies(k1, k2);
  EXPECT_EQ(keyringSaveFname(dir.file("plain.xml").c_str(), kr, nullptr, glob->cs_wr, st.s), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.file("plain.xml")));
  tev_err_clear(st.s);
  ke_xml_keyring_free(kr);

  // Another key does not open it.
  kr = keyringLoad(home.c_str(), "anna", test_random_key().c_str(), glob->cs_rd, st.s);
  EXPECT_EQ(kr, nullptr);
  EXPECT_TRUE(tev_err_has_code(st.s, TEV_ERR_CRYPT_KEY)) << st.text();
}

// Lets the writer fail after the first bytes, like a full disk.
size_t failing_write(const void *, size_t, size_t, FILE *) { return 0; }

// The key ring the program keeps holds its password sealed: the field no
// longer holds the clear text, keyringPassword gives it back, and the file
// carries the password as readers of every release take it; the record stays
// sealed after the write.
// A random key of 32 hex digits with every bit flipped: the test never
// holds it in the clear.
std::string flippedRandomKey() {
  static std::mt19937 random{std::random_device{}()};
  std::string key;
  for (int i = 0; i < 32; ++i)
    key += static_cast<char>(~static_cast<unsigned char>("0123456789abcdef"[random() % 16]));
  return key;
}

// The clear text of a flipped key, made where key material is kept.
char *secretUnflipped(const std::string &flipped) {
  auto *clear = static_cast<char *>(tev_secret_malloc(flipped.size() + 1));
  for (size_t i = 0; i < flipped.size(); ++i)
    clear[i] = static_cast<char>(~static_cast<unsigned char>(flipped[i]));
  return clear;
}

// Exit code of the child below: 0 when every copy of the two keys in its
// memory lies on pages kept out of core dumps, and the records read back hold
// them there.
[[noreturn]] void keysOutOfDumpsChild(const std::string &home, const std::string &ringKey,
                                      const std::string &companyKey) {
  TestStack st;
  char *ring = secretUnflipped(ringKey), *company = secretUnflipped(companyKey);
  auto *kr = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  kr->user_name = tev_strdup("anna");
  kr->user_password = tev_strdup("Geheim-1");
  keyringAddFirma(kr, 123, company, "Müller GmbH");
  auto *u = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
  u->name = tev_strdup("anna");
  u->access = static_cast<ke_xml_user_access *>(ke_xml_user_access_new(nullptr, nullptr));
  u->access->keyring_key = tev_secret_strdup(ring);
  // Written with the program's writers, then read back as the login does.
  if (keyringSave(home.c_str(), kr, ring, glob->cs_wr, st.s) != 0 ||
      userSave(home.c_str(), u, "Geheim-1", glob->cs_wr, true, st.s) != 0) {
    fprintf(stderr, "save: %s\n", st.text().c_str());
    _exit(2);
  }
  ke_xml_keyring_free(kr);
  ke_xml_user_free(u);
  tev_secret_free(ring);
  tev_secret_free(company);
  userKeyForget();
  int wrong = 0;
  u = userLoad(home.c_str(), "anna", "Geheim-1", &wrong, glob->cs_rd, st.s);
  if (!u || !u->access || !u->access->keyring_key) _exit(3);
  kr = keyringLoad(home.c_str(), "anna", u->access->keyring_key, glob->cs_rd, st.s);
  const ke_xml_key_firma *entry = kr ? keyringGetFirma(kr, 123) : nullptr;
  if (!entry || !entry->data_key) _exit(4);
  if (!tev_secret_owns(u->access->keyring_key) || !tev_secret_owns(entry->data_key)) _exit(5);
  bool dumped = false;
  for (const std::string *key : {&ringKey, &companyKey}) {
    const std::vector<KeMemoryHit> hits = ke_memory_holding(*key);
    dumped = dumped || hits.empty();
    for (const KeMemoryHit &h : hits) {
      if (h.notDumped) continue;
      fprintf(stderr, "%s on a page a core dump holds: %s\n",
              key == &ringKey ? "key-ring key" : "company key", h.where.c_str());
      dumped = true;
    }
  }
  _exit(dumped ? 1 : 0);
}

// The writers of the key ring and the user file wipe what they built of the
// keys, their readers leave no copy of the deciphered text and put the keys
// where core dumps leave them out: after a save and a read the only copies
// are the records' own.
TEST_F(KeyRing, KeysLieOnlyOnPagesKeptOutOfCoreDumps) {
  const std::string ringKey = flippedRandomKey(), companyKey = flippedRandomKey();
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT((keysOutOfDumpsChild(home, ringKey, companyKey)), ::testing::ExitedWithCode(0), "");
}

TEST_F(KeyRing, SealedPasswordIsWrittenAsEver) {
  const std::string ring = test_random_key();
  ke_xml_keyring *kr = two_companies(test_random_key(), test_random_key());
  keyringSealPassword(kr);
  ASSERT_TRUE(keyringPasswordSealed(kr));
  EXPECT_EQ(std::string(kr->user_password).find("Geheim-1"), std::string::npos);
  const std::string sealed = kr->user_password;
  keyringSealPassword(kr);  // once only
  EXPECT_EQ(sealed, kr->user_password);
  std::string clear;
  ASSERT_TRUE(keyringPassword(kr, &clear));
  EXPECT_EQ(clear, "Geheim-1");
  ASSERT_EQ(keyringSave(home.c_str(), kr, ring.c_str(), glob->cs_wr, st.s), 0) << st.text();
  EXPECT_EQ(sealed, kr->user_password);
  ke_xml_keyring_free(kr);
  kr = keyringLoad(home.c_str(), "anna", ring.c_str(), glob->cs_rd, st.s);
  ASSERT_NE(kr, nullptr) << st.text();
  EXPECT_STREQ(kr->user_password, "Geheim-1");
  EXPECT_FALSE(keyringPasswordSealed(kr));
  ASSERT_TRUE(keyringPassword(kr, &clear));
  EXPECT_EQ(clear, "Geheim-1");
  ke_xml_keyring_free(kr);
}

TEST_F(KeyRing, FailedWriteKeepsTheOldKeyRing) {
  std::string k1 = test_random_key(), k2 = test_random_key(), ring = test_random_key();
  ke_xml_keyring *kr = two_companies(k1, k2);
  ASSERT_EQ(keyringSave(home.c_str(), kr, ring.c_str(), glob->cs_wr, st.s), 0) << st.text();
  std::string before = ke_read_file(keyringFname(home.c_str(), "anna"));

  keyringDelFirma(kr, 123);
  tev_xml2_wr_set_write_hook(failing_write);
  EXPECT_EQ(keyringSave(home.c_str(), kr, ring.c_str(), glob->cs_wr, st.s), 1);
  tev_xml2_wr_set_write_hook(nullptr);
  EXPECT_NE(st.text().find("keyringSaveFname() fails"), std::string::npos);
  tev_err_clear(st.s);
  ke_xml_keyring_free(kr);

  EXPECT_EQ(ke_read_file(keyringFname(home.c_str(), "anna")), before);
  int files = 0;
  for (auto &e : std::filesystem::directory_iterator(dir.file("etc/users10"))) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);  // no temporary file left behind
  kr = keyringLoad(home.c_str(), "anna", ring.c_str(), glob->cs_rd, st.s);
  ASSERT_NE(kr, nullptr) << st.text();
  EXPECT_EQ(tev_xml2_el_list_count(kr->firma_list), 2);
  ke_xml_keyring_free(kr);
}

TEST_F(KeyRing, LookupsAndEdits) {
  ke_xml_keyring *kr = two_companies("k1", "k2");
  EXPECT_EQ(keyringGetFirma(nullptr, 123), nullptr);
  EXPECT_EQ(keyringGetFirma(kr, 999), nullptr);
  // Numeric comparison: FKN 000123 is company 123.
  ke_xml_key_firma *first = keyringGetFirma(kr, 123);
  tev_free(first->fkn);
  first->fkn = tev_strdup("000123");
  ASSERT_NE(keyringGetFirma(kr, 123), nullptr);
  EXPECT_STREQ(keyringGetFirma(kr, 123)->data_key, "k1");
  // Adding a number twice gives two entries; the first one is found.
  keyringAddFirma(kr, 4711, "k3", "dup");
  EXPECT_EQ(tev_xml2_el_list_count(kr->firma_list), 3);
  EXPECT_STREQ(keyringGetFirma(kr, 4711)->data_key, "k2");
  auto *last = static_cast<ke_xml_key_firma *>(kr->firma_list->next->next->v);
  EXPECT_STREQ(last->fkn, "4711");
  keyringDelFirma(kr, 4711);
  EXPECT_EQ(tev_xml2_el_list_count(kr->firma_list), 1);
  EXPECT_EQ(keyringGetFirma(kr, 4711), nullptr);
  ke_xml_keyring_free(kr);
}

TEST_F(KeyRing, KeyDigestMatchesMd5sum) {
  ke_xml_keyring *kr = two_companies("00112233445566778899aabbccddeeff", "k2");
  std::string out;
  ASSERT_EQ(ke_run("printf %s 00112233445566778899aabbccddeeff | md5sum", &out), 0);
  EXPECT_EQ(keyringKeyMd5(keyringGetFirma(kr, 123)), out.substr(0, 32));
  ke_xml_keyring_free(kr);
}

TEST(Version, Parse) {
  struct {
    const char *text;
    int major, minor, patch, build;
  } cases[] = {
      {"25.0.4", 25, 0, 4, 0},   {"25.0.4b3", 25, 0, 4, 3}, {"25.0.4B12", 25, 0, 4, 12},
      {"25.0", 25, 0, 0, 0},     {"25-1-7", 25, 1, 7, 0},   {"25.0.4.1", 25, 0, 4, 0},
      {"", 0, 0, 0, 0},          {nullptr, 0, 0, 0, 0},     {"7", 7, 0, 0, 0},
      {"1.2.3b", 1, 2, 3, 0},
      // Longer than the grammar allows: clamped, nothing written past the buffer.
      {"99999999999999999999999999999999999999.1.2", 2147483647, 1, 2, 0},
  };
  for (const auto &c : cases) {
    ke_version v;
    ke_version_parse(c.text, &v);
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(v.major, c.major);
    EXPECT_EQ(v.minor, c.minor);
    EXPECT_EQ(v.patch, c.patch);
    EXPECT_EQ(v.build, c.build);
  }
  EXPECT_EQ(ke_version_parse_static("3.2.1")->minor, 2);
}

TEST(Version, Less) {
  struct {
    const char *a, *b;
    int less;
  } cases[] = {
      {"25.0.4b3", "25.0.4", 1}, {"25.0.4", "25.0.4b3", 0}, {"25.0.4b2", "25.0.4b3", 1},
      {"24.9.9", "25.0.0", 1},   {"25.0.4", "25.0.4", 0},   {"25.0.10", "25.0.9", 0},
      {"25.1.0", "25.0.99", 0},  {"25.0.4b3", "25.0.4b3", 0},
  };
  for (const auto &c : cases) EXPECT_EQ(ke_version_less(c.a, c.b), c.less) << c.a << " " << c.b;
}

}  // namespace
