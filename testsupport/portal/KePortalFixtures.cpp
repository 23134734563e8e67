#include "KePortalFixtures.h"

#include <random>

#include "ke_tempdir.h"

namespace {

std::string firstLine(const std::string &text) { return text.substr(0, text.find('\n')); }

}  // namespace

std::string kePortalFixtureDir() { return std::string(KE_SOURCE_DIR) + "/testsupport/portal"; }

std::string kePortalFixturePassword() {
  return firstLine(ke_read_file(kePortalFixtureDir() + "/password.txt"));
}

KePortalRole kePortalFixtureRole(const std::string &name, int32_t fkn) {
  KePortalRole role;
  std::string base = kePortalFixtureDir() + "/" + name;
  role.name = name;
  role.fingerprint = firstLine(ke_read_file(base + ".fpr"));
  role.publicKey = ke_read_file(base + ".pub.asc");
  role.secretKey = ke_read_file(base + ".sec.asc");
  role.fkn = fkn;
  return role;
}

std::string kePortalDocumentBytes(int32_t did, size_t size) {
  std::mt19937 engine(static_cast<uint32_t>(did));
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(engine() & 0xFF);
  return s;
}

bool kePortalMakeTestCa(const std::string &dir, std::string *output) {
  std::string cmd =
      "(cd '" + dir +
      "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
      "-keyout ca.key -out ca.pem -days 1 -subj '/CN=Portal Test CA' "
      "-addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign "
      "&& openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
      "-keyout srv.key -out srv.csr -subj '/CN=127.0.0.1' "
      "&& printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > ext.cnf "
      "&& openssl x509 -req -in srv.csr -CA ca.pem -CAkey ca.key -CAcreateserial "
      "-out srv.pem -days 1 -extfile ext.cnf) 2>&1";
  std::string out;
  int rc = ke_run(cmd, &out);
  if (output) *output = out;
  return rc == 0;
}
