/*
 * Holds the four texts of one role key, with the constructor filling them through set().
 */
#include "TevPortalKey.h"

#include "TevPortalMask.h"

TevPortalKey::TevPortalKey(const std::string &description, const std::string &data,
                           const std::string &privateKey, const std::string &publicKey) {
  set(description, data, privateKey, publicKey);
}

void TevPortalKey::set(const std::string &description, const std::string &data,
                       const std::string &privateKey, const std::string &publicKey) {
  description_ = description;
  data_ = data;
  privateKey_ = privateKey;
  publicKey_ = publicKey;
}

// Of the four texts, privateKey_ alone passes through portalMaskSecret(). No separator follows the
// last field, so a caller that joins several keys adds its own.
std::string TevPortalKey::toString(bool showPrivateKey, const std::string &separator) const {
  return "Description: " + description_ + separator + "Data: " + data_ + separator +
         "Private key: " + portalMaskSecret(privateKey_, showPrivateKey) + separator +
         "Public key: " + publicKey_;
}
