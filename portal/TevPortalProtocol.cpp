/*
 * Runs the portal's commands: each method packs a JSON request, sends it through a
 * TevPortalMessage and picks its result out of the answer. ping() and login() post unsigned with
 * the prefix "data=", while the other commands are signed through the key manager, which login()
 * fills with role keys. Each exchange first goes into a log of its own, which decides success, and
 * is then appended to log_, which gathers entries across calls. Answer pointers belong to the
 * message and are valid while it lives.
 */
#include "TevPortalProtocol.h"

#include <ctime>

#include "TevPortal.h"
#include "TevPortalJson.h"
#include "TevPortalJsonError.h"
#include "TevPortalKey.h"
#include "TevPortalKeyManager.h"
#include "TevPortalKeyValuesList.h"
#include "TevPortalMessage.h"
#include "portalLatin1ToUtf8.h"
#include "portalSha256Hex.h"

namespace {

const char *const kFnPing = "TevPortalProtocol::ping()";
const char *const kFnLoginTevPortalProtocol = "TevPortalProtocol::login()";
const char *const kFnAfns = "TevPortalProtocol::getAfnsForFkn()";
const char *const kFnKeyring = "TevPortalProtocol::getKeyring()";
const char *const kFnDoc = "TevPortalProtocol::getDoc()";

// The location macro expands here, so line and file are those of this helper for every caller; the
// function text is what tells the entries apart.
void addTo(TevPortalLog &log, const char *function, int level, const std::string &message,
           const std::string &detail) {
  log.add(level, message, detail, time(nullptr), TEV_PORTAL_HERE(function));
}

}  // namespace

// The pointer is kept and later used without a test, so portal must not be null and must outlive
// this object.
TevPortalProtocol::TevPortalProtocol(TevPortal *portal) : portal_(portal) {}

// Sends text and expects it back as "pong": for "abc" the answer must hold "pong" with exactly
// "abc". The result comes from the local log, so a transport error gives false even when an answer
// arrived.
bool TevPortalProtocol::ping(const std::string &text, int32_t *curlCode) {
  portal_->simpleLog("Started ping", "", 4);
  const TevPortalConfig &config = portal_->config();
  TevPortalMessage message(config.url());
  json_error_t error;
  message.setSendMessage(&error, true, "{ss, ss, si}", "cmd", "ping", "ping", text.c_str(), "v",
                         config.version());
  // jansson initialises the record at the start of packing, so it can be copied after a success
  // too.
  message.setSendError(error);
  TevPortalLog local;
  int code = 0;
  message.send(local, portal_, "data=", &code);
  if (curlCode) *curlCode = code;
  log_.append(local);
  if (json_t *answer = message.getReceiveMessage()) {
    portal_->simpleLog("Received message", "", 4);
    bool found = false;
    std::string pong = jsonGetString(answer, "pong", &found);
    if (!found || pong != text)
      addTo(local, kFnPing, -7, "Ping went wrong", pong + " != " + text);
  } else {
    portal_->simpleLog("Could not receive message", "", 4);
    addTo(local, kFnPing, -7, "Error", "Could not receive message");
  }
  portal_->simpleLog("Ended ping", "", 4);
  return !local.hasErrors();
}

