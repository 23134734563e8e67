/*
 * Keeps a password and a set of role keys, and runs signing and decryption on one librnp context
 * at a time. An initialize call builds that context from a stored key or from none;
 * signedMessage() and decryptMessage() then work on it until uninitializeRnp() tears it down. When
 * librnp needs a passphrase it calls passwordProvider(), which reads password_ from the manager.
 * The static helpers run the same path on a short-lived manager without keys. Librnp failures end
 * up in the returned log, so callers have to inspect it.
 */
#include "TevPortalKeyManager.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include <openssl/crypto.h>
#include <rnp/rnp_err.h>

#include "TevPortalDocument.h"
#include "TevPortalJson.h"
#include "TevPortalMask.h"
#include "tev_file_atomic.h"

namespace {

constexpr int kKeyLevel = -8;
// A failed decrypt-and-save can carry both levels: the librnp failure at -8, then the save entry
// at -9.
constexpr int kSaveLevel = -9;
const char *const kFnInit = "TevPortalKeyManager::initializeRnp()";
const char *const kFnSign = "TevPortalKeyManager::signedMessage()";
const char *const kFnDecrypt = "TevPortalKeyManager::decryptMessage()";
const char *const kFnSave = "TevPortalKeyManager::decryptFileAndSave()";

// Frees a key text after overwriting it.
void dropSecretText(char *&text) {
  if (!text) return;
  // A plain memset just before delete[] may be optimised away, OPENSSL_cleanse is not. strlen sets
  // the extent, so text must be NUL-terminated.
  OPENSSL_cleanse(text, strlen(text));
  delete[] text;
  text = nullptr;
}

}  // namespace

TevPortalKeyManager::TevPortalKeyManager(const std::string &password) : password_(password) {}

TevPortalKeyManager::~TevPortalKeyManager() {
  // The context goes first, because its password provider reads password_, which is wiped
  // afterwards.
  uninitializeRnp();
  keys_.clear();
  if (!password_.empty()) OPENSSL_cleanse(password_.data(), password_.size());
}

void TevPortalKeyManager::setPassword(const std::string &password) {
  // Overwrites the old bytes before the assignment can release or reuse their buffer. The provider
  // reads password_ at each request, so an existing context uses the new password from then on.
  if (!password_.empty()) OPENSSL_cleanse(password_.data(), password_.size());
  password_ = password;
}

// --- stored role keys -----------------------------------------------------------------

void TevPortalKeyManager::addKey(const TevPortalKey &key) {
  // Removing first keeps descriptions unique, so a search may stop at its first match. An unknown
  // description gives index -1, which removeKeyAt() turns down without effect.
  removeKey(key.description());
  keys_.push_back(key);
}

TevPortalKey TevPortalKeyManager::keyAt(int index, bool *found) const {
  bool ok = isValidKeyIndex(index);
  if (found) *found = ok;
  return ok ? keys_[static_cast<size_t>(index)] : TevPortalKey();
}

TevPortalKey TevPortalKeyManager::findKey(const std::string &description, bool *found) const {
  return keyAt(indexOfKey(description), found);
}

int TevPortalKeyManager::indexOfKey(const std::string &description) const {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i].description() == description) return static_cast<int>(i);
  return -1;
}

bool TevPortalKeyManager::removeKey(const std::string &description) {
  return removeKeyAt(indexOfKey(description));
}

bool TevPortalKeyManager::removeKeyAt(int index) {
  if (!isValidKeyIndex(index)) return false;
  // Keys behind the removed one move down by one, so indices obtained earlier, for instance from
  // indicesForFkn(), may no longer fit.
  keys_.erase(keys_.begin() + index);
  return true;
}

std::vector<int> TevPortalKeyManager::indicesForFkn(const std::string &fkn) const {
  std::vector<int> out;
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i].data() == fkn) out.push_back(static_cast<int>(i));
  return out;
}

