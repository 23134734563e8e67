#pragma once
// The portal user's name and password.

#include <string>

class TevPortalCredentials {
 public:
  TevPortalCredentials() = default;
  TevPortalCredentials(const std::string &username, const std::string &password);

  void set(const std::string &username, const std::string &password);
  void setUsername(const std::string &username) { username_ = username; }
  void setPassword(const std::string &password) { password_ = password; }
  const std::string &username() const { return username_; }
  const std::string &password() const { return password_; }

  // "Username: ..., Password: ..." (the password masked unless shown).
  std::string toString(bool showPassword) const;

 private:
  std::string username_;
  std::string password_;
};
