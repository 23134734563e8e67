// The key of the user file: derived from the password by Argon2id with the
// parameters in the header, so that a clerk who can read the file cannot try
// passwords at the speed of one digest; files of the older form (keyed with
// the password itself) still open and are written in the new form.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common_settings.h"
#include "data_access_fixture.h"
#include "ke_tempdir.h"
#include "ke_xml_user.h"
#include "tev_crypt_stream.h"
#include "ke_xml_text_value.h"
#include "tev_mem.h"
#include "tev_pw_kdf.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"

namespace {

class UserFileKey : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.file("etc/users10"));
    home = dir.str();
  }
  std::string path(const char *name = "anna") const { return userFname(home.c_str(), name); }
  ke_xml_user *record(const std::string &ring_key) {
    auto *u = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
    u->name = tev_strdup("anna");
    u->fullname = tev_strdup("Anna Müller");
    u->access = static_cast<ke_xml_user_access *>(ke_xml_user_access_new(nullptr, nullptr));
    u->access->keyring_key = tev_strdup(ring_key.c_str());
    return u;
  }
  // The user file as releases before the derivation wrote it: the cipher
  // stream keyed with the password itself, nothing about a derivation.
  void writeOlderForm(const std::string &ring_key, const char *password) {
    ke_xml_user *u = record(ring_key);
    ASSERT_EQ(tev_crypt_stream_init(glob->cs_wr, password, static_cast<unsigned>(strlen(password))),
              0);
    ASSERT_EQ(tev_xml2_wr_crypt_nons(path().c_str(), u, ke_xml_user_desc,
                                     TEV_XML2_WR_FL_TMPFILE | TEV_XML2_WR_FL_MAC_ALL, glob->cs_wr,
                                     st.s),
              0)
        << st.text();
    ke_xml_user_free(u);
  }
  std::string headerUserdata(const char *name = "anna") {
    FILE *f = fopen(path(name).c_str(), "rb");
    EXPECT_NE(f, nullptr);
    if (!f) return {};
    char text[256] = "";
    EXPECT_EQ(tev_xml2_cel_main_get_info_f(f, 0, nullptr, 0, text, sizeof text, st.s), 0)
        << st.text();
    fclose(f);
    return text;
  }
  // Reads the file as an independent reader of the older format would: the
  // stream keyed with key (len bytes), the authentication code checked.
  // Returns the read's result; *wrong_key is set when the key check failed.
  int readWithKey(const char *key, unsigned len, bool *wrong_key) {
    TestStack local;
    EXPECT_EQ(tev_crypt_stream_init(glob->cs_rd, key, len), 0);
    auto *u = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
    int rc = tev_xml2_parse_crypt(path().c_str(), u, ke_xml_user_desc, TEV_XML2_PARSE_FL_MAC_ALL,
                                  glob->cs_rd, 0, local.s);
    *wrong_key = tev_err_has_code(local.s, TEV_ERR_CRYPT_KEY) != 0;
    ke_xml_user_free(u);
    return rc;
  }
  KeTempDir dir;
  std::string home;
  TestStack st;
  TestGlobals globals;
};

// The attack of a curious clerk: the file's key taken as the password as the
// older form used it, and as the raw MD5 digest of the password. Neither
// opens a file written now; the password does, and a wrong one is refused as
// before (null, the flag, an empty stack).
TEST_F(UserFileKey, NewFormDoesNotOpenWithTheDigestOfItsPassword) {
  // Shorter than a key, exactly a key long, longer than a key.
  for (const char *password : {"Sommer-2025", "Sechzehn-Zeichen", "Ein-langes-Kennwort-2025"}) {
    SCOPED_TRACE(password);
    const std::string ring_key = test_random_key();
    ke_xml_user *u = record(ring_key);
    ASSERT_EQ(userSave(home.c_str(), u, password, glob->cs_wr, true, st.s), 0) << st.text();
    ke_xml_user_free(u);

    const std::string userdata = headerUserdata();
    EXPECT_EQ(userdata.rfind("argon2id:v=19:m=8:t=1:p=1:", 0), 0u) << userdata;
    EXPECT_EQ(userHeaderForm(userdata.c_str()), 1);
    EXPECT_EQ(ke_read_file(path()).find(ring_key), std::string::npos);

    bool wrong_key = false;
    EXPECT_NE(readWithKey(password, static_cast<unsigned>(strlen(password)), &wrong_key), 0);
    EXPECT_TRUE(wrong_key);
    const char *digest =
        tev_crypt_stream_keygen_ascii2key(tev_crypt_stream_md5_str(password), st.s);
    ASSERT_NE(digest, nullptr);
    std::string md5(digest, 16);
    wrong_key = false;
    EXPECT_NE(readWithKey(md5.data(), 16, &wrong_key), 0);
    EXPECT_TRUE(wrong_key);

    int wrong = -1;
    ke_xml_user *back = userLoad(home.c_str(), "anna", password, &wrong, glob->cs_rd, st.s);
    ASSERT_NE(back, nullptr) << st.text();
    EXPECT_EQ(wrong, 0);
    ASSERT_NE(back->access, nullptr);
    EXPECT_EQ(back->access->keyring_key, ring_key);
    EXPECT_EQ(userIsOlderForm(back), 0);
    ke_xml_user_free(back);

    back = userLoad(home.c_str(), "anna", "sommer-2025", &wrong, glob->cs_rd, st.s);
    EXPECT_EQ(back, nullptr);
    EXPECT_EQ(wrong, 1);
    EXPECT_EQ(st.s->count, 0) << st.text();
  }
}

