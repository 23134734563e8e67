#pragma once
// The OpenPGP keys of one portal role as the login answer delivers them.

#include <string>

class TevPortalKey {
 public:
  TevPortalKey() = default;
  TevPortalKey(const std::string &description, const std::string &data,
               const std::string &privateKey, const std::string &publicKey);

  void set(const std::string &description, const std::string &data,
           const std::string &privateKey, const std::string &publicKey);
  // The role name; identifies the key.
  void setDescription(const std::string &description) { description_ = description; }
  const std::string &description() const { return description_; }
  // The role's company number in decimal.
  void setData(const std::string &data) { data_ = data; }
  const std::string &data() const { return data_; }
  // The role's armored secret key, protected by the portal password.
  void setPrivateKey(const std::string &privateKey) { privateKey_ = privateKey; }
  const std::string &privateKey() const { return privateKey_; }
  void setPublicKey(const std::string &publicKey) { publicKey_ = publicKey; }
  const std::string &publicKey() const { return publicKey_; }

  // "Description: ...<S>Data: ...<S>Private key: ...<S>Public key: ..." with
  // the private key masked unless shown.
  std::string toString(bool showPrivateKey, const std::string &separator) const;

 private:
  std::string description_;
  std::string data_;
  std::string privateKey_;
  std::string publicKey_;
};
