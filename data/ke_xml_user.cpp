#include "ke_xml_user.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "common_settings.h"
#include "ke_xml_keyring.h"
#include "tev_crypt_stream.h"
#include "tev_file_nofollow.h"
#include "tev_pw_kdf.h"
#include "tev_secret_mem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"

const tev_xml2_el_desc ke_xml_user_access_desc[] = {
    TEV_XML2_ROW("KEYRING_KEY", TEV_XML2_EL_STRING, ke_xml_user_access, keyring_key, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_SECRET, nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_user_access", "access block of the user file"), TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_user_access) == 1 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_user_access, ke_xml_user_access_desc)

#define USER_EL(NAME, FIELD, FLAGS)                                                        \
  TEV_XML2_ROW(NAME, TEV_XML2_EL_STRING, ke_xml_user, FIELD, nullptr, nullptr, nullptr, FLAGS, \
               nullptr, nullptr)

const tev_xml2_el_desc ke_xml_user_desc[] = {
    USER_EL("NAME", name, TEV_XML2_FL_MANDATORY),
    USER_EL("FULLNAME", fullname, 0),
    USER_EL("EMAIL", email, 0),
    USER_EL("INPUT_MODE", input_mode, 0),
    USER_EL("LAST_FKN", last_fkn, 0),
    USER_EL("LAST_YEAR", last_year, 0),
    USER_EL("LAST_MO", last_mo, 0),
    USER_EL("KEYRING_KEY", keyring_key, TEV_XML2_FL_SECRET),
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, ke_xml_user, tev_xml2_main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_ROW("ACCESS", TEV_XML2_EL_RECORD, ke_xml_user, access, ke_xml_user_access_new,
                 ke_xml_user_access_free, ke_xml_user_access_desc, TEV_XML2_FL_CRYPT, nullptr,
                 nullptr),
    TEV_XML2_END_ROW("ke_xml_user", "user file"), TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_user) == 10 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_user, ke_xml_user_desc)

int userNameValid(const char *name) {
  if (!name || !*name) return 0;
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return 0;
  size_t n = strlen(name);
  if (n > 200) return 0;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(name); *p; ++p)
    if (*p == '/' || *p == '\\' || *p < 0x20 || *p == 0x7f) return 0;
  return 1;
}

const char *userFname(const char *data_home, const char *name) {
  TEV_ASSERT(data_home);
  TEV_ASSERT(name);
  // As long as the system allows: the data directory may lie deep.
  thread_local std::string buffer;
  buffer = std::string(data_home) + "/etc/" KE_USERS_DIR "/" + name + ".xml";
  return buffer.c_str();
}

int userExists(const char *data_home, const char *name, int *exists, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(exists);
  *exists = 0;
  if (!userNameValid(name)) {
    tev_err_push(estack, -1, "%s: invalid user name", TEV_LOC);
    return 1;
  }
  const char *path = userFname(data_home, name);
  if (access(path, F_OK) == 0) {
    *exists = 1;
    return 0;
  }
  if (errno == ENOENT) return 0;
  tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("access()"));
  return 1;
}

