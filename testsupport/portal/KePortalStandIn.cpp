/*
 * Answers as the portal does, over HTTP or HTTPS on the loopback address. The handler set up in
 * start sends multipart bodies to signedRequest, which checks the signature and passes the command
 * to dataCommand, and other bodies to unsignedRequest, for ping and the login challenge. It then
 * puts in a set answer, records the request and applies the faults. Handler threads and the test
 * share users, documents, caches and records under lock_, which the request helpers expect their
 * caller to hold. Users are added before their roles, and stop ends the listening thread.
 */
#include "KePortalStandIn.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <set>

#include <httplib.h>
#include <jansson.h>
#include <openssl/evp.h>
#include <rnp/rnp.h>
#include <rnp/rnp_err.h>

namespace {

const char *const kPath = "/api";

// Gives lower-case digits. The login solution is compared with them exactly, so a client must send
// lower case as well.
std::string sha256Hex(const std::string &text) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), md, &len, EVP_sha256(), nullptr);
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    out += hex[md[i] >> 4];
    out += hex[md[i] & 15];
  }
  return out;
}

// n counts hex digits, not bytes. Each thread has its own engine, so that calls need no lock.
std::string randomHex(size_t n) {
  static thread_local std::mt19937 engine(std::random_device{}());
  static const char hex[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) s += hex[engine() % 16];
  return s;
}

// json_dumps hands over allocated text, freed here, or null on failure, which becomes an empty
// string.
std::string dump(const json_t *object) {
  char *text = json_dumps(object, 0);
  std::string s = text ? text : "";
  free(text);
  return s;
}

std::string errorBody(const std::string &text) {
  json_t *o = json_pack("{ss}", "error", text.c_str());
  std::string s = dump(o);
  json_decref(o);
  return s;
}

// Removes the named members wherever they stand in the tree.
void removeMembers(json_t *node, const std::vector<std::string> &names) {
  if (json_is_object(node)) {
    // Deletes before the walk below, since json_object_foreach does not allow members to be
    // removed from the object while it runs.
    for (const std::string &n : names) json_object_del(node, n.c_str());
    const char *key = nullptr;
    json_t *value = nullptr;
    json_object_foreach(node, key, value) removeMembers(value, names);
  } else if (json_is_array(node)) {
    size_t i = 0;
    json_t *value = nullptr;
    json_array_foreach(node, i, value) removeMembers(value, names);
  }
}

// Compares fingerprints whatever the case of their digits: "AB12" equals "ab12".
bool sameHex(const std::string &a, const std::string &b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return toupper(x) == toupper(y); });
}

}  // namespace

// The stand-in's OpenPGP work: the roles' public keys in one context.
class KePortalStandIn::Rnp {
 public:
  Rnp() { rnp_ffi_create(&ffi_, "GPG", "GPG"); }
  ~Rnp() { rnp_ffi_destroy(ffi_); }

  bool loadPublicKey(const std::string &armored) {
    rnp_input_t in = nullptr;
    if (rnp_input_from_memory(&in, reinterpret_cast<const uint8_t *>(armored.data()),
                              armored.size(), true) != RNP_SUCCESS)
      return false;
    bool ok = rnp_load_keys(ffi_, "GPG", in, RNP_LOAD_SAVE_PUBLIC_KEYS) == RNP_SUCCESS;
    rnp_input_destroy(in);
    return ok;
  }

