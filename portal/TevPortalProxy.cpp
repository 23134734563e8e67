/*
 * Stores the proxy switch, address and sign-in as they are given, with no check, and renders them
 * as one line of text in which the password has first gone through portalMaskSecret.
 */
#include "TevPortalProxy.h"

#include "TevPortalMask.h"

TevPortalProxy::TevPortalProxy(bool use, const std::string &proxy, const std::string &username,
                               const std::string &password) {
  set(use, proxy, username, password);
}

void TevPortalProxy::set(bool use, const std::string &proxy, const std::string &username,
                         const std::string &password) {
  use_ = use;
  proxy_ = proxy;
  username_ = username;
  password_ = password;
}

std::string TevPortalProxy::toString(bool showPassword) const {
  return std::string("Use: ") + (use_ ? "yes" : "no") + ", Proxy: " + proxy_ +
         ", Username: " + username_ + ", Password: " + portalMaskSecret(password_, showPassword);
}