namespace {

// A user file that an earlier release wrote in the clear (no cipher block, no
// authentication code, the key-ring key at the top level). It is taken once,
// so that the caller can write it enciphered again: the key ring it opens must
// be readable with its key, and where that key ring names the user's password
// the given password must be it.
ke_xml_user *loadClearUser(const char *data_home, const char *name, const char *password,
                           int *wrong_password, tev_crypt_stream *stream,
                           tev_el_estack *estack) {
  tev_el_estack *own = tev_err_new();
  auto *user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, own));
  bool ok = tev_xml2_parse_crypt(userFname(data_home, name), user, ke_xml_user_desc,
                                 TEV_XML2_PARSE_FL_SECRET, nullptr, 0, own) == 0 &&
            !user->access && user->keyring_key && *user->keyring_key;
  tev_err_free(own);
  if (!ok) {
    ke_xml_user_free(user);
    tev_err_push(estack, -1, "%s: tev_xml2_parse_crypt() fails", TEV_LOC);
    return nullptr;
  }
  ke_xml_keyring *ring = keyringLoad(data_home, name, user->keyring_key, stream, estack);
  if (!ring) {
    tev_err_push(estack, -1, "%s: %s: written in the clear, and its key does not open the key ring",
                 TEV_LOC, userFname(data_home, name));
    ke_xml_user_free(user);
    return nullptr;
  }
  // A key ring of an older release may name no password: then nothing can
  // tell the right password from any other, and the file is refused.
  const bool checkable = ring->user_password != nullptr;
  bool matches = checkable && password && strcmp(ring->user_password, password) == 0;
  ke_xml_keyring_free(ring);
  tev_err_clear(estack);
  if (!checkable) {
    tev_err_push(estack, -1,
                 "%s: %s: written in the clear, and its key ring names no password to check "
                 "the given one against",
                 TEV_LOC, userFname(data_home, name));
    ke_xml_user_free(user);
    return nullptr;
  }
  if (!matches) {
    *wrong_password = 1;
    ke_xml_user_free(user);
    return nullptr;
  }
  return user;
}

}  // namespace

int userHeaderForm(const char *userdata) {
  if (!tev_pw_kdf_is_params(userdata)) return 0;
  const char *mark = strchr(userdata, ';');
  return mark && strcmp(mark, USER_MARK_DEFAULT_PASSWORD) == 0 ? 2 : 1;
}

int userIsOlderForm(const ke_xml_user *user) {
  TEV_ASSERT(user);
  return user->keyring_key || !user->tev_xml2_main ||
         userHeaderForm(user->tev_xml2_main->userdata) == 0;
}

namespace {

// The key derived last, for the parameter text and password it came from:
// the saves after a login keep the file's parameters while the password
// stays the same, without a derivation each. One entry, wiped when replaced,
// at a change of user and at the end of the program. The password itself is
// never kept: only a keyed digest of it (HMAC-SHA-256 under a random key of
// the process), enough to tell whether a later password is the same. Key,
// digest and the digest's key lie in the memory kept out of core dumps.
constexpr size_t kUserDigest = 32;
constexpr size_t kUserKey = TEV_CRYPT_STREAM_AES_BLOCKSIZE;

struct UserKeyCache {
  std::mutex lock;
  std::string name;  // the user's: a header copied to another user gets new parameters
  std::string params;
  unsigned char *digest;  // kUserDigest bytes
  unsigned char *key;     // kUserKey bytes, behind digest
  bool valid = false;
  UserKeyCache()
      : digest(static_cast<unsigned char *>(tev_secret_malloc(kUserDigest + kUserKey))),
        key(digest + kUserDigest) {}
  ~UserKeyCache() {
    wipe();
    tev_secret_free(digest);
  }
  void wipe() {
    userWipe(name);
    userWipe(params);
    OPENSSL_cleanse(digest, kUserDigest + kUserKey);
    valid = false;
  }
  static void userWipe(std::string &text) {
    OPENSSL_cleanse(text.data(), text.size());
    text.clear();
  }
};

UserKeyCache &userKeyCache() {
  static UserKeyCache cache;
  return cache;
}

// The keyed digest of password; false where no digest can be made (the
// cache then stays unused).
bool userPasswordDigest(const char *password, unsigned char out[kUserDigest]) {
  static unsigned char *digestKey = nullptr;
  static std::once_flag made;
  static bool haveKey = false;
  std::call_once(made, [] {
    digestKey = static_cast<unsigned char *>(tev_secret_malloc(32));
    haveKey = RAND_bytes(digestKey, 32) == 1;
  });
  if (!haveKey) return false;
  size_t len = 0;
  return EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, digestKey, 32,
                   reinterpret_cast<const unsigned char *>(password), strlen(password), out, 32,
                   &len) != nullptr &&
         len == 32;
}