  // A clear-text signed message: its text, hash and signer when one
  // signature is good.
  bool verify(const std::string &signedText, std::string *text, std::string *hash,
              std::string *signer) {
    // The handles start as null because the && chain below may stop before it has set them all.
    rnp_input_t in = nullptr;
    rnp_output_t out = nullptr;
    rnp_op_verify_t op = nullptr;
    bool ok = false;
    if (rnp_input_from_memory(&in, reinterpret_cast<const uint8_t *>(signedText.data()),
                              signedText.size(), true) == RNP_SUCCESS &&
        rnp_output_to_memory(&out, 0) == RNP_SUCCESS &&
        rnp_op_verify_create(&op, ffi_, in, out) == RNP_SUCCESS &&
        rnp_op_verify_execute(op) == RNP_SUCCESS) {
      size_t count = 0;
      rnp_op_verify_get_signature_count(op, &count);
      // Stops at the first signature whose status is good; bad ones before it are passed over and
      // leave hash and signer untouched.
      for (size_t i = 0; i < count && !ok; ++i) {
        rnp_op_verify_signature_t sig = nullptr;
        if (rnp_op_verify_get_signature_at(op, i, &sig) != RNP_SUCCESS) continue;
        if (rnp_op_verify_signature_get_status(sig) != RNP_SUCCESS) continue;
        char *h = nullptr;
        rnp_op_verify_signature_get_hash(sig, &h);
        *hash = h ? h : "";
        rnp_buffer_destroy(h);
        rnp_key_handle_t key = nullptr;
        // Without a key, signer keeps the empty text signedRequest gave it, which then fails the
        // comparison with the role's fingerprint.
        if (rnp_op_verify_signature_get_key(sig, &key) == RNP_SUCCESS && key) {
          char *fp = nullptr;
          rnp_key_get_fprint(key, &fp);
          *signer = fp ? fp : "";
          rnp_buffer_destroy(fp);
          rnp_key_handle_destroy(key);
        }
        ok = true;
      }
      uint8_t *buf = nullptr;
      size_t len = 0;
      // The last argument false leaves the buffer with out, so the text is copied before out is
      // destroyed.
      if (ok && rnp_output_memory_get_buf(out, &buf, &len, false) == RNP_SUCCESS)
        text->assign(reinterpret_cast<char *>(buf), len);
    }
    rnp_op_verify_destroy(op);
    rnp_output_destroy(out);
    rnp_input_destroy(in);
    return ok;
  }

  // Armored message to the key (its encryption subkey; recipient named),
  // or under a password (low iteration count) when fingerprint is empty.
  std::string encrypt(const std::string &plain, const std::string &fingerprint,
                      const std::string &password) {
    rnp_input_t in = nullptr;
    rnp_output_t out = nullptr;
    rnp_op_encrypt_t op = nullptr;
    rnp_key_handle_t key = nullptr;
    std::string result;
    // Here false means that plain is read in place, not copied; it outlives the operation, as the
    // caller holds it until the return.
    bool ok = rnp_input_from_memory(&in, reinterpret_cast<const uint8_t *>(plain.data()),
                                    plain.size(), false) == RNP_SUCCESS &&
              rnp_output_to_memory(&out, 0) == RNP_SUCCESS &&
              rnp_op_encrypt_create(&op, ffi_, in, out) == RNP_SUCCESS &&
              rnp_op_encrypt_set_armor(op, true) == RNP_SUCCESS &&
              rnp_op_encrypt_set_cipher(op, "AES256") == RNP_SUCCESS;
    // rnp_locate_key can succeed and still give a null key when none matches, hence the test of
    // key. The role's public key must have been loaded by addRole before. A failure at any step
    // ends in an empty result.
    if (ok && !fingerprint.empty())
      ok = rnp_locate_key(ffi_, "fingerprint", fingerprint.c_str(), &key) == RNP_SUCCESS && key &&
           rnp_op_encrypt_add_recipient(op, key) == RNP_SUCCESS;
    else if (ok)
      ok = rnp_op_encrypt_add_password(op, password.c_str(), "SHA256", 1024, "AES256") ==
           RNP_SUCCESS;
    if (ok && rnp_op_encrypt_execute(op) == RNP_SUCCESS) {
      uint8_t *buf = nullptr;
      size_t len = 0;
      if (rnp_output_memory_get_buf(out, &buf, &len, false) == RNP_SUCCESS)
        result.assign(reinterpret_cast<char *>(buf), len);
    }
    rnp_key_handle_destroy(key);
    rnp_op_encrypt_destroy(op);
    rnp_output_destroy(out);
    rnp_input_destroy(in);
    return result;
  }

 private:
  rnp_ffi_t ffi_ = nullptr;
};

KePortalStandIn::KePortalStandIn() : rnp_(std::make_unique<Rnp>()) {
  server_ = std::make_unique<httplib::Server>();
}

KePortalStandIn::KePortalStandIn(const std::string &certFile, const std::string &keyFile)
    : rnp_(std::make_unique<Rnp>()), https_(true) {
  server_ = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
}

KePortalStandIn::~KePortalStandIn() { stop(); }

// The port is known only once start has bound it, so ask for the address after start.
std::string KePortalStandIn::url() const {
  return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + kPath;
}

void KePortalStandIn::addUser(const std::string &login, const std::string &password,
                              bool hasRoles) {
  std::lock_guard<std::mutex> g(lock_);
  User u;
  u.login = login;
  u.password = password;
  // The salt stays the same for the user, while challengeMe makes a new challenge at each call.
  u.salt = randomHex(16);
  u.hasRoles = hasRoles;
  users_.push_back(u);
}

