/*
 * Describes the key-ring document as field tables and carries it between its enciphered file and
 * memory. Loading and saving by user name check the name, build the path and hand over to the
 * variants that take a path; these key the crypt stream from the hexadecimal key first, then run
 * the XML reader or writer over the tables. Lookups and edits work on the linked lists of a loaded
 * record. The password may lie sealed in the record under a key that lives as long as the process,
 * so saving opens it for the write and puts the sealed text back afterwards.
 */
#include "ke_xml_keyring.h"

#include <strings.h>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "tev_xml2_parse.h"
#include "common_xml.h"
#include "ke_xml_user.h"
#include "tev_crypt_stream.h"
#include "tev_secret_mem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_wr.h"

// Rows bind an XML element to a field by the field's name, so their order may differ from the
// struct: DATA_KEY_WR stands third here and fifth there. Rows holding data keys or the portal
// password carry the SECRET flag; a new field of that kind needs it too.
const tev_xml2_el_desc ke_xml_key_firma_desc[] = {
    TEV_XML2_ROW("FKN", TEV_XML2_EL_STRING, ke_xml_key_firma, fkn, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY | TEV_XML2_FL_SORT_BOTH, nullptr,
                 nullptr),
    TEV_XML2_ROW("DATA_KEY", TEV_XML2_EL_STRING, ke_xml_key_firma, data_key, nullptr, nullptr,
                 nullptr, TEV_XML2_FL_SECRET, nullptr, nullptr),
    TEV_XML2_ROW("DATA_KEY_WR", TEV_XML2_EL_STRING, ke_xml_key_firma, data_key_wr, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_NO_WRITE | TEV_XML2_FL_SECRET, nullptr, nullptr),
    TEV_XML2_ROW("NAME", TEV_XML2_EL_STRING, ke_xml_key_firma, name, nullptr, nullptr, nullptr, 0,
                 nullptr, nullptr),
    TEV_XML2_ROW("FL_RESTRICTED", TEV_XML2_EL_STRING, ke_xml_key_firma, fl_restricted, nullptr,
                 nullptr, nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("PORTAL_USER", TEV_XML2_EL_STRING, ke_xml_key_firma, portal_user, nullptr,
                 nullptr, nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("PORTAL_PASS", TEV_XML2_EL_STRING, ke_xml_key_firma, portal_pass, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_SECRET, nullptr, nullptr),
    TEV_XML2_ROW("DATA_KEY_NEW", TEV_XML2_EL_STRING, ke_xml_key_firma, data_key_new, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_SECRET, nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_key_firma", "company entry of the key ring"), TEV_XML2_NULL_ROW,
};
// Breaks the build when a field is added to the struct without a look at the table: eight pointers
// make 64 bytes where a pointer has 8, a ninth makes 72.
static_assert(sizeof(ke_xml_key_firma) == 8 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_key_firma, ke_xml_key_firma_desc)

const tev_xml2_el_desc ke_xml_key_user_desc[] = {
    TEV_XML2_ROW("NAME", TEV_XML2_EL_STRING, ke_xml_key_user, name, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, nullptr, nullptr),
    TEV_XML2_ROW("KEY", TEV_XML2_EL_STRING, ke_xml_key_user, key, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_SECRET, nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_key_user", "user entry of the key ring"), TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_key_user) == 2 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_key_user, ke_xml_key_user_desc)

const tev_xml2_el_desc ke_xml_keyring_desc[] = {
    TEV_XML2_ROW("USER_NAME", TEV_XML2_EL_STRING, ke_xml_keyring, user_name, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("USER_PASSWORD", TEV_XML2_EL_STRING, ke_xml_keyring, user_password, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_SECRET, nullptr, nullptr),
    TEV_XML2_ROW("LAST_MOD", TEV_XML2_EL_STRING, ke_xml_keyring, last_mod, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("FIRMA_LIST:FIRMA", TEV_XML2_EL_LIST, ke_xml_keyring, firma_list,
                 ke_xml_key_firma_new, ke_xml_key_firma_free, ke_xml_key_firma_desc,
                 TEV_XML2_FL_SORTED | TEV_XML2_FL_CRYPT, nullptr, nullptr),
    TEV_XML2_ROW("USER_LIST:USER", TEV_XML2_EL_LIST, ke_xml_keyring, user_list,
                 ke_xml_key_user_new, ke_xml_key_user_free, ke_xml_key_user_desc,
                 TEV_XML2_FL_CRYPT, nullptr, nullptr),
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, ke_xml_keyring, tev_xml2_main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_keyring", "key ring"), TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_keyring) == 6 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_keyring, ke_xml_keyring_desc)

const char *keyringFname(const char *data_home, const char *user) {
  TEV_ASSERT(data_home);
  TEV_ASSERT(user);
  // As long as the system allows: the data directory may lie deep.
  thread_local std::string buffer;
  // The string keeps its storage after the return, so the pointer stays valid until the next call
  // on the same thread. A caller that needs two paths at once must copy the first.
  buffer = std::string(data_home) + "/etc/" KE_USERS_DIR "/" + user + "." KE_KEYRING_SUFFIX;
  return buffer.c_str();
}

ke_xml_keyring *keyringLoad(const char *data_home, const char *user, const char *key_hex,
                            tev_crypt_stream *stream, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  // The name becomes part of a path, so it is checked before keyringFname() sees it; a null name
  // ends here too and does not reach the assertion there.
  if (!user || !userNameValid(user)) {
    tev_err_push(estack, -1, "%s: invalid user name", TEV_LOC);
    return nullptr;
  }
  return keyringLoadFname(keyringFname(data_home, user), key_hex, stream, estack);
}

ke_xml_keyring *keyringLoadFname(const char *path, const char *key_hex, tev_crypt_stream *stream,
                                 tev_el_estack *estack) {
  TEV_ASSERT(estack);
  // The key ring holds the user's password and every company key: the
  // reader leaves no copy of its text behind.
  unsigned flags =
      TEV_XML2_PARSE_FL_IGN_UNKNOWN | TEV_XML2_PARSE_FL_LIST_SORT | TEV_XML2_PARSE_FL_SECRET;
  if (key_hex) {
    TEV_ASSERT(stream);
    if (commonInitCS1(stream, key_hex, estack) != 0) {
      tev_err_push(estack, -1, "%s: commonInitCS() fails", TEV_LOC);
      return nullptr;
    }
    if (tev_crypt_stream_get_cipher(stream) == TEV_CRYPT_STREAM_AES)
      flags |= TEV_XML2_PARSE_FL_MAC_ALL;
  }
  // The reader fills an empty record. The caller owns it on success and releases it with
  // ke_xml_keyring_free(); on failure it is released here along with whatever was read.
  auto *kr = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, estack));
  if (tev_xml2_parse_crypt(path, kr, ke_xml_keyring_desc, flags, key_hex ? stream : nullptr, 0,
                           estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse_crypt() fails", TEV_LOC);
    ke_xml_keyring_free(kr);
    return nullptr;
  }
  return kr;
}

int keyringSave(const char *data_home, ke_xml_keyring *keyring, const char *key_hex,
                tev_crypt_stream *stream, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(keyring && keyring->user_name);
  if (!userNameValid(keyring->user_name)) {
    tev_err_push(estack, -1, "%s: invalid user name", TEV_LOC);
    tev_err_push(estack, -1, "%s: keyringSaveFname() fails", TEV_LOC);
    return 1;
  }
  if (keyringSaveFname(keyringFname(data_home, keyring->user_name), keyring, key_hex, stream,
                       estack) != 0) {
    tev_err_push(estack, -1, "%s: keyringSaveFname() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int keyringSaveFname(const char *path, ke_xml_keyring *keyring, const char *key_hex,
                     tev_crypt_stream *stream, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(keyring);
  // The key ring holds every company key: it is never written in the clear.
  if (!key_hex || !stream) {
    tev_err_push(estack, -1, "%s: %s; no key-ring key: the key ring is not written", TEV_LOC,
                 path);
    return 1;
  }
  // Keying comes before the changes to the record below, so a bad key leaves it as it was.
  if (commonInitCS1(stream, key_hex, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonInitCS() fails", TEV_LOC);
    return 1;
  }
  if (!keyring->tev_xml2_main)
    keyring->tev_xml2_main =
        static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, estack));
  tev_free(keyring->tev_xml2_main->list_sort);
  keyring->tev_xml2_main->list_sort = tev_strdup("alnum");
  // A sealed password goes into the file in the clear (inside the cipher),
  // as the readers of every release take it; the record keeps it sealed.
  char *sealed = nullptr;
  if (keyringPasswordSealed(keyring)) {
    std::string clear;
    if (!keyringPassword(keyring, &clear)) {
      tev_err_push(estack, -1, "%s: %s; the key ring's password cannot be unsealed", TEV_LOC,
                   path);
      return 1;
    }
    // From here until the swap back the record holds the password in the clear. No return may be
    // added in between, or the sealed text would leak and the record would stay unsealed.
    sealed = keyring->user_password;
    keyring->user_password = tev_secret_strdup(clear.c_str());
    OPENSSL_cleanse(clear.data(), clear.size());
  }
  // The writer goes through a temporary file in the same folder, flushed and
  // renamed over the old key ring: a failed write keeps the old one readable.
  const int wr_rc = tev_xml2_wr_crypt_nons(path, keyring, ke_xml_keyring_desc,
                                           TEV_XML2_WR_FL_MAC_ALL | TEV_XML2_WR_FL_ENCRYPT_ALL |
                                               TEV_XML2_WR_FL_SECRET,
                                           stream, estack);
  // Undone before the result is looked at, so a failed write restores the sealed text as well. The
  // clear copy is wiped over its length before it is freed; sealed is still null when nothing was
  // swapped.
  if (sealed) {
    OPENSSL_cleanse(keyring->user_password, strlen(keyring->user_password));
    tev_free(keyring->user_password);
    keyring->user_password = sealed;
  }
  if (wr_rc != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_wr_crypt() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

ke_xml_key_firma *keyringGetFirma(ke_xml_keyring *keyring, int fkn) {
  if (!keyring) return nullptr;
  for (xml2_list *n = keyring->firma_list; n; n = n->next) {
    auto *f = static_cast<ke_xml_key_firma *>(n->v);
    // FKN is compared as a number, so an entry with "0012" is found for 12. Entries without an FKN
    // are passed over here, whereas ke_xml_keyring_find_firma() asserts that there are none.
    if (f && f->fkn && atoi(f->fkn) == fkn) return f;
  }
  return nullptr;
}

ke_xml_key_firma *ke_xml_keyring_find_firma(ke_xml_keyring *keyring, int fkn) {
  TEV_ASSERT(keyring);
  for (xml2_list *n = keyring->firma_list; n; n = n->next) {
    auto *pu = static_cast<ke_xml_key_firma *>(n->v);
    TEV_ASSERT(pu && pu->fkn);
    if (atoi(pu->fkn) == fkn) return pu;
  }
  return nullptr;
}

ke_xml_key_user *ke_xml_keyring_user_lookup(ke_xml_keyring *keyring, const char *name) {
  TEV_ASSERT(name);
  if (!keyring) return nullptr;
  for (xml2_list *n = keyring->user_list; n; n = n->next) {
    auto *pu = static_cast<ke_xml_key_user *>(n->v);
    TEV_ASSERT(pu && pu->name);
    if (strcmp(pu->name, name) == 0) return pu;
  }
  return nullptr;
}

void keyringAddFirma(ke_xml_keyring *keyring, int fkn, const char *data_key, const char *name) {
  TEV_ASSERT(keyring);
  auto *f = static_cast<ke_xml_key_firma *>(ke_xml_key_firma_new(nullptr, nullptr));
  // The longest int, -2147483648, takes 11 characters and the terminating zero, so 16 bytes hold
  // any company number.
  char text[16];
  tev_sprintf(text, sizeof text, "%d", fkn);
  f->fkn = tev_strdup(text);
  f->data_key = tev_secret_strdup(data_key);
  f->name = name ? tev_strdup(name) : nullptr;
  tev_xml2_el_list_append(&keyring->firma_list, f);
}

int keyringAddUser(ke_xml_keyring *keyring, const char *name, const char *key,
                   tev_el_estack *estack) {
  TEV_ASSERT(keyring);
  auto *u = static_cast<ke_xml_key_user *>(ke_xml_key_user_new(nullptr, estack));
  u->name = name ? tev_strdup(name) : nullptr;
  u->key = key ? tev_strdup(key) : nullptr;
  tev_xml2_el_list_append(&keyring->user_list, u);
  return 0;
}

void keyringDelFirma(ke_xml_keyring *keyring, int fkn) {
  TEV_ASSERT(keyring);
  // A search pattern on the stack: FKN is the one row flagged as key, so the other fields may stay
  // null. Its fkn points at the local buffer, so the pattern itself must not go through
  // ke_xml_key_firma_free().
  ke_xml_key_firma key = {};
  char text[16];
  tev_sprintf(text, sizeof text, "%d", fkn);
  key.fkn = text;
  tev_xml2_el_list_del(&keyring->firma_list, &key, ke_xml_key_firma_desc, ke_xml_key_firma_free);
}

bool keyringSameKey(const char *a, const char *b) {
  // Two missing keys are equal, but a missing and an empty one are not: null against "" gives
  // false.
  if (!a || !b) return !a && !b;
  return strcasecmp(a, b) == 0;
}

std::string keyringKeyForm(const char *key) {
  std::string out = key ? key : "";
  for (char &c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

const char *keyringKeyMd5(const ke_xml_key_firma *entry) {
  TEV_ASSERT(entry);
  thread_local char buffer[64];
  // An entry without a data key gives the digest of the empty text, not null. The copy in the
  // thread's own buffer lasts until the next call on this thread.
  tev_sprintf(buffer, sizeof buffer, "%s",
              tev_crypt_stream_md5_str(entry->data_key ? entry->data_key : ""));
  return buffer;
}

namespace {

// The sealed form: a mark no text of a file can hold (XML has no character
// 1), the random IV and the password under AES-256-CTR with a random key of
// the process, both in hex.
constexpr char kSealMark = '\x01';
constexpr size_t kSealIv = 16;

// The key lies in the memory kept out of core dumps, apart from the sealed
// texts: a dump holds those and not the key.
const unsigned char *keyringSealKey() {
  static unsigned char *key = nullptr;
  static bool have = false;
  static std::once_flag made;
  // Runs once per process, even when several threads seal at the same time. If the random source
  // fails, have stays false for good and later calls return null without another try. The key is
  // kept until the process ends, because the sealed texts cannot be read without it.
  std::call_once(made, [] {
    key = static_cast<unsigned char *>(tev_secret_malloc(32));
    have = RAND_bytes(key, 32) == 1;
  });
  return have ? key : nullptr;
}

bool keyringSealCtr(const unsigned char *iv, const unsigned char *in, size_t n,
                    unsigned char *out) {
  const unsigned char *key = keyringSealKey();
  if (!key) return false;
  EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
  int len = 0, fin = 0;
  // Counter mode XORs the input with a key stream, so the same call seals and unseals, and
  // encrypting is right in both directions. It adds no padding: out needs room for n bytes, and
  // the length check confirms that n came out.
  const bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_ctr(), nullptr, key, iv) == 1 &&
                  EVP_EncryptUpdate(ctx, out, &len, in, static_cast<int>(n)) == 1 &&
                  EVP_EncryptFinal_ex(ctx, out + len, &fin) == 1 &&
                  static_cast<size_t>(len + fin) == n;
  EVP_CIPHER_CTX_free(ctx);
  return ok;
}

int keyringHexDigit(char c) {
  // Accepts the lower-case digits that keyringSealPassword() writes: 'b' gives 11, while 'B' gives
  // -1 and makes the sealed text unreadable.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool keyringPasswordSealed(const ke_xml_keyring *keyring) {
  return keyring && keyring->user_password && keyring->user_password[0] == kSealMark;
}

void keyringSealPassword(ke_xml_keyring *keyring) {
  if (!keyring || !keyring->user_password || keyringPasswordSealed(keyring)) return;
  char *clear = keyring->user_password;
  const size_t n = strlen(clear);
  // IV and ciphertext share one buffer, IV first. A password of 3 bytes gives 19 bytes, then 38
  // hex digits, and 39 characters with the mark.
  std::string bytes(kSealIv + n, '\0');
  auto *b = reinterpret_cast<unsigned char *>(bytes.data());
  // A fresh IV for each sealing keeps the key stream from repeating under the one process key.
  if (RAND_bytes(b, kSealIv) != 1 ||
      !keyringSealCtr(b, reinterpret_cast<const unsigned char *>(clear), n, b + kSealIv))
    return;  // no random source: the password stays as it is
  static const char digits[] = "0123456789abcdef";
  std::string text(1, kSealMark);
  for (unsigned char c : bytes) {
    text += digits[c >> 4];
    text += digits[c & 15];
  }
  OPENSSL_cleanse(clear, n);
  tev_free(clear);
  keyring->user_password = tev_secret_strdup(text.c_str());
}

bool keyringPassword(const ke_xml_keyring *keyring, std::string *out) {
  TEV_ASSERT(out);
  // The caller's string may still hold an earlier password, so it is wiped before it is emptied.
  OPENSSL_cleanse(out->data(), out->size());
  out->clear();
  if (!keyring || !keyring->user_password) return true;
  if (!keyringPasswordSealed(keyring)) {
    *out = keyring->user_password;
    return true;
  }
  const char *hex = keyring->user_password + 1;
  const size_t len = strlen(hex);
  // Two digits per byte and at least the 16 bytes of the IV: an odd number of digits or fewer than
  // 32 cannot come from the sealer. Exactly 32 digits stand for an empty password.
  if (len % 2 != 0 || len / 2 < kSealIv) return false;
  std::string bytes(len / 2, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int hi = keyringHexDigit(hex[2 * i]), lo = keyringHexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    // High digit first, so "3f" becomes 3 * 16 + 15 = 63.
    bytes[i] = static_cast<char>(hi * 16 + lo);
  }
  const size_t n = bytes.size() - kSealIv;
  out->assign(n, '\0');
  auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
  const bool ok = keyringSealCtr(b, b + kSealIv, n, reinterpret_cast<unsigned char *>(out->data()));
  OPENSSL_cleanse(bytes.data(), bytes.size());
  if (!ok) {
    OPENSSL_cleanse(out->data(), out->size());
    out->clear();
  }
  return ok;
}
