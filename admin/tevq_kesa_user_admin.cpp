/*
 * Keeps three files in step for each user: the user file, the user's own key ring and the main
 * user's key ring. Creating, saving and deleting each take the snapshot lock for writing, check
 * their arguments and then go file by file, taking back earlier steps when a later write fails.
 * One key links the files: it is stored in ACCESS of the user record, the user's key ring is
 * written with it, and the main user's key ring holds a copy under the user's name. Errors go to
 * the caller's error stack, and a result of 1 means failure.
 */
#include "tevq_kesa_user_admin.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include <QWriteLocker>

#include <openssl/crypto.h>

#include "common_settings.h"
#include "ke_snapshot_lock.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"

namespace {

// The length test comes first because s.size() - n is unsigned and would wrap round for a shorter
// s. For "mykeyring" and "keyring" the comparison starts at position 9 - 7 = 2.
bool userAdminEndsWith(const std::string &s, const char *tail) {
  size_t n = strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Removes a file by its name in its folder (no link on the way followed); a
// file that is gone already is fine. 0 or 1 with a line.
int userAdminUnlink(const char *path, tev_el_estack *estack) {
  // ENOENT counts as success so that a rollback may ask for a file that the failed step had not
  // yet created.
  if (tev_nofollow_unlink(path) == 0 || errno == ENOENT) return 0;
  tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, strerror(errno));
  return 1;
}

// The old text is freed before the new one is copied, so value must not point into the field
// itself. Null clears the field.
void userAdminSetText(char **field, const char *value) {
  tev_free(*field);
  *field = value ? tev_strdup(value) : nullptr;
}

void userAdminStampNow(ke_xml_keyring *kr) {
  char buf[32];
  time_t t = time(nullptr);
  struct tm tmv {};
  localtime_r(&t, &tmv);
  strftime(buf, sizeof buf, "%d.%m.%Y %H:%M", &tmv);
  userAdminSetText(&kr->last_mod, buf);
}

// A record on the stack with just the name filled in serves as the search pattern for the list.
// The const_cast is there because the name field is a plain char pointer.
int userAdminDelEntry(ke_xml_keyring *root, const char *name) {
  ke_xml_key_user key = {};
  key.name = const_cast<char *>(name);
  return tev_xml2_el_list_del(&root->user_list, &key, ke_xml_key_user_desc, ke_xml_key_user_free);
}

}  // namespace

// Returns a fixed text that the caller must not free. A null name is treated like an empty one.
const char *userAdminNameError(const char *name) {
  std::string s = name ? name : "";
  if (s.empty()) return "Bitte einen Benutzernamen eingeben.";
  if (s.size() > 15) return "Der Benutzername darf höchstens 15 Zeichen lang sein.";
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The ranges are spelled out so that the locale has no say: umlauts are refused everywhere. A
    // dot passes from the second character on, so "a.b" is accepted and ".ab" is not.
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || (c == '.' && i > 0);
    if (!ok)
      return "Der Benutzername darf nur Buchstaben, Ziffern, '_', '-' und '.' (nicht am Anfang) "
             "enthalten.";
  }
  if (userAdminEndsWith(s, "keyring") || userAdminEndsWith(s, "winlist"))
    return "Der Benutzername darf nicht auf 'keyring' oder 'winlist' enden.";
  return nullptr;
}