void KePortalStandIn::addRole(const std::string &login, const KePortalRole &role) {
  std::lock_guard<std::mutex> g(lock_);
  // The key goes into the shared context even when no user has this login; the role itself is then
  // kept nowhere, and its requests end as "unknown role".
  rnp_->loadPublicKey(role.publicKey);
  for (User &u : users_)
    if (u.login == login) u.roles.push_back(role);
}

void KePortalStandIn::addDocument(const KePortalDocument &document) {
  std::lock_guard<std::mutex> g(lock_);
  documents_.push_back(document);
  // This random password ties the two encrypted parts together: dataEnc encrypts the document
  // under it, and keyEnc encrypts the password to a role's key. Add a did once only, since both
  // caches go by did and would keep what was made with the earlier password.
  passwords_[document.did] = randomHex(32);
}

void KePortalStandIn::setFaults(const KePortalFaults &faults) {
  std::lock_guard<std::mutex> g(lock_);
  faults_ = faults;
}

void KePortalStandIn::setAnswer(const std::string &cmd, const std::string &body) {
  std::lock_guard<std::mutex> g(lock_);
  overrides_[cmd] = body;
}

std::vector<KePortalRequest> KePortalStandIn::requests() {
  std::lock_guard<std::mutex> g(lock_);
  // Returns a copy made under the lock, so a test can read it while further requests come in.
  return requests_;
}

size_t KePortalStandIn::requestCount() {
  std::lock_guard<std::mutex> g(lock_);
  return requests_.size();
}

void KePortalStandIn::clearRequests() {
  std::lock_guard<std::mutex> g(lock_);
  requests_.clear();
}

// Finds a role by name among all users, the first match winning, so role names should differ
// between users. Both pointers lead into users_ and hold only while lock_ is held, as adding a
// user or role can move the elements.
const KePortalStandIn::User *KePortalStandIn::userOfRole(const std::string &role,
                                                         const KePortalRole **found) const {
  for (const User &u : users_)
    for (const KePortalRole &r : u.roles)
      if (r.name == role) {
        *found = &r;
        return &u;
      }
  return nullptr;
}

std::string KePortalStandIn::keyEnc(const KePortalRole &role, const KePortalDocument &document) {
  // Both fault cases, here and in dataEnc, return before the cache is touched, so good answers
  // come back once the fault is cleared.
  if (faults_.badKeyEnc)
    return "-----BEGIN PGP MESSAGE-----\n\nbm90IGEgbWVzc2FnZQ==\n-----END PGP MESSAGE-----\n";
  // The same password encrypted to two roles gives two messages, so the cache key names both, as
  // in "role1/7". Asking again gives the same bytes, though encryption is random.
  std::string id = role.name + "/" + std::to_string(document.did);
  auto it = keyEncCache_.find(id);
  if (it != keyEncCache_.end()) return it->second;
  return keyEncCache_[id] = rnp_->encrypt(passwords_[document.did], role.fingerprint, "");
}

std::string KePortalStandIn::dataEnc(const KePortalDocument &document) {
  // The message is well formed, but the password from key_enc does not open it: the client fails
  // at decryption, not at parsing.
  if (faults_.badDataEnc) return rnp_->encrypt(document.data, "", "another password");
  auto it = dataEncCache_.find(document.did);
  if (it != dataEncCache_.end()) return it->second;
  return dataEncCache_[document.did] = rnp_->encrypt(document.data, "", passwords_[document.did]);
}