// The saves after a read keep the file's parameters while the password stays
// (the key the read derived; no derivation at every save), a new password
// takes new parameters, and another user never shares a salt, even with a
// header copied from the first.
TEST_F(UserFileKey, SavesKeepTheParametersOnlyForTheSameUserAndPassword) {
  ke_xml_user *u = record(test_random_key());
  ASSERT_EQ(userSave(home.c_str(), u, "Sommer-2025", glob->cs_wr, true, st.s), 0) << st.text();
  ke_xml_user_free(u);
  const std::string first = headerUserdata();
  int wrong = -1;
  u = userLoad(home.c_str(), "anna", "Sommer-2025", &wrong, glob->cs_rd, st.s);
  ASSERT_NE(u, nullptr) << st.text();
  ke_xml_set_text(&u->last_fkn, "4711");
  ASSERT_EQ(userSave(home.c_str(), u, "Sommer-2025", glob->cs_wr, true, st.s), 0) << st.text();
  EXPECT_EQ(headerUserdata(), first);
  ke_xml_user *back = userLoad(home.c_str(), "anna", "Sommer-2025", &wrong, glob->cs_rd, st.s);
  ASSERT_NE(back, nullptr) << st.text();
  EXPECT_STREQ(back->last_fkn, "4711");
  ke_xml_user_free(back);

  // The same header under another user's name: new parameters.
  ke_xml_set_text(&u->name, "bert");
  ASSERT_EQ(userSave(home.c_str(), u, "Sommer-2025", glob->cs_wr, true, st.s), 0) << st.text();
  const std::string bert = headerUserdata("bert");
  EXPECT_NE(bert.substr(bert.rfind(':')), first.substr(first.rfind(':')));

  // A new password: new parameters; the old password no longer opens the file.
  ke_xml_set_text(&u->name, "anna");
  ASSERT_EQ(userSave(home.c_str(), u, "Herbst-2025", glob->cs_wr, true, st.s), 0) << st.text();
  ke_xml_user_free(u);
  const std::string renewed = headerUserdata();
  EXPECT_NE(renewed, first);
  EXPECT_EQ(first.substr(0, first.rfind(':')), renewed.substr(0, renewed.rfind(':')));
  EXPECT_EQ(userLoad(home.c_str(), "anna", "Sommer-2025", &wrong, glob->cs_rd, st.s), nullptr);
  EXPECT_EQ(wrong, 1);
  back = userLoad(home.c_str(), "anna", "Herbst-2025", &wrong, glob->cs_rd, st.s);
  ASSERT_NE(back, nullptr) << st.text();
  ke_xml_user_free(back);
}

// A file whose parameters cost less than what is written now gets new ones
// at its next save, with the same password.
TEST_F(UserFileKey, CheaperParametersAreRenewedAtTheNextSave) {
  ke_xml_user *u = record(test_random_key());
  ASSERT_EQ(userSave(home.c_str(), u, "Sommer-2025", glob->cs_wr, true, st.s), 0) << st.text();
  ke_xml_user_free(u);
  EXPECT_EQ(headerUserdata().rfind("argon2id:v=19:m=8:t=1:p=1:", 0), 0u);
  int wrong = -1;
  u = userLoad(home.c_str(), "anna", "Sommer-2025", &wrong, glob->cs_rd, st.s);
  ASSERT_NE(u, nullptr) << st.text();
  tev_pw_kdf_set_write_cost(16, 2, 1);
  const int rc = userSave(home.c_str(), u, "Sommer-2025", glob->cs_wr, true, st.s);
  tev_pw_kdf_set_write_cost(8, 1, 1);
  ke_xml_user_free(u);
  ASSERT_EQ(rc, 0) << st.text();
  EXPECT_EQ(headerUserdata().rfind("argon2id:v=19:m=16:t=2:p=1:", 0), 0u) << headerUserdata();
  u = userLoad(home.c_str(), "anna", "Sommer-2025", &wrong, glob->cs_rd, st.s);
  ASSERT_NE(u, nullptr) << st.text();
  ke_xml_user_free(u);
}

