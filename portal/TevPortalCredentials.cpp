#include "TevPortalCredentials.h"

#include "TevPortalMask.h"

TevPortalCredentials::TevPortalCredentials(const std::string &username,
                                           const std::string &password)
    : username_(username), password_(password) {}

void TevPortalCredentials::set(const std::string &username, const std::string &password) {
  username_ = username;
  password_ = password;
}

std::string TevPortalCredentials::toString(bool showPassword) const {
  return "Username: " + username_ + ", Password: " + portalMaskSecret(password_, showPassword);
}
