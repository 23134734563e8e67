#pragma once
// The CA certificate bundle of the portal connections.

#include <string>

class TevPortalSsl {
 public:
  TevPortalSsl() = default;
  TevPortalSsl(const std::string &caCertificate, bool use);

  void set(const std::string &caCertificate, bool use);
  void setUse(bool use) { use_ = use; }
  void setCaCertificate(const std::string &caCertificate) { caCertificate_ = caCertificate; }
  bool use() const { return use_; }
  const std::string &caCertificate() const { return caCertificate_; }

  // Reads the CA bundle of the portal connections from the installation
  // settings file: section [portal], CA_BUNDLE=<path>. A non-empty value is
  // used; none leaves the record unchanged (libcurl's system store). False
  // when the file cannot be read; *error (may be null) then says why.
  bool loadSettings(const std::string &path, std::string *error);

  // "Use: yes|no, CA certificate: <path>".
  std::string toString() const;

 private:
  std::string caCertificate_;
  bool use_ = false;
};
