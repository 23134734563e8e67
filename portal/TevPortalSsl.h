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

  // "Use: yes|no, CA certificate: <path>".
  std::string toString() const;

 private:
  std::string caCertificate_;
  bool use_ = false;
};