// The main user's key ring is written last, so its entry reaches the disk after both files it
// belongs to. The caller's user and keyring records are changed in place and keep the new
// password, time stamp and key even when a later write fails.
int userAdminCreate(const char *data_home, ke_xml_keyring *root_keyring, const char *root_key,
                    ke_xml_user *user, ke_xml_keyring *keyring, const char *password,
                    tev_crypt_stream *cs_wr, bool safe_write, tev_el_estack *estack) {
  // The portal thread copies key rings only outside this.
  QWriteLocker snapshotGuard(&keSnapshotLock());
  if (!user || !user->name || !keyring || !root_keyring || !root_key || !cs_wr) {
    tev_err_push(estack, -1, "%s: incomplete call", TEV_LOC);
    return 1;
  }
  if (const char *why = userAdminNameError(user->name)) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, why);
    return 1;
  }
  // Both the user file and the main key ring are asked, as either may know the name alone. This
  // has to happen before the first write: the rollback below deletes files by this name and would
  // otherwise remove those of an existing user.
  int exists = 0;
  if (userExists(data_home, user->name, &exists, estack) != 0) return 1;
  if (exists || ke_xml_keyring_user_lookup(root_keyring, user->name)) {
    tev_err_push(estack, -1, "%s: Benutzer '%s' existiert bereits", TEV_LOC, user->name);
    return 1;
  }
  const char *pw = password && *password ? password : commonDefaultPassword();
  ke_xml_set_secret(&keyring->user_password, pw);
  userAdminSetText(&keyring->user_name, user->name);
  userAdminStampNow(keyring);

  unsigned char key[TEV_CRYPT_STREAM_KEYGEN_SIZE];
  if (tev_crypt_stream_keygen(cs_wr, key) != 0) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_keygen() fails", TEV_LOC);
    return 1;
  }
  // The key used from here on is the MD5 of the generated bytes as hex text, which fits an XML
  // field and can be passed as a C string.
  const std::string keyHex = tev_crypt_stream_md5_hex(key);
  memset(key, 0, sizeof key);
  if (!user->access)
    user->access = static_cast<ke_xml_user_access *>(ke_xml_user_access_new(nullptr, estack));
  // The key must be in the record before userSave() writes it. The same text then goes to
  // keyringSave() and into the main key ring's entry; if one of the three differed, the user's key
  // ring could not be opened from there.
  ke_xml_set_secret(&user->access->keyring_key, keyHex.c_str());

  // User file, the user's key ring, then the main user's key ring; a failure
  // takes back what this call wrote.
  if (userSave(data_home, user, pw, cs_wr, safe_write, estack) != 0) {
    tev_err_push(estack, -1, "%s: userSave() fails", TEV_LOC);
    userAdminUnlink(userFname(data_home, user->name), estack);
    return 1;
  }
  if (keyringSave(data_home, keyring, keyHex.c_str(), cs_wr, estack) != 0) {
    tev_err_push(estack, -1, "%s: keyringSave() fails", TEV_LOC);
    userAdminUnlink(userFname(data_home, user->name), estack);
    userAdminUnlink(keyringFname(data_home, user->name), estack);
    return 1;
  }
  // The entry is added in memory first because keyringSave() writes the record as it stands.
  keyringAddUser(root_keyring, user->name, keyHex.c_str(), estack);
  if (keyringSave(data_home, root_keyring, root_key, cs_wr, estack) != 0) {
    tev_err_push(estack, -1, "%s: keyringSave() fails", TEV_LOC);
    // Without this the entry would stay in memory, and the next save of the main key ring would
    // write a user whose files are gone.
    userAdminDelEntry(root_keyring, user->name);
    userAdminUnlink(userFname(data_home, user->name), estack);
    userAdminUnlink(keyringFname(data_home, user->name), estack);
    return 1;
  }
  return 0;
}

