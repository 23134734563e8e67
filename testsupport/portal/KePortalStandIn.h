#pragma once
// A stand-in of the web portal for tests and for trying the client by hand:
// cpp-httplib on 127.0.0.1 (HTTP, or HTTPS with a certificate of a test CA),
// speaking the portal's command protocol. It takes the body after "data="
// literally, checks the login's challenge solution (403 on a wrong one),
// verifies every signed request with librnp (a good SHA256 signature by the
// role named in "urid", "v" as configured; 403 otherwise), encrypts "key_enc"
// to the role key (recipient named) and "data_enc" with a per-document
// password at a low iteration count. Fault switches change the answers.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

// One role of a portal user: its OpenPGP keys and company number.
struct KePortalRole {
  std::string name;
  std::string fingerprint;  // of the primary (signing) key, hex
  std::string publicKey;    // armored
  std::string secretKey;    // armored, protected by the user's password
  int32_t fkn = 0;
  bool hasFkn = true;       // false: the login answer leaves "fkn" out
};

// One document the portal offers to the roles of its company.
struct KePortalDocument {
  int32_t did = 0;
  int32_t fkn = 0;
  int32_t afn = 0;
  std::string suffix = "KE2";
  std::string created = "2025-01-31 12:00:00";
  std::string fname;
  std::string title;
  std::string mime = "application/octet-stream";
  std::string data;
  std::string keyringName;   // member name in the key ring; empty: did in decimal
  bool didAsString = false;  // getDoc answers "did" as a text
};

// Fault switches; each applies to the command named in onlyCmd (all when empty).
struct KePortalFaults {
  std::string onlyCmd;
  std::string onlyUrid;             // and only to requests signed by this role (all when empty)
  std::string contentType = "text/plain; charset=utf-8";
  int status = 200;
  bool html = false;                // an HTML page instead of the JSON answer
  bool nulInBody = false;           // a NUL and more bytes after the answer
  bool chunked = false;             // the answer in two chunks
  std::vector<std::string> omit;    // members left out wherever they stand
  bool badKeyEnc = false;           // key_enc no OpenPGP message
  bool badDataEnc = false;          // data_enc under another password
  int delayMs = 0;                  // answer only after this time
};

// What the stand-in received.
struct KePortalRequest {
  std::string cmd;
  std::string body;         // the raw body of an unsigned request
  std::string json;         // the request's JSON text (for a signed one: as verified)
  std::string urid;
  std::string sign;
  std::string contentType;  // of the request
  int status = 0;           // of the answer
};

class KePortalStandIn {
 public:
  // HTTP without a certificate; HTTPS with the certificate and key files.
  KePortalStandIn();
  KePortalStandIn(const std::string &certFile, const std::string &keyFile);
  ~KePortalStandIn();
  KePortalStandIn(const KePortalStandIn &) = delete;
  KePortalStandIn &operator=(const KePortalStandIn &) = delete;

  // Listens on 127.0.0.1 (port 0: any free one); false when it cannot.
  bool start(int port = 0);
  void stop();
  int port() const { return port_; }
  // "http(s)://127.0.0.1:<port>/api"
  std::string url() const;

  // Users and passwords as the portal holds them (UTF-8).
  void addUser(const std::string &login, const std::string &password, bool hasRoles = true);
  void addRole(const std::string &login, const KePortalRole &role);
  void addDocument(const KePortalDocument &document);
  void setVersion(int version) { version_ = version; }
  void setFaults(const KePortalFaults &faults);
  // The JSON answer of a command replaced by body (after every check).
  void setAnswer(const std::string &cmd, const std::string &body);

  std::vector<KePortalRequest> requests();
  size_t requestCount();
  void clearRequests();

  // A port on 127.0.0.1 on which nothing listens.
  static int closedPort();

 private:
  struct User {
    std::string login;
    std::string password;
    std::string salt;
    std::string chall;  // pending challenge
    bool hasRoles = true;
    std::vector<KePortalRole> roles;
  };
  struct Answer {
    int status = 200;
    std::string body;
  };
  class Rnp;

  Answer unsignedRequest(const std::string &body, KePortalRequest &record);
  Answer signedRequest(const std::string &urid, const std::string &sign, KePortalRequest &record);
  Answer dataCommand(const std::string &cmd, const void *request, const User &user,
                     const KePortalRole &role);
  // The user holding the role (first one), with the role; null when none.
  const User *userOfRole(const std::string &role, const KePortalRole **found) const;
  std::string keyEnc(const KePortalRole &role, const KePortalDocument &document);
  std::string dataEnc(const KePortalDocument &document);

  std::unique_ptr<httplib::Server> server_;
  std::unique_ptr<Rnp> rnp_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  bool https_ = false;
  int port_ = 0;
  int version_ = 16;
  std::mutex lock_;  // guards everything below
  std::vector<User> users_;
  std::vector<KePortalDocument> documents_;
  std::map<int32_t, std::string> passwords_;        // per document
  std::map<std::string, std::string> keyEncCache_;  // role + did
  std::map<int32_t, std::string> dataEncCache_;
  KePortalFaults faults_;
  std::map<std::string, std::string> overrides_;
  std::vector<KePortalRequest> requests_;
};