bool userKeyCached(const char *name, const std::string &params, const char *password,
                   unsigned char key[TEV_CRYPT_STREAM_AES_BLOCKSIZE]) {
  unsigned char digest[32];
  if (!userPasswordDigest(password, digest)) return false;
  UserKeyCache &c = userKeyCache();
  std::lock_guard<std::mutex> guard(c.lock);
  const bool same = c.valid && c.name == name && c.params == params &&
                    CRYPTO_memcmp(c.digest, digest, kUserDigest) == 0;
  OPENSSL_cleanse(digest, sizeof digest);
  if (!same) return false;
  memcpy(key, c.key, kUserKey);
  return true;
}

void userKeyRemember(const char *name, const std::string &params, const char *password,
                     const unsigned char key[TEV_CRYPT_STREAM_AES_BLOCKSIZE]) {
  UserKeyCache &c = userKeyCache();
  std::lock_guard<std::mutex> guard(c.lock);
  c.wipe();
  if (!userPasswordDigest(password, c.digest)) return;
  c.name = name;
  c.params = params;
  memcpy(c.key, key, kUserKey);
  c.valid = true;
}

// The key for password under the parameter text (read as params).
int userDerivedKey(const char *name, const std::string &text, const tev_pw_kdf_params &params,
                   const char *password, unsigned char key[TEV_CRYPT_STREAM_AES_BLOCKSIZE],
                   tev_el_estack *estack) {
  if (userKeyCached(name, text, password, key)) return 0;
  if (tev_pw_kdf_derive(&params, password, strlen(password), key, TEV_CRYPT_STREAM_AES_BLOCKSIZE,
                        estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_pw_kdf_derive() fails", TEV_LOC);
    return 1;
  }
  userKeyRemember(name, text, password, key);
  return 0;
}

}  // namespace

int userKeyStream(const char *name, const char *userdata, const char *password,
                  tev_crypt_stream *stream, tev_el_estack *estack) {
  TEV_ASSERT(name && password && stream && estack);
  if (userHeaderForm(userdata) == 0) {
    // The older form: the password itself (its MD5 digest when shorter
    // than a key).
    if (tev_crypt_stream_init(stream, password, static_cast<unsigned>(strlen(password))) != 0) {
      tev_err_push(estack, -1, "%s: tev_crypt_init() fails", TEV_LOC);
      return 1;
    }
    return 0;
  }
  const std::string text(userdata, strcspn(userdata, ";"));
  tev_pw_kdf_params params{};
  if (tev_pw_kdf_params_parse(text.c_str(), &params, estack) != 0) {
    tev_err_push(estack, -1,
                 "%s: Die Angaben zur Kennwortableitung in der Benutzerdatei sind ungültig; "
                 "die Datei wird nicht geöffnet",
                 TEV_LOC);
    return 1;
  }
  unsigned char key[TEV_CRYPT_STREAM_AES_BLOCKSIZE];
  int rc = userDerivedKey(name, text, params, password, key, estack);
  if (rc == 0 &&
      tev_crypt_stream_init(stream, reinterpret_cast<const char *>(key), sizeof key) != 0) {
    tev_err_push(estack, -1, "%s: tev_crypt_init() fails", TEV_LOC);
    rc = 1;
  }
  OPENSSL_cleanse(key, sizeof key);
  return rc;
}

namespace {

// USERDATA of the header of the user file at path (empty when it has none).
int userReadHeader(FILE *f, const char *path, std::string *userdata, tev_el_estack *estack) {
  char text[TEV_XML2_ATTR_MAX + 2];
  if (tev_xml2_cel_main_get_info_f(f, 0, nullptr, 0, text, sizeof text, estack) != 0) {
    tev_err_push(estack, -1, "%s: %s; tev_xml2_cel_main_get_info_f() fails", TEV_LOC, path);
    return 1;
  }
  if (fseek(f, 0, SEEK_SET) != 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fseek()"));
    return 1;
  }
  *userdata = text;
  return 0;
}

}  // namespace

