#pragma once
// Shared set-up of the portal tests that talk to the stand-in: a portal with
// user "kesa" holding the roles role3 and role4 of company 4711 and a few
// documents, and the client configuration that reaches it. role3 and role4
// are Ed25519/Curve25519 keys: unlocking them costs next to nothing, where
// an RSA key is checked for primes first.

#include <memory>
#include <string>

#include "KePortalFixtures.h"
#include "KePortalStandIn.h"
#include "TevPortalConfig.h"
#include "TevPortalLog.h"

namespace portaltest {

constexpr int32_t kFkn = 4711;

// Documents 1..3 of order 10 and 4 of order 20 (suffix KE2), 5 of order 20
// with suffix "PDF", 6 of company 4712. Sizes from 1 to 70000 bytes.
inline std::vector<KePortalDocument> documents() {
  std::vector<KePortalDocument> docs;
  struct Row {
    int32_t did, fkn, afn;
    const char *suffix;
    size_t size;
  } rows[] = {{1, kFkn, 10, "KE2", 1000},  {2, kFkn, 10, "KE2", 70000}, {3, kFkn, 10, "KE2", 1},
              {4, kFkn, 20, "KE2", 4096},  {5, kFkn, 20, "PDF", 100},   {6, 4712, 30, "KE2", 10}};
  for (const Row &r : rows) {
    KePortalDocument d;
    d.did = r.did;
    d.fkn = r.fkn;
    d.afn = r.afn;
    d.suffix = r.suffix;
    d.created = "2025-02-0" + std::to_string(r.did) + " 10:00:00";
    d.fname = "doc" + std::to_string(r.did) + ".ke2";
    d.title = "Dokument " + std::to_string(r.did);
    d.mime = "application/x-ke2";
    d.data = kePortalDocumentBytes(r.did, r.size);
    docs.push_back(d);
  }
  return docs;
}

// A started stand-in (HTTP unless certificate files are given) with user
// "kesa" (roles role3 and role4 of 4711) and the documents.
inline std::unique_ptr<KePortalStandIn> standIn(const std::string &cert = "",
                                                const std::string &key = "") {
  auto portal = cert.empty() ? std::make_unique<KePortalStandIn>()
                             : std::make_unique<KePortalStandIn>(cert, key);
  portal->addUser("kesa", kePortalFixturePassword());
  portal->addRole("kesa", kePortalFixtureRole("role3", kFkn));
  portal->addRole("kesa", kePortalFixtureRole("role4", kFkn));
  for (const KePortalDocument &d : documents()) portal->addDocument(d);
  if (!portal->start()) return nullptr;
  return portal;
}

inline TevPortalConfig config(const std::string &url, const std::string &user = "kesa") {
  TevPortalConfig c(16, url, "");
  c.setCredentials(user, kePortalFixturePassword());
  c.setTimeoutMs(5000);
  return c;
}

inline bool hasEntry(const TevPortalLog &log, int level, const std::string &message) {
  for (const TevPortalLogEntry &e : log.entries())
    if (e.level() == level && e.message() == message) return true;
  return false;
}

}  // namespace portaltest