// Logs in with two exchanges. The first sends the user name and gets salt and chall; the second
// sends the solution computed from them and the password, which itself is not part of either
// request. The role keys in the second answer then go to the key manager.
bool TevPortalProtocol::login(TevPortalKeyManager *keyManager, int32_t *curlCode) {
  portal_->simpleLog("Started login", "", 4);
  const TevPortalConfig &config = portal_->config();
  // jansson takes strings as UTF-8 and packing fails on invalid bytes, so the Latin-1 name is
  // converted first: the byte FC becomes C3 BC.
  const std::string user = portalLatin1ToUtf8(config.credentials().username());
  int code = 0;
  TevPortalLog last;
  // The result reflects the latest exchange alone. Entries written straight to log_, such as those
  // about a user without roles, do not change it.
  auto done = [&]() {
    if (curlCode) *curlCode = code;
    return !last.hasErrors();
  };

  TevPortalMessage challenge(config.url());
  json_error_t error;
  challenge.setSendMessage(&error, true, "{ss, ss, si}", "cmd", "challengeMe", "login",
                           user.c_str(), "v", config.version());
  challenge.setSendError(error);
  challenge.send(last, portal_, "data=", &code);
  log_.append(last);
  json_t *answer = challenge.getReceiveMessage();
  if (!answer) {
    portal_->simpleLog("Could not receive message 1", "", 4);
    return done();
  }
  portal_->simpleLog("Received message 1", "", 4);
  bool haveSalt = false, haveChall = false;
  std::string salt = jsonGetString(answer, "salt", &haveSalt);
  // Both members are looked up before giving up, so the log names each one that is missing.
  if (!haveSalt) addTo(log_, kFnLoginTevPortalProtocol, -4, "Could not convert salt", salt);
  portal_->simpleLog("Login -> Using salt", salt, 4);
  std::string chall = jsonGetString(answer, "chall", &haveChall);
  if (!haveChall) addTo(log_, kFnLoginTevPortalProtocol, -4, "Could not convert chall", chall);
  portal_->simpleLog("Login -> Using chall", chall, 4);
  if (!haveSalt || !haveChall) {
    portal_->simpleLog("Could not convert salt or chall", "", 4);
    // These exits return false directly: the exchange itself may have gone well, and done() would
    // then report success.
    if (curlCode) *curlCode = code;
    return false;
  }
  bool ok1 = false, ok2 = false;
  // The password is converted like the user name, so the hash runs over its UTF-8 bytes.
  std::string password = portalLatin1ToUtf8(config.credentials().password());
  std::string solution = solveChallenge(password, salt, chall, &ok1, &ok2);
  if (!ok1 || !ok2) {
    addTo(log_, kFnLoginTevPortalProtocol, -5, "Could not solve challenge", challenge.toString("\n"));
    if (curlCode) *curlCode = code;
    return false;
  }

  // The answer carries the role keys: never shown in an entry.
  TevPortalMessage solve(config.url());
  solve.setAnswerSecret(true);
  solve.setSendMessage(&error, true, "{ss, ss, si, ss, ss}", "cmd", "challengeSolve", "login",
                       user.c_str(), "v", config.version(), "token", "", "solution",
                       solution.c_str());
  solve.setSendError(error);
  // The first exchange is already in log_. Without clearing, its entries would be appended a
  // second time and its errors would count against this exchange.
  last.clear();
  solve.send(last, portal_, "data=", &code);
  log_.append(last);
  // From here answer points into solve; the challenge's answer is no longer used.
  answer = solve.getReceiveMessage();
  if (!answer) {
    portal_->simpleLog("Could not receive message 2", "", 4);
    return done();
  }
  portal_->simpleLog("Received message", "", 4);
  json_t *users = jsonGetPath(answer, "users", '/');
  if (!users) {
    addTo(log_, kFnLoginTevPortalProtocol, -7, "Could not extract users", "");
    portal_->simpleLog("Users not found", "", 4);
    return done();
  }
  portal_->simpleLog("Found users", "", 4);
  const char *name = nullptr;
  json_t *userValue = nullptr;
  json_object_foreach(users, name, userValue) {
    // The path starts below users, so user u1 gives "u1/roles".
    std::string path = std::string(name) + "/roles";
    portal_->simpleLog("Role path", path, 4);
    json_t *roles = jsonGetPath(users, path, '/');
    if (!roles) {
      addTo(log_, kFnLoginTevPortalProtocol, -6, "Could not extract path (roles)", path);
      portal_->simpleLog("Roles not found", path, 4);
      // A user without roles is recorded and skipped, and the remaining users are still read.
      continue;
    }
    portal_->simpleLog("Roles found", path, 4);
    const char *role = nullptr;
    json_t *roleValue = nullptr;
    json_object_foreach(roles, role, roleValue) {
      portal_->simpleLog("Role found", role, 4);
      portal_->simpleLog("Role and key found", role, 4);
      bool havePub = false, havePriv = false, haveFkn = false;
      std::string pub = jsonGetString(roleValue, "pubkey", &havePub);
      std::string priv = jsonGetString(roleValue, "privkey", &havePriv);
      int32_t fkn = jsonGetInt(roleValue, "fkn", &haveFkn);
      if (!havePub) addTo(log_, kFnLoginTevPortalProtocol, -4, "Could not fetch pubkey (public key)", path);
      if (!havePriv) addTo(log_, kFnLoginTevPortalProtocol, -4, "Could not fetch privkey (private key)", path);
      if (!haveFkn) addTo(log_, kFnLoginTevPortalProtocol, -4, "Could not fetch fkn", path);
      // The number is stored as decimal text, so fkn 12 becomes "12". With a null key manager the
      // answer is read and checked, but no key is kept.
      if (keyManager) keyManager->addKey(TevPortalKey(role, std::to_string(fkn), priv, pub));
    }
  }
  return done();
}