KePortalStandIn::Answer KePortalStandIn::unsignedRequest(const std::string &body,
                                                         KePortalRequest &record) {
  // The body is "data=" followed by the JSON as it stands; no URL decoding is done.
  if (body.compare(0, 5, "data=") != 0) return {400, errorBody("no data")};
  json_error_t error;
  json_t *request = json_loadb(body.data() + 5, body.size() - 5, 0, &error);
  // json_loadb gives null for bad JSON; json_is_object and json_decref both accept that.
  if (!json_is_object(request)) {
    json_decref(request);
    return {400, errorBody("no JSON")};
  }
  record.json = body.substr(5);
  const char *cmd = json_string_value(json_object_get(request, "cmd"));
  record.cmd = cmd ? cmd : "";
  // Stands for a command that no branch below knows, so data commands sent unsigned are refused
  // here.
  Answer answer{403, errorBody("refused")};
  json_t *v = json_object_get(request, "v");
  // The version must be a JSON number: a missing one, or one sent as text, is refused like a wrong
  // one.
  if (!json_is_integer(v) || json_integer_value(v) != version_) {
    answer = {403, errorBody("wrong version")};
  } else if (record.cmd == "ping") {
    const char *text = json_string_value(json_object_get(request, "ping"));
    json_t *o = json_pack("{ss}", "pong", text ? text : "");
    answer = {200, dump(o)};
    json_decref(o);
  } else if (record.cmd == "challengeMe" || record.cmd == "challengeSolve") {
    const char *login = json_string_value(json_object_get(request, "login"));
    User *user = nullptr;
    for (User &u : users_)
      if (login && u.login == login) user = &u;
    if (!user) {
      answer = {403, errorBody("unknown user")};
    } else if (record.cmd == "challengeMe") {
      // A second challengeMe replaces the first challenge, so only the latest can be solved.
      user->chall = randomHex(64);
      json_t *o = json_pack("{ssss}", "salt", user->salt.c_str(), "chall", user->chall.c_str());
      answer = {200, dump(o)};
      json_decref(o);
    } else {
      const char *solution = json_string_value(json_object_get(request, "solution"));
      // The inner digest enters the outer one as hex text: sha256(chall + ":" + hex(sha256(salt +
      // ":" + password))).
      std::string expected = sha256Hex(user->chall + ":" + sha256Hex(user->salt + ":" +
                                                                      user->password));
      // An empty challenge means that none was asked for or that it is used up; without this test
      // a solution computed over an empty one would pass.
      bool good = !user->chall.empty() && solution && expected == solution;
      // Cleared whether the solution was right or wrong, so each challenge allows one try.
      user->chall.clear();
      if (!good) {
        answer = {403, errorBody("wrong solution")};
      } else {
        json_t *entry = json_object();
        // With hasRoles false the member "roles" is missing altogether; with it true and no role
        // added it is an empty object. A client meets both forms.
        if (user->hasRoles) {
          json_t *roles = json_object();
          for (const KePortalRole &r : user->roles) {
            json_t *ro = json_pack("{ssss}", "pubkey", r.publicKey.c_str(), "privkey",
                                   r.secretKey.c_str());
            if (r.hasFkn) json_object_set_new(ro, "fkn", json_integer(r.fkn));
            json_object_set_new(roles, r.name.c_str(), ro);
          }
          // The _new calls take over the reference they are given, so releasing the outermost
          // object below frees the whole tree.
          json_object_set_new(entry, "roles", roles);
        }
        json_t *users = json_object();
        json_object_set_new(users, user->login.c_str(), entry);
        json_t *o = json_object();
        json_object_set_new(o, "users", users);
        answer = {200, dump(o)};
        json_decref(o);
      }
    }
  }
  json_decref(request);
  return answer;
}

KePortalStandIn::Answer KePortalStandIn::signedRequest(const std::string &urid,
                                                       const std::string &sign,
                                                       KePortalRequest &record) {
  // Noted before any check, so that refused requests are recorded with their role and faults
  // limited by onlyUrid reach them.
  record.urid = urid;
  record.sign = sign;
  const KePortalRole *role = nullptr;
  const User *user = userOfRole(urid, &role);
  if (!user) return {403, errorBody("unknown role")};
  std::string text, hash, signer;
  // Checks run from the signature to the hash to the signer. A good signature alone is not enough:
  // another role's key is in the same context and would verify as well.
  if (!rnp_->verify(sign, &text, &hash, &signer)) return {403, errorBody("bad signature")};
  if (hash != "SHA256") return {403, errorBody("hash not SHA256")};
  if (!sameHex(signer, role->fingerprint)) return {403, errorBody("not signed by the role")};
  // From here on only the text that verify returned is used, so the command is the one that was
  // signed.
  record.json = text;
  json_error_t error;
  json_t *request = json_loadb(text.data(), text.size(), 0, &error);
  if (!json_is_object(request)) {
    json_decref(request);
    return {400, errorBody("no JSON")};
  }
  const char *cmd = json_string_value(json_object_get(request, "cmd"));
  record.cmd = cmd ? cmd : "";
  json_t *v = json_object_get(request, "v");
  Answer answer;
  if (!json_is_integer(v) || json_integer_value(v) != version_)
    answer = {403, errorBody("wrong version")};
  else
    answer = dataCommand(record.cmd, request, *user, *role);
  json_decref(request);
  return answer;
}

