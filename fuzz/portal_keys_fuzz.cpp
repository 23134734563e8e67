// Feeds arbitrary role keys and messages to the portal's OpenPGP key manager:
// the secret and public key of a role as the login answer delivers them
// (loaded and chosen for signing, unlocked with the portal password), a
// message to the role key (the document password "key_enc") and a
// password-protected document ("data_enc"), decrypted into memory, into a
// document and into a file of a scratch folder. Nothing may end the program;
// a failed decryption hands over no bytes and writes no file, and the
// manager's text form never shows the password.
//
// Input: sections separated by a line "%%": secret key, public key, portal
// password, key_enc, data_enc, document password.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "TevPortalDocument.h"
#include "TevPortalKey.h"
#include "TevPortalKeyManager.h"
#include "TevPortalLog.h"
#include "ke_fuzz_util.h"

namespace {

std::vector<std::string> portalKeysSections(const std::string &text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find("\n%%\n", start);
    if (at == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 4;
  }
  out.resize(6);
  return out;
}

bool portalKeysExists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 65536) return 0;
  const std::vector<std::string> s =
      portalKeysSections(std::string(reinterpret_cast<const char *>(data), size));
  const std::string &secret = s[0], &pub = s[1], &password = s[2], &keyEnc = s[3],
                    &dataEnc = s[4], &docPassword = s[5];

  TevPortalKeyManager keys(password);
  keys.addKey(TevPortalKey("role", "4711", secret, pub));
  bool found = false;
  keys.initializeRnpByIndex(0, &found, true, true);
  if (!found) abort();
  std::string text;
  TevPortalLog log = keys.decryptToString(keyEnc, text);
  if (log.hasErrors() && !text.empty()) abort();
  uint8_t *buffer = nullptr;
  size_t length = 0;
  log = keys.decryptMessage(keyEnc, &buffer, &length);
  if (!buffer && length != 0) abort();
  delete[] buffer;
  std::string signature;
  keys.signedMessage("{\"cmd\":\"getAfnsForFkn\"}", signature, false);
  if (password.find_first_not_of('*') != std::string::npos &&
      keys.toString(false, false, "\n", "|").rfind("Password: " + password, 0) == 0)
    abort();
  keys.uninitializeRnp();

  TevPortalDocument document;
  log = TevPortalKeyManager::decryptWithPassword(docPassword, dataEnc, &document);
  if (!document.data() && document.size() != 0) abort();
  const std::string path = ke_fuzz::scratch_dir() + "/document";
  log = TevPortalKeyManager::decryptFileAndSave(docPassword, dataEnc, path);
  if (log.hasErrors() && portalKeysExists(path)) abort();
  remove(path.c_str());
  return 0;
}