TevPortalKeyValuesList *TevPortalProtocol::getAfnsForFkn(TevPortalKeyManager *keyManager,
                                                         int32_t fkn) {
  TevPortalMessage message(portal_->config().url());
  bool sent = sendSignedCommand(message, keyManager, "getAfnsForFkn", "fkn", fkn);
  json_t *answer = message.getReceiveMessage();
  // No entry is added here, since sendSignedCommand() has already put those of the exchange into
  // log_.
  if (!sent || !answer) return nullptr;
  json_t *orders = jsonGetPath(answer, "auftraege", '/');
  if (!orders) {
    addTo(log_, kFnAfns, -3, "Extract auftraege", "Could not extract auftraege");
    return nullptr;
  }
  // The list is built while message still owns the answer; its reference is dropped when this
  // method returns.
  return TevPortalKeyValuesList::fromJson("auftraege", orders, log_, false);
}

// Builds its request by hand instead of using sendSignedCommand(), because it carries an array and
// optional extra members. The key is needed before sending, as its description later names the
// role in the answer's path.
TevPortalKeyValuesList *TevPortalProtocol::getKeyring(TevPortalKeyManager *keyManager,
                                                      const std::vector<int32_t> &afns,
                                                      const json_t *additional) {
  const TevPortalKey *key = keyManager ? keyManager->getKeys() : nullptr;
  if (!key) {
    addTo(log_, kFnKeyring, -1, "NULL pointer", "keyManager->getKeys() is NULL");
    return nullptr;
  }
  const TevPortalConfig &config = portal_->config();
  json_error_t error;
  json_t *request = json_pack_ex(&error, 0, "{ss, si}", "cmd", "getKeyring", "v",
                                 config.version());
  if (!request) {
    addTo(log_, kFnKeyring, -3, "JSON pack error", TevPortalJsonError(error).toString());
    return nullptr;
  }
  // Members already present win, so additional cannot replace "cmd" or "v". jansson shares the
  // added values by raising their reference counts, so additional itself stays with the caller. A
  // failure is logged and the request goes on.
  if (additional &&
      json_object_update_missing(request, const_cast<json_t *>(additional)) != 0)
    addTo(log_, kFnKeyring, -3, "JSON add aditional parameters error",
          TevPortalJsonError(error).toString());
  // Numbers 3 and 7 become [3, 7]; an empty vector sends an empty array. Each append hands the new
  // integer over to the list.
  json_t *list = json_array();
  for (int32_t afn : afns) json_array_append_new(list, json_integer(afn));
  // json_object_set_new() takes over list even when it fails, so only request is released below.
  // On success it replaces an "afns" member that came from additional.
  if (json_object_set_new(request, "afns", list) != 0) {
    addTo(log_, kFnKeyring, -3, "JSON array append error",
          "Could not append afnsJson to sendMessageJson");
    json_decref(request);
    return nullptr;
  }
  // The message takes over request, which must not be released here from now on.
  TevPortalMessage message(config.url(), request);
  TevPortalLog local;
  message.sendSigned(local, portal_, keyManager, nullptr);
  log_.append(local);
  json_t *answer = message.getReceiveMessage();
  // The test uses local because log_ may still hold errors from earlier calls.
  if (local.hasErrors() || !answer) return nullptr;
  bool found = false;
  std::string login = jsonGetString(answer, "login", &found);
  if (!found) {
    addTo(log_, kFnKeyring, -3, "Extract login", "Could not extract login data");
    return nullptr;
  }
  // The login name comes from the answer, not from the configuration. With login u1 and
  // description r1 the path is "users/u1/roles/r1/keyring".
  json_t *keyring =
      jsonGetPath(answer, "users/" + login + "/roles/" + key->description() + "/keyring", '/');
  if (!keyring) {
    addTo(log_, kFnKeyring, -3, "Extract keyrings", "Could not extract keyrings");
    return nullptr;
  }
  return TevPortalKeyValuesList::fromJson("keyrings", keyring, log_, false);
}

