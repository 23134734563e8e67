/*
 * Checks how user files in etc/users10 are turned into a user list, and how that list treats files
 * it cannot use. The fixture writes proper files through userSave() and damaged ones as raw text,
 * then the tests load the folder and inspect the linked list, the empty flag, the skipped files
 * and the error stack. A bad file costs its own entry, not the list. The last test also logs in
 * with userLoad(), so that list and login are seen to agree on a file that belongs to someone
 * else.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common_settings.h"
#include "data_access_fixture.h"
#include "globals.h"
#include "ke_tempdir.h"
#include "ke_user_list.h"
#include "ke_xml_user.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevq_kesa_user_info.h"

namespace {

// Each test gets its own fixture object and with it a fresh directory, error stack and globals.
// The users folder is not made in SetUp(), because one test needs it to be absent.
class UserInfoLoad : public ::testing::Test {
 protected:
  void SetUp() override { home = dir.str(); }
  void makeFolder() { std::filesystem::create_directories(dir.file("etc/users10")); }
  // Builds a record and stores it with pw through userSave(). A null fullname or email stays
  // unset. The strings are duplicated, so the record does not point at the caller's literals.
  void writeUser(const char *name, const char *fullname, const char *email, const char *pw) {
    makeFolder();
    auto *u = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
    u->name = tev_strdup(name);
    u->fullname = fullname ? tev_strdup(fullname) : nullptr;
    u->email = email ? tev_strdup(email) : nullptr;
    u->access = static_cast<ke_xml_user_access *>(ke_xml_user_access_new(nullptr, nullptr));
    u->access->keyring_key = tev_strdup("00112233445566778899aabbccddeeff");
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(userSave(home.c_str(), u, pw, glob->cs_wr, false, st.s), 0) << st.text();
    ke_xml_user_free(u);
  }
  // Bypasses userSave(), so the content may be anything, even broken XML.
  void writeRaw(const char *file, const char *text) {
    makeFolder();
    std::ofstream(dir.file(std::string("etc/users10/") + file)) << text;
  }
  KeTempDir dir;
  std::string home;
  TestStack st;
  TestGlobals globals;
};

// A null list together with empty = true means that there are no users, which is no error. The
// flag starts as false to prove that the loader sets it. The keyring and winlist files hold
// garbage and still do not count as users.
TEST_F(UserInfoLoad, NoFolderOrOnlyKeyringsGiveEmpty) {
  bool empty = false;
  EXPECT_EQ(tevq_kesa_user_info_load(home.c_str(), &empty, st.s), nullptr);
  EXPECT_TRUE(empty);
  EXPECT_EQ(st.text(), "");
  writeRaw("ke.keyring.xml", "garbage");
  writeRaw("ke.winlist.xml", "garbage");
  empty = false;
  EXPECT_EQ(tevq_kesa_user_info_load(home.c_str(), &empty, st.s), nullptr);
  EXPECT_TRUE(empty);
}

TEST_F(UserInfoLoad, DefaultAndOwnPasswordsSortedByName) {
  writeUser("ke", "Administrator", "ke@example.org", commonDefaultPassword());
  writeUser("Änne", "Änne Otto", "a@example.org", "Geheim-123");
  writeUser("bert", nullptr, nullptr, commonDefaultPassword());
  // A login ending in "keyring" would be hidden; so would one ending in "winlist".
  writeUser("xkeyring", "Versteckt", nullptr, commonDefaultPassword());
  // Starts with the opposite of the expected value, so the loader must write it.
  bool empty = true;
  tevq_kesa_user_info *list = tevq_kesa_user_info_load(home.c_str(), &empty, st.s);
  ASSERT_NE(list, nullptr) << st.text();
  EXPECT_FALSE(empty);
  EXPECT_EQ(st.text(), "");
  // Four users were saved; the hidden one is missing from the count.
  ASSERT_EQ(tevq_kesa_user_info_list_count(list), 3);
  // German collation: Ä sorts with A, before b.
  EXPECT_STREQ(list->name, "Änne");
  // fl_password is 1 for a user with a password of their own and 0 for one who still has the
  // default.
  EXPECT_EQ(list->fl_password, 1);
  EXPECT_STREQ(list->fullname, "Änne Otto");
  EXPECT_STREQ(list->email, "a@example.org");
  EXPECT_STREQ(list->next->name, "bert");
  EXPECT_EQ(list->next->fl_password, 0);
  EXPECT_EQ(list->next->fullname, nullptr);
  tevq_kesa_user_info *ke = tevq_kesa_user_info_lookup(list, "ke");
  ASSERT_NE(ke, nullptr);
  EXPECT_EQ(ke->fl_password, 0);
  EXPECT_STREQ(ke->fullname, "Administrator");
  EXPECT_STREQ(ke->email, "ke@example.org");
  EXPECT_EQ(tevq_kesa_user_info_lookup(list, "nobody"), nullptr);
  EXPECT_EQ(tevq_kesa_user_info_lookup(nullptr, "ke"), nullptr);

  // Copies a single entry: the name is a string of its own and next is null, although the source
  // has followers. The copy is therefore freed by itself, apart from the list.
  tevq_kesa_user_info *d = tevq_kesa_user_info_dup(list);
  EXPECT_NE(d->name, list->name);
  EXPECT_STREQ(d->name, "Änne");
  EXPECT_EQ(d->fl_password, 1);
  EXPECT_EQ(d->next, nullptr);
  tevq_kesa_user_info_free(d);
  EXPECT_EQ(tevq_kesa_user_info_dup(nullptr), nullptr);
  tevq_kesa_user_info_free(nullptr);
  tevq_kesa_user_info_list_free(list);
}

TEST_F(UserInfoLoad, DamagedFileIsLeftOutNotTheWholeList) {
  writeUser("ke", "Administrator", nullptr, commonDefaultPassword());
  // The last tag is cut off and KE_USER is never closed, so the file is not well-formed XML.
  writeRaw("kaputt.xml", "<KE_USER><NAME>kaputt</NAME");
  std::vector<std::string> skipped;
  bool empty = true;
  // The damaged file is reported through the skipped vector, while the error stack stays empty.
  tevq_kesa_user_info *list = tevq_kesa_user_info_load(home.c_str(), &empty, st.s, &skipped);
  ASSERT_NE(list, nullptr) << st.text();
  EXPECT_EQ(tevq_kesa_user_info_list_count(list), 1);
  EXPECT_STREQ(list->name, "ke");
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_NE(skipped[0].find("kaputt.xml"), std::string::npos);
  EXPECT_EQ(st.text(), "");
  tevq_kesa_user_info_list_free(list);

  // Only damaged files: empty, and the value list of the login agrees.
  std::filesystem::remove(dir.file("etc/users10/ke.xml"));
  std::vector<ke_user_info> users;
  bool none = false;
  EXPECT_EQ(ke_user_list_load(home.c_str(), &users, &none, st.s), 0);
  EXPECT_TRUE(none);
  EXPECT_TRUE(users.empty());
}

// A user file copied over another user's (u2.xml over u1.xml) is u2's:
// "u1" with u2's password does not log in as u2, the file is refused with a
// message naming it, and the user list leaves it out as damaged; u2 logs
// in as before.
TEST_F(UserInfoLoad, AUserFileCopiedOverAnothersIsRefused) {
  writeUser("u1", "Erste", nullptr, "Eins-1111");
  writeUser("u2", "Zweite", nullptr, "Zwei-2222");
  const std::string u1 = dir.file("etc/users10/u1.xml");
  // u1.xml exists already, and without this option copy_file() would fail.
  std::filesystem::copy_file(dir.file("etc/users10/u2.xml"), u1,
                             std::filesystem::copy_options::overwrite_existing);
  // The password of u2 opens the copied content, so the refusal must come from the owner check:
  // wrong stays 0 and the error code names a foreign file. With the default password only the null
  // result is checked.
  for (const char *pw : {"Zwei-2222", commonDefaultPassword()}) {
    int wrong = 0;
    // Removes messages of the round before, which could otherwise satisfy the check for the code.
    tev_err_clear(st.s);
    ke_xml_user *u = userLoad(home.c_str(), "u1", pw, &wrong, glob->cs_rd, st.s);
    if (strcmp(pw, "Zwei-2222") == 0) {
      EXPECT_EQ(u, nullptr);
      EXPECT_EQ(wrong, 0);
      EXPECT_TRUE(tev_err_has_code(st.s, KE_USER_ERR_FOREIGN_FILE)) << st.text();
      // The message is Latin-1, hence the single byte f6 for the umlaut. The escape ends there
      // because r is not a hex digit.
      EXPECT_NE(st.text().find("Die Benutzerdatei " + u1 + " geh\xf6rt nicht dem Benutzer \"u1\""),
                std::string::npos)
          << st.text();
    } else {
      EXPECT_EQ(u, nullptr);  // no password opens it as u1's
    }
    ke_xml_user_free(u);
  }
  tev_err_clear(st.s);
  int wrong = 0;
  ke_xml_user *u2 = userLoad(home.c_str(), "u2", "Zwei-2222", &wrong, glob->cs_rd, st.s);
  ASSERT_NE(u2, nullptr) << st.text();
  EXPECT_STREQ(u2->name, "u2");
  ke_xml_user_free(u2);

  std::vector<std::string> skipped;
  bool empty = true;
  // The list is loaded without any password and still detects the copied file. It is skipped under
  // its full path, and u2 appears once, not twice.
  tevq_kesa_user_info *list = tevq_kesa_user_info_load(home.c_str(), &empty, st.s, &skipped);
  ASSERT_NE(list, nullptr) << st.text();
  ASSERT_EQ(tevq_kesa_user_info_list_count(list), 1);
  EXPECT_STREQ(list->name, "u2");
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0], u1);
  tevq_kesa_user_info_list_free(list);
}

}  // namespace
