// Creating, changing and deleting users: the files written are read back with
// the program's own readers.

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common_settings.h"
#include "globals.h"
#include "ke_account.h"
#include "ke_fixture_company.h"
#include "ke_tempdir.h"
#include "ke_xml_keyring.h"
#include "ke_xml_user.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevq_kesa_user_admin.h"
#include "tevq_kesa_user_info.h"

namespace {

// SetUp saves the main user's key ring under this key, so every later load, create and delete has
// to pass the same one.
const char *const kRootKeyForUserTests = "0123456789abcdef0123456789abcdef";

// Gives each test a home folder with a saved main key ring that knows companies 123 and 456. root
// is the same ring in memory. Creating and deleting users changes both, so the tests look at the
// file as well as at root.
class UserAdmin : public ::testing::Test {
 protected:
  void SetUp() override {
    home = dir.str();
    std::filesystem::create_directories(dir.file("etc/users10"));
    root = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
    root->user_name = tev_strdup("ke");
    root->user_password = tev_strdup(commonDefaultPassword());
    keyringAddFirma(root, 123, "11111111111111111111111111111111", "Alpha GmbH");
    keyringAddFirma(root, 456, "22222222222222222222222222222222", "Beta KG");
    ASSERT_EQ(keyringSave(home.c_str(), root, kRootKeyForUserTests, cs(), st), 0) << st.text();
  }
  void TearDown() override { ke_xml_keyring_free(root); }
  // Separate streams for writing and reading, both taken from globals. Saving functions are given
  // cs() and loading ones rd().
  tev_crypt_stream *cs() { return globals.globals()->cs_wr; }
  tev_crypt_stream *rd() { return globals.globals()->cs_rd; }

  // A user "anna" with restricted access to company 123 only.
  int createAnna(const char *password) {
    auto *u = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
    u->name = tev_strdup("anna");
    u->fullname = tev_strdup("Anna Alt");
    auto *kr = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
    keyringAddFirma(kr, 123, "11111111111111111111111111111111", "Alpha GmbH");
    keyringGetFirma(kr, 123)->fl_restricted = tev_strdup("1");
    // u and kr are freed below whatever the result is, so the tests can judge only what was
    // written and what root holds. A null password is allowed and asks for the default one.
    int rc = userAdminCreate(home.c_str(), root, kRootKeyForUserTests, u, kr, password, cs(), true,
                             st);
    ke_xml_keyring_free(kr);
    ke_xml_user_free(u);
    return rc;
  }
  bool exists(const std::string &rel) { return std::filesystem::exists(dir.file(rel)); }