std::vector<std::string> TevPortalKeyManager::dataValues() const {
  std::vector<std::string> out;
  for (const TevPortalKey &k : keys_) out.push_back(k.data());
  // std::unique drops only neighbouring duplicates, so the sort must come first: "20", "100", "20"
  // becomes "100", "20", "20" and then "100", "20".
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// --- the librnp context -----------------------------------------------------------------

bool TevPortalKeyManager::passwordProvider(rnp_ffi_t, void *context, rnp_key_handle_t,
                                           const char *, char buf[], size_t bufLen) {
  if (!context || !buf || bufLen == 0) return false;
  const std::string &password = static_cast<TevPortalKeyManager *>(context)->password_;
  // One byte is kept for the terminator, so a password longer than bufLen - 1 is cut. With a
  // 256-byte buffer, 8 password bytes are copied and the NUL lands in buf[8].
  size_t n = std::min(password.size(), bufLen - 1);
  memcpy(buf, password.data(), n);
  buf[n] = '\0';
  return true;
}

// Failures while loading keys are logged but do not end the set-up, and the context stays
// initialised even if no signing key was found. isRnpInitialized() therefore says nothing about
// usable keys; the log does.
TevPortalLog TevPortalKeyManager::initializeRnp(const TevPortalKey &key, bool reinit,
                                                bool loadKeys) {
  TevPortalLog log;
  auto fail = [&](const char *detail) {
    log.add(kKeyLevel, errorName_, detail, time(nullptr), TEV_PORTAL_HERE(kFnInit));
  };
  if (reinit) uninitializeRnp();
  // Without reinit, a second call logs an error and leaves the existing context and currentKey_ as
  // they were.
  if (rnpInitialized_) {
    fail("RNP is already initialized");
    return log;
  }
  rnpInitialized_ = true;
  currentKey_ = new TevPortalKey(key);
  if (rnp_ffi_create(&ffi_, "GPG", "GPG") != RNP_SUCCESS || !ffi_) {
    fail("Could not create RNP ffi");
    // Without a context nothing is set up: the next call starts afresh.
    ffi_ = nullptr;
    uninitializeRnp();
    return log;
  }
  // librnp keeps the raw this pointer, so the manager must stay at its address while ffi_ lives.
  rnp_ffi_set_pass_provider(ffi_, &TevPortalKeyManager::passwordProvider, this);
  if (!loadKeys) return log;

  rnp_input_t input = nullptr;
  // The input is created with copying off and reads straight from privateKeyText_, so the text
  // sits in a member that outlives the input and is wiped in uninitializeRnp().
  privateKeyText_ = newCString(key.privateKey());
  if (rnp_input_from_memory(&input, reinterpret_cast<const uint8_t *>(privateKeyText_),
                            strlen(privateKeyText_), false) != RNP_SUCCESS)
    fail("Could not initialize RNP input buffer for private key");
  if (rnp_load_keys(ffi_, "GPG", input, RNP_LOAD_SAVE_SECRET_KEYS) != RNP_SUCCESS)
    fail("Could not load private key");
  rnp_input_destroy(input);
  input = nullptr;

  publicKeyText_ = newCString(key.publicKey());
  if (rnp_input_from_memory(&input, reinterpret_cast<const uint8_t *>(publicKeyText_),
                            strlen(publicKeyText_), false) != RNP_SUCCESS)
    fail("Could not initialize RNP input buffer for public key");
  if (rnp_load_keys(ffi_, "GPG", input, RNP_LOAD_SAVE_PUBLIC_KEYS) != RNP_SUCCESS)
    fail("Could not load public key");
  // The role's own secret primary key signs, found by its fingerprint.
  signingKey_ = locateSecretPrimary();
  if (!signingKey_) fail("Could not load secret key");
  rnp_input_destroy(input);
  return log;
}

// Walks the fingerprints in the context and returns the first key that is primary and has a secret
// part. The caller owns that handle and must release it before the context; rejected handles are
// destroyed in the loop.
rnp_key_handle_t TevPortalKeyManager::locateSecretPrimary() const {
  rnp_identifier_iterator_t it = nullptr;
  if (rnp_identifier_iterator_create(ffi_, &it, "fingerprint") != RNP_SUCCESS) return nullptr;
  rnp_key_handle_t found = nullptr;
  const char *fingerprint = nullptr;
  while (!found && rnp_identifier_iterator_next(it, &fingerprint) == RNP_SUCCESS &&
         fingerprint) {
    rnp_key_handle_t h = nullptr;
    if (rnp_locate_key(ffi_, "fingerprint", fingerprint, &h) != RNP_SUCCESS || !h) continue;
    bool secret = false, primary = false;
    if (rnp_key_have_secret(h, &secret) == RNP_SUCCESS && secret &&
        rnp_key_is_primary(h, &primary) == RNP_SUCCESS && primary)
      found = h;
    else
      rnp_key_handle_destroy(h);
  }
  rnp_identifier_iterator_destroy(it);
  return found;
}

// Covers the signing key and its subkeys, since an OpenPGP primary key often signs while a subkey
// decrypts. Usage "encrypt" picks the keys whose secret half can decrypt.
void TevPortalKeyManager::unlockFor(const char *usage) {
  // A context without keys ends here; for a password-protected message librnp asks the provider
  // during decryption.
  if (!signingKey_) return;
  auto unlock = [usage](rnp_key_handle_t h) {
    bool secret = false, allowed = false, locked = false;
    if (rnp_key_have_secret(h, &secret) != RNP_SUCCESS || !secret) return;
    if (rnp_key_allows_usage(h, usage, &allowed) != RNP_SUCCESS || !allowed) return;
    if (rnp_key_is_locked(h, &locked) != RNP_SUCCESS || !locked) return;
    // Through the password provider; a refused password leaves the key
    // locked, and the operation itself then reports the failure.
    rnp_key_unlock(h, nullptr);
  };
  unlock(signingKey_);
  size_t count = 0;
  if (rnp_key_get_subkey_count(signingKey_, &count) != RNP_SUCCESS) return;
  for (size_t i = 0; i < count; ++i) {
    rnp_key_handle_t sub = nullptr;
    if (rnp_key_get_subkey_at(signingKey_, i, &sub) != RNP_SUCCESS || !sub) continue;
    unlock(sub);
    // Releasing the handle does not lock the subkey again, as the unlocked state belongs to the
    // key in the context.
    rnp_key_handle_destroy(sub);
  }
}

TevPortalLog TevPortalKeyManager::notFound(const std::string &detail) const {
  TevPortalLog log;
  log.add(kKeyLevel, errorName_, detail, time(nullptr), -1, "", "", "", "");
  return log;
}

TevPortalLog TevPortalKeyManager::initializeRnpByDescription(const std::string &description,
                                                             bool *found, bool reinit,
                                                             bool loadKeys) {
  bool ok = false;
  TevPortalKey key = findKey(description, &ok);
  if (found) *found = ok;
  // Returns before initializeRnp(), so an unknown description leaves the current context in place
  // even with reinit.
  if (!ok) return notFound("Could not find key by description: " + description);
  return initializeRnp(key, reinit, loadKeys);
}

TevPortalLog TevPortalKeyManager::initializeRnpByIndex(int index, bool *found, bool reinit,
                                                       bool loadKeys) {
  bool ok = false;
  TevPortalKey key = keyAt(index, &ok);
  if (found) *found = ok;
  if (!ok) return notFound("Could not find key by index: " + std::to_string(index));
  return initializeRnp(key, reinit, loadKeys);
}

TevPortalLog TevPortalKeyManager::initializeRnpWithoutKeys(bool reinit) {
  return initializeRnp(TevPortalKey(), reinit, false);
}

// Works on a fresh, half-built or complete context: each pointer may be null and is null
// afterwards, so a repeated call changes nothing.
void TevPortalKeyManager::uninitializeRnp() {
  delete currentKey_;
  currentKey_ = nullptr;
  dropSecretText(privateKeyText_);
  dropSecretText(publicKeyText_);
  // The key handle goes before the context it belongs to.
  if (signingKey_) rnp_key_handle_destroy(signingKey_);
  signingKey_ = nullptr;
  if (ffi_) rnp_ffi_destroy(ffi_);
  ffi_ = nullptr;
  rnpInitialized_ = false;
}

// --- signing and decryption -----------------------------------------------------------

TevPortalLog TevPortalKeyManager::signedMessage(const std::string &message,
                                                std::string &signature, bool append) {
  TevPortalLog log;
  auto fail = [&](const char *detail) {
    log.add(kKeyLevel, errorName_, detail, time(nullptr), TEV_PORTAL_HERE(kFnSign));
  };
  if (!rnpInitialized_) {
    fail("RNP is not initialized. Please initialize RNP first before signing messages");
    return log;
  }
  if (message.empty()) {
    fail("The given message is empty. CanYnot sign an empty message");
    return log;
  }
  unlockFor("sign");
  rnp_input_t input = nullptr;
  rnp_output_t output = nullptr;
  rnp_op_sign_t op = nullptr;
  uint8_t *buf = nullptr;
  size_t len = 0;
  const char *failed = nullptr;
  // The chain stops at the first failing step and keeps its name, so the log gets one entry and
  // later steps never run on a handle that was not created. The input borrows the bytes of
  // message, which outlives it.
  if (rnp_input_from_memory(&input, reinterpret_cast<const uint8_t *>(message.data()),
                            message.size(), false) != RNP_SUCCESS)
    failed = "Failed: rnp_input_from_memory";
  else if (rnp_output_to_memory(&output, 0) != RNP_SUCCESS)
    failed = "Failed: rnp_output_to_memory";
  else if (rnp_op_sign_cleartext_create(&op, ffi_, input, output) != RNP_SUCCESS)
    failed = "Failed: rnp_op_sign_cleartext_create";
  else if (rnp_op_sign_add_signature(op, signingKey_, nullptr) != RNP_SUCCESS)
    failed = "Failed: rnp_op_sign_add_signature";
  else if (rnp_op_sign_set_hash(op, "SHA256") != RNP_SUCCESS)
    failed = "Failed: rnp_op_sign_set_hash";
  else if (rnp_op_sign_execute(op) != RNP_SUCCESS)
    failed = "Failed: rnp_op_sign_execute";
  else if (rnp_output_memory_get_buf(output, &buf, &len, false) != RNP_SUCCESS)
    failed = "Failed: rnp_output_memory_get_buf";
  if (failed) {
    fail(failed);
  } else if (buf && len > 0) {
    // buf still belongs to output, so its bytes are copied before rnp_output_destroy(). With
    // append, a signature holding "A" and a signed text "B" give "AB".
    std::string signed_(reinterpret_cast<const char *>(buf), len);
    if (append)
      signature += signed_;
    else
      signature = signed_;
  }
  // Reached on success and failure alike; handles of steps that never ran are still null, which
  // these calls accept.
  rnp_op_sign_destroy(op);
  rnp_input_destroy(input);
  rnp_output_destroy(output);
  return log;
}

TevPortalLog TevPortalKeyManager::decryptMessage(const std::string &data, uint8_t **buffer,
                                                 size_t *length) {
  TevPortalLog log;
  // Cleared before any step can fail, so a null *buffer afterwards means failure.
  if (buffer) *buffer = nullptr;
  if (length) *length = 0;
  unlockFor("encrypt");
  rnp_input_t input = nullptr;
  rnp_output_t output = nullptr;
  uint8_t *buf = nullptr;
  size_t len = 0;
  const char *failed = nullptr;
  if (rnp_input_from_memory(&input, reinterpret_cast<const uint8_t *>(data.data()), data.size(),
                            true) != RNP_SUCCESS)
    failed = "Failed: rnp_input_from_memory";
  else if (rnp_output_to_memory(&output, 0) != RNP_SUCCESS)
    failed = "Failed: rnp_output_to_memory";
  else if (rnp_decrypt(ffi_, input, output) != RNP_SUCCESS)
    failed = "Failed: rnp_decrypt";
  else if (rnp_output_memory_get_buf(output, &buf, &len, false) != RNP_SUCCESS)
    failed = "Failed: rnp_output_memory_get_buf";
  if (failed) {
    log.add(kKeyLevel, errorName_, failed, time(nullptr), TEV_PORTAL_HERE(kFnDecrypt));
  } else if (buffer) {
    // A buffer of our own, also for an empty plain text.
    *buffer = new uint8_t[len ? len : 1];
    // The copy is needed because buf goes away with output. An empty plain text copies nothing,
    // yet *buffer is non-null with length 0, which lets decryptFileAndSave() tell an empty
    // document from a failure.
    if (len) memcpy(*buffer, buf, len);
    if (length) *length = len;
  }
  rnp_input_destroy(input);
  rnp_output_destroy(output);
  return log;
}

TevPortalLog TevPortalKeyManager::decryptToString(const std::string &data, std::string &text) {
  uint8_t *buf = nullptr;
  size_t len = 0;
  TevPortalLog log = decryptMessage(data, &buf, &len);
  // Cleared only after decryption, so data and text may be the same string.
  text.clear();
  if (buf) {
    // The buffer has no terminator of its own, so strnlen bounds the search by len: the 4 bytes a,
    // b, NUL, c give "ab".
    text.assign(reinterpret_cast<const char *>(buf), strnlen(reinterpret_cast<char *>(buf), len));
    OPENSSL_cleanse(buf, len);
    delete[] buf;
  }
  return log;
}

TevPortalLog TevPortalKeyManager::decryptBufferWithPassword(const std::string &password,
                                                            const std::string &data,
                                                            uint8_t **buffer, size_t *length) {
  // The temporary manager wipes its password copy and frees its context on return. The result
  // stays valid because decryptMessage() put it in a separate buffer.
  TevPortalKeyManager temporary(password);
  temporary.initializeRnpWithoutKeys(true);
  return temporary.decryptMessage(data, buffer, length);
}

TevPortalLog TevPortalKeyManager::decryptWithPassword(const std::string &password,
                                                      const std::string &data,
                                                      TevPortalDocument *document) {
  uint8_t *buf = nullptr;
  size_t len = 0;
  TevPortalLog log = decryptBufferWithPassword(password, data, &buf, &len);
  // After a failed decryption setData() still runs, with null and length 0. Without a document the
  // bytes have no other owner and are freed here.
  if (document)
    document->setData(buf, static_cast<uint32_t>(len));
  else
    delete[] buf;
  return log;
}

TevPortalLog TevPortalKeyManager::decryptFileAndSave(const std::string &password,
                                                     const std::string &data,
                                                     const std::string &path) {
  uint8_t *buf = nullptr;
  size_t len = 0;
  TevPortalLog log = decryptBufferWithPassword(password, data, &buf, &len);
  auto fail = [&](const char *message) {
    log.add(kSaveLevel, message, path, time(nullptr), TEV_PORTAL_HERE(kFnSave));
  };
  if (!buf) {
    fail("File content is NULL");
  } else if (log.hasErrors()) {
    fail("Errors when decrypting");
  } else {
    // Written beside the target and renamed over it when complete, so that a
    // failed write leaves no half document.
    tev_file_atomic file;
    FILE *fp = file.open(path.c_str(), 0600, nullptr);
    // fwrite counts single bytes, so 60 written of 100 is a failure, and the || then skips
    // commit(). An empty document skips fwrite and goes straight to commit().
    if (!fp)
      fail("Could not open file (to save)");
    else if ((len && fwrite(buf, 1, len, fp) != len) || file.commit(nullptr) != 0)
      fail("Could not write file");
  }
  delete[] buf;
  return log;
}

std::string TevPortalKeyManager::toString(bool showPassword, bool showPrivateKeys,
                                          const std::string &keySeparator,
                                          const std::string &fieldSeparator) const {
  std::string s = "Password: " + portalMaskSecret(password_, showPassword);
  for (const TevPortalKey &k : keys_) s += k.toString(showPrivateKeys, fieldSeparator) + keySeparator;
  return s;
}
