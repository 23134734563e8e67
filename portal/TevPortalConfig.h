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

  // Time-out of every exchange in milliseconds: the connect time-out, and the
  // time an answer may stall before the exchange is given up. 60000 by default.
  void setTimeoutMs(long timeoutMs) { timeoutMs_ = timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs; }
  long timeoutMs() const { return timeoutMs_; }
  // The time-out from the configuration's DTA_TIMEOUT text (milliseconds);
  // unset, empty or not a positive number gives the default.
  void setTimeoutText(const char *text);
  static constexpr long kDefaultTimeoutMs = 60000;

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
  long timeoutMs_ = kDefaultTimeoutMs;
};
