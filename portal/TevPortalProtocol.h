#pragma once
// The command protocol of the web portal: ping and login (challenge and
// response, which delivers the role keys) unsigned, and the three data
// commands getAfnsForFkn, getKeyring and getDoc signed with the key in use.
// Every exchange runs on a fresh TevPortalMessage; its entries are collected
// in the protocol's log. Nothing throws: a failed command is a false or null
// result with log entries.
//
// User name and password are held in ISO-8859-1 and are sent and hashed in
// UTF-8, as the portal stores them.

#include <cstdint>
#include <string>
#include <vector>

#include <jansson.h>

#include "TevPortalLog.h"

class TevPortal;
class TevPortalKeyManager;
class TevPortalKeyValuesList;
class TevPortalMessage;

class TevPortalProtocol {
 public:
  explicit TevPortalProtocol(TevPortal *portal);

  // True when the exchange logged no error and "pong" equals text.
  bool ping(const std::string &text, int32_t *curlCode);
  // Challenge and response; the role keys of the answer go to keyManager.
  // True when the last exchange sent logged no error.
  bool login(TevPortalKeyManager *keyManager, int32_t *curlCode);
  // The orders of the company, one map per order number; null on failure.
  TevPortalKeyValuesList *getAfnsForFkn(TevPortalKeyManager *keyManager, int32_t fkn);
  // The key-ring entries of the documents of the orders, one map per
  // document id; additional (may be null, stays the caller's) adds members
  // the request does not hold yet. Null on failure.
  TevPortalKeyValuesList *getKeyring(TevPortalKeyManager *keyManager,
                                     const std::vector<int32_t> &afns, const json_t *additional);
  // The document's answer as one map named by did; null on failure.
  TevPortalKeyValuesList *getDoc(TevPortalKeyManager *keyManager, int32_t did);

  TevPortalLog &log() { return log_; }
  void clearLog() { log_.clear(); }

  // SHA-256 hex of chall + ":" + SHA-256 hex of salt + ":" + password.
  static std::string solveChallenge(const std::string &password, const std::string &salt,
                                    const std::string &chall, bool *ok1, bool *ok2);

 private:
  // Packs {"cmd": cmd, member: value, "v": version} into message and sends it
  // signed; the exchange's entries go to the log. True when none is an error.
  bool sendSignedCommand(TevPortalMessage &message, TevPortalKeyManager *keyManager,
                         const char *cmd, const char *member, int32_t value);

  TevPortalLog log_;
  TevPortal *portal_;  // not owned
};
