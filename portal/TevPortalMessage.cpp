/*
 * Keeps a request and its answer together and hands them to a connection. The request is set as an
 * object or packed from a format, then send() or sendSigned() passes the whole message to a
 * TevPortalConnection made for that call, and the answer is read from the same message afterwards.
 * Both JSON pointers follow one ownership rule in their setters, and the destructor drops what is
 * still held.
 */
#include "TevPortalMessage.h"

#include <cstdlib>

#include "TevPortalConnection.h"
#include "TevPortalLog.h"

namespace {

std::string dump(const json_t *object) {
  if (!object) return std::string();
  char *text = json_dumps(object, 0);
  if (!text) return std::string();
  std::string s(text);
  // json_dumps() returns allocated memory that belongs to the caller, so it is freed once copied.
  free(text);
  return s;
}

}  // namespace

TevPortalMessage::TevPortalMessage(const std::string &url) : url_(url) {}

TevPortalMessage::TevPortalMessage(const std::string &url, json_t *object) : url_(url) {
  setSendMessageJson(object, true);
}

TevPortalMessage::~TevPortalMessage() {
  // json_decref() ignores null, so a message without request or answer needs no test.
  json_decref(sendMessage_);
  json_decref(receiveMessage_);
}

void TevPortalMessage::setSendMessageJson(json_t *object, bool releasePrevious) {
  // Storing the object already held must not drop its reference, or the kept pointer could dangle.
  // Without releasePrevious the earlier pointer is overwritten and releasing it is the caller's
  // task.
  if (releasePrevious && sendMessage_ && sendMessage_ != object) json_decref(sendMessage_);
  sendMessage_ = object;
}

json_t *TevPortalMessage::setSendMessage(json_error_t *error, bool releasePrevious,
                                         const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  json_t *object = json_vpack_ex(error, 0, format, ap);
  va_end(ap);
  // A failed pack stores null, so with releasePrevious the earlier request is gone as well. The
  // error stays in the caller's record; sendError_ changes through setSendError().
  setSendMessageJson(object, releasePrevious);
  return object;
}

std::string TevPortalMessage::sendMessageText(const std::string &prefix) const {
  if (!sendMessage_) return prefix;
  char *text = json_dumps(sendMessage_, 0);
  if (!text) return std::string();
  std::string s = prefix + text;
  free(text);
  return s;
}

void TevPortalMessage::setReceiveMessageJson(json_t *object, bool releasePrevious) {
  if (releasePrevious && receiveMessage_ && receiveMessage_ != object)
    json_decref(receiveMessage_);
  receiveMessage_ = object;
}

bool TevPortalMessage::setReceiveMessageText(const std::string &text, bool releasePrevious) {
  json_error_t error;
  // With flags 0 jansson wants an object or array at the top, so a bare 5 fails. It initialises
  // the error record on success too, so copying it below is valid in both cases.
  json_t *object = json_loads(text.c_str(), 0, &error);
  receiveError_.set(error);
  if (!object) return false;
  setReceiveMessageJson(object, releasePrevious);
  return true;
}

std::string TevPortalMessage::receiveMessageText() const { return dump(receiveMessage_); }

std::string TevPortalMessage::toString(const std::string &separator) const {
  return "URL: " + url_ + separator + "Send: " + sendMessageText("") + separator +
         "Send error (last): " + sendErrorText() + separator +
         "Received: " + receiveMessageText() + separator +
         "Received error (last): " + receiveErrorText();
}

void TevPortalMessage::send(TevPortalLog &log, TevPortal *portal, const std::string &prefix,
                            int *curlCode) {
  TevPortalConnection connection(portal);
  // The exchange is logged apart and then appended, so log may hold older entries. A caller that
  // judges this exchange by hasErrors() must pass a fresh or cleared log.
  TevPortalLog exchange = connection.post(*this, prefix, curlCode);
  log.append(exchange, false);
}

void TevPortalMessage::sendSigned(TevPortalLog &log, TevPortal *portal,
                                  TevPortalKeyManager *keyManager, int *curlCode) {
  TevPortalConnection connection(portal);
  TevPortalLog exchange = connection.post(*this, keyManager, curlCode);
  log.append(exchange, false);
}