  // Members are destroyed in reverse order, so the temporary folder outlasts the globals and the
  // stack declared after it. root is a plain pointer and is freed in TearDown.
  KeTempDir dir;
  std::string home;
  KeFixtureStack st;
  KeFixtureGlobals globals;
  ke_xml_keyring *root = nullptr;
};

// A null result means the name is accepted. Fifteen characters pass and sixteen do not.
// "mykeyring" and "mywinlist" are refused while "keyring.a" passes, so it matters where the word
// stands; a user's files are called anna.xml and anna.keyring.xml.
TEST(UserAdminName, Rules) {
  struct Case {
    const char *name;
    bool ok;
  } cases[] = {{"anna", true},         {"A.b_c-9", true},          {"", false},
               {".anna", false},       {"anna bert", false},       {"änne", false},
               {"../x", false},        {"a23456789012345", true},  {"a234567890123456", false},
               {"mykeyring", false},   {"mywinlist", false},       {"keyring.a", true}};
  for (const Case &c : cases)
    EXPECT_EQ(userAdminNameError(c.name) == nullptr, c.ok) << c.name;
}

// Follows the chain of keys once round: the main ring yields anna's key, that key opens her ring,
// the password in her ring opens her user file, and the file holds the same key again. If one link
// is changed without the others, a later load fails.
TEST_F(UserAdmin, CreateChangeDelete) {
  ASSERT_EQ(createAnna("Geheim-123"), 0) << st.text();
  // The main user's entry opens the new key ring; the password in it opens the user file.
  ke_xml_keyring *back = keyringLoad(home.c_str(), "ke", kRootKeyForUserTests, rd(), st);
  ASSERT_NE(back, nullptr) << st.text();
  ke_xml_key_user *entry = ke_xml_keyring_user_lookup(back, "anna");
  ASSERT_NE(entry, nullptr);
  ke_xml_keyring *kr = keyringLoad(home.c_str(), "anna", entry->key, rd(), st);
  ASSERT_NE(kr, nullptr) << st.text();
  EXPECT_STREQ(kr->user_password, "Geheim-123");
  EXPECT_STREQ(kr->user_name, "anna");
  ASSERT_NE(keyringGetFirma(kr, 123), nullptr);
  EXPECT_STREQ(keyringGetFirma(kr, 123)->fl_restricted, "1");
  EXPECT_EQ(keyringGetFirma(kr, 456), nullptr);
  // Set to 1 when the password does not fit, which tells that case from other reasons for a null
  // result.
  int wrong = 0;
  ke_xml_user *u = userLoad(home.c_str(), "anna", kr->user_password, &wrong, rd(), st);
  ASSERT_NE(u, nullptr) << st.text();
  ASSERT_NE(u->access, nullptr);
  EXPECT_STREQ(u->access->keyring_key, entry->key);
  // The user list sees a password of her own.
  bool empty = true;
  tevq_kesa_user_info *list = tevq_kesa_user_info_load(home.c_str(), &empty, st);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(tevq_kesa_user_info_lookup(list, "anna")->fl_password, 1);
  tevq_kesa_user_info_list_free(list);
  // A second user of the same name is refused and nothing is overwritten.
  EXPECT_EQ(createAnna("x"), 1);
  // The refused attempt must not leave a second entry in root either, so the count stays at one.
  EXPECT_EQ(tev_xml2_el_list_count(root->user_list), 1);
  // The refusal left its message on the stack. Without clearing, it would show up in the failure
  // texts of the steps that follow.
  tev_err_clear(st);

  // Password change.
  ASSERT_EQ(userAdminSave(home.c_str(), u, kr, "Neu-4567", cs(), true, st), 0) << st.text();
  ke_xml_user_free(u);
  // The old password must stop working at once. The key of her ring is not changed by a new
  // password: entry->key still opens it below, and the ring then holds "Neu-4567".
  EXPECT_EQ(userLoad(home.c_str(), "anna", "Geheim-123", &wrong, rd(), st), nullptr);
  EXPECT_EQ(wrong, 1);
  u = userLoad(home.c_str(), "anna", "Neu-4567", &wrong, rd(), st);
  ASSERT_NE(u, nullptr) << st.text();
  ke_xml_keyring *kr2 = keyringLoad(home.c_str(), "anna", entry->key, rd(), st);
  ASSERT_NE(kr2, nullptr);
  EXPECT_STREQ(kr2->user_password, "Neu-4567");
  ke_xml_keyring_free(kr2);
  ke_xml_user_free(u);
  ke_xml_keyring_free(kr);
  // entry points into this ring, so the ring may be freed only after the last use of entry->key.
  ke_xml_keyring_free(back);

  // Deletion, then again for a user whose files are gone already.
  ASSERT_EQ(userAdminDelete(home.c_str(), root, kRootKeyForUserTests, "anna", cs(), st), 0)
      << st.text();
  EXPECT_FALSE(exists("etc/users10/anna.xml"));
  EXPECT_FALSE(exists("etc/users10/anna.keyring.xml"));
  back = keyringLoad(home.c_str(), "ke", kRootKeyForUserTests, rd(), st);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(ke_xml_keyring_user_lookup(back, "anna"), nullptr);
  ke_xml_keyring_free(back);
  // Deleting a user who is already gone counts as success, so an interrupted deletion can be
  // repeated. The main user is refused.
  EXPECT_EQ(userAdminDelete(home.c_str(), root, kRootKeyForUserTests, "anna", cs(), st), 0);
  EXPECT_EQ(userAdminDelete(home.c_str(), root, kRootKeyForUserTests, "ke", cs(), st), 1);
}

// Without a password the user is still created, and the list then reports fl_password 0, meaning
// no password of her own.
TEST_F(UserAdmin, DefaultPasswordWhenNoneGiven) {
  ASSERT_EQ(createAnna(nullptr), 0) << st.text();
  bool empty = true;
  tevq_kesa_user_info *list = tevq_kesa_user_info_load(home.c_str(), &empty, st);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(tevq_kesa_user_info_lookup(list, "anna")->fl_password, 0);
  EXPECT_STREQ(tevq_kesa_user_info_lookup(list, "anna")->fullname, "Anna Alt");
  tevq_kesa_user_info_list_free(list);
}

TEST_F(UserAdmin, ReadOnlyFolderLeavesNoHalfMadeUser) {
  // A read-only folder of the account's own (as an unprivileged account: a
  // read-only folder does not stop root).
  const std::string users = dir.file("etc/users10");
  std::string why;
  EXPECT_TRUE(ke_unprivileged_run({dir.str()}, [&](std::string *w) {
    // Mode 0500 lets entries be looked up but none be created. The mode is set back before the
    // checks, and the result code and messages go to *w so that a failure can be explained.
    chmod(users.c_str(), 0500);
    const int rc = createAnna("Geheim-123");
    chmod(users.c_str(), 0700);
    *w = "rc " + std::to_string(rc) + ": " + st.text();
    return rc == 1 && !exists("etc/users10/anna.xml") && !exists("etc/users10/anna.keyring.xml") &&
           ke_xml_keyring_user_lookup(root, "anna") == nullptr;
  }, &why)) << why;

  // The main key ring cannot be replaced: the user's files are taken back.
  const std::string rootFile = keyringFname(home.c_str(), "ke");
  std::filesystem::remove(rootFile);
  // rename() cannot put a file in the place of a directory, so this step fails for any account,
  // root included.
  std::filesystem::create_directory(rootFile);  // a folder in its place fails the rename
  EXPECT_EQ(createAnna("Geheim-123"), 1);
  EXPECT_FALSE(exists("etc/users10/anna.xml"));
  EXPECT_FALSE(exists("etc/users10/anna.keyring.xml"));
  // The entry must be gone from the ring in memory too. Otherwise the next successful save would
  // write a user who has no files.
  EXPECT_EQ(ke_xml_keyring_user_lookup(root, "anna"), nullptr);
}

}  // namespace