// A file of the older form opens with its password, is known as such, and is
// written in the new form by the next save: the older keying no longer opens
// it, the password still does. The default password is marked as such.
TEST_F(UserFileKey, OlderFormIsReadAndWrittenAgainInTheNewForm) {
  for (const char *password : {"Sommer-2025", commonDefaultPassword()}) {
    SCOPED_TRACE(password);
    const std::string ring_key = test_random_key();
    writeOlderForm(ring_key, password);
    EXPECT_EQ(headerUserdata(), "");
    bool wrong_key = true;
    ASSERT_EQ(readWithKey(password, static_cast<unsigned>(strlen(password)), &wrong_key), 0);

    int wrong = -1;
    ke_xml_user *u = userLoad(home.c_str(), "anna", password, &wrong, glob->cs_rd, st.s);
    ASSERT_NE(u, nullptr) << st.text();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(userIsOlderForm(u), 1);
    // A wrong password is refused as for every other file.
    EXPECT_EQ(userLoad(home.c_str(), "anna", "falsch", &wrong, glob->cs_rd, st.s), nullptr);
    EXPECT_EQ(wrong, 1);
    EXPECT_EQ(st.s->count, 0) << st.text();

    ASSERT_EQ(userSave(home.c_str(), u, password, glob->cs_wr, true, st.s), 0) << st.text();
    EXPECT_EQ(userIsOlderForm(u), 0);
    ke_xml_user_free(u);
    const std::string userdata = headerUserdata();
    EXPECT_EQ(userdata.rfind("argon2id:v=19:", 0), 0u) << userdata;
    const bool is_default = strcmp(password, commonDefaultPassword()) == 0;
    EXPECT_EQ(userHeaderForm(userdata.c_str()), is_default ? 2 : 1) << userdata;
    EXPECT_NE(readWithKey(password, static_cast<unsigned>(strlen(password)), &wrong_key), 0);
    EXPECT_TRUE(wrong_key);

    u = userLoad(home.c_str(), "anna", password, &wrong, glob->cs_rd, st.s);
    ASSERT_NE(u, nullptr) << st.text();
    ASSERT_NE(u->access, nullptr);
    EXPECT_EQ(u->access->keyring_key, ring_key);
    EXPECT_STREQ(u->fullname, "Anna Müller");
    ke_xml_user_free(u);
  }
}

// Parameters that a clerk may have written into the header: the reader
// refuses them with a line that names the file and the derivation, derives
// nothing (no gigabytes of memory, no hours of passes) and does not take
// them for a wrong password.
TEST_F(UserFileKey, ParametersOutOfRangeAreRefusedWithAClearLine) {
  ke_xml_user *u = record(test_random_key());
  ASSERT_EQ(userSave(home.c_str(), u, "Sommer-2025", glob->cs_wr, true, st.s), 0) << st.text();
  ke_xml_user_free(u);
  const std::string good = ke_read_file(path());
  const std::string userdata = headerUserdata();
  const std::string salt = userdata.substr(userdata.rfind(':') + 1);
  const std::string cases[] = {
      "argon2id:v=19:m=4194304:t=3:p=1:" + salt,        // 4 GiB
      "argon2id:v=19:m=65536:t=4000000000:p=1:" + salt,  // passes without end
      "argon2id:v=19:m=8:t=1:p=1:c29tZXNhbHQ=",          // a salt of 8 bytes
      "argon2id:v=19:m=8:t=1:p=1:" + salt + salt,       // 32 bytes with padding inside
      "argon2id:irgendwas",
  };
  for (const std::string &bad : cases) {
    SCOPED_TRACE(bad);
    std::string text = good;
    const size_t at = text.find(userdata);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, userdata.size(), bad);
    std::ofstream(path(), std::ios::binary | std::ios::trunc) << text;
    int wrong = -1;
    EXPECT_EQ(userLoad(home.c_str(), "anna", "Sommer-2025", &wrong, glob->cs_rd, st.s), nullptr);
    EXPECT_EQ(wrong, 0);
    const std::string lines = st.text();
    EXPECT_NE(lines.find("Kennwortableitung"), std::string::npos) << lines;
    EXPECT_NE(lines.find(path()), std::string::npos) << lines;
    tev_err_clear(st.s);
  }
}

}  // namespace
