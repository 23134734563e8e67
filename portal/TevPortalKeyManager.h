#pragma once
// The portal user's role keys and all OpenPGP work (librnp): loading a role's
// secret and public key from memory, the clear-text signature (SHA256) of
// signed requests, and decryption with the loaded keys or with a password.
// The passphrase of the secret keys is the portal user's password; it reaches
// librnp only through the password provider. Nothing throws: every operation
// reports through the log it returns (level -8, -9 for decrypt-and-save).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <rnp/rnp.h>

#include "TevPortalKey.h"
#include "TevPortalLog.h"

class TevPortalDocument;

class TevPortalKeyManager {
 public:
  explicit TevPortalKeyManager(const std::string &password);
  ~TevPortalKeyManager();
  TevPortalKeyManager(const TevPortalKeyManager &) = delete;
  TevPortalKeyManager &operator=(const TevPortalKeyManager &) = delete;

  void setPassword(const std::string &password);
  const std::string &password() const { return password_; }

  // --- stored role keys ------------------------------------------------------------
  // Replaces a key of the same description (the new one goes to the end).
  void addKey(const TevPortalKey &key);
  int keyCount() const { return static_cast<int>(keys_.size()); }
  bool isValidKeyIndex(int index) const { return index >= 0 && index < keyCount(); }
  // The key at index (*found true), or an empty key (*found false); found may be null.
  TevPortalKey keyAt(int index, bool *found) const;
  TevPortalKey findKey(const std::string &description, bool *found) const;
  int indexOfKey(const std::string &description) const;
  bool hasKey(const std::string &description) const { return indexOfKey(description) >= 0; }
  bool removeKey(const std::string &description);
  bool removeKeyAt(int index);
  // Indices, ascending, of the keys whose company number is exactly fkn.
  std::vector<int> indicesForFkn(const std::string &fkn) const;
  // The company numbers of all keys, sorted byte by byte, each once.
  std::vector<std::string> dataValues() const;

  // --- the librnp context ---------------------------------------------------------
  // Sets up librnp for the key (with reinit after releasing an older set-up)
  // and, with loadKeys, loads its secret and public key and chooses the
  // secret primary key just loaded for signing.
  TevPortalLog initializeRnp(const TevPortalKey &key, bool reinit, bool loadKeys);
  TevPortalLog initializeRnpByDescription(const std::string &description, bool *found,
                                          bool reinit, bool loadKeys);
  TevPortalLog initializeRnpByIndex(int index, bool *found, bool reinit, bool loadKeys);
  // A context with the password provider and no keys.
  TevPortalLog initializeRnpWithoutKeys(bool reinit);
  bool isRnpInitialized() const { return rnpInitialized_; }
  void uninitializeRnp();
  // The key chosen at the last initialisation (null before one).
  const TevPortalKey *getKeys() const { return currentKey_; }

  // --- signing and decryption -----------------------------------------------------
  // The clear-text signed message replaces signature (or is appended to it);
  // a signature that could not be made leaves it unchanged.
  TevPortalLog signedMessage(const std::string &message, std::string &signature, bool append);
  // The plain bytes in a new buffer (owned by the caller, delete[]) and their
  // length; null and 0 on failure.
  TevPortalLog decryptMessage(const std::string &data, uint8_t **buffer, size_t *length);
  // The plain bytes as text, up to the first NUL; empty on failure.
  TevPortalLog decryptToString(const std::string &data, std::string &text);
  // Decryption of a password-protected message with a temporary manager.
  static TevPortalLog decryptBufferWithPassword(const std::string &password,
                                                const std::string &data, uint8_t **buffer,
                                                size_t *length);
  // The same; the document takes over the plain bytes.
  static TevPortalLog decryptWithPassword(const std::string &password, const std::string &data,
                                          TevPortalDocument *document);
  // The same, written to path (replaced in one step; nothing is written when
  // decryption fails).
  static TevPortalLog decryptFileAndSave(const std::string &password, const std::string &data,
                                         const std::string &path);

  // "Password: <masked unless shown>" then every key's text form followed by
  // keySeparator.
  std::string toString(bool showPassword, bool showPrivateKeys, const std::string &keySeparator,
                       const std::string &fieldSeparator) const;

 private:
  static bool passwordProvider(rnp_ffi_t ffi, void *context, rnp_key_handle_t key,
                               const char *pgpContext, char buf[], size_t bufLen);
  // The secret primary key in the context, located by its fingerprint; null
  // when there is none.
  rnp_key_handle_t locateSecretPrimary() const;
  // Unlocks, once per set-up, the loaded secret keys that allow usage.
  void unlockFor(const char *usage);
  TevPortalLog notFound(const std::string &detail) const;

  std::string errorName_ = "RNP error";
  std::string password_;
  std::vector<TevPortalKey> keys_;
  bool rnpInitialized_ = false;
  rnp_ffi_t ffi_ = nullptr;                 // owned
  rnp_key_handle_t signingKey_ = nullptr;   // owned
  TevPortalKey *currentKey_ = nullptr;      // owned
  char *publicKeyText_ = nullptr;           // owned (new[])
  char *privateKeyText_ = nullptr;          // owned (new[])
};