// The key in ACCESS stays the same here, so the main user's key ring needs no change. The key ring
// is written before the user file, and a failure of the second write therefore means writing the
// key ring once more.
int userAdminSave(const char *data_home, ke_xml_user *user, ke_xml_keyring *keyring,
                  const char *password, tev_crypt_stream *cs_wr, bool safe_write,
                  tev_el_estack *estack) {
  // The portal thread copies key rings only outside this.
  QWriteLocker snapshotGuard(&keSnapshotLock());
  if (!user || !user->name || !keyring || !user->access || !user->access->keyring_key) {
    tev_err_push(estack, -1, "%s: user without key-ring key", TEV_LOC);
    return 1;
  }
  // The logged-in user's key ring keeps its password sealed (and again so
  // afterwards); oldPw is the field as it was, wiped when this ends.
  const bool sealed = keyringPasswordSealed(keyring);
  // The destructor does the wiping, so it happens on each return path, early failures included.
  struct Wiped {
    std::string text;
    ~Wiped() { OPENSSL_cleanse(text.data(), text.size()); }
  } old{keyring->user_password ? keyring->user_password : ""};
  const std::string &oldPw = old.text;
  const std::string oldMod = keyring->last_mod ? keyring->last_mod : "";
  // Tells a missing time stamp from an empty one, which oldMod alone cannot do; a rollback then
  // puts null back as null.
  const bool hadMod = keyring->last_mod != nullptr;
  // Null keeps the current password, an empty text selects the default one, and other text becomes
  // the new password.
  if (password)
    ke_xml_set_secret(&keyring->user_password, *password ? password : commonDefaultPassword());
  if (!keyring->user_password) ke_xml_set_secret(&keyring->user_password, commonDefaultPassword());
  userAdminSetText(&keyring->user_name, user->name);
  userAdminStampNow(keyring);
  const char *key = user->access->keyring_key;
  if (keyringSave(data_home, keyring, key, cs_wr, estack) != 0) {
    tev_err_push(estack, -1, "%s: keyringSave() fails", TEV_LOC);
    // The user file has not been touched yet, so putting the fields back in memory is enough.
    ke_xml_set_secret(&keyring->user_password, oldPw.c_str());
    userAdminSetText(&keyring->last_mod, hadMod ? oldMod.c_str() : nullptr);
    return 1;
  }
  std::string pw;
  // The password is read back from the key ring because the argument does not tell it in two
  // cases: null, where the field may still be sealed, and empty, where the default was taken.
  keyringPassword(keyring, &pw);
  const int rc = userSave(data_home, user, pw.c_str(), cs_wr, safe_write, estack);
  OPENSSL_cleanse(pw.data(), pw.size());
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: userSave() fails", TEV_LOC);
    // The user file still holds the old password: the key ring follows it.
    ke_xml_set_secret(&keyring->user_password, oldPw.c_str());
    userAdminSetText(&keyring->last_mod, hadMod ? oldMod.c_str() : nullptr);
    // The key ring was already written with the new password and stamp, so it is written again
    // with the old ones.
    keyringSave(data_home, keyring, key, cs_wr, estack);
    return 1;
  }
  // The failure paths need no such step: oldPw is the field as it was found, sealed text included.
  if (sealed) keyringSealPassword(keyring);
  return 0;
}

int userAdminDelete(const char *data_home, ke_xml_keyring *root_keyring, const char *root_key,
                    const char *name, tev_crypt_stream *cs_wr, tev_el_estack *estack) {
  // The portal thread copies key rings only outside this.
  QWriteLocker snapshotGuard(&keSnapshotLock());
  if (!name || !root_keyring || strcmp(name, "ke") == 0) {
    tev_err_push(estack, -1, "%s: the main user cannot be deleted", TEV_LOC);
    return 1;
  }
  if (!userNameValid(name)) {
    tev_err_push(estack, -1, "%s: invalid user name", TEV_LOC);
    return 1;
  }
  // A user without an entry in the main key ring skips this block, and his files are still removed
  // below.
  if (ke_xml_key_user *e = ke_xml_keyring_user_lookup(root_keyring, name)) {
    // Deleting the entry frees its key, so the copy must be taken before; the rollback needs it to
    // add the entry again.
    const std::string keyCopy = e->key ? e->key : "";
    userAdminDelEntry(root_keyring, name);
    if (keyringSave(data_home, root_keyring, root_key, cs_wr, estack) != 0) {
      tev_err_push(estack, -1, "%s: keyringSave() fails", TEV_LOC);
      keyringAddUser(root_keyring, name, keyCopy.c_str(), estack);
      return 1;
    }
  }
  int rc = userAdminUnlink(userFname(data_home, name), estack);
  // Joined with |= so that the key ring is removed even when the user file could not be, and
  // either failure shows in the result.
  rc |= userAdminUnlink(keyringFname(data_home, name), estack);
  return rc;
}