KePortalStandIn::Answer KePortalStandIn::dataCommand(const std::string &cmd, const void *req,
                                                     const User &user,
                                                     const KePortalRole &role) {
  // The object belongs to signedRequest, which releases it after the call; nothing here may decref
  // it. The three commands below give out only documents whose fkn is that of the signing role.
  json_t *request = const_cast<json_t *>(static_cast<const json_t *>(req));
  if (cmd == "getAfnsForFkn") {
    json_t *fkn = json_object_get(request, "fkn");
    if (!json_is_integer(fkn) || json_integer_value(fkn) != role.fkn)
      return {403, errorBody("company not of the role")};
    json_t *orders = json_object();
    for (const KePortalDocument &d : documents_) {
      if (d.fkn != role.fkn) continue;
      json_t *o = json_pack("{sisiss}", "afn", d.afn, "fkn", d.fkn, "name",
                            ("Auftrag " + std::to_string(d.afn)).c_str());
      // Setting a name again replaces the member, so an order with several documents is listed
      // once: dids 11 and 12 under afn 5 give a single "5".
      json_object_set_new(orders, std::to_string(d.afn).c_str(), o);
    }
    // The "o" format takes over orders, so it is freed together with the outer object.
    json_t *o = json_pack("{so}", "auftraege", orders);
    Answer a{200, dump(o)};
    json_decref(o);
    return a;
  }
  if (cmd == "getKeyring") {
    std::set<json_int_t> afns;
    size_t i = 0;
    json_t *value = nullptr;
    json_t *list = json_object_get(request, "afns");
    if (!json_is_array(list)) return {400, errorBody("no afns")};
    // An entry that is not an integer counts as 0.
    json_array_foreach(list, i, value) afns.insert(json_integer_value(value));
    std::set<std::string> suffixes;
    json_t *sfx = json_object_get(request, "suffixes");
    // A missing list makes this loop run zero times.
    json_array_foreach(sfx, i, value) {
      const char *text = json_string_value(value);
      suffixes.insert(text ? text : "");
    }
    // Without min_did the value is 0, so that documents with a did of 0 or more pass.
    json_int_t minDid = json_integer_value(json_object_get(request, "min_did"));
    json_t *keyring = json_object();
    for (const KePortalDocument &d : documents_) {
      if (d.fkn != role.fkn || !afns.count(d.afn) || d.did < minDid) continue;
      // No suffix list means no filter, whereas an empty list lets nothing through.
      if (json_is_array(sfx) && !suffixes.count(d.suffix)) continue;
      json_t *e = json_pack("{ss, si, si, ss, ss}", "key_enc", keyEnc(role, d).c_str(), "fkn", d.fkn,
                            "afn", d.afn, "suffix", d.suffix.c_str(), "created",
                            d.created.c_str());
      // keyringName lets a test put an entry under a name that is not its did.
      std::string name = d.keyringName.empty() ? std::to_string(d.did) : d.keyringName;
      json_object_set_new(keyring, name.c_str(), e);
    }
    // Nests as users, login, "roles", role name, "keyring", the same path to a role that the
    // answer to challengeSolve has.
    json_t *o = json_pack("{ss s{s{s{s{so}}}}}", "login", user.login.c_str(), "users",
                          user.login.c_str(), "roles", role.name.c_str(), "keyring", keyring);
    Answer a{200, dump(o)};
    json_decref(o);
    return a;
  }
  if (cmd == "getDoc") {
    json_t *did = json_object_get(request, "did");
    for (const KePortalDocument &d : documents_) {
      // A did sent as text matches no document and ends in the 404 below, while a document of
      // another company gives 403.
      if (!json_is_integer(did) || json_integer_value(did) != d.did) continue;
      if (d.fkn != role.fkn) return {403, errorBody("document not of the role")};
      json_t *o = json_pack("{ssssssss}", "fname", d.fname.c_str(), "title", d.title.c_str(),
                            "data_mime", d.mime.c_str(), "data_enc", dataEnc(d).c_str());
      // Sends did as "7" or as 7, so that a client can be tested with both types.
      json_object_set_new(o, "did",
                          d.didAsString ? json_string(std::to_string(d.did).c_str())
                                        : json_integer(d.did));
      Answer a{200, dump(o)};
      json_decref(o);
      return a;
    }
    return {404, errorBody("no such document")};
  }
  return {403, errorBody("unknown command")};
}

