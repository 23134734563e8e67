#pragma once
// Everything needed to reach the portal: protocol version, API URL, Host
// header, the portal user's credentials, proxy and CA bundle. A value record.

#include <cstdint>
#include <string>

#include "TevPortalCredentials.h"
#include "TevPortalProxy.h"
#include "TevPortalSsl.h"

class TevPortalConfig {
 public:
  // An empty host is taken from the URL.
  TevPortalConfig(int32_t version, const std::string &url, const std::string &host);

  void setVersion(int32_t version) { version_ = version; }
  int32_t version() const { return version_; }
  void setUrl(const std::string &url) { url_ = url; }
  const std::string &url() const { return url_; }
  // An empty text sets the host of the URL (hostFromUrl), any other is kept.
  void setHost(const std::string &host);
  const std::string &host() const { return host_; }

  void setCredentials(const TevPortalCredentials &credentials) { credentials_ = credentials; }
  void setCredentials(const std::string &username, const std::string &password);
  void setProxy(const TevPortalProxy &proxy) { proxy_ = proxy; }
  void setProxy(bool use, const std::string &proxy, const std::string &username,
                const std::string &password);
  const TevPortalCredentials &credentials() const { return credentials_; }
  TevPortalCredentials &credentials() { return credentials_; }
  const TevPortalProxy &proxy() const { return proxy_; }
  TevPortalProxy &proxy() { return proxy_; }
  const TevPortalSsl &ssl() const { return ssl_; }
  TevPortalSsl &ssl() { return ssl_; }

  // "Version: ...<S>Url: ...<S>Host: ...<S>Credentials: ...<S>Proxy: ...<S>SSL: ..."
  // with the passwords masked unless shown.
  std::string toString(const std::string &separator, bool showPasswords) const;

  // The host (with its port) of an "https://" or "http://" URL; the empty text
  // for any other.
  static std::string hostFromUrl(const std::string &url);

 private:
  int32_t version_;
  std::string url_;
  std::string host_;
  TevPortalCredentials credentials_;
  TevPortalProxy proxy_;
  TevPortalSsl ssl_;
};
