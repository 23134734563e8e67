/*
 * Loads the role keys and their password from the source tree and makes document bytes that a test
 * can make again to compare.
 */
#include "KePortalFixtures.h"

#include <random>

#include "ke_tempdir.h"

namespace {

// Cuts the line end that would otherwise become part of a password or fingerprint; text without
// one is kept whole.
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
  // The standard fixes the numbers mt19937 gives for a seed, so a did yields the same bytes on any
  // platform.
  std::mt19937 engine(static_cast<uint32_t>(did));
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(engine() & 0xFF);
  return s;
}
