#pragma once
// The transport of the portal client: one libcurl easy handle for exactly one
// exchange. It posts a TevPortalMessage to the message's URL, unsigned as
// "data=" + JSON text or signed as a multipart form ("urid", "sign"), checks
// status and Content-Type of the answer, hands the answer to the message and
// reports everything in the log it returns. Nothing throws.
//
// Every exchange has a connect time-out and gives up when the answer stalls
// for the configured time-out; TLS peer and host verification stay on; the
// context's stop flag breaks an exchange off.

#include <cstddef>
#include <string>

#include <curl/curl.h>

#include "TevPortalLog.h"

class TevPortal;
class TevPortalKeyManager;
class TevPortalMessage;

class TevPortalConnection {
 public:
  explicit TevPortalConnection(TevPortal *portal);
  ~TevPortalConnection();
  TevPortalConnection(const TevPortalConnection &) = delete;
  TevPortalConnection &operator=(const TevPortalConnection &) = delete;

  // Posts the message: signed when keyManager is given (prefix unused), else
  // prefix + JSON text. *curlCode (may be null) receives libcurl's result.
  TevPortalLog post(TevPortalMessage &message, TevPortalKeyManager *keyManager,
                    const std::string &prefix, int *curlCode);
  TevPortalLog post(TevPortalMessage &message, const std::string &prefix, int *curlCode);
  TevPortalLog post(TevPortalMessage &message, TevPortalKeyManager *keyManager, int *curlCode);

  // The twelve request headers (owned by the caller, curl_slist_free_all).
  curl_slist *buildHeaders(size_t contentLength, const std::string &boundary) const;
  TevPortal *portal() const { return portal_; }

  // German text of a libcurl result code; "Unbekannter Fehler" for any other.
  static std::string curlCodeText(int code);
  // False for 5, 6 and 7 (proxy or host not resolved, no connection).
  static bool isReachable(int code);
  // Longest answer text copied into a log entry.
  static constexpr size_t kMaxLoggedAnswer = 512;

 private:
  TevPortal *portal_;  // not owned
  CURL *curl_;         // owned; null when libcurl could not create it
};
