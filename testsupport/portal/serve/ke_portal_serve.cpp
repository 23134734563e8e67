// Serves a fixture set with the portal stand-in, for trying the portal client
// by hand (the program's portal settings pointed at the printed URL):
//
//   ke_portal_serve [--port N] [--https] [--doc FILE]...
//
// User "kesa" and user "Jürgen" (password: testsupport/portal/password.txt),
// each with the roles role1 and role2 of company 100. Without --doc three
// generated documents are offered (orders 1 and 2, suffix "KE2"); each --doc
// offers that file instead. With --https a test CA and a certificate for
// 127.0.0.1 are made for this run; the CA file printed is the CA bundle to
// configure (removed when the program ends). Runs until interrupted.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "KePortalFixtures.h"
#include "KePortalStandIn.h"
#include "ke_test_ca.h"
#include "ke_tempdir.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

std::string baseName(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char **argv) {
  int port = 0;
  bool https = false;
  std::vector<std::string> docs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) {
      port = atoi(argv[++i]);
    } else if (a == "--https") {
      https = true;
    } else if (a == "--doc" && i + 1 < argc) {
      docs.push_back(argv[++i]);
    } else {
      fprintf(stderr, "usage: %s [--port N] [--https] [--doc FILE]...\n", argv[0]);
      return 1;
    }
  }
  std::unique_ptr<KePortalStandIn> portal;
  std::unique_ptr<KeTestCa> ca;
  if (https) {
    ca = std::make_unique<KeTestCa>("Portal Test CA");
    if (!ca->ok()) {
      fprintf(stderr, "cannot make the test CA:\n%s", ca->error().c_str());
      return 1;
    }
    portal = std::make_unique<KePortalStandIn>(ca->certFile(), ca->keyFile());
  } else {
    portal = std::make_unique<KePortalStandIn>();
  }
  const std::string password = kePortalFixturePassword();
  for (const char *login : {"kesa", "J\xc3\xbcrgen"}) {
    portal->addUser(login, password);
    portal->addRole(login, kePortalFixtureRole("role1", 100));
    portal->addRole(login, kePortalFixtureRole("role2", 100));
  }
  int32_t did = 1;
  if (docs.empty()) {
    for (int32_t afn : {1, 1, 2}) {
      KePortalDocument d;
      d.did = did;
      d.fkn = 100;
      d.afn = afn;
      d.fname = "dokument" + std::to_string(did) + ".bin";
      d.title = "Dokument " + std::to_string(did);
      d.data = kePortalDocumentBytes(did, 50000);
      portal->addDocument(d);
      ++did;
    }
  }
  for (const std::string &path : docs) {
    KePortalDocument d;
    d.did = did++;
    d.fkn = 100;
    d.afn = 1;
    d.fname = baseName(path);
    d.title = d.fname;
    d.data = ke_read_file(path);
    portal->addDocument(d);
  }
  if (!portal->start(port)) {
    fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  printf("portal stand-in at %s (company 100, users kesa and J\xc3\xbcrgen)\n",
         portal->url().c_str());
  if (ca) printf("CA bundle: %s\n", ca->caFile().c_str());
  fflush(stdout);
  signal(SIGINT, onSignal);
  signal(SIGTERM, onSignal);
  while (!stopRequested) pause();
  portal->stop();
  return 0;
}