int userFileNameCheck(const ke_xml_user *user, const char *name, const char *path,
                      tev_el_estack *estack) {
  if (user && user->name && name && strcmp(user->name, name) == 0) return 0;
  tev_err_push(estack, KE_USER_ERR_FOREIGN_FILE,
               "Die Benutzerdatei %s gehört nicht dem Benutzer \"%s\": sie nennt den Benutzer "
               "\"%s\" (sie wurde wohl mit der Datei eines anderen Benutzers überschrieben). "
               "Die Datei wird nicht verwendet; der Administrator muss sie ersetzen.",
               path ? path : "", name ? name : "", user && user->name ? user->name : "");
  return 1;
}

namespace {

// The user read from the file at path for name, when it is that user's.
ke_xml_user *userOfFile(ke_xml_user *user, const char *name, const std::string &path,
                        tev_el_estack *estack) {
  if (!user || userFileNameCheck(user, name, path.c_str(), estack) == 0) return user;
  ke_xml_user_free(user);
  return nullptr;
}

}  // namespace

ke_xml_user *userLoad(const char *data_home, const char *name, const char *password,
                      int *wrong_password, tev_crypt_stream *stream, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(wrong_password);
  *wrong_password = 0;
  if (!userNameValid(name)) {
    tev_err_push(estack, -1, "%s: invalid user name", TEV_LOC);
    return nullptr;
  }
  const std::string path = userFname(data_home, name);
  const bool keyed = password && stream;
  if (!keyed) {
    auto *user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, estack));
    if (tev_xml2_parse_crypt(path.c_str(), user, ke_xml_user_desc, TEV_XML2_PARSE_FL_SECRET,
                             nullptr, 0, estack) != 0) {
      tev_err_push(estack, -1, "%s: tev_xml2_parse_crypt() fails", TEV_LOC);
      ke_xml_user_free(user);
      return nullptr;
    }
    return userOfFile(user, name, path, estack);
  }
  // The header says how the file's key comes from the password; it is read
  // from the same open file as the rest.
  FILE *f = tev_nofollow_fopen_read(path.c_str(), estack);
  if (!f) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("fopen()"));
    return nullptr;
  }
  std::string userdata;
  if (userReadHeader(f, path.c_str(), &userdata, estack) != 0 ||
      userKeyStream(name, userdata.c_str(), password, stream, estack) != 0) {
    fclose(f);
    tev_err_push(estack, -1, "%s: %s; the user file cannot be opened", TEV_LOC, path.c_str());
    return nullptr;
  }
  // The file holds the key of the user's key ring: the reader leaves no copy
  // of its text behind.
  unsigned flags = TEV_XML2_PARSE_FL_SECRET;
  if (tev_crypt_stream_get_cipher(stream) == TEV_CRYPT_STREAM_AES)
    flags |= TEV_XML2_PARSE_FL_MAC_ALL;
  auto *user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, estack));
  const int rc = tev_xml2_parse_crypt_f(f, user, ke_xml_user_desc, flags, stream, 0, estack);
  fclose(f);
  if (rc != 0) {
    ke_xml_user_free(user);
    // A file without cipher and authentication code may be one an earlier
    // release wrote in the clear: read once, with its key ring as the check.
    if (!tev_err_has_code(estack, TEV_ERR_CRYPT_KEY) &&
        tev_err_has_code(estack, TEV_ERR_CRYPT_NO_MAC))
      return userOfFile(loadClearUser(data_home, name, password, wrong_password, stream, estack),
                        name, path, estack);
    if (tev_err_has_code(estack, TEV_ERR_CRYPT_KEY)) {
      *wrong_password = 1;
      tev_err_clear(estack);
    } else {
      tev_err_push(estack, -1, "%s: %s; tev_xml2_parse_crypt() fails", TEV_LOC, path.c_str());
    }
    return nullptr;
  }
  return userOfFile(user, name, path, estack);
}

