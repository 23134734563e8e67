#include "TevPortalConfig.h"

#include <cerrno>
#include <cstdlib>

TevPortalConfig::TevPortalConfig(int32_t version, const std::string &url, const std::string &host)
    : version_(version), url_(url) {
  setHost(host);
}

void TevPortalConfig::setHost(const std::string &host) {
  host_ = host.empty() ? hostFromUrl(url_) : host;
}

void TevPortalConfig::setCredentials(const std::string &username, const std::string &password) {
  credentials_.set(username, password);
}

void TevPortalConfig::setProxy(bool use, const std::string &proxy, const std::string &username,
                               const std::string &password) {
  proxy_.set(use, proxy, username, password);
}

std::string TevPortalConfig::toString(const std::string &separator, bool showPasswords) const {
  return "Version: " + std::to_string(version_) + separator + "Url: " + url_ + separator +
         "Host: " + host_ + separator + "Credentials: " + credentials_.toString(showPasswords) +
         separator + "Proxy: " + proxy_.toString(showPasswords) + separator +
         "SSL: " + ssl_.toString();
}

std::string TevPortalConfig::hostFromUrl(const std::string &url) {
  std::string rest;
  if (url.rfind("https://", 0) == 0)
    rest = url.substr(8);
  else if (url.rfind("http://", 0) == 0)
    rest = url.substr(7);
  else
    return std::string();
  return rest.substr(0, rest.find('/'));
}

void TevPortalConfig::setTimeoutText(const char *text) {
  long value = 0;
  if (text && *text) {
    char *end = nullptr;
    errno = 0;
    value = strtol(text, &end, 10);
    if (errno || *end) value = 0;
  }
  setTimeoutMs(value);
}