// Fetches one document by number and turns the whole answer into a list named after it, so did 42
// gives the name "42". Unlike getAfnsForFkn() it adds an entry of its own when the exchange
// failed.
TevPortalKeyValuesList *TevPortalProtocol::getDoc(TevPortalKeyManager *keyManager, int32_t did) {
  TevPortalMessage message(portal_->config().url());
  // Must be set before sending, because the transport consults it while it logs the exchange.
  message.setAnswerSecret(true);  // the document data
  bool sent = sendSignedCommand(message, keyManager, "getDoc", "did", did);
  json_t *answer = message.getReceiveMessage();
  if (sent && answer)
    return TevPortalKeyValuesList::fromJson(std::to_string(did), answer, log_, true);
  addTo(log_, kFnDoc, -3, "Extract doc(ument)", "Could not extract doc(ument)");
  return nullptr;
}

// Shared path of the signed commands with one integer argument. For getDoc with did 42 the request
// holds "cmd": "getDoc", "did": 42 and the configured "v". The caller owns message and reads the
// answer from it; true means that the exchange logged no error, not that an answer is there.
bool TevPortalProtocol::sendSignedCommand(TevPortalMessage &message,
                                          TevPortalKeyManager *keyManager, const char *cmd,
                                          const char *member, int32_t value) {
  json_error_t error;
  message.setSendMessage(&error, true, "{ss, si, si}", "cmd", cmd, member, value, "v",
                         portal_->config().version());
  message.setSendError(error);
  TevPortalLog local;
  message.sendSigned(local, portal_, keyManager, nullptr);
  log_.append(local);
  return !local.hasErrors();
}

std::string TevPortalProtocol::solveChallenge(const std::string &password,
                                              const std::string &salt, const std::string &chall,
                                              bool *ok1, bool *ok2) {
  bool a = false, b = false;
  // The hash is nested: salt s1, password pw and chall c9 first give h, the hash text of "s1:pw",
  // and then the hash text of "c9:" followed by h. The order and the colons are part of the hashed
  // input, so changing them changes the solution.
  std::string inner = portalSha256Hex(salt + ":" + password, &a);
  // When the first hash fails the second is not run and b stays false, so both flags report
  // failure and the result is empty.
  std::string solution = a ? portalSha256Hex(chall + ":" + inner, &b) : std::string();
  if (ok1) *ok1 = a;
  if (ok2) *ok2 = b;
  return b ? solution : std::string();
}