int userSave(const char *data_home, ke_xml_user *user, const char *password,
             tev_crypt_stream *stream, bool flag, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  ke_xml_user *pu = user;
  TEV_ASSERT(pu);
  TEV_ASSERT(pu->name);
  if (!userNameValid(pu->name)) {
    tev_err_push(estack, -1, "%s: invalid user name", TEV_LOC);
    return 1;
  }
  // The file holds the key of the user's key ring: never written in the clear.
  if (!password || !*password || !stream) {
    tev_err_push(estack, -1, "%s: %s; no password: the user file is not written", TEV_LOC,
                 userFname(data_home, pu->name));
    return 1;
  }
  // The file's key comes from the password through a salted, memory-hard
  // derivation whose parameters go into the header (USERDATA), in the clear,
  // for the reader. The parameters the record was read with stay while the
  // password does and they cost no less than new ones (the key is the one
  // the read derived); else new parameters with a new salt.
  std::string params_text;
  unsigned char key[TEV_CRYPT_STREAM_AES_BLOCKSIZE];
  bool keyed = false;
  if (pu->tev_xml2_main && userHeaderForm(pu->tev_xml2_main->userdata) != 0) {
    const char *old = pu->tev_xml2_main->userdata;
    const std::string text(old, strcspn(old, ";"));
    tev_pw_kdf_params read{};
    tev_el_estack *local = tev_err_new();
    keyed = tev_pw_kdf_params_parse(text.c_str(), &read, local) == 0 &&
            !tev_pw_kdf_below_write_cost(&read) && userKeyCached(pu->name, text, password, key);
    tev_err_free(local);
    if (keyed) params_text = text;
  }
  if (!keyed) {
    tev_pw_kdf_params params{};
    if (tev_pw_kdf_params_new(&params, estack) != 0) {
      tev_err_push(estack, -1, "%s: tev_pw_kdf_params_new() fails", TEV_LOC);
      return 1;
    }
    params_text = tev_pw_kdf_params_text(&params);
    if (userDerivedKey(pu->name, params_text, params, password, key, estack) != 0) return 1;
  }
  const int init_rc = tev_crypt_stream_init(stream, reinterpret_cast<const char *>(key), sizeof key);
  OPENSSL_cleanse(key, sizeof key);
  if (init_rc != 0) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_init() fails", TEV_LOC);
    return 1;
  }
  std::string userdata = params_text;
  if (strcmp(password, commonDefaultPassword()) == 0) userdata += USER_MARK_DEFAULT_PASSWORD;
  if (!pu->tev_xml2_main)
    pu->tev_xml2_main = static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, estack));
  char *previous = pu->tev_xml2_main->userdata;
  pu->tev_xml2_main->userdata = tev_strdup(userdata.c_str());
  // The key-ring key lives only inside the enciphered ACCESS block: a file of
  // an older release that held it at the top level, in the clear, is written
  // the safe way from now on (ACCESS wins where both are).
  if (pu->keyring_key) {
    if (!pu->access)
      pu->access = static_cast<ke_xml_user_access *>(ke_xml_user_access_new(nullptr, estack));
    if (!pu->access->keyring_key) {
      pu->access->keyring_key = pu->keyring_key;
    } else {
      tev_free(pu->keyring_key);
    }
    pu->keyring_key = nullptr;
  }
  // Always through a temporary file, flushed and renamed over the old file.
  unsigned flags = TEV_XML2_WR_FL_TMPFILE | TEV_XML2_WR_FL_MAC_ALL | TEV_XML2_WR_FL_SECRET;
  (void)flag;
  if (tev_xml2_wr_crypt_nons(userFname(data_home, pu->name), pu, ke_xml_user_desc, flags, stream,
                             estack) != 0) {
    // The record keeps describing the file as it is on disk.
    tev_free(pu->tev_xml2_main->userdata);
    pu->tev_xml2_main->userdata = previous;
    tev_err_push(estack, -1, "%s: tev_xml2_wr_crypt() fails", TEV_LOC);
    return 1;
  }
  tev_free(previous);
  return 0;
}

void userKeyForget() {
  UserKeyCache &c = userKeyCache();
  std::lock_guard<std::mutex> guard(c.lock);
  c.wipe();
}
