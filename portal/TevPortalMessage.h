#pragma once
// One request/answer exchange with the portal: the URL, the request and the
// answer as jansson objects (one reference each, owned), and the last pack
// and parse error of each side.

#include <cstdarg>
#include <string>

#include <jansson.h>

#include "TevPortalJsonError.h"

class TevPortal;
class TevPortalKeyManager;
class TevPortalLog;

class TevPortalMessage {
 public:
  explicit TevPortalMessage(const std::string &url);
  // Takes over the caller's reference to object.
  TevPortalMessage(const std::string &url, json_t *object);
  ~TevPortalMessage();
  TevPortalMessage(const TevPortalMessage &) = delete;
  TevPortalMessage &operator=(const TevPortalMessage &) = delete;

  void setUrl(const std::string &url) { url_ = url; }
  const std::string &url() const { return url_; }

  // --- request ----------------------------------------------------------------------
  // Stores object (taking over the caller's reference); with releasePrevious
  // the reference to an earlier request is dropped.
  void setSendMessageJson(json_t *object, bool releasePrevious);
  // Packs the request with json_vpack_ex (flags 0), filling *error (may be
  // null); the result (null on failure) is stored as by setSendMessageJson.
  json_t *setSendMessage(json_error_t *error, bool releasePrevious, const char *format, ...);
  json_t *getSendMessage() const { return sendMessage_; }
  // prefix + the request in jansson's default layout; prefix alone without a
  // request; empty when the dump fails.
  std::string sendMessageText(const std::string &prefix) const;
  void setSendError(const json_error_t &error) { sendError_.set(error); }
  TevPortalJsonError getSendError() const { return sendError_; }
  const TevPortalJsonError &sendError() const { return sendError_; }
  std::string sendErrorText() const { return sendError_.toString(); }

  // --- answer -----------------------------------------------------------------------
  void setReceiveMessageJson(json_t *object, bool releasePrevious);
  // Parses text; true when it is JSON (then stored). The parse error record
  // is set whatever the outcome; a failed parse keeps an earlier answer.
  bool setReceiveMessageText(const std::string &text, bool releasePrevious);
  json_t *getReceiveMessage() const { return receiveMessage_; }
  // The answer in jansson's default layout; empty without one.
  std::string receiveMessageText() const;
  void setReceiveError(const json_error_t &error) { receiveError_.set(error); }
  TevPortalJsonError getReceiveError() const { return receiveError_; }
  const TevPortalJsonError &receiveError() const { return receiveError_; }
  std::string receiveErrorText() const { return receiveError_.toString(); }

  // An answer that carries secrets (keys, document data): the transport
  // never copies its text into a log entry.
  void setAnswerSecret(bool secret) { answerSecret_ = secret; }
  bool isAnswerSecret() const { return answerSecret_; }

  // "URL: ", "Send: ", "Send error (last): ", "Received: ",
  // "Received error (last): " parts joined by separator.
  std::string toString(const std::string &separator) const;

  // Posts the message unsigned as prefix + JSON text on a fresh connection;
  // the exchange's entries are appended to log.
  void send(TevPortalLog &log, TevPortal *portal, const std::string &prefix, int *curlCode);
  // Posts the message signed with the key manager's key in use.
  void sendSigned(TevPortalLog &log, TevPortal *portal, TevPortalKeyManager *keyManager,
                  int *curlCode);

 private:
  std::string url_;
  json_t *sendMessage_ = nullptr;     // one reference owned
  TevPortalJsonError sendError_;
  json_t *receiveMessage_ = nullptr;  // one reference owned
  TevPortalJsonError receiveError_;
  bool answerSecret_ = false;
};
