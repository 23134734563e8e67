#pragma once
// The proxy of the portal connections: host and port as libcurl takes them,
// and its sign-in.

#include <string>

class TevPortalProxy {
 public:
  TevPortalProxy() = default;
  TevPortalProxy(bool use, const std::string &proxy, const std::string &username,
                 const std::string &password);

  void set(bool use, const std::string &proxy, const std::string &username,
           const std::string &password);
  void setUse(bool use) { use_ = use; }
  void setProxy(const std::string &proxy) { proxy_ = proxy; }
  void setUsername(const std::string &username) { username_ = username; }
  void setPassword(const std::string &password) { password_ = password; }
  bool use() const { return use_; }
  const std::string &proxy() const { return proxy_; }
  const std::string &username() const { return username_; }
  const std::string &password() const { return password_; }

  // "Use: yes|no, Proxy: ..., Username: ..., Password: ..." (masked unless shown).
  std::string toString(bool showPassword) const;

 private:
  std::string proxy_;
  std::string username_;
  std::string password_;
  bool use_ = false;
};