bool KePortalStandIn::start(int port) {
  server_->set_tcp_nodelay(true);
  server_->Post(kPath, [this](const httplib::Request &req, httplib::Response &res,
                              const httplib::ContentReader &reader) {
    // The body is read before lock_ is taken, so a slow sender does not hold up other requests or
    // the test.
    KePortalRequest record;
    record.contentType = req.get_header_value("Content-Type");
    Answer answer;
    if (req.is_multipart_form_data()) {
      std::map<std::string, std::string> fields;
      std::string current;
      reader(
          [&](const httplib::MultipartFormData &part) {
            current = part.name;
            // Creates the field even when no content follows, so an empty part is there as an
            // empty string.
            fields[current];
            return true;
          },
          [&](const char *data, size_t n) {
            fields[current].append(data, n);
            return true;
          });
      std::lock_guard<std::mutex> g(lock_);
      // A missing field reads as empty text and is refused in signedRequest like a wrong one.
      answer = signedRequest(fields["urid"], fields["sign"], record);
    } else {
      reader([&](const char *data, size_t n) {
        record.body.append(data, n);
        return true;
      });
      std::lock_guard<std::mutex> g(lock_);
      answer = unsignedRequest(record.body, record);
    }
    // Stays at its defaults unless the limits below fit this request. The copy lets the delay and
    // the sending run without the lock, and a setFaults meanwhile does not change this answer.
    KePortalFaults faults;
    {
      std::lock_guard<std::mutex> g(lock_);
      auto o = overrides_.find(record.cmd);
      // A set body replaces only a successful answer; a refusal, for instance of a bad signature,
      // still goes out as it is.
      if (o != overrides_.end() && answer.status == 200) answer.body = o->second;
      if ((faults_.onlyCmd.empty() || faults_.onlyCmd == record.cmd) &&
          (faults_.onlyUrid.empty() || faults_.onlyUrid == record.urid))
        faults = faults_;
      record.status = faults.status != 200 ? faults.status : answer.status;
      // Recorded before the delay and before the answer is sent, so a client that has its answer,
      // or gave up waiting, finds the request in requests().
      requests_.push_back(record);
    }
    // Works on refusals and set answers too; a body that is not JSON is left unchanged.
    if (!faults.omit.empty()) {
      json_error_t error;
      if (json_t *o = json_loads(answer.body.c_str(), 0, &error)) {
        removeMembers(o, faults.omit);
        answer.body = dump(o);
        json_decref(o);
      }
    }
    // Sleeps in steps of 10 ms so that stop need not wait out a long delay. A delay is rounded up
    // to whole steps: 25 gives 30 ms.
    for (int waited = 0; waited < faults.delayMs && !stopping_; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string body = faults.html ? "<!DOCTYPE html>\n<html><body><h1>Internal Server "
                                     "Error</h1></body></html>\n"
                                   : answer.body;
    // The length is given because the text begins with a NUL, at which a plain C string would end:
    // 1 + 14 = 15 bytes.
    if (faults.nulInBody) body += std::string("\0trailing bytes", 15);
    res.status = faults.status != 200 ? faults.status : answer.status;
    if (faults.chunked) {
      // The provider runs after this handler has returned, so it holds its own copy of body. Two
      // writes make the client join chunks: 5 bytes go out as 2 and 3.
      res.set_chunked_content_provider(
          faults.contentType, [body](size_t, httplib::DataSink &sink) {
            size_t half = body.size() / 2;
            sink.write(body.data(), half);
            sink.write(body.data() + half, body.size() - half);
            sink.done();
            return true;
          });
    } else {
      res.set_content(body, faults.contentType.c_str());
    }
  });
  // Port 0 lets the system choose a free one; a fixed port that cannot be bound becomes -1 and
  // makes start fail.
  if (port == 0)
    port_ = server_->bind_to_any_port("127.0.0.1");
  else
    port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Waits up to about a second (500 times 2 ms) for the thread to begin listening, so that a test
  // can connect as soon as start returns true.
  for (int i = 0; i < 500 && !server_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return server_->is_running();
}

void KePortalStandIn::stop() {
  // Set first, so that handlers still in their delay loop end early; the join then waits for the
  // listening thread. A second call finds nothing to join, so calling stop before the destructor
  // is fine.
  stopping_ = true;
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

// Binds to port 0 to learn a free port, then closes the socket without listening, so that a
// connection there is refused as long as no other program takes the port. Falls back to port 1
// when a step fails.
int KePortalStandIn::closedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = 1;
  if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  close(fd);
  return port;
}
